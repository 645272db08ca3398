/*
 * Edits and draws the cells of the users table. The view calls createEditor and setEditorData to
 * open a cell, and setModelData to store it. Typed keys go from the editor through callbacks into
 * the one shared set of edit buffers, and the editor is then given the buffer's text. That text,
 * not the widget's, is what reaches the model. Check cells work without buffers: a press or the
 * space bar opens a box already toggled, and its state is stored when the box is left.
 */
#include "device_table_delegate.h"

#include "ansi_codec.h"
#include "buffered_cell_editor.h"
#include "message_ids.h"
#include "tovctable.h"
#include "users_table_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using Col = UsersTableModel::Column;

DeviceTableDelegate::DeviceTableDelegate(TOvcTable* table) : QStyledItemDelegate(table), table_(table) {
    // Check cells react to the press itself, however soon after another edit it comes.
    viewport_ = table_->viewport();
    // Mouse events of an item view arrive at its viewport, not at the table, and a filter sees
    // them before the table's own handling.
    viewport_->installEventFilter(this);
}

QWidget* DeviceTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    // createEditor is const by its base class, but the key callbacks call methods that are not,
    // hence the cast.
    auto* self = const_cast<DeviceTableDelegate*>(this);
    switch (index.column()) {
    case Col::UserValid:
    case Col::Door1:
    case Col::Door2: {
        // Indexed by the column number itself, so the entries must keep the order of the Column
        // enum. The empty first entry only fills the place ahead of the check columns.
        static const char* const names[] = {"", "tblValidCode", "tblDoor1", "tblDoor2"};
        auto* box = new QCheckBox(parent);
        box->setObjectName(QString::fromLatin1(names[index.column()]));
        // The cell goes on being painted underneath; the filled background covers the drawn box
        // there.
        box->setAutoFillBackground(true);
        // Remembered so that startCheckEdit can tell whether an editor was really opened, and
        // finishOpenEditor can find it.
        checkEditor_ = box;
        return box;
    }
    case Col::UserCode: {
        auto* editor = new BufferedCellEditor(QStringLiteral("tblUserCode"), parent);
        lineEditor_ = editor;
        editor->OnKeyPress = [self, editor](QChar key) { self->tblUserCodeKeyPress(editor, key); };
        editor->OnEnter = [self, editor] { self->tblUserCodeKeyDown(editor); };
        return editor;
    }
    case Col::Description: {
        auto* editor = new BufferedCellEditor(QStringLiteral("tblDescription"), parent);
        lineEditor_ = editor;
        editor->OnKeyPress = [self, editor](QChar key) { self->tblDescriptionKeyPress(editor, key); };
        editor->OnEnter = [self, editor] { self->tblDescriptionKeyDown(editor); };
        return editor;
    }
    default:
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
}

// For a text cell this loads the buffers from the model, and the field then shows the buffer's
// version of the text. The buffers hold one edit at a time, so this must run before any key is
// handled.
void DeviceTableDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
        // Start from the cell's state, so an untouched tick is never lost.
        box->setChecked(index.data(Qt::EditRole).toBool());
        return;
    }
    auto* line = qobject_cast<BufferedCellEditor*>(editor);
    if (!line)
        return;
    const QString text = index.data(Qt::EditRole).toString();
    if (index.column() == Col::UserCode) {
        buffers_.tblUserCodeEnter(text);
        line->setText(buffers_.codeEditText());
    } else {
        buffers_.tblDescriptionEnter(text);
        line->setText(buffers_.descriptionEditText());
    }
}

// Text is taken from the buffers, not from the editor widget. The buffers must therefore still
// belong to this cell when commitData is emitted; loading them for another cell first would store
// the wrong text here.
void DeviceTableDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (auto* box = qobject_cast<QCheckBox*>(editor)) {
        model->setData(index, box->isChecked(), Qt::EditRole);
        return;
    }
    if (index.column() == Col::UserCode)
        model->setData(index, buffers_.codeEditText(), Qt::EditRole);
    else if (index.column() == Col::Description)
        model->setData(index, buffers_.descriptionEditText(), Qt::EditRole);
}

void DeviceTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    if (qobject_cast<QCheckBox*>(editor)) {
        // The box sits centred in its cell, where the drawn box was.
        const QSize hint = editor->sizeHint();
        // The box keeps its natural size but is cut down to a cell that is smaller.
        QRect r(QPoint(0, 0), hint.boundedTo(option.rect.size()));
        r.moveCenter(option.rect.center());
        editor->setGeometry(r);
        return;
    }
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
}

void DeviceTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (index.column() == Col::Slot) {
        // The locked column looks like a heading.
        painter->fillRect(option.rect, option.palette.button());
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
        painter->setPen(option.palette.color(QPalette::ButtonText));
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
        return;
    }
    if (!UsersTableModel::isCheckColumn(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background(option);
    initStyleOption(&background, index);
    // The style would draw its own indicator at the edge of the cell. Without indicator and text
    // it draws just the background and selection, and the centred box follows below.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QStyleOptionButton box;
    box.state = QStyle::State_Enabled;
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    // Just the size of this rectangle is used; the position comes from the centre of the cell.
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    box.rect = QRect(QPoint(0, 0), indicator.size());
    box.rect.moveCenter(option.rect.center());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

// Both editors are looked at, because the pointers outlive a finished edit until Qt deletes the
// widgets. The finished flag keeps a text edit from being committed twice.
void DeviceTableDelegate::finishOpenEditor() {
    if (lineEditor_ && !lineEditor_->finished) {
        BufferedCellEditor* editor = lineEditor_;
        editor->finished = true;
        emit commitData(editor);
        emit closeEditor(editor, NoHint);
    }
    // The view hides a closed editor and deletes it later, so a pointer that is not null does not
    // yet mean an open box.
    if (checkEditor_ && checkEditor_->isVisible()) {
        QCheckBox* box = checkEditor_;
        emit commitData(box);
        emit closeEditor(box, NoHint);
    }
}

// Opens the box and flips it in one go. The view calls setEditorData while opening, so the toggle
// starts from the stored state: a ticked cell opens unticked. The model changes when the edit is
// committed, not here.
void DeviceTableDelegate::startCheckEdit(const QModelIndex& index) {
    table_->setCurrentIndex(index);
    // Cleared first, so that a pointer set after edit() can come from this call alone. If the
    // table refuses the edit, nothing is toggled.
    checkEditor_.clear();
    table_->edit(index);
    if (checkEditor_) {
        checkEditor_->toggle();
        // With the focus in the box, leaving it is a focus loss, on which the base class commits
        // and closes.
        checkEditor_->setFocus();
    }
}

bool DeviceTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option, const QModelIndex& index) {
    const bool editableCheck =
        UsersTableModel::isCheckColumn(index.column()) && (index.flags() & Qt::ItemIsEditable);
    // The press was already handled in eventFilter. Letting the release or the double click
    // through could toggle the cell a second time or open another editor.
    if (editableCheck) {
        // One click or the space bar ticks or unticks; leaving the cell saves.
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            startCheckEdit(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Serves two kinds of object: the viewport, watched since the constructor, and each open editor,
// on which the view installs its delegate as a filter.
bool DeviceTableDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && object == viewport_) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = table_->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid() &&
            UsersTableModel::isCheckColumn(index.column()) && (index.flags() & Qt::ItemIsEditable)) {
            startCheckEdit(index);
            // The table never sees this press, which is why startCheckEdit has to make the cell
            // current itself.
            return true;
        }
        // Other presses go on to the table, past the base class filter, which is meant for
        // editors.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter must bypass the base class, which would commit and close by itself, while
        // tblUserCodeKeyDown may have to keep the cell open.
        if (auto* line = qobject_cast<BufferedCellEditor*>(object)) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return false; // the editor's own Enter handling
            if (key == Qt::Key_Escape) {
                // A cancelled edit still saves what was typed.
                line->finished = true;
                emit commitData(line);
                emit closeEditor(line, NoHint);
                return true;
            }
        }
        // The base class would close the box on Escape without storing its state.
        if (auto* box = qobject_cast<QCheckBox*>(object); box && key == Qt::Key_Escape) {
            emit commitData(box);
            emit closeEditor(box, NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// The buffer decides whether the key counts. The field is set from it in either case, so the two
// cannot drift apart.
void DeviceTableDelegate::tblUserCodeKeyPress(BufferedCellEditor* editor, QChar key) {
    if (!buffers_.tblUserCodeKeyPress(key))
        table_->Beep();
    editor->setText(buffers_.codeEditText());
}

void DeviceTableDelegate::tblUserCodeKeyDown(BufferedCellEditor* editor) {
    if (buffers_.tblUserCodeKeyDown() == UserEditBuffers::EnterResult::Stay) {
        // One digit is no code: the cell stays open with the code it had.
        table_->Beep();
        editor->ignoreEnterRelease = true;
        editor->setText(buffers_.codeEditText());
        if (Say)
            Say(Msg::CodeNeedsTwoDigits, {});
        return;
    }
    endEditAndMoveDown(editor);
}

void DeviceTableDelegate::tblDescriptionKeyPress(BufferedCellEditor* editor, QChar key) {
    if (!buffers_.tblDescriptionKeyPress(key)) {
        table_->Beep();
        // Just a character that the code page lacks is explained; a key refused for another reason
        // gives the beep alone. Say may be unset, and then nothing is shown.
        if (!UserEditBuffers::descriptionCanHold(key) && Say)
            // Isolated, so a right-to-left letter does not turn the sentence around.
            Say(Msg::NotInCodePage, {QChar(0x2068) + QString(key) + QChar(0x2069),
                                     QString::number(AnsiCodec::site().codePage())});
    }
    editor->setText(buffers_.descriptionEditText());
}

void DeviceTableDelegate::tblDescriptionKeyDown(BufferedCellEditor* editor) {
    endEditAndMoveDown(editor);
}

void DeviceTableDelegate::endEditAndMoveDown(BufferedCellEditor* editor) {
    // Taken before the signals, since closing the editor may have effects on the table.
    const QModelIndex current = table_->currentIndex();
    // Set before the signals, so that a call of finishOpenEditor during the closing does not
    // commit again.
    editor->finished = true;
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
    // The next slot shown; from the last one the current cell stays where it is.
    int row = current.row() + 1;
    // Hidden rows are passed over: from row 4, with 5 and 6 hidden, row 7 becomes current. When no
    // shown row is left, row ends at rowCount, sibling() gives an invalid index and the current
    // cell stays.
    while (row < table_->model()->rowCount() && table_->isRowHidden(row))
        ++row;
    const QModelIndex next = current.sibling(row, current.column());
    if (next.isValid())
        table_->setCurrentIndex(next);
    table_->setFocus();
}

/*
 * Runs a masked entry field that filters what is entered and colours what is invalid. Typed,
 * pasted, dropped, middle-clicked and composed text is split into characters that pass one by one
 * through enter(), where OnKeyPress may change or drop each before accepts() tests the text that
 * would result. Backspace is shown to the handler but carried out by the base class. A change of
 * text or range runs updateColours(), which asks isValid() for the mask and, in word fields, the
 * range.
 */
#include "tovcpicturefield.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>
#include <QValidator>

// Keeps programmatic and undone text within the mask too.
class PictureValidator : public QValidator {
public:
    explicit PictureValidator(TOvcPictureField* field) : QValidator(field), field_(field) {}
    State validate(QString& input, int&) const override {
        return field_->accepts(input) ? Acceptable : Invalid;
    }

private:
    TOvcPictureField* field_;
};

TOvcPictureField::TOvcPictureField(const QString& name, QWidget* parent, DataType type,
                                   const QString& pictureMask)
    : QLineEdit(parent), type_(type), mask_(pictureMask), maxChars_(int(pictureMask.size())) {
    setObjectName(name);
    setMaxLength(int(mask_.size()));
    // The field is the validator's parent, so it deletes the validator, whose back pointer
    // therefore needs no cleanup.
    setValidator(new PictureValidator(this));
    connect(this, &QLineEdit::textChanged, this, &TOvcPictureField::updateColours);
}

void TOvcPictureField::setRange(int low, int high) {
    low_ = low;
    high_ = high;
    updateColours();
}

void TOvcPictureField::setMaxChars(int count) {
    // Capped at the mask's length because accepts() looks up the mask by text position.
    maxChars_ = std::min(count, int(mask_.size()));
}

int TOvcPictureField::asInteger() const {
    // Gives 0 for text that is empty, not a number or too large for an int.
    return text().trimmed().toInt();
}

void TOvcPictureField::setAsInteger(int value) {
    setText(QString::number(value));
}

bool TOvcPictureField::isValid() const {
    if (!accepts(text()))
        return false;
    if (type_ == DataType::Word) {
        // Empty text counts as 0 here, so an empty word field is valid only if the range includes
        // 0.
        const int v = asInteger();
        return v >= low_ && v <= high_;
    }
    return true;
}

bool TOvcPictureField::accepts(const QString& candidate) const {
    if (candidate.size() > maxChars_)
        return false;
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        // Only '9' restricts a position, and only to ASCII digits. With the mask "99X", "12a"
        // passes while "1a2" fails at its second character.
        if (mask_[i] == u'9' && !(candidate[i] >= u'0' && candidate[i] <= u'9'))
            return false;
    }
    return true;
}

void TOvcPictureField::Beep() {
    QApplication::beep();
    emit beeped();
}

void TOvcPictureField::updateColours() {
    // Invalid contents show in the error colours: red background, black text.
    QPalette p = QApplication::palette(this);
    // The palette starts from the application's each time, so valid text gets the normal colours
    // back without further work.
    if (!isValid()) {
        p.setColor(QPalette::Base, Qt::red);
        p.setColor(QPalette::Text, Qt::black);
    }
    setPalette(p);
}

bool TOvcPictureField::event(QEvent* event) {
    // Out of range, the hint says which numbers the field takes.
    if (event->type() == QEvent::ToolTip && type_ == DataType::Word && !isValid() && RangeHint) {
        const QString range = RangeHint(low_, high_);
        const QString hint = toolTip().isEmpty() ? range : toolTip() + u'\n' + range;
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), hint, this);
        return true;
    }
    return QLineEdit::event(event);
}

void TOvcPictureField::enter(QChar key) {
    // The key is passed by reference: a handler that replaces it decides which character is
    // checked and inserted below.
    if (OnKeyPress)
        OnKeyPress(key);
    if (key.isNull())
        return;
    QString candidate = text();
    // The candidate repeats what insert() will do, replacing any selection: "123" with "23"
    // selected and key '7' gives "17". The real selection stays as it is until then, so a refused
    // key changes nothing.
    if (hasSelectedText())
        candidate.remove(selectionStart(), selectedText().size());
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    candidate.insert(at, key);
    // The whole candidate is tested, not just the new key, because inserting in the middle moves
    // later characters to other mask positions.
    if (!accepts(candidate)) {
        Beep();
        return;
    }
    insert(QString(key));
}

void TOvcPictureField::enterText(const QString& text) {
    if (isReadOnly())
        return;
    for (QChar c : text) {
        // Line breaks, tabs and other unprintable characters in the text are skipped without a
        // beep and without reaching OnKeyPress.
        if (c.isPrint())
            enter(c);
    }
}

void TOvcPictureField::pasteFiltered() {
    enterText(QApplication::clipboard()->text());
}

void TOvcPictureField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        pasteFiltered();
        return;
    }
    const QString typed = event->text();
    const bool isBackspace = event->key() == Qt::Key_Backspace;
    const bool isCharacter = !typed.isEmpty() && (typed[0].isPrint() || isBackspace) &&
                             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Cursor keys, Delete and combinations with Ctrl or Alt are left to the base class and are not
    // shown to OnKeyPress.
    if (!isCharacter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (isBackspace) {
        QChar key(8);
        if (OnKeyPress)
            OnKeyPress(key);
        // Deleting is the field's own editing command and works whatever the handler did.
        QLineEdit::keyPressEvent(event);
        return;
    }
    for (QChar c : typed)
        enter(c);
}

void TOvcPictureField::contextMenuEvent(QContextMenuEvent* event) {
    // The menu's Paste takes the filtered path as well.
    QMenu* menu = createStandardContextMenu();
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        // A menu text may carry its shortcut after a tab, so only the part before the tab is
        // compared with the translated label.
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().section(u'\t', 0, 0) == paste) {
            action->setObjectName(QStringLiteral("edit-paste"));
            // Without this the standard paste would run as well and insert the clipboard text past
            // OnKeyPress.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TOvcPictureField::pasteFiltered);
        }
    }
    // popup() returns while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TOvcPictureField::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
    // The text goes in at the cursor or over the selection, because enter() takes no account of
    // the drop position.
    enterText(event->mimeData()->text());
}

void TOvcPictureField::mouseReleaseEvent(QMouseEvent* event) {
    // The X11 middle-click paste of the selection.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        event->accept();
        enterText(QApplication::clipboard()->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TOvcPictureField::inputMethodEvent(QInputMethodEvent* event) {
    // Only composed text counts, and it is entered like typed text.
    event->accept();
    enterText(event->commitString());
}

void TOvcPictureField::focusOutEvent(QFocusEvent* event) {
    // A word field left empty gets a number: 5 for a range of 5 to 20, 0 for -10 to 10. This comes
    // before the base class call, so an editingFinished signal sent there finds the number in
    // place.
    if (type_ == DataType::Word && text().trimmed().isEmpty())
        setAsInteger(low_ > 0 ? low_ : 0);
    QLineEdit::focusOutEvent(event);
}

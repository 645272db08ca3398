/*
 * Walks a container's widgets depth first and opens this dialog for the radio groups with tag 0,
 * so that title, tool tip and items can be retyped. WalkRadioGroups loads a group into the boxes,
 * runs exec() and writes the boxes back; the result then decides whether to go on, leave the
 * container or show the same group again. Items are edited in ListBox, one row at a time through
 * edtDescription. StringsModified is shared by the whole walk and is not cleared here between
 * groups.
 */
#include "radio_group_text_editor.h"

#include "form_texts.h"

#include "list_text_rows.h"
#include "tbutton.h"
#include "tedit.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tlistbox.h"
#include "tpagecontrol.h"
#include "tpanel.h"
#include "tradiogroup.h"
#include "tstatusbar.h"
#include "ttabsheet.h"
#include "window_colour.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTabWidget>

namespace {

// Tells which children are searched for radio groups instead of being edited. The walk does not
// descend into a widget of another type, so a new container class has to be added here for its
// groups to be reached.
bool walksInto(const QWidget* w) {
    return w->isWindow() || qobject_cast<const TPageControl*>(w) || qobject_cast<const TTabSheet*>(w) ||
           qobject_cast<const TGroupBox*>(w) || qobject_cast<const TPanel*>(w);
}

} // namespace

RadioGroupTextEditor::RadioGroupTextEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRadioGroup"));
    Form = TLabel::formTitle(this, QStringLiteral("Radio Group"));
    pnlName = new TPanel(QStringLiteral("pnlName"), this);
    pnlName->setMinimumHeight(24);
    edtCaption = new TEdit(QStringLiteral("edtCaption"), this);
    edtHint = new TEdit(QStringLiteral("edtHint"), this);
    ListBox = new TListBox(QStringLiteral("ListBox"), this);
    edtDescription = new TEdit(QStringLiteral("edtDescription"), this);
    btnUpdate = new TButton(QStringLiteral("btnUpdate"), this, QStringLiteral("Update"));
    btnClose = new TButton(QStringLiteral("btnClose"), this, QStringLiteral("Close"));
    btnNext = new TButton(QStringLiteral("btnNext"), this, QStringLiteral("Next"));
    // Enter in the caption and hint boxes is let through by the event filter, and QDialog would
    // then click an auto-default button, perhaps closing the editor in mid-edit.
    for (TButton* b : {btnUpdate, btnClose, btnNext})
        b->setAutoDefault(false);
    btnUpdate->setEnabled(false);
    pnlCurrentLevel = new TPanel(QStringLiteral("pnlCurrentLevel"), this);
    lblModified = new TLabel(QStringLiteral("lblModified"), this, QStringLiteral("Modified"));
    lblModified->hide();
    StatusBar = new TStatusBar(QStringLiteral("StatusBar"), this, {60});
    auto* grid = new QGridLayout(this);
    grid->addWidget(pnlName, 0, 0, 1, 2);
    grid->addWidget(pnlCurrentLevel, 0, 2);
    grid->addWidget(new TLabel(QStringLiteral("lblCaption"), this, QStringLiteral("Caption")), 1, 0);
    grid->addWidget(edtCaption, 1, 1, 1, 2);
    grid->addWidget(new TLabel(QStringLiteral("lblHint"), this, QStringLiteral("Hint")), 2, 0);
    grid->addWidget(edtHint, 2, 1, 1, 2);
    grid->addWidget(new TLabel(QStringLiteral("lblItems"), this, QStringLiteral("Items")), 3, 0);
    grid->addWidget(ListBox, 3, 1, 1, 2);
    grid->addWidget(edtDescription, 4, 1, 1, 2);
    grid->addWidget(lblModified, 5, 0);
    grid->addWidget(btnUpdate, 5, 1);
    grid->addWidget(btnNext, 6, 1);
    grid->addWidget(btnClose, 6, 2);
    grid->addWidget(StatusBar, 7, 0, 1, 3);
    connect(ListBox, &QListWidget::itemClicked, this, &RadioGroupTextEditor::ListBoxClick);
    // The edit box follows the current entry, whatever moved it.
    connect(ListBox, &QListWidget::currentRowChanged, this, &RadioGroupTextEditor::showCurrent);
    connect(btnUpdate, &QPushButton::clicked, this, &RadioGroupTextEditor::btnUpdateClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // ResultNext is 200, distinct from QDialog's Rejected (0) and Accepted (1), so the walk can
    // tell Next from both ways of closing.
    connect(btnNext, &QPushButton::clicked, this, [this] { done(ResultNext); });
    for (TEdit* e : {edtDescription, edtCaption, edtHint})
        e->installEventFilter(this);
}

void RadioGroupTextEditor::showEvent(QShowEvent* event) {
    setWindowTitle(Form->text()); // in the language in use
    applyWindowColour(this, colourSource);
    lblModified->setVisible(StringsModified);
    // exec() shows the dialog anew for each group, so the edit box has to be filled from the new
    // group's first item.
    if (ListBox->count() > 0) {
        ListBox->setCurrentRow(0);
        ListBoxClick();
    }
    // ListBoxClick has just moved the focus to edtDescription and may have enabled Update. These
    // two lines undo that and so must come after it: editing starts at the caption, and Update
    // waits until an entry is shown again.
    edtCaption->setFocus();
    btnUpdate->setEnabled(false);
    QDialog::showEvent(event);
}

void RadioGroupTextEditor::showCurrent() {
    if (ListTextRows::show(*ListBox, *edtDescription, *StatusBar))
        btnUpdate->setEnabled(true);
}

// A click also takes the focus to the edit box, while a row change by keyboard runs showCurrent
// alone and leaves the focus in the list.
void RadioGroupTextEditor::ListBoxClick() {
    if (ListBox->currentRow() < 0)
        return;
    showCurrent();
    edtDescription->setFocus();
}

void RadioGroupTextEditor::btnUpdateClick() {
    // When store reports false, the modified mark stays as it was.
    if (!ListTextRows::store(*ListBox, *edtDescription))
        return;
    StringsModified = true;
    update();
}

bool RadioGroupTextEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    if (watched == edtCaption || watched == edtHint) {
        StringsModified = true;
        lblModified->show();
        // The key is only noted, not consumed, so the box still receives it and the typing goes
        // in.
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == edtDescription && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        btnUpdateClick();
        return true;
    }
    return false;
}

// RadioGroupLevel is the nesting depth shown in pnlCurrentLevel: 1 for the container first passed
// in, 2 for a panel inside it. Both ways out lower it again, so it is back at 0 when the outermost
// call ends.
void RadioGroupTextEditor::WalkRadioGroups(QWidget* container) {
    ++RadioGroupLevel;
    for (QWidget* child : FormTexts::childControls(container)) {
        if (walksInto(child)) {
            // Nothing is returned from the inner walk, so Close pressed inside a nested container
            // ends that one only, and this loop goes on with the next child.
            WalkRadioGroups(child);
            continue;
        }
        auto* group = qobject_cast<TRadioGroup*>(child);
        if (!group || group->Tag != 0)
            continue;
        for (;;) {
            pnlName->setCaption(group->objectName());
            edtCaption->setText(group->title());
            edtHint->setText(group->toolTip());
            ListBox->setItems(group->items());
            pnlCurrentLevel->setCaption(QString::number(RadioGroupLevel));
            // The boxes must be filled before this call, because showEvent selects the first row
            // of whatever ListBox holds.
            const int result = exec();
            // Written back before the result is looked at, so the edits are kept however the
            // dialog was closed, and a repeat of the same group loads them again.
            group->setTitle(edtCaption->text());
            group->setToolTip(edtHint->text());
            group->setItems(ListBox->Items());
            if (result == QDialog::Accepted) {
                --RadioGroupLevel;
                return; // Close leaves this container
            }
            if (result == ResultNext)
                break;
            // Closed by the title bar: the same group again.
        }
    }
    --RadioGroupLevel;
}

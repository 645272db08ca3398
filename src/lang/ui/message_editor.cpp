/*
 * Edits the rows of a list through a field below it and searches them with a separate find dialog.
 * A change of current row fills the field through showCurrent(); Update or Return writes the field
 * back and sets StringsModified. Done and Cancel close with different dialog results, and both
 * leave updated rows in List. Searches carry on from one another through the current row,
 * MatchShown and the remembered direction.
 */
#include "message_editor.h"

#include "tlabel.h"

#include "list_text_rows.h"
#include "tbutton.h"
#include "tedit.h"
#include "tlistbox.h"
#include "tstatusbar.h"
#include "window_colour.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

MessageEditor::MessageEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmIList"));
    Form = TLabel::formTitle(this, QStringLiteral("Internal Strings"));
    resize(560, 480);
    List = new TListBox(QStringLiteral("List"), this);
    edtDescription = new TEdit(QStringLiteral("edtDescription"), this);
    btnDone = new TButton(QStringLiteral("btnDone"), this, QStringLiteral("Done"));
    btnCancel = new TButton(QStringLiteral("btnCancel"), this, QStringLiteral("Cancel"));
    btnUpdate = new TButton(QStringLiteral("btnUpdate"), this, QStringLiteral("Update"));
    btnFind = new TButton(QStringLiteral("btnFind"), this, QStringLiteral("Find"));
    for (TButton* b : {btnDone, btnCancel, btnUpdate, btnFind})
        b->setAutoDefault(false);
    StatusBar = new TStatusBar(QStringLiteral("StatusBar"), this, {60});
    auto* grid = new QGridLayout(this);
    grid->addWidget(List, 0, 0, 1, 4);
    grid->addWidget(edtDescription, 1, 0, 1, 4);
    grid->addWidget(btnUpdate, 2, 0);
    grid->addWidget(btnFind, 2, 1);
    grid->addWidget(btnDone, 2, 2);
    grid->addWidget(btnCancel, 2, 3);
    grid->addWidget(StatusBar, 3, 0, 1, 4);

    FindDialog = new QDialog(this);
    FindDialog->setObjectName(QStringLiteral("FindDialog"));
    FindDialog->setWindowTitle(QStringLiteral("Find"));
    findText = new QLineEdit(FindDialog);
    findMatchCase = new QCheckBox(QStringLiteral("Match case"), FindDialog);
    findUp = new QRadioButton(QStringLiteral("Up"), FindDialog);
    findDown = new QRadioButton(QStringLiteral("Down"), FindDialog);
    findDown->setChecked(true);
    auto* findNext = new QPushButton(QStringLiteral("Find Next"), FindDialog);
    // As the default button it also answers Return in the search field, so a repeated Return goes
    // from match to match.
    findNext->setDefault(true);
    auto* findClose = new QPushButton(QStringLiteral("Cancel"), FindDialog);
    auto* fl = new QGridLayout(FindDialog);
    fl->addWidget(findText, 0, 0, 1, 2);
    fl->addWidget(findNext, 0, 2);
    fl->addWidget(findMatchCase, 1, 0);
    fl->addWidget(findUp, 1, 1);
    fl->addWidget(findDown, 2, 1);
    fl->addWidget(findClose, 1, 2);
    connect(findNext, &QPushButton::clicked, this,
            [this] { FindDialogFind(findText->text(), findDown->isChecked(), findMatchCase->isChecked()); });
    connect(findClose, &QPushButton::clicked, FindDialog, &QDialog::reject);
    // finished comes however the find dialog is closed, by its Cancel button or by Escape, so the
    // focus is handled in one place.
    connect(FindDialog, &QDialog::finished, this, &MessageEditor::FindDialogClose);

    connect(List, &QListWidget::itemClicked, this, &MessageEditor::ListClick);
    // The edit box follows the current entry, whatever moved it (keys, Find, a click).
    connect(List, &QListWidget::currentRowChanged, this, &MessageEditor::showCurrent);
    connect(btnUpdate, &QPushButton::clicked, this, &MessageEditor::btnUpdateClick);
    connect(btnFind, &QPushButton::clicked, this, &MessageEditor::btnFindClick);
    connect(btnDone, &QPushButton::clicked, this, [this] {
        btnDone->setEnabled(false);
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtDescription->installEventFilter(this);
}

void MessageEditor::showEvent(QShowEvent* event) {
    setWindowTitle(Form->text()); // in the language in use
    applyWindowColour(this, colourSource);
    if (List->count() > 0) {
        List->setCurrentRow(0);
        // If row 0 was already current, setCurrentRow() emits no signal, and the field would keep
        // its old text without this line.
        edtDescription->setText(List->item(0)->text());
    }
    StringsModified = false;
    // Has to follow the row selection above, since that can run showCurrent(), which enables the
    // button.
    btnUpdate->setEnabled(false);
    btnDone->setEnabled(true);
    QDialog::showEvent(event);
}

void MessageEditor::showCurrent() {
    if (ListTextRows::show(*List, *edtDescription, *StatusBar))
        btnUpdate->setEnabled(true);
}

// Unlike showCurrent(), this also moves the focus to the field, so a click leads straight to
// typing while moving through the list by keyboard keeps the focus there.
void MessageEditor::ListClick() {
    if (List->currentRow() < 0)
        return;
    showCurrent();
    edtDescription->setFocus();
}

void MessageEditor::btnUpdateClick() {
    if (!ListTextRows::store(*List, *edtDescription))
        return;
    // Set on every store, even when the text is the same as before; it stays unset when no row is
    // chosen.
    StringsModified = true;
    List->viewport()->update();
}

bool MessageEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edtDescription || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        btnUpdateClick();
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The field keeps the focus, so neighbouring rows can be edited one after another. Return
        // has to come before the arrow key, because the new row's text replaces what was typed.
        if (List->stepSelection(key == Qt::Key_Up ? -1 : 1))
            ListClick(); // the edit box follows
        return true;
    }
    return false;
}

void MessageEditor::btnFindClick() {
    // show() does not block, so the list and the field can still be used between searches.
    FindDialog->show();
}

void MessageEditor::FindDialogClose() {
    if (MatchShown)
        edtDescription->setFocus();
}

// The field and the panel are set here as well because the match may be in the row that is already
// current, where setCurrentRow() emits no signal.
void MessageEditor::showMatch(int row) {
    List->setCurrentRow(row);
    edtDescription->setText(List->item(row)->text());
    StatusBar->setPanelText(0, QString::number(row));
    MatchShown = true;
}

// Searches from the current row in one direction without wrapping round; a search that finds
// nothing beeps.
void MessageEditor::FindDialogFind(const QString& text, bool down, bool matchCase) {
    if (down != LastSearchDown)
        DirectionChanged = true;
    LastSearchDown = down;
    if (List->count() == 0) {
        QApplication::beep();
        return;
    }
    if (List->currentRow() < 0)
        List->setCurrentRow(0);
    // Where a failed search leaves the selection: on the last match if there is one, otherwise on
    // row 0. It must be taken before MatchShown is cleared and before the upward scan moves the
    // current row.
    const int returnRow = MatchShown ? List->currentRow() : 0;
    const auto matches = [&](int row) {
        const QString entry = List->item(row)->text();
        return matchCase ? entry.contains(text) : entry.toLower().contains(text.toLower());
    };
    if (down) {
        // After a match at row 4 the scan starts at row 5, so the same match is not found again.
        // With no match shown, row 4 itself is tested first.
        const int from = MatchShown ? List->currentRow() + 1 : List->currentRow();
        MatchShown = false;
        for (int row = from; row < List->count(); ++row)
            if (matches(row)) {
                showMatch(row);
                return;
            }
        List->setCurrentRow(returnRow);
        QApplication::beep();
        return;
    }
    // Nothing lies above row 0; leaving here also keeps the step back below from reaching row -1.
    if (List->currentRow() == 0) {
        QApplication::beep();
        return;
    }
    // Repeating an upward search after a match at row 5 first steps to row 4. After a change of
    // direction the step is left out, and the scan begins at the current row itself.
    if (!DirectionChanged) {
        if (MatchShown)
            List->setCurrentRow(List->currentRow() - 1);
        MatchShown = false;
    }
    DirectionChanged = false;
    for (int row = List->currentRow(); row >= 0; --row) {
        // The selection moves along with the scan, which is why a search without a match has to
        // put it back to returnRow afterwards.
        List->setCurrentRow(row);
        if (matches(row)) {
            showMatch(row);
            return;
        }
    }
    List->setCurrentRow(returnRow);
    QApplication::beep();
}

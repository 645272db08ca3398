/*
 * Shows the print texts in a list and lets them be rewritten one at a time through the edit box.
 * Moving to a row copies its text into edtNewString; Update or Enter copies the box back into the
 * current row. The rows of PList are the working copy: restoreTexts is called when the dialog is
 * shown and saveTexts when it is done, and either may be left unset.
 */
#include "print_text_editor.h"

#include "tlabel.h"

#include "tbutton.h"
#include "tedit.h"
#include "tlistbox.h"
#include "tpagecontrol.h"
#include "tstatusbar.h"
#include "ttabsheet.h"

#include <QKeyEvent>
#include <QVBoxLayout>

PrintTextEditor::PrintTextEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("APrint"));
    Form = TLabel::formTitle(this, QStringLiteral("APrint"));
    resize(520, 420);
    PageControl1 = new TPageControl(QStringLiteral("PageControl1"), this);
    TabMisc = new TTabSheet(QStringLiteral("TabMisc"), PageControl1, QStringLiteral("Misc"));
    PList = new TListBox(QStringLiteral("PList"), TabMisc);
    PList->setItems(designTexts());
    auto* tab = new QVBoxLayout(TabMisc);
    tab->addWidget(PList);
    edtNewString = new TEdit(QStringLiteral("edtNewString"), this);
    btnUpdate = new TButton(QStringLiteral("btnUpdate"), this, QStringLiteral("Update"));
    btnClose = new TButton(QStringLiteral("btnClose"), this, QStringLiteral("Close"));
    // QDialog lets Enter click an auto-default button, so with this left on, Enter pressed in the
    // list could set off Update or Close.
    btnUpdate->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    StatusBar = new TStatusBar(QStringLiteral("StatusBar"), this, {60});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(edtNewString);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnUpdate);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);
    // Clicking the row that is already current changes no row number, so this signal is what
    // reloads the box from the list in that case.
    connect(PList, &QListWidget::itemClicked, this, &PrintTextEditor::PListClick);
    // The edit box follows the current entry, whatever moved it.
    connect(PList, &QListWidget::currentRowChanged, this, &PrintTextEditor::PListClick);
    connect(btnUpdate, &QPushButton::clicked, this, &PrintTextEditor::btnUpdateClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    edtNewString->installEventFilter(this);
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const QStringList& PrintTextEditor::designTexts() {
    static const QStringList texts = {
        QStringLiteral("Configuration Report"),
        QStringLiteral("Site"),
        QStringLiteral("Printed"),
        QStringLiteral("Page"),
        QStringLiteral("User"),
        QStringLiteral("Code"),
        QStringLiteral("Description"),
        QStringLiteral("Door 1"),
        QStringLiteral("Door 2"),
        QStringLiteral("Door Open Time"),
        QStringLiteral("Alarm Timer"),
        QStringLiteral("Installer Code"),
        QStringLiteral("Master Code"),
        QStringLiteral("User Mode"),
        QStringLiteral("End of Report"),
    };
    return texts;
}

void PrintTextEditor::showEvent(QShowEvent* event) {
    setWindowTitle(Form->text()); // in the language in use
    // Calling an empty std::function throws, hence the test here and in done().
    if (restoreTexts)
        restoreTexts();
    QDialog::showEvent(event);
}

// accept() and reject() both end in done(), so Close, Escape and the title bar store the edits
// alike; there is no way to cancel them.
void PrintTextEditor::done(int result) {
    // The whole list goes back to the print-text file whenever the editor closes.
    if (saveTexts)
        saveTexts();
    QDialog::done(result);
}

void PrintTextEditor::PListClick() {
    const int row = PList->currentRow();
    // The row is -1 when nothing is current, for instance in an empty list, and item() would then
    // return null.
    if (row < 0)
        return;
    edtNewString->setText(PList->item(row)->text());
    StatusBar->setPanelText(0, QString::number(row));
}

// Changes the row in PList only; nothing is stored until done() runs.
void PrintTextEditor::btnUpdateClick() {
    const int row = PList->currentRow();
    if (row < 0)
        return;
    PList->item(row)->setText(edtNewString->text());
    PList->viewport()->update();
}

bool PrintTextEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtNewString && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnUpdateClick();
            // Consumes the key so that it goes no further than the update.
            return true;
        }
    }
    return false;
}

/*
 * Shows a summary and a scrolling list in a modal dialog that can be used again and again. Both
 * show() and ask() load the texts through fill(), set up the buttons for their case and run
 * exec(). Copy and Save work while the dialog stays open, and both use the text built by
 * listText().
 */
#include "error_list_dialog.h"

#include "fresh_file_dialog.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "tbutton.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QVBoxLayout>

// Builds the widgets once, without texts; those come with each call of fill(). The accept and
// close buttons end exec() with the result that ask() tests.
ErrorListDialog::ErrorListDialog(const QString& objectName, const MessageTable& messages,
                                 MessagePresenter& presenter, QWidget* parent)
    : QDialog(parent), messages_(messages), presenter_(presenter) {
    setObjectName(objectName);
    resize(640, 360);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    ErrorList = new QPlainTextEdit(this);
    ErrorList->setObjectName(QStringLiteral("ErrorList"));
    ErrorList->setReadOnly(true);
    ErrorList->setLineWrapMode(QPlainTextEdit::WidgetWidth); // a long warning is read whole
    btnCopy = new TButton(QStringLiteral("btnCopy"), this);
    btnSave = new TButton(QStringLiteral("btnSave"), this);
    btnAccept = new TButton(QStringLiteral("btnAccept"), this);
    btnClose = new TButton(QStringLiteral("btnClose"), this);
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnSave);
    buttons->addWidget(lblNote);
    buttons->addStretch(1);
    buttons->addWidget(btnAccept);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    // The list alone takes the extra height when the dialog grows.
    layout->addWidget(ErrorList, 1);
    layout->addLayout(buttons);
    connect(btnCopy, &QPushButton::clicked, this, &ErrorListDialog::copyList);
    connect(btnSave, &QPushButton::clicked, this, &ErrorListDialog::saveList);
    connect(btnAccept, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The button words are looked up at each showing, so they follow the message table as it stands
// then.
void ErrorListDialog::fill(const QString& title, const QString& summary, const QStringList& lines,
                           const QString& close) {
    setWindowTitle(title);
    lblSummary->setText(summary);
    ErrorList->setPlainText(lines.join(u'\n'));
    btnCopy->setText(messages_.MessageText(Msg::CopyWord));
    btnSave->setText(messages_.MessageText(Msg::SaveListWord));
    btnClose->setText(close);
    // A note left from an earlier showing would claim that this list was copied.
    lblNote->clear();
}

// This name hides QWidget::show(), so a call without arguments does not compile on this type.
void ErrorListDialog::show(const QString& title, const QString& summary, const QStringList& lines,
                           const QString& close) {
    fill(title, summary, lines, close);
    // An earlier ask() may have left the button visible.
    btnAccept->hide();
    btnClose->setDefault(true);
    btnClose->setFocus();
    exec();
}

bool ErrorListDialog::ask(const QString& title, const QString& summary, const QStringList& lines,
                          const QString& goOn, const QString& cancel) {
    fill(title, summary, lines, cancel);
    btnAccept->setText(goOn);
    btnAccept->show();
    // The default moves to the accept button, as the constructor's dialog may have served show()
    // before. Enter then goes on, while Escape or closing the window counts as a refusal.
    btnClose->setDefault(false);
    btnAccept->setDefault(true);
    btnAccept->setFocus();
    return exec() == QDialog::Accepted;
}

// The summary comes first and the text ends with a line break, so the saved file has a complete
// last line.
QString ErrorListDialog::listText() const {
    return lblSummary->text() + u'\n' + ErrorList->toPlainText() + u'\n';
}

void ErrorListDialog::copyList() {
    QGuiApplication::clipboard()->setText(listText());
    lblNote->setText(messages_.MessageText(Msg::ListCopied));
}

void ErrorListDialog::saveList() {
    QFileDialog* dialog =
        freshFileDialog(SaveDialog, this, QStringLiteral("SaveDialog"), FileDialogMode::Save);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setNameFilter(messages_.MessageText(Msg::TextFilesFilter));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString fileName = dialog->selectedFiles().first();
    const QByteArray text = listText().toUtf8();
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed save
    // leaves an existing file as it was.
    QSaveFile file(fileName);
    // The steps run in this order and stop at the first failure. Comparing the size catches a
    // short write as well as the -1 of a failed one.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        presenter_.ShowMessageBox(
            messages_.MessageText(Msg::ListNotSaved, {QDir::toNativeSeparators(fileName) +
                                                      QStringLiteral(" - ") + file.errorString()}),
            messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleWarning);
}

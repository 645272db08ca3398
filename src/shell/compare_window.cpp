/*
 * Lists differences as rows of place, field and two values, and saves or prints them. The result
 * and its kind are stored by showDifferences, which rebuilds the rows; applyTexts then derives the
 * title, headings, summary and Rewrite button from that stored state. Row i of the list and
 * differences_[i] are the same difference, so the two must change together and the rows must keep
 * their order. The window writes nothing to the controller itself: a click on Rewrite only goes
 * out as rewriteRequested.
 */
#include "compare_window.h"

#include "difference_report.h"
#include "fresh_file_dialog.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "printed_report.h"
#include "tbutton.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

CompareWindow::CompareWindow(const MessageTable& messages, MessagePresenter& presenter, QWidget* parent)
    : QDialog(parent), messages_(messages), presenter_(presenter) {
    setObjectName(QStringLiteral("frmCompare"));
    resize(720, 420);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    DifferenceList = new QTreeWidget(this);
    DifferenceList->setObjectName(QStringLiteral("DifferenceList"));
    DifferenceList->setRootIsDecorated(false);
    DifferenceList->setColumnCount(4);
    DifferenceList->header()->setStretchLastSection(true);
    DifferenceList->header()->setMinimumSectionSize(90); // room between short values
    btnSave = new TButton(QStringLiteral("btnSave"), this);
    btnPrint = new TButton(QStringLiteral("btnPrint"), this);
    btnClose = new TButton(QStringLiteral("btnClose"), this);
    btnRewrite = new TButton(QStringLiteral("btnRewrite"), this);
    btnRewrite->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRewrite);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(DifferenceList, 1);
    layout->addLayout(buttons);

    // Gives true when the dialog was accepted; on false btnPrintClick stops before it builds the
    // report.
    runPrintDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    connect(btnSave, &QPushButton::clicked, this, &CompareWindow::btnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &CompareWindow::btnPrintClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnRewrite, &QPushButton::clicked, this, &CompareWindow::rewriteRequested);
    // No result is stored yet, so this sets the captions over an empty list and leaves Rewrite
    // hidden.
    applyTexts();
}

QString CompareWindow::where(int slot) const {
    return DifferenceReport(messages_).where(slot);
}

void CompareWindow::applyTexts() {
    setWindowTitle(messages_.MessageText(verify_ ? Msg::CompareVerifyTitleText : Msg::CompareTitleText));
    DifferenceList->setHeaderLabels({messages_.MessageText(Msg::WhereHeading),
                                     messages_.MessageText(Msg::FieldHeading), firstName(), otherName_});
    btnSave->setText(messages_.MessageText(Msg::CompareSaveText));
    btnPrint->setText(messages_.MessageText(Msg::ComparePrintText));
    btnClose->setText(messages_.MessageText(Msg::CloseWord));
    btnRewrite->setText(messages_.MessageText(Msg::RewriteButton));
    btnRewrite->setVisible(offersRewrite());
    lblSummary->setText(DifferenceReport(messages_).summary(differences_, controller_));
    // Only the place is put into the new language here; field names and values keep the words they
    // had when they were compared.
    for (int i = 0; i < DifferenceList->topLevelItemCount(); ++i)
        DifferenceList->topLevelItem(i)->setText(0, where(differences_[size_t(i)].slot));
}

void CompareWindow::showEvent(QShowEvent* event) {
    applyTexts(); // the language may have changed since
    QDialog::showEvent(event);
}

void CompareWindow::showDifferences(const QString& otherName, const std::vector<ImageDifference>& differences,
                                    bool controller, bool verify, const QString& firstName) {
    firstName_ = firstName;
    otherName_ = otherName;
    controller_ = controller;
    verify_ = verify;
    // A verify starts out rewritable; imageReplaced withdraws that until the next verify is shown.
    rewritable_ = verify;
    differences_ = differences;
    // The old rows must go before applyTexts runs, as it reads differences_ once per row: five old
    // rows over two new differences would read past the end.
    DifferenceList->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(differences.size()));
    for (const ImageDifference& d : differences)
        items << new QTreeWidgetItem(QStringList{where(d.slot), d.field, d.ours, d.theirs});
    DifferenceList->addTopLevelItems(items);
    // Comes after the fields and rows are in place, because it reads both, and before the columns
    // are sized, because the headings count towards their width.
    applyTexts();
    // Columns 0 to 2 fit their contents; the fourth takes the width that is left.
    for (int c = 0; c < 3; ++c)
        DifferenceList->resizeColumnToContents(c);
    btnSave->setFocus();
    show();
    raise();
    activateWindow();
}

// The callback is tested before it is called, so a window without mayRewrite does not offer the
// button. A verify with an empty list has nothing to write and does not offer it either.
bool CompareWindow::offersRewrite() const {
    return verify_ && rewritable_ && !differences_.empty() && mayRewrite && mayRewrite();
}

// Hiding the button acts at once; the cleared flag keeps a later applyTexts from showing it again.
// The differences stay listed and can still be saved or printed.
void CompareWindow::imageReplaced() {
    rewritable_ = false;
    btnRewrite->hide();
}

QString CompareWindow::firstName() const {
    return firstName_.isEmpty() ? messages_.MessageText(Msg::ThisImageWord) : firstName_;
}

// The headings are left out when nothing differs. With two differences the parts are the title,
// the summary, the headings and two rows, five in all.
QString CompareWindow::text() const {
    QStringList lines{windowTitle() + QStringLiteral(": ") + firstName() + QStringLiteral(" / ") + otherName_,
                      lblSummary->text()};
    if (!differences_.empty())
        lines << QStringList{messages_.MessageText(Msg::WhereHeading),
                             messages_.MessageText(Msg::FieldHeading), firstName(), otherName_}
                     .join(u'\t');
    for (const ImageDifference& d : differences_)
        lines << QStringList{where(d.slot), d.field, d.ours, d.theirs}.join(u'\t');
    return lines.join(u'\n') + u'\n';
}

void CompareWindow::btnSaveClick() {
    QFileDialog* dialog =
        freshFileDialog(saveDialog_, this, QStringLiteral("SaveDialog"), FileDialogMode::Save);
    dialog->setNameFilters({messages_.MessageText(Msg::TextFilesFilter)});
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    // QSaveFile puts the new contents in place only at commit, so a failure before that leaves an
    // existing file as it was.
    QSaveFile file(dialog->selectedFiles().first());
    const QByteArray bytes = text().toUtf8();
    // The count is compared in bytes, not characters, since the text is UTF-8. The steps run in
    // order and the first failure skips the rest, with errorString giving its cause.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        presenter_.ShowMessageBox(
            messages_.MessageText(Msg::CompareCannotSave, {QDir::toNativeSeparators(file.fileName()) +
                                                           QStringLiteral(" - ") + file.errorString()}),
            messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleWarning);
}

void CompareWindow::btnPrintClick() {
    QPrinter printer;
    printer.setDocName(windowTitle());
    if (!runPrintDialog(printer))
        return;
    PrintedReport report(windowTitle());
    // Without a heading callback the report simply has no lines under its title.
    report.addLines(heading ? heading() : QList<QPair<QString, QString>>{});
    report.addText(firstName() + QStringLiteral(" / ") + otherName_ + QStringLiteral("\n") +
                   lblSummary->text());
    if (!differences_.empty()) {
        PrintedReport::Table table;
        table.headings = {messages_.MessageText(Msg::WhereHeading), messages_.MessageText(Msg::FieldHeading),
                          firstName(), otherName_};
        // Counted from 0, so it is the field column that wraps.
        table.wrapColumn = 1;
        for (const ImageDifference& d : differences_)
            table.rows << QStringList{where(d.slot), d.field, d.ours, d.theirs};
        report.addTable(table);
    }
    // Each override needs its restore, so no return may come between the two calls.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int pages = report.print(printer);
    QApplication::restoreOverrideCursor();
    // A count of zero pages is how a failed print is told.
    if (pages == 0)
        presenter_.ShowMessageBox(messages_.MessageText(Msg::ReportNotPrinted),
                                  messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleWarning);
}

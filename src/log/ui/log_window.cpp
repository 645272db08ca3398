/*
 * Fills the log window from the SystemLog object and carries out printing, exporting and clearing.
 * The memo is the working copy: showing and exporting load it from the log, and printing takes its
 * lines from the memo, not from the file. Lines written here pass through appendLog, which also
 * puts the text in the main window's status when that hook is set. File failures found here end in
 * one warning box, sayFileError.
 */
#include "log_window.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "fresh_file_dialog.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "rtf_writer.h"
#include "system_log.h"
#include "tbitbtn.h"
#include "tlabel.h"
#include "tmemo.h"
#include "tovcnumericfield.h"
#include "tpanel.h"
#include "tstatusbar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSysInfo>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

LogWindow::LogWindow(SystemLog& log, const MessageTable& messages, MessagePresenter& presenter,
                     QWidget* parent)
    : QDialog(parent), log_(log), messages_(messages), presenter_(presenter) {
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("System Log"));
    resize(775, 513);
    Memo = new TMemo(QStringLiteral("Memo"), this);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Panel1 = new TPanel(QStringLiteral("Panel1"), this);
    btnPrint = new TBitBtn(QStringLiteral("btnPrint"), Panel1, QStringLiteral("Print"));
    btnClose = new TBitBtn(QStringLiteral("btnClose"), Panel1, QStringLiteral("Close"));
    edtLogSoftLimit = new TOvcNumericField(QStringLiteral("edtLogSoftLimit"), Panel1);
    edtLogHardLimit = new TOvcNumericField(QStringLiteral("edtLogHardLimit"), Panel1);
    Label1 = new TLabel(QStringLiteral("Label1"), Panel1, QStringLiteral("Soft Log Limit"));
    Label2 = new TLabel(QStringLiteral("Label2"), Panel1, QStringLiteral("Hard Log Limit"));
    // The limit fields and their labels stay hidden, yet showEvent still fills in both numbers.
    for (QWidget* hidden : std::initializer_list<QWidget*>{edtLogSoftLimit, edtLogHardLimit, Label1, Label2})
        hidden->hide();
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    buttons->addStretch();
    StatusBar = new TStatusBar(QStringLiteral("StatusBar"), this, {60, 100});
    RichEdit = new QTextDocument(this);
    RichEdit->setObjectName(QStringLiteral("RichEdit"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo, 1);
    layout->addWidget(Panel1);
    layout->addWidget(StatusBar);

    // Both hooks get a working default here and are called without a test, so a replacement must
    // be callable too.
    computerName = [] { return QSysInfo::machineHostName().left(256); };
    // The dialog stores the operator's choices in the caller's printer; btnPrintClick reads the
    // output file name from it afterwards.
    runPrintDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return dialog.exec() == QDialog::Accepted;
    };
    connect(btnPrint, &QPushButton::clicked, this, &LogWindow::btnPrintClick);
    // Only the Close button saves the captions. Escape reaches reject() directly and leaves them
    // unsaved.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        if (saveCaptions)
            saveCaptions();
        reject();
    });
}

// Runs at each show, so the memo starts from the file's present lines. The stored texts are
// applied first and the title is set after them, so the title from the message table stands.
void LogWindow::showEvent(QShowEvent* event) {
    if (applyLanguage)
        applyLanguage();
    setWindowTitle(messages_.MessageText(Msg::SystemLogTitle));
    QStringList lines;
    log_.LoadLog(lines);
    Memo->setLines(lines);
    // This is the length the log object has counted, not the size of the text just loaded: LoadLog
    // is const and leaves it alone. It starts at 0 in each run.
    StatusBar->setPanelText(0, QString::number(log_.LogLength()));
    // Lines this language cannot hold in the site's code page go in English.
    const AnsiCodec& codec = AnsiCodec::site();
    // All messages are joined and tested as one text, so a single letter outside the code page is
    // enough to show the notice.
    StatusBar->setPanelText(
        1, codec.canEncode(messages_.items().join(QString()))
               ? QString()
               : messages_.MessageText(Msg::LogKeptInEnglish, {QString::number(codec.codePage())}));
    edtLogSoftLimit->setText(QString::number(log_.logSoftLimit()));
    edtLogHardLimit->setText(QString::number(log_.logHardLimit()));
    QDialog::showEvent(event);
}

void LogWindow::ViewSystemLogClick() {
    exec();
}

QString LogWindow::heading() const {
    return messages_.MessageText(Msg::LogPrintHeading) + QStringLiteral(" [") + computerName() + u']';
}

// Needs a filled memo. Two memo lines give four lines here: heading, empty line, then the two.
void LogWindow::composePrintout() {
    RichEdit->clear();
    QStringList text{heading(), QString()};
    text << Memo->lines();
    RichEdit->setPlainText(text.join(u'\n'));
}

// Prints whatever RichEdit holds, so composePrintout must run first.
void LogWindow::printTo(QPrinter& printer) {
    printer.setDocName(heading());
    RichEdit->print(&printer);
}

// Only the part after the last dot counts: "a.Log" is rich text, "a.log.txt" is not.
bool LogWindow::isRichTextName(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.compare(QStringLiteral("RPT"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QStringLiteral("LOG"), Qt::CaseInsensitive) == 0;
}

// Composes the text, lets the operator choose, then writes rich text or prints. Cancelling the
// print dialog leaves the window open; after a print attempt the window closes, even when an error
// was shown.
void LogWindow::btnPrintClick() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    composePrintout();
    QApplication::restoreOverrideCursor(); // not over the dialog the operator works in
    QPrinter printer;
    printer.setDocName(heading());
    if (!runPrintDialog(printer))
        return;
    // Override cursors stack, so this one needs its own restore below. It is set after the early
    // return, which would otherwise leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Print to file: the name typed in the print dialog is the file. A report or
    // log name keeps the text as rich text; any other name gets the printout.
    const QString fileName = printer.outputFileName();
    if (!fileName.isEmpty() && isRichTextName(fileName)) {
        // QSaveFile replaces the target only at commit, so a failed write leaves an earlier file
        // of that name as it was.
        QSaveFile file(fileName);
        const QByteArray rtf = RtfWriter::document(heading(), Memo->lines(), AnsiCodec::site().codePage());
        if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size() || !file.commit())
            sayFileError(file.fileName(), file.errorString());
    } else {
        printTo(printer);
        if (!fileName.isEmpty() && printer.printerState() == QPrinter::Error) {
            // Append mode keeps the contents of a file that does open.
            QFile probe(fileName);
            probe.open(QIODevice::Append); // only for the system's reason
            sayFileError(fileName, probe.errorString());
        }
    }
    QApplication::restoreOverrideCursor();
    accept();
}

void LogWindow::sayFileError(const QString& fileName, const QString& reason) {
    // The two-argument arg() fills both places in one pass, so a "%2" inside a file name is not
    // taken for the reason's place.
    presenter_.ShowMessageBox(QStringLiteral("%1 - %2").arg(fileName, reason),
                              messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleWarning);
}

// AppendLog throws FileError when it cannot write; the status text is then not set and the caller
// gets the exception.
void LogWindow::appendLog(const LogText& line) {
    log_.AppendLog(line);
    if (setMainStatus)
        setMainStatus(line.text);
}

// Returns true only once the file is committed and the log line added; a cancelled dialog or a
// failed write gives false. The line about the export is appended afterwards, so the exported file
// does not contain it.
bool LogWindow::ExportLog() {
    QFileDialog* dialog =
        freshFileDialog(SaveDialog, this, QStringLiteral("SaveDialog"), FileDialogMode::Save);
    dialog->setDefaultSuffix(QStringLiteral("LYV"));
    dialog->setNameFilter(messages_.MessageText(Msg::SystemLogTitle) + QStringLiteral("(*.LYV)"));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    const QString fileName = QDir::toNativeSeparators(dialog->selectedFiles().first());
    QStringList lines;
    // The log is read again rather than taken from the memo, and the memo gets the same lines, so
    // window and export agree.
    log_.LoadLog(lines);
    Memo->setLines(lines);
    const QByteArray text = SystemLog::exportText(lines, AnsiCodec::site());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        sayFileError(fileName, file.errorString());
        return false;
    }
    appendLog(messages_.logText(Msg::SystemLogExported, {fileName}));
    return true;
}

// Deletes the file after a confirmed question and starts the new log with a line naming who
// cleared it.
void LogWindow::ClearLog() {
    if (presenter_.ShowMessageBox(
            messages_.MessageText(Msg::ClearLogQuestion), messages_.MessageText(Msg::QueryCaption),
            MessagePresenter::StyleYesNo | MessagePresenter::StyleWarning) != MessagePresenter::ResultYes)
        return;
    const QString path = log_.path();
    const QByteArray native = QFile::encodeName(path);
    // The reason text is built before the box opens, because later calls may change errno.
    const auto report = [&] { sayFileError(path, QString::fromLocal8Bit(std::strerror(errno))); };
    // The log is read-only between writes; this gives the owner write access and everyone else
    // read access before the delete.
    if (::chmod(native.constData(), S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) != 0)
        report();
    if (::unlink(native.constData()) != 0)
        report();
    Memo->clear();
    // Upper case on both sides makes the comparison ignore case. A login typed as "anna" is logged
    // as " [ANNA]", the system login as " [System]".
    const QString name = loginName ? loginName().toUpper() : QString();
    const LogText line = messages_.logText(Msg::LogClearedBy) + (name == systemLoginName.toUpper()
                                                                     ? QStringLiteral(" [System]")
                                                                     : QStringLiteral(" [") + name + u']');
    appendLog(line);
    // Taken after the append, so the memo shows the new first line as well.
    Memo->setLines(log_.lines());
}

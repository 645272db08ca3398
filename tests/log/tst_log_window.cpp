/*
 * Drives the log window over a compressed log in a temporary folder through viewing, exporting,
 * clearing and printing, and checks the RTF escaping by itself. A fresh folder, log and window are
 * built for each test and each data row. The window's callbacks read typedLogin_ and write
 * mainStatus_, so a test sets the login before it acts and reads the status afterwards. Message
 * boxes go to a recording presenter whose answer is also set beforehand, and the helpers that
 * answer file and print dialogs are armed before the call that opens the dialog.
 */
#include "../support/answer_file_dialog.h"
#include "../support/answer_print_dialog.h"
#include "../support/file_bytes.h"
#include "../support/recording_presenter.h"
#include "ansi_codec.h"
#include "log_window.h"
#include "message_table.h"
#include "rtf_writer.h"
#include "system_log.h"
#include "tbitbtn.h"
#include "tmemo.h"
#include "tstatusbar.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Gives back standard output alone. A program that cannot start yields empty output, so the tests
// look for the reader first and skip without it.
QByteArray run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

} // namespace

class TestLogWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    MessageTable messages_;
    RecordingPresenter boxes_;
    std::unique_ptr<SystemLog> log_;
    std::unique_ptr<LogWindow> window_;
    // Holds the last text the window passed to setMainStatus; init empties it after the window is
    // built.
    QString mainStatus_;
    // The loginName callback reads this at the moment of the call, so a test can set it after
    // init. It is not reset between tests, so a test that depends on the name sets its own.
    QString typedLogin_;

    QString path(const QString& name) const { return dir_->filePath(name); }

private slots:
    void init() {
        // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder, so
        // no log or exported file carries over. The log and window that used it are already gone
        // by then, through cleanup.
        dir_ = std::make_unique<QTemporaryDir>();
        boxes_ = RecordingPresenter();
        log_ = std::make_unique<SystemLog>(messages_, boxes_, AnsiCodec::standard());
        log_->setPath(path(QStringLiteral("VX3.LOG")));
        // The accented letter exercises the ANSI encoding, and the backslash and braces exercise
        // the RTF escaping when these lines are exported and printed. Later counts build on there
        // being three of them.
        for (const char* line : {"[SYSTEM] Logged In", "Configuration File (Config\\Café.CYV) Saved",
                                 "Panel EEPROM Retrieved {ok}"})
            log_->AppendLog(QString::fromUtf8(line));
        window_ = std::make_unique<LogWindow>(*log_, messages_, boxes_);
        window_->systemLoginName = QStringLiteral("DODIVEV");
        window_->computerName = [] { return QStringLiteral("SITE-PC"); };
        window_->loginName = [this] { return typedLogin_; };
        window_->setMainStatus = [this](const QString& text) { mainStatus_ = text; };
        mainStatus_.clear();
    }
    // The window works on *log_ and adds lines to it, so it must go before the log does.
    void cleanup() {
        window_.reset();
        log_.reset();
    }

    void viewShowsTheLog() {
        // Queued before the call below, so the checks run while ViewSystemLogClick is processing
        // events. The click on btnClose is what lets that call return.
        QTimer::singleShot(0, window_.get(), [this] {
            QCOMPARE(window_->windowTitle(), QStringLiteral("System Log"));
            QCOMPARE(window_->Memo->lines(), log_->lines());
            QCOMPARE(window_->StatusBar->panelText(0), QString::number(log_->LogLength()));
            window_->btnClose->click();
        });
        window_->ViewSystemLogClick();
        QCOMPARE(window_->Memo->lines().size(), 3);
    }

    void exportWritesThePlainLines() {
        const QByteArray before = readAll(log_->path());
        // Taken before the export, because the export adds a line about itself to the log and that
        // line is not in the exported file.
        const QStringList lines = log_->lines();
        FileDialogSeen seen;
        // The name is typed without a suffix; the dialog's default suffix turns audit into
        // audit.LYV.
        answerFileDialog(path(QStringLiteral("audit")), &seen, QStringLiteral("SaveDialog"));
        QVERIFY(window_->ExportLog());
        QCOMPARE(seen.defaultSuffix, QStringLiteral("LYV"));
        QCOMPARE(seen.filters, QStringList{QStringLiteral("System Log(*.LYV)")});
        QByteArray expected;
        for (const QString& line : lines)
            expected += AnsiCodec::standard().encode(line) + "\r\n";
        QCOMPARE(readAll(path(QStringLiteral("audit.LYV"))), expected);
        // Three lines from init plus the one that records the export.
        QCOMPARE(log_->lines().size(), 4);
        QCOMPARE(mainStatus_,
                 QStringLiteral("System Log (%1) Exported").arg(path(QStringLiteral("audit.LYV"))));
        // The newest line stands first and begins with a time stamp, so only its end can be
        // compared with the status text.
        QVERIFY(log_->lines().first().endsWith(mainStatus_));
        QVERIFY(readAll(log_->path()) != before); // still its own compressed file, one line longer
        QVERIFY(!readAll(log_->path()).contains("Logged In"));
    }

    // init sets the system login to DODIVEV. A name that matches it in any case is written as
    // [System]; any other is put in capitals, so anna becomes [ANNA].
    void deleteLeavesOneLineNamingTheOperator_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::newRow("system login, any case") << "DoDiVeV"
                                                << "[System]";
        QTest::newRow("other login") << "anna"
                                     << "[ANNA]";
    }
    void deleteLeavesOneLineNamingTheOperator() {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        typedLogin_ = typed;
        const QByteArray before = readAll(log_->path());
        // Answering No must leave the file as it was, byte for byte.
        boxes_.answer = MessagePresenter::ResultNo;
        window_->ClearLog();
        QCOMPARE(boxes_.shown,
                 QStringList{QStringLiteral("Query: Are you SURE you want to Clear the System Log?")});
        QCOMPARE(readAll(log_->path()), before);

        boxes_.answer = MessagePresenter::ResultYes;
        window_->ClearLog();
        // Read back through LoadLog so that the file itself is checked, and then the memo against
        // it.
        QStringList reread;
        log_->LoadLog(reread);
        QCOMPARE(reread.size(), 1);
        QVERIFY2(reread.first().endsWith(QStringLiteral(" - System Log Cleared by ") + named),
                 qPrintable(reread.first()));
        QCOMPARE(window_->Memo->lines(), reread);
        QCOMPARE(mainStatus_, QStringLiteral("System Log Cleared by ") + named);
        QCOMPARE(boxes_.shown.size(), 2); // no error box
    }

    // Clearing goes on when the old file cannot be deleted: the failure is shown, and the log
    // still restarts with its one line.
    void deleteReportsWhatFailsAndStillRestarts() {
        QFile::remove(log_->path()); // nothing to delete
        typedLogin_ = QStringLiteral("ANNA");
        boxes_.answer = MessagePresenter::ResultYes;
        window_->ClearLog();
        // One call gives three boxes here: the question at index 0, the failed deletion at index
        // 1, and one more whose text is not checked.
        QCOMPARE(boxes_.shown.size(), 3);
        QCOMPARE(boxes_.shown[1], QStringLiteral("Error: %1 - No such file or directory").arg(log_->path()));
        QCOMPARE(log_->lines().size(), 1);
    }

    void printToFileTakesTheTypedNameOnce_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QStringList>("args");
        // FILE is a placeholder. The data function runs before init has made the row's folder, so
        // the real path can only be put in by the test itself.
        const QStringList rtf{QStringLiteral("--text"), QStringLiteral("FILE")};
        const QStringList pdf{QStringLiteral("FILE"), QStringLiteral("-")};
        // The suffix picks the output, in either case of letters: RPT and log give RTF, which
        // unrtf reads, while pdf goes through the printer and is read with pdftotext.
        QTest::newRow("report") << "log.RPT"
                                << "unrtf" << rtf;
        QTest::newRow("log, lower case") << "log.log"
                                         << "unrtf" << rtf;
        QTest::newRow("anything else, printed") << "log.pdf"
                                                << "pdftotext" << pdf;
    }
    void printToFileTakesTheTypedNameOnce() {
        QFETCH(QString, name);
        QFETCH(QString, reader);
        QFETCH(QStringList, args);
        if (QStandardPaths::findExecutable(reader).isEmpty())
            QSKIP("the reader is not installed (scripts/install-deps installs it)");
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Armed before the click, because the print dialog opens and closes while the click is
        // being handled.
        printToFileWhenAsked(path(name));
        bool asked = false; // no second dialog for the same name
        auto* watch = new QTimer(window_.get());
        // Polls every 5 ms while the click is handled and latches: once a file dialog has been
        // seen, asked stays true even after that dialog closes.
        connect(watch, &QTimer::timeout, [&] { asked |= window_->findChild<QFileDialog*>() != nullptr; });
        watch->start(5);
        QTest::mouseClick(window_->btnPrint, Qt::LeftButton);
        watch->stop();
        QVERIFY(!asked);
        // A finished printout also closes the window with Accepted.
        QCOMPARE(window_->result(), int(QDialog::Accepted));
        QVERIFY(!window_->isVisible());
        QCOMPARE(boxes_.shown, QStringList());
        args.replace(args.indexOf(QStringLiteral("FILE")), path(name));
        const QByteArray out = run(reader, args);
        // The RTF reader writes 8-bit characters as Latin-1; compatibility forms undo ligatures.
        const QString text =
            (reader == QStringLiteral("unrtf") ? QString::fromLatin1(out) : QString::fromUtf8(out))
                .normalized(QString::NormalizationForm_KC);
        QVERIFY2(text.contains(QStringLiteral("104 [SITE-PC]")), qPrintable(text));
        for (const QString& line : log_->lines())
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n---\n") + text));
    }

    void printingRendersTheSameText() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed (scripts/install-deps installs it)");
        // The window is not opened in this test, so the memo is filled by hand before the printout
        // is composed from it.
        window_->Memo->setLines(log_->lines());
        window_->composePrintout();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path(QStringLiteral("printer.pdf")));
        window_->printTo(printer);
        // The document name is set on the printer by printTo, and the same text must appear on the
        // page.
        QCOMPARE(printer.docName(), QStringLiteral("104 [SITE-PC]"));
        // Compatibility forms undo the typesetter's ligatures ("fi").
        const QString text =
            QString::fromUtf8(
                run(QStringLiteral("pdftotext"), {path(QStringLiteral("printer.pdf")), QStringLiteral("-")}))
                .normalized(QString::NormalizationForm_KC);
        QVERIFY2(text.contains(QStringLiteral("104 [SITE-PC]")), qPrintable(text));
        for (const QString& line : log_->lines())
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral("\n---\n") + text));
    }

    // The code page decides the bytes: é is E9 in 1252 and Д is C4 in 1251, each written as a hex
    // escape. Ω has no place in 1252, so it becomes its decimal code 937 with a question mark for
    // readers that lack Unicode. A tab becomes a control word, and the control character 01 is
    // dropped.
    void richTextEscapes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("plain") << "Door 1" << 1252 << QByteArray("Door 1");
        QTest::newRow("braces and backslash") << "C:\\a {b}" << 1252 << QByteArray("C:\\\\a \\{b\\}");
        QTest::newRow("8-bit Latin") << QStringLiteral(u"Café") << 1252 << QByteArray("Caf\\'e9");
        QTest::newRow("8-bit Cyrillic") << QStringLiteral(u"Да") << 1251 << QByteArray("\\'c4\\'e0");
        QTest::newRow("outside the code page") << QStringLiteral(u"Ω") << 1252 << QByteArray("\\u937?");
        QTest::newRow("tab and control") << "a\tb\x01" << 1252 << QByteArray("a\\tab b");
    }
    void richTextEscapes() {
        QFETCH(QString, text);
        QFETCH(int, codePage);
        QFETCH(QByteArray, rtf);
        QCOMPARE(RtfWriter::escape(text, codePage), rtf);
    }
};

// The widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestLogWindow)
#include "tst_log_window.moc"

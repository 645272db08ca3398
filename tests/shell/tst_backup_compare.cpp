// Backups of uploads, Restore Backup, Compare with a file or the controller,
// Verify after writing and fast transfers, used through the menu bar and the
// buttons of the whole program, against the simulated controller.
#include "../support/main_window_parts.h"
#include "../support/menu_click.h"
#include "compare_window.h"
#include "config_file.h"
#include "login_session.h"
#include "program_fixture.h"
#include "restore_backup_dialog.h"
#include "system_log.h"
#include "tbutton.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "users_table_model.h"

#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTreeWidget>

using CI = ControllerImage;

// A test calls startProgram, starts the link if it needs one, then clicks real widgets and checks
// the image, status bar, log and result window. Transfers move on only while driver_ is run, so
// after a click on a transfer button the test calls runWhileDown before it looks at the outcome.
// The fixture and sim_ are shared by the tests, but init and startProgram renew them each time.
class TestBackupCompare : public QObject, protected ProgramFixture {
    Q_OBJECT

    ControllerSimulator sim_{5};
    // Ties the fake port, the program's engine and sim_ together; it is built once the program has
    // started, because the engine belongs to the main window.
    std::unique_ptr<SimDriver> driver_;

    MainWindow* main() const { return program_->mainForm.get(); }
    QString backups() const { return path(QStringLiteral("Config/Backups")); }
    // A folder that does not exist yet gives an empty list, so "no backup" needs no special case.
    QStringList backupFiles() const {
        return QDir(backups()).entryList({QStringLiteral("*.CYV")}, QDir::Files);
    }
    QStringList logLines() const {
        QStringList lines;
        program_->systemLog->LoadLog(lines);
        return lines;
    }
    // Looks for a part of a line, so whatever else the log puts on that line does not matter.
    bool logged(const QString& text) const {
        for (const QString& line : logLines())
            if (line.contains(text))
                return true;
        return false;
    }
    QString status() const { return ui(main()).StatusBar->panelText(2); }

    void startProgram() {
        shipLanguages(QStringLiteral("ENG"));
        // The link settings have to be in the store before startLoggedIn builds the program on it.
        linkStore_->setValue(QStringLiteral("PortDev"), 2); // a direct line on port 1
        linkStore_->setValue(QStringLiteral("PortID"), 1);
        port_->opened = true;
        // A new simulator drops the faults, counters and memory of the previous test or data row,
        // such as the loseWrite set by verifyAfterWriting.
        sim_ = ControllerSimulator(5);
        sim_.loadDemoUsers();
        QVERIFY(startLoggedIn());
        driver_ = std::make_unique<SimDriver>(*port_, main()->engine(), sim_);
    }
    void startLink() {
        QTest::mouseClick(ui(main()).btnStart, Qt::LeftButton);
        QVERIFY(driver_->step());
    }
    // A transfer button stays down while its transfer runs, so the button coming up marks the end.
    void runWhileDown(TSpeedButton* button) {
        QVERIFY(driver_->runUntil([button] { return !button->isDown(); }));
    }
    // The rows of the result window, one string each.
    QStringList resultRows() const {
        QStringList rows;
        QTreeWidget* list = ui(main()).frmCompare->DifferenceList;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // The image as the settings page and the table show it, after a change made for the test.
    void showImage() {
        main()->ImageToPage();
        main()->usersModel()->refresh();
    }

private slots:
    void init() { setUpFolder(); }
    void cleanup() {
        // The driver was built on the port and the engine, which tearDownFolder destroys, so it
        // goes first.
        driver_.reset();
        tearDownFolder();
    }

    // A complete upload is kept under Config/Backups; until one is, a download
    // says that what the controller holds will be lost. Restore Backup loads it.
    void uploadKeepsABackupThatCanBeRestored() {
        startProgram();
        main()->engine().imageReplaced(true); // as after a Load
        startLink();
        // Download is declined both times in this test; what matters is which question it asks
        // before and after the upload.
        boxes_.answer = MessagePresenter::ResultNo;
        QTest::mouseClick(ui(main()).btnDownload, Qt::LeftButton);
        QCOMPARE(boxes_.shown.last(), QStringLiteral("Query: The controller's current contents have not been "
                                                     "read; they will be lost. Write anyway?"));

        QTest::mouseClick(ui(main()).btnUpload, Qt::LeftButton);
        runWhileDown(ui(main()).btnUpload);
        QCOMPARE(backupFiles().size(), 1);
        const QString backup = QDir(backups()).filePath(backupFiles().first());
        QVERIFY(
            logged(QStringLiteral("Backup of the controller saved: ") + QDir::toNativeSeparators(backup)));
        QVERIFY2(status().startsWith(QStringLiteral("Upload complete")), qPrintable(status()));

        QTest::mouseClick(ui(main()).btnDownload, Qt::LeftButton);
        QCOMPARE(boxes_.shown.last(),
                 QStringLiteral("Query: Are you sure you want to overwrite the current values?"));

        // New makes the image differ from the controller, so the match checked further down has to
        // come from the restore.
        QTest::mouseClick(ui(main()).btnNew, Qt::LeftButton);
        QVERIFY(!imageMatchesMemory(main()->image(), sim_));
        // Restore Backup lists it; Restore loads it like Load.
        int listed = -1;
        // The menu choice does not return until the dialog is finished with, so a timer running in
        // the dialog's event loop has to press its button.
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [poll, &listed] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<RestoreBackupDialog*>(w);
                    d && d->isVisible() && d->isActiveWindow()) {
                    // The timer is stopped before the click, so it cannot fire again while the
                    // click is being handled. The count is also read first, while the dialog is
                    // still open.
                    poll->deleteLater();
                    poll->stop();
                    listed = d->BackupList->topLevelItemCount();
                    QTest::mouseClick(d->btnRestore, Qt::LeftButton);
                    return;
                }
        });
        poll->start(5);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).RestoreBackup1));
        // A value of -1 would mean the dialog was never found, and 0 that it listed nothing.
        QCOMPARE(listed, 1);
        QVERIFY(imageMatchesMemory(main()->image(), sim_));
        QVERIFY(main()->windowTitle().contains(QFileInfo(backup).fileName()));
        QCOMPARE(main()->usersModel()->data(main()->usersModel()->index(0, UsersTableModel::UserCode)),
                 QVariant(QStringLiteral("1234")));
    }

    // Compare with a file: each difference in words, both values; saved as
    // text and printed; equal sources say so.
    void compareWithAFile() {
        startProgram();
        // A copy, so the two edits below leave the program's own image alone and make exactly two
        // differences.
        ControllerImage other = main()->image();
        // Rows count from 0 and the window's slots from 1: row 4 is reported as "Slot 5".
        PackDigits(other.row(4).subspan(CI::UserCode, CI::UserCodeWidth), QStringLiteral("98765"), 5);
        other.settings()[CI::DoorOpenTimeRL2] = 25;
        const QString otherFile = path(QStringLiteral("OTHER.CYV"));
        // path(QString()) is the test folder itself. The file is written with the key of the
        // running session.
        ConfigFile(path(QString()))
            .WriteConfigFile(otherFile, program_->session->fileKey.text, other.toByteArray(),
                             ConfigFile::FormatWord);

        // Arranged before the menu choice, because the file dialog holds up the code that opens
        // it.
        answerFileDialog(otherFile);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).CompareFile1));
        CompareWindow* result = ui(main()).frmCompare;
        QTRY_VERIFY(result->isVisible());
        QCOMPARE(result->lblSummary->text(), QStringLiteral("Differences: 2"));
        QCOMPARE(result->DifferenceList->headerItem()->text(3), QStringLiteral("OTHER.CYV"));
        QCOMPARE(resultRows(), (QStringList{QStringLiteral("Slot 5|User Code||98765"),
                                            QStringLiteral("Settings|Door Open Time RL2|10|25")}));
        QVERIFY(logged(QStringLiteral("Compare with ") + QDir::toNativeSeparators(otherFile) +
                       QStringLiteral(": Differences: 2")));

        const QString text = path(QStringLiteral("differences.txt"));
        answerFileDialog(text);
        QTest::mouseClick(result->btnSave, Qt::LeftButton);
        QFile saved(text);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(saved.readAll());
        // Cells are separated by tabs, so the empty first value shows as two tabs in a row.
        QVERIFY(written.contains(QStringLiteral("Slot 5\tUser Code\t\t98765\n")));
        QVERIFY(written.contains(QStringLiteral("Settings\tDoor Open Time RL2\t10\t25\n")));

        const QString pdf = path(QStringLiteral("differences.pdf"));
        // Stands in for the print dialog: it sends the output to a PDF file and returns true, as
        // if the user had accepted. It refers to the local pdf, so it is good for this test only.
        result->runPrintDialog = [&pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        QTest::mouseClick(result->btnPrint, Qt::LeftButton);
        // Needs the pdftotext tool on the path; "-" makes it write to standard output. If it
        // cannot be started, waitForFinished returns false and the test fails.
        QProcess toText;
        toText.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(toText.waitForFinished(20000));
        const QString printed = QString::fromUtf8(toText.readAllStandardOutput());
        // Looks for single pieces of text, because the extracted text need not keep a table row on
        // one line.
        QVERIFY2(printed.contains(QStringLiteral("Door Open Time RL2")) &&
                     printed.contains(QStringLiteral("98765")),
                 qPrintable(printed));
        // Closed here so that the later check for visibility proves the second comparison opened
        // it again.
        QTest::mouseClick(result->btnClose, Qt::LeftButton);
        QVERIFY(!result->isVisible());

        // The same image saved: nothing differs.
        const QString same = path(QStringLiteral("SAME.CYV"));
        ConfigFile(path(QString()))
            .WriteConfigFile(same, program_->session->fileKey.text, main()->image().toByteArray(),
                             ConfigFile::FormatWord);
        answerFileDialog(same);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).CompareFile1));
        QTRY_VERIFY(result->isVisible());
        QCOMPARE(result->lblSummary->text(), QStringLiteral("No differences"));
        QVERIFY(resultRows().isEmpty());
    }

    // Compare with the controller reads it into a copy: the image and its
    // unsaved edits stay as they are, and the read is kept as a backup.
    void compareWithTheController() {
        startProgram();
        // Chosen before Start to get the refusal; no driver step is needed for it.
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).CompareController1));
        QCOMPARE(
            boxes_.shown.last(),
            QStringLiteral("Error: The controller can be read only while the link runs: press Start first."));

        startLink();
        // The upload makes the image equal to the controller, so the edit below is the one
        // difference to be found.
        QTest::mouseClick(ui(main()).btnUpload, Qt::LeftButton);
        runWhileDown(ui(main()).btnUpload);
        // 3 against 1 differs in door 2 alone, hence the single row "Door 2|Ticked|Not ticked".
        main()->image().row(1)[CI::DoorRights] = 3; // slot 2: both doors here, door 1 in the controller
        showImage();
        main()->setUnsavedChanges(true);
        // A copy taken after the edit, to show that the read leaves the image untouched.
        const ControllerImage before = main()->image();

        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).CompareController1));
        QCOMPARE(status(), QStringLiteral("Reading the controller to compare..."));
        // The comparison uses the Upload button for its read, which is why runWhileDown can wait
        // on that button.
        QVERIFY(ui(main()).btnUpload->isDown());
        runWhileDown(ui(main()).btnUpload);
        QTRY_VERIFY(ui(main()).frmCompare->isVisible());
        QCOMPARE(resultRows(), QStringList{QStringLiteral("Slot 2|Door 2|Ticked|Not ticked")});
        QCOMPARE(status(),
                 QStringLiteral("Compare with Controller: Differences: 1. Descriptions are kept on the "
                                "PC only and were not compared."));
        QVERIFY(main()->image() == before);
        QVERIFY(main()->unsavedChanges);
        // One backup comes from the upload and one from the comparison.
        QCOMPARE(backupFiles().size(), 2);
    }

    // Verify after writing: switched on from the Setup menu and kept; a
    // download is read back and any write the controller dropped is shown.
    void verifyAfterWriting_data() {
        QTest::addColumn<double>("lost");
        QTest::newRow("every write kept") << 0.0;
        QTest::newRow("some writes dropped") << 0.05;
    }
    void verifyAfterWriting() {
        QFETCH(double, lost);
        startProgram();
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).VerifyAfterWriting1));
        QVERIFY(ui(main()).VerifyAfterWriting1->isChecked());
        // Opened from disk after the menu choice, so it shows that the setting was saved and not
        // just ticked.
        TextStore reg(path(QString()), QStringLiteral("REGFILE")); // as the file now holds it
        QVERIFY(TransferOptions::read(reg).verifyAfterWriting);

        // Gives each slot its own code, 1000 for slot 0, 1001 for slot 1 and so on, so that a
        // dropped write leaves a value that can be told from the intended one. The width of 4
        // holds for codes up to 9999.
        for (int slot = 0; slot < CI::UserCount; ++slot)
            PackDigits(main()->image().row(slot).subspan(CI::UserCode, CI::UserCodeWidth),
                       QString::number(1000 + slot), 4);
        showImage();
        main()->engine().imageReplaced(true);
        // Set after startProgram, which replaces sim_ and would drop the fault.
        sim_.faults.loseWrite = lost;
        startLink();
        boxes_.answer = MessagePresenter::ResultYes;
        QTest::mouseClick(ui(main()).btnDownload, Qt::LeftButton);
        // Two transfers follow one click: the download under its own button, then the read-back
        // under the Upload button. The status between them shows that the second has begun.
        runWhileDown(ui(main()).btnDownload);
        QCOMPARE(status(), QStringLiteral("Download complete; reading the controller back to verify it..."));
        runWhileDown(ui(main()).btnUpload);
        if (lost == 0) {
            QCOMPARE(status(), QStringLiteral("Verified: controller matches"));
            QVERIFY(logged(QStringLiteral("Verified: controller matches")));
            QVERIFY(!ui(main()).frmCompare->isVisible());
            return;
        }
        QVERIFY(sim_.counters.lostWrites > 0);
        const QString failed = QStringLiteral(
            "Verify failed: the controller holds other values than were written (differences: %1)");
        // The number of differences is not fixed in advance, so the expected text takes it from
        // the window: 3 rows have to give "(differences: 3)" in both the status bar and the log.
        const int rows = int(resultRows().size());
        QVERIFY(rows > 0);
        QCOMPARE(status(), failed.arg(rows));
        QVERIFY(logged(failed.arg(rows)));
        QVERIFY(ui(main()).frmCompare->isVisible());
        QVERIFY(resultRows().first().startsWith(QStringLiteral("Slot ")));
    }

    // Fast transfers: switched from the Setup menu, kept in REGFILE.INI with its gap.
    void fastTransfersAreKept() {
        startProgram();
        // -1 is the gap with fast transfers off.
        QCOMPARE(main()->engine().answerGapMs(), -1);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).FastTransfers1));
        QCOMPARE(main()->engine().answerGapMs(), TransferOptions::DefaultFastGapMs);
        // The program is ended before its file is edited, so that the one started below has to
        // take its settings from disk.
        program_.reset();

        TextStore reg(path(QString()), QStringLiteral("REGFILE"));
        // A gap of 0 is a real value and must not be taken for "off", which is -1.
        reg.writeString(QStringLiteral("Settings"), QStringLiteral("FastTransferGap"), QStringLiteral("0"));
        reg.save();
        // startLoggedIn builds a new program in the same folder, so the edited REGFILE is still
        // there; main() now returns the new window.
        QVERIFY(startLoggedIn());
        QVERIFY(ui(main()).FastTransfers1->isChecked());
        QCOMPARE(main()->engine().answerGapMs(), 0);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).FastTransfers1));
        QCOMPARE(main()->engine().answerGapMs(), -1);
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestBackupCompare)
#include "tst_backup_compare.moc"

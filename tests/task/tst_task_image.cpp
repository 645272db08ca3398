// The configuration itself: read from the controller, edited, saved, loaded,
// written back; the question before unsaved edits go; CSV, compare, backups
// and verify, done as an installer does them.
#include "../link/fake_link.h"
#include "../support/main_window_parts.h"
#include "../support/recording_presenter.h"
#include "task_fixture.h"

#include "compare_window.h"
#include "config_file.h"
#include "controller_image.h"
#include "error_list_dialog.h"
#include "message_table.h"
#include "restore_backup_dialog.h"
#include "users_table_model.h"

#include <QRegularExpression>
#include <QTableView>
#include <QTreeWidget>
#include <QWindow>

using CI = ControllerImage;
using M = UsersTableModel;

class TestTaskImage : public QObject, public TaskFixture {
    Q_OBJECT

    QModelIndex cell(int slot, int column) const {
        return ui(main()).DeviceTable->model()->index(slot - 1, column);
    }
    QString shown(int slot, int column) const { return cell(slot, column).data().toString(); }

    // A settings field typed over.
    void typeSetting(QLineEdit* field, const QString& text) {
        ui(main()).Page->setCurrentWidget(ui(main()).TabConfig);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }

    void download() {
        QString asked;
        answerBox(Answer::Yes, &asked);
        click(ui(main()).btnDownload);
        QVERIFY(waitFor([this] { return !ui(main()).btnDownload->isDown(); }));
        QVERIFY2(!asked.isEmpty(), "no question before writing");
    }
    void saveAs(const QString& name) {
        answerFileDialog(path(name));
        click(ui(main()).btnSave);
        QVERIFY(QFileInfo::exists(path(name)));
    }
    // A configuration file read by the file format's own reader, not by the window.
    ControllerImage readFile(const QString& name) const {
        RecordingPresenter quiet;
        const MessageTable messages;
        QByteArray stream;
        ConfigFile(site() + u'/')
            .ReadConfigFile(path(name), program_->session->fileKey.text, stream, quiet, messages);
        ControllerImage image;
        ConfigFile::ExtractImage(stream, image);
        return image;
    }
    static QString code(const ControllerImage& image, int slot) {
        return UnpackDigits(image.row(slot - 1).subspan(CI::UserCode, CI::UserCodeWidth));
    }
    static QString description(const ControllerImage& image, int slot) {
        return QString::fromLatin1(
            reinterpret_cast<const char*>(image.row(slot - 1).data() + CI::Description));
    }
    QStringList backups() const {
        return QDir(path(QStringLiteral("Config/Backups"))).entryList({QStringLiteral("*.CYV")}, QDir::Files);
    }

private slots:
    void init() { setUpSite(); }
    void cleanup() { finishSite(); }

    // Upload, edit users and settings, Save, New, Load, Download: the
    // controller then holds the edits, and the file holds them too.
    void uploadEditSaveLoadDownload() {
        QVERIFY(startAs());
        MainWindow* m = main();
        startLink();
        upload();
        QVERIFY(imageMatchesMemory(m->image(), *sim_));
        QCOMPARE(backups().size(), 1);

        typeIntoCell(7, M::UserCode, QStringLiteral("2468"));
        typeIntoCell(7, M::Description, QStringLiteral("Night shift"));
        QCOMPARE(shown(7, M::UserCode), QStringLiteral("2468"));
        typeSetting(ui(m).edtDOT_RL1, QStringLiteral("25"));
        const bool inverted = !ui(m).cbRL2Inverted->isChecked();
        tick(ui(m).cbRL2Inverted);
        QCOMPARE(ui(m).cbRL2Inverted->isChecked(), inverted);
        QVERIFY(m->unsavedChanges);
        QVERIFY(m->windowTitle().endsWith(u'*'));

        saveAs(QStringLiteral("Config/site.CYV"));
        QVERIFY(!m->unsavedChanges);
        const ControllerImage saved = readFile(QStringLiteral("Config/site.CYV"));
        QCOMPARE(code(saved, 7), QStringLiteral("2468"));
        QCOMPARE(description(saved, 7), QStringLiteral("Night shift"));
        QCOMPARE(int(saved.settings()[CI::DoorOpenTimeRL1]), 25);
        QCOMPARE(saved.settings()[CI::Rl2Inverted] != 0, inverted);

        click(ui(m).btnNew);
        QCOMPARE(shown(7, M::UserCode), QString());
        answerFileDialog(path(QStringLiteral("Config/site.CYV")));
        click(ui(m).btnLoad);
        QCOMPARE(shown(7, M::UserCode), QStringLiteral("2468"));
        QCOMPARE(ui(m).edtDOT_RL1->text(), QStringLiteral("25"));
        QCOMPARE(ui(m).cbRL2Inverted->isChecked(), inverted);

        download();
        QVERIFY2(status().contains(QStringLiteral("complete")), qPrintable(status()));
        QCOMPARE(sim_->memory[size_t(CI::UserRecordAddress(7) + CI::UserCode)], uint8_t(2));
        QCOMPARE(sim_->memory[size_t(CI::SettingsAddress + CI::DoorOpenTimeRL1)], uint8_t(25));
        QCOMPARE(sim_->memory[size_t(CI::SettingsAddress + CI::Rl2Inverted)] != 0, inverted);
        QVERIFY(imageMatchesMemory(m->image(), *sim_));
        QVERIFY(hasLine(logLines(), QStringLiteral("Panel EEPROM Retrieved")));
        click(ui(m).btnStop);
        exitProgram();
    }

    // Every command that replaces the image asks Exit's question first when
    // edits are unsaved: Cancel keeps them, No drops them.
    void commandsThatReplaceTheImageAskFirst_data() {
        QTest::addColumn<QString>("command");
        for (const char* c : {"New", "Load", "Restore Backup", "VX3 >> PC"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void commandsThatReplaceTheImageAskFirst() {
        QFETCH(QString, command);
        QVERIFY(startAs());
        MainWindow* m = main();
        const bool link = command == QLatin1String("Restore Backup") || command == QLatin1String("VX3 >> PC");
        if (link) {
            startLink();
            upload(); // a backup to restore
        }
        saveAs(QStringLiteral("Config/kept.CYV"));
        typeIntoCell(3, M::UserCode, QStringLiteral("97531"));
        QVERIFY(m->unsavedChanges);

        const auto run = [&](Answer answer) {
            QString asked;
            answerBox(answer, &asked);
            if (answer == Answer::No && command == QLatin1String("Load"))
                answerFileDialog(path(QStringLiteral("Config/kept.CYV")));
            if (command == QLatin1String("Restore Backup")) // chosen first, then asked about the edits
                whenShown<RestoreBackupDialog>([](RestoreBackupDialog* d) { click(d->btnRestore); });
            if (command == QLatin1String("New"))
                click(ui(m).btnNew);
            else if (command == QLatin1String("Load"))
                click(ui(m).btnLoad);
            else if (command == QLatin1String("Restore Backup"))
                QVERIFY(chooseFromMenu(m->menuBar(), ui(m).RestoreBackup1));
            else
                click(ui(m).btnUpload);
            QCOMPARE(asked, QStringLiteral("Do you want to SAVE the existing data first?"));
        };
        const int reads = sim_->counters.reads;
        run(Answer::Cancel);
        QCOMPARE(shown(3, M::UserCode), QStringLiteral("97531"));
        QVERIFY(m->unsavedChanges);
        QVERIFY(!ui(m).btnUpload->isDown());
        if (link)
            waitForIdlePolls();
        QCOMPARE(sim_->counters.reads, reads); // no read began

        run(Answer::No);
        if (command == QLatin1String("VX3 >> PC"))
            QVERIFY(waitFor([m] { return !ui(m).btnUpload->isDown(); }));
        QVERIFY(shown(3, M::UserCode) != QStringLiteral("97531"));
        QVERIFY(!m->unsavedChanges);
    }

    // A backup holds what the controller held: Restore keeps the descriptions
    // typed on this PC, slot by slot, and its list does not count them.
    void restoreKeepsTheDescriptions() {
        QVERIFY(startAs());
        MainWindow* m = main();
        startLink();
        upload();
        typeIntoCell(5, M::Description, QStringLiteral("Tenant Five"));
        typeIntoCell(6, M::UserCode, QStringLiteral("13579"));
        saveAs(QStringLiteral("Config/site.CYV"));
        QString listed;
        whenShown<RestoreBackupDialog>([&listed](RestoreBackupDialog* d) {
            listed = d->lblDifferences->text();
            click(d->btnRestore);
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).RestoreBackup1));
        QCOMPARE(listed, QStringLiteral("Differences from the image now loaded: 1"));
        QCOMPARE(shown(5, M::Description), QStringLiteral("Tenant Five"));
        QVERIFY(shown(6, M::UserCode) != QStringLiteral("13579"));
        QVERIFY(m->windowTitle().endsWith(u'*')); // the image is no longer the backup's file alone
        saveAs(QStringLiteral("Config/restored.CYV"));
        const ControllerImage saved = readFile(QStringLiteral("Config/restored.CYV"));
        QCOMPARE(description(saved, 5), QStringLiteral("Tenant Five"));
        QVERIFY(code(saved, 6) != QStringLiteral("13579"));
    }

    // Restore Backup lists this controller's backups alone: a newer one that
    // another program read from another controller in the same folder is not
    // offered, nor chosen for it.
    void restoreOffersThisControllersBackupsAlone() {
        QVERIFY(startAs());
        MainWindow* m = main();
        startLink();
        upload();
        keepAnotherControllersRead(2);
        QStringList ports;
        QString chosen;
        whenShown<RestoreBackupDialog>([&ports, &chosen](RestoreBackupDialog* d) {
            for (int i = 0; i < d->BackupList->topLevelItemCount(); ++i)
                ports << d->BackupList->topLevelItem(i)->text(1);
            if (d->BackupList->currentItem())
                chosen = d->BackupList->currentItem()->text(1);
            click(d->btnCancel);
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).RestoreBackup1));
        QCOMPARE(ports.size(), 1);
        QVERIFY2(ports.first().startsWith(QStringLiteral("COM1 (")), qPrintable(ports.join(u',')));
        QCOMPARE(chosen, ports.first());
    }

    // The title bar's close box asks as File › Exit does: Cancel stays with the
    // edits, Yes saves them and the program ends.
    void theCloseBoxAsksAsExitDoes() {
        QVERIFY(startAs());
        MainWindow* m = main();
        typeIntoCell(3, M::UserCode, QStringLiteral("97531"));
        QString asked;
        answerBox(Answer::Cancel, &asked);
        m->windowHandle()->close();
        QVERIFY(waitFor([&asked] { return !asked.isEmpty(); }, 5000));
        QCOMPARE(asked, QStringLiteral("Do you want to SAVE the existing data first?"));
        QVERIFY(m->isVisible());
        QCOMPARE(shown(3, M::UserCode), QStringLiteral("97531"));

        asked.clear();
        answerBox(Answer::Yes, &asked);
        answerFileDialog(path(QStringLiteral("Config/closing.CYV")));
        m->windowHandle()->close();
        QVERIFY(waitFor([m] { return !m->isVisible(); }, 10000));
        QCOMPARE(asked, QStringLiteral("Do you want to SAVE the existing data first?"));
        QCOMPARE(code(readFile(QStringLiteral("Config/closing.CYV")), 3), QStringLiteral("97531"));
    }

    // An upload stopped part way leaves most slots empty: Save asks first, as
    // PC >> VX3 does, and the log says the saved image was incomplete.
    void aStoppedUploadIsSavedOnlyWhenAsked() {
        QVERIFY(startAs());
        MainWindow* m = main();
        startLink();
        click(ui(m).btnUpload);
        QVERIFY(waitFor([this] { return sim_->counters.reads >= 100; }));
        click(ui(m).btnStop);
        QVERIFY(waitFor([m] { return !ui(m).btnUpload->isDown(); }));
        static const QRegularExpression stopped(QStringLiteral("^Upload stopped: (\\d+) of 500 users read"));
        const QRegularExpressionMatch match = stopped.match(status());
        QVERIFY2(match.hasMatch(), qPrintable(status()));
        const QString rows = match.captured(1);
        QVERIFY(rows.toInt() < 500);

        QString asked;
        answerBox(Answer::No, &asked);
        click(ui(m).btnSave); // no file dialog follows: the fixture fails on one nobody answers
        QCOMPARE(asked,
                 QStringLiteral("The image is incomplete: only %1 of 500 users were read. Save it anyway?")
                     .arg(rows));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("Config/part.CYV"))));

        answerBox(Answer::Yes);
        saveAs(QStringLiteral("Config/part.CYV"));
        QVERIFY(hasLine(logLines(),
                        QStringLiteral("The image saved in %1 is incomplete: only %2 of 500 users were read")
                            .arg(QDir::toNativeSeparators(path(QStringLiteral("Config/part.CYV"))), rows)));
    }

    // A valid device must be of a type the controller knows; a slot without a
    // device keeps whatever type byte it has, as an export of it writes.
    void importChecksDeviceTypes_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("error");
        const QString unknown =
            QStringLiteral("Line 2: device type \"%1\" is not one the controller knows: 1 (Access Tag) or 2 "
                           "(Radio Key)");
        for (const char* type : {"3", "0", "255"})
            QTest::newRow(type) << QByteArray("5;1;1;0;4711;1;") + type + ";0100A1B2C3;Gate\r\n"
                                << unknown.arg(QLatin1String(type));
        QTest::newRow("no device, type 0") << QByteArray("5;1;1;0;4711;0;0;;Gate\r\n") << QString();
        QTest::newRow("radio key") << QByteArray("5;1;1;0;4711;1;2;0100A1B2C3;Gate\r\n") << QString();
    }
    void importChecksDeviceTypes() {
        QFETCH(QByteArray, row);
        QFETCH(QString, error);
        QVERIFY(startAs());
        MainWindow* m = main();
        writeFile(
            QStringLiteral("users.csv"),
            "Slot;User Valid;Door 1;Door 2;User Code;Device Valid;Device Type;Device Code;Description\r\n" +
                row);
        ErrorListDialog* errors = ui(m).frmErrorList;
        QString summary, listed;
        whenVisible(errors, [&] {
            summary = errors->lblSummary->text();
            listed = errors->ErrorList->toPlainText();
            QTest::mouseClick(errors->btnClose, Qt::LeftButton);
        });
        const QPointer<QTimer> import =
            error.isEmpty()
                ? whenVisible(
                      ui(m).frmImportPreview,
                      [w = m] { QTest::mouseClick(ui(w).frmImportPreview->btnAccept, Qt::LeftButton); })
                : nullptr;
        answerFileDialog(path(QStringLiteral("users.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ImportUsers1));
        delete import; // no preview follows a refused file
        if (error.isEmpty()) {
            QCOMPARE(summary, QString());
            QCOMPARE(shown(5, M::UserCode), QStringLiteral("4711"));
            QVERIFY(m->unsavedChanges);
            answerBox(Answer::No); // Exit asks about the imported users
        } else {
            QCOMPARE(summary, QStringLiteral("The file was not imported: 1 error. Nothing was changed."));
            QCOMPARE(listed, error);
            QCOMPARE(shown(5, M::UserCode), QString());
            QVERIFY(!m->unsavedChanges);
        }
        exitProgram();
    }

    // Compare with the Controller: descriptions, which only the PC keeps, are
    // left out and the window says so; the backup of that read holds only
    // what the controller holds.
    void compareWithTheControllerLeavesOutDescriptions() {
        QVERIFY(startAs());
        MainWindow* m = main();
        startLink();
        upload();
        typeIntoCell(1, M::Description, QStringLiteral("Front desk"));
        typeIntoCell(2, M::UserCode, QStringLiteral("8642"));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).CompareController1));
        CompareWindow* compare = ui(m).frmCompare;
        QVERIFY(waitFor([compare] { return compare->isVisible(); }));
        QCOMPARE(
            compare->lblSummary->text(),
            QStringLiteral("Differences: 1. Descriptions are kept on the PC only and were not compared."));
        QCOMPARE(compare->DifferenceList->topLevelItem(0)->text(0), QStringLiteral("Slot 2"));
        click(compare->btnClose);

        QCOMPARE(backups().size(), 2); // the upload's and the compare's
        for (const QString& name : backups()) {
            const ControllerImage kept = readFile(QStringLiteral("Config/Backups/") + name);
            QVERIFY(imageMatchesMemory(kept, *sim_));
            QCOMPARE(description(kept, 1), QString());
        }
        QCOMPARE(shown(1, M::Description), QStringLiteral("Front desk"));
        click(ui(m).btnStop);
        answerBox(Answer::No); // Exit asks about the edits
        exitProgram();
    }

    // Import and export users as CSV, compare with a file, Verify after
    // writing, Restore Backup: each through the menu, each checked on disk.
    void csvCompareVerifyAndRestore() {
        QVERIFY(startAs());
        MainWindow* m = main();
        writeFile(
            QStringLiteral("users.csv"),
            "Slot;User Valid;Door 1;Door 2;User Code;Device Valid;Device Type;Device Code;Description\r\n"
            "2;1;1;0;4711;0;0;;Reception\r\n"
            "9;1;1;1;808080;0;0;;Caretaker\r\n");
        whenVisible(ui(m).frmImportPreview,
                    [w = m] { QTest::mouseClick(ui(w).frmImportPreview->btnAccept, Qt::LeftButton); });
        answerFileDialog(path(QStringLiteral("users.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ImportUsers1));
        QCOMPARE(shown(2, M::UserCode), QStringLiteral("4711"));
        QCOMPARE(shown(9, M::Description), QStringLiteral("Caretaker"));
        QVERIFY(m->unsavedChanges);

        answerFileDialog(path(QStringLiteral("out.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ExportUsers1));
        const QString exported = QString::fromUtf8(fileBytes(QStringLiteral("out.csv")));
        QVERIFY2(exported.contains(QStringLiteral("4711")) && exported.contains(QStringLiteral("Caretaker")),
                 qPrintable(exported));

        saveAs(QStringLiteral("Config/approved.CYV"));
        typeIntoCell(2, M::UserCode, QStringLiteral("1111"));
        answerFileDialog(path(QStringLiteral("Config/approved.CYV")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).CompareFile1));
        CompareWindow* compare = ui(m).frmCompare;
        QVERIFY(waitFor([compare] { return compare->isVisible(); }, 5000));
        QCOMPARE(compare->DifferenceList->topLevelItemCount(), 1);
        QCOMPARE(compare->DifferenceList->topLevelItem(0)->text(0), QStringLiteral("Slot 2"));
        click(compare->btnClose);

        // Verify after writing, switched on from the Setup menu, kept in REGFILE.INI.
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).VerifyAfterWriting1));
        QVERIFY(fileBytes(QStringLiteral("REGFILE.INI")).contains("VerifyAfterWriting=1"));
        startLink();
        answerBox(Answer::No); // the edits since the file are dropped for what the controller holds
        upload();              // the controller's contents are kept before they are written over
        QCOMPARE(backups().size(), 1);
        typeIntoCell(2, M::UserCode, QStringLiteral("2222"));
        download();
        QVERIFY(waitFor([this] { return status().startsWith(QStringLiteral("Verified")); }));
        QCOMPARE(status(), QStringLiteral("Verified: controller matches"));
        QCOMPARE(sim_->memory[size_t(CI::UserRecordAddress(2) + CI::UserCode)], uint8_t(2));

        // The backup holds what the controller held before the write.
        whenShown<RestoreBackupDialog>([](RestoreBackupDialog* d) { click(d->btnRestore); });
        answerBox(Answer::No);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).RestoreBackup1));
        QVERIFY(shown(2, M::UserCode) != QStringLiteral("2222"));
        QCOMPARE(code(readFile(QStringLiteral("Config/Backups/") + backups().first()), 2),
                 shown(2, M::UserCode));
        click(ui(m).btnStop);
    }
};

QTEST_MAIN(TestTaskImage)
#include "tst_task_image.moc"

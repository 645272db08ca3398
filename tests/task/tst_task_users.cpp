// Working on the users table as an installer does: finding people, undoing
// by name, a setting typed out of range, a spreadsheet's lost zeros, and when
// PC >> VX3 may write and what its question names.
#include "../support/main_window_parts.h"
#include "task_fixture.h"

#include "compare_window.h"
#include "error_list_dialog.h"
#include "restore_backup_dialog.h"
#include "users_table_model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QTreeWidget>

using M = UsersTableModel;

class TestTaskUsers : public QObject, public TaskFixture {
    Q_OBJECT

    static constexpr const char* Header =
        "Slot;User Valid;Door 1;Door 2;User Code;Device Valid;Device Type;Device Code;Description\r\n";

    QString shown(int slot, int column) const {
        return ui(main()).DeviceTable->model()->index(slot - 1, column).data().toString();
    }
    void importUsers(const QByteArray& rows) {
        writeFile(QStringLiteral("users.csv"), Header + rows);
        whenVisible(ui(main()).frmImportPreview,
                    [w = main()] { QTest::mouseClick(ui(w).frmImportPreview->btnAccept, Qt::LeftButton); });
        answerFileDialog(path(QStringLiteral("users.csv")));
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ImportUsers1));
    }
    // The menu's words as the person reads them.
    static QString menuText(const QAction* item) { return item->text(); }

    // The hint a person sees on hovering the button.
    static QString hoverHint(TSpeedButton* button) {
        QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &hover);
        return button->shownHint();
    }

    // What the next message box of the program looked like; it is answered No.
    struct BoxSeen {
        QString text;
        bool barShown = true;
        QString barText;
        int barGap = -1; // between the buttons and the bar
        bool textFits = false;
        int marginBelowButtons = -1;
    };
    void inspectNextBox(BoxSeen& seen) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
            auto* box = qobject_cast<ProgramMessageBox*>(visibleBox());
            if (!box || !box->isActiveWindow())
                return;
            poll->deleteLater();
            poll->stop();
            seen.text = box->memMessage->toPlainText();
            const QWidget* bar = box->findChild<QWidget*>(QStringLiteral("StatusBar1"));
            seen.barShown = bar && bar->isVisible();
            if (auto* status = qobject_cast<const TStatusBar*>(bar))
                seen.barText = status->panelText(0);
            seen.textFits = box->memMessage->document()->size().height() <= box->memMessage->height();
            QAbstractButton* no = buttonFor(box, Answer::No);
            seen.marginBelowButtons = box->height() - (no->y() + no->height());
            if (seen.barShown)
                seen.barGap = bar->y() - (no->y() + no->height());
            QTest::mouseClick(no, Qt::LeftButton);
        });
        poll->start(5);
    }

private slots:
    void init() { setUpSite(); }
    void cleanup() { finishSite(); }

    // Import shows first what it will do and what looks wrong in the file (codes
    // that lost their leading zeros, a code used twice); Cancel changes nothing.
    void importShowsWhatItWillDoFirst() {
        QVERIFY(startAs());
        MainWindow* m = main();
        writeFile(QStringLiteral("sheet.csv"), QByteArray(Header) + "11;1;1;0;482913;0;0;0;Flat 1\r\n"
                                                                    "12;1;1;0;9563;0;0;0;Flat 2\r\n"
                                                                    "13;1;0;1;771204;0;0;0;Flat 3\r\n"
                                                                    "14;1;1;1;482913;0;0;0;Flat 4\r\n");
        ErrorListDialog* preview = ui(m).frmImportPreview;
        QString summary, listed, go;
        whenVisible(preview, [&] {
            summary = preview->lblSummary->text();
            listed = preview->ErrorList->toPlainText();
            go = preview->btnAccept->text();
            QTest::mouseClick(preview->btnClose, Qt::LeftButton); // Cancel
        });
        answerFileDialog(path(QStringLiteral("sheet.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ImportUsers1));
        QCOMPARE(summary,
                 QStringLiteral(
                     "Slots added: 4, changed: 0, unchanged: 0.\nLook at 3 warnings before importing:"));
        QCOMPARE(go, QStringLiteral("Import"));
        QCOMPARE(listed.split(u'\n'),
                 (QStringList{
                     QStringLiteral("Line 2: user code \"482913\" of slot 11 is also the code of slot 14"),
                     QStringLiteral(
                         "Line 3: user code \"9563\" of slot 12 has 4 digits where most codes in the file "
                         "have 6; a spreadsheet may have dropped its leading zeros"),
                     QStringLiteral("Line 5: user code \"482913\" of slot 14 is also the code of slot 11"),
                     QString(), QStringLiteral("Slot 11: added"), QStringLiteral("Slot 12: added"),
                     QStringLiteral("Slot 13: added"), QStringLiteral("Slot 14: added")}));
        QCOMPARE(shown(12, M::UserCode), QString());
        QVERIFY(!m->unsavedChanges);

        whenVisible(preview, [&] { QTest::mouseClick(preview->btnAccept, Qt::LeftButton); });
        answerFileDialog(path(QStringLiteral("sheet.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ImportUsers1));
        QCOMPARE(shown(12, M::UserCode), QStringLiteral("9563"));
        QCOMPARE(shown(11, M::DeviceCode), QString()); // 0: no device
        QVERIFY(m->unsavedChanges);
        QVERIFY2(ui(m).StatusBar->panelText(2).endsWith(QStringLiteral(": 4 users")),
                 qPrintable(ui(m).StatusBar->panelText(2)));

        // One user is one user.
        importUsers("13;1;1;1;771204;0;0;;Flat 3\r\n");
        QVERIFY2(ui(m).StatusBar->panelText(2).endsWith(QStringLiteral(": 1 user")),
                 qPrintable(ui(m).StatusBar->panelText(2)));
        answerBox(Answer::No); // Exit asks about the imported users
        exitProgram();
    }

    // The list of a refused file can be copied and saved, to send to whoever made it.
    void theErrorListCanBeCopiedAndSaved() {
        QVERIFY(startAs());
        MainWindow* m = main();
        writeFile(QStringLiteral("bad.csv"), QByteArray(Header) + "3;1;1;0;7;0;0;;One digit\r\n");
        ErrorListDialog* errors = ui(m).frmErrorList;
        QString copied, note;
        whenVisible(errors, [&] {
            QTest::mouseClick(errors->btnCopy, Qt::LeftButton);
            copied = QGuiApplication::clipboard()->text();
            note = errors->lblNote->text();
            answerFileDialog(path(QStringLiteral("errors.txt")));
            QTest::mouseClick(errors->btnSave, Qt::LeftButton);
            QTest::mouseClick(errors->btnClose, Qt::LeftButton);
        });
        answerFileDialog(path(QStringLiteral("bad.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ImportUsers1));
        const QString expected = QStringLiteral("The file was not imported: 1 error. Nothing was "
                                                "changed.\nLine 2: user code \"7\" has one digit; a code "
                                                "needs at least two; a spreadsheet may have dropped its "
                                                "leading zeros: format the column as text\n");
        QCOMPARE(copied, expected);
        QCOMPARE(note, QStringLiteral("The list is on the clipboard."));
        QCOMPARE(QString::fromUtf8(fileBytes(QStringLiteral("errors.txt"))), expected);
        exitProgram();
    }

    // Find says how many slots match; Undo and Redo say what they would undo.
    void findCountsAndUndoNamesTheStep() {
        QVERIFY(startAs());
        MainWindow* m = main();
        importUsers("2;1;1;0;4711;0;0;;Reception\r\n"
                    "9;1;1;1;808080;0;0;;Caretaker\r\n"
                    "12;1;0;1;2468;0;0;;Cleaner\r\n");
        QCOMPARE(shown(9, M::Description), QStringLiteral("Caretaker"));

        ui(m).Page->setCurrentWidget(ui(m).TabUsers);
        QTest::keySequence(m, QKeySequence::Find);
        QTest::keyClicks(ui(m).edtFind, QStringLiteral("ca"));
        QCOMPARE(ui(m).lblMatches->text(), QStringLiteral("Matching slots: 1"));
        QTest::keyClick(ui(m).edtFind, Qt::Key_Backspace);
        QTest::keyClick(ui(m).edtFind, Qt::Key_Backspace);
        QCOMPARE(ui(m).lblMatches->text(), QString()); // no filter, no count
        tick(ui(m).cbUsedOnly);
        QCOMPARE(ui(m).lblMatches->text(), QStringLiteral("Matching slots: 3"));
        tick(ui(m).cbUsedOnly);

        QCOMPARE(menuText(ui(m).Undo1), QStringLiteral("&Undo import of 3 users"));
        typeIntoCell(5, M::UserCode, QStringLiteral("1357"));
        QCOMPARE(menuText(ui(m).Undo1), QStringLiteral("&Undo edit of slot 5"));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).Undo1));
        QCOMPARE(shown(5, M::UserCode), QString());
        QCOMPARE(menuText(ui(m).Undo1), QStringLiteral("&Undo import of 3 users"));
        QCOMPARE(menuText(ui(m).Redo1), QStringLiteral("&Redo edit of slot 5"));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).Undo1));
        QCOMPARE(shown(9, M::Description), QString());
        QCOMPARE(menuText(ui(m).Undo1), QStringLiteral("&Undo"));
        QVERIFY(!ui(m).Undo1->isEnabled());
        QCOMPARE(menuText(ui(m).Redo1), QStringLiteral("&Redo import of 3 users"));
        // The text files keep the plain captions.
        QCOMPARE(ui(m).Redo1->caption(), QStringLiteral("&Redo"));
        exitProgram();
    }

    // With a filter on, Export offers only the rows shown.
    void exportOffersOnlyTheRowsShown() {
        QVERIFY(startAs());
        MainWindow* m = main();
        importUsers("2;1;1;0;4711;0;0;;Reception\r\n"
                    "9;1;1;1;808080;0;0;;Caretaker\r\n"
                    "12;1;0;1;2468;0;0;;Cleaner\r\n");
        ui(m).Page->setCurrentWidget(ui(m).TabUsers);
        type(ui(m).edtFind, QStringLiteral("care"));
        QString asked;
        answerBox(Answer::Yes, &asked);
        answerFileDialog(path(QStringLiteral("shown.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ExportUsers1));
        QCOMPARE(asked, QStringLiteral(
                            "A filter is on. Export only the slots shown (1)? No exports every used slot."));
        const QByteArray shown = fileBytes(QStringLiteral("shown.csv"));
        QVERIFY2(shown.contains("\n9,1,1,1,808080,") && !shown.contains("Reception"), shown.constData());

        answerBox(Answer::No);
        answerFileDialog(path(QStringLiteral("all.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ExportUsers1));
        QCOMPARE(fileBytes(QStringLiteral("all.csv")).count('\n'), 4); // the header and three users

        ui(m).edtFind->clear(); // no filter, no question
        answerFileDialog(path(QStringLiteral("plain.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ExportUsers1));
        QCOMPARE(fileBytes(QStringLiteral("plain.csv")), fileBytes(QStringLiteral("all.csv")));
        answerBox(Answer::No); // Exit asks about the imported users
        exitProgram();
    }

    // A setting out of range says why in the status bar; a code a spreadsheet
    // shortened says what to do about it.
    void outOfRangeAndLostZerosSayWhy() {
        QVERIFY(startAs());
        MainWindow* m = main();
        ui(m).Page->setCurrentWidget(ui(m).TabConfig);
        ui(m).edtDOT_RL1->setFocus();
        ui(m).edtDOT_RL1->selectAll();
        QTest::keyClicks(ui(m).edtDOT_RL1, QStringLiteral("300"));
        QCOMPARE(status(), QStringLiteral("Door Open Time RL1 must be from 0 to 255"));
        QTest::keyClick(ui(m).edtDOT_RL1, Qt::Key_Backspace);
        QCOMPARE(status(), QString());

        writeFile(QStringLiteral("users.csv"),
                  QByteArray(Header) + "5;1;1;0;4711;1;1;100A1B2C3;Gate\r\n6;1;1;0;7;0;0;;Yard\r\n");
        ErrorListDialog* errors = ui(m).frmErrorList;
        QString listed;
        whenVisible(errors, [&] {
            listed = errors->ErrorList->toPlainText();
            QTest::mouseClick(errors->btnClose, Qt::LeftButton);
        });
        answerFileDialog(path(QStringLiteral("users.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ImportUsers1));
        const QString hint =
            QStringLiteral("; a spreadsheet may have dropped its leading zeros: format the column as text");
        QCOMPARE(listed,
                 QStringLiteral("Line 2: device code \"100A1B2C3\" is not ten hexadecimal digits") + hint +
                     QStringLiteral("\nLine 3: user code \"7\" has one digit; a code needs at least two") +
                     hint);
        answerBox(Answer::No); // Exit asks about the out-of-range edit
        exitProgram();
    }

    // PC >> VX3 writes only an image that holds something; disabled, its hint
    // says why; its question names the port and the image under its buttons.
    void writingNeedsSomethingToWrite() {
        QVERIFY(startAs());
        MainWindow* m = main();
        const QString nothing = QStringLiteral(
            "There is nothing to write: read the controller, load a file or enter a user first.");
        QVERIFY(!ui(m).btnDownload->isEnabled());
        QVERIFY2(hoverHint(ui(m).btnDownload).endsWith(nothing), qPrintable(hoverHint(ui(m).btnDownload)));

        // An upload stopped before its first row leaves the new image as empty as it was.
        startLink();
        QVERIFY(!ui(m).btnDownload->isEnabled());
        click(ui(m).btnUpload);
        click(ui(m).btnUpload); // before the first answer can come
        QVERIFY2(status().startsWith(QStringLiteral("Upload stopped: 0 of 500")), qPrintable(status()));
        QVERIFY(!ui(m).btnDownload->isEnabled());
        QVERIFY(hoverHint(ui(m).btnDownload).endsWith(nothing));
        click(ui(m).btnStop);
        QVERIFY(waitFor([m] { return ui(m).btnStart->isEnabled(); }));

        if (m->unsavedChanges)
            answerBox(Answer::No); // what the stopped upload read is dropped
        click(ui(m).btnNew);
        importUsers("7;1;1;0;2580;0;0;;Porter\r\n");
        startLink();
        QVERIFY(ui(m).btnDownload->isEnabled());
        BoxSeen first;
        const auto memory = sim_->memory;
        inspectNextBox(first);
        click(ui(m).btnDownload);
        QVERIFY(waitFor([&first] { return first.marginBelowButtons >= 0; }, 5000));
        QVERIFY2(first.text.endsWith(QStringLiteral("Write anyway?")), qPrintable(first.text));
        // Under the buttons, where it goes and what is written; no empty room.
        QVERIFY(first.barShown);
        QCOMPARE(first.barText, QStringLiteral("To COM1 (%1) from the unsaved image").arg(cable()));
        QVERIFY(first.textFits);
        QVERIFY2(first.barGap >= 0 && first.barGap <= 12, qPrintable(QString::number(first.barGap)));
        QCOMPARE(first.marginBelowButtons, first.barGap + 19);
        QVERIFY(sim_->memory == memory); // No: nothing written
        // Saved, the image is the file's: the question names it.
        answerFileDialog(path(QStringLiteral("porter.CYV")));
        click(ui(m).btnSave);
        BoxSeen second;
        inspectNextBox(second);
        click(ui(m).btnDownload);
        QVERIFY(waitFor([&second] { return second.marginBelowButtons >= 0; }, 5000));
        QVERIFY2(second.barText.endsWith(QStringLiteral(" from porter.CYV")), qPrintable(second.barText));
        QVERIFY(sim_->memory == memory);
        click(ui(m).btnStop);
        // Other boxes have no bar under their buttons.
        importUsers("8;1;1;0;1357;0;0;;Gardener\r\n");
        BoxSeen exitAsked;
        inspectNextBox(exitAsked); // Exit asks about the imported user
        exitProgram();
        QVERIFY(!exitAsked.text.isEmpty());
        QVERIFY(!exitAsked.barShown);
        QVERIFY2(exitAsked.marginBelowButtons <= 12,
                 qPrintable(QString::number(exitAsked.marginBelowButtons)));
    }

    // Two files compared from the window, neither loaded: the image stays as it is.
    void compareTwoFiles() {
        QVERIFY(startAs());
        MainWindow* m = main();
        importUsers("2;1;1;0;4711;0;0;;Reception\r\n");
        answerFileDialog(path(QStringLiteral("Config/a.CYV")));
        QTest::mouseClick(ui(m).btnSave, Qt::LeftButton);
        typeIntoCell(2, M::UserCode, QStringLiteral("2222"));
        answerFileDialog(path(QStringLiteral("Config/b.CYV")), static_cast<FileDialogSeen*>(nullptr),
                         QStringLiteral("SaveDialog"));
        QTest::mouseClick(ui(m).btnSave, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("Config/b.CYV"))));
        typeIntoCell(2, M::UserCode, QStringLiteral("3333"));

        QStringList titles;
        answerFileDialog(path(QStringLiteral("Config/a.CYV")));
        auto* second = new QTimer(qApp);
        QObject::connect(second, &QTimer::timeout, [second, &titles, this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w);
                    d && d->isVisible() && d->windowTitle().endsWith(QStringLiteral("(B)"))) {
                    second->stop();
                    second->deleteLater();
                    titles << d->windowTitle();
                    answerFileDialog(path(QStringLiteral("Config/b.CYV")));
                }
        });
        second->start(5);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).CompareTwoFiles1));
        QCOMPARE(titles, QStringList{QStringLiteral("Compare: the second file (B)")});
        CompareWindow* compare = ui(m).frmCompare;
        QVERIFY(waitFor([compare] { return compare->isVisible(); }, 5000));
        QCOMPARE(compare->DifferenceList->topLevelItemCount(), 1);
        const QTreeWidgetItem* d = compare->DifferenceList->topLevelItem(0);
        QCOMPARE(QStringList({d->text(0), d->text(2), d->text(3)}),
                 QStringList({QStringLiteral("Slot 2"), QStringLiteral("4711"), QStringLiteral("2222")}));
        const QTreeWidgetItem* header = compare->DifferenceList->headerItem();
        QCOMPARE(QStringList({header->text(2), header->text(3)}),
                 QStringList({QStringLiteral("a.CYV"), QStringLiteral("b.CYV")}));
        click(compare->btnClose);
        QCOMPARE(shown(2, M::UserCode), QStringLiteral("3333"));
        QVERIFY(m->unsavedChanges);
        answerBox(Answer::No); // Exit asks about the edit
        exitProgram();
    }

    // Restore Backup lists the reads kept, with the port, the number of users
    // and who read it; the one selected shows its differences before anything
    // is replaced, and unsaved edits are asked about as Load does.
    void restoreFromTheListOfBackups() {
        QVERIFY(startAs());
        MainWindow* m = main();
        startLink();
        upload();
        QVERIFY2(status().startsWith(QStringLiteral("Upload complete")), qPrintable(status()));
        const QString before = shown(2, M::UserCode);
        typeIntoCell(2, M::UserCode, QStringLiteral("2468"));
        click(ui(m).btnStop);

        struct Seen {
            int rows = -1;
            QStringList first;
            QString summary, difference;
        } seen;
        whenShown<RestoreBackupDialog>([&seen](RestoreBackupDialog* d) {
            seen.rows = d->BackupList->topLevelItemCount();
            if (const QTreeWidgetItem* top = d->BackupList->topLevelItem(0))
                seen.first = {top->text(1), top->text(2), top->text(3)};
            seen.summary = d->lblDifferences->text();
            if (d->DifferenceList->topLevelItemCount() > 0)
                seen.difference = d->DifferenceList->topLevelItem(0)->text(0);
            click(d->btnRestore);
        });
        QString asked;
        answerBox(Answer::No, &asked); // the edit is dropped
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).RestoreBackup1));
        QCOMPARE(seen.rows, 1);
        QCOMPARE(seen.first.size(), 3);
        QVERIFY2(seen.first[0].startsWith(QStringLiteral("COM1 (")), qPrintable(seen.first[0]));
        QVERIFY(seen.first[1].toInt() > 0);
        QCOMPARE(seen.first[2], QStringLiteral("DODIVEV"));
        QCOMPARE(seen.summary, QStringLiteral("Differences from the image now loaded: 1"));
        QCOMPARE(seen.difference, QStringLiteral("Slot 2"));
        QVERIFY(!asked.isEmpty());
        QCOMPARE(shown(2, M::UserCode), before);
        QVERIFY(!m->unsavedChanges);
        const QByteArray index = fileBytes(QStringLiteral("Config/Backups/Backups.ini"));
        QVERIFY2(index.contains("Login=DODIVEV") && index.contains("Port=COM1 ("), index.constData());
        exitProgram();
    }

    // A verify that finds the controller lost a write shows it in a window titled
    // for it, which writes that slot again, alone.
    void aFailedVerifyIsTitledSo() {
        QVERIFY(startAs());
        MainWindow* m = main();
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).VerifyAfterWriting1));
        startLink();
        upload();
        typeIntoCell(2, M::UserCode, QStringLiteral("2468"));
        sim_->faults.loseWrite = 1.0;
        answerBox(Answer::Yes);
        click(ui(m).btnDownload);
        CompareWindow* compare = ui(m).frmCompare;
        QVERIFY(waitFor([compare] { return compare->isVisible(); }, 120000));
        sim_->faults.loseWrite = 0;
        QCOMPARE(compare->windowTitle(),
                 QStringLiteral("Verify after Writing: the controller differs from what was written"));
        QCOMPARE(compare->DifferenceList->topLevelItemCount(), 1);
        QCOMPARE(compare->DifferenceList->topLevelItem(0)->text(0), QStringLiteral("Slot 2"));
        QVERIFY2(status().startsWith(QStringLiteral("Verify failed")), qPrintable(status()));
        // Written again: only slot 2 goes, and the verify after it finds nothing.
        QCOMPARE(compare->btnRewrite->text(), QStringLiteral("Write the differing slots again"));
        QVERIFY(compare->btnRewrite->isVisible());
        const int writesBefore = sim_->counters.writes;
        click(compare->btnRewrite);
        QVERIFY(!compare->isVisible());
        QVERIFY(waitFor([this] { return status().startsWith(QStringLiteral("Verified")); }, 60000));
        QCOMPARE(sim_->counters.writes - writesBefore, 2); // slot 2, and the last frame once more
        QCOMPARE(UnpackDigits(
                     std::span<const uint8_t>(sim_->memory)
                         .subspan(size_t(ControllerImage::UserRecordAddress(2)) + ControllerImage::UserCode,
                                  ControllerImage::UserCodeWidth)),
                 QStringLiteral("2468"));
        QVERIFY(!compare->isVisible());
        QVERIFY(hasLine(logLines(), QStringLiteral("Writing again what differs: Slot 2")));
        // A verify's differences say nothing of an image loaded after it: no button then.
        typeIntoCell(3, M::UserCode, QStringLiteral("1357"));
        sim_->faults.loseWrite = 1.0;
        answerBox(Answer::Yes);
        click(ui(m).btnDownload);
        QVERIFY(waitFor([compare] { return compare->isVisible(); }, 120000));
        sim_->faults.loseWrite = 0;
        QVERIFY(compare->btnRewrite->isVisible());
        answerBox(Answer::No); // New asks about the edit
        click(ui(m).btnNew);
        QVERIFY(!compare->btnRewrite->isVisible());
        click(compare->btnClose);
        // A comparison asked for later is titled as before.
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).CompareController1));
        QVERIFY(waitFor([compare] { return compare->isVisible(); }));
        QCOMPARE(compare->windowTitle(), QStringLiteral("Compare"));
        click(compare->btnClose);
        click(ui(m).btnStop);
        answerBox(Answer::No); // Exit asks about the edit
        exitProgram();
    }
};

QTEST_MAIN(TestTaskUsers)
#include "tst_task_users.moc"

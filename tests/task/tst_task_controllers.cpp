// A site with several named controllers, worked from the window: adding one,
// switching between them with edits unsaved, and Read all and Sync all on
// three simulated controllers at once, one of them losing a write.
#include "../link/fake_link.h"
#include "../support/main_window_parts.h"
#include "../support/recording_presenter.h"
#include "config_file.h"
#include "people_preview_dialog.h"
#include "report_options_dialog.h"
#include "site_view.h"
#include "task_fixture.h"
#include "users_table_model.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QTableWidget>

// Drives the main window through menus, keys and clicks, then checks the result in the window, the
// saved files, the log, the printouts and the memory of the simulated controllers. Answers to
// dialogs and boxes are lined up before the command that raises them, since the checks follow as
// soon as that command returns. Work on several controllers runs on after its menu command, so the
// tests wait on the site view's table before they compare anything. The extra simulators must be
// plugged in before the program starts, and they stay in extra_ until the site has been finished.
class TestTaskControllers : public QObject, public TaskFixture {
    Q_OBJECT

    // Further simulated controllers, each on a port of its own.
    struct Extra {
        // Held on the heap, so the simulator keeps its address when an Extra is moved into extra_
        // or the vector grows. The server is built on a reference to it and the tests hold plain
        // pointers to it.
        std::unique_ptr<ControllerSimulator> sim;
        // Declared after sim so that it is destroyed first: the server never outlives the
        // simulator it was given.
        std::unique_ptr<PtyServer> server;
    };
    // In order of plugging in: extra_[0] is the one on port 2, and extra_[1] the one on port 3
    // where a test has it.
    std::vector<Extra> extra_;

    // Builds the simulator, gives it a serving port and records that port's device path in the
    // user's settings, where the program can look it up by number. The tests call it before
    // startAs().
    void plugInExtra(int port, quint32 seed) {
        Extra e{std::make_unique<ControllerSimulator>(seed), nullptr};
        e.sim->loadDemoUsers();
        // Writes the port number into one byte of a slot chosen by the port: slot 62 gets 2 for
        // port 2, slot 63 gets 3 for port 3. The memories are thus marked by port as well as by
        // seed.
        e.sim->memory[size_t(ControllerImage::UserRecordAddress(60 + port)) + 3] = uint8_t(port);
        e.server = std::make_unique<PtyServer>(*e.sim);
        QVERIFY(e.server->start());
        // The settings object lives until the end of this method; its destructor writes out what
        // is still pending.
        std::unique_ptr<QSettings> store(LinkSettings::openUserStore());
        PortTable(*store).setDevicePath(port, e.server->devicePath());
        extra_.push_back(std::move(e));
    }

    // Site › Add Controller..., the name typed and the port chosen, OK.
    void addController(const QString& name, int port) {
        // Lined up before the menu command below, because the dialog opens while that command
        // runs. Name and port are captured by value, as the action is stored in a timer and runs
        // later.
        whenDialog([name, port](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("edtControllerName"));
            auto* ports = d->findChild<QComboBox*>(QStringLiteral("cmbControllerPort"));
            // Typing then replaces whatever name the dialog offers instead of adding to it.
            edit->selectAll();
            QTest::keyClicks(edit, name);
            ports->setFocus();
            // From the port offered, down or up to the one wanted, as keys do.
            while (ports->currentIndex() + 1 < port)
                QTest::keyClick(ports, Qt::Key_Down);
            // Entry 0 stands for port 1, hence the + 1. At most one of the two loops does
            // anything: for port 3, starting at entry 0, Down is pressed twice and this loop is
            // skipped; starting at entry 3, Up is pressed once.
            while (ports->currentIndex() + 1 > port)
                QTest::keyClick(ports, Qt::Key_Up);
            click(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).AddController1));
    }
    // Acts on the controller dialog once it shows.
    static void whenDialog(std::function<void(QDialog*)> act) {
        // Owned by the application, so the timer outlives this call; it goes on polling until the
        // dialog turns up.
        auto* poll = new QTimer(qApp);
        poll->setObjectName(QStringLiteral("pendingDialogAction"));
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            // The dialog is known by its object name and must be the active window, so one that is
            // covered by a message box is left alone until the box has gone.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d &&
                                                         d->objectName() == QLatin1String("frmController") &&
                                                         d->isVisible() && d->isActiveWindow()) {
                    // Stopped before acting: the action clicks buttons, which can run events, and
                    // a timer still going could then start the same action twice.
                    poll->stop();
                    // Deleted later rather than here, because this code runs inside the timer's
                    // own signal and still needs the captured action.
                    poll->deleteLater();
                    act(d);
                    // The action may have closed or destroyed windows in the list, so the loop is
                    // not continued.
                    return;
                }
        });
        poll->start(5);
    }

    QComboBox* selector() const { return ui(main()).ControllerSelector; }
    QStringList selectorEntries() const {
        QStringList names;
        for (int i = 0; i < selector()->count(); ++i)
            names << selector()->itemText(i);
        return names;
    }
    // The selector moved by one entry with the keyboard, as a person picks from it.
    void pickNext(bool down = true) {
        // A key press on the closed selector moves it one entry without opening its list. The
        // program may refuse the move or ask first, so callers check currentText() afterwards.
        selector()->setFocus();
        QTest::keyClick(selector(), down ? Qt::Key_Down : Qt::Key_Up);
    }

    SiteView* view() const { return ui(main()).frmSiteView; }
    QString cell(int row, int column) const {
        const QTableWidgetItem* item = view()->tblControllers->item(row, column);
        // A cell that has no item reads as empty, which allFinished() takes as no outcome yet.
        return item ? item->text() : QString();
    }
    // Until no controller of the view is at work and each has an outcome.
    bool allFinished(int rows) const {
        // Stop all being enabled counts as work in progress. Outcomes alone would not do for a
        // second run, where those of the run before may still stand in the table. The row count is
        // checked as well, so a table not yet filled does not pass.
        SiteView* v = view();
        if (!v || v->tblControllers->rowCount() != rows || v->btnStopAll->isEnabled())
            return false;
        for (int r = 0; r < rows; ++r)
            if (cell(r, SiteView::OutcomeColumn).isEmpty())
                return false;
        return true;
    }

    // A printout's text as pdftotext reads it.
    static QString pdfText(const QString& pdf) {
        QProcess toText;
        // The final "-" sends the text to standard output, and -layout keeps the cells of a table
        // row on one line. The program pdftotext has to be on the search path; if it cannot be
        // started the result is an empty string.
        toText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        toText.waitForFinished(20000);
        // Runs of spaces and line ends become single spaces, so a table row can be looked for as
        // plain text, such as "Garage 5 Night guard (4321) done".
        return QString::fromUtf8(toText.readAllStandardOutput()).simplified();
    }

    // Reads the file through the file format's own code, so a check does not depend on what the
    // window shows. If the reader returns anything but FormatWord, the image comes back as it was
    // constructed.
    ControllerImage readImage(const QString& file) const {
        ControllerImage image;
        QByteArray stream;
        RecordingPresenter presenter;
        MessageTable messages;
        if (ConfigFile(site()).ReadConfigFile(file, QString(), stream, presenter, messages) ==
            ConfigFile::FormatWord)
            ConfigFile::ExtractImage(stream, image);
        return image;
    }

private slots:
    void init() { setUpSite(); }
    void cleanup() {
        // The site is finished while the extra ports are still being served. After that extra_ is
        // emptied, because one test object serves all the tests and the next one counts from
        // extra_[0] again.
        finishSite();
        extra_.clear();
    }

    // A second controller added from the menu; a switch with edits unsaved asks
    // first, and Cancel keeps everything as it was.
    void addASecondControllerAndSwitchWithUnsavedChanges() {
        plugInExtra(2, 22);
        QVERIFY(startAs());
        MainWindow* m = main();
        const QString folderName = QDir(site()).dirName();
        // A folder of today: one controller, named after its port, and no list written.
        QCOMPARE(selectorEntries(), QStringList{QStringLiteral("COM1")});
        QVERIFY2(m->windowTitle().contains(folderName + QStringLiteral(" - COM1")),
                 qPrintable(m->windowTitle()));
        QVERIFY(!QFile::exists(path(QStringLiteral("Config/Controllers.ini"))));

        addController(QStringLiteral("Garage"), 2);
        QCOMPARE(selectorEntries(), (QStringList{QStringLiteral("COM1"), QStringLiteral("Garage")}));
        QVERIFY(fileBytes(QStringLiteral("Config/Controllers.ini")).contains("Name=Garage"));
        QVERIFY(hasLine(logLines(), QStringLiteral("Controller added: Garage on COM2")));

        // A name that is taken is said, and the dialog comes back with what was typed.
        QString said;
        // Stored now and filled in when the box appears during the menu command; said is read
        // after that.
        answerBox(Answer::Ok, &said);
        whenDialog([](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("edtControllerName"));
            // Differs from the existing Garage in case alone, so the refusal shows that names are
            // compared without regard to case.
            QTest::keyClicks(edit, QStringLiteral("GARAGE"));
            click(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
            // Lined up only after the first OK. Both dialogs carry the same object name, so an
            // earlier poll could have acted on the first one.
            whenDialog([](QDialog* again) {
                QCOMPARE(again->findChild<QLineEdit*>(QStringLiteral("edtControllerName"))->text(),
                         QStringLiteral("GARAGE"));
                click(again->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
            });
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).AddController1));
        QVERIFY2(said.contains(QStringLiteral("The name GARAGE is taken")), qPrintable(said));
        QCOMPARE(selector()->count(), 2);

        // COM1 read and edited: its edits are unsaved.
        startLink();
        upload();
        // The cell helper counts slots from 1 while the users model counts rows from 0: slot 1
        // typed here is descriptionText(0) below.
        typeIntoCell(1, UsersTableModel::Description, QStringLiteral("Front desk"));
        QVERIFY(m->windowTitle().endsWith(QStringLiteral(" *")));

        QString asked;
        answerBox(Answer::Cancel, &asked);
        pickNext();
        // An empty string means that no box was shown, which would otherwise look the same as a
        // switch that was cancelled.
        QVERIFY2(!asked.isEmpty(), "the switch did not ask");
        QCOMPARE(selector()->currentText(), QStringLiteral("COM1"));
        QVERIFY(m->windowTitle().contains(QStringLiteral(" - COM1")));
        QVERIFY(m->windowTitle().endsWith(QStringLiteral(" *")));
        QCOMPARE(m->usersModel()->descriptionText(0), QStringLiteral("Front desk"));

        // No drops the edits to COM1 and lets the switch go ahead, so the star has to be gone from
        // the title afterwards.
        answerBox(Answer::No);
        pickNext();
        QVERIFY(waitFor([this] { return selector()->currentText() == QLatin1String("Garage"); }));
        QVERIFY2(m->windowTitle().contains(folderName + QStringLiteral(" - Garage")),
                 qPrintable(m->windowTitle()));
        QVERIFY(!m->windowTitle().endsWith(QStringLiteral(" *")));
        QCOMPARE(status(), QStringLiteral("Controller in view: Garage on COM2"));
        // Garage has no image yet: a fresh one, and the link now works on COM2.
        QVERIFY(m->usersModel()->descriptionText(0).isEmpty());
        // Opened afresh to read the port from the stored settings rather than from the running
        // program.
        std::unique_ptr<QSettings> store(LinkSettings::openUserStore());
        LinkSettings link;
        link.LoadCommsSettings(*store);
        QCOMPARE(link.portNumber, 2);

        // Renamed from the menu: the selector, the title and the list follow.
        whenDialog([](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("edtControllerName"));
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Main entrance"));
            click(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).RenameController1));
        QCOMPARE(selectorEntries(), (QStringList{QStringLiteral("COM1"), QStringLiteral("Main entrance")}));
        QVERIFY(m->windowTitle().contains(QStringLiteral(" - Main entrance")));
        QVERIFY(fileBytes(QStringLiteral("Config/Controllers.ini")).contains("Name=Main entrance"));
        QVERIFY(hasLine(logLines(), QStringLiteral("Controller renamed: Garage is now Main entrance")));
    }

    // Read all and Sync all on three controllers at once: each read into its
    // own file, then only what differs written, one lost write written again.
    void readAllAndSyncAllOnThreeSimulators() {
        plugInExtra(2, 22);
        plugInExtra(3, 33);
        QVERIFY(startAs());
        MainWindow* m = main();
        addController(QStringLiteral("Garage"), 2);
        addController(QStringLiteral("Back door"), 3);
        QCOMPARE(selector()->count(), 3);
        // One order holds for the whole test: sims[i], files[i] and row i of the site view are the
        // same controller, with COM1 first and the others as they were added.
        ControllerSimulator* sims[3] = {sim_.get(), extra_[0].sim.get(), extra_[1].sim.get()};
        const QString files[3] = {path(QStringLiteral("Config/COM1.CYV")),
                                  path(QStringLiteral("Config/Garage.CYV")),
                                  path(QStringLiteral("Config/Back door.CYV"))};

        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ReadAll1));
        QVERIFY(view() && view()->isVisible());
        QVERIFY(waitFor([this] { return allFinished(3); }, 60000));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(cell(i, SiteView::OutcomeColumn), QStringLiteral("done"));
            QVERIFY2(imageMatchesMemory(readImage(files[i]), *sims[i]), qPrintable(files[i]));
        }
        // The added controller has a backup folder under its own name, while the backup of COM1
        // lies directly in Backups. The listing does not go into subfolders, so the count below
        // covers that top level alone.
        QCOMPARE(
            QDir(path(QStringLiteral("Config/Backups/Garage"))).entryList({QStringLiteral("*.CYV")}).size(),
            1);
        QCOMPARE(QDir(path(QStringLiteral("Config/Backups"))).entryList({QStringLiteral("*.CYV")}).size(), 1);
        // The controller in view shows what was read, as its file.
        QVERIFY(imageMatchesMemory(m->image(), *sims[0]));
        QVERIFY2(m->windowTitle().contains(QStringLiteral("COM1.CYV")), qPrintable(m->windowTitle()));
        QVERIFY(cell(0, SiteView::LastReadColumn) != QLatin1String("never"));

        // Full copies taken before the damage below. The files were just shown to match these
        // memories, so this is the state that Sync all has to bring back.
        const ControllerSimulator intended[3] = {*sims[0], *sims[1], *sims[2]};
        // XOR with a value other than zero is sure to change the byte, whatever it held. Five
        // slots of COM1 therefore differ from its file, and 5 slots written are expected.
        for (int slot : {3, 17, 101, 250, 499})
            sims[0]->memory[size_t(ControllerImage::UserRecordAddress(slot)) + 2] ^= 0x5A;
        // Only a settings byte changes on Garage, so no user slot may be written: "0 + settings
        // written".
        sims[1]->memory[size_t(ControllerImage::SettingsAddress) + 4] ^= 0x01;
        for (int slot : {77, 300})
            sims[2]->memory[size_t(ControllerImage::UserRecordAddress(slot)) + 1] ^= 0x33;
        // The first write to slot 77 is dropped. The row must still end verified with 2 slots, so
        // the repeated write is not counted as a third one.
        sims[2]->faults.loseFirstWriteAt = ControllerImage::UserRecordAddress(77);

        click(view()->btnSyncAll);
        // While they work, the window neither switches controllers nor starts its own link on their ports.
        QString refused;
        answerBox(Answer::Ok, &refused);
        // Has to come straight after the click, while the controllers are still being written;
        // once they are done the switch would no longer be refused.
        pickNext();
        QCOMPARE(refused,
                 QStringLiteral("The controllers are still at work: wait for them or stop them first."));
        QCOMPARE(selector()->currentText(), QStringLiteral("COM1"));
        QVERIFY(waitFor([this] { return allFinished(3); }, 60000));
        const QString written[3] = {QStringLiteral("5"), QStringLiteral("0 + settings written"),
                                    QStringLiteral("2")};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(cell(i, SiteView::OutcomeColumn), QStringLiteral("done"));
            QCOMPARE(cell(i, SiteView::SlotsColumn), written[i]);
            QCOMPARE(cell(i, SiteView::VerifiedColumn), QStringLiteral("Yes"));
            // The whole memory is compared, so a stray write outside the damaged slots would fail
            // here too.
            QCOMPARE(sims[i]->memory, intended[i].memory);
        }
        QCOMPARE(sims[2]->counters.lostWrites, 1);
        QCOMPARE(status(), QStringLiteral("Sync all: 3 of 3 controllers done"));
        const QStringList lines = logLines();
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.contains(QStringLiteral("Controller COM1: done, 5 slots written, verified"));
        }));
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.contains(QStringLiteral("Controller Garage: done, settings written, verified"));
        }));
    }

    // One people list for the site: exported, a newcomer added, previewed per
    // controller and applied; synced; then revoked everywhere with a receipt;
    // last the site report (codes hidden in the customer's copy) and the
    // controller's own report with its own heading.
    void peopleListRevokeAndReports() {
        plugInExtra(2, 22);
        QVERIFY(startAs());
        MainWindow* m = main();
        addController(QStringLiteral("Garage"), 2);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ReadAll1));
        QVERIFY(waitFor([this] { return allFinished(2); }, 60000));
        view()->close();

        answerFileDialog(path(QStringLiteral("people.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ExportPeople1));
        QByteArray csv = fileBytes(QStringLiteral("people.csv"));
        QVERIFY2(csv.startsWith(
                     "description,user code,COM1: door 1,COM1: door 2,Garage: door 1,Garage: door 2\r\n"),
                 csv.constData());
        // The four flags follow the heading's order: COM1 door 1 yes and door 2 no, Garage door 1
        // no and door 2 yes.
        csv += "Night guard,4321,1,0,0,1\r\n";
        writeFile(QStringLiteral("people2.csv"), csv);

        QString previewed;
        // The text is copied before Apply is clicked, as the dialog may be gone by the time it is
        // compared.
        whenShown<PeoplePreviewDialog>([&previewed](PeoplePreviewDialog* d) {
            previewed = d->PreviewList->toPlainText();
            click(d->btnApply);
        });
        answerFileDialog(path(QStringLiteral("people2.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ImportPeople1));
        QVERIFY2(previewed.contains(QStringLiteral("COM1 slot 5: Night guard (4321) added")),
                 qPrintable(previewed));
        QVERIFY(previewed.contains(QStringLiteral("Garage slot 5: Night guard (4321) added")));
        QVERIFY(previewed.contains(QStringLiteral("COM1 slot 1: 1234 unchanged")));
        QVERIFY2(status().startsWith(QStringLiteral("COM1: added 1, changed 0, removed 0")),
                 qPrintable(status()));
        // The controller in view shows it; both files hold it.
        QCOMPARE(m->usersModel()->descriptionText(4), QStringLiteral("Night guard"));
        // Row 4 is slot 5, and 0x02 has just the second bit set: door 2 without door 1, as the 0,1
        // for Garage in the added line asks.
        QCOMPARE(
            int(readImage(path(QStringLiteral("Config/Garage.CYV"))).row(4)[ControllerImage::DoorRights]),
            0x02);

        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).SyncAll1));
        QVERIFY(waitFor([this] { return allFinished(2); }, 60000));
        ControllerSimulator* sims[2] = {sim_.get(), extra_[0].sim.get()};
        // The import changed the files; the simulators' own memory shows that Sync all carried the
        // new user over to both controllers.
        for (ControllerSimulator* sim : sims)
            QCOMPARE(sim->memory[size_t(ControllerImage::UserRecordAddress(5))],
                     ControllerImage::ValidMarker);

        // Revoked everywhere: asked for, the slots shown, confirmed; a receipt printed.
        const QString receipt = path(QStringLiteral("receipt.pdf"));
        // Set up before the command because the receipt is printed in the course of the
        // revocation. The code dialog and the confirming box are lined up for the same reason.
        printTo(receipt, m->runPrintDialog);
        whenShown<QInputDialog>([](QInputDialog* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>(), QStringLiteral("4321"));
            click(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        QString asked;
        answerBox(Answer::Yes, &asked);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).RevokeEverywhere1));
        QVERIFY2(asked.contains(QStringLiteral("Revoke 4321 everywhere?")), qPrintable(asked));
        // The table may still show the finished sync at this point, so allFinished() alone could
        // pass too early; the word "revoked" in the status ties the wait to this command.
        QVERIFY(waitFor([this] { return allFinished(2) && status().contains(QStringLiteral("revoked")); },
                        60000));
        QCOMPARE(status(), QStringLiteral("4321 revoked: 2 of 2 controllers written and verified"));
        for (ControllerSimulator* sim : sims)
            QVERIFY(sim->memory[size_t(ControllerImage::UserRecordAddress(5))] !=
                    ControllerImage::ValidMarker);
        QVERIFY(m->usersModel()->descriptionText(4).isEmpty());
        QVERIFY(hasLine(logLines(), QStringLiteral("Revoked Night guard (4321): Garage slot 5 cleared")));
        const QString receiptText = pdfText(receipt);
        QVERIFY2(receiptText.contains(QStringLiteral("Revocation receipt: 4321")), qPrintable(receiptText));
        QVERIFY(receiptText.contains(QStringLiteral("Garage 5 Night guard (4321) done")));

        // The site report: the customer's copy hides the codes, the installer's shows them.
        const QString customer = path(QStringLiteral("site-customer.pdf"));
        printTo(customer, m->runPrintDialog);
        // The answer picks the copy: Yes hides the user codes, and No, given for the second
        // printout, shows them.
        answerBox(Answer::Yes);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).PrintSiteReport1));
        const QString shown = pdfText(customer);
        QVERIFY2(shown.contains(QStringLiteral("Customer's copy: user codes hidden")), qPrintable(shown));
        // That 909090 is missing proves something only because the installer's copy is later found
        // to contain it. The stars guard against passing on an empty text.
        QVERIFY(shown.contains(QStringLiteral("****")) && !shown.contains(QStringLiteral("909090")));
        QVERIFY(shown.contains(QStringLiteral("Garage")));
        const QString installer = path(QStringLiteral("site-installer.pdf"));
        printTo(installer, m->runPrintDialog);
        answerBox(Answer::No);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).PrintSiteReport1));
        QVERIFY(pdfText(installer).contains(QStringLiteral("909090")));
        QVERIFY(hasLine(logLines(), QStringLiteral("Site report printed: 5 people on 2 controllers")));

        // Garage's own report: its heading names Garage's last read, on COM2.
        pickNext();
        QVERIFY(waitFor([this] { return selector()->currentText() == QLatin1String("Garage"); }));
        const QString own = path(QStringLiteral("garage.pdf"));
        printTo(own, m->runPrintDialog);
        whenShown<ReportOptionsDialog>([](ReportOptionsDialog* d) {
            // The name is typed only into an empty field, so one that is already there is kept.
            if (d->edtSiteName->text().isEmpty())
                QTest::keyClicks(d->edtSiteName, QStringLiteral("Harbour"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).PrintReport1));
        const QString garage = pdfText(own);
        QVERIFY2(garage.contains(QStringLiteral("Controller last read: COM2 (")),
                 qPrintable(garage.left(400)));
    }
};

// Supplies main() with an application object and runs the private slots, with init() and cleanup()
// around each test. The moc file is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestTaskControllers)
#include "tst_task_controllers.moc"

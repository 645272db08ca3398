// Logins, rights and the site's encryption code, done as an installer does them.
#include "../support/main_window_parts.h"
#include "task_fixture.h"

#include "compound_file.h"
#include "login_record.h"

class TestTaskLogins : public QObject, public TaskFixture {
    Q_OBJECT

    // Fills the password manager's name and both password fields as a person
    // does: the name, Tab, the password, Tab, the password again, Enter.
    static void fillLogin(PasswordManager* m, const QString& name, const QString& password) {
        if (m->edtLoginName->isVisible()) {
            type(m->edtLoginName, name);
            QTest::keyClick(m->edtLoginName, Qt::Key_Tab);
        }
        QCOMPARE(m->focusWidget(), m->edtNewPassword);
        QTest::keyClicks(m->focusWidget(), password);
        QTest::keyClick(m->focusWidget(), Qt::Key_Tab);
        QCOMPARE(m->focusWidget(), m->edtNewPassword1);
        QTest::keyClicks(m->focusWidget(), password);
        QTest::keyClick(m->focusWidget(), Qt::Key_Return);
    }
    // Ticks exactly these rights among the boxes the manager lets this login grant.
    static void setRights(PasswordManager* m, const QList<int>& rights) {
        for (int flag = 0; flag < 30; ++flag) {
            QCheckBox* box = m->flagBox(flag);
            if (box->isEnabled() && box->isChecked() != rights.contains(flag))
                tick(box);
        }
    }
    // Opens a Change Password item from the menu bar and lets `fill` work in it.
    void inPasswordManager(TMenuItem* item, const std::function<void(PasswordManager*)>& fill) {
        PasswordManager* m = program_->frmPassword;
        whenVisible(m, [m, fill] {
            fill(m);
            if (m->isVisible()) // a step that failed leaves it open: close it, so the test ends
                m->reject();
        });
        QVERIFY(chooseFromMenu(main()->menuBar(), item));
        QVERIFY(!m->isVisible());
    }
    void changeLoginTo(const QString& name, const QString& password) {
        typeLoginWhenAsked(name, password);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ChangeLogin1));
        QVERIFY(!program_->frmLogin->isVisible());
    }
    // A login with these rights, made through Create New Login.
    void createLogin(const QString& name, const QString& password, const QList<int>& rights) {
        inPasswordManager(ui(main()).PWEditExisting, [&](PasswordManager* m) {
            fillLogin(m, name, password);
            setRights(m, rights);
            click(m->btnOK);
        });
    }
    static QList<int> flagsOf(const LoginRecord& e) {
        QList<int> flags;
        for (int f = 0; f < 32; ++f)
            if (e.has(f))
                flags << f;
        return flags;
    }

private slots:
    void init() { setUpSite(); }
    void cleanup() { finishSite(); }

    // First start in an empty site: the factory password is said after each
    // login and logged once a day; Edit Own changes it; the next start takes
    // the new one, refuses the old, and says nothing of it.
    void firstStartChangeOwnPasswordLogInAgain() {
        // Under the first login dialog, how to log in the first time.
        const QString firstLogin = QStringLiteral("First login: DODIVEV with the factory password (man vx3); "
                                                  "change it at once: File, Change Password, "
                                                  "Edit Own.");
        launch();
        QString beforeLogin;
        whenVisible(program_->frmLogin, [this, &beforeLogin] { beforeLogin = status(); });
        typeLoginWhenAsked(QStringLiteral("dodivev"), QStringLiteral("wombat"));
        QVERIFY(program_->start());
        QCOMPARE(beforeLogin, firstLogin);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("VX3.CF"))));
        QCOMPARE(ui(main()).pnlLoggedIn->caption(), QStringLiteral("[SYSTEM]"));
        const QString factory =
            QStringLiteral("The system login DODIVEV still has its factory password: change it "
                           "now (File, Change Password, Edit Own).");
        QCOMPARE(status(), factory);
        exitProgram();
        QVERIFY(startAs());
        QCOMPARE(status(), factory);
        QCOMPARE(logLines().filter(factory).size(), 1); // once a day
        inPasswordManager(ui(main()).PWCreateNew, [](PasswordManager* m) {
            fillLogin(m, QString(), QStringLiteral("Kestrel 7"));
            QCOMPARE(m->focusWidget(), m->btnOK);
            QTest::keyClick(m->btnOK, Qt::Key_Return);
        });
        const auto system = find(storedLogins(), QStringLiteral("DODIVEV"));
        QVERIFY(system);
        QCOMPARE(system->passwordHash, PasswordHash(QStringLiteral("kestrel7")));
        QVERIFY(hasLine(logLines(), QStringLiteral("Login (DODIVEV) Modified")));
        exitProgram();

        launch();
        QString refused;
        answerBox(Answer::Ok, &refused);
        LoginDialog* d = program_->frmLogin;
        whenVisible(d, [this, d, &beforeLogin] {
            beforeLogin = status(); // the password was changed: nothing to explain
            for (const char* password : {"wombat", "KESTREL 7"}) {
                QTest::keyClicks(d->edtLogin, QStringLiteral("dodivev"));
                QTest::keyClick(d->edtLogin, Qt::Key_Tab);
                QTest::keyClicks(d->edtPassword, QLatin1String(password));
                QTest::keyClick(d->edtPassword, Qt::Key_Return);
            }
            if (d->isVisible() && d->found)
                QTest::mouseClick(d->btnDone, Qt::LeftButton);
        });
        QVERIFY(program_->start());
        QCOMPARE(refused, QStringLiteral("Login or Password Incorrect"));
        QVERIFY2(!beforeLogin.contains(QLatin1String("First login")), qPrintable(beforeLogin));
        QCOMPARE(status(), QStringLiteral("You have logged on successfully."));
        const QStringList log = logLines();
        QVERIFY(log[0].endsWith(QStringLiteral("[SYSTEM] Logged In")));
        QVERIFY(log[1].endsWith(QStringLiteral("Login Failed (DODIVEV)")));
    }

    // Create New Login with a few rights, Change Login to it, see what it may
    // reach, edit it, delete it. Leaving the name field by Tab used to crash.
    void createChangeToEditAndDeleteALogin() {
        QVERIFY(startAs());
        createLogin(QStringLiteral("clerk"), QStringLiteral("clerk pw"), {1, 17, 26});
        auto clerk = find(storedLogins(), QStringLiteral("CLERK"));
        QVERIFY(clerk);
        QCOMPARE(flagsOf(*clerk), (QList<int>{1, 17, 26}));
        QCOMPARE(clerk->passwordHash, PasswordHash(QStringLiteral("clerkpw")));
        QVERIFY(hasLine(logLines(), QStringLiteral("New Login (CLERK) Created")));

        changeLoginTo(QStringLiteral("clerk"), QStringLiteral("clerk pw"));
        MainWindow* m = main();
        QCOMPARE(ui(m).pnlLoggedIn->caption(), QStringLiteral("CLERK"));
        QVERIFY(logLines()[0].endsWith(QStringLiteral("[CLERK] Logged In")));
        QVERIFY(ui(m).btnLoad->isEnabled() && ui(m).btnStart->isEnabled());
        QVERIFY(!ui(m).btnSave->isEnabled() && !ui(m).btnNew->isEnabled() && !ui(m).btnDefault->isEnabled());
        QVERIFY(!chooseFromMenu(m->menuBar(), ui(m).PWEditExisting)); // may not manage logins
        QVERIFY(!chooseFromMenu(m->menuBar(), ui(m).DeleteSystemLog));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).Save1) == false);
        // It may view the log.
        whenVisible(program_->frmLog, [this] { click(program_->frmLog->btnClose); });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ViewSystemLog));

        changeLoginTo(QStringLiteral("dodivev"), QStringLiteral("wombat"));
        QString warned;
        answerBox(Answer::Ok, &warned); // the name is that of a login there
        inPasswordManager(ui(m).DeleteLogin, [&](PasswordManager* pm) {
            fillLogin(pm, QStringLiteral("clerk"), QStringLiteral("new clerk"));
            QVERIFY(pm->flagBox(17)->isChecked()); // found: its rights are shown
            setRights(pm, {1, 17, 18, 26});
            click(pm->btnOK);
        });
        QCOMPARE(warned, QStringLiteral("Updating Existing Login!!"));
        clerk = find(storedLogins(), QStringLiteral("CLERK"));
        QVERIFY(clerk);
        QCOMPARE(flagsOf(*clerk), (QList<int>{1, 17, 18, 26}));
        QCOMPARE(clerk->passwordHash, PasswordHash(QStringLiteral("newclerk")));

        QString asked;
        answerBox(Answer::Ok);
        answerBox(Answer::Yes, &asked);
        inPasswordManager(ui(m).DeleteLogin, [](PasswordManager* pm) {
            type(pm->edtLoginName, QStringLiteral("clerk"));
            QTest::keyClick(pm->edtLoginName, Qt::Key_Tab);
            click(pm->btnDelete);
        });
        QCOMPARE(asked, QStringLiteral("Are you sure you want to DELETE this login ?"));
        QVERIFY(!find(storedLogins(), QStringLiteral("CLERK")));
        QVERIFY(hasLine(logLines(), QStringLiteral("Login (CLERK) Deleted")));
        exitProgram();
    }

    // The SECURITY code set through Edit Existing Login: a file saved here
    // loads here, and is refused at a site without the code.
    void securityCodeTiesFilesToTheSite() {
        QVERIFY(startAs());
        inPasswordManager(ui(main()).DeleteLogin, [](PasswordManager* m) {
            fillLogin(m, QStringLiteral("security"), QStringLiteral("Site Code 1"));
            click(m->btnOK);
        });
        const auto code = find(storedLogins(), QStringLiteral("SECURITY"));
        QVERIFY(code);
        QCOMPARE(code->passwordHash, PasswordHash(QStringLiteral("sitecode1")));

        MainWindow* m = main();
        ui(m).Page->setCurrentWidget(ui(m).TabConfig);
        ui(m).edtInstaller->selectAll();
        type(ui(m).edtInstaller, QStringLiteral("4455"));
        answerFileDialog(path(QStringLiteral("Config/coded.CYV")));
        click(ui(m).btnSave);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("Config/coded.CYV"))));
        const QByteArray file = fileBytes(QStringLiteral("Config/coded.CYV"));
        click(ui(m).btnNew);
        QVERIFY(ui(m).edtInstaller->text() != QStringLiteral("4455"));
        answerFileDialog(path(QStringLiteral("Config/coded.CYV")));
        click(ui(m).btnLoad);
        QCOMPARE(ui(m).edtInstaller->text(), QStringLiteral("4455"));
        exitProgram();

        // Another site, without a code.
        tearDownSite();
        setUpSite();
        QDir().mkpath(path(QStringLiteral("Config")));
        writeFile(QStringLiteral("Config/coded.CYV"), file);
        QVERIFY(startAs());
        m = main();
        const QString before = ui(m).edtInstaller->text();
        answerFileDialog(path(QStringLiteral("Config/coded.CYV")));
        QString said;
        answerBox(Answer::Ok, &said);
        click(ui(m).btnLoad);
        QVERIFY(waitFor([&said] { return !said.isEmpty(); }, 5000));
        QCOMPARE(said,
                 QDir::toNativeSeparators(path(QStringLiteral("Config/coded.CYV"))) +
                     QStringLiteral(" is not a configuration file of this site: its format or its file key "
                                    "does not fit."));
        QCOMPARE(ui(m).edtInstaller->text(), before);
        QVERIFY(!status().contains(QStringLiteral("coded.CYV")) ||
                !status().contains(QStringLiteral("oaded")));
    }

    // A weaker login taken while the link runs: no transfer it lacks the right
    // for, but it can always stop the link. The log names the login in force.
    void weakerLoginWhileTheLinkRuns() {
        QVERIFY(startAs());
        createLogin(QStringLiteral("viewer"), QStringLiteral("look"), {26, 27});
        MainWindow* m = main();
        click(ui(m).btnStart);
        QVERIFY(waitFor([m] { return ui(m).btnStop->isEnabled() && !ui(m).btnStart->isEnabled(); }));
        QVERIFY(ui(m).btnUpload->isEnabled());

        changeLoginTo(QStringLiteral("viewer"), QStringLiteral("look"));
        QVERIFY(!ui(m).btnUpload->isEnabled());
        QVERIFY(!ui(m).btnDownload->isEnabled());
        QVERIFY(!ui(m).btnDefault->isEnabled());
        QVERIFY(!ui(m).btnNew->isEnabled());
        QVERIFY(!ui(m).btnStart->isEnabled());
        QVERIFY(ui(m).btnStop->isEnabled());
        QVERIFY(logLines()[0].endsWith(QStringLiteral("[VIEWER] Logged In")));
        const int readsBefore = sim_->counters.reads;
        waitForIdlePolls();
        QCOMPARE(sim_->counters.reads, readsBefore); // nothing was started
        click(ui(m).btnStop);
        QVERIFY(!ui(m).btnStart->isEnabled()); // it may not start the link again
        QVERIFY(!ui(m).btnNew->isEnabled());

        // A cancelled change of login leaves the one in force named in the log.
        whenVisible(program_->frmLogin, [this] { click(program_->frmLogin->btnCancel); });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ChangeLogin1));
        QCOMPARE(ui(m).pnlLoggedIn->caption(), QStringLiteral("VIEWER"));
        answerBox(Answer::Yes);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).DeleteSystemLog));
        QVERIFY2(logLines()[0].endsWith(QStringLiteral("System Log Cleared by [VIEWER]")),
                 qPrintable(logLines()[0]));
    }

    // A store whose login list was cut short is refused at the next start, said
    // in words, and kept byte for byte: the factory login does not come back.
    void aDamagedStoreIsRefusedAndKept() {
        QVERIFY(startAs());
        createLogin(QStringLiteral("anna"), QStringLiteral("secret"), {26, 27});
        exitProgram();
        {
            CompoundFile raw = CompoundFile::Open(path(QStringLiteral("VX3.CF")));
            raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
            const QByteArray whole = raw.OpenFile(QStringLiteral("preferences"));
            QCOMPARE(whole.size(), 307 + 3 * 141);
            raw.DeleteFile(QStringLiteral("preferences"));
            raw.AddFile(QStringLiteral("preferences"), whole.left(307 + 141));
        }
        const QByteArray before = fileBytes(QStringLiteral("VX3.CF"));
        launch();
        bool loginAsked = false;
        whenVisible(program_->frmLogin, [this, &loginAsked] {
            loginAsked = true;
            program_->frmLogin->reject();
        });
        QString said;
        answerBox(Answer::Ok, &said);
        QVERIFY(!program_->start());
        QCOMPARE(said,
                 QStringLiteral("The site store VX3.CF is damaged: its login list is shorter than its "
                                "records. Nobody can log in until it is mended. It is kept as it is: put "
                                "back a copy of it, or move it away to begin the site anew with the "
                                "factory logins."));
        QVERIFY(!loginAsked);
        QVERIFY(!main()->isVisible());
        QCOMPARE(fileBytes(QStringLiteral("VX3.CF")), before);
    }

    // The installation library's plain-text VX3.LOG is found at the first start:
    // kept aside as it was, said once, and the new log begins by naming it.
    void aForeignLogIsKeptAsideAtStart() {
        const QByteArray plain("2026-12-01 10:00:00 Deployment started\r\nCopied VX3.CF\r\n");
        writeFile(QStringLiteral("VX3.LOG"), plain);
        QString said;
        answerBox(Answer::Ok, &said);
        QVERIFY(startAs());
        const QStringList kept = QDir(site()).entryList({QStringLiteral("VX3-*.LOG")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(fileBytes(kept[0]), plain);
        QCOMPARE(said,
                 QStringLiteral("The system log VX3.LOG could not be read whole (it is not a log of this "
                                "program). It is kept as %1 beside it, and a new log begins.")
                     .arg(kept[0]));
        const QStringList log = logLines();
        QVERIFY(log.last().endsWith(said));
        QVERIFY(hasLine(log, QStringLiteral("[SYSTEM] Logged In")));
        QVERIFY(!log.join(u'\n').contains(QStringLiteral("Deployment")));
        exitProgram();
        QCOMPARE(QDir(site()).entryList({QStringLiteral("VX3-*.LOG")}), kept);
    }

    // A weaker login that stops an upload is not locked in: Change Login asks
    // about the unsaved image, without a Save it could not make; dropping it
    // hands the next login a fresh image.
    void aWeakerLoginIsNotLockedIn() {
        QVERIFY(startAs());
        createLogin(QStringLiteral("viewer"), QStringLiteral("look"), {26, 27});
        MainWindow* m = main();
        startLink();
        click(ui(m).btnUpload);
        QVERIFY(waitFor([this] { return sim_->counters.reads >= 20; }));
        changeLoginTo(QStringLiteral("viewer"), QStringLiteral("look"));
        click(ui(m).btnStop);
        QVERIFY(waitFor([m] { return m->windowTitle().endsWith(u'*'); }));
        QVERIFY(!ui(m).btnSave->isEnabled());

        // No: it stays, the image with it.
        QString asked;
        answerBox(Answer::No, &asked);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ChangeLogin1));
        QCOMPARE(asked, QStringLiteral("This login may not save: the unsaved changes will be lost. Go on?"));
        QCOMPARE(ui(m).pnlLoggedIn->caption(), QStringLiteral("VIEWER"));
        QVERIFY(m->windowTitle().endsWith(u'*'));

        // Yes, and the system login takes over with nothing unsaved.
        answerBox(Answer::Yes);
        changeLoginTo(QStringLiteral("dodivev"), QStringLiteral("wombat"));
        QCOMPARE(ui(m).pnlLoggedIn->caption(), QStringLiteral("SYSTEM"));
        QVERIFY(!m->windowTitle().endsWith(u'*'));
        QVERIFY(ui(m).btnSave->isEnabled());
        exitProgram(); // nothing unsaved: no question
    }

    // A login without Save leaving by Exit is asked only whether to drop the
    // work: no Save dialog opens (the fixture fails on one nobody answers).
    void exitWithoutTheSaveRightOffersNoSave() {
        QVERIFY(startAs());
        createLogin(QStringLiteral("viewer"), QStringLiteral("look"), {26, 27});
        startLink();
        click(ui(main()).btnUpload);
        QVERIFY(waitFor([this] { return sim_->counters.reads >= 20; }));
        changeLoginTo(QStringLiteral("viewer"), QStringLiteral("look"));
        click(ui(main()).btnStop);
        QVERIFY(waitFor([this] { return main()->windowTitle().endsWith(u'*'); }));
        QString asked;
        answerBox(Answer::Yes, &asked);
        exitProgram();
        QCOMPARE(asked, QStringLiteral("This login may not save: the unsaved changes will be lost. Go on?"));
        QVERIFY(QDir(path(QStringLiteral("Config"))).entryList({QStringLiteral("*.CYV")}).isEmpty());
    }

    // Names are trimmed and compared without letter case: blanks are no name,
    // a second ALPHA beside alpha is refused, and Edit Existing keeps the case.
    void loginNamesAreTrimmedAndCaseBlind() {
        QVERIFY(startAs());
        MainWindow* m = main();
        // Create New Login with this name, then OK: what the box says.
        const auto refused = [this, m](const QString& name) {
            QString said;
            answerBox(Answer::Ok, &said);
            inPasswordManager(ui(m).PWEditExisting, [name](PasswordManager* pm) {
                type(pm->edtLoginName, name);
                click(pm->btnOK);
            });
            return said;
        };
        QCOMPARE(refused(QStringLiteral("   ")),
                 QStringLiteral("There must be an entry for the login name!!"));
        QCOMPARE(storedLogins().count(), 2);

        createLogin(QStringLiteral("  alpha "), QStringLiteral("first"), {17});
        QVERIFY(hasLine(logLines(), QStringLiteral("New Login (ALPHA) Created")));
        QCOMPARE(refused(QStringLiteral("ALPHA")), QStringLiteral("Login Name Exists"));
        QCOMPARE(storedLogins().count(), 3);

        inPasswordManager(ui(m).DeleteLogin, [](PasswordManager* pm) {
            fillLogin(pm, QStringLiteral("ALPHA"), QStringLiteral("third"));
            click(pm->btnOK);
        });
        const auto alpha = find(storedLogins(), QStringLiteral("alpha"));
        QVERIFY(alpha);
        QCOMPARE(alpha->nameText(), QStringLiteral("alpha"));
        QCOMPARE(alpha->passwordHash, PasswordHash(QStringLiteral("third")));
        QCOMPARE(storedLogins().count(), 3);
    }

    // The factory password is said only to the system login, the one login
    // that may change it, and the words go as soon as it is changed.
    void factoryPasswordWarningForTheSystemLoginAlone() {
        const QString warning =
            QStringLiteral("The system login DODIVEV still has its factory password: change it "
                           "now (File, Change Password, Edit Own).");
        QVERIFY(startAs());
        QCOMPARE(status(), warning);
        createLogin(QStringLiteral("manager"), QStringLiteral("boss"), {17, 22, 26});
        changeLoginTo(QStringLiteral("manager"), QStringLiteral("boss"));
        QVERIFY2(status() != warning, qPrintable(status()));
        changeLoginTo(QStringLiteral("dodivev"), QStringLiteral("wombat"));
        QCOMPARE(status(), warning);
        inPasswordManager(ui(main()).PWCreateNew, [](PasswordManager* pm) {
            fillLogin(pm, QString(), QStringLiteral("a new secret"));
            click(pm->btnOK);
        });
        QVERIFY2(!status().contains(QStringLiteral("factory password")), qPrintable(status()));
    }

    // Three wrong passwords at start-up end the program and say why; each try is logged by name.
    void threeFailedLoginsEndTheProgram() {
        launch();
        for (int i = 0; i < 3; ++i)
            answerBox(Answer::Ok);
        LoginDialog* d = program_->frmLogin;
        bool fourthOffered = false;
        whenVisible(d, [d, &fourthOffered] {
            for (int i = 0; i < 3 && d->isVisible(); ++i) {
                QTest::keyClicks(d->edtLogin, QStringLiteral("intruder"));
                QTest::keyClick(d->edtLogin, Qt::Key_Tab);
                QTest::keyClicks(d->edtPassword, QStringLiteral("guess"));
                QTest::keyClick(d->edtPassword, Qt::Key_Return);
            }
            // Still asking after the third: it would wait for a fourth. Closed, and said below.
            if (d->isVisible()) {
                fourthOffered = true;
                d->reject();
            }
        });
        QVERIFY(!program_->start());
        QVERIFY(!fourthOffered);
        QVERIFY(!main()->isVisible());
        const QStringList log = logLines();
        QVERIFY(log.size() >= 4);
        QVERIFY(log[0].endsWith(QStringLiteral("Three failed logins: the program ends.")));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(log[i].endsWith(QStringLiteral("Login Failed (INTRUDER)")));
        QVERIFY(!log.join(u'\n').contains(QStringLiteral("guess")));
    }

    // Change Login starts clean: the translator's "click Done again" of the
    // first login is not shown again. Enter on the focused Close button of the
    // password manager closes it.
    void loginDialogAndPasswordManagerKeys() {
        QVERIFY(startAs());
        LoginDialog* d = program_->frmLogin;
        bool statusShown = true;
        whenVisible(d, [d, &statusShown] {
            statusShown = d->StatusBar->isVisible() && !d->StatusBar->currentMessage().isEmpty();
            click(d->btnCancel);
        });
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ChangeLogin1));
        QVERIFY(!statusShown);

        PasswordManager* m = program_->frmPassword;
        whenVisible(m, [m] {
            m->btnCancel->setFocus();
            QTest::keyClick(m->btnCancel, Qt::Key_Return);
        });
        bool leftOpen = false; // closed here instead, so a failure does not hang
        QTimer::singleShot(3000, m, [m, &leftOpen] {
            if (m->isVisible()) {
                leftOpen = true;
                m->reject();
            }
        });
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).PWEditExisting));
        QVERIFY2(!leftOpen, "Enter on Close left the password manager open");
    }
};

QTEST_MAIN(TestTaskLogins)
#include "tst_task_logins.moc"

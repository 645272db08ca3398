// The login dialog and the password manager, driven as an operator would.
#include "../support/recording_presenter.h"
#include "../support/when_visible.h"
#include "login_dialog.h"
#include "login_session.h"
#include "message_presenter.h"
#include "message_table.h"
#include "password_manager.h"
#include "tbitbtn.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "text_store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Takes the focus first, so the field left behind goes through its focus-out handling as it would
// for an operator moving on. The keys add to what the field holds; replacing an entry needs
// selectAll() first, as in findThenRetype().
void type(QWidget* w, const QString& text) {
    w->setFocus();
    QTest::keyClicks(w, text);
}

} // namespace

// Runs both dialogs against one LoginList in memory, with their outside effects caught by hooks.
// The tests rely on fixed places in the list: 0 is SECURITY, holder of the encryption code, 1 the
// system login, 2 ANNA, and CLERK, where a test adds that login, comes last at 3. An open dialog
// blocks its caller, so a test first hands its keystrokes to whenVisible() and then calls exec()
// or OpenPasswordManager(); the checks after that call see the finished state.
class TestOperatorDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MessageTable messages_;
    RecordingPresenter boxes_;
    SystemLoginSettings system_;
    // session_ works on this very object: tests change records here for the dialogs to see, and
    // read the dialogs' changes back from it. Being declared before session_, it also outlives it.
    LoginList list_;
    std::unique_ptr<LoginSession> session_;
    std::unique_ptr<TextStore> regFile_;
    // One test object serves all the test functions, so init() has to empty these lists and zero
    // the counters, or results would carry over.
    QStringList systemMessages_;
    QStringList logged_;
    int writes_ = 0;
    int permissionsApplied_ = 0;

    // SECURITY, the system login, and ANNA with a few rights of her own.
    void makeList() {
        FileKey key;
        list_ = LoginList();
        list_.DefaultLogins({}, {}, {}, system_, key);
        LoginRecord anna;
        anna.setName(QStringLiteral("anna"));
        anna.passwordHash = PasswordHash(QStringLiteral("Secret 1"));
        // 30 lies past the manager's check boxes, used here as 0 to 29, so it shows what becomes
        // of a right without a box. 28 is left out, which bars ANNA from opening the code holder.
        for (int f : {1, 17, 22, 30})
            anna.set(f, true);
        // DefaultLogins() has made two records by now, so ANNA gets index 2, the number many tests
        // pass to setCurrent().
        list_.records.push_back(anna);
        session_ = std::make_unique<LoginSession>(list_);
    }

    // The dialog shares session_ and regFile_ with the test and with a later dialog, which is how
    // a remembered login reaches the next start. exitProgram is not set here; the test that needs
    // it sets its own.
    std::unique_ptr<LoginDialog> loginDialog() {
        auto d = std::make_unique<LoginDialog>(*session_, messages_);
        d->setRememberedStore(regFile_.get());
        d->setMarkerFolder(dir_.path());
        d->systemMessage = [this](const QString& text, const QString&) { systemMessages_ << text; };
        d->applyRights = [this] { ++permissionsApplied_; };
        d->AppendLog = [this](const LogText& line) { logged_ << line.text; };
        return d;
    }

    // askSystem says yes to whatever it is asked, so no question holds up a test. Messages go to
    // boxes_, which notes each as "caption: text".
    std::unique_ptr<PasswordManager> manager() {
        auto d = std::make_unique<PasswordManager>(*session_, messages_, boxes_, system_.name);
        d->WriteLogins = [this] { ++writes_; };
        d->AppendLog = [this](const LogText& line) { logged_ << line.text; };
        d->askSystem = [](const QString&, const QString&) { return true; };
        return d;
    }

    // A name, Enter, the new password twice, Enter: as an operator fills the manager.
    static void enterLogin(PasswordManager* m, const QString& name, const QString& password) {
        type(m->edtLoginName, name);
        // Return is what makes the manager act on the name, before the passwords are typed. The
        // click on OK is left to the caller.
        QTest::keyClick(m->edtLoginName, Qt::Key_Return);
        type(m->edtNewPassword, password);
        type(m->edtNewPassword1, password);
        QTest::keyClick(m->edtNewPassword1, Qt::Key_Return);
    }

    // Edit Existing Login: a login found by its name, then another name typed over it.
    static void findThenRetype(PasswordManager* m, const QString& found, const QString& typed) {
        type(m->edtLoginName, found);
        QTest::keyClick(m->edtLoginName, Qt::Key_Return);
        // Return has moved the focus on, so it is brought back, and selectAll() makes the typed
        // text replace the found name. No Return follows: the new name is typed but not confirmed
        // when the caller clicks a button.
        m->edtLoginName->setFocus();
        m->edtLoginName->selectAll();
        QTest::keyClicks(m->edtLoginName, typed);
    }

    // One more login, CLERK, with just these rights, logged in.
    void logInAsClerk(std::initializer_list<int> rights) {
        LoginRecord clerk;
        clerk.setName(QStringLiteral("CLERK"));
        clerk.passwordHash = PasswordHash(QStringLiteral("clerk"));
        for (int f : rights)
            clerk.set(f, true);
        list_.records.push_back(clerk);
        session_->setCurrent(int(list_.records.size()) - 1);
    }

    // Compares exactly, case included, with the name as stored, although the manager itself finds
    // a login in any case. A missing name gives -1, and 0 is the code holder, so after creating a
    // login the tests ask for more than 0.
    int indexOf(const QString& name) const {
        for (size_t i = 0; i < list_.records.size(); ++i)
            if (list_.records[i].nameText() == name)
                return int(i);
        return -1;
    }

private slots:
    // Qt Test calls this before each test function and each data row. Without the removal of the
    // marker and REGFILE.INI, a login remembered by one test could log in the next by itself.
    void init() {
        makeList();
        QFile::remove(dir_.filePath(QStringLiteral("debug")));
        QFile::remove(dir_.filePath(QStringLiteral("REGFILE.INI")));
        regFile_ = std::make_unique<TextStore>(dir_.path(), QStringLiteral("REGFILE"));
        systemMessages_.clear();
        logged_.clear();
        boxes_.shown.clear();
        writes_ = 0;
        permissionsApplied_ = 0;
    }

    // --- login dialog ---

    void lowerCaseNameAndLooseCasePasswordLogIn() {
        list_.records[0].passwordHash = 0x0A1F; // an encryption code is set
        auto d = loginDialog();
        whenVisible(d.get(), [&] {
            type(d->edtLogin, QStringLiteral("anna"));
            QCOMPARE(d->edtLogin->text(), QStringLiteral("ANNA"));
            QTest::keyClick(d->edtLogin, Qt::Key_Return);
            // The stored hash was made from "Secret 1". This entry differs in case and in the
            // space and must still match.
            type(d->edtPassword, QStringLiteral("SECRET1"));
            QTest::keyClick(d->edtPassword, Qt::Key_Return);
        });
        QCOMPARE(d->exec(), int(QDialog::Accepted));
        QCOMPARE(session_->currentIndex(), 2);
        QCOMPARE(permissionsApplied_, 1);
        // 0x0A1F becomes four upper-case hexadecimal digits with the leading zero kept. The code
        // comes from record 0, although it is ANNA who logs in.
        QCOMPARE(session_->fileKey.text, QStringLiteral("0A1F"));
        QVERIFY(session_->fileKey.isProtected);
        // Without the marker nothing is remembered, least of all a password.
        QCOMPARE((regFile_->reload(),
                  regFile_->readString(QStringLiteral("Login"), QStringLiteral("edtPassword.Text"))),
                 QString());
        QVERIFY(!d->cbAutoLogin->isVisible());
    }

    void threeFailuresCancel() {
        auto d = loginDialog();
        whenVisible(d.get(), [&] {
            for (int i = 0; i < 3; ++i) {
                type(d->edtLogin, QStringLiteral("ANNA"));
                type(d->edtPassword, QStringLiteral("wrong"));
                QTest::keyClick(d->edtPassword, Qt::Key_Return);
                // The first two failures empty both fields and return the focus to the name, ready
                // for another try. The third closes the dialog, so its fields are not looked at.
                if (i < 2) {
                    QVERIFY(d->edtLogin->text().isEmpty() && d->edtPassword->text().isEmpty());
                    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d->edtLogin));
                }
            }
        });
        // A dialog still open after the third failure would wait for a fourth: closed, and said.
        bool fourthOffered = false;
        auto* watch = new QTimer(d.get());
        QObject::connect(watch, &QTimer::timeout, d.get(), [&] {
            if (d->isVisible() && logged_.size() >= 3) {
                fourthOffered = true;
                // Calls the base class directly, past any accept() of LoginDialog itself. exec()
                // then returns Accepted and the comparison below fails, where a dialog left open
                // would keep the test waiting.
                d->QDialog::accept();
            }
        });
        watch->start(50);
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        // Removed before the dialog opens again, so the second run is driven by the keystrokes
        // alone. Deleting the timer also takes it out of the dialog's children, so it is not
        // deleted twice.
        delete watch;
        QVERIFY(!fourthOffered);
        // The third failure ends the program at start-up, and says why.
        const QString ends = QStringLiteral("Three failed logins: the program ends.");
        QCOMPARE(systemMessages_, (QStringList{messages_.MessageText(Msg::LoginIncorrect),
                                               messages_.MessageText(Msg::LoginIncorrect), ends}));
        QVERIFY(!session_->loggedIn());
        // Each failure is logged by the name tried, never with the password.
        const QString failed = QStringLiteral("Login Failed (ANNA)");
        QCOMPARE(logged_, (QStringList{failed, failed, failed, ends}));
        // After three failures one more failure (a Change Login) cancels at once.
        logged_.clear();
        // The same dialog object is used again because it carries the count of failures. This
        // failure adds its own log line but neither a message nor a second ending line, so
        // systemMessages_ stays at 3.
        d->changeLogin = true;
        whenVisible(d.get(), [&] {
            type(d->edtLogin, QStringLiteral("ANNA"));
            type(d->edtPassword, QStringLiteral("nope"));
            QTest::mouseClick(d->btnDone, Qt::LeftButton);
        });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        QCOMPARE(systemMessages_.size(), 3);
        QCOMPARE(logged_, QStringList{failed});
    }

    // Change Login, a successful attempt that waits for Done (translation
    // mode), then Cancel: the login before stays, with its rights.
    void cancelAfterASuccessfulAttemptKeepsTheLogin() {
        // The state to be restored is set up first: ANNA at index 2, and a file key that must come
        // back with its protection.
        session_->setCurrent(2);
        session_->fileKey.text = QStringLiteral("0A1F");
        session_->fileKey.isProtected = true;
        auto d = loginDialog();
        d->changeLogin = true;
        // Noted here and checked after exec(): a QVERIFY that failed inside the lambda would leave
        // it before the click on Cancel, with the dialog still open.
        bool waited = false;
        whenVisible(d.get(), [&] {
            type(d->edtLogin, system_.name);
            type(d->edtPassword, system_.password);
            QTest::keyClick(d->edtPassword, Qt::Key_Return);
            waited = d->isVisible() && session_->currentIndex() == 1;
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        QVERIFY(waited);
        QCOMPARE(session_->currentIndex(), 2);
        QCOMPARE(session_->fileKey.text, QStringLiteral("0A1F"));
        QVERIFY(session_->fileKey.isProtected);
        QCOMPARE(permissionsApplied_, 2); // the new login's rights, then the old ones again
        // Right 24 is not among ANNA's 1, 17, 22 and 30, so holding it would mean that the
        // cancelled login's rights had stayed.
        QVERIFY(!session_->has(24));
    }

    void translationModeWaitsForDone() {
        auto d = loginDialog();
        bool waited = false;
        whenVisible(d.get(), [&] {
            type(d->edtLogin, system_.name);
            type(d->edtPassword, system_.password);
            QTest::keyClick(d->edtPassword, Qt::Key_Return);
            // ANNA's login ends the dialog on Return, but the system login leaves it open with the
            // translation text in the status bar until Done accepts it.
            waited = d->isVisible() &&
                     d->StatusBar->currentMessage() == messages_.MessageText(Msg::TranslationActive);
            QTest::mouseClick(d->btnDone, Qt::LeftButton);
        });
        QCOMPARE(d->exec(), int(QDialog::Accepted));
        QVERIFY(waited);
        QCOMPARE(session_->currentIndex(), 1);
    }

    void storeOfAnotherFormatEndsTheProgram() {
        // The format is read from record 0. Name and password below are right, so the marker alone
        // stops the login, and the only message is about the store.
        list_.records[0].formatMarker = 99;
        auto d = loginDialog();
        bool exited = false;
        // Stands in for the real ending, so the test process runs on and can see that it was asked
        // for.
        d->exitProgram = [&] { exited = true; };
        whenVisible(d.get(), [&] {
            type(d->edtLogin, QStringLiteral("ANNA"));
            type(d->edtPassword, QStringLiteral("secret1"));
            QTest::keyClick(d->edtPassword, Qt::Key_Return);
        });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
        QVERIFY(exited);
        QCOMPARE(systemMessages_, QStringList{messages_.MessageText(Msg::SiteStoreIncompatible)});
    }

    void autoLoginWithTheDeveloperMarker() {
        // An empty file is enough, since its presence in the marker folder is what counts.
        QFile marker(dir_.filePath(QStringLiteral("debug")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        auto d = loginDialog();
        whenVisible(d.get(), [&] {
            QVERIFY(d->cbAutoLogin->isVisible());
            d->cbAutoLogin->setChecked(true);
            type(d->edtLogin, QStringLiteral("anna"));
            type(d->edtPassword, QStringLiteral("secret1"));
            QTest::keyClick(d->edtPassword, Qt::Key_Return);
        });
        QCOMPARE(d->exec(), int(QDialog::Accepted));
        // The comma runs reload() first, so the value read is the one the dialog left on disk.
        const QString stored = (regFile_->reload(), regFile_->readString(QStringLiteral("Login"),
                                                                         QStringLiteral("edtPassword.Text")));
        QCOMPARE(stored, HashText(PasswordHash(QStringLiteral("secret1"))));
        // Leaving off the first letter catches the plain password in either spelling, "secret1" or
        // "Secret 1".
        QVERIFY(!stored.contains(QStringLiteral("ecret")));
        QCOMPARE((regFile_->reload(),
                  regFile_->readString(QStringLiteral("Login"), QStringLiteral("lblLogin.Caption"))),
                 QStringLiteral("ANNA"));

        // The next start logs in by itself.
        session_->setCurrent(-1);
        // No whenVisible() here: exec() has to return without a key pressed, using the name and
        // hash kept in regFile_ while the marker is still in place. The session was set to -1
        // before, so index 2 can come only from this login.
        auto again = loginDialog();
        QCOMPARE(again->exec(), int(QDialog::Accepted));
        QCOMPARE(session_->currentIndex(), 2);
    }

    void escapeCancels() {
        auto d = loginDialog();
        whenVisible(d.get(), [&] { QTest::keyClick(d->edtLogin, Qt::Key_Escape); });
        QCOMPARE(d->exec(), int(QDialog::Rejected));
    }

    // --- password manager ---

    void editOwnChangesOnlyTheOwnPassword() {
        session_->setCurrent(2);
        // A copy, because the manager changes the records in place.
        const auto before = list_.records;
        auto m = manager();
        whenVisible(m.get(), [&] {
            QVERIFY(!m->edtLoginName->isVisible());
            type(m->edtNewPassword, QStringLiteral("new pass"));
            QTest::keyClick(m->edtNewPassword, Qt::Key_Return);
            // Differs from the first entry in case and in the space, yet counts as the same
            // password; both hash like "newpass".
            type(m->edtNewPassword1, QStringLiteral("NEWPASS"));
            QTest::keyClick(m->edtNewPassword1, Qt::Key_Return);
            QTest::mouseClick(m->btnOK, Qt::LeftButton);
        });
        // The mode picks the job: 0 changes the own password, 1 creates a login, 2 edits or
        // deletes an existing one. The call returns when the dialog closes.
        m->OpenPasswordManager(0);
        QCOMPARE(list_.records[2].passwordHash, PasswordHash(QStringLiteral("newpass")));
        QCOMPARE(list_.records[1].passwordHash, before[1].passwordHash);
        QCOMPARE(logged_, QStringList{QStringLiteral("Login (ANNA) Modified")});
        QCOMPARE(writes_, 1);
    }

    void passwordErrors() {
        session_->setCurrent(2);
        auto m = manager();
        // A refused OK leaves the dialog open, so one run goes through both errors: first empty
        // fields, then "one" against "two".
        whenVisible(m.get(), [&] {
            QTest::mouseClick(m->btnOK, Qt::LeftButton); // nothing typed
            type(m->edtNewPassword, QStringLiteral("one"));
            type(m->edtNewPassword1, QStringLiteral("two"));
            QTest::mouseClick(m->btnOK, Qt::LeftButton);
            QTest::mouseClick(m->btnCancel, Qt::LeftButton);
        });
        m->OpenPasswordManager(0);
        QCOMPARE(
            boxes_.shown,
            (QStringList{QStringLiteral("Invalid Password...: There must be an entry for the passwords."),
                         QStringLiteral("Invalid Compare...: The two password entries must be the same.")}));
        QCOMPARE(writes_, 1); // Close still writes the store
        QVERIFY(logged_.isEmpty());
    }

    void createALoginFromOneWithFewerRights() {
        session_->setCurrent(2); // ANNA: flags 1, 17, 22 and the hidden 30
        auto m = manager();
        for (int flag = 0; flag < 30; ++flag)
            m->flagBox(flag)->setChecked(true); // left over from an earlier use
        whenVisible(m.get(), [&] {
            type(m->edtLoginName, QStringLiteral("Bob"));
            QTest::keyClick(m->edtLoginName, Qt::Key_Return);
            // ANNA lacks right 0, so its box is disabled and the leftover tick is gone: a creator
            // cannot hand on a right not held.
            QVERIFY(!m->flagBox(0)->isEnabled() && !m->flagBox(0)->isChecked());
            QVERIFY(m->flagBox(17)->isEnabled());
            QVERIFY(!m->cbEncryptionCode->isEnabled());
            type(m->edtNewPassword, QStringLiteral("bobpw"));
            type(m->edtNewPassword1, QStringLiteral("bobpw"));
            QTest::keyClick(m->edtNewPassword1, Qt::Key_Return);
            m->flagBox(22)->setChecked(false);
            QTest::mouseClick(m->btnOK, Qt::LeftButton);
        });
        m->OpenPasswordManager(1);
        const int bob = indexOf(QStringLiteral("Bob"));
        QVERIFY(bob > 0);
        const LoginRecord& e = list_.records[size_t(bob)];
        // Of ANNA's 1, 17, 22 and 30, 22 was unticked above, and 30 has no box and passes on
        // unseen, which leaves 1, 17 and 30. Running to 31 covers the flags beyond the boxes.
        for (int f = 0; f < 32; ++f)
            QCOMPARE(e.has(f), f == 1 || f == 17 || f == 30);
        QCOMPARE(e.passwordHash, PasswordHash(QStringLiteral("bobpw")));
        QCOMPARE(logged_, QStringList{QStringLiteral("New Login (BOB) Created")});
    }

    // The system login holds permissions 28 and 29; the login it makes holds
    // no code, and the site's file key stays as it was.
    void creatingALoginLeavesTheFileKey() {
        session_->setCurrent(1);
        // The test means something only if the creator holds both rights, so that 29 is missing
        // from Bob although his maker has it.
        QVERIFY(list_.records[1].has(28) && list_.records[1].has(29));
        session_->fileKey.text = QStringLiteral("0A1F");
        session_->fileKey.isProtected = true;
        auto m = manager();
        whenVisible(m.get(), [&] {
            enterLogin(m.get(), QStringLiteral("Bob"), QStringLiteral("bobpw"));
            QTest::mouseClick(m->btnOK, Qt::LeftButton);
        });
        m->OpenPasswordManager(1);
        const int bob = indexOf(QStringLiteral("Bob"));
        QVERIFY(bob > 0);
        QVERIFY(!list_.records[size_t(bob)].has(29));
        QCOMPARE(list_.records[size_t(bob)].passwordHash, PasswordHash(QStringLiteral("bobpw")));
        QCOMPARE(session_->fileKey.text, QStringLiteral("0A1F"));
        QVERIFY(session_->fileKey.isProtected);
    }

    void creatingAnExistingNameUpdatesIt() {
        session_->setCurrent(1);
        const int count = list_.count();
        auto m = manager();
        whenVisible(m.get(), [&] {
            enterLogin(m.get(), QStringLiteral("anna"), QStringLiteral("x1"));
            QTest::mouseClick(m->btnOK, Qt::LeftButton);
        });
        m->OpenPasswordManager(1);
        // Creating turns into updating when the name is taken: the count stays, record 2 is
        // changed in place, and the log says Modified, not Created.
        QCOMPARE(list_.count(), count);
        QCOMPARE(boxes_.shown,
                 QStringList{QStringLiteral("Password Maintenance: Updating Existing Login!!")});
        QCOMPARE(logged_, QStringList{QStringLiteral("Login (ANNA) Modified")});
        QVERIFY(!list_.records[2].has(29));
    }

    void theSystemLoginCannotBeEdited() {
        session_->setCurrent(1);
        for (int mode : {1, 2}) {
            boxes_.shown.clear();
            auto m = manager();
            // Return is the only step after the name, so the refusal itself has to close the
            // dialog for OpenPasswordManager() to return. The lower-case entry must be recognised
            // all the same.
            whenVisible(m.get(), [&] {
                type(m->edtLoginName, system_.name.toLower());
                QTest::keyClick(m->edtLoginName, Qt::Key_Return);
            });
            m->OpenPasswordManager(mode);
            QCOMPARE(boxes_.shown, QStringList{QStringLiteral("Password Maintenance: Invalid Login")});
        }
        QVERIFY(logged_.isEmpty());
    }

    // Reaching OK without leaving the name field (Shift+Tab to Close, then
    // OK) must not get past the checks made when the name is left.
    void refusedChangesWhateverTheFocusRoute_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::newRow("the system login, created over") << 1 << system_.name;
        QTest::newRow("the system login, edited") << 2 << system_.name;
        QTest::newRow("the code holder, without permission 28") << 2 << "security";
    }
    void refusedChangesWhateverTheFocusRoute() {
        QFETCH(int, mode);
        QFETCH(QString, name);
        // CLERK lacks 28 only in the row where that lack must cause the refusal. In the system
        // login rows CLERK holds it, so the refusal cannot be put down to a missing 28.
        if (mode == 2 && name == QLatin1String("security"))
            logInAsClerk({22});
        else
            logInAsClerk({22, 28});
        const std::vector<LoginRecord> before = list_.records;
        auto m = manager();
        whenVisible(m.get(), [&] {
            // The passwords first, then the name: moving between these validates nothing.
            type(m->edtNewPassword, QStringLiteral("taken over"));
            type(m->edtNewPassword1, QStringLiteral("taken over"));
            type(m->edtLoginName, name);
            // The first Shift+Tab leaves the name for Close, and the second goes on from whatever
            // then has the focus, so OK is not reached straight from the name field.
            QTest::keyClick(m->edtLoginName, Qt::Key_Backtab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QTest::mouseClick(m->btnOK, Qt::LeftButton);
            if (m->isVisible())
                QTest::mouseClick(m->btnCancel, Qt::LeftButton);
        });
        m->OpenPasswordManager(mode);
        QCOMPARE(list_.count(), int(before.size()));
        // Compares all four records, not just the one named, so a change that lands on CLERK or on
        // another login shows too.
        for (size_t i = 0; i < before.size(); ++i) {
            QCOMPARE(list_.records[i].passwordHash, before[i].passwordHash);
            QCOMPARE(list_.records[i].nameText(), before[i].nameText());
            QCOMPARE(list_.records[i].permissions, before[i].permissions);
        }
        QVERIFY(boxes_.shown.contains(QStringLiteral("Password Maintenance: Invalid Login")));
        QVERIFY(logged_.isEmpty());
    }

    // A login renamed into the code holder's name would become a second one.
    void noLoginIsRenamedToSecurity() {
        logInAsClerk({1, 22});
        auto m = manager();
        whenVisible(m.get(), [&] {
            findThenRetype(m.get(), QStringLiteral("anna"), QStringLiteral("security"));
            QTest::mouseClick(m->btnOK, Qt::LeftButton);
            QVERIFY(m->isVisible()); // the error keeps the dialog open
            QTest::mouseClick(m->btnCancel, Qt::LeftButton);
        });
        m->OpenPasswordManager(2);
        QCOMPARE(boxes_.shown.last(), QStringLiteral("Invalid Login...: Login Name Exists"));
        QCOMPARE(list_.records[2].nameText(), QStringLiteral("anna"));
        int holders = 0;
        // The bool counts as 1 or 0, so the sum is the number of records bearing the code holder's
        // name: one, SECURITY itself, if the rename was refused.
        for (const LoginRecord& e : list_.records)
            holders += LoginList::isSecurityName(e.nameText());
        QCOMPARE(holders, 1);
        QVERIFY(session_->fileKey.text.isEmpty());
    }

    void theEncryptionCode() {
        // Without permission 28 the code holder cannot be opened.
        session_->setCurrent(2);
        auto m = manager();
        whenVisible(m.get(), [&] {
            type(m->edtLoginName, QStringLiteral("SECURITY"));
            QTest::keyClick(m->edtLoginName, Qt::Key_Return);
        });
        m->OpenPasswordManager(2);
        QCOMPARE(boxes_.shown, QStringList{QStringLiteral("Password Maintenance: Invalid Login")});

        // With it, a code is set, and an empty one removes it.
        session_->setCurrent(1);
        // The order matters: the second pass starts with the code the first one set, so the empty
        // entry is seen to remove it. Two empty entries are accepted for this record, while
        // passwordErrors() has them refused for an ordinary login.
        for (const QString& code : {QStringLiteral("site code"), QString()}) {
            auto set = manager();
            whenVisible(set.get(), [&] {
                type(set->edtLoginName, QStringLiteral("security"));
                QTest::keyClick(set->edtLoginName, Qt::Key_Return);
                QVERIFY(!set->btnDelete->isVisible()); // the code holder is never deleted
                type(set->edtNewPassword, code);
                type(set->edtNewPassword1, code);
                QTest::mouseClick(set->btnOK, Qt::LeftButton);
            });
            set->OpenPasswordManager(2);
            // A hash of zero stands for no code. The session's file key follows in the same step,
            // with empty text and protection off.
            QCOMPARE(list_.records[0].passwordHash, code.isEmpty() ? uint16_t(0) : PasswordHash(code));
            QCOMPARE(session_->fileKey.text, code.isEmpty() ? QString() : HashText(PasswordHash(code)));
            QCOMPARE(session_->fileKey.isProtected, !code.isEmpty());
            QVERIFY(list_.records[0].has(29));
        }
    }

    void deleteAnotherLogin() {
        session_->setCurrent(1);
        auto m = manager();
        bool offered = false;
        whenVisible(m.get(), [&] {
            type(m->edtLoginName, QStringLiteral("Anna"));
            QTest::keyClick(m->edtLoginName, Qt::Key_Return);
            // Noted before the click, because deleting closes the dialog and hides the button with
            // it.
            offered = m->btnDelete->isVisible() && m->btnDelete->isEnabled();
            QTest::mouseClick(m->btnDelete, Qt::LeftButton);
        });
        m->OpenPasswordManager(2);
        QVERIFY(offered);
        QCOMPARE(indexOf(QStringLiteral("anna")), -1);
        QCOMPARE(list_.count(), 2);
        QCOMPARE(logged_, QStringList{QStringLiteral("Login (ANNA) Deleted")});
        QCOMPARE(writes_, 1);
        // ANNA stood at 2, behind the logged-in login at 1, so removing that record leaves the
        // current index pointing at the same login.
        QCOMPARE(session_->currentIndex(), 1);
    }

    // The log names the record deleted, not a name typed over it since.
    void deleteLogsTheLoginDeleted() {
        session_->setCurrent(1);
        auto m = manager();
        whenVisible(m.get(), [&] {
            findThenRetype(m.get(), QStringLiteral("Anna"), QStringLiteral("zed"));
            QTest::mouseClick(m->btnDelete, Qt::LeftButton);
        });
        m->OpenPasswordManager(2);
        QCOMPARE(indexOf(QStringLiteral("anna")), -1);
        QCOMPARE(logged_, QStringList{QStringLiteral("Login (ANNA) Deleted")});
    }

    // Delete is not offered for the code holder, nor for the logged-in login.
    void deleteIsNotOfferedFor_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("name");
        QTest::newRow("the code holder") << 1 << "SECURITY";
        QTest::newRow("the logged-in login") << 2 << "anna";
    }
    void deleteIsNotOfferedFor() {
        QFETCH(int, current);
        QFETCH(QString, name);
        session_->setCurrent(current);
        auto m = manager();
        // Both start at the failing value, so a lambda that never ran could not pass the test.
        bool found = false, offered = true;
        whenVisible(m.get(), [&] {
            type(m->edtLoginName, name);
            QTest::keyClick(m->edtLoginName, Qt::Key_Return);
            found = m->isVisible() && m->edtNewPassword->hasFocus();
            offered = m->btnDelete->isVisible() || m->btnDelete->isEnabled();
            QTest::mouseClick(m->btnCancel, Qt::LeftButton);
        });
        m->OpenPasswordManager(2);
        QVERIFY(found); // the name was taken: only Delete is held back
        QVERIFY(!offered);
        QCOMPARE(list_.count(), 3);
    }

    void unknownLoginInEditMode() {
        session_->setCurrent(1);
        auto m = manager();
        whenVisible(m.get(), [&] {
            type(m->edtLoginName, QStringLiteral("nobody"));
            QTest::keyClick(m->edtLoginName, Qt::Key_Return);
            // An unknown name leaves the dialog open, unlike a refused one, so Cancel has to end
            // it.
            QTest::mouseClick(m->btnCancel, Qt::LeftButton);
        });
        m->OpenPasswordManager(2);
        QCOMPARE(boxes_.shown.first(),
                 QStringLiteral("Non Matching Login...: There is no match for the login name!!"));
    }
};

// The dialogs are widgets and need the QApplication that QTEST_MAIN makes. The .moc file is
// included below because the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(TestOperatorDialogs)
#include "tst_operator_dialogs.moc"

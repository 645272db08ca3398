// The operators' commands without the main window: a login dialog and a
// password manager on their own, filled in as an operator does.
#include "../support/recording_presenter.h"
#include "../support/when_visible.h"
#include "login_dialog.h"
#include "login_session.h"
#include "message_table.h"
#include "operator_commands.h"
#include "password_manager.h"
#include "tbitbtn.h"
#include "tedit.h"

#include <QTemporaryDir>
#include <QTest>

class TestOperatorCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MessageTable messages_;
    RecordingPresenter boxes_;
    LoginList list_;
    // Declared in the order in which they are built on one another. Members are destroyed in
    // reverse, so operators_ goes before the dialogs, they go before session_, and that goes
    // before list_.
    std::unique_ptr<LoginSession> session_;
    std::unique_ptr<LoginDialog> login_;
    std::unique_ptr<PasswordManager> passwords_;
    std::unique_ptr<OperatorCommands> operators_;

    // Types a name and password and confirms; a login with translators' rights waits for Done.
    void logInWhenAsked(const QString& name, const QString& password) {
        // The action runs after this function has returned, so it holds copies of the name and
        // password and a plain pointer to the dialog, which login_ keeps alive.
        LoginDialog* d = login_.get();
        whenVisible(d, [d, name, password] {
            d->edtLogin->setFocus();
            QTest::keyClicks(d->edtLogin, name);
            d->edtPassword->setFocus();
            QTest::keyClicks(d->edtPassword, password);
            QTest::keyClick(d->edtPassword, Qt::Key_Return);
            // An ordinary login has already closed the dialog with Return; only one that is still
            // open gets the click on Done.
            if (d->isVisible())
                QTest::mouseClick(d->btnDone, Qt::LeftButton);
        });
    }

private slots:
    void init() {
        FileKey key;
        list_ = LoginList();
        // Fills the list with its default logins first; the operator is then added behind them.
        list_.DefaultLogins({}, {}, {}, SystemLoginSettings(), key);
        LoginRecord anna;
        anna.setName(QStringLiteral("anna"));
        anna.passwordHash = PasswordHash(QStringLiteral("Secret 1"));
        anna.set(1, true);
        list_.records.push_back(anna);
        session_ = std::make_unique<LoginSession>(list_);
        login_ = std::make_unique<LoginDialog>(*session_, messages_);
        login_->setMarkerFolder(dir_.path());
        // The dialog's system messages are dropped, so a test needs no answer for them.
        login_->systemMessage = [](const QString&, const QString&) {};
        passwords_ =
            std::make_unique<PasswordManager>(*session_, messages_, boxes_, SystemLoginSettings().name);
        // The last argument is the login name that is reported as SYSTEM; the operator is reported
        // by its own name.
        operators_ = std::make_unique<OperatorCommands>(*login_, *passwords_, QStringLiteral("DODIVEV"));
    }

    // The start-up tag is bracketed; after Change Login the caption is bare.
    void whoIsLoggedIn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("caption");
        // Names are typed in lower case, while tag and caption are expected in capitals.
        QTest::newRow("system") << "dodivev"
                                << "wombat"
                                << "[SYSTEM]"
                                << "SYSTEM";
        QTest::newRow("operator") << "anna"
                                  << "Secret 1"
                                  << "[ANNA]"
                                  << "ANNA";
    }
    void whoIsLoggedIn() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, tag);
        QFETCH(QString, caption);
        logInWhenAsked(name, password);
        QCOMPARE(operators_->startupLogin(), std::optional<QString>(tag));
        // One queued login serves one opening of the dialog, so the second command needs its own.
        logInWhenAsked(name, password);
        QCOMPARE(operators_->changeLogin(), std::optional<QString>(caption));
    }

    // A cancelled login gives nobody, and the login in force stays.
    void cancelGivesNobody() {
        logInWhenAsked(QStringLiteral("anna"), QStringLiteral("Secret 1"));
        // Somebody has to be logged in first, or there would be no login for the cancelled change
        // to leave in force.
        QVERIFY(operators_->startupLogin());
        const int before = session_->currentIndex();
        LoginDialog* d = login_.get();
        whenVisible(d, [d] { QTest::mouseClick(d->btnCancel, Qt::LeftButton); });
        // A cancelled login is std::nullopt, which cannot be confused with an empty name.
        QCOMPARE(operators_->changeLogin(), std::nullopt);
        QCOMPARE(session_->currentIndex(), before);
    }
};

QTEST_MAIN(TestOperatorCommands)
#include "tst_operator_commands.moc"

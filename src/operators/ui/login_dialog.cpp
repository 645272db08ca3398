/*
 * Asks for a login name and password, checks them against the session's login list and makes the
 * matching record the session's current login. FormShow notes the login in force and prepares the
 * fields; Done, Enter or a queued automatic login leads to attempt(), and a mismatch goes on to
 * fail(). Accepting and rejecting both end in done(), which undoes a cancelled change of login and
 * saves what is to be remembered. The flag found means that a login has succeeded in this showing.
 */
#include "login_dialog.h"

#include "login_session.h"
#include "message_ids.h"
#include "message_table.h"
#include "site_text_validator.h"
#include "tbitbtn.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "text_store.h"
#include "tlabel.h"
#include "window_rights.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>

LoginDialog::LoginDialog(LoginSession& session, const MessageTable& messages, QWidget* parent)
    : QDialog(parent), session_(session), messages_(messages) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xA0, 0xA0, 0xA4)); // medium grey
    setPalette(p);
    // Unlike the other hooks, this one is called without a test, so it must always hold something
    // callable.
    systemMessage = [this](const QString& text, const QString& caption) {
        QMessageBox::warning(this, caption, text);
    };

    auto* grid = new QGridLayout(this);
    EsLabel1 = new TLabel(QStringLiteral("EsLabel1"), this, QStringLiteral("VX 3"));
    QFont heading(QStringLiteral("Arial"));
    heading.setPixelSize(32);
    heading.setBold(true);
    EsLabel1->setFont(heading);
    EsLabel1->setAlignment(Qt::AlignCenter);
    Label1 = new TLabel(QStringLiteral("Label1"), this, QStringLiteral("Login Name"));
    Label2 = new TLabel(QStringLiteral("Label2"), this, QStringLiteral("Password"));
    edtLogin = new TEdit(QStringLiteral("edtLogin"), this);
    edtLogin->setMaxLength(15);
    // Every typed letter becomes upper case.
    connect(edtLogin, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited reports only the user's edits, so setText does not bring this handler back.
        // It does move the cursor to the end, hence the saved position: a "b" typed into "AC"
        // leaves the cursor after the B, not after the C.
        if (text != text.toUpper()) {
            const int at = edtLogin->cursorPosition();
            edtLogin->setText(text.toUpper());
            edtLogin->setCursorPosition(at);
        }
    });
    edtPassword = new TEdit(QStringLiteral("edtPassword"), this);
    edtPassword->setEchoMode(QLineEdit::Password);
    for (TEdit* e : {edtLogin, edtPassword})
        e->setValidator(new SiteTextValidator(e));
    btnDone = new TBitBtn(QStringLiteral("btnDone"), this, QStringLiteral("Done"));
    btnCancel = new TBitBtn(QStringLiteral("btnCancel"), this, QStringLiteral("Cancel"));
    cbRememberLogin =
        new TCheckBox(QStringLiteral("cbRememberLogin"), this, QStringLiteral("Remember Login Name"));
    cbAutoLogin = new TCheckBox(QStringLiteral("cbAutoLogin"), this, QStringLiteral("Auto Login"));
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->hide();
    // Never shown: the label carries the remembered name between showings. Its first text, a
    // single dot, means that there is no name yet.
    lblLogin = new TLabel(QStringLiteral("lblLogin"), this, QStringLiteral("."));
    lblLogin->hide();
    Form = new TLabel(QStringLiteral("Form"), this, QStringLiteral("Login"));
    Form->hide();

    grid->addWidget(EsLabel1, 0, 0, 1, 3);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edtLogin, 1, 1, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(edtPassword, 2, 1, 1, 2);
    grid->addWidget(cbRememberLogin, 3, 1, 1, 2);
    grid->addWidget(cbAutoLogin, 4, 1, 1, 2);
    grid->addWidget(btnDone, 5, 1);
    grid->addWidget(btnCancel, 5, 2);
    grid->addWidget(StatusBar, 6, 0, 1, 3);

    connect(btnDone, &QPushButton::clicked, this, &LoginDialog::btnDoneClick);
    connect(btnCancel, &QPushButton::clicked, this, &LoginDialog::btnCancelClick);
    // The filter sees keys and focus changes of both fields before the fields do.
    edtLogin->installEventFilter(this);
    edtPassword->installEventFilter(this);
}

// Looks for a plain file named "debug" in the marker folder, or in the working directory when no
// folder is set; a folder of that name does not count. FormShow offers the two remember boxes only
// when it is there.
bool LoginDialog::debugMarker() const {
    const QFileInfo marker(markerFolder_.isEmpty() ? QStringLiteral("debug")
                                                   : markerFolder_ + QStringLiteral("/debug"));
    return marker.exists() && marker.isFile();
}

// Without a store nothing is read and the controls keep their state.
void LoginDialog::restoreRemembered() {
    if (!remembered_)
        return;
    const QString section = QStringLiteral("Login");
    // "1" and "true" in any case mean ticked; any other text means not ticked.
    const auto ticked = [this, &section](const char* key) {
        const QString v = remembered_->readString(section, QString::fromLatin1(key)).trimmed();
        return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    remembered_->reload();
    lblLogin->setText(
        remembered_->readString(section, QStringLiteral("lblLogin.Caption"), lblLogin->text()).trimmed());
    cbRememberLogin->setChecked(ticked("cbRememberLogin.Checked"));
    cbAutoLogin->setChecked(ticked("cbAutoLogin.Checked"));
    rememberedHash_ = remembered_->readString(section, QStringLiteral("edtPassword.Text")).trimmed();
}

void LoginDialog::saveRemembered() {
    if (!remembered_)
        return;
    const QString section = QStringLiteral("Login");
    // Writes the forms that restoreRemembered reads back.
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    remembered_->reload();
    remembered_->writeString(section, QStringLiteral("lblLogin.Caption"), lblLogin->text().trimmed());
    remembered_->writeString(section, QStringLiteral("cbRememberLogin.Checked"),
                             flag(cbRememberLogin->isChecked()));
    remembered_->writeString(section, QStringLiteral("cbAutoLogin.Checked"), flag(cbAutoLogin->isChecked()));
    // The password itself is never written; only its hash while Auto Login is on.
    remembered_->writeString(section, QStringLiteral("edtPassword.Text"),
                             cbAutoLogin->isChecked() ? rememberedHash_ : QString());
    try {
        remembered_->save();
    } catch (const std::exception&) {
        // Remembering is a convenience; a read-only folder must not stop the login.
    }
}

void LoginDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Runs at each show. The session's state is noted before any attempt can change it, because done()
// needs it to go back after a cancel.
void LoginDialog::FormShow() {
    previousLogin_ = session_.currentIndex();
    previousKeyText_ = session_.fileKey.text;
    previousKeyProtected_ = session_.fileKey.isProtected;
    if (applyLanguage)
        applyLanguage(this);
    restoreRemembered();
    edtLogin->setText(lblLogin->text());
    found = false;
    // What the last login said (translation mode) is not this one's.
    StatusBar->clearMessage();
    StatusBar->hide();
    if (debugMarker()) {
        cbAutoLogin->show();
        cbRememberLogin->show();
    } else {
        // Clearing the ticks, and not just hiding the boxes, keeps a stored setting from starting
        // an automatic login below.
        cbAutoLogin->setChecked(false);
        cbRememberLogin->setChecked(false);
        cbAutoLogin->hide();
        cbRememberLogin->hide();
        edtPassword->clear();
        rememberedHash_.clear();
    }
    // The name stays only when a box is ticked, this is not a change of login and a name was ever
    // remembered.
    if (!(cbRememberLogin->isChecked() || cbAutoLogin->isChecked()) || changeLogin ||
        lblLogin->text() == QLatin1String("."))
        edtLogin->clear();
    if (cbAutoLogin->isChecked()) {
        static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{4}$"));
        // Four upper-case hexadecimal digits are a stored hash: "1A2B" becomes 6699. Any other
        // text is hashed as a password.
        const int hash = hex.match(rememberedHash_).hasMatch() ? rememberedHash_.toInt(nullptr, 16)
                                                               : PasswordHash(rememberedHash_);
        // After the dialog's loop has started, so that closing it ends that loop.
        QMetaObject::invokeMethod(
            this, [this, hash] { attempt(hash); }, Qt::QueuedConnection);
        return;
    }
    edtPassword->clear();
    if (edtLogin->text().isEmpty())
        edtLogin->setFocus();
    else
        edtPassword->setFocus();
}

// setText does not emit textEdited, so the upper-casing is done again here for names that were not
// typed.
void LoginDialog::copyLoginName() {
    edtLogin->setText(edtLogin->text().toUpper());
    lblLogin->setText(edtLogin->text());
}

// Focus changes are always passed on to the field; the keys handled here are swallowed by
// returning true, so neither field nor dialog acts on them again.
bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // Covers the ways into the password field that involve no key, such as a mouse click.
        if (watched == edtPassword)
            copyLoginName();
        if (watched == edtLogin && found) {
            // Back to the name after a login (translation mode): that ends the dialog.
            if (!cbAutoLogin->isChecked())
                edtPassword->clear();
            // Queued so that the focus change is finished before the dialog closes.
            QMetaObject::invokeMethod(
                this, [this] { accept(); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // QDialog's own Escape would go straight to reject(), without clearing the fields and
    // changeLogin.
    if (key == Qt::Key_Escape) {
        btnCancelClick();
        return true;
    }
    // Enter in the name field moves on to the password instead of starting an attempt.
    if (watched == edtLogin && (enter || key == Qt::Key_Tab)) {
        copyLoginName();
        edtPassword->setFocus();
        return true;
    }
    if (watched == edtPassword && enter) {
        attempt();
        return true;
    }
    return false;
}

// Before a login Done tries one; after a login that kept the dialog open it only closes.
void LoginDialog::btnDoneClick() {
    if (found) {
        changeLogin = false;
        accept();
        return;
    }
    attempt();
}

void LoginDialog::btnCancelClick() {
    edtLogin->clear();
    edtPassword->clear();
    changeLogin = false;
    reject();
}

// Saving comes before the base call, which ends the dialog's loop.
void LoginDialog::done(int result) {
    // Cancel after a successful attempt (translation mode waits for Done)
    // leaves the login that was in force, with its rights.
    if (result != QDialog::Accepted && session_.currentIndex() != previousLogin_) {
        // At a first start the noted index is -1: the session returns to nobody logged in, and
        // applyRights is not called.
        session_.setCurrent(previousLogin_);
        session_.fileKey.text = previousKeyText_;
        session_.fileKey.isProtected = previousKeyProtected_;
        found = false;
        if (applyRights && previousLogin_ >= 0)
            applyRights();
    }
    // With neither box ticked the name is dropped, so the next showing starts with an empty field.
    lblLogin->setText(cbRememberLogin->isChecked() || cbAutoLogin->isChecked() ? edtLogin->text()
                                                                               : QString());
    saveRemembered();
    QDialog::done(result);
}

// Counts and logs the try, then either ends the dialog or clears it for another. With three tries
// allowed, the third failure finds the count at 3 and closes it.
void LoginDialog::fail() {
    // Must come first: both ways out of this method clear the name field.
    const LogText line = attempts.failed(edtLogin->text(), messages_);
    if (AppendLog)
        AppendLog(line);
    if (attempts.exhausted()) {
        // Tested before btnCancelClick, which resets the flag. During a change of login the dialog
        // just closes and the earlier login stays.
        if (!changeLogin) { // at start-up the third failure ends the program: say why
            if (AppendLog)
                AppendLog(LoginAttempts::givenUp(messages_));
            systemMessage(messages_.MessageText(Msg::ThreeFailedLogins),
                          messages_.MessageText(Msg::ErrorCaption));
        }
        btnCancelClick();
        return;
    }
    if (showStatus)
        showStatus(messages_.MessageText(Msg::LoginIncorrect));
    systemMessage(messages_.MessageText(Msg::LoginIncorrect), messages_.MessageText(Msg::ErrorCaption));
    edtLogin->clear();
    edtPassword->clear();
    edtLogin->setFocus();
}

// A value of 0 or more is a remembered hash; a negative one means that the typed password is used.
void LoginDialog::attempt(int rememberedHash) {
    const bool automatic = rememberedHash >= 0;
    // An empty field counts as a failed try without a search of the list.
    if (!automatic && (edtPassword->text().isEmpty() || edtLogin->text().isEmpty())) {
        fail();
        return;
    }
    const uint16_t hash = automatic ? uint16_t(rememberedHash) : PasswordHash(edtPassword->text());
    found = false;
    const LoginList& logins = session_.logins();
    // The first record speaks for the whole store. A foreign marker is not counted as a failed
    // try; the dialog is rejected after exitProgram, if that is set.
    if (!logins.isEmpty() && logins.records.front().formatMarker != LoginRecord::FormatMarker) {
        systemMessage(messages_.MessageText(Msg::SiteStoreIncompatible),
                      messages_.MessageText(Msg::ErrorCaption));
        if (exitProgram)
            exitProgram();
        reject();
        return;
    }
    // Besides finding the index, this sets the session's file key from the "SECURITY" records it
    // passes.
    const int match = logins.CheckLogin(edtLogin->text(), hash, session_.fileKey);
    if (match < 0) {
        fail();
        return;
    }
    found = true;
    session_.setCurrent(match);
    // Four upper-case digits, the form FormShow recognises as a hash when it reads the store
    // again.
    rememberedHash_ = HashText(hash);
    // Called after setCurrent, so the session already names the new login.
    if (applyRights)
        applyRights();
    // Comes before the translation test, so an automatic login never waits for Done.
    if (cbAutoLogin->isChecked()) {
        accept();
        return;
    }
    edtPassword->clear();
    if (WindowRights::of(session_).translatorItems) {
        // Translation mode: the dialog stays until Done, so its texts can be edited.
        StatusBar->showMessage(messages_.MessageText(Msg::TranslationActive));
        StatusBar->show();
        // Focus must not go to the name field here: with found set, that would close the dialog.
        btnDone->setFocus();
        return;
    }
    accept();
}

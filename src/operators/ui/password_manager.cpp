/*
 * Runs a modal dialog that changes the current login's own password (mode 0), creates a login or
 * updates one of the very same name (mode 1), or finds and edits a login (mode 2). Focus changes,
 * key presses and the OK button all lead to the same validation methods, which return a code that
 * PwordContError turns into a message. Records stay untouched until the dialog is accepted and
 * applyChanges runs, except that Delete removes its record at once. EditedLogin, found and
 * passwordsConfirmed carry the state between these steps, and OpenPasswordManager resets them for
 * each run.
 */
#include "password_manager.h"

#include "login_session.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "permission_captions.h"
#include "permissions.h"
#include "site_text_validator.h"
#include "tbitbtn.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "tlabel.h"
#include "window_colour.h"
#include "window_rights.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// Spaces at either end don't count, so "  ab " is taken as "ab" and a password of spaces alone is
// treated as empty.
QString trimmed(const TEdit* e) {
    return e->text().trimmed();
}

} // namespace

PasswordManager::PasswordManager(LoginSession& session, const MessageTable& messages,
                                 MessagePresenter& presenter, const QString& systemLoginName, QWidget* parent)
    : QDialog(parent), session_(session), messages_(messages), presenter_(presenter),
      systemLoginName_(systemLoginName) {
    setObjectName(QStringLiteral("frmPassword"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(13);
    setFont(arial);
    // btnDeleteClick asks through this function. Any result except Yes counts as a refusal.
    askSystem = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text) == QMessageBox::Yes;
    };

    auto* grid = new QGridLayout(this);
    lblLoginName = new TLabel(QStringLiteral("lblLoginName"), this, QStringLiteral("Login Name"));
    edtLoginName = new TEdit(QStringLiteral("edtLoginName"), this);
    edtLoginName->setMaxLength(15);
    lblNewPassword = new TLabel(QStringLiteral("lblNewPassword"), this, QStringLiteral("Enter New Password"));
    edtNewPassword = new TEdit(QStringLiteral("edtNewPassword"), this);
    lblPassword1 = new TLabel(QStringLiteral("lblPassword1"), this, QStringLiteral("Re-enter New Password"));
    edtNewPassword1 = new TEdit(QStringLiteral("edtNewPassword1"), this);
    for (TEdit* e : {edtNewPassword, edtNewPassword1}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(15);
    }
    // Each validator has its edit as parent, so Qt deletes it together with the field.
    for (TEdit* e : {edtLoginName, edtNewPassword, edtNewPassword1})
        e->setValidator(new SiteTextValidator(e));
    grid->addWidget(lblLoginName, 0, 0);
    grid->addWidget(edtLoginName, 0, 1);
    grid->addWidget(lblNewPassword, 1, 0);
    grid->addWidget(edtNewPassword, 1, 1);
    grid->addWidget(lblPassword1, 2, 0);
    grid->addWidget(edtNewPassword1, 2, 1);

    auto* boxes = new QGridLayout;
    // Boxes fill the grid downwards, eight to a column: i = 10 goes to row 2, column 1. The last
    // one placed here, i = 28, lands at row 4, column 3, and the encryption code box follows as
    // number 29 at row 5, column 3.
    for (int i = 0; i < 31; ++i) {
        CheckBox[size_t(i)] =
            new TCheckBox(QStringLiteral("CheckBox%1").arg(i + 1), this, PermissionCaptions::boxCaption(i));
        if (i < 29)
            boxes->addWidget(CheckBox[size_t(i)], i % 8, i / 8);
        else
            CheckBox[size_t(i)]->hide(); // flags 30 and 31 have no box of their own
    }
    cbEncryptionCode = new TCheckBox(QStringLiteral("cbEncryptionCode"), this,
                                     PermissionCaptions::design(EncryptionCodeHolder));
    boxes->addWidget(cbEncryptionCode, 29 % 8, 29 / 8);
    grid->addLayout(boxes, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    btnOK = new TBitBtn(QStringLiteral("btnOK"), this, QStringLiteral("OK"));
    btnCancel = new TBitBtn(QStringLiteral("btnCancel"), this, QStringLiteral("Close"));
    btnDelete = new TBitBtn(QStringLiteral("btnDelete"), this, QStringLiteral("Delete"));
    btnDelete->setEnabled(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnDelete);
    grid->addLayout(buttons, 4, 0, 1, 2);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    grid->addWidget(StatusBar, 5, 0, 1, 2);
    // Never seen itself: this hidden label holds the window title, which showEvent copies after
    // applyLanguage has had its chance to change the text.
    Form = new TLabel(QStringLiteral("Form"), this, QStringLiteral("Password Manager"));
    Form->hide();

    connect(btnOK, &QPushButton::clicked, this, &PasswordManager::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDelete, &QPushButton::clicked, this, &PasswordManager::btnDeleteClick);
    for (QWidget* w : {static_cast<QWidget*>(edtLoginName), static_cast<QWidget*>(edtNewPassword),
                       static_cast<QWidget*>(edtNewPassword1), static_cast<QWidget*>(btnCancel)})
        w->installEventFilter(this);
    // The flag boxes are watched for FocusIn, so that eventFilter can send the focus back while
    // the passwords are unconfirmed.
    for (int flag = 0; flag < 30; ++flag)
        flagBox(flag)->installEventFilter(this);
    // The signal reports focus changes of the whole application, so the handler must sort out the
    // ones that concern this dialog. The connection is kept for the destructor to cut.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, &PasswordManager::onFocusChanged);
}

// Destroying the children moves the focus; by then this part of the object is gone.
PasswordManager::~PasswordManager() {
    disconnect(focusWatch_);
}

// Accepts an index outside the list and answers false, so callers may pass EditedLogin while it is
// still -1.
bool PasswordManager::holdsCode(int index) const {
    return index >= 0 && index < session_.logins().count() &&
           session_.logins().records[size_t(index)].has(EncryptionCodeHolder);
}

void PasswordManager::showEvent(QShowEvent* event) {
    if (applyLanguage)
        applyLanguage(this);
    setWindowTitle(Form->text());
    applyWindowColour(this, parentWidget());
    // Drops the line of an earlier run. After a cancelled dialog it is therefore still empty, and
    // OpenPasswordManager logs nothing.
    pendingLogLine = {};
    QDialog::showEvent(event);
}

// Resets the state, blocks in exec until the dialog closes, then applies, writes and logs in that
// order. Mode must be set before exec, because the validations and the focus handling branch on
// it.
void PasswordManager::OpenPasswordManager(int newMode) {
    mode = newMode;
    found = false;
    EditedLogin = -1;
    passwordsConfirmed = false;
    errorShown = false;
    overClose = false;
    closing_ = false;
    btnDelete->setEnabled(false);
    btnDelete->hide();
    edtLoginName->clear();
    edtNewPassword->clear();
    edtNewPassword1->clear();
    lblLoginName->setEnabled(true);
    lblLoginName->show();
    edtLoginName->setEnabled(true);
    edtLoginName->show();
    if (mode == 0) {
        // The name is filled in although the field gets hidden: validation rejects an empty name,
        // and applyChanges takes the name for the log line from this field.
        if (const LoginRecord* me = session_.CurrentLogin())
            edtLoginName->setText(me->nameText());
        edtLoginName->setEnabled(false);
        edtLoginName->hide();
        lblLoginName->setEnabled(false);
        lblLoginName->hide();
        edtNewPassword->setFocus();
    } else {
        edtLoginName->setFocus();
    }
    const int result = exec();
    // Stays true until the next opening, so focus changes during the saving steps below start no
    // validation.
    closing_ = true;
    if (result == QDialog::Accepted)
        applyChanges();
    // Runs after a cancel too. btnDeleteClick closes the dialog with reject, so a deletion reaches
    // WriteLogins by this path and not through applyChanges.
    if (WriteLogins)
        WriteLogins();
    if (!pendingLogLine.text.isEmpty() && AppendLog)
        AppendLog(pendingLogLine);
}

QString PasswordManager::typedName() const {
    return edtLoginName->text().trimmed();
}

// Does more than check: in mode 2 the first call that passes the checks also finds the login,
// loads its flags and may offer Delete. Later calls keep that record, so a different name typed
// afterwards is a rename and not a new search. Each successful call also sets again which flag
// boxes can be changed.
int PasswordManager::edtLoginNameUserValidation() {
    const QString name = typedName();
    if (name.isEmpty())
        return NoLoginName;
    if (mode == 1 && LoginList::isSecurityName(name))
        return LoginExists;
    // Renaming a login into the code holder's name would make a second one.
    if (mode == 2 && found && !holdsCode(EditedLogin) && LoginList::isSecurityName(name))
        return LoginExists;
    // Names compare without letter case: a second login that differs only in
    // case would log the same lines as the first. Create New Login with the
    // very name updates that login, as before.
    const auto& all = session_.logins().records;
    for (size_t i = 0; i < all.size(); ++i) {
        // The system login is refused as itself, by the checks of the name's exit.
        if (all[i].nameText().compare(systemLoginName_, Qt::CaseInsensitive) == 0)
            continue;
        const bool sameName = all[i].nameText().compare(name, Qt::CaseInsensitive) == 0;
        // With "Anna" stored, typing "ANNA" is refused here, while "Anna" passes and applyChanges
        // later updates that record.
        if (mode == 1 && sameName && all[i].nameText() != name)
            return LoginExists;
        // A rename may not land on another record. While record 3 is edited, a name held by record
        // 5 is refused, but record 3's own name in other letter case passes because i equals
        // EditedLogin.
        if (mode == 2 && found && sameName && int(i) != EditedLogin)
            return LoginExists;
    }
    if (mode == 2 && !found) {
        const auto& records = session_.logins().records;
        int index = -1;
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].nameText().toUpper() == name.toUpper()) {
                index = int(i);
                break;
            }
        if (index < 0)
            return UnknownLogin;
        found = true;
        EditedLogin = index;
        // Loaded before the enabling loop further down, which then unticks what the editor may not
        // grant. In the opposite order the stored flags would come back.
        for (int flag = 0; flag < 30; ++flag)
            flagBox(flag)->setChecked(records[size_t(index)].has(flag));
        // Neither the login in use nor a code holder can be deleted from here.
        if (index != session_.currentIndex() && !holdsCode(index)) {
            btnDelete->setEnabled(true);
            btnDelete->show();
        }
    }
    // A login can grant only what it holds; editing removes what the editor lacks.
    if (holdsCode(EditedLogin) && mode == 2) {
        // A code holder's boxes are locked but keep their ticks, since commonSteps leaves its
        // flags alone.
        for (int flag = 0; flag < 30; ++flag)
            flagBox(flag)->setEnabled(false);
    } else {
        for (int flag = 0; flag < 30; ++flag) {
            // In mode 0 this is false for each flag. Otherwise, if the editor lacks flag 5 and the
            // edited login has it, box 5 is unticked and locked, and commonSteps then clears flag
            // 5 in the record.
            const bool enabled = mode != 0 && session_.has(flag);
            flagBox(flag)->setEnabled(enabled);
            if (!enabled)
                flagBox(flag)->setChecked(false);
        }
    }
    // Must come after the loops, as they also run over flag 29 and could enable its box.
    cbEncryptionCode->setEnabled(false);
    return NoError;
}

// The security name may go without a password; commonSteps then stores hash 0 and leaves the file
// key unprotected.
int PasswordManager::edtNewPasswordUserValidation() const {
    if (LoginList::isSecurityName(typedName()))
        return NoError;
    return trimmed(edtNewPassword).isEmpty() ? NoPassword : NoError;
}

int PasswordManager::edtNewPassword1UserValidation() {
    // Once an error has been shown, this returns early without confirming anything, which avoids a
    // second message for the same mistake. The flag is cleared when the first password field gets
    // the focus and when OK is clicked, so those later checks run in full.
    if (errorShown)
        return NoError;
    if (trimmed(edtNewPassword1).isEmpty() && !LoginList::isSecurityName(typedName()))
        return NoPassword;
    // Compares the hashes, the same values that are stored in the record.
    if (!trimmed(edtNewPassword).isEmpty() &&
        PasswordHash(trimmed(edtNewPassword)) != PasswordHash(trimmed(edtNewPassword1)))
        return PasswordsDiffer;
    passwordsConfirmed = true;
    return NoError;
}

// Shows the message for a validation code and puts the focus where the correction starts. NoError
// falls to the default branch and changes nothing.
void PasswordManager::PwordContError(int code) {
    Msg::Id caption{};
    Msg::Id text{};
    switch (code) {
    case NoPassword:
        caption = Msg::InvalidPasswordCaption;
        text = Msg::PasswordMissing;
        break;
    case PasswordsDiffer:
        caption = Msg::InvalidCompareCaption;
        text = Msg::PasswordsMustMatch;
        break;
    case NoLoginName:
        caption = Msg::InvalidLoginCaption;
        text = Msg::LoginNameMissing;
        break;
    case UnknownLogin:
        caption = Msg::NonMatchingLoginCaption;
        text = Msg::NoSuchLoginName;
        break;
    case LoginExists:
        caption = Msg::InvalidLoginCaption;
        text = Msg::LoginNameExists;
        break;
    default:
        return;
    }
    // Set before the box opens, because the box itself moves the focus and could bring on another
    // validation.
    errorShown = true;
    // While this dialog runs it is normally the active modal widget itself. If another modal
    // window is on top, no second box is opened, but the fields are still reset below.
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box == this)
        presenter_.ShowMessageBox(messages_.MessageText(text), messages_.MessageText(caption),
                                  MessagePresenter::StyleError);
    // The two entries are typed again as a pair, so both are cleared and the earlier confirmation
    // is withdrawn.
    if (code == NoPassword || code == PasswordsDiffer) {
        edtNewPassword->clear();
        edtNewPassword1->clear();
        passwordsConfirmed = false;
        edtNewPassword->setFocus();
    } else if (code != LoginExists) {
        edtLoginName->setFocus();
    }
}

// Runs after the name has passed validation. It closes the dialog for the system login, and for a
// code holder when the user lacks the right to change the code; for another exact match it just
// gives notice that an existing login will be updated.
void PasswordManager::edtLoginNameExit() {
    const QString name = typedName();
    if (name.toUpper() == systemLoginName_.toUpper()) {
        presenter_.ShowMessageBox(messages_.MessageText(Msg::InvalidLogin),
                                  messages_.MessageText(Msg::PasswordMaintenance),
                                  MessagePresenter::StyleWarning);
        reject();
        return;
    }
    const auto& records = session_.logins().records;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].nameText() != name)
            continue;
        if (records[i].has(EncryptionCodeHolder) && !WindowRights::of(session_).changeEncryptionCode) {
            presenter_.ShowMessageBox(messages_.MessageText(Msg::InvalidLogin),
                                      messages_.MessageText(Msg::PasswordMaintenance),
                                      MessagePresenter::StyleWarning);
            reject();
            return;
        }
        presenter_.ShowMessageBox(messages_.MessageText(Msg::UpdatingExistingLogin),
                                  messages_.MessageText(Msg::PasswordMaintenance),
                                  MessagePresenter::StyleWarning);
        break;
    }
    // Goes to the first password whichever control the user picked, as the flag boxes are closed
    // to the focus until the passwords are confirmed.
    edtNewPassword->setFocus();
}

void PasswordManager::onFocusChanged(QWidget* old, QWidget* now) {
    // A null old widget means the focus came from outside the application or from nowhere, so no
    // field has been left.
    if (!isVisible() || closing_ || old == nullptr)
        return;
    auto special = [this](QWidget* w) { return w == btnCancel || w == btnDelete; };
    // OK validates every field itself; reporting here as well would show each error twice.
    const bool toOk = now == btnOK;
    if (old == edtLoginName && edtLoginName->isEnabled()) {
        // Nothing is checked on the way to Close or Delete, or when the focus goes to another
        // window. isAncestorOf is false for widgets in a separate window, which includes message
        // boxes.
        if (overClose || special(now) || now == nullptr || !isAncestorOf(now))
            return;
        const int code = edtLoginNameUserValidation();
        if (code != NoError) {
            // On the way to OK the validation has still run, with its search in mode 2; just the
            // message is held back.
            if (!toOk)
                PwordContError(code);
            return;
        }
        edtLoginNameExit();
        return;
    }
    const bool passwordField = old == edtNewPassword || old == edtNewPassword1;
    // Moving among the three text fields is free, so a pair of passwords still being typed raises
    // no complaint. Leaving them for a flag box brings on the check.
    if (!passwordField || toOk || special(now) || now == edtNewPassword || now == edtNewPassword1 ||
        now == edtLoginName || now == nullptr || !isAncestorOf(now))
        return;
    const int code = old == edtNewPassword ? edtNewPasswordUserValidation() : edtNewPassword1UserValidation();
    if (code != NoError)
        PwordContError(code);
}

bool PasswordManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnCancel) {
        if (event->type() == QEvent::Enter)
            overClose = true;
        else if (event->type() == QEvent::Leave)
            overClose = false;
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == edtNewPassword)
            errorShown = false;
        // Queued, so the focus moves back after this FocusIn has been handled and not in the
        // middle of it.
        for (int flag = 0; flag < 30; ++flag)
            if (watched == flagBox(flag) && !passwordsConfirmed)
                QMetaObject::invokeMethod(edtNewPassword, qOverload<>(&QWidget::setFocus),
                                          Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Escape &&
        (watched == edtLoginName || watched == edtNewPassword || watched == edtNewPassword1)) {
        reject();
        return true;
    }
    if (!enter)
        return false;
    // Enter steps on to the next field. Returning true keeps the key from the dialog, where it
    // would press the default button.
    if (watched == edtLoginName) {
        edtNewPassword->setFocus();
        return true;
    }
    if (watched == edtNewPassword) {
        edtNewPassword1->setFocus();
        return true;
    }
    if (watched == edtNewPassword1) {
        // Leaving the re-entered password validates it.
        const int code = edtNewPassword1UserValidation();
        if (code != NoError) {
            PwordContError(code);
            return true;
        }
        // In mode 0 and for a code holder the flag boxes are locked, so the focus skips them. In
        // the other cases the validation above must have set passwordsConfirmed first, or the
        // box's FocusIn would send the focus back.
        if (mode == 0 || holdsCode(EditedLogin))
            btnOK->setFocus();
        else
            CheckBox[0]->setFocus();
        return true;
    }
    return false;
}

void PasswordManager::btnOKClick() {
    // Without this reset, edtNewPassword1UserValidation could return NoError without comparing the
    // passwords.
    errorShown = false;
    // The name goes first because in mode 2 it sets EditedLogin, which refused and commonSteps
    // rely on. Each further check runs only if the one before passed, so a single error is
    // reported.
    int code = edtLoginNameUserValidation();
    if (code == NoError)
        code = edtNewPasswordUserValidation();
    if (code == NoError)
        code = edtNewPassword1UserValidation();
    if (code != NoError) {
        PwordContError(code);
        return;
    }
    // Checked here as well as when the name is left: the focus may reach OK
    // by a route that never leaves the name field (over Close, Shift+Tab).
    if (refused()) {
        presenter_.ShowMessageBox(messages_.MessageText(Msg::InvalidLogin),
                                  messages_.MessageText(Msg::PasswordMaintenance),
                                  MessagePresenter::StyleWarning);
        reject();
        return;
    }
    accept();
}

// Tells whether the current user may not change the chosen login. Mode 0 returns early, which lets
// the system login change its own password. In mode 2 both the typed name and the found record's
// stored name are tested, so typing another name over the system login is still refused.
bool PasswordManager::refused() const {
    if (mode == 0)
        return false;
    const QString name = typedName();
    const auto& records = session_.logins().records;
    int target = mode == 2 ? EditedLogin : -1;
    const auto isSystem = [this](const QString& n) { return n.toUpper() == systemLoginName_.toUpper(); };
    // The system login is changed only by itself, with Edit Own.
    if (isSystem(name) || (target >= 0 && isSystem(records[size_t(target)].nameText())))
        return true;
    if (mode == 1)
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].nameText() == name)
                target = int(i);
    // With no record to look at, the decision rests on the typed name.
    const bool code = target >= 0 ? holdsCode(target) : LoginList::isSecurityName(name);
    return code && !WindowRights::of(session_).changeEncryptionCode;
}

// Relies on EditedLogin being a valid index: the button is enabled only after the name validation
// has found a record.
void PasswordManager::btnDeleteClick() {
    if (!askSystem(messages_.MessageText(Msg::DeleteLoginQuestion), messages_.MessageText(Msg::Checking)))
        return;
    // The record found, whatever has been typed over its name since.
    const QString name = session_.logins().records[size_t(EditedLogin)].nameText().toUpper();
    session_.removeRecord(EditedLogin);
    // The index no longer stands for the deleted record, so it is reset before anything can use
    // it.
    EditedLogin = -1;
    if (AppendLog)
        AppendLog(messages_.logText(Msg::LoginDeleted, {name}));
    pendingLogLine = {};
    // Ends the dialog as cancelled, so applyChanges is skipped. The deletion has already been
    // logged above, and the cleared pending line keeps OpenPasswordManager from adding another.
    reject();
}

// Copies the fields into the record at EditedLogin for modes 1 and 2. applyChanges must have made
// that index valid first.
void PasswordManager::commonSteps() {
    LoginRecord& e = session_.logins().records[size_t(EditedLogin)];
    // Found without letter case: the login keeps its name as stored.
    if (e.nameText().compare(typedName(), Qt::CaseInsensitive) != 0)
        e.setName(typedName());
    const QString password = trimmed(edtNewPassword);
    if (e.has(EncryptionCodeHolder)) {
        if (WindowRights::of(session_).changeEncryptionCode) {
            // For a code holder the password is also the source of the file key, so both change
            // together. An empty password gives hash 0, an empty key text and isProtected false; a
            // nonzero hash gives its HashText and isProtected true.
            e.passwordHash = password.isEmpty() ? 0 : PasswordHash(password);
            session_.fileKey.text = e.passwordHash == 0 ? QString() : HashText(e.passwordHash);
            session_.fileKey.isProtected = e.passwordHash != 0;
        }
        return; // a code holder edited without permission 28 keeps its hash and flags
    }
    e.passwordHash = PasswordHash(password);
    // Locked boxes were unticked by the name validation, so flags the editor lacks are cleared
    // here.
    for (int flag = 0; flag < 30; ++flag)
        e.set(flag, flagBox(flag)->isChecked());
}

// Changes the records in memory and prepares the log line; OpenPasswordManager then writes and
// logs. It relies on btnOKClick having validated the fields before accepting.
void PasswordManager::applyChanges() {
    const QString entered = typedName().toUpper();
    auto& records = session_.logins().records;
    if (mode == 0) {
        if (LoginRecord* me = session_.CurrentLogin())
            me->passwordHash = PasswordHash(trimmed(edtNewPassword));
        pendingLogLine = messages_.logText(Msg::LoginModified, {entered});
        return;
    }
    if (mode == 1) {
        EditedLogin = -1;
        for (size_t i = 0; i < records.size(); ++i)
            if (records[i].nameText() == typedName()) {
                EditedLogin = int(i);
                break;
            }
        if (EditedLogin >= 0) {
            pendingLogLine = messages_.logText(Msg::LoginModified, {entered});
        } else {
            LoginRecord e;
            // commonSteps overwrites flags 0 to 29 from the boxes, so what lasts of this copy is
            // any permission beyond those.
            if (const LoginRecord* me = session_.CurrentLogin())
                e.permissions = me->permissions;
            // It must also be cleared before commonSteps: with the flag copied from a creator who
            // holds the code, the new login would take the code holder's branch, which can replace
            // the file key.
            e.set(29, false); // a new login never holds the encryption code
            records.push_back(e);
            EditedLogin = int(records.size()) - 1;
            pendingLogLine = messages_.logText(Msg::LoginCreated, {entered});
        }
        commonSteps();
        // Cleared once more because commonSteps writes flag 29 from its box, and an existing login
        // updated in this mode has not passed through the clearing above.
        records[size_t(EditedLogin)].set(29, false);
        return;
    }
    // Without a found record there is nothing to change, and the empty pending line means nothing
    // is logged.
    if (EditedLogin < 0)
        return;
    commonSteps();
    pendingLogLine = messages_.logText(Msg::LoginModified, {entered});
}

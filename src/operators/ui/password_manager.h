#pragma once

#include "log_text.h"

#include <QDialog>
#include <array>
#include <functional>

class LoginSession;
class MessagePresenter;
class MessageTable;
class QStatusBar;
class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;

// The password manager: mode 0 changes the operator's own password, mode 1
// creates (or updates) a login, mode 2 edits or deletes another login or the
// site's configuration-file encryption code. A login can only grant what it holds.
class PasswordManager : public QDialog {
    Q_OBJECT
public:
    // Field errors, as the entry-field controller reports them.
    enum Error {
        NoError = 0,
        NoPassword = 0x8001,
        PasswordsDiffer = 0x8002,
        NoLoginName = 0x8003,
        UnknownLogin = 0x8004,
        LoginExists = 0x8005
    };

    PasswordManager(LoginSession& session, const MessageTable& messages, MessagePresenter& presenter,
                    const QString& systemLoginName, QWidget* parent = nullptr);
    ~PasswordManager() override;

    // Shows the dialog in `mode`, applies the changes on OK, then always writes
    // the store and logs what changed.
    void OpenPasswordManager(int mode);

    std::function<void()> WriteLogins;
    std::function<void(const LogText&)> AppendLog;
    // On show: the stored captions and hints, the per-form texts and the language font.
    std::function<void(PasswordManager*)> applyLanguage;
    // The system's Yes/No question (Delete); true for Yes.
    std::function<bool(const QString& text, const QString& caption)> askSystem;

    int mode = 0;
    int EditedLogin = -1;
    bool found = false;
    bool passwordsConfirmed = false;
    bool errorShown = false;
    bool overClose = false;
    LogText pendingLogLine;

    TLabel* lblLoginName;
    TEdit* edtLoginName;
    TLabel* lblNewPassword;
    TEdit* edtNewPassword;
    TLabel* lblPassword1;
    TEdit* edtNewPassword1;
    std::array<TCheckBox*, 31> CheckBox{}; // CheckBox[0] is CheckBox1 ... [30] is CheckBox31
    TCheckBox* cbEncryptionCode;
    TBitBtn* btnOK;
    TBitBtn* btnCancel;
    TBitBtn* btnDelete;
    QStatusBar* StatusBar;
    TLabel* Form;

    // The 30 boxes bound to flags 0 to 29.
    TCheckBox* flagBox(int flag) const { return flag == 29 ? cbEncryptionCode : CheckBox[size_t(flag)]; }

    int edtLoginNameUserValidation();
    int edtNewPasswordUserValidation() const;
    int edtNewPassword1UserValidation();
    void PwordContError(int code);
    void btnOKClick();
    void btnDeleteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The name as typed, without the blanks around it.
    QString typedName() const;
    void edtLoginNameExit();
    void applyChanges();
    void commonSteps();
    bool holdsCode(int index) const;
    // A change the logged-in login may not make: to the system login, or to
    // the code holder without permission 28.
    bool refused() const;
    void onFocusChanged(QWidget* old, QWidget* now);

    LoginSession& session_;         // the program's, made before the main window that owns this dialog
    const MessageTable& messages_;  // the program's, made before the main window
    MessagePresenter& presenter_;   // the program's message box, made before the main window
    const QString systemLoginName_; // a copy: the settings it came from are a caller's local
    bool closing_ = false;
    QMetaObject::Connection focusWatch_;
};

#pragma once

#include "login_attempts.h"

#include "log_text.h"

#include <QDialog>
#include <functional>

class LoginSession;
class MessageTable;
class TextStore;
class QStatusBar;
class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;

// The login: a name and a password checked against the site's logins. Three
// failed attempts in one run (start-up and Change Login together) cancel it.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(LoginSession& session, const MessageTable& messages, QWidget* parent = nullptr);

    // Where the remembered entries live (section "Login"); may be null.
    void setRememberedStore(TextStore* store) { remembered_ = store; }
    // The marker file "debug" is looked for in this folder.
    void setMarkerFolder(const QString& folder) { markerFolder_ = folder; }

    // After every successful attempt: apply the login's permissions.
    std::function<void()> applyRights;
    // A line for the main window's status bar.
    std::function<void(const QString&)> showStatus;
    // The system's message box (name errors and a store of another format).
    std::function<void(const QString& text, const QString& caption)> systemMessage;
    // The main window's exit command, run when the store is of another format.
    std::function<void()> exitProgram;
    // On show: the stored texts and the language's font and reading order.
    std::function<void(LoginDialog*)> applyLanguage;
    // A line to the system log: each failed attempt, by the name tried.
    std::function<void(const LogText&)> AppendLog;

    bool changeLogin = false; // set by Change Login before showing the dialog
    bool found = false;
    LoginAttempts attempts;

    TLabel* EsLabel1;
    TLabel* Label1;
    TLabel* Label2;
    TEdit* edtLogin;
    TEdit* edtPassword;
    TBitBtn* btnDone;
    TBitBtn* btnCancel;
    TCheckBox* cbRememberLogin;
    TCheckBox* cbAutoLogin;
    QStatusBar* StatusBar;
    TLabel* lblLogin;
    TLabel* Form;

    void btnDoneClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    // The login attempt; `rememberedHash` stands in for the typed password.
    void attempt(int rememberedHash = -1);
    void fail();
    void copyLoginName();
    bool debugMarker() const;
    void restoreRemembered();
    void saveRemembered();

    LoginSession& session_;           // the program's, made before every window
    const MessageTable& messages_;    // the program's table, made before every window
    TextStore* remembered_ = nullptr; // the program's settings store, made before every window
    QString markerFolder_;
    QString rememberedHash_;
    // Who was logged in when the dialog was shown: Cancel goes back to them.
    int previousLogin_ = -1;
    QString previousKeyText_;
    bool previousKeyProtected_ = false;
};

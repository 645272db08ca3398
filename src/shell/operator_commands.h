#pragma once

#include <QString>
#include <optional>

class LoginDialog;
class PasswordManager;

// The operators' commands: the login at start-up, File › Change Login, and the
// password manager's three ways in. The window shows who is logged in.
class OperatorCommands {
public:
    OperatorCommands(LoginDialog& login, PasswordManager& passwords, const QString& systemLoginName);

    // The start-up login; the session's tag ("[SYSTEM]", "[ANNA]") when one was made.
    std::optional<QString> startupLogin();
    // Change Login; the logged-in panel's caption ("SYSTEM", "ANNA") when one was made.
    std::optional<QString> changeLogin();
    // Edit Own, Create New Login or Edit Existing Login, by the menu item's tag.
    void openPasswordManager(int mode);
    const QString& systemLoginName() const { return systemLoginName_; }

private:
    // The name typed, upper case; the dialog forgets it on closing unless it is remembered.
    QString typedName() const;
    bool isSystem(const QString& name) const;

    LoginDialog& login_;         // a child of the main window, which owns these commands
    PasswordManager& passwords_; // a child of the main window, which owns these commands
    QString systemLoginName_;
};

/*
 * Runs the login dialog at start-up and for a change of login, turns the accepted name into the
 * text that stands for the operator, and opens the password manager in a given mode.
 */
#include "operator_commands.h"

#include "login_dialog.h"
#include "password_manager.h"

#include "tedit.h"

OperatorCommands::OperatorCommands(LoginDialog& login, PasswordManager& passwords,
                                   const QString& systemLoginName)
    : login_(login), passwords_(passwords), systemLoginName_(systemLoginName) {}

QString OperatorCommands::typedName() const {
    return login_.edtLogin->text().toUpper();
}

bool OperatorCommands::isSystem(const QString& name) const {
    // The name has to be upper case already, as typedName() returns it; the stored one is raised
    // here, so a stored Admin matches a typed admin.
    return name == systemLoginName_.toUpper();
}

std::optional<QString> OperatorCommands::startupLogin() {
    if (login_.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString name = typedName();
    return isSystem(name) ? QStringLiteral("[SYSTEM]") : u'[' + name + u']';
}

std::optional<QString> OperatorCommands::changeLogin() {
    login_.changeLogin = true;
    if (login_.exec() != QDialog::Accepted)
        return std::nullopt;
    // Without brackets after a change.
    const QString name = typedName();
    return isSystem(name) ? QStringLiteral("SYSTEM") : name;
}

void OperatorCommands::openPasswordManager(int mode) {
    passwords_.OpenPasswordManager(mode);
}

#pragma once

#include <QString>

// Where each permission flag is named: the check box of the password manager
// that sets it, and that box's caption as the program is built with it.
namespace PermissionCaptions {

// The password manager's control for the flag ("CheckBox5", "cbEncryptionCode").
QString control(int flag);
// Its English caption; empty for a flag the password manager does not name.
QString design(int flag);
// The English caption of CheckBox<index + 1>.
QString boxCaption(int index);
// The section the password manager's captions are kept under in the text files.
inline QString form() {
    return QStringLiteral("Password");
}

} // namespace PermissionCaptions

/*
 * Finds the password manager's control name and English caption for a permission flag. One flag,
 * EncryptionCodeHolder, has a box of its own outside the numbered row, so control() and design()
 * deal with it first and send the other flags through boxIndex.
 */
#include "permission_captions.h"

#include "permissions.h"

#include <array>

namespace {

// The captions of CheckBox1 to CheckBox31. Flags 0 to 28 have the first 29 boxes;
// 29 has the encryption code's box; 30 and 31 are named by the last two, which
// are never shown.
const std::array<const char*, 31> kCaptions = {"Update Defaults",        "Initiate Communications",
                                               "Upload TO Panel",        "Download FROM Panel",
                                               "Panel Monitor",          "Override Outputs",
                                               "Override Bypass",        "Allow Arm",
                                               "Allow Disarm",           "Change Product Name",
                                               "Update Panel Clock",     "Get Events",
                                               "Allow Events Delete",    "Print Events",
                                               "Allow Events Save",      "Spare",
                                               "Change Company Name",    "View Configuration",
                                               "Change Configuration",   "Spare",
                                               "Print Configuration",    "Export Configuration",
                                               "Create/Modify Logins",   "Change Comms Configuration",
                                               "Allow Translation Menu", "Allow Multiple Languages",
                                               "View System Log",        "Clear System Log",
                                               "Change Encryption Code", "Allow Modem Configuration",
                                               "Allow Panel Change"};

} // namespace

namespace PermissionCaptions {

namespace {
// Closes the gap that flag 29 leaves in the row: 28 stays 28, while 30 becomes 29 and 31 becomes
// 30. Callers must sort out the holder flag beforehand, since it would share index 28.
int boxIndex(int flag) {
    return flag < EncryptionCodeHolder ? flag : flag - 1;
}
} // namespace

QString control(int flag) {
    if (flag == EncryptionCodeHolder)
        return QStringLiteral("cbEncryptionCode");
    // Box names count from 1, indexes from 0: flag 4 is CheckBox5 and flag 30 is CheckBox30.
    return QStringLiteral("CheckBox%1").arg(boxIndex(flag) + 1);
}

QString design(int flag) {
    if (flag == EncryptionCodeHolder)
        return QStringLiteral("Encryption Code");
    return boxCaption(boxIndex(flag));
}

QString boxCaption(int index) {
    // Indexes outside 0 to 30 give an empty text, so design() of flag 32 or of -1 is empty too.
    return index >= 0 && index < int(kCaptions.size()) ? QString::fromLatin1(kCaptions[size_t(index)])
                                                       : QString();
}

} // namespace PermissionCaptions

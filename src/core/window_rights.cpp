/*
 * Works out what a login may do in the windows from its permission flags. One table pairs each
 * right, held as a pointer to member, with the flags that grant it. Setting the rights and naming
 * the flags behind one of them both read this table, so the two answers cannot drift apart; a
 * right without a row would stay false and report no flags.
 */
#include "window_rights.h"

#include <utility>

namespace {

struct Grant {
    WindowRights::Right right;
    QList<Permission> flags; // any one of them
};

// Each right once, with the flags that grant it.
const std::vector<Grant>& grants() {
    using W = WindowRights;
    static const std::vector<Grant> table{
        {&W::print, {PrintConfiguration}},
        // Flag 20 alone no default login holds or can grant; whoever may save the
        // configuration may print it too.
        {&W::printReport, {PrintConfiguration, ChangeConfiguration}},
        {&W::printerSetup, {PrintConfiguration, PrintEvents}},
        {&W::changeNames, {ChangeProductName, ChangeCompanyName}},
        {&W::manageLogins, {CreateModifyLogins}},
        {&W::communications, {ChangeCommsConfiguration}},
        {&W::languageMenu, {AllowTranslationMenu, AllowMultipleLanguages}},
        {&W::translatorItems, {AllowTranslationMenu}},
        {&W::load, {ViewConfiguration, ChangeConfiguration}},
        {&W::newImage, {DownloadFromPanel, ChangeConfiguration}},
        {&W::save, {ChangeConfiguration}},
        {&W::resetController, {ChangeConfiguration}},
        {&W::link, {InitiateCommunications}},
        {&W::viewLog, {ViewSystemLog}},
        {&W::changeLog, {ClearSystemLog}},
        {&W::modemSource, {AllowModemConfiguration}},
        {&W::changeEncryptionCode, {ChangeEncryptionCode}},
    };
    return table;
}

} // namespace

// One listed flag is enough: ChangeConfiguration alone sets printReport, load, newImage, save and
// resetController, but not print.
WindowRights WindowRights::of(const Permissions& permissions) {
    WindowRights r;
    for (const Grant& g : grants())
        r.*g.right =
            std::any_of(g.flags.cbegin(), g.flags.cend(), [&](Permission p) { return permissions.has(p); });
    return r;
}

QList<Permission> WindowRights::grantedBy(Right right) {
    for (const Grant& g : grants())
        if (g.right == right)
            return g.flags;
    // An empty list means the right has no row in the table.
    return {};
}

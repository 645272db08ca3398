#include "window_rights.h"

#include "permissions.h"

WindowRights WindowRights::of(const Permissions& permissions) {
    const auto f = [&permissions](Permission p) { return permissions.has(p); };
    WindowRights r;
    r.print = f(PrintConfiguration);
    // Flag 20 alone no default login holds or can grant; whoever may save the
    // configuration may print it too.
    r.printReport = f(PrintConfiguration) || f(ChangeConfiguration);
    r.printerSetup = f(PrintConfiguration) || f(PrintEvents);
    r.changeNames = f(ChangeProductName) || f(ChangeCompanyName);
    r.manageLogins = f(CreateModifyLogins);
    r.communications = f(ChangeCommsConfiguration);
    r.languageMenu = f(AllowTranslationMenu) || f(AllowMultipleLanguages);
    r.translatorItems = f(AllowTranslationMenu);
    r.load = f(ViewConfiguration) || f(ChangeConfiguration);
    r.newImage = f(DownloadFromPanel) || f(ChangeConfiguration);
    r.save = f(ChangeConfiguration);
    r.resetController = f(ChangeConfiguration);
    r.link = f(InitiateCommunications);
    r.viewLog = f(ViewSystemLog);
    r.changeLog = f(ClearSystemLog);
    r.modemSource = f(AllowModemConfiguration);
    r.changeEncryptionCode = f(ChangeEncryptionCode);
    return r;
}

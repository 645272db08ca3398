#include "window_rights.h"

#include "permissions.h"

WindowRights WindowRights::of(const Permissions& permissions) {
    const auto f = [&permissions](int n) { return permissions.has(n); };
    WindowRights r;
    r.print = f(20);
    // Flag 20 alone no default login holds or can grant; whoever may save the
    // configuration may print it too.
    r.printReport = f(20) || f(18);
    r.printerSetup = f(20) || f(13);
    r.changeNames = f(9) || f(16);
    r.manageLogins = f(22);
    r.communications = f(23);
    r.languageMenu = f(24) || f(25);
    r.translatorItems = f(24);
    r.load = f(17) || f(18);
    r.newImage = f(3) || f(18);
    r.save = f(18);
    r.resetController = f(18);
    r.link = f(1);
    r.viewLog = f(26);
    r.changeLog = f(27);
    return r;
}

#pragma once

#include "login_list.h"

#include <QString>
#include <functional>

class TextStore;

// What REGFILE.INI says about the site, read the same way by the window and the
// command line: the system login, the site's code page and the system password
// an installer may leave there once.
class SiteSetup {
public:
    // [Settings] SystemLoginName, else the built-in name.
    static SystemLoginSettings systemLogin(TextStore& regFile);
    // [Settings] CodePage, else the one the user's locale implies. A value that is
    // no single-byte code page is ignored.
    static int codePage(TextStore& regFile);
    // The system password for a new site store: [Settings] SystemLoginPassword when
    // it is there, else `fallback`. The key is removed from the file at once, so it
    // is not left in a text file; `taken` is told when that happened.
    static QString takeSystemPassword(TextStore& regFile, const QString& fallback,
                                      const std::function<void()>& taken);
};

#pragma once

#include "log_text.h"

#include "login_list.h"

#include <QString>
#include <functional>

class MessageTable;
class TextStore;

// What REGFILE.INI says about the site, read the same way by the window and the
// command line: the system login, the site's code page and the system password
// an installer may leave there once.
class SiteSetup {
public:
    // The REGFILE.INI section every site setting lives in.
    static QString section() { return QStringLiteral("Settings"); }
    // [Settings] SystemLoginName, else the built-in name.
    static SystemLoginSettings systemLogin(TextStore& regFile);
    // [Settings] CodePage, else the one the user's locale implies. A value that is
    // no single-byte code page is ignored.
    static int codePage(TextStore& regFile);
    // The system password for new default logins: [Settings] SystemLoginPassword
    // when it is there, else `fallback`. Read only; see dropSystemPassword.
    static QString systemPassword(TextStore& regFile, const QString& fallback);
    // Removes [Settings] SystemLoginPassword once the site store holds its logins,
    // so the password is not left in a text file; `dropped` is told whether it
    // was used. A file that cannot be written keeps it until the next write.
    static void dropSystemPassword(TextStore& regFile, bool used,
                                   const std::function<void(bool used)>& dropped);
    // What is said while the system login keeps its factory password: only to
    // the system login itself, the one login that may change it (Edit Own);
    // empty for any other. The first time on a day it also goes to the log.
    static QString factoryPasswordWarning(TextStore& regFile, const LoginList& logins,
                                          const QString& systemName, const QString& loggedIn,
                                          const MessageTable& messages,
                                          const std::function<void(const LogText&)>& appendLog);
};

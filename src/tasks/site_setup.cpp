/*
 * Reads the site's settings from one section of a TextStore, with built-in or locale values where
 * a key gives nothing usable. The system password takes two calls: systemPassword() reads it, and
 * dropSystemPassword() later erases it from the file. The same section remembers the day the
 * factory password warning was last logged.
 */
#include "site_setup.h"

#include "ansi_codec.h"
#include "message_ids.h"
#include "message_table.h"
#include "text_store.h"

#include <QDate>

SystemLoginSettings SiteSetup::systemLogin(TextStore& regFile) {
    SystemLoginSettings s;
    s.name = regFile.readString(section(), QStringLiteral("SystemLoginName"), s.name).trimmed();
    return s;
}

int SiteSetup::codePage(TextStore& regFile) {
    const int fromLocale = AnsiCodec::codePageForLocale(AnsiCodec::environmentLocale());
    bool ok = false;
    const int set = regFile.readString(section(), QStringLiteral("CodePage")).trimmed().toInt(&ok);
    // Blank or non-numeric text leaves ok false, so the locale's page is used; so is it for a
    // number that is no site code page.
    return ok && AnsiCodec::isSiteCodePage(set) ? set : fromLocale;
}

namespace {
const QString passwordKey = QStringLiteral("SystemLoginPassword");
}

QString SiteSetup::systemPassword(TextStore& regFile, const QString& fallback) {
    // Read from the file as it is now, not as it was when the store was first loaded.
    regFile.reload();
    const QString password = regFile.readString(section(), passwordKey).trimmed();
    return password.isEmpty() ? fallback : password;
}

void SiteSetup::dropSystemPassword(TextStore& regFile, bool used,
                                   const std::function<void(bool used)>& dropped) {
    regFile.reload();
    if (!regFile.hasKey(section(), passwordKey))
        return;
    regFile.eraseKey(section(), passwordKey);
    // The key is already gone from the store in memory when save() throws, and `dropped` is then
    // not called.
    try {
        regFile.save();
        if (dropped)
            dropped(used);
    } catch (const std::exception&) {
        // Read-only here: it goes with the next write of REGFILE.INI, at exit.
    }
}

QString SiteSetup::factoryPasswordWarning(TextStore& regFile, const LoginList& logins,
                                          const QString& systemName, const QString& loggedIn,
                                          const MessageTable& messages,
                                          const std::function<void(const LogText&)>& appendLog) {
    if (loggedIn.compare(systemName, Qt::CaseInsensitive) != 0 || !logins.hasFactoryPassword(systemName))
        return {};
    const QString warning = messages.MessageText(Msg::FactoryPassword, {systemName});
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString key = QStringLiteral("FactoryPasswordLogged");
    // The stored day is compared as ISO text, so a new day logs once more. The warning itself is
    // returned every time.
    if (regFile.readString(section(), key) != today) {
        appendLog(warning);
        regFile.writeString(section(), key, today);
        regFile.save(); // a login rereads the file
    }
    return warning;
}

/*
 * Reads the site's settings from a text store and removes the system password from it. Reading and
 * removing are separate calls, so the key stays until dropSystemPassword runs, and both reload the
 * store before they look at it.
 */
#include "site_setup.h"

#include "ansi_codec.h"
#include "text_store.h"

SystemLoginSettings SiteSetup::systemLogin(TextStore& regFile) {
    SystemLoginSettings s;
    s.name = regFile.readString(section(), QStringLiteral("SystemLoginName"), s.name).trimmed();
    return s;
}

int SiteSetup::codePage(TextStore& regFile) {
    const int fromLocale = AnsiCodec::codePageForLocale(AnsiCodec::environmentLocale());
    bool ok = false;
    const int set = regFile.readString(section(), QStringLiteral("CodePage")).trimmed().toInt(&ok);
    // A missing or non-numeric entry leaves ok false; a number that is no site code page is
    // refused as well.
    return ok && AnsiCodec::isSiteCodePage(set) ? set : fromLocale;
}

namespace {
const QString passwordKey = QStringLiteral("SystemLoginPassword");
}

QString SiteSetup::systemPassword(TextStore& regFile, const QString& fallback) {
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
    try {
        regFile.save();
        // Reached only when save has not thrown, so a failed write is not reported as a removal.
        if (dropped)
            dropped(used);
    } catch (const std::exception&) {
        // Read-only here: it goes with the next write of REGFILE.INI, at exit.
    }
}

#include "site_setup.h"

#include "ansi_codec.h"
#include "text_store.h"

namespace {
const QString section = QStringLiteral("Settings");
}

SystemLoginSettings SiteSetup::systemLogin(TextStore& regFile) {
    SystemLoginSettings s;
    s.name = regFile.readString(section, QStringLiteral("SystemLoginName"), s.name).trimmed();
    return s;
}

int SiteSetup::codePage(TextStore& regFile) {
    const int fromLocale = AnsiCodec::codePageForLocale(AnsiCodec::environmentLocale());
    bool ok = false;
    const int set = regFile.readString(section, QStringLiteral("CodePage")).trimmed().toInt(&ok);
    return ok && AnsiCodec::isSiteCodePage(set) ? set : fromLocale;
}

QString SiteSetup::takeSystemPassword(TextStore& regFile, const QString& fallback,
                                      const std::function<void()>& taken) {
    const QString key = QStringLiteral("SystemLoginPassword");
    regFile.reload();
    if (!regFile.hasKey(section, key))
        return fallback;
    const QString password = regFile.readString(section, key).trimmed();
    regFile.eraseKey(section, key);
    try {
        regFile.save();
        if (taken)
            taken();
    } catch (const std::exception&) {
        // Read-only here: it goes with the next write of REGFILE.INI, at exit.
    }
    return password.isEmpty() ? fallback : password;
}

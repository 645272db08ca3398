#pragma once

#include <QString>
#include <cstdint>

class IniFile;

// The [LANGUAGE] header of a language file, as the Language menu lists it.
struct LanguageHeader {
    int32_t LCID = 0; // 0: not a language file
    QString Long;
    QString Short; // always usable as the start of a menu item's name

    // `baseName` names the files when the header's own code is empty or unusable.
    static LanguageHeader read(const IniFile& ini, const QString& baseName);
};

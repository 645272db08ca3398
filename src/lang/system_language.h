#pragma once

#include <QLocale>
#include <cstdint>

// The language identifier of a locale, as the language table numbers them:
// the exact country where the table has one (en_US is 1033), otherwise the
// language's main row, so that for example de_AT still finds German.
class SystemLanguage {
public:
    static int32_t lcidFor(const QLocale& locale);
    // The language of an identifier, for texts that come from elsewhere (Qt's
    // own dialogs); C for a language the table does not know.
    static QLocale localeFor(int32_t lcid);
    // The user's locale.
    static int32_t systemDefault();
};

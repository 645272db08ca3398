/*
 * Translates between Qt locales and the numeric language identifiers of the language table, and
 * finds the user's own identifier from the environment or, failing that, from Qt. The two
 * directions are not exact inverses, as several identifiers share one language.
 */
#include "system_language.h"

#include <QProcessEnvironment>

// The language chooses the case, and the territory matters only where a second number is given. So
// en_AU gives 2057 and fr_CA gives 1036. Apart from 1033 and 3073, each number returned here has a
// row in the table.
int32_t SystemLanguage::lcidFor(const QLocale& locale) {
    using L = QLocale;
    const L::Language language = locale.language();
    const L::Territory territory = locale.territory();
    switch (language) {
    case L::English:
        return territory == L::UnitedStates ? 1033 : 2057;
    case L::German:
        return territory == L::Switzerland ? 2055 : 1031;
    case L::French:
        return territory == L::Belgium ? 2060 : 1036;
    case L::Italian:
        return territory == L::Switzerland ? 2064 : 1040;
    case L::Spanish:
        return territory == L::Mexico ? 2058 : 3082;
    case L::Portuguese:
        return territory == L::Brazil ? 1046 : 2070;
    case L::Arabic:
        return 3073;
    case L::Afrikaans:
        return 1078;
    case L::Dutch:
        return 1043;
    case L::Finnish:
        return 1035;
    case L::Greek:
        return 1032;
    case L::Hebrew:
        return 1037;
    case L::Hungarian:
        return 1038;
    case L::Polish:
        return 1045;
    case L::Russian:
        return 1049;
    case L::Swedish:
        return 1053;
    case L::Thai:
        return 1054;
    default:
        return 1033; // no language row: the neutral US English identifier
    }
}

QLocale SystemLanguage::localeFor(int32_t lcid) {
    using L = QLocale;
    struct Row {
        int primary;
        L::Language language;
    };
    // The identifier's low ten bits name the language, the rest its country.
    static const Row rows[] = {{0x01, L::Arabic},     {0x07, L::German},   {0x08, L::Greek},
                               {0x09, L::English},    {0x0A, L::Spanish},  {0x0B, L::Finnish},
                               {0x0C, L::French},     {0x0D, L::Hebrew},   {0x0E, L::Hungarian},
                               {0x10, L::Italian},    {0x13, L::Dutch},    {0x15, L::Polish},
                               {0x16, L::Portuguese}, {0x19, L::Russian},  {0x1D, L::Swedish},
                               {0x1E, L::Thai},       {0x36, L::Afrikaans}};
    // For example 2055 is 0x807; its low ten bits are 7, which is German, just as for 1031.
    for (const Row& r : rows)
        if (r.primary == (lcid & 0x3FF)) {
            // Brazil is the one country carried over; other identifiers, 2070 among them, give the
            // language alone.
            if (lcid == 1046)
                return L(L::Portuguese, L::Brazil);
            return L(r.language);
        }
    return L::c();
}

int32_t SystemLanguage::systemDefault() {
    // LANGUAGE, LC_ALL, LC_MESSAGES, LANG: what the user reads messages in.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The first variable with a real locale wins; an empty one, "C" or "POSIX" passes the question
    // on to the next.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = env.value(QString::fromLatin1(name));
        if (!value.isEmpty() && value != QLatin1String("C") && value != QLatin1String("POSIX"))
            return lcidFor(QLocale(value.section(u'.', 0, 0)));
    }
    // Reached when none of the three names a language.
    return lcidFor(QLocale::system());
}

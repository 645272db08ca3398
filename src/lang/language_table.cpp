/*
 * Holds the fixed list of languages and derives from it the code page a language's texts are
 * stored in. codePageForLcid() finds the row of an identifier, takes its character set and hands
 * that to codePageForCharset(). An identifier without a row ends at 1252, apart from the Arabic
 * one handled by itself.
 */
#include "language_table.h"

// Built on the first call and unchanged after it, so references to rows stay good while the
// program runs. The language dialog fills its list in this order and uses one index for both, so
// the list must not be sorted on one side only.
const std::vector<LanguageEntry>& LanguageTable::entries() {
    static const std::vector<LanguageEntry> table = {
        {1078, QStringLiteral("Afrikaans"), QStringLiteral("AFR"), 1, QStringLiteral("Arial")},
        {1046, QStringLiteral("Portuguese (Brazilian)"), QStringLiteral("PTB"), 1, QStringLiteral("Arial")},
        {1043, QStringLiteral("Dutch"), QStringLiteral("NLD"), 1, QStringLiteral("Arial")},
        {2057, QStringLiteral("English"), QStringLiteral("ENG"), 1, QStringLiteral("Arial")},
        {1035, QStringLiteral("Finnish"), QStringLiteral("FIN"), 1, QStringLiteral("Arial")},
        {1036, QStringLiteral("French (Standard)"), QStringLiteral("FRA"), 1, QStringLiteral("Arial")},
        {2060, QStringLiteral("French (Belgian)"), QStringLiteral("FRB"), 1, QStringLiteral("Arial")},
        {1031, QStringLiteral("German Standard"), QStringLiteral("DEU"), 1, QStringLiteral("Arial")},
        {2055, QStringLiteral("German (Swiss)"), QStringLiteral("DES"), 1, QStringLiteral("Arial")},
        {1032, QStringLiteral("Greek"), QStringLiteral("ELL"), GreekCharset, QStringLiteral("Arial")},
        {1037, QStringLiteral("Hebrew"), QStringLiteral("HEB"), HebrewCharset, QStringLiteral("Arial Black")},
        {1038, QStringLiteral("Hungarian"), QStringLiteral("HUN"), 1, QStringLiteral("Arial")},
        {1040, QStringLiteral("Italian (Standard)"), QStringLiteral("ITA"), 1, QStringLiteral("Arial")},
        {16, QStringLiteral("Italian (OEM)"), QStringLiteral("ITO"), 1, QStringLiteral("Arial")},
        {2064, QStringLiteral("Italian (Swiss)"), QStringLiteral("ITS"), 1, QStringLiteral("Arial")},
        {2058, QStringLiteral("Spanish (Mexican)"), QStringLiteral("ESM"), 1, QStringLiteral("Arial")},
        {3082, QStringLiteral("Spanish (Modern)"), QStringLiteral("ESN"), 1, QStringLiteral("Arial")},
        {1034, QStringLiteral("Spanish (Standard)"), QStringLiteral("ESP"), 1, QStringLiteral("Arial")},
        {1045, QStringLiteral("Polish"), QStringLiteral("PLK"), 1, QStringLiteral("Arial")},
        {2070, QStringLiteral("Portuguese (Standard)"), QStringLiteral("PTG"), 1, QStringLiteral("Arial")},
        {1049, QStringLiteral("Russian"), QStringLiteral("RUS"), CyrillicCharset, QStringLiteral("Arial")},
        {1053, QStringLiteral("Swedish"), QStringLiteral("SVE"), 1, QStringLiteral("Arial")},
        {1054, QStringLiteral("Thai"), QStringLiteral("THA"), ThaiCharset, QStringLiteral("Tahoma")},
    };
    return table;
}

// Hands out a copy of the row, or nothing for an unknown identifier such as the 0 of a file
// without a header.
std::optional<LanguageEntry> LanguageTable::find(int32_t lcid) {
    for (const LanguageEntry& e : entries())
        if (e.LCID == lcid)
            return e;
    return std::nullopt;
}

int LanguageTable::codePageForCharset(uint8_t charset) {
    switch (charset) {
    case GreekCharset:
        return 1253;
    case HebrewCharset:
        return 1255;
    case ArabicCharset:
        return 1256;
    case CyrillicCharset:
        return 1251;
    case ThaiCharset:
        return 874;
    // The default character set, 1, has no case of its own and ends here, as does a set not named
    // above.
    default:
        return 1252;
    }
}

int LanguageTable::codePageForLcid(int32_t lcid) {
    // Answered before the lookup, because 3073 has no row and would otherwise end at 1252 instead
    // of 1256.
    if (lcid == 3073)
        return codePageForCharset(ArabicCharset);
    const auto entry = find(lcid);
    // For example 1049 has the Cyrillic set, 204, and gives 1251, while 1033 has no row and gives
    // 1252.
    return codePageForCharset(entry ? entry->Charset : DefaultCharset);
}

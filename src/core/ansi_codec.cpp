/*
 * Converts text to and from single-byte Windows code pages by table lookup. On the first use of a
 * code page, tableFor builds its two lookup tables with iconv and caches them for the life of the
 * program, under a mutex. encode, decode and canEncode then work on those tables one UTF-16 unit
 * or one byte at a time. The site codec is a single shared object, which starts from the
 * environment's locale and can be replaced by setSiteCodePage.
 */
#include "ansi_codec.h"

#include <QHash>
#include <QMutex>
#include <algorithm>
#include <array>
#include <iconv.h>
#include <map>
#include <memory>

namespace {

// One byte <-> one code point; built once per code page with iconv.
struct CodePageTable {
    // Indexed by the byte value, so a byte must be taken as unsigned before the lookup.
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
};

// A byte the code page leaves undefined is read as a private-use character, so
// it is written back unchanged but never taken for a letter that was typed.
constexpr char16_t UndefinedBase = 0xF700;

// The range 0xF700 to 0xF7FF, wide enough for a base plus any byte value.
bool isUndefinedStandIn(char16_t unit) {
    return unit >= UndefinedBase && unit <= UndefinedBase + 0xFF;
}

// Asks iconv for each of the 256 bytes by itself and records the character it gives. Returns null
// when iconv does not know the code page, so the caller has to supply another table.
std::unique_ptr<CodePageTable> buildTable(int codePage) {
    const QByteArray name = "WINDOWS-" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    auto table = std::make_unique<CodePageTable>();
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        // Puts the converter back into its starting state, so that a failed or held-back earlier
        // byte cannot affect this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Some converters hold a base letter back for a combining mark: flush it.
        if (r != static_cast<size_t>(-1))
            r = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        char16_t unit = b < 0x80 ? static_cast<char16_t>(b) : static_cast<char16_t>(UndefinedBase + b);
        // Exactly two bytes of output mean one UTF-16 unit, low byte first: AC 20 gives 0x20AC.
        // Any other length would not fit the table's one-unit entry, so the value set above stays.
        if (r != static_cast<size_t>(-1) && sizeof out - outLeft == 2)
            unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                         (static_cast<unsigned char>(out[1]) << 8));
        table->toUnicode[static_cast<size_t>(b)] = unit;
    }
    iconv_close(cd);
    // Runs downwards because a later insert replaces an earlier one: if two bytes give the same
    // character, the lower byte is the one written.
    for (int b = 255; b >= 0; --b)
        table->fromUnicode.insert(table->toUnicode[static_cast<size_t>(b)], static_cast<unsigned char>(b));
    return table;
}

// Returns the cached table of a code page and builds it on first use. The lock covers both lookup
// and building, so two threads cannot build or insert at once. An unknown code page gets the
// contents of 1252.
const CodePageTable& tableFor(int codePage) {
    static QMutex mutex;
    static std::map<int, std::unique_ptr<CodePageTable>> tables;
    QMutexLocker lock(&mutex);
    auto it = tables.find(codePage);
    if (it == tables.end()) {
        auto table = buildTable(codePage);
        if (!table)
            table = buildTable(1252);
        if (!table) { // no iconv data at all: fall back to Latin-1
            // With Latin-1 each byte value is its own code point, so the table needs no converter.
            table = std::make_unique<CodePageTable>();
            for (int b = 0; b < 256; ++b) {
                table->toUnicode[static_cast<size_t>(b)] = static_cast<char16_t>(b);
                table->fromUnicode.insert(static_cast<char16_t>(b), static_cast<unsigned char>(b));
            }
        }
        // Stored under the code page that was asked for, even if a fallback filled it, so the
        // failed attempt is not repeated on later calls.
        it = tables.emplace(codePage, std::move(table)).first;
    }
    // The reference may be used after the lock is released: entries are not erased or changed once
    // stored, and each table has its own heap allocation.
    return *it->second;
}

} // namespace

AnsiCodec::AnsiCodec(int codePage) : codePage_(codePage) {}

QByteArray AnsiCodec::encode(const QString& text) const {
    const CodePageTable& table = tableFor(codePage_);
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        auto it = table.fromUnicode.constFind(c.unicode());
        out.append(it == table.fromUnicode.cend() ? '?' : static_cast<char>(it.value()));
    }
    return out;
}

bool AnsiCodec::canEncode(QChar c) const {
    return !isUndefinedStandIn(c.unicode()) && tableFor(codePage_).fromUnicode.contains(c.unicode());
}

// True for an empty text, as there is no character to refuse.
bool AnsiCodec::canEncode(const QString& text) const {
    return std::all_of(text.cbegin(), text.cend(), [this](QChar c) { return canEncode(c); });
}

// Needs a length of zero or more and that many readable bytes; a zero byte is converted like any
// other and does not end the text.
QString AnsiCodec::decode(const char* bytes, qsizetype length) const {
    const CodePageTable& table = tableFor(codePage_);
    // The string starts uninitialised, so the loop has to write all of its units.
    QString out(length, Qt::Uninitialized);
    QChar* dst = out.data();
    // The cast to unsigned char matters where char is signed: byte 0xE9 would otherwise be the
    // index -23 instead of 233.
    for (qsizetype i = 0; i < length; ++i)
        dst[i] = QChar(table.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QString AnsiCodec::decode(const QByteArray& bytes) const {
    return decode(bytes.constData(), bytes.size());
}

// Opens a converter and closes it again, without building or caching a table.
bool AnsiCodec::isSupported(int codePage) {
    const QByteArray name = "WINDOWS-" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

const AnsiCodec& AnsiCodec::standard() {
    static const AnsiCodec codec(1252);
    return codec;
}

namespace {
// Created on first use from the environment's locale, so reading the site codec before
// setSiteCodePage gives a locale-based code page.
AnsiCodec& siteCodec() {
    static AnsiCodec codec(AnsiCodec::codePageForLocale(AnsiCodec::environmentLocale()));
    return codec;
}
} // namespace

const AnsiCodec& AnsiCodec::site() {
    return siteCodec();
}

// Assigns into the shared object, so references already got from site() use the new code page too.
// A number outside siteCodePages(), such as 932, becomes 1252.
void AnsiCodec::setSiteCodePage(int codePage) {
    siteCodec() = AnsiCodec(isSiteCodePage(codePage) ? codePage : 1252);
}

// Contains all the results codePageForLocale can give, so a code page derived from the locale
// passes isSiteCodePage.
QList<int> AnsiCodec::siteCodePages() {
    return {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};
}

bool AnsiCodec::isSiteCodePage(int codePage) {
    return siteCodePages().contains(codePage);
}

// A variable that is set but empty is passed over like an unset one. With none of them filled the
// result is a null string, for which codePageForLocale gives 1252.
QString AnsiCodec::environmentLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

int AnsiCodec::codePageForLocale(const QString& localeName) {
    // "sr_RS@latin.UTF-8": language, region, then the modifiers that matter.
    const QString name = localeName.toLower();
    // Cutting at all three separators handles names without a region: "el.UTF-8" and "uz@cyrillic"
    // give "el" and "uz".
    const QString language = name.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0);
    const bool latin = name.contains(QLatin1String("@latin"));
    const bool cyrillic = name.contains(QLatin1String("@cyrillic"));
    struct Entry {
        const char* language;
        int codePage;
    };
    // Double-byte code pages (Chinese, Japanese, Korean) cannot hold one character
    // per byte; those locales keep 1252.
    static const Entry table[] = {
        {"th", 874},  {"cs", 1250}, {"hr", 1250}, {"hu", 1250}, {"pl", 1250},  {"ro", 1250}, {"sk", 1250},
        {"sl", 1250}, {"sq", 1250}, {"bs", 1250}, {"ru", 1251}, {"uk", 1251},  {"be", 1251}, {"bg", 1251},
        {"mk", 1251}, {"kk", 1251}, {"ky", 1251}, {"tt", 1251}, {"mn", 1251},  {"ba", 1251}, {"tg", 1251},
        {"el", 1253}, {"tr", 1254}, {"az", 1254}, {"uz", 1254}, {"he", 1255},  {"iw", 1255}, {"ar", 1256},
        {"fa", 1256}, {"ur", 1256}, {"ps", 1256}, {"ug", 1256}, {"ckb", 1256}, {"et", 1257}, {"lv", 1257},
        {"lt", 1257}, {"vi", 1258},
    };
    // Serbian is written in both scripts and has no table row: Cyrillic is assumed unless the name
    // says @latin.
    if (language == QLatin1String("sr"))
        return latin ? 1250 : 1251;
    // Must come before the table, whose rows for these two languages give the Turkish code page
    // 1254 for their Latin script.
    if (cyrillic && (language == QLatin1String("uz") || language == QLatin1String("az")))
        return 1251;
    // The whole language code is compared, so "ckb" matches its own row and is not mistaken for a
    // shorter one. Names without a row, such as "C", end at 1252.
    for (const Entry& e : table) {
        if (language == QLatin1String(e.language))
            return e.codePage;
    }
    return 1252;
}

#include "ansi_codec.h"

#include <QHash>
#include <QMutex>
#include <array>
#include <iconv.h>
#include <map>
#include <memory>

namespace {

// One byte <-> one code point; built once per code page with iconv.
struct CodePageTable {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
};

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
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Some converters hold a base letter back for a combining mark: flush it.
        if (r != static_cast<size_t>(-1))
            r = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        char16_t unit = static_cast<char16_t>(b); // undefined bytes keep their value, so they round-trip
        if (r != static_cast<size_t>(-1) && sizeof out - outLeft == 2)
            unit = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                         (static_cast<unsigned char>(out[1]) << 8));
        table->toUnicode[static_cast<size_t>(b)] = unit;
    }
    iconv_close(cd);
    for (int b = 255; b >= 0; --b)
        table->fromUnicode.insert(table->toUnicode[static_cast<size_t>(b)], static_cast<unsigned char>(b));
    return table;
}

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
            table = std::make_unique<CodePageTable>();
            for (int b = 0; b < 256; ++b) {
                table->toUnicode[static_cast<size_t>(b)] = static_cast<char16_t>(b);
                table->fromUnicode.insert(static_cast<char16_t>(b), static_cast<unsigned char>(b));
            }
        }
        it = tables.emplace(codePage, std::move(table)).first;
    }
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

QString AnsiCodec::decode(const char* bytes, qsizetype length) const {
    const CodePageTable& table = tableFor(codePage_);
    QString out(length, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < length; ++i)
        dst[i] = QChar(table.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

QString AnsiCodec::decode(const QByteArray& bytes) const {
    return decode(bytes.constData(), bytes.size());
}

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

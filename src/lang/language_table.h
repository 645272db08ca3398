#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// One language the program knows: its locale identifier, display name, file
// code, character set and font.
struct LanguageEntry {
    int32_t LCID = 0;
    QString Name;
    QString Code;
    uint8_t Charset = 1;
    QString FontName;
};

class LanguageTable {
public:
    static constexpr uint8_t DefaultCharset = 1;
    static constexpr uint8_t GreekCharset = 161;
    static constexpr uint8_t HebrewCharset = 177;
    static constexpr uint8_t ArabicCharset = 178;
    static constexpr uint8_t CyrillicCharset = 204;
    static constexpr uint8_t ThaiCharset = 222;
    static constexpr int32_t EnglishLcid = 2057;

    // The 23 rows in table order.
    static const std::vector<LanguageEntry>& entries();
    static std::optional<LanguageEntry> find(int32_t lcid);

    // The 8-bit code page a character set's texts are written in.
    static int codePageForCharset(uint8_t charset);
    // The code page for a language identifier (Arabic, Egypt is known without a row).
    static int codePageForLcid(int32_t lcid);
};

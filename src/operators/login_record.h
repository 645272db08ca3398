#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

// One operator login as stored in the site store: 141 bytes, little-endian
struct LoginRecord {
    static constexpr int Size = 141;
    static constexpr int MaxName = 100;
    static constexpr uint16_t FormatMarker = 100;
    static constexpr int PermissionCount = 32;

    uint8_t nameLength = 0;
    std::array<uint8_t, MaxName> name{};
    uint16_t formatMarker = FormatMarker;
    uint16_t passwordHash = 0;
    std::array<uint8_t, PermissionCount> permissions{};
    uint32_t link = 0; // meaningless on disk; written as 0

    QString nameText() const;
    void setName(const QString& text); // cut to 100 characters
    bool has(int flag) const { return flag >= 0 && flag < PermissionCount && permissions[size_t(flag)] != 0; }
    void set(int flag, bool on) {
        if (flag >= 0 && flag < PermissionCount)
            permissions[size_t(flag)] = on ? 1 : 0;
    }

    QByteArray toBytes() const;
    // Exactly Size bytes in; a name length above 100 is cut to 100.
    static LoginRecord fromBytes(const char* bytes);
};

// The 16-bit password hash: CRC-16/MCRF4XX of the text with A-Z folded to
// lower case and every byte of 0x20 or less left out.
uint16_t PasswordHash(const QString& text);
// Four upper-case hexadecimal digits.
QString HashText(uint16_t hash);

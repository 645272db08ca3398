/*
 * Maps one login record to and from its fixed 141 bytes and computes the password hash kept in it.
 * Name bytes are in the site's code page, so AnsiCodec stands between them and QString on every
 * read and write of the name.
 */
#include "login_record.h"

#include "ansi_codec.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

QString LoginRecord::nameText() const {
    const int n = std::min<int>(nameLength, MaxName);
    return AnsiCodec::site().decode(reinterpret_cast<const char*>(name.data()), n);
}

void LoginRecord::setName(const QString& text) {
    const QByteArray bytes = AnsiCodec::site().encode(text.left(MaxName));
    // Without this, the end of a longer earlier name would stay in the stored bytes.
    name.fill(0);
    std::copy(bytes.cbegin(), bytes.cend(), name.begin());
    nameLength = uint8_t(bytes.size());
}

// Offsets: length 0, name 1 to 100, marker 101, hash 103, permissions 105 to 136, link 137 to 140.
// fromBytes must use the same ones.
QByteArray LoginRecord::toBytes() const {
    QByteArray out(Size, '\0');
    char* p = out.data();
    p[0] = char(nameLength);
    std::memcpy(p + 1, name.data(), MaxName);
    qToLittleEndian<quint16>(formatMarker, p + 101);
    qToLittleEndian<quint16>(passwordHash, p + 103);
    std::memcpy(p + 105, permissions.data(), PermissionCount);
    qToLittleEndian<quint32>(0, p + 137);
    return out;
}

LoginRecord LoginRecord::fromBytes(const char* p) {
    LoginRecord e;
    e.nameLength = std::min<uint8_t>(uint8_t(p[0]), MaxName);
    std::memcpy(e.name.data(), p + 1, MaxName);
    e.formatMarker = qFromLittleEndian<quint16>(p + 101);
    e.passwordHash = qFromLittleEndian<quint16>(p + 103);
    std::memcpy(e.permissions.data(), p + 105, PermissionCount);
    e.link = 0;
    return e;
}

// Works through each byte low nibble first. For "A", folded to 0x61, 0xFFFF becomes 0xE8F1 after
// nibble 1 and 0x7D08 after nibble 6. Changing any step makes stored hashes stop matching.
uint16_t PasswordHash(const QString& text) {
    const QByteArray bytes = AnsiCodec::site().encode(text);
    uint16_t crc = 0xFFFF;
    for (char c : bytes) {
        // Unsigned, so bytes from 0x80 up are not mistaken for negative values and skipped below.
        uint8_t b = uint8_t(c);
        if (b >= 'A' && b <= 'Z')
            b = uint8_t(b + ('a' - 'A'));
        if (b <= 0x20)
            continue;
        for (uint8_t nibble : {uint8_t(b & 0x0F), uint8_t(b >> 4)})
            crc = uint16_t((crc >> 4) ^ (((crc ^ nibble) & 0x0F) * 0x1081));
    }
    return crc;
}

QString HashText(uint16_t hash) {
    // Padded to four digits: 0x2A gives "002A".
    return QStringLiteral("%1").arg(hash, 4, 16, QLatin1Char('0')).toUpper();
}

/*
 * Converts the site's logins to and from their stored bytes, checks such bytes for damage, looks
 * up a login and fills a new store. The layout is three 101-byte texts, a four-byte little-endian
 * count at offset 303 and 141-byte records from offset 307. fromBytes reads what it can, while
 * damage() judges the same bytes strictly, so a caller that must refuse a bad store has to ask
 * damage() itself.
 */
#include "login_list.h"

#include "ansi_codec.h"
#include "file_key.h"

#include <QtEndian>
#include <algorithm>

namespace {

// One length byte, up to 100 text bytes, then zeros: "ABC" becomes 3, the three letters and 97
// zeros.
void putText(QByteArray& out, const QByteArray& text) {
    QByteArray field(101, '\0');
    const qsizetype n = std::min<qsizetype>(text.size(), 100);
    field[0] = char(n);
    std::copy_n(text.cbegin(), n, field.begin() + 1);
    out += field;
}

QByteArray getText(const char* p) {
    // The unsigned cast matters where char is signed: a length byte of 200 would become -56, and
    // QByteArray takes a negative size to mean zero-terminated text. Here it is cut to 100.
    return QByteArray(p + 1, std::min<int>(uint8_t(p[0]), 100));
}

} // namespace

QByteArray LoginList::toBytes() const {
    QByteArray out;
    out.reserve(PreferencesHeader::Size + LoginRecord::Size * qsizetype(records.size()));
    putText(out, header.companyName);
    putText(out, header.productName);
    putText(out, header.productVersion);
    char count[4];
    qToLittleEndian<qint32>(qint32(records.size()), count);
    out.append(count, 4);
    for (const LoginRecord& e : records)
        out += e.toBytes();
    return out;
}

std::optional<LoginList> LoginList::fromBytes(const QByteArray& bytes) {
    if (bytes.size() < PreferencesHeader::Size)
        return std::nullopt;
    LoginList list;
    const char* p = bytes.constData();
    list.header.companyName = getText(p);
    list.header.productName = getText(p + 101);
    list.header.productVersion = getText(p + 202);
    const qint32 count = qFromLittleEndian<qint32>(p + 303);
    const qsizetype available = (bytes.size() - PreferencesHeader::Size) / LoginRecord::Size;
    // With 600 bytes, 293 follow the header, which is room for 2 whole records; a count of 5 is
    // cut to 2 and a negative one to 0.
    const qsizetype n = std::clamp<qsizetype>(count, 0, available);
    list.records.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i)
        list.records.push_back(LoginRecord::fromBytes(p + PreferencesHeader::Size + i * LoginRecord::Size));
    return list;
}

LoginList::Damage LoginList::damage(const QByteArray& bytes) {
    if (bytes.size() < PreferencesHeader::Size)
        return Damage::TooShort;
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData() + 303);
    if (count < 0)
        return Damage::NegativeCount;
    if (count == 0)
        return Damage::NoLogins;
    // A count of 1 needs 448 bytes; 447 is too short. Extra bytes at the end are accepted.
    if ((bytes.size() - PreferencesHeader::Size) / LoginRecord::Size < count)
        return Damage::TooShort;
    return Damage::None;
}

// The first record of that name decides; an unknown name gives false.
bool LoginList::hasFactoryPassword(const QString& name) const {
    const uint16_t factory = PasswordHash(SystemLoginSettings().password);
    for (const LoginRecord& e : records)
        if (e.nameText().compare(name, Qt::CaseInsensitive) == 0)
            return e.passwordHash == factory;
    return false;
}

// The index returned is the one LoginSession::setCurrent takes. Of two records with the same name,
// the second is found when only its hash fits. The search stops at the match, so later records do
// not touch the key.
int LoginList::CheckLogin(const QString& name, uint16_t hash, FileKey& key) const {
    for (size_t i = 0; i < records.size(); ++i) {
        const LoginRecord& e = records[i];
        if (QString::localeAwareCompare(e.nameText().toUpper(), name.toUpper()) == 0 &&
            e.passwordHash == hash)
            return int(i);
        if (isSecurityName(e.nameText())) {
            key.text = e.passwordHash == 0 ? QString() : HashText(e.passwordHash);
            key.isProtected = e.passwordHash != 0;
        }
    }
    return -1;
}

void LoginList::DefaultLogins(const QString& companyName, const QString& productName,
                              const QString& productVersion, const SystemLoginSettings& system,
                              FileKey& key) {
    const AnsiCodec& codec = AnsiCodec::site();
    // Cut after encoding, because the stored limit is in bytes.
    header.companyName = codec.encode(companyName).left(100);
    header.productName = codec.encode(productName).left(100);
    header.productVersion = codec.encode(productVersion).left(100);
    key.text.clear();
    records.clear();

    // Its hash stays 0, which CheckLogin turns into an empty, unprotected key. It stands first so
    // that a search for the login after it passes it.
    LoginRecord security;
    security.setName(QStringLiteral("SECURITY"));
    security.set(29, true);
    records.push_back(security);

    LoginRecord login;
    login.setName(system.name);
    login.passwordHash = PasswordHash(system.password);
    // Flags left out stay off, such as 4 (Panel Monitor) and 21 (Export Configuration).
    for (int flag : {0, 1, 2, 3, 16, 17, 18, 22, 23, 24, 25, 26, 27, 28, 29})
        login.set(flag, true);
    records.push_back(login);
}

#pragma once

#include "login_record.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct FileKey;

// Informational header of the stored logins: three texts of at most 100 bytes.
struct PreferencesHeader {
    static constexpr int Size = 307;
    QByteArray companyName;
    QByteArray productName;
    QByteArray productVersion;
};

// The name and password of the built-in system login; an installation may
// override both (see the README).
struct SystemLoginSettings {
    QString name = QStringLiteral("DODIVEV");
    QString password = QStringLiteral("wombat");
};

// The site's logins in store order. The stored record count is always the
// number of records here.
class LoginList {
public:
    PreferencesHeader header;
    std::vector<LoginRecord> records;

    bool isEmpty() const { return records.empty(); }
    int count() const { return int(records.size()); }

    // The "preferences" inner file: header, count, records.
    QByteArray toBytes() const;
    // Reads only whole records that are really there, whatever the count says.
    // Nothing when not even the header is there.
    static std::optional<LoginList> fromBytes(const QByteArray& bytes);

    // What is wrong with a stored list, if anything: a store that says so is
    // refused, never replaced, or the factory password would work again.
    enum class Damage { None, TooShort, NegativeCount, NoLogins };
    static Damage damage(const QByteArray& bytes);

    // The first record with this name (ignoring case) and hash, or -1. Every
    // "SECURITY" record passed on the way sets the file key.
    int CheckLogin(const QString& name, uint16_t hash, FileKey& key) const;
    // Whether the login of this name still has the password a new site store gives it.
    bool hasFactoryPassword(const QString& name) const;

    // A new store's contents: the "SECURITY" record and the system login.
    void DefaultLogins(const QString& companyName, const QString& productName, const QString& productVersion,
                       const SystemLoginSettings& system, FileKey& key);

    static bool isSecurityName(const QString& name) { return name.toUpper() == QLatin1String("SECURITY"); }
};

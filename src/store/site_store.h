#pragma once

#include "compound_file.h"
#include "login_list.h"

#include <functional>
#include <optional>

struct FileKey;

// A store that exists but holds no whole login list. It is kept as it is and
// refused: defaults written over it would bring the factory password back.
class DamagedSiteStore : public StoreError {
public:
    enum class Reason { ListMissing, TooShort, NegativeCount, NoLogins };
    DamagedSiteStore(const QString& fileName, Reason reason);
    const QString& fileName() const { return fileName_; }
    Reason reason() const { return reason_; }

private:
    QString fileName_;
    Reason reason_;
};

// The site store: ProgramName + ".CF" in the current folder, holding the
// logins in the inner file "preferences" of the directory named after the program.
class SiteStore {
public:
    struct Identity { // from the program's version information, for new stores
        QString companyName;
        QString productName;
        QString productVersion;
    };

    SiteStore(QString programName, Identity identity, SystemLoginSettings system);

    // Opens or creates the store (a new one is logged) and reads the logins.
    // A new store is made whole, with its default logins, before it appears;
    // only a missing or empty file is made new.
    void OpenSiteStore(const std::function<void(const QString&)>& appendLog, FileKey& key);
    // Fills the list from "preferences"; does nothing when it is filled
    // already. Throws DamagedSiteStore when the list is missing or not whole.
    void ReadLogins(FileKey& key);
    // Replaces "preferences" in one transaction.
    void WriteLogins();

    LoginList logins;
    // The system login's password, asked for only when the default logins
    // are made; without it the built-in one is used.
    std::function<QString()> systemPassword;
    QString fileName() const { return programName_ + QStringLiteral(".CF"); }
    // Whether the logins read last are new defaults (made with systemPassword).
    bool madeDefaults() const { return madeDefaults_; }

private:
    void makeDefaultLogins(FileKey& key);
    void writeLogins(CompoundFile& store) const;

    QString programName_;
    Identity identity_;
    SystemLoginSettings system_;
    std::optional<CompoundFile> store_;
    bool madeDefaults_ = false;
};

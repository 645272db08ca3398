/*
 * Opens or creates the site's store and moves the login list between it and memory. OpenSiteStore
 * clears away an empty leftover, then either opens the file and reads it, or builds default logins
 * and creates the file with them already inside. Reads and writes both use the directory named
 * after the program. OpenSiteStore has to come first, because the other calls use the open store
 * without testing for it.
 */
#include "site_store.h"

#include "file_key.h"

#include <QFile>
#include <QFileInfo>

DamagedSiteStore::DamagedSiteStore(const QString& fileName, Reason reason)
    : StoreError(QStringLiteral("%1: no whole login list").arg(fileName)), fileName_(fileName),
      reason_(reason) {}

SiteStore::SiteStore(QString programName, Identity identity, SystemLoginSettings system)
    : programName_(std::move(programName)), identity_(std::move(identity)), system_(std::move(system)) {}

void SiteStore::OpenSiteStore(const std::function<void(const QString&)>& appendLog, FileKey& key) {
    store_.reset();
    madeDefaults_ = false;
    // A store an older build began but never finished holds nothing to keep.
    if (CompoundFile::holdsNothing(fileName()))
        QFile::remove(fileName());
    if (QFileInfo::exists(fileName())) {
        store_.emplace(CompoundFile::Open(fileName()));
        ReadLogins(key);
        return;
    }
    // The default logins go in before the store is put in place, so no start
    // ever finds a store without them.
    makeDefaultLogins(key);
    try {
        // store_ is still empty while the callback runs, so the callback writes to the store it is
        // handed instead of calling WriteLogins.
        store_.emplace(CompoundFile::Create(fileName(), programName_, 512,
                                            [this](CompoundFile& made) { writeLogins(made); }));
    } catch (const StoreError&) {
        if (!QFileInfo::exists(fileName()))
            throw;
        // Another VX3 program made it first: its logins are the site's.
        logins = LoginList();
        madeDefaults_ = false;
        store_.emplace(CompoundFile::Open(fileName()));
        // The list was emptied above because ReadLogins returns at once for a filled one and would
        // have kept the defaults.
        ReadLogins(key);
        return;
    }
    if (appendLog)
        appendLog(QStringLiteral("------------- New CF File Created ---------------"));
}

void SiteStore::ReadLogins(FileKey& /*key*/) {
    if (!logins.isEmpty())
        return;
    store_->SetCurrentDirectory(QStringLiteral("\\") + programName_); // errors go to the caller
    if (!store_->fileExists(QStringLiteral("preferences")))
        throw DamagedSiteStore(fileName(), DamagedSiteStore::Reason::ListMissing);
    const QByteArray bytes = store_->OpenFile(QStringLiteral("preferences"));
    // This check comes before the result of fromBytes is dereferenced below; each kind of damage
    // named here leaves by a throw.
    switch (LoginList::damage(bytes)) {
    case LoginList::Damage::None:
        break;
    case LoginList::Damage::TooShort:
        throw DamagedSiteStore(fileName(), DamagedSiteStore::Reason::TooShort);
    case LoginList::Damage::NegativeCount:
        throw DamagedSiteStore(fileName(), DamagedSiteStore::Reason::NegativeCount);
    case LoginList::Damage::NoLogins:
        throw DamagedSiteStore(fileName(), DamagedSiteStore::Reason::NoLogins);
    }
    logins = *LoginList::fromBytes(bytes);
}

void SiteStore::makeDefaultLogins(FileKey& key) {
    // Working on a copy keeps the password obtained here out of system_.
    SystemLoginSettings system = system_;
    if (systemPassword)
        system.password = systemPassword();
    madeDefaults_ = true;
    logins.DefaultLogins(identity_.companyName, identity_.productName, identity_.productVersion, system, key);
}

void SiteStore::WriteLogins() {
    writeLogins(*store_);
}

void SiteStore::writeLogins(CompoundFile& store) const {
    store.SetCurrentDirectory(QStringLiteral("\\") + programName_);
    const QByteArray bytes = logins.toBytes();
    // Delete and add share one transaction, so a failed add leaves the old list in place.
    store.transaction([&] {
        if (store.fileExists(QStringLiteral("preferences")))
            store.DeleteFile(QStringLiteral("preferences"));
        store.AddFile(QStringLiteral("preferences"), bytes);
    });
}

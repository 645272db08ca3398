#include "site_store.h"

#include "file_key.h"

#include <QFileInfo>

SiteStore::SiteStore(QString programName, Identity identity, SystemLoginSettings system)
    : programName_(std::move(programName)), identity_(std::move(identity)), system_(std::move(system)) {}

void SiteStore::OpenSiteStore(const std::function<void(const QString&)>& appendLog, FileKey& key) {
    store_.reset();
    if (QFileInfo::exists(fileName())) {
        store_.emplace(CompoundFile::Open(fileName()));
    } else {
        store_.emplace(CompoundFile::Create(fileName(), programName_, 512));
        if (appendLog)
            appendLog(QStringLiteral("------------- New CF File Created ---------------"));
    }
    ReadLogins(key);
}

void SiteStore::ReadLogins(FileKey& key) {
    if (!logins.isEmpty())
        return;
    store_->SetCurrentDirectory(QStringLiteral("\\") + programName_); // errors go to the caller
    std::optional<LoginList> read;
    try {
        read = LoginList::fromBytes(store_->OpenFile(QStringLiteral("preferences")));
    } catch (const StoreError&) {
        read.reset();
    }
    if (read && !read->isEmpty()) {
        logins = std::move(*read);
        return;
    }
    SystemLoginSettings system = system_;
    if (systemPassword)
        system.password = systemPassword();
    logins.DefaultLogins(identity_.companyName, identity_.productName, identity_.productVersion, system, key);
    WriteLogins();
}

void SiteStore::WriteLogins() {
    store_->SetCurrentDirectory(QStringLiteral("\\") + programName_);
    const QByteArray bytes = logins.toBytes();
    store_->transaction([&] {
        if (store_->fileExists(QStringLiteral("preferences")))
            store_->DeleteFile(QStringLiteral("preferences"));
        store_->AddFile(QStringLiteral("preferences"), bytes);
    });
}

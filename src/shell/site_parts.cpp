/*
 * Puts together the objects that work on a site and then opens its store. make takes the system
 * login from the site settings, derives the log and the store from the program folder and name,
 * and builds the session on the store's logins, so the store has to be made before the session.
 * openStore is given that store and session, turns a damaged store into an AppError with a
 * readable text, and removes the system password from the settings only after the store has
 * opened.
 */
#include "site_parts.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "login_session.h"
#include "message_ids.h"
#include "message_table.h"
#include "site_setup.h"
#include "site_store.h"
#include "system_log.h"
#include "text_stores.h"
#include "version_info.h"

SiteParts SiteParts::make(const QString& programFolder, const QString& programName, TextStores& texts,
                          const MessageTable& messages, MessagePresenter& presenter, bool stamped) {
    SiteParts parts;
    parts.system = SiteSetup::systemLogin(texts.siteSettings);
    parts.log = std::make_unique<SystemLog>(messages, presenter, AnsiCodec::site());
    // The name is joined straight to the folder, so programFolder has to end in a separator:
    // "/site/" and "DOOR" give "/site/DOOR.LOG", while "/site" would give "/siteDOOR.LOG".
    parts.log->setPath(programFolder + programName + QStringLiteral(".LOG"));
    const VersionInfo version = stamped ? VersionInfo::built() : VersionInfo{};
    parts.store = std::make_unique<SiteStore>(
        programName, SiteStore::Identity{version.companyName, version.productName, version.productVersion},
        parts.system);
    // A password set by the installer is used once, when the store's default
    // logins are made; it is removed from the file once they are stored.
    parts.store->systemPassword = [&texts, fallback = parts.system.password] {
        // The settings are read when the store calls this, not while make runs. texts is held by
        // reference, the fallback as a copy.
        return SiteSetup::systemPassword(texts.siteSettings, fallback);
    };
    parts.session = std::make_unique<LoginSession>(parts.store->logins);
    return parts;
}

void SiteParts::openStore(SiteStore& store, LoginSession& session, TextStores& texts,
                          const MessageTable& messages,
                          const std::function<void(const LogText&)>& appendLog) {
    try {
        store.OpenSiteStore(appendLog, session.fileKey);
    } catch (const DamagedSiteStore& e) {
        // NoLogins leaves the switch for the return below it, so the lambda gives a message on
        // every path.
        const Msg::Id why = [&] {
            switch (e.reason()) {
            case DamagedSiteStore::Reason::ListMissing:
                return Msg::StoreListMissing;
            case DamagedSiteStore::Reason::TooShort:
                return Msg::StoreListTooShort;
            case DamagedSiteStore::Reason::NegativeCount:
                return Msg::StoreNegativeCount;
            case DamagedSiteStore::Reason::NoLogins:
                break;
            }
            return Msg::StoreNoLogins;
        }();
        // Leaving here skips the password removal below, so the key stays in the settings for the
        // next attempt.
        throw AppError(
            messages.MessageText(Msg::SiteStoreDamaged, {e.fileName(), messages.MessageText(why)}));
    }
    SiteSetup::dropSystemPassword(texts.siteSettings, store.madeDefaults(), [&](bool used) {
        appendLog(messages.logText(used ? Msg::SystemPasswordTaken : Msg::SystemPasswordNotUsed));
    });
}

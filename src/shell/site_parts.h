#pragma once

#include "log_text.h"

#include "login_list.h"

#include <QString>
#include <functional>
#include <memory>

class LoginSession;
class MessagePresenter;
class MessageTable;
class SiteStore;
class SystemLog;
class TextStores;

// What the window and the command line both work on at a site, made in one
// place: the system log, the site store with the system login's settings, and
// the login session on its logins. The caller keeps them; its text stores and
// message table must outlive them.
struct SiteParts {
    SystemLoginSettings system;
    std::unique_ptr<SystemLog> log;
    std::unique_ptr<SiteStore> store;
    std::unique_ptr<LoginSession> session;

    // `stamped`: the store carries this build's maker, name and version.
    static SiteParts make(const QString& programFolder, const QString& programName, TextStores& texts,
                          const MessageTable& messages, MessagePresenter& presenter, bool stamped = true);

    // Opens the store (made with the default logins when it is new), then takes a
    // system password out of the site settings, saying whether it was used.
    static void openStore(SiteStore& store, LoginSession& session, TextStores& texts,
                          const MessageTable& messages, const std::function<void(const LogText&)>& appendLog);
};

#pragma once

#include "image_comparison.h"
#include "login_list.h"
#include "message_list_holder.h"
#include "message_table.h"
#include "text_stores.h"
#include "transfer_options.h"

#include <QSettings>
#include <memory>

class ConfigurationFiles;
class LoginSession;
class MessagePresenter;
class PortTable;
class SiteStore;
class SystemLog;

// The program's site without its window: the program folder and its text
// stores, the message table in the language in use, the system log, the site
// store with its logins, the per-user link settings and port table, and the
// transfer options. The command line works through it with the program's own
// files, so a file or a log line written by one is the other's too.
class CliSite {
public:
    static constexpr auto ProgramName = "VX3";

    CliSite(const QString& programFolder, MessagePresenter& presenter);
    ~CliSite();

    QString folder; // ends with '/'
    TextStores dmod;
    MessageTable messages;
    SystemLoginSettings system;
    TransferOptions options;
    std::unique_ptr<SystemLog> log;
    std::unique_ptr<QSettings> linkStore;
    std::unique_ptr<PortTable> ports;
    std::unique_ptr<SiteStore> store;
    std::unique_ptr<LoginSession> session;
    std::unique_ptr<ConfigurationFiles> files;

    QString text(Msg::Id message, const QStringList& args = {}) const {
        return messages.MessageText(message, args);
    }
    // One line to the system log. Throws FileError when it cannot be written.
    void appendLog(const LogText& line);
    // Opens the site store (made with the default logins when it is new) and reads the logins.
    void openStore();
    // A caption of the main window's control in the language in use, else the
    // shipped English one.
    QString caption(const QString& control) const;
    // A permission flag's name as the password manager shows it, in the language in use.
    QString permissionName(int flag) const;
    // A control's caption on `form` in the language in use, else the shipped
    // English one, else the one the program is built with.
    QString caption(const QString& form, const QString& control, const QString& builtIn = {}) const;
    // The words a comparison is told in, as the window shows them.
    ImageComparison::Words comparisonWords() const;

private:
    MessagePresenter& presenter_; // the command line's, made before this site and destroyed after it
    MessageListHolder utility_;
    std::unique_ptr<TextStore> english_; // the shipped English texts, when the captions lack one
};

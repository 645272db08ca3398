#pragma once

#include "program_paths.h"

#include "language_switcher.h"
#include "main_window.h"
#include "message_table.h"
#include "text_stores.h"

#include <QSet>
#include <QSettings>
#include <functional>
#include <memory>

class LinkPort;
class LoginSession;
class MessagePresenter;
class PortTable;
class SiteStore;
class SystemLog;
class PrintTextEditor;
class MessageListHolder;
class LanguageSwitcher;
class MessageEditor;
class LogWindow;
class MenuTextEditor;
class ChangeTextDialog;
class RadioGroupTextEditor;
class LoginDialog;
class ProgramMessageBox;
class PasswordManager;

// The whole program, made in its start-up order: the text stores, the main
// window, then the other windows with their stored texts.
class Vx3Program {
public:
    struct Options {
        // Objects given by pointer are the caller's and must outlive the program.
        ProgramPaths paths;                    // where the program is and what it is called
        LinkPort* port = nullptr;              // the serial adapter when none is given
        QSettings* linkStore = nullptr;        // the per-user settings when none are given
        MessagePresenter* presenter = nullptr; // the program's message box when none is given
        std::function<int32_t()> systemLcid;   // the user's locale when none is given
    };

    explicit Vx3Program(const Options& options);
    ~Vx3Program();

    // Shows the main window and runs its first-show steps; false when the program is to end.
    bool start();
    // One line to the system log.
    void appendLog(const LogText& line);

    TextStores dmod;
    MessageTable messages;
    std::unique_ptr<ProgramMessageBox> messageBox;
    std::unique_ptr<SystemLog> systemLog;
    std::unique_ptr<QSettings> ownLinkStore;
    std::unique_ptr<PortTable> ports;
    std::unique_ptr<LinkPort> ownPort;
    std::unique_ptr<SiteStore> siteStore;
    std::unique_ptr<LoginSession> session;
    std::unique_ptr<MainWindow> mainForm;
    LanguageSwitcher* frmLanguage = nullptr; // owned by the main window
    PrintTextEditor* APrint = nullptr;       // owned by the main window
    std::unique_ptr<MessageListHolder> Utility;
    // Owned by the main window, which is destroyed after these members.
    PasswordManager* frmPassword = nullptr;
    LoginDialog* frmLogin = nullptr;
    LogWindow* frmLog = nullptr;
    MessageEditor* frmIList = nullptr;
    MenuTextEditor* frmMenuText = nullptr;
    ChangeTextDialog* frmNewText = nullptr;
    RadioGroupTextEditor* frmRadioGroup = nullptr;
    MessagePresenter* presenter = nullptr; // the caller's (see Options) or messageBox

private:
    QSet<QString> reportedSaveErrors_;
    void bindTexts();
    LanguageSwitcher::MainWindowParts languageWindow() const;
    void bindTranslationTools();
};

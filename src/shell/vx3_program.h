#pragma once

#include "program_paths.h"

#include "message_table.h"
#include "tdmod.h"
#include "tfrm_language.h"
#include "tmain_form.h"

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
class TAPrint;
class TUtility;
class TfrmLanguage;
class TfrmIList;
class TfrmLog;
class TfrmMenuText;
class TfrmNewText;
class TfrmRadioGroup;
class TfrmLogin;
class TfrmMessageBox;
class TfrmPassword;

// The whole program, made in its start-up order: the data module, the main
// window, then the other windows with their stored texts.
class Vx3Program {
public:
    struct Options {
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
    void appendLog(const QString& line);

    TDMod dmod;
    MessageTable messages;
    std::unique_ptr<TfrmMessageBox> messageBox;
    std::unique_ptr<SystemLog> systemLog;
    std::unique_ptr<QSettings> ownLinkStore;
    std::unique_ptr<PortTable> ports;
    std::unique_ptr<LinkPort> ownPort;
    std::unique_ptr<SiteStore> siteStore;
    std::unique_ptr<LoginSession> session;
    std::unique_ptr<TMainForm> mainForm;
    TfrmLanguage* frmLanguage = nullptr; // owned by the main window
    TAPrint* APrint = nullptr;
    std::unique_ptr<TUtility> Utility;
    TfrmPassword* frmPassword = nullptr;
    TfrmLogin* frmLogin = nullptr;
    TfrmLog* frmLog = nullptr;
    TfrmIList* frmIList = nullptr;
    TfrmMenuText* frmMenuText = nullptr;
    TfrmNewText* frmNewText = nullptr;
    TfrmRadioGroup* frmRadioGroup = nullptr;
    MessagePresenter* presenter = nullptr;

private:
    QSet<QString> reportedSaveErrors_;
    void bindTexts();
    TfrmLanguage::MainWindow languageWindow() const;
    void bindTranslationTools();
};

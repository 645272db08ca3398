#pragma once

#include "log_text.h"

#include "config_file.h"
#include "controller_image.h"
#include "image_comparison.h"
#include "link_buttons.h"
#include "link_commands.h"
#include "program_paths.h"
#include "transfer_engine.h"
#include "transfer_options.h"

#include <QLoggingCategory>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <array>
#include <functional>
#include <memory>

class BackupKeeper;
class ChangeLoginCommand;
struct CommandContext;
class DefaultCommand;
class NewCommand;
class CompareControllerCommand;
class CompareFileCommand;
class CompareTwoFilesCommand;
class RewriteCommand;
class VerifyAfterWritingCommand;
class ReportCommands;
class CompareWindow;
class EditHistory;
class ErrorListDialog;
class RestoreBackupDialog;
class SiteCommands;
class PeopleCommands;
class QComboBox;
class ComponentState;
class DeviceTableDelegate;
class FileCommands;
class OperatorCommands;
class FormPlacement;
class TextStores;
class TMemo;
class SettingsPageView;
class LinkStatusView;
class StartupSplash;
class UsersPageView;
class LanguageSwitcher;
class LinkPort;
class LoginList;
class MessagePresenter;
class Permissions;
class QFileDialog;
class QLabel;
class QPrinter;
class QSettings;
class QTimer;
class TEdit;
class TMenuItem;
class AboutBox;
class PortDialog;
class LoginDialog;
class PasswordManager;
class TransferEngine;
class MessageTable;
class TApdStatusLight;
class TBitBtn;
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TOvcMeter;
class TOvcPictureField;
class TOvcTable;
class TPageControl;
class TPanel;
class TRadioGroup;
class TSpeedButton;
class TStatusBar;
class TTabSheet;
class UsersCsvCommands;
class UsersTableModel;

// Start-up and exit steps, for diagnosis (off unless enabled).
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// The program's working window: title strip, button column, the users and
// settings pages, progress meter and status bar. It owns the controller image
// and runs the link through the transfer engine.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Control = LinkButtons::Control;

    struct Services {
        const MessageTable& messages;
        MessagePresenter& presenter;
        LinkPort& comPort;
        const Permissions& permissions;
        QSettings& linkStore;                          // the per-user link settings
        std::function<void(const LogText&)> appendLog; // one line to the system log
        FileKey* fileKey = nullptr; // the operators' key; the window keeps its own when none is given
        ProgramPaths paths{};       // the program folder holds the Config folder and DEBUG.LOG
        const LoginList* logins =
            nullptr; // the site's, to warn while the system login has its factory password
    };

    explicit MainWindow(const Services& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    ControllerImage& image() { return image_; }
    UsersTableModel* usersModel() const { return usersModel_; }
    TransferEngine& engine() { return *engine_; }

    // Settings block -> page controls, and back.
    void ImageToPage();
    // False when a page field holds what the image cannot take; the operator has been told.
    bool PageToImage();
    // Says which settings field is out of range and goes to it; false then.
    bool checkPage();
    // Ends an open cell edit of the users table, keeping what was typed.
    void finishCellEdit();
    // Texts that come from the message table rather than a stored caption:
    // after every change of language.
    void showLanguageTexts();

    // Commands.
    // Asks as Exit does when edits are unsaved; true when the image may be replaced.
    bool mayReplaceImage();
    // Whether the login in force may save the image.
    bool maySave() const;
    // The New button: asks as Exit does when edits are unsaved, then btnNewClick.
    void newAfterAsking();
    void btnNewClick();
    // A transfer button clicked: `down` is the state the click put it in.
    void btnDefaultClick(bool down);
    void btnStartClick();
    void btnStopClick();
    void btnUploadClick(bool down);
    void btnDownloadClick(bool down);
    void chooseHintPause(TMenuItem* item);
    void Source1Click();
    void About1Click();
    void btnLoadClick();
    void btnSaveClick();
    void ChangeLogin1Click();
    void openPasswordManager(TMenuItem* item);
    void RestoreBackup1Click();
    void ExportUsers1Click();
    void ImportUsers1Click();
    void PrintReport1Click();
    // The print texts and the login name for the configuration report; the
    // print dialog, which tests replace.
    std::function<QStringList()> printTexts;
    std::function<QString()> loginName;
    std::function<bool(QPrinter&)> runPrintDialog;
    void CompareFile1Click();
    void CompareController1Click();
    void VerifyAfterWriting1Click();
    void FastTransfers1Click();

    // Transfer and backup options from REGFILE.INI; FormShow reads them.
    TransferOptions transferOptions;
    void applyTransferOptions();
    // The words a comparison is shown in: the table's headings, the page's labels.
    ImageComparison::Words comparisonWords() const;

    // The status bar's third panel: what the last command or the link had to say.
    void setStatusText(const QString& text);
    // The users table shows a new image: what it had to undo is gone.
    void redrawUsers();

    // Start-up: FormCreate while the window is made, FormShow when it is first shown.
    struct StartupSteps {
        std::function<void()> OpenSiteStore;
        std::function<void()> ReadLogins;
        std::function<void(QStringList&)> LoadLog;
    };
    void FormCreate(TextStores& dmod, LanguageSwitcher& language);
    // False when the program is to end (login not made).
    bool FormShow(const StartupSteps& steps);
    void btnExitClick();
    void Language1Click(TMenuItem* item);
    // The start-up window, until the login.
    StartupSplash* splashScreen() const;

    // The caption and hint keys of this window's text states.
    static const QStringList& captionProperties();
    static const QStringList& hintProperties();

    // Runs a command; an error it raises goes to the standard error display,
    // and the program goes on. Every command of every window runs through it.
    void guarded(const std::function<void()>& handler);

    // The login dialog and password manager, created with the operators.
    void attachOperators(LoginDialog& login, PasswordManager& passwords, const QString& systemLoginName);
    // After a login: while the system login has its factory password, the status bar says
    // so, and the log once a day.
    void warnOfFactoryPassword();
    void clearFactoryPasswordWarning();

    // One line to DEBUG.LOG in the program folder, only while tracing is on.
    void writeDebugLine(const QString& text);

    // The link.
    LinkCommands& link() { return *links_; }
    const LinkSettings& linkSettings() const;
    // Opens the port with the link settings; the status bar shows it.
    void openLinkPort();

    // The logged-in operator's rights on the window's commands; the login dialog
    // applies them on every successful login.
    void applyRights();
    // The markers beside the program (trace, debug) and the translator's extra buttons.
    void applyMarkers();
    // The session after the start-up login: the hint pause, the port, a fresh image.
    void startSession(const QString& loginTag);

    // Errors that a command does not handle itself.
    std::function<void(const QString&)> showStandardError;

    bool unsavedChanges = false;
    // Sets the flag and shows it in the title ("*").
    void setUnsavedChanges(bool unsaved);
    // The title without the file: the program and its language; the window
    // adds the current configuration file and the unsaved mark.
    void setBaseTitle(const QString& title);
    // The executable's folder with a trailing '/'; configuration files live in its "Config" folder.
    QString ProgramFolder;
    QString ProgramName;

    // Text states and window position; made by FormCreate.
    ComponentState* Comps = nullptr;
    ComponentState* Hints = nullptr;
    ComponentState* RegComps = nullptr;
    FormPlacement* FormState = nullptr;
    ComponentState* printComps = nullptr; // the print-text list's state

    bool tracing() const;
    // Milliseconds a tooltip stays up; 0 leaves it to the toolkit.
    int hintHidePause() const { return hintHidePause_; }

protected:
    // The button behind a control of the link; none for the Setup menu.
    QWidget* buttonFor(Control control) const;
    // Why the link command behind this button can do nothing now, or empty.
    QString idleHint(const QWidget* widget) const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The program assembles the window: it hands its controls to the language
    // machinery and the commands of other windows.
    friend class Vx3Program;

    FileKey ownKey_;
    // Set by the operators' login; read by Load and Save.
    FileKey& fileKey; // the login session's key (made before the window), else ownKey_ above

    LanguageSwitcher* frmLanguage = nullptr; // the program's, set by FormCreate

    // Menu
    TMenuItem* File1;
    TMenuItem* Load1;
    TMenuItem* Save1;
    TMenuItem* RestoreBackup1;
    TMenuItem* ExportUsers1;
    TMenuItem* ImportUsers1;
    TMenuItem* PrintReport1;
    TMenuItem* Compare1;
    TMenuItem* CompareFile1;
    TMenuItem* CompareController1;
    TMenuItem* CompareTwoFiles1;
    TMenuItem* Print1;
    TMenuItem* PrinterSetup;
    TMenuItem* FaxDefeat;
    TMenuItem* HintHidePause;
    TMenuItem* HintPauseDefault; // File › Hint Hide Pause › Default; its stored name stays "Default"
    TMenuItem* N3Seconds;
    TMenuItem* N5Seconds;
    TMenuItem* N10Seconds;
    TMenuItem* ChngNames;
    TMenuItem* ChangeLogin1;
    TMenuItem* ChangePassword;
    TMenuItem* PWCreateNew;
    TMenuItem* PWEditExisting;
    TMenuItem* DeleteLogin;
    TMenuItem* TranslationOff;
    TMenuItem* ForcedComms;
    TMenuItem* ViewSystemLog;
    TMenuItem* DeleteSystemLog;
    TMenuItem* ExportSystemLog;
    TMenuItem* Exit1;
    TMenuItem* Edit1;
    TMenuItem* Undo1;
    TMenuItem* Redo1;
    TMenuItem* Language1;
    TMenuItem* Setup1;
    TMenuItem* Con1;
    TMenuItem* Source1;
    TMenuItem* VerifyAfterWriting1;
    TMenuItem* FastTransfers1;
    TMenuItem* Site1;
    TMenuItem* SiteView1;
    TMenuItem* ReadAll1;
    TMenuItem* VerifyAll1;
    TMenuItem* SyncAll1;
    TMenuItem* SyncController1;
    TMenuItem* AddController1;
    TMenuItem* RenameController1;
    TMenuItem* RemoveController1;
    TMenuItem* ImportPeople1;
    TMenuItem* ExportPeople1;
    TMenuItem* RevokeEverywhere1;
    TMenuItem* PrintSiteReport1;
    TMenuItem* Help1;
    TMenuItem* About1;

    TEdit* edtHintHidePause;
    TEdit* edtINIFile;
    TEdit* edtHINTFile;
    TEdit* edtPRINTFile;
    TMemo* LogMemo;
    TEdit* LastConfigFolder;
    QTimer* Timer1;
    PortDialog* frmComPrtOpt;
    AboutBox* frmAbout;

    // Title strip
    TPanel* Panel3;
    TLabel* Label3;
    TLabel* lblTracing;
    TLabel* lblFaxDefeat;
    QComboBox* cmbController; // the controller in view; always there

    // Button column
    TPanel* Panel1;
    TPanel* Panel2;
    TApdStatusLight* ledTX;
    TApdStatusLight* ledRX;
    TLabel* Label1;
    TLabel* Label2;
    TPanel* pnlLoggedIn;
    TSpeedButton* btnWaitForCall;
    TButton* btnCallback;
    TButton* btnStart;
    TButton* btnStop;
    TBitBtn* btnExit;
    TSpeedButton* btnUpload;
    TSpeedButton* btnDownload;
    TBitBtn* btnLoad;
    TBitBtn* btnSave;
    TBitBtn* btnPrint;
    TButton* btnNew;
    TSpeedButton* btnDefault;
    TLabel* lblLocaleID;

    // Pages
    TPageControl* Page;
    TTabSheet* TabUsers;
    TTabSheet* TabConfig;
    UsersPageView* users_ = nullptr;
    LinkStatusView* linkStatus_ = nullptr;

    // Settings page
    SettingsPageView* settings_ = nullptr;

    // Bottom
    TOvcMeter* ProgressBar;
    TStatusBar* StatusBar;

    CompareWindow* frmCompare = nullptr;
    ErrorListDialog* frmErrorList = nullptr;
    ErrorListDialog* frmImportPreview = nullptr;     // what an import will do, before it does it
    RestoreBackupDialog* frmRestoreBackup = nullptr; // made when first asked for

    void buildMenu();
    void buildTitleStrip(QWidget* parent);
    void buildButtonColumn(QWidget* parent);
    void wireLink();
    void showLastFolder();
    // A Load or Restore Backup put a file into the image.
    void takeLoadedFile(const QString& fileName, const QString& line);
    // Whether the login in force may use a control of the link.
    bool allowed(Control control) const;
    // The link's state shown on its controls, as far as the login in force may use them.
    void showLinkState();
    // PC >> VX3 as the image now allows, and the reason in its hint when it is disabled.
    void showDownloadState();
    void showDownloadReason();
    // Which transfer button is down, whatever a click did to them.
    void showTransferButtons();
    void setLinkEnabled(Control control, bool enabled);
    // A transfer button was clicked down or up.
    void transferClicked(Control control, bool down);
    // An image read only in part is never the clean state.
    void markUnsavedChanges();
    // The enabled state the link last asked for, by control.
    std::array<bool, LinkButtons::ControlCount> linkWants_{};
    EditHistory* history_ = nullptr;
    // The commands, each in its unit; the backups first, as the compare with the controller keeps them.
    std::unique_ptr<BackupKeeper> backups_;
    std::unique_ptr<CompareFileCommand> compareFile_;
    std::unique_ptr<CompareTwoFilesCommand> compareTwoFiles_;
    std::unique_ptr<CompareControllerCommand> compareController_;
    std::unique_ptr<VerifyAfterWritingCommand> verifyAfterWriting_;
    std::unique_ptr<RewriteCommand> rewrite_;
    std::unique_ptr<NewCommand> new_;
    std::unique_ptr<DefaultCommand> default_;
    std::unique_ptr<CommandContext> commands_; // for the commands made with the operators
    std::unique_ptr<ChangeLoginCommand> changeLogin_;
    // New's image shown: page, table, undo, title and PC >> VX3.
    void showNewImage();
    std::unique_ptr<ReportCommands> report_;
    std::unique_ptr<UsersCsvCommands> usersCsv_;
    // The file commands, told the folders the window keeps.
    FileCommands& files();
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<OperatorCommands> operators_;
    // The site's named controllers; after the file commands, whose backups it sets.
    std::unique_ptr<SiteCommands> site_;
    std::unique_ptr<PeopleCommands> people_; // after the site, which it works on
    // The site's and the people's commands, told what they need of the window.
    void makeSiteCommands();
    // The port table entry the link works on, as Setup's dialog would set it.
    void usePortSettings(const LinkPort::Settings& chosen, int source);

    // All made by the program before this window and destroyed after it (or the caller's in tests).
    const MessageTable& messages_;
    MessagePresenter& presenter_;
    LinkPort& comPort_;
    const Permissions& permissions_; // the login session
    bool closeApproved_ = false;     // Exit, or a start that ends, closes the window
    bool factoryWarningShown_ = false;
    const LoginList* logins_; // the login session's, or none
    QSettings& linkStore_;
    std::function<void(const LogText&)> appendLog_;
    TransferEngine* engine_ = nullptr;
    LinkCommands* links_ = nullptr;
    int hintHidePause_ = 0;
    ControllerImage image_;
    UsersTableModel* usersModel_ = nullptr;
    TextStores* dmod_ = nullptr; // the program's first member
    QPointer<StartupSplash> splash_;
    void splashState(Msg::Id message);
    void watchEdits();
    DeviceTableDelegate* deviceDelegate_ = nullptr;
    void setCurrentFile(const QString& fileName);
    void refreshTitle();
    QString baseTitle_;
    QString currentFile_;
    QString lastFile_; // kept after New and uploads: what the Save dialog offers
};

// Start-up, exit and the language parts of the main window.
#include "main_window.h"

#include "users_page_view.h"

#include "compare_window.h"
#include "edit_history.h"
#include "leave_check.h"
#include "operator_commands.h"

#include "app_error.h"
#include "component_state.h"
#include "form_placement.h"
#include "language_switcher.h"
#include "login_dialog.h"
#include "login_list.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "permissions.h"
#include "saving_notice.h"
#include "site_setup.h"
#include "startup_splash.h"
#include "tedit.h"
#include "text_stores.h"
#include "tlabel.h"
#include "tmemo.h"
#include "tmenuitem.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tpagecontrol.h"
#include "transfer_engine.h"
#include "tstatusbar.h"
#include "ttabsheet.h"
#include "users_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTimer>

// The threshold is warning, so the qCInfo lines of this unit stay silent until a logging rule
// enables the category.
Q_LOGGING_CATEGORY(lcStartup, "vx3.startup", QtWarningMsg)

namespace {

// Controls whose caption and hint are both stored.
const char* const CaptionAndHint[] = {"About1",
                                      "btnCallback",
                                      "btnDefault",
                                      "btnDownload",
                                      "btnExit",
                                      "btnLoad",
                                      "btnNew",
                                      "btnPrint",
                                      "btnSave",
                                      "btnStart",
                                      "btnStop",
                                      "btnUpload",
                                      "btnWaitForCall",
                                      "cbReader11",
                                      "cbUsedOnly",
                                      "cbReader12",
                                      "cbReader21",
                                      "cbReader22",
                                      "cbReader31",
                                      "cbReader32",
                                      "cbReader41",
                                      "cbReader42",
                                      "cbRL1Inverted",
                                      "cbRL2Inverted",
                                      "ChangeLogin1",
                                      "ChangePassword",
                                      "ChngNames",
                                      "Con1",
                                      "Default",
                                      "DeleteLogin",
                                      "DeleteSystemLog",
                                      "ExportSystemLog",
                                      "FaxDefeat",
                                      "File1",
                                      "ForcedComms",
                                      "GroupBox1",
                                      "GroupBox2",
                                      "Help1",
                                      "HintHidePause",
                                      "Load1",
                                      "N1",
                                      "N10Seconds",
                                      "N2",
                                      "N3",
                                      "N3Seconds",
                                      "N4",
                                      "N5Seconds",
                                      "Print1",
                                      "PrinterSetup",
                                      "PWCreateNew",
                                      "PWEditExisting",
                                      "rgUserMode",
                                      "Save1",
                                      "Setup1",
                                      "Source1",
                                      "TabConfig",
                                      "TabUsers",
                                      "TranslationOff",
                                      "ViewSystemLog"};
const char* const CaptionOnly[] = {
    "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10",
    "Label11", "Label12", "Label13", "Language1", "lblFaxDefeat",
    // Backups, Compare and the transfer options.
    "RestoreBackup1", "Compare1", "CompareFile1", "CompareController1", "CompareTwoFiles1",
    "VerifyAfterWriting1", "FastTransfers1", "ExportUsers1", "ImportUsers1", "PrintReport1", "Edit1", "Undo1",
    "Redo1",
    // Finding users.
    "lblFind",
    // The site's controllers.
    "Site1", "SiteView1", "ReadAll1", "VerifyAll1", "SyncAll1", "SyncController1", "AddController1",
    "RenameController1", "RemoveController1", "ImportPeople1", "ExportPeople1", "RevokeEverywhere1",
    "PrintSiteReport1"};
// Exit1 stands here for its hint; its caption key is appended separately in captionProperties.
// Putting it in the shared list as well would give both keys twice.
const char* const HintOnly[] = {
    "edtAlarmTimer", "edtDOT_RL1",   "edtDOT_RL2", "edtDOTL_RL1", "edtHINTFile", "edtHintHidePause",
    "edtINIFile",    "edtInstaller", "edtMaster",  "Exit1",       "pnlLoggedIn", "edtFind"};

// Joins each name with the property, first list before second: "btnSave" with "Caption" gives
// "btnSave.Caption". The array lengths are deduced, so a name added to a list needs no count
// changed.
template <size_t A, size_t B>
QStringList keys(const char* const (&first)[A], const char* const (&second)[B], const char* property) {
    QStringList out;
    for (const char* name : first)
        out << QString::fromLatin1(name) + u'.' + QLatin1String(property);
    for (const char* name : second)
        out << QString::fromLatin1(name) + u'.' + QLatin1String(property);
    return out;
}

} // namespace

// Built at the first call and kept for the program's life, so the reference stays valid.
// rgUserMode.Items is added by hand because it is neither a caption nor a hint.
const QStringList& MainWindow::captionProperties() {
    // File › Exit is translated too, though its caption was once left out.
    static const QStringList list = keys(CaptionAndHint, CaptionOnly, "Caption")
                                    << QStringLiteral("rgUserMode.Items") << QStringLiteral("Exit1.Caption");
    return list;
}

const QStringList& MainWindow::hintProperties() {
    static const QStringList list = keys(CaptionAndHint, HintOnly, "Hint");
    return list;
}

StartupSplash* MainWindow::splashScreen() const {
    return splash_;
}

// Without a splash this does nothing, so a start-up step can report its state without checking
// first.
void MainWindow::splashState(Msg::Id message) {
    if (splash_)
        splash_->lblLoadState->setText(messages_.MessageText(message));
}

// Marks the work as unsaved and feeds the edit history. The fields are looked up once, so a
// control added to TabConfig after this call is not watched.
void MainWindow::watchEdits() {
    // Any edit of a user or of a setting is work that Exit must not lose unasked.
    const auto edited = [this] { setUnsavedChanges(true); };
    connect(usersModel_, &UsersTableModel::edited, this, edited);
    for (QLineEdit* field : TabConfig->findChildren<QLineEdit*>()) {
        // textEdited fires for the user's typing and not for setText, so filling the page from a
        // file does not count as an edit.
        connect(field, &QLineEdit::textEdited, this, edited);
        connect(field, &QLineEdit::textEdited, this, [this, field] { history_->pageEdited(field); });
    }
    for (QAbstractButton* box : TabConfig->findChildren<QAbstractButton*>()) {
        // clicked is likewise not sent when code calls setChecked, so showing loaded settings
        // leaves the work unmarked.
        connect(box, &QAbstractButton::clicked, this, edited);
        connect(box, &QAbstractButton::clicked, this, [this, box] { history_->pageEdited(box); });
    }
}

// First stage of start-up: keeps the two services, makes the objects that save and restore texts,
// points the text stores at their files and shows the splash. FormShow uses all of these, so it
// must run afterwards.
void MainWindow::FormCreate(TextStores& dmod, LanguageSwitcher& language) {
    dmod_ = &dmod;
    frmLanguage = &language;
    qCInfo(lcStartup, "FormCreate: program %s in %s", qUtf8Printable(ProgramName),
           qUtf8Printable(ProgramFolder));

    // The path is relative, so the folder is looked for and made in the current directory.
    if (!QDir(QStringLiteral("Config")).exists()) {
        // The text comes from a fresh MessageTable, which holds the built-in wording, because the
        // text stores are not yet set up at this point. The exception ends FormCreate before
        // anything else is made.
        if (!QDir().mkdir(QStringLiteral("Config")))
            throw AppError(MessageTable().MessageText(Msg::CannotCreateFolder) +
                           QStringLiteral(" .\\Config"));
        qCInfo(lcStartup, "FormCreate: Config folder created");
    }

    Comps = new ComponentState(this, dmod.captions, QStringLiteral("TMainForm"), captionProperties(), false);
    Hints = new ComponentState(this, dmod.hints, QStringLiteral("TMainForm"), hintProperties(), false);
    // Start and Stop read "Dial" and "Hangup" for a modem: the program's words, not a translation.
    Comps->setRunTime({QStringLiteral("pnlLoggedIn.Caption"), QStringLiteral("btnStart.Caption"),
                       QStringLiteral("btnStop.Caption")});
    Hints->setRunTime({QStringLiteral("pnlLoggedIn.Hint")});
    // These fields remember the language files in use and some options between runs: FormShow
    // restores them and btnExitClick saves them.
    RegComps = new ComponentState(this, dmod.siteSettings, QStringLiteral("TMainForm"),
                                  {QStringLiteral("edtINIFile.Text"), QStringLiteral("edtHINTFile.Text"),
                                   QStringLiteral("edtPRINTFile.Text"), QStringLiteral("lblLocaleID.Caption"),
                                   QStringLiteral("edtHintHidePause.Text")},
                                  false);
    FormState = new FormPlacement(this, dmod.windowPositions, QStringLiteral("TMainForm"));
    FormState->restore();
    dmod.track(Comps);
    dmod.track(Hints);

    // Switches a store to its file with the matching state inactive during the change, then active
    // again. The print texts have no state here, hence the null checks.
    const auto point = [](TextStore& store, ComponentState* state, TEdit* edit, const QString& working) {
        if (state)
            state->active = false;
        // A field that still shows its own object name has been given no file, so the working name
        // is used: edtINIFile reading "edtINIFile" leads to ProgramName.
        store.setFileName(edit->text() != edit->objectName() ? edit->text() : working);
        if (state)
            state->active = true;
    };
    point(dmod.captions, Comps, edtINIFile, ProgramName);
    point(dmod.hints, Hints, edtHINTFile, ProgramName + QStringLiteral("-H"));
    point(dmod.printTexts, nullptr, edtPRINTFile, ProgramName + QStringLiteral("-P"));
    qCInfo(lcStartup, "FormCreate: text stores on %s", qUtf8Printable(dmod.captions.fileName()));

    update();
    splash_ = new StartupSplash(this);
    // Kept as a callback, so the splash can have its font and texts applied again when the
    // language changes.
    splash_->applyLanguage = [this](StartupSplash* splash) {
        frmLanguage->ApplyLanguageFont(splash, splash->SPText, LanguageSwitcher::SplashText);
        frmLanguage->ApplyFormTexts(splash);
    };
    // This override stays on after FormCreate returns; FormShow takes it off on both of its ways
    // out. Override cursors stack, so each set needs one restore.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    splash_->show();
    // Start-up has not returned to the event loop, so the splash is painted only if events are
    // handled here.
    QCoreApplication::processEvents();
    splash_->SPText->setText(ProgramName);
    QCoreApplication::processEvents();
    qCInfo(lcStartup, "FormCreate: splash shown");
}

// Second stage of start-up: chooses the language, reads the settings, runs the caller's steps and
// asks for the login. Logins are read before startupLogin needs them, and the log is shown before
// the login entry is appended. False means no login was made and the window has been told to
// close; true means the session has started.
bool MainWindow::FormShow(const StartupSteps& steps) {
    // pointSize gives -1 for a font sized in pixels, and then 8 is taken as the base.
    frmLanguage->BaseFontSize = font().pointSize() > 0 ? font().pointSize() : 8;
    frmLanguage->ScanLanguages(ProgramName);
    // The scan restored the texts before it copied the start language into
    // the working files; read them again so the first start already shows it.
    // The stores still name the files of the last exit's language: every
    // window must read the start language's own files instead.
    const std::pair<TextStore*, QString> stores[] = {{&dmod_->captions, frmLanguage->CaptionsLanguageFile},
                                                     {&dmod_->hints, frmLanguage->HintsLanguageFile},
                                                     {&dmod_->printTexts, frmLanguage->PrintLanguageFile}};
    for (const auto& [store, file] : stores)
        if (QFileInfo(TextStore::resolve(store->programFolder(), file)).isFile())
            store->setFileName(file);
    // Read after all three stores have been pointed at their files, so that no text comes from the
    // previous language. A store whose language file does not exist keeps the file it had.
    dmod_->restoreTextStates();
    showLanguageTexts(); // the headings of the start language
    qCInfo(lcStartup, "FormShow: language %s (%d)", qUtf8Printable(frmLanguage->CurrentShortCode),
           frmLanguage->CurrentLcid);
    update();
    splashState(Msg::LoadingCaptions);
    if (splash_)
        splash_->SPText->setText(messages_.MessageText(Msg::InitializingPleaseWait));
    links_->load();
    qCInfo(lcStartup, "FormShow: communications settings read");
    steps.OpenSiteStore();
    qCInfo(lcStartup, "FormShow: site store open");
    // This also puts the last exit's file names back into the edit fields, which is why they are
    // set again below when a language was selected.
    RegComps->restore();
    // Read after the site store has been opened by the step above.
    transferOptions = TransferOptions::read(dmod_->siteSettings);
    applyTransferOptions();
    if (frmLanguage->LanguageSelected) {
        // The files remembered are the last exit's language; the start language's stay in use.
        edtINIFile->setText(frmLanguage->CaptionsLanguageFile);
        edtHINTFile->setText(frmLanguage->HintsLanguageFile);
        edtPRINTFile->setText(frmLanguage->PrintLanguageFile);
        lblLocaleID->setText(QString::number(frmLanguage->CurrentLcid));
    }
    QCoreApplication::processEvents();
    qCInfo(lcStartup, "FormShow: remembered settings restored");
    splashState(Msg::DecompressingFiles);
    QCoreApplication::processEvents();
    steps.ReadLogins();
    QCoreApplication::processEvents();
    splashState(Msg::LoadingLanguages);
    QCoreApplication::processEvents();
    // The step fills the list through the reference, and the memo then takes all lines at once.
    QStringList lines;
    steps.LoadLog(lines);
    LogMemo->setLines(lines);
    qCInfo(lcStartup, "FormShow: login");
    // The start-up window stays on top: it gives way while the login is asked.
    if (splash_)
        splash_->hide();
    // Until the system login's factory password is changed, the first login is explained under the dialog.
    if (logins_ && operators_ && logins_->hasFactoryPassword(operators_->systemLoginName()))
        setStatusText(messages_.MessageText(Msg::FirstLogin, {operators_->systemLoginName()}));
    const auto tag = operators_->startupLogin();
    // An empty tag means the login was not made. The busy cursor and the splash are cleared away
    // before the window closes, since no later step would do it.
    if (!tag) {
        qCInfo(lcStartup, "FormShow: login not made, ending");
        QApplication::restoreOverrideCursor();
        delete splash_;
        // Must be set before close(); otherwise closeEvent would refuse and start the Exit
        // procedure with its questions.
        closeApproved_ = true;
        close();
        return false;
    }
    appendLog_(LogText(*tag + u' ') + messages_.logText(Msg::LoggedIn));
    qCInfo(lcStartup, "FormShow: %s logged in", qUtf8Printable(*tag));
    QApplication::restoreOverrideCursor();
    // Comes last, when the settings, the log and the login are all in place.
    startSession(*tag);
    return true;
}

// Renews the texts that are fetched by code and so are not brought back by restoring the stored
// captions. The columns are fitted after the refresh, so that they are measured with the new
// headings.
void MainWindow::showLanguageTexts() {
    usersModel_->refresh(); // headings and device types in the new language
    users_->fitColumns();
    frmCompare->applyTexts();
    lblTracing->setText(messages_.MessageText(Msg::TracingWord));
}

void MainWindow::Language1Click(TMenuItem* item) {
    // Tag carries the language to change to; an item with 0 names none and is ignored.
    if (item->Tag == 0)
        return;
    frmLanguage->ChangeLanguage(item->Tag);
    // The print texts are restored after the change of language, so that they come from the new
    // one.
    printComps->restore();
    showLanguageTexts();
    QCoreApplication::processEvents();
    update();
    Page->update();
}

// Runs the whole exit: settles unsaved work, saves changed translations, settings and placement,
// stops the link and then closes. Each early return leaves the window open, and those after the
// wait cursor is set must restore it.
void MainWindow::btnExitClick() {
    // Exit is refused with a beep during a language switch, because the steps below read the
    // current language files and may save the texts.
    if (frmLanguage->SwitchInProgress) {
        QApplication::beep();
        return;
    }
    finishCellEdit(); // an edit still open counts as unsaved
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // From here relative file names resolve in the program folder, whatever the current directory
    // was.
    QDir::setCurrent(ProgramFolder);
    // Success is judged by the flag and not by the click: if unsavedChanges is still set
    // afterwards, the work was not saved and the exit must not go on.
    const auto save = [this] {
        btnSaveClick();
        return !unsavedChanges;
    };
    if (!mayLeaveUnsavedWork(unsavedChanges, maySave(), presenter_, messages_, save)) {
        QApplication::restoreOverrideCursor();
        return;
    }
    if (frmLanguage->TranslationModified) {
        SavingNotice saving(this);
        saving.show();
        // Each store is pointed at the current language's own file before SaveTextStates, so that
        // the changed translations are written there.
        dmod_->captions.setFileName(frmLanguage->CaptionsLanguageFile);
        QCoreApplication::processEvents();
        dmod_->hints.setFileName(frmLanguage->HintsLanguageFile);
        QCoreApplication::processEvents();
        dmod_->printTexts.setFileName(frmLanguage->PrintLanguageFile);
        QCoreApplication::processEvents();
        frmLanguage->SaveTextStates();
        appendLog_(messages_.logText(Msg::TranslationUpdated));
    }
    // RegComps saves what the fields show, so the names must be in them before save(). The next
    // FormShow reads them back.
    edtINIFile->setText(frmLanguage->CaptionsLanguageFile);
    edtHINTFile->setText(frmLanguage->HintsLanguageFile);
    edtPRINTFile->setText(frmLanguage->PrintLanguageFile);
    RegComps->save();
    FormState->save();
    QCoreApplication::processEvents();
    if (!linkWants_[size_t(LinkButtons::Setup)]) // the link runs: Setup is closed to it
        btnStopClick();
    // The stop settles on the timer two to three seconds later; events keep running meanwhile.
    while (engine_->state().stopRequested) {
        // A short nested event loop lets the engine's timer run. A plain sleep would block that
        // timer, stopRequested would stay set and the wait would not end.
        QEventLoop wait;
        QTimer::singleShot(50, &wait, &QEventLoop::quit);
        wait.exec();
    }
    QApplication::restoreOverrideCursor();
    // Lets the close() that follows pass through closeEvent without asking again.
    closeApproved_ = true;
    close();
}

// Closing takes two passes. The first is ignored and starts btnExitClick; if that goes through, it
// sets closeApproved_ and calls close() again, and the second pass is accepted.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeApproved_) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The title bar's close box is File › Exit: it asks before unsaved work
    // goes, and Exit closes the window itself once it may.
    event->ignore();
    // The zero timer runs Exit after this handler has returned, so its questions and its own
    // close() do not happen inside the close event.
    QTimer::singleShot(0, this, [this] { guarded([this] { btnExitClick(); }); });
}

void MainWindow::warnOfFactoryPassword() {
    // Cleared before any return, so the flag is true only if this call really put the warning in
    // the status bar.
    factoryWarningShown_ = false;
    if (!logins_ || !operators_ || !dmod_)
        return;
    const QString warning =
        SiteSetup::factoryPasswordWarning(dmod_->siteSettings, *logins_, operators_->systemLoginName(),
                                          loginName ? loginName() : QString(), messages_, appendLog_);
    // An empty text means there is nothing to warn of, and the status bar keeps what it shows.
    if (warning.isEmpty())
        return;
    setStatusText(warning);
    factoryWarningShown_ = true;
}

void MainWindow::clearFactoryPasswordWarning() {
    // Gone at once when the password changes, not at the next login.
    if (factoryWarningShown_ && logins_ && operators_ &&
        !logins_->hasFactoryPassword(operators_->systemLoginName())) {
        // The status text is emptied only if the warning had been shown and the system login no
        // longer has its factory password; otherwise it is left alone.
        factoryWarningShown_ = false;
        setStatusText(QString());
    }
}

/*
 * Puts the whole program together in one constructor and then runs it. The code page, message box,
 * link port and site parts come first, because the main window is built from them; the language
 * switcher and the dialogs then hang on that window. bindTexts connects forms with their stored
 * texts, and bindTranslationTools builds on what it leaves behind. start() shows the window and
 * hands it the steps that open the store, read the logins and load the log. Many callbacks capture
 * this object and look up its members when called, so it must outlive their use.
 */
#include "vx3_program.h"

#include "about_box.h"
#include "ansi_codec.h"
#include "app_error.h"
#include "change_text_dialog.h"
#include "code_page_validator.h"
#include "component_state.h"
#include "form_placement.h"
#include "language_switcher.h"
#include "link_settings.h"
#include "log_window.h"
#include "login_dialog.h"
#include "login_session.h"
#include "menu_text_editor.h"
#include "message_editor.h"
#include "message_list_holder.h"
#include "password_manager.h"
#include "port_dialog.h"
#include "port_table.h"
#include "print_text_editor.h"
#include "program_message_box.h"
#include "radio_group_text_editor.h"
#include "serial_port_adapter.h"
#include "settings_page_view.h"
#include "site_parts.h"
#include "site_setup.h"
#include "site_store.h"
#include "startup_splash.h"
#include "system_log.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tcombobox.h"
#include "tedit.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tlistbox.h"
#include "tmenuitem.h"
#include "tovcpicturefield.h"
#include "tpagecontrol.h"
#include "translation_hook.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "ttabsheet.h"
#include "window_rights.h"

#include <QMenuBar>
#include <QTabBar>

Vx3Program::Vx3Program(const Options& options) : dmod(options.paths.ProgramFolder) {
    // Set before the windows and the site parts are made, so code that asks for the site codec
    // while they are being built already gets the one from the settings.
    AnsiCodec::setSiteCodePage(SiteSetup::codePage(dmod.siteSettings));
    messageBox = std::make_unique<ProgramMessageBox>(messages);
    // A presenter given by the caller takes the place of the program's own box for messages. The
    // box is made in either case, because the colour source and the window placements below use it
    // regardless.
    presenter = options.presenter ? options.presenter : messageBox.get();
    const auto appendLog = [this](const LogText& line) { this->appendLog(line); };

    // A store passed in stays the caller's property; one opened here is owned through
    // ownLinkStore. The raw pointer serves both cases from here on.
    QSettings* linkStore = options.linkStore;
    if (!linkStore) {
        ownLinkStore.reset(LinkSettings::openUserStore());
        linkStore = ownLinkStore.get();
    }
    // The system's ports are listed just when no port was passed in, so a caller with its own port
    // does not depend on the machine's hardware. The table comes before the adapter that is built
    // on it.
    LinkPort* port = options.port;
    if (!port) {
        ports = std::make_unique<PortTable>(*linkStore);
        ports->initialiseFromSystem();
        ownPort = std::make_unique<SerialPortAdapter>(*ports);
        port = ownPort.get();
    }

    // A test's program without an executable leaves the store unstamped.
    SiteParts site = SiteParts::make(options.paths.ProgramFolder, options.paths.ProgramName, dmod, messages,
                                     *presenter, !options.paths.Executable.isEmpty());
    // The login settings are copied and the other parts moved into members, because windows and
    // callbacks go on using them after `site` has gone at the end of the constructor.
    const SystemLoginSettings system = site.system;
    systemLog = std::move(site.log);
    siteStore = std::move(site.store);
    session = std::move(site.session);

    // The window receives pointers into the session, to its file key and its logins. The session
    // must therefore exist before this line and must not be replaced while the window lives.
    mainForm = std::make_unique<MainWindow>(MainWindow::Services{messages, *presenter, *port, *session,
                                                                 *linkStore, appendLog, &session->fileKey,
                                                                 options.paths, &session->logins()});
    // The box was made before the window, which it now gets as the source of its colours.
    messageBox->setColourSource(mainForm.get());
    // Texts that cannot be written (a read-only language file) are said once per
    // file; the program goes on with them in memory.
    ComponentState::saveFailed = [this](const QString& text) {
        if (reportedSaveErrors_.contains(text))
            return;
        // Noted before the message is shown, so the same failure raised again while it is being
        // shown is not reported a second time. A different text, such as one for another file,
        // still gets through.
        reportedSaveErrors_.insert(text);
        mainForm->showStandardError(text);
    };
    mainForm->setBaseTitle(options.paths.ProgramName);

    // The switcher and the dialogs below take the main window as parent and are kept here as plain
    // pointers. They go when the window goes, apart from frmNewText, which the destructor deletes
    // by hand.
    frmLanguage = new LanguageSwitcher(
        dmod, [this](Msg::Id n) { return messages.MessageText(n); }, mainForm.get());
    // Replaced before FormCreate runs, so that the caller's lookup is already in place when the
    // switcher sets itself up.
    if (options.systemLcid)
        frmLanguage->systemDefaultLcid = options.systemLcid;
    frmLanguage->attach(languageWindow(), nullptr); // its text states come with FormCreate
    frmLanguage->FormCreate();
    mainForm->FormCreate(dmod, *frmLanguage);

    APrint = new PrintTextEditor(mainForm.get());
    Utility = std::make_unique<MessageListHolder>(messages);
    frmPassword = new PasswordManager(*session, messages, *presenter, system.name, mainForm.get());
    frmPassword->WriteLogins = [this] { siteStore->WriteLogins(); };
    frmPassword->AppendLog = appendLog;
    frmLogin = new LoginDialog(*session, messages, mainForm.get());
    frmLogin->setRememberedStore(&dmod.siteSettings);
    frmLogin->AppendLog = appendLog;
    mainForm->attachOperators(*frmLogin, *frmPassword, system.name);

    frmIList = new MessageEditor(mainForm.get());
    frmMenuText = new MenuTextEditor(mainForm.get());
    frmNewText = new ChangeTextDialog(*frmLanguage, dmod, mainForm.get());
    frmRadioGroup = new RadioGroupTextEditor(mainForm.get());
    frmLog = new LogWindow(*systemLog, messages, *presenter, mainForm.get());
    frmLog->systemLoginName = system.name;
    // The login in force, not what the login dialog last held (a cancelled change clears it).
    const auto loginName = [this] {
        // Asked anew on each call, so a change of login shows at once. With nobody logged in the
        // name is empty.
        const LoginRecord* current = session->CurrentLogin();
        return current ? current->nameText() : QString();
    };
    frmLog->loginName = loginName;
    mainForm->loginName = loginName;
    // The print texts are fetched when they are asked for and not copied here, so texts edited or
    // restored in the meantime are the ones used.
    mainForm->printTexts = [this] { return APrint->PList->Items(); };
    frmLog->setMainStatus = [this](const QString& text) { mainForm->setStatusText(text); };
    // Connects a menu item to a LogWindow method given as a member pointer, run through the main
    // window's guarded(). The log window is the connection's context, so Qt drops the connection
    // when that window is deleted.
    const auto command = [this](TMenuItem* item, void (LogWindow::*handler)()) {
        QObject::connect(item, &QAction::triggered, frmLog,
                         [this, handler] { mainForm->guarded([this, handler] { (frmLog->*handler)(); }); });
    };
    command(mainForm->ViewSystemLog, &LogWindow::ViewSystemLogClick);
    command(mainForm->ExportSystemLog, &LogWindow::ExportSystemLogClick);
    command(mainForm->DeleteSystemLog, &LogWindow::DeleteSystemLogClick);
    // bindTexts must come first: it sets the printComps pointer that bindTranslationTools copies
    // into its callbacks.
    bindTexts();
    bindTranslationTools();
}

Vx3Program::~Vx3Program() {
    // Nothing may leave a destructor; texts that cannot be written now are
    // lost, as at any other failed save at exit.
    try {
        dmod.saveActiveStates();
    } catch (const std::exception& e) {
        qCWarning(lcStartup, "texts not saved at exit: %s", e.what());
    }
    // The callback captures this program and uses its main window, but it is stored in
    // ComponentState and would outlast both. It is cleared after the last save, so that a failure
    // in that save can still call it.
    ComponentState::saveFailed = nullptr;
    // Change Text works on the language switcher: both are the main window's
    // children, and the switcher was made first, so it would go first.
    delete frmNewText;
}

// Collects the window's parts as they are at the moment of the call. This is why it is called
// twice: the second call, from bindTexts, picks up text states that did not exist at the first.
// The callbacks hold just the window pointer.
LanguageSwitcher::MainWindowParts Vx3Program::languageWindow() const {
    MainWindow* main = mainForm.get();
    return {main,
            main->Language1,
            main->edtINIFile,
            main->edtHINTFile,
            main->edtPRINTFile,
            main->lblLocaleID,
            main->Comps,
            main->Hints,
            main->ProgramName,
            [main](const QString& text) { main->setStatusText(text); },
            [main](TMenuItem* item) { main->Language1Click(item); },
            [main](const QString& title) { main->setBaseTitle(title); }};
}

// Makes a ComponentState for each pairing of a form with a section of a text store, registers it
// with dmod and restores its texts. The states of some forms are also gathered so that the
// callbacks set further down can restore or save them again later, for instance after a change of
// language.
void Vx3Program::bindTexts() {
    MainWindow* main = mainForm.get();
    // Re-attach now that the main window's states exist.
    ComponentState* printComps = new ComponentState(APrint, dmod.printTexts, QStringLiteral("Print Text"),
                                                    {QStringLiteral("PList.Items")});
    // Left on the window because bindTranslationTools takes it from there for saving and restoring
    // the print texts.
    main->printComps = printComps;
    frmLanguage->attach(languageWindow(), printComps);

    // One form's properties in one section of one store. A form whose captions and hints are both
    // kept, such as frmLogin, has two entries, since the two kinds of text live in different
    // stores.
    struct Binding {
        QObject* form;
        TextStore& store;
        QString section;
        QStringList properties;
    };
    // Used for the forms whose properties are collected from their controls by propertiesOf; the
    // other entries spell out their properties one by one.
    const QStringList captionClasses = {QStringLiteral("TLabel"),       QStringLiteral("TButton"),
                                        QStringLiteral("TBitBtn"),      QStringLiteral("TCheckBox"),
                                        QStringLiteral("TSpeedButton"), QStringLiteral("TGroupBox"),
                                        QStringLiteral("TTabSheet")};
    const Binding bindings[] = {
        {Utility.get(), dmod.captions, QStringLiteral("TUtility"), {QStringLiteral("MsgList.Items")}},
        {main->frmAbout,
         dmod.captions,
         QStringLiteral("About"),
         {QStringLiteral("ResLab.Caption"), QStringLiteral("BldLab.Caption"),
          QStringLiteral("DoneBtn.Caption"), QStringLiteral("Form.Caption")}},
        {main->frmComPrtOpt,
         dmod.captions,
         QStringLiteral("CommCfg"),
         {QStringLiteral("Label1.Caption"), QStringLiteral("Form.Caption"),
          QStringLiteral("CancelBtn.Caption"), QStringLiteral("DoneBtn.Caption")}},
        {main->frmComPrtOpt,
         dmod.hints,
         QStringLiteral("TfrmComPrtOpt"),
         {QStringLiteral("CancelBtn.Hint"), QStringLiteral("DoneBtn.Hint"), QStringLiteral("PortSel.Hint")}},
        {frmLogin,
         dmod.captions,
         QStringLiteral("Login"),
         {QStringLiteral("btnDone.Caption"), QStringLiteral("EsLabel1.Caption"),
          QStringLiteral("Label1.Caption"), QStringLiteral("Label2.Caption"),
          QStringLiteral("btnCancel.Caption"), QStringLiteral("cbRememberLogin.Caption")}},
        {frmLogin,
         dmod.hints,
         QStringLiteral("TfrmLogin"),
         {QStringLiteral("btnCancel.Hint"), QStringLiteral("btnDone.Hint"),
          QStringLiteral("edtPassword.Hint"), QStringLiteral("Label1.Hint"), QStringLiteral("Label2.Hint"),
          QStringLiteral("cbRememberLogin.Hint")}},
        {frmLog,
         dmod.captions,
         QStringLiteral("ConfRep"),
         {QStringLiteral("btnClose.Caption"), QStringLiteral("btnPrint.Caption"),
          QStringLiteral("Label1.Caption"), QStringLiteral("Label2.Caption")}},
        {frmLog,
         dmod.hints,
         QStringLiteral("TfrmLog"),
         {QStringLiteral("btnClose.Hint"), QStringLiteral("btnPrint.Hint"),
          QStringLiteral("edtLogHardLimit.Hint"), QStringLiteral("edtLogSoftLimit.Hint")}},
        {frmPassword, dmod.captions, QStringLiteral("Password"),
         ComponentState::propertiesOf(frmPassword, "Caption", captionClasses)},
        // The translation tools speak the language being worked in as well.
        {frmNewText, dmod.captions, QStringLiteral("TfrmNewText"),
         ComponentState::propertiesOf(frmNewText, "Caption", captionClasses)},
        {frmIList, dmod.captions, QStringLiteral("TfrmIList"),
         ComponentState::propertiesOf(frmIList, "Caption", captionClasses)},
        {frmMenuText, dmod.captions, QStringLiteral("TfrmMenuText"),
         ComponentState::propertiesOf(frmMenuText, "Caption", captionClasses)},
        {frmRadioGroup, dmod.captions, QStringLiteral("TfrmRadioGroup"),
         ComponentState::propertiesOf(frmRadioGroup, "Caption", captionClasses)},
        {APrint, dmod.captions, QStringLiteral("TAPrint"),
         ComponentState::propertiesOf(APrint, "Caption", captionClasses)},
        {frmPassword, dmod.hints, QStringLiteral("TfrmPassword"),
         ComponentState::propertiesOf(frmPassword, "Hint",
                                      captionClasses + QStringList{QStringLiteral("TEdit")})},
    };
    dmod.track(printComps);
    printComps->restore();
    // These lists are local, so the callbacks below capture copies of them. The copies hold the
    // same state pointers, which must stay valid as long as the dialogs can be shown.
    QList<ComponentState*> passwordStates;
    QList<ComponentState*> loginStates;
    QList<ComponentState*> logStates;
    ComponentState* utilityState = nullptr;
    for (const Binding& b : bindings) {
        auto* state = new ComponentState(b.form, b.store, b.section, b.properties);
        // Marked before restore() below, so the state already knows about the run-time caption
        // when it reads the stored texts.
        if (b.form == main->frmAbout)
            state->setRunTime({QStringLiteral("BldLab.Caption")}); // the build of this run
        dmod.track(state);
        state->restore();
        if (b.form == frmPassword)
            passwordStates << state;
        if (b.form == frmLogin)
            loginStates << state;
        if (b.form == frmLog)
            logStates << state;
        if (b.form == Utility.get())
            utilityState = state;
    }
    // The editor works on a copy of the table's texts. Cancel returns false and leaves the table
    // alone; accepting without a change returns true but writes nothing.
    frmNewText->runInternalStrings = [this, utilityState] {
        frmIList->List->setItems(messages.items());
        if (frmIList->exec() != QDialog::Accepted)
            return false;
        if (frmIList->StringsModified) {
            // The table takes the new texts before the save, because utilityState stands for the
            // MsgList.Items of the Utility object, which was built on that table.
            messages.setItems(frmIList->List->Items());
            utilityState->save();
        }
        return true;
    };
    // The list follows the order of the bindings table, where the captions entry for frmLog stands
    // before its hints entry, so first() is the captions. Swapping those two entries would make
    // this save the hints.
    frmLog->saveCaptions = [logStates] { logStates.first()->save(); };
    frmLog->applyLanguage = [logStates] {
        for (ComponentState* state : logStates)
            state->restore();
    };
    // The login dialog is shown at start-up and after a language change alike.
    frmLogin->applyLanguage = [this, loginStates](LoginDialog* dialog) {
        for (ComponentState* state : loginStates)
            state->restore();
        frmLanguage->ApplyLanguageFont(dialog, dialog, LanguageSwitcher::Form);
    };
    frmPassword->applyLanguage = [this, passwordStates](PasswordManager* dialog) {
        for (ComponentState* state : passwordStates)
            state->restore();
        frmLanguage->ApplyFormTexts(dialog);
        frmLanguage->ApplyLanguageFont(dialog, dialog, LanguageSwitcher::Form);
    };

    // The section names are keys into the stored window positions. A renamed section would no
    // longer find the position saved under its old name.
    const struct {
        QWidget* form;
        const char* section;
    } placements[] = {{main->frmAbout, "TfrmAbout"}, {main->frmComPrtOpt, "CommCfg"},
                      {frmPassword, "Password"},     {frmLog, "ConfRep"},
                      {frmNewText, "TfrmNewText"},   {messageBox.get(), "TfrmMessageBox"}};
    for (const auto& p : placements)
        new FormPlacement(p.form, dmod.windowPositions, QString::fromLatin1(p.section));

    // The combo box and the two buttons are each given the font for their own kind of control, and
    // the dialog itself comes last as a form.
    main->frmComPrtOpt->applyLanguageFont = [this](PortDialog* dialog) {
        frmLanguage->ApplyLanguageFont(dialog, dialog->PortSel, LanguageSwitcher::ComboBox);
        frmLanguage->ApplyLanguageFont(dialog, dialog->DoneBtn, LanguageSwitcher::Button);
        frmLanguage->ApplyLanguageFont(dialog, dialog->CancelBtn, LanguageSwitcher::Button);
        frmLanguage->ApplyLanguageFont(dialog, dialog, LanguageSwitcher::Form);
    };
}

void Vx3Program::appendLog(const LogText& line) {
    // Written to the diagnostic output first, so the line is on record there even if adding it to
    // the system log fails.
    qCInfo(lcStartup, "log: %s", qUtf8Printable(line.text));
    systemLog->AppendLog(line);
}

// Returns what FormShow returns, or false when the site store refused to open. The steps are
// handed over as callbacks, so the window decides when each one runs.
bool Vx3Program::start() {
    mainForm->show();
    MainWindow::StartupSteps steps;
    // Carries no text, because the operator has already seen the message when it is thrown. Being
    // a type of its own, it lets the outer handler end the start for this one case while other
    // exceptions pass on to the caller.
    struct StoreRefused {};
    steps.OpenSiteStore = [this] {
        try {
            SiteParts::openStore(*siteStore, *session, dmod, messages,
                                 [this](const LogText& line) { appendLog(line); });
        } catch (const AppError& e) {
            // A store nobody can log in with ends the start, said in the program's own box;
            // the start-up window, which stays on top, gives way to it.
            if (StartupSplash* splash = mainForm->splashScreen())
                splash->hide();
            presenter->ShowMessageBox(e.text(), messages.MessageText(Msg::ErrorCaption),
                                      MessagePresenter::StyleError);
            throw StoreRefused{};
        }
    };
    // The file key is read when this step runs and not when it is set up, so a key that changes
    // while the store is being opened is the one used.
    steps.ReadLogins = [this] { siteStore->ReadLogins(session->fileKey); };
    steps.LoadLog = [this](QStringList& lines) { systemLog->LoadLog(lines); };
    try {
        return mainForm->FormShow(steps);
    } catch (const StoreRefused&) {
        // The window was shown at the top of start(), before the store was tried, so a refused
        // start has to take it away again.
        mainForm->hide();
        return false;
    }
}

// Connects the translators' editors with the stores, the menus and the controls they work on. Most
// of it is callbacks, so each editor asks for current data when it is used. It relies on
// printComps having been set by bindTexts.
void Vx3Program::bindTranslationTools() {
    MainWindow* main = mainForm.get();
    ComponentState* printComps = main->printComps;
    // The form's own texts are applied first and the stored print texts after them, so the stored
    // ones have the last word.
    APrint->restoreTexts = [this, printComps] {
        frmLanguage->ApplyFormTexts(APrint);
        printComps->restore();
    };
    APrint->saveTexts = [printComps] { printComps->save(); };
    // Each edit box takes only what the file its text goes to can hold.
    const auto keptIn = [](QLineEdit* edit, TextStore& store) {
        // The validator asks the store for its codec through a callback instead of keeping the one
        // in force now. The captured reference leads to the store inside dmod and so stays good
        // after this helper returns.
        edit->setValidator(
            new CodePageValidator(edit, [&store]() -> const AnsiCodec& { return store.codec(); }));
    };
    keptIn(frmIList->edtDescription, dmod.captions);
    keptIn(frmMenuText->edtDescription, dmod.captions);
    keptIn(frmRadioGroup->edtCaption, dmod.captions);
    // This box alone is checked against the hints store, because its text goes there and not among
    // the captions.
    keptIn(frmRadioGroup->edtHint, dmod.hints);
    keptIn(frmRadioGroup->edtDescription, dmod.captions);
    keptIn(APrint->edtNewString, dmod.printTexts);
    frmIList->colourSource = main;
    frmMenuText->colourSource = main;
    frmRadioGroup->colourSource = main;
    frmMenuText->topLevelItems = [main] {
        QList<TMenuItem*> items;
        // The menu bar is read on each call, and actions that are not a TMenuItem are left out of
        // the list.
        for (QAction* a : main->menuBar()->actions())
            if (auto* item = qobject_cast<TMenuItem*>(a))
                items << item;
        return items;
    };
    frmNewText->RefreshStartStopCaptions = [this, main] {
        // The same two buttons serve both kinds of link: Dial and Hangup for a modem, Start and
        // Stop for any other source. The link settings are read at each refresh.
        const bool modem = main->linkSettings().source == LinkSettings::Modem;
        main->btnStart->setText(messages.MessageText(modem ? Msg::DialWord : Msg::StartWord));
        main->btnStop->setText(messages.MessageText(modem ? Msg::HangupWord : Msg::StopWord));
    };
    frmNewText->showLanguageTexts = [main] { main->showLanguageTexts(); };
    frmNewText->runPrintStrings = [this] { APrint->exec(); };
    frmNewText->runMainMenu = [this] { frmMenuText->exec(); };
    frmNewText->WalkRadioGroups = [this](QWidget* form) { frmRadioGroup->WalkRadioGroups(form); };

    // Shift + right button opens the text editor, for translators only.
    const auto allowed = [this] { return WindowRights::of(*session).translatorItems; };
    const auto translate = [this](QWidget* control, QWidget* form) {
        frmNewText->TranslateControl(control, form);
    };
    // This helper is called just within this method, so it may capture the locals by reference.
    // `allowed` works out the rights of the session at each call, so a new login needs no new
    // hooks.
    const auto hook = [&](QWidget* form, bool passForm, const QList<QWidget*>& controls) {
        auto* h = new TranslationHook(form, passForm, allowed, translate);
        for (QWidget* c : controls)
            h->bind(c);
        return h;
    };
    QList<QWidget*> mainControls = {main->btnUpload,  main->btnDownload, main->btnWaitForCall,
                                    main->btnDefault, main->btnExit,     main->btnLoad,
                                    main->btnSave,    main->btnPrint,    main->btnCallback,
                                    main->btnNew,     main->Page,        main->TabConfig};
    // The settings page supplies its own list of controls, which join the buttons named above.
    mainControls << main->settings_->controls();
    // The main window's hook is the one made with passForm true; the hooks for the dialogs below
    // pass false.
    TranslationHook* mainHook = hook(main, true, mainControls);
    mainHook->bind(main->Page, main->Page->tabBar()); // a press on a tab stands for the page control

    PortDialog* source = main->frmComPrtOpt;
    hook(source, false, {source, source->Label1, source->DoneBtn, source->CancelBtn});
    QList<QWidget*> passwordControls = {frmPassword};
    // findChildren also looks inside nested containers, so a label, check box or edit box added
    // anywhere on the password form is bound without being named here. Controls of other classes
    // are passed over.
    for (QWidget* w : frmPassword->findChildren<QWidget*>()) {
        if (qobject_cast<TLabel*>(w) || qobject_cast<TCheckBox*>(w) || qobject_cast<TEdit*>(w))
            passwordControls << w;
    }
    hook(frmPassword, false, passwordControls);
    hook(frmLog, false, {frmLog->btnPrint, frmLog->btnClose});
    hook(frmLogin, false,
         {frmLogin, frmLogin->Label1, frmLogin->Label2, frmLogin->EsLabel1, frmLogin->edtPassword,
          frmLogin->btnDone, frmLogin->btnCancel, frmLogin->edtLogin, frmLogin->cbRememberLogin});
    AboutBox* about = main->frmAbout;
    hook(about, false, {about, about->ResLab, about->DoneBtn});
}

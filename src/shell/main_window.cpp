/*
 * Builds the main window and joins its parts: one controller image, edited through the users table
 * and the settings page, the link that carries it, and the file, compare, backup and report
 * commands that work on it. The commands reach back into the window through callbacks given in the
 * constructor, so the order in which members are made and destroyed matters. A new or loaded image
 * is shown on both pages and restarts the undo history, and Load and Restore first ask
 * mayReplaceImage() about unsaved edits. Load and Save run inside guarded(), which turns
 * exceptions into message boxes.
 */
#include "main_window.h"

#include "about_box.h"
#include "ansi_codec.h"
#include "app_error.h"
#include "backup_index.h"
#include "backup_keeper.h"
#include "change_login_command.h"
#include "command_context.h"
#include "compare_controller_command.h"
#include "compare_file_command.h"
#include "compare_two_files_command.h"
#include "compare_window.h"
#include "debug_log.h"
#include "default_command.h"
#include "device_table_delegate.h"
#include "difference_report.h"
#include "edit_history.h"
#include "error_list_dialog.h"
#include "file_commands.h"
#include "leave_check.h"
#include "link_commands.h"
#include "link_port.h"
#include "link_status_view.h"
#include "login_dialog.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "new_command.h"
#include "operator_commands.h"
#include "password_manager.h"
#include "people_commands.h"
#include "permissions.h"
#include "port_dialog.h"
#include "program_paths.h"
#include "report_commands.h"
#include "restore_backup_dialog.h"
#include "rewrite_command.h"
#include "settings_page.h"
#include "settings_page_view.h"
#include "site_commands.h"
#include "startup_splash.h"
#include "tapdstatuslight.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "text_stores.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tmemo.h"
#include "tmenuitem.h"
#include "tovcmeter.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tpagecontrol.h"
#include "tpanel.h"
#include "tradiogroup.h"
#include "transfer_engine.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "ttabsheet.h"
#include "users_csv_commands.h"
#include "users_filter.h"
#include "users_page_view.h"
#include "users_table_model.h"
#include "verify_after_writing_command.h"
#include "window_rights.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

MainWindow::MainWindow(const Services& services, QWidget* parent)
    : QMainWindow(parent), fileKey(services.fileKey ? *services.fileKey : ownKey_),
      messages_(services.messages), presenter_(services.presenter), comPort_(services.comPort),
      permissions_(services.permissions), logins_(services.logins), linkStore_(services.linkStore),
      appendLog_(services.appendLog) {
    setObjectName(QStringLiteral("MainForm"));
    // guarded() reports through this member, so setting another function here changes how errors
    // are shown.
    showStandardError = [this](const QString& text) {
        QMessageBox::critical(this, QApplication::applicationName(), text);
    };
    setWindowTitle(QStringLiteral("YV41RX"));
    resize(885, 601);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    setCentralWidget(central);

    buildTitleStrip(central);
    outer->addWidget(Panel3);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    Page = new TPageControl(QStringLiteral("Page"), central);
    middle->addWidget(Page, 1);
    buildButtonColumn(central);
    middle->addWidget(Panel1);
    outer->addLayout(middle, 1);

    ProgressBar = new TOvcMeter(QStringLiteral("ProgressBar"), central);
    outer->addWidget(ProgressBar);
    StatusBar = new TStatusBar(QStringLiteral("StatusBar"), this, {110, 50, 500});
    setStatusBar(StatusBar);
    linkStatus_ = new LinkStatusView(ProgressBar, StatusBar, Panel2, ledTX, ledRX, this);

    TabUsers = new TTabSheet(QStringLiteral("TabUsers"), Page, QStringLiteral("Users"));
    usersModel_ = new UsersTableModel(image_, AnsiCodec::site(), this);
    users_ = new UsersPageView(TabUsers, *usersModel_, image_, messages_,
                               [this](const QString& text) { setStatusText(text); });
    deviceDelegate_ = users_->delegate();
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    // The users page is brought to the front first, because a field on a hidden page cannot take
    // the focus.
    connect(findKey, &QShortcut::activated, this, [this] {
        Page->setCurrentWidget(TabUsers);
        users_->focusFind();
    });
    TabConfig = new TTabSheet(QStringLiteral("TabConfig"), Page, QStringLiteral("Config"));
    settings_ = new SettingsPageView(
        TabConfig, messages_, [this](const QString& text) { setStatusText(text); },
        [this] { return linkStatus_->status(); });
    // Leaving the users page ends an open cell edit, keeping what was typed.
    connect(Page, &QTabWidget::currentChanged, this, [this] { finishCellEdit(); });
    Page->setCurrentWidget(TabUsers);
    buildMenu();

    // A hidden edit that holds the hint pause as text. While it still reads its own name,
    // startSession() takes the pause as not set.
    edtHintHidePause =
        new TEdit(QStringLiteral("edtHintHidePause"), TabConfig, QStringLiteral("edtHintHidePause"));
    edtHintHidePause->hide();
    LastConfigFolder =
        new TEdit(QStringLiteral("LastConfigFolder"), TabConfig, QStringLiteral("LastConfigFolder"));
    LastConfigFolder->hide();
    // Design texts mean "not set".
    edtINIFile = new TEdit(QStringLiteral("edtINIFile"), TabConfig, QStringLiteral("edtINIFile"));
    edtHINTFile = new TEdit(QStringLiteral("edtHINTFile"), TabConfig, QStringLiteral("edtHINTFile"));
    edtPRINTFile = new TEdit(QStringLiteral("edtPRINTFile"), TabConfig, QStringLiteral("edtPRINTFile"));
    for (TEdit* hidden : {edtINIFile, edtHINTFile, edtPRINTFile})
        hidden->hide();
    LogMemo = new TMemo(QStringLiteral("LogMemo"), TabConfig);
    LogMemo->hide();
    ProgramFolder = services.paths.ProgramFolder;
    ProgramName = services.paths.ProgramName;

    files_ = std::make_unique<FileCommands>(messages_, presenter_, image_, fileKey, appendLog_);

    frmComPrtOpt = new PortDialog(messages_, permissions_, this);
    frmComPrtOpt->setColourSource(this);
    frmAbout = new AboutBox(messages_, this);
    frmAbout->setColourSource(this);
    frmAbout->setProgram(services.paths.Executable, services.paths.ProgramName);

    // Made before links_ and the command context, which both take a reference to it. The
    // destructor deletes it after them for the same reason.
    engine_ = new TransferEngine(image_, messages_, appendLog_, this);
    // The engine puts its questions through this callback; an answer other than Yes counts as No.
    engine_->setAsk([this](const TransferQuestion& question) {
        return presenter_.ShowMessageBoxWithDetail(question.text, messages_.MessageText(Msg::QueryCaption),
                                                   MessagePresenter::StyleYesNo,
                                                   question.detail) == MessagePresenter::ResultYes;
    });
    engine_->setComparisonWords([this] { return comparisonWords(); });
    links_ = new LinkCommands(comPort_, *engine_, linkStore_, messages_, presenter_, appendLog_, this);
    wireLink();
    frmCompare = new CompareWindow(messages_, presenter_, this);
    // The references and callbacks that the commands share. Each command asks through the
    // callbacks when it runs, so it sees the status, folder and captions of that moment and not
    // those of start-up.
    const CommandContext commands{
        .messages = messages_,
        .presenter = presenter_,
        .image = image_,
        .engine = *engine_,
        .dialogParent = this,
        .appendLog = appendLog_,
        .files = [this]() -> FileCommands& { return files(); },
        .commitPage = [this] { return PageToImage(); },
        .words = [this] { return comparisonWords(); },
        .status = [this] { return linkStatus_->status(); },
        .setStatus = [this](const QString& text) { setStatusText(text); },
    };
    // The number to keep is asked for each time, so a changed option counts for the next backup.
    // Without a loginName function the login is empty.
    backups_ = std::make_unique<BackupKeeper>(
        commands, [this] { return transferOptions.backupsKept; },
        [this] { return loginName ? loginName() : QString(); });
    compareFile_ = std::make_unique<CompareFileCommand>(commands, *frmCompare);
    compareTwoFiles_ = std::make_unique<CompareTwoFilesCommand>(commands, *frmCompare);
    compareController_ = std::make_unique<CompareControllerCommand>(commands, *frmCompare, *backups_);
    // The command hands back the new state here. The option is set first, since the menu tick, the
    // engine and the stored switches are then all taken from it.
    verifyAfterWriting_ = std::make_unique<VerifyAfterWritingCommand>(commands, *frmCompare, [this](bool on) {
        transferOptions.verifyAfterWriting = on;
        applyTransferOptions();
        transferOptions.writeSwitches(dmod_->siteSettings);
    });
    rewrite_ = std::make_unique<RewriteCommand>(commands, *frmCompare);
    // endEdits also clears the current file, so the title stops naming a file that the new image
    // did not come from.
    new_ = std::make_unique<NewCommand>(commands, *frmCompare,
                                        NewCommand::Window{
                                            .mayReplaceImage = [this] { return mayReplaceImage(); },
                                            .endEdits =
                                                [this] {
                                                    finishCellEdit();
                                                    setCurrentFile(QString());
                                                },
                                            .showImage = [this] { showNewImage(); },
                                        });
    default_ = std::make_unique<DefaultCommand>(*engine_);
    // A lasting copy of the local context, needed later when attachOperators() makes the login
    // command.
    commands_ = std::make_unique<CommandContext>(commands);
    // history_ is made further down and dmod_ may still be null, so the callbacks look both up
    // when a report asks and not here.
    report_ = std::make_unique<ReportCommands>(ReportCommands::Context{
        .messages = messages_,
        .presenter = presenter_,
        .image = image_,
        .dialogParent = this,
        .siteSettings = [this] { return dmod_ ? &dmod_->siteSettings : nullptr; },
        .printTexts = [this] { return printTexts ? printTexts() : QStringList(); },
        .loginName = [this] { return loginName ? loginName() : pnlLoggedIn->caption(); },
        .fileName = [this] { return currentFile_; },
        .unsavedChanges =
            [this] {
                // A stopped upload leaves edits unsaved without steps to count.
                const int steps = history_->stepsFromClean();
                // Three steps since the last save give 3, and nothing unsaved gives 0. Unsaved
                // work with 0 steps gives -1, so it is not reported as clean.
                return unsavedChanges && steps == 0 ? -1 : steps;
            },
        .reads = [this] { return BackupIndex(files().backupFolder()).listOf(linkSettings().portNumber); },
        .words = [this] { return comparisonWords(); },
        .commitPage = [this] { return PageToImage(); },
        .runPrintDialog = [this](QPrinter& printer) { return runPrintDialog(printer); },
        .appendLog = appendLog_,
        .setStatus = [this](const QString& text) { setStatusText(text); },
    });
    frmCompare->heading = [this] { return report_->heading(); };
    engine_->setImageName([this] { return QFileInfo(QDir::fromNativeSeparators(currentFile_)).fileName(); });
    // Rewriting from the compare window asks the same permission as the Download button.
    frmCompare->mayRewrite = [this] { return allowed(LinkButtons::Download); };
    connect(frmCompare, &CompareWindow::rewriteRequested, this,
            [this] { guarded([this] { rewrite_->run(); }); });
    frmErrorList = new ErrorListDialog(QStringLiteral("frmErrorList"), messages_, presenter_, this);
    frmImportPreview = new ErrorListDialog(QStringLiteral("frmImportPreview"), messages_, presenter_, this);
    // Kept as a member so the report code reaches the dialog through one replaceable function.
    runPrintDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // One tick a second for as long as the window lives, whether or not the link is running.
    connect(Timer1, &QTimer::timeout, this, [this] { engine_->secondPassed(); });
    Timer1->start();
    // Installed on the application and not on this window, so eventFilter() also sees the tooltips
    // of child controls and dialogs. The destructor takes it off again.
    qApp->installEventFilter(this);

    // Image and model cover the users; the two callbacks let the history read the settings page
    // and put an earlier state of it back.
    history_ = new EditHistory(
        image_, *usersModel_, [this] { return settings_->state(); },
        [this](const QVariantList& state) {
            settings_->setState(state);
            Page->setCurrentWidget(TabConfig); // an undone setting is seen where it is
        },
        this);
    connect(usersModel_, &UsersTableModel::rowEdited, history_, &EditHistory::rowEdited);
    // Undoing back to what was last loaded or saved leaves nothing unsaved.
    connect(&history_->stack(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { setUnsavedChanges(!clean); });
    connect(&history_->stack(), &QUndoStack::canUndoChanged, Undo1, &TMenuItem::setUsable);
    connect(&history_->stack(), &QUndoStack::canRedoChanged, Redo1, &TMenuItem::setUsable);
    // The index moves on a new step, an undo and a redo alike, so both menu texts are renewed here
    // to name the step that comes next.
    connect(&history_->stack(), &QUndoStack::indexChanged, this, [this] {
        Undo1->showText(EditHistory::menuText(history_->nextUndo(), false, messages_));
        Redo1->showText(EditHistory::menuText(history_->nextRedo(), true, messages_));
        showDownloadState(); // an image that holds something may be written
    });
    // Takes the history and both list dialogs by reference, so it can only be made once they
    // exist.
    usersCsv_ = std::make_unique<UsersCsvCommands>(UsersCsvCommands::Context{
        .messages = messages_,
        .image = image_,
        .model = *usersModel_,
        .history = *history_,
        .errors = *frmErrorList,
        .preview = *frmImportPreview,
        .dialogParent = this,
        .files = [this]() -> FileCommands& { return files(); },
        .setStatus = [this](const QString& text) { setStatusText(text); },
        .markUnsaved = [this] { setUnsavedChanges(true); },
        .rowsShown = [this] { return users_->rowsShown(); },
        .presenter = presenter_,
    });
    makeSiteCommands();
    // Takes the first image the same way New does. It needs history_ and new_, so it stands near
    // the end.
    btnNewClick();
    watchEdits();
}

// Takes the window apart by hand. Signals and callbacks that would reach back into this object are
// cut first, then the widgets go, then the commands, and only after them the engine, the history
// and the model they refer to.
MainWindow::~MainWindow() {
    // The history's stack says it is clean as it goes, after this object is gone.
    disconnect(&history_->stack(), nullptr, nullptr, nullptr);
    // An open cell editor commits while the widgets go; this object is gone by then.
    disconnect(usersModel_, nullptr, this, nullptr);
    // The table still asks for headings while its widgets go; they are English then.
    usersModel_->translate = nullptr;
    usersModel_->descriptionHint = nullptr;
    deviceDelegate_->Say = nullptr;
    disconnect(Page, nullptr, this, nullptr); // removing its pages changes the current one
    qApp->removeEventFilter(this);
    // What refers to the image and the other members goes while they are whole:
    // an open cell editor commits into the image as the table goes.
    delete centralWidget();
    // LinkCommands holds a reference to the engine. Left to Qt's deletion of children it would go
    // only after this class's members are gone, so it is deleted here.
    delete links_;
    // Users go before what they use: changeLogin_ refers to new_, and compareController_ to
    // backups_.
    changeLogin_.reset();
    default_.reset();
    new_.reset();
    rewrite_.reset();
    verifyAfterWriting_.reset();
    compareController_.reset();
    compareTwoFiles_.reset();
    compareFile_.reset();
    backups_.reset();
    report_.reset();
    usersCsv_.reset();
    delete engine_;
    // The history was given the model by reference, so it goes before it.
    delete history_;
    delete usersModel_;
    files_.reset();
}

void MainWindow::ImageToPage() {
    settings_->show(image_);
    if (history_)
        history_->pageShown();
}

// Deals with the first wrong field only; once that is put right, the next check finds the next
// one.
bool MainWindow::checkPage() {
    const auto wrong = settings_->firstWrong();
    if (!wrong)
        return true;
    // The field is in view, focused and selected before the box opens, so the operator can type
    // over it as soon as the box is closed.
    Page->setCurrentWidget(TabConfig);
    wrong->field->setFocus();
    wrong->field->selectAll();
    presenter_.ShowMessageBox(
        messages_.MessageText(Msg::OutOfRange, {wrong->name, QString::number(wrong->field->low()),
                                                QString::number(wrong->field->high())}),
        messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleWarning);
    return false;
}

bool MainWindow::PageToImage() {
    // The cell is committed before the check, so a typed user value is kept even when a wrong
    // setting makes this return false.
    finishCellEdit();
    // Stops before any setting is copied, so the image does not take half of a page with a wrong
    // field.
    if (!checkPage())
        return false;
    ::PageToImage(settings_->values(), image_);
    return true;
}

void MainWindow::finishCellEdit() {
    deviceDelegate_->finishOpenEditor();
}

void MainWindow::setUnsavedChanges(bool unsaved) {
    // The flag and the title's " *" belong together; set the flag through this method, or the
    // title goes stale.
    unsavedChanges = unsaved;
    refreshTitle();
}

void MainWindow::setBaseTitle(const QString& title) {
    baseTitle_ = title;
    refreshTitle();
}

void MainWindow::setCurrentFile(const QString& fileName) {
    currentFile_ = fileName;
    // An empty name does not clear lastFile_. After New the title names no file, but Save still
    // offers the name last used.
    if (!fileName.isEmpty())
        lastFile_ = fileName;
    refreshTitle();
}

void MainWindow::refreshTitle() {
    // With the base title "YV41RX", a site called "North", the file a.CYV and unsaved edits, the
    // result is "YV41RX - North - a.CYV *". Parts that are empty drop out with their dash.
    QString title = baseTitle_;
    if (site_ && !site_->title().isEmpty())
        title += QStringLiteral(" - ") + site_->title();
    if (!currentFile_.isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(QDir::fromNativeSeparators(currentFile_)).fileName();
    if (unsavedChanges)
        title += QStringLiteral(" *");
    setWindowTitle(title);
}

bool MainWindow::mayReplaceImage() {
    // Unsaved edits are not dropped without the question Exit asks.
    finishCellEdit();
    // btnSaveClick() returns nothing, so its success is read from the flag. It clears the flag
    // only as its last step; a cancelled dialog, a wrong field or an error shown by guarded()
    // leaves it set, and the image is then not replaced.
    const auto save = [this] {
        btnSaveClick();
        return !unsavedChanges;
    };
    return mayLeaveUnsavedWork(unsavedChanges, maySave(), presenter_, messages_, save);
}

bool MainWindow::maySave() const {
    return WindowRights::of(permissions_).save;
}

void MainWindow::newAfterAsking() {
    new_->run();
}

// The constructor and startSession() come here directly and not through newAfterAsking().
void MainWindow::btnNewClick() {
    new_->takeFreshImage();
}

void MainWindow::showNewImage() {
    ImageToPage();
    usersModel_->refresh();
    // The old undo steps belong to an image that is gone. The history can read the settings page,
    // so it starts over only after the page shows the new image.
    history_->restart(true);
    setUnsavedChanges(false); // a stopped read leaves the flag without a step to undo
    btnDownload->setEnabled(false);
    showDownloadState();
}

void MainWindow::guarded(const std::function<void()>& handler) {
    // No exception may cross the event loop.
    try {
        handler();
    } catch (const AppError& e) {
        // An AppError brings its text ready as a QString; other exceptions only have what(), which
        // is read in the local 8-bit encoding.
        showStandardError(e.text());
    } catch (const std::exception& e) {
        showStandardError(QString::fromLocal8Bit(e.what()));
    }
}

// --- commands ---

void MainWindow::chooseHintPause(TMenuItem* item) {
    edtHintHidePause->setText(QString::number(item->Tag));
    item->Check(true);
    // Text that is not a number gives 0, and with 0 eventFilter() leaves tooltips to Qt.
    hintHidePause_ = edtHintHidePause->text().toInt();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && hintHidePause_ > 0) {
        // The filter also sees objects that are not widgets. They give a null pointer here, hence
        // no text, and the event goes on its usual way.
        auto* widget = qobject_cast<QWidget*>(watched);
        // A link command that can do nothing now says why beneath its own hint.
        QString text = widget ? widget->toolTip() : QString();
        const QString idle = widget ? idleHint(widget) : QString();
        if (!idle.isEmpty())
            text = text.isEmpty() ? idle : text + u'\n' + idle;
        if (!text.isEmpty()) {
            // Shown here to set how long the tip stays. Returning true then stops the event, or Qt
            // would go on to show its own tip.
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, widget, QRect(),
                               hintHidePause_);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::About1Click() {
    frmAbout->exec();
}

void MainWindow::applyRights() {
    // Read once, so all the items below follow the same set of rights. Runs again through the
    // login dialog's applyRights callback, so each item is set both ways and not only switched on.
    const WindowRights r = WindowRights::of(permissions_);
    Print1->setUsable(r.print);
    PrinterSetup->setUsable(r.printerSetup);
    ChngNames->setUsable(r.changeNames);
    ChangePassword->setUsable(true);
    for (TMenuItem* item : {PWCreateNew, PWEditExisting, DeleteLogin})
        item->setUsable(r.manageLogins);
    Con1->setUsable(r.communications);
    VerifyAfterWriting1->setUsable(r.communications);
    FastTransfers1->setUsable(r.communications);
    Language1->setVisible(r.languageMenu);
    TranslationOff->setVisible(r.translatorItems);
    ForcedComms->setVisible(r.translatorItems);
    // The menu's Load and Save are the same commands as the buttons.
    btnLoad->setEnabled(r.load);
    Load1->setUsable(r.load);
    RestoreBackup1->setUsable(r.load);
    ImportUsers1->setUsable(r.load);
    ExportUsers1->setUsable(r.save);
    PrintReport1->setUsable(r.printReport);
    Compare1->setUsable(r.load);
    btnSave->setEnabled(r.save);
    Save1->setUsable(r.save);
    btnNew->setEnabled(r.newImage);
    btnDefault->setEnabled(r.resetController);
    btnPrint->setEnabled(r.print);
    btnWaitForCall->setEnabled(r.link);
    if (engine_->running()) {
        // A login changed while the link runs: the link's controls follow the new rights.
        for (const Control control : {LinkButtons::Start, LinkButtons::Stop, LinkButtons::Upload,
                                      LinkButtons::Download, LinkButtons::Default, LinkButtons::New})
            setLinkEnabled(control, linkWants_[size_t(control)]);
    } else if (linkSettings().source != LinkSettings::None) {
        // With the link stopped and a source chosen, both buttons follow the right. With no source
        // they stay as they were.
        btnStart->setEnabled(r.link);
        btnStop->setEnabled(r.link);
    }
    setStatusText(messages_.MessageText(Msg::LoggedOnSuccessfully));
    warnOfFactoryPassword();
    ViewSystemLog->setUsable(r.viewLog);
    DeleteSystemLog->setUsable(r.changeLog);
    ExportSystemLog->setUsable(r.changeLog);
    // A command made of several steps needs the right to each of them, so a login cannot do
    // through it what it may not do singly. Reading all needs link and save; revoking everywhere
    // needs link, load and save.
    ReadAll1->setUsable(r.link && r.save);
    for (TMenuItem* item : {VerifyAll1, SyncAll1, SyncController1})
        item->setUsable(r.link && r.load);
    for (TMenuItem* item : {AddController1, RenameController1, RemoveController1})
        item->setUsable(r.communications);
    ImportPeople1->setUsable(r.load && r.save);
    ExportPeople1->setUsable(r.save);
    RevokeEverywhere1->setUsable(r.link && r.load && r.save);
    PrintSiteReport1->setUsable(r.printReport);
}

void MainWindow::applyMarkers() {
    // The markers are switched off first and back on only where their file is found, so a later
    // run takes back what an earlier one had shown.
    lblTracing->hide();
    ForcedComms->setVisible(false);
    comPort_.setTracing(false);
    lblFaxDefeat->setVisible(FaxDefeat->isChecked());
    // A relative name, looked up in the current folder. A folder called "trace" does not count.
    const QFileInfo trace(QStringLiteral("trace"));
    if (trace.exists() && trace.isFile()) {
        lblTracing->show();
        comPort_.setTracing(true);
    }
    const QFileInfo debug(QStringLiteral("debug"));
    if (debug.exists() && debug.isFile())
        ForcedComms->setVisible(true);
    // writeDebugLine() writes only while tracing, so the session line comes after the marker has
    // been looked at.
    writeDebugLine(QStringLiteral("<----------- Session Start ----------->"));
    // While the link runs its controls follow the link and the rights (applyRights).
    if (WindowRights::of(permissions_).translatorItems && !engine_->running()) {
        // These buttons come on for such a login even where applyRights() or startSession() had
        // turned them off.
        btnDownload->setEnabled(true);
        btnUpload->setEnabled(true);
        btnCallback->setEnabled(true);
        btnWaitForCall->setEnabled(true);
        lblFaxDefeat->show();
        btnNew->setEnabled(true);
    }
}

void MainWindow::startSession(const QString& loginTag) {
    // The edit's own name means that no pause was set, so it becomes 2500 milliseconds.
    if (edtHintHidePause->text() == QLatin1String("edtHintHidePause"))
        edtHintHidePause->setText(QStringLiteral("2500"));
    // Ticks the item whose Tag matches the text: "2500" ticks the one with Tag 2500. A pause that
    // no item has leaves the ticks alone.
    for (TMenuItem* item : {HintPauseDefault, N3Seconds, N5Seconds, N10Seconds})
        if (QString::number(item->Tag) == edtHintHidePause->text()) {
            item->Check(true);
            break;
        }
    pnlLoggedIn->setCaption(loginTag);
    splashState(Msg::OpeningComPort);
    openLinkPort();
    site_->open(); // the controller on the link's port is in view
    qCInfo(lcStartup, "session: link port %s", comPort_.isOpen() ? "open" : "closed");
    if (WindowRights::of(permissions_).link)
        btnStart->setFocus();
    // Taken from the text after the default was filled in, so the pause in use and the ticked item
    // agree.
    hintHidePause_ = edtHintHidePause->text().toInt();
    qCInfo(lcStartup, "session: hint pause %d", hintHidePause_);
    // Has to come before applyMarkers() below, which may turn these two on again for a login with
    // translator items.
    btnCallback->setEnabled(false);
    btnWaitForCall->setEnabled(false);
    if (linkSettings().source == LinkSettings::Direct) {
        btnStart->setEnabled(WindowRights::of(permissions_).link);
        btnStop->setEnabled(WindowRights::of(permissions_).link);
    }
    delete splash_; // the start-up window lives until the login has succeeded
    pnlLoggedIn->setToolTip(messages_.MessageText(Msg::CurrentLoggedInUser));
    linkStatus_->resetMeter();
    applyMarkers();
    btnPrint->setEnabled(false);
    // The session starts from an empty image with a fresh undo history and no unsaved mark,
    // whatever the steps above have touched.
    btnNewClick();
    qCInfo(lcStartup, "session: fresh image");
}

// --- configuration files ---

FileCommands& MainWindow::files() {
    // Passes the folder on at each access, so code that needs it should call files() and not use
    // files_ directly.
    files_->programFolder = ProgramFolder;
    return *files_;
}

void MainWindow::btnLoadClick() {
    guarded([this] {
        // Asked before the file dialog opens, so an operator who stays is not made to choose a
        // file first.
        if (!mayReplaceImage())
            return;
        const auto loaded = files().load(this, [this] {
            // Goes back to the first row before the image changes under the table. A cancelled
            // dialog does not get here and leaves the selection where it was.
            users_->table()->setCurrentIndex(usersModel_->index(0, 1));
            users_->table()->viewport()->update();
        });
        if (!loaded)
            return;
        showLastFolder();
        takeLoadedFile(loaded->fileName, loaded->line);
    });
}

void MainWindow::showLastFolder() {
    // The folder is the file commands' value; the hidden edit only shows it,
    // keeping its design text until the first Load or Save.
    LastConfigFolder->setText(files_->lastFolder);
}

void MainWindow::takeLoadedFile(const QString& fileName, const QString& line) {
    // The common end of Load and Restore: image_ already holds the file's content, and this brings
    // the pages, title, history, engine and compare window into line with it.
    ImageToPage();
    setStatusText(line);
    setCurrentFile(fileName);
    writeDebugLine(QStringLiteral("- Config Loaded"));
    usersModel_->refresh();
    // Restarted after both pages are refilled; undo steps from the old image must not be applied
    // to this one.
    history_->restart(true);
    engine_->imageReplaced(true); // a running link lets it be written
    frmCompare->imageReplaced();
}

void MainWindow::RestoreBackup1Click() {
    // The backup is chosen with its differences in view; then unsaved edits are asked about.
    if (!frmRestoreBackup)
        frmRestoreBackup = new RestoreBackupDialog(
            {
                .messages = messages_,
                // Only this controller's: a backup of another one is never offered for it.
                .backups =
                    [this] { return BackupIndex(files().backupFolder()).listOf(linkSettings().portNumber); },
                .differences =
                    [this](const QString& name) {
                        // The name is joined on directly, so backupFolder() must end in a
                        // separator.
                        return compareFile_->differencesFrom(files().backupFolder() + name);
                    },
                .where = [this](int slot) { return DifferenceReport(messages_).where(slot); },
            },
            this);
    const auto chosen = frmRestoreBackup->choose();
    if (!chosen || !mayReplaceImage())
        return;
    users_->table()->setCurrentIndex(usersModel_->index(0, 1));
    // A copy taken before the load, which overwrites image_ and the descriptions with it.
    const ControllerImage before = image_;
    const auto loaded = files().loadNamed(QDir::toNativeSeparators(files().backupFolder() + *chosen));
    if (!loaded)
        return;
    // The backup holds what the controller held: the descriptions, kept only
    // here, stay as they were, and the image now differs from the backup's file.
    const bool kept = image_.takeDescriptionsOf(before);
    takeLoadedFile(loaded->fileName, loaded->line);
    // Set after takeLoadedFile(), because the history it restarts writes the same flag through
    // cleanChanged and could clear the mark again.
    if (kept)
        setUnsavedChanges(true);
}

// --- users as CSV ---

void MainWindow::ExportUsers1Click() {
    // A value still being typed is not in the image yet; committed here, it goes into the export.
    finishCellEdit();
    usersCsv_->exportUsers();
}

void MainWindow::ImportUsers1Click() {
    // Closed before the import, so an open editor does not later write its old text over an
    // imported user.
    finishCellEdit();
    usersCsv_->importUsers();
}

void MainWindow::PrintReport1Click() {
    finishCellEdit();
    report_->printReport();
}

// --- backups, compare and verify ---

ImageComparison::Words MainWindow::comparisonWords() const {
    return ImageComparison::wordsOf(
        messages_,
        [this](const QString& control) {
            // The words come from the control itself, so a difference is named as the page names
            // it. A control that is not found gives an empty text.
            const QObject* shown =
                TabConfig->findChild<QObject*>(control); // the page alone: dialogs reuse names
            return shown ? shown->property("Caption").toString() : QString();
        },
        [this](int mode) { return settings_->userModeCaption(mode); });
}

void MainWindow::CompareFile1Click() {
    finishCellEdit();
    compareFile_->run();
}

void MainWindow::CompareController1Click() {
    finishCellEdit();
    compareController_->run();
}

void MainWindow::applyTransferOptions() {
    // Goes one way, from the options to the menu ticks and the engine. Change transferOptions
    // first, then call this.
    VerifyAfterWriting1->Check(transferOptions.verifyAfterWriting);
    FastTransfers1->Check(transferOptions.fastTransfers);
    engine_->setVerifyAfterWriting(transferOptions.verifyAfterWriting);
    engine_->setAnswerGapMs(transferOptions.answerGapMs());
}

void MainWindow::VerifyAfterWriting1Click() {
    // Asks for the opposite of the present state but does not set it here. The callback given in
    // the constructor does, once the command calls it.
    verifyAfterWriting_->run(!transferOptions.verifyAfterWriting);
}

void MainWindow::FastTransfers1Click() {
    // This switch is flipped here directly: changed, then applied, then stored.
    transferOptions.fastTransfers = !transferOptions.fastTransfers;
    applyTransferOptions();
    transferOptions.writeSwitches(dmod_->siteSettings);
}

void MainWindow::btnSaveClick() {
    guarded([this] {
        // The file must hold what the page shows: a wrong field is said before any name is asked.
        finishCellEdit();
        // Only checks the page; its values reach the image later, in PageToImage(), when a name
        // has been chosen.
        if (!checkPage())
            return;
        // The file last loaded or saved, else "untitled".
        const QString offered = lastFile_.isEmpty()
                                    ? messages_.MessageText(Msg::Untitled)
                                    : QFileInfo(QDir::fromNativeSeparators(lastFile_)).fileName();
        // A stopped or unanswered read leaves most slots empty: saved only when the operator says so.
        const bool incomplete = engine_->state().imageIncomplete;
        // Read before the dialog, so the question and the log line name the same count.
        const QString rows = QString::number(engine_->state().rowsRead);
        if (incomplete &&
            presenter_.ShowMessageBox(messages_.MessageText(Msg::SaveIncompleteQuestion, {rows}),
                                      messages_.MessageText(Msg::QueryCaption),
                                      MessagePresenter::StyleYesNo) != MessagePresenter::ResultYes)
            return;
        // FileCommands::save() calls PageToImage() between the choice of name and the write; a
        // false from it means no file is written.
        const auto saved = files().save(this, offered, [this] { return PageToImage(); });
        if (!saved)
            return;
        // Logged only once the file exists, so a cancelled save leaves no such entry.
        if (incomplete)
            appendLog_(messages_.logText(Msg::SavedIncomplete, {saved->fileName, rows}));
        showLastFolder();
        setStatusText(saved->line);
        setCurrentFile(saved->fileName);
        // Marks this point of the undo history as saved, so undoing back to it later clears the
        // unsaved mark. A stack that is already clean sends no signal, as after a stopped read, so
        // the flag is also cleared directly below.
        history_->stack().setClean();
        setUnsavedChanges(false);
    });
}

void MainWindow::writeDebugLine(const QString& text) {
    if (!tracing())
        return;
    // A line that cannot be written is reported in a box and the program goes on.
    if (const auto error = DebugLog(ProgramFolder).append(text))
        QMessageBox::information(this, QApplication::applicationName(),
                                 QStringLiteral("Error [%1]").arg(*error));
}

// --- operators ---

void MainWindow::attachOperators(LoginDialog& login, PasswordManager& passwords, const QString& systemName) {
    operators_ = std::make_unique<OperatorCommands>(login, passwords, systemName);
    // Refers to *operators_, so it is made after it. Until then it is null, and
    // ChangeLogin1Click() does nothing.
    changeLogin_ = std::make_unique<ChangeLoginCommand>(
        *commands_, *operators_, *new_, [this] { return mayReplaceImage(); },
        [this] { return unsavedChanges; },
        [this](const QString& caption) {
            // The markers depend on the rights of the login, so they are worked out again for the
            // new one.
            applyMarkers();
            pnlLoggedIn->setCaption(caption);
        });
    login.applyRights = [this] { applyRights(); };
    login.showStatus = [this](const QString& text) { setStatusText(text); };
    login.exitProgram = [this] {
        // Set before close(), which runs the close event at once.
        closeApproved_ = true;
        close();
    };
}

void MainWindow::ChangeLogin1Click() {
    if (changeLogin_) // made with the operators
        changeLogin_->run();
}

void MainWindow::openPasswordManager(TMenuItem* item) {
    guarded([this, item] {
        operators_->openPasswordManager(item->Tag);
        // Not reached when the password manager throws: guarded() catches the exception outside
        // this function, and the warning stays.
        clearFactoryPasswordWarning();
    });
}

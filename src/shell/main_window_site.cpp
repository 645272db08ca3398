// The main window's site: the named controllers and the people of the whole
// site, each a command unit of its own; here only what they are told of the window.
#include "main_window.h"

#include "file_commands.h"
#include "link_commands.h"
#include "people_commands.h"
#include "site_commands.h"
#include "tpanel.h"
#include "transfer_engine.h"
#include "users_page_view.h"
#include "users_table_model.h"
#include "window_rights.h"

#include <QTableView>

// Builds the site's command unit first and the people's unit second, because the second is handed
// the first. Most entries are lambdas that capture the window and look things up when called, so a
// link, a login or options changed later are seen without building the units again.
void MainWindow::makeSiteCommands() {
    site_ = std::make_unique<SiteCommands>(
        SiteCommands::Context{
            .messages = messages_,
            .presenter = presenter_,
            .dialogParent = this,
            .linkStore = linkStore_,
            .appendLog = appendLog_,
            .programFolder = [this] { return ProgramFolder; },
            .files = [this]() -> FileCommands& { return files(); },
            .linkPort = [this] { return linkSettings().portNumber; },
            .usePort =
                [this](int port) {
                    // Starts from a copy of the port's present settings and changes the number
                    // alone, so the other settings carry over to the new port.
                    LinkPort::Settings chosen = comPort_.settings();
                    chosen.portNumber = port;
                    usePortSettings(chosen, LinkSettings::Direct);
                },
            .linkStarted = [this] { return engine_->running(); },
            .transferRunning =
                [this] {
                    // A link that runs but is idle counts as started, not as transferring; both
                    // halves must hold here.
                    return engine_->running() && engine_->activity() != TransferEngine::Activity::Idle;
                },
            .stopLink = [this] { btnStopClick(); },
            .releasePort = [this] { links_->close(); },
            .takePortBack = [this] { openLinkPort(); },
            .lineQuality = [this] { return engine_->lineQuality(); },
            .mayReplaceImage = [this] { return mayReplaceImage(); },
            .unsaved = [this] { return unsavedChanges; },
            .loadFile =
                [this](const QString& file) {
                    // The table goes to the first row before the new image comes in; showRead
                    // below loads without moving it.
                    users_->table()->setCurrentIndex(usersModel_->index(0, 1));
                    const auto loaded = files().loadNamed(file);
                    if (loaded)
                        takeLoadedFile(loaded->fileName, loaded->line);
                    // An empty result means the file was not loaded: takeLoadedFile is skipped and
                    // the caller gets false.
                    return loaded.has_value();
                },
            .freshImage =
                [this](const QString& file) {
                    btnNewClick();
                    // Set after btnNewClick, so this name stands whatever the click left in the
                    // field.
                    lastFile_ = file; // what Save offers: this controller's own file
                },
            .imageInView = [this]() -> std::optional<ControllerImage> {
                // A cell still being edited is closed first, so that its text is part of what
                // PageToImage gathers.
                finishCellEdit();
                if (!PageToImage())
                    return std::nullopt;
                // The caller gets a copy of the image, so later edits in the window do not reach
                // it.
                return image_;
            },
            .showRead =
                [this](const QString& file) {
                    const auto loaded = files().loadNamed(file);
                    if (loaded)
                        takeLoadedFile(loaded->fileName, loaded->line);
                },
            .titleChanged = [this] { refreshTitle(); },
            .setStatus = [this](const QString& text) { setStatusText(text); },
            .options = [this] { return transferOptions; },
            .words = [this] { return comparisonWords(); },
            .login = [this] { return loginName ? loginName() : pnlLoggedIn->caption(); },
            .rights = [this] { return WindowRights::of(permissions_); },
        },
        *cmbController);
    // site_ is dereferenced here, so it must already be set.
    people_ = std::make_unique<PeopleCommands>(PeopleCommands::Context{
        .messages = messages_,
        .presenter = presenter_,
        .dialogParent = this,
        .site = *site_,
        .files = [this]() -> FileCommands& { return files(); },
        .appendLog = appendLog_,
        .setStatus = [this](const QString& text) { setStatusText(text); },
        .mayReplaceImage = [this] { return mayReplaceImage(); },
        .runPrintDialog = [this](QPrinter& printer) { return runPrintDialog(printer); },
        .loginName = [this] { return loginName ? loginName() : pnlLoggedIn->caption(); },
    });
}

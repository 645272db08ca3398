// The main window's link: its buttons and lights following the engine, the
// transfer buttons' clicks, and the port the Source dialog chooses.
#include "main_window.h"

#include "site_commands.h"

#include "backup_keeper.h"
#include "compare_controller_command.h"
#include "default_command.h"
#include "edit_history.h"
#include "link_status_view.h"
#include "message_ids.h"
#include "message_table.h"
#include "permissions.h"
#include "port_dialog.h"
#include "tapdstatuslight.h"
#include "tbutton.h"
#include "tlabel.h"
#include "tmenuitem.h"
#include "tovcmeter.h"
#include "tpanel.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "users_table_model.h"
#include "verify_after_writing_command.h"
#include "window_rights.h"

#include <QFileInfo>
#include <QTimer>

// Connects the window to the engine and the port. The port's timer and received bytes go into
// engine_, and the engine's signals come back to redraw the controls, refill the page or hand an
// outcome to a command. Call it once: a second call would make these connections twice.
void MainWindow::wireLink() {
    connect(engine_, &TransferEngine::stateChanged, this, &MainWindow::showLinkState);
    linkStatus_->follow(*engine_, *links_);
    connect(engine_, &TransferEngine::uploadStarted, this, [this] {
        setUnsavedChanges(false);
        frmCompare->imageReplaced();
    });
    // The table and page are refilled from the image first and the mark for unsaved changes is set
    // last, since uploadStarted had cleared it.
    connect(engine_, &TransferEngine::uploadEndedEarly, this, [this] {
        redrawUsers();
        ImageToPage();
        markUnsavedChanges();
    });
    // Only a read that ran to its end is handed to the backups; one that ended early is shown but
    // not kept.
    connect(engine_, &TransferEngine::uploadCompleted, this, [this] {
        redrawUsers();
        ImageToPage();
        guarded([this] { backups_->keep(image_); });
    });
    // The image is captured by reference, so guarded() has to run the lambda before this slot
    // returns; it must not be put off.
    connect(engine_, &TransferEngine::readBackCompleted, this,
            [this](TransferEngine::ReadPurpose purpose, const ControllerImage& read) {
                guarded([this, purpose, &read] { compareController_->readBackCompleted(purpose, read); });
            });
    connect(engine_, &TransferEngine::finished, this, [this](const TransferOutcome& outcome) {
        guarded([this, &outcome] { verifyAfterWriting_->transferFinished(outcome); });
    });
    connect(&comPort_, &LinkPort::triggerTimer, this,
            [this](int handle) { guarded([this, handle] { engine_->pollTimerFired(handle); }); });
    connect(&comPort_, &LinkPort::triggerAvail, this,
            [this](int count) { guarded([this, count] { engine_->bytesArrived(count); }); });
}

// The name is relative, so it is looked up in the process's current directory. A folder called
// trace does not count.
bool MainWindow::tracing() const {
    // The marker itself: at start-up the port opens before the label follows it.
    const QFileInfo trace(QStringLiteral("trace"));
    return trace.exists() && trace.isFile();
}

// --- the link's controls ---

QWidget* MainWindow::buttonFor(Control control) const {
    switch (control) {
    case LinkButtons::Start:
        return btnStart;
    case LinkButtons::Stop:
        return btnStop;
    case LinkButtons::Upload:
        return btnUpload;
    case LinkButtons::Download:
        return btnDownload;
    case LinkButtons::Default:
        return btnDefault;
    case LinkButtons::New:
        return btnNew;
    case LinkButtons::Setup:
        break; // a menu item
    }
    // Reached for Setup, which has no button. A caller has to rule that out before using the
    // pointer, as setLinkEnabled() does.
    return nullptr;
}

// Judges the login's rights without regard to the link's state; setLinkEnabled() joins the two.
// The rights are worked out afresh on each call, so a change in permissions_ counts from the next
// one.
bool MainWindow::allowed(Control control) const {
    const WindowRights r = WindowRights::of(permissions_);
    switch (control) {
    case LinkButtons::Start:
    case LinkButtons::Upload:
    case LinkButtons::Download:
        return r.link;
    case LinkButtons::Default:
        return r.resetController;
    case LinkButtons::New:
        return r.newImage || r.translatorItems;
    case LinkButtons::Stop: // whoever is logged in can stop the link
    case LinkButtons::Setup:
        return true;
    }
    return true;
}

void MainWindow::setLinkEnabled(Control control, bool enabled) {
    // The link's wish is stored before the rights are applied, because showDownloadReason() has to
    // tell a button the link has switched off from one the login may not use.
    linkWants_[size_t(control)] = enabled;
    if (control == LinkButtons::Setup)
        Setup1->setUsable(enabled);
    else
        buttonFor(control)->setEnabled(enabled && allowed(control));
}

void MainWindow::showLinkState() {
    const LinkButtons::View view = LinkButtons::of(*engine_);
    // Keep leaves a control as an earlier state set it. The loop has to run before
    // showDownloadReason(), which reads the wishes stored here.
    for (int c = 0; c < LinkButtons::ControlCount; ++c)
        if (view.enabled[size_t(c)] != LinkButtons::Enable::Keep)
            setLinkEnabled(Control(c), view.enabled[size_t(c)] == LinkButtons::Enable::On);
    linkStatus_->showColour(view.progress);
    showTransferButtons();
    showDownloadReason();
}

void MainWindow::showDownloadState() {
    // Applies only while the link runs with no transfer under way; otherwise the enabled state set
    // by showLinkState() stands and just the hint is renewed.
    if (engine_->running() && engine_->activity() == TransferEngine::Activity::Idle)
        setLinkEnabled(LinkButtons::Download, engine_->downloadable());
    showDownloadReason();
}

void MainWindow::showDownloadReason() {
    // A disabled PC >> VX3 says why in its hint.
    std::optional<Msg::Id> why;
    // The first reason that fits wins: nothing to write, then a transfer under way, then the link
    // not started. With an image ready and the engine idle, the hint is WriteNeedsStart. A login
    // without the right gets no reason at all.
    if (!linkWants_[size_t(LinkButtons::Download)] && allowed(LinkButtons::Download))
        why = !engine_->downloadable()                                ? Msg::NothingToWrite
              : engine_->activity() != TransferEngine::Activity::Idle ? Msg::TransferRunning
                                                                      : Msg::WriteNeedsStart;
    btnDownload->setDisabledReason(why ? messages_.MessageText(*why) : QString());
}

void MainWindow::showTransferButtons() {
    const LinkButtons::View view = LinkButtons::of(*engine_);
    btnUpload->setDown(view.down[LinkButtons::Upload]);
    btnDownload->setDown(view.down[LinkButtons::Download]);
    btnDefault->setDown(view.down[LinkButtons::Default]);
}

void MainWindow::setStatusText(const QString& text) {
    linkStatus_->setStatus(text);
}

void MainWindow::redrawUsers() {
    usersModel_->refresh();
    history_->restart(true); // an upload ended: a new image
}

void MainWindow::markUnsavedChanges() {
    history_->restart(false);
    setUnsavedChanges(true);
}

void MainWindow::btnStartClick() {
    guarded([this] {
        // The controllers' own links have the ports while they work.
        if (site_ && site_->running()) {
            presenter_.ShowMessageBox(messages_.MessageText(Msg::SiteRunBusy),
                                      messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleOk);
            return;
        }
        if (const auto failure = engine_->start())
            presenter_.ShowMessageBox(*failure, messages_.MessageText(Msg::ErrorCaption),
                                      MessagePresenter::StyleOk);
    });
}

void MainWindow::btnStopClick() {
    // Asked before stop(), which may change the answer, and written after it, so that this text
    // comes last in the status line.
    const auto why = engine_->whyIdle(TransferEngine::Verb::Stop);
    guarded([this] { engine_->stop(); });
    if (why)
        setStatusText(messages_.MessageText(*why));
}

void MainWindow::transferClicked(Control control, bool down) {
    guarded([this, control, down] { LinkButtons::click(*engine_, control, down); });
    // The buttons show what the link took up, whatever the click did to them.
    showTransferButtons();
}

// The question in mayReplaceImage() is reached only for a press while the link runs. On a refusal
// the button has already gone down on screen, so showTransferButtons() sets it back to the
// engine's state.
void MainWindow::btnUploadClick(bool down) {
    // Pressed down to read while the link runs: the read will replace the image.
    if (down && engine_->running() && !mayReplaceImage()) {
        showTransferButtons();
        return;
    }
    transferClicked(LinkButtons::Upload, down);
    if (engine_->activity() == TransferEngine::Activity::Uploading)
        setCurrentFile(QString()); // the image is to be the controller's, no longer the file's
}

void MainWindow::btnDownloadClick(bool down) {
    // The page's entries must be in the image before it is written, so a failed PageToImage() ends
    // the click here. setContentsKept() also has to come before transferClicked(), which hands the
    // click to the engine.
    if (down && engine_->running()) {
        if (!PageToImage()) {
            showTransferButtons();
            return;
        }
        // A download over contents never read asks its question in other words.
        engine_->setContentsKept(backups_->contentsKept(engine_->portDescription()));
    }
    transferClicked(LinkButtons::Download, down);
}

void MainWindow::btnDefaultClick(bool down) {
    guarded([this, down] { default_->run(down); });
    // The buttons show what the link took up, whatever the click did to them.
    showTransferButtons();
}

QString MainWindow::idleHint(const QWidget* widget) const {
    if (!widget->isEnabled())
        return {};
    // A widget outside these four, or a button for which the engine gives no reason, falls through
    // to the empty string.
    for (const Control control :
         {LinkButtons::Stop, LinkButtons::Upload, LinkButtons::Download, LinkButtons::Default})
        if (buttonFor(control) == widget)
            if (const auto why = engine_->whyIdle(LinkButtons::verbOf(control)))
                return messages_.MessageText(*why);
    return {};
}

const LinkSettings& MainWindow::linkSettings() const {
    return links_->settings;
}

void MainWindow::openLinkPort() {
    if (links_->open(tracing()))
        linkStatus_->setPortLine(links_->portLine());
}

void MainWindow::Source1Click() {
    comPort_.setDTR(true);
    // Monitoring is off while the dialog works with comPort_. Cancelling turns it on again;
    // accepting goes on to usePortSettings(), which opens the port with the new choice.
    links_->setMonitoring(false);
    frmComPrtOpt->scratch = comPort_.settings();
    frmComPrtOpt->chosenSource = linkSettings().source;
    if (!frmComPrtOpt->RunSourceDialog(comPort_)) {
        links_->setMonitoring(true);
        return;
    }
    usePortSettings(frmComPrtOpt->scratch, frmComPrtOpt->chosenSource);
}

void MainWindow::usePortSettings(const LinkPort::Settings& chosen, int source) {
    // Has to come first, because the test of the source below reads the settings as this call
    // leaves them.
    links_->choose(chosen, source);
    btnWaitForCall->setEnabled(false);
    btnCallback->setEnabled(false);
    lblFaxDefeat->hide();
    if (linkSettings().source != LinkSettings::None) {
        btnStart->setEnabled(WindowRights::of(permissions_).link);
        btnStop->setEnabled(WindowRights::of(permissions_).link);
    } else {
        btnStart->setEnabled(false);
        btnCallback->setEnabled(false);
        btnStop->setEnabled(false);
    }
    openLinkPort();
}

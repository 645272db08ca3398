/*
 * Ties the window's controller selector and the site view's commands to the site's controller
 * list. Choosing a controller settles running work and unsaved edits, stops the link, then moves
 * port, backups and image over to it. The site commands become jobs, one per controller, that run
 * together in run_; their signals fill progress_ and results_, from which the view's rows are
 * rebuilt. Without a site the commands do nothing and the window works on one controller. The
 * window's port is released before jobs start and taken back once they are done, so the link and
 * the jobs do not hold it together.
 */
#include "site_commands.h"

#include "app_error.h"
#include "backup_index.h"
#include "configuration_files.h"
#include "file_commands.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "port_table.h"
#include "site_run.h"
#include "site_view.h"
#include "window_rights.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// The form in which names are compared and used as map keys: "North" and "NORTH" are one
// controller. Spaces are not trimmed here, so callers trim typed text first.
QString key(const QString& name) {
    return name.toLower();
}

} // namespace

// ports_ is built from c_, and members are initialised in the order of their declaration, so c_
// has to be declared ahead of ports_.
SiteCommands::SiteCommands(Context context, QComboBox& selector)
    : c_(std::move(context)), selector_(selector), ports_(std::make_unique<PortTable>(c_.linkStore)) {
    // activated comes from the user's choice and not from setCurrentIndex, so refilling the
    // selector does not lead back into choose.
    connect(&selector_, &QComboBox::activated, this, [this](int index) { choose(index); });
}

SiteCommands::~SiteCommands() {
    if (run_)
        run_->stopAll();
}

void SiteCommands::said(const QString& text) const {
    c_.presenter.ShowMessageBox(text, c_.messages.MessageText(Msg::ErrorCaption), MessagePresenter::StyleOk);
}

// Opens the site and brings one controller into view without loading its image. The controller on
// the link's present port is preferred, so the port normally stays as it is.
void SiteCommands::open() {
    try {
        // When this throws, nothing is assigned and site_ keeps what it held before; the handler's
        // reset is what turns the site commands off.
        site_ = Site::open(c_.programFolder(), c_.linkPort(), c_.messages);
    } catch (const AppError& e) {
        // The damaged list stays; the window works as a folder of one controller.
        site_.reset();
        said(c_.messages.MessageText(Msg::SiteListDamagedWindow, {e.text()}));
    }
    inView_.clear();
    if (site_) {
        const SiteController* first = nullptr;
        for (const SiteController& c : site_->controllers())
            if (c.port == c_.linkPort()) {
                first = &c;
                break;
            }
        // No controller is on the link's port: the first in the list is taken, and show then moves
        // the link to that controller's port.
        if (!first && !site_->controllers().empty())
            first = &site_->controllers().front();
        if (first)
            show(*first, false);
    }
    // Comes after show, because the selector's current entry is found through inView_.
    fillSelector();
    c_.titleChanged();
}

// Null without a site or when inView_ names no controller in it. The view is remembered by name
// and not by pointer, so a rename has to update inView_.
const SiteController* SiteCommands::inView() const {
    return site_ ? site_->find(inView_) : nullptr;
}

// Folder and controller, as "Plant - North" for the folder /srv/Plant/ and the controller North;
// empty when no controller is in view.
QString SiteCommands::title() const {
    const SiteController* c = inView();
    if (!c)
        return {};
    return QDir(c_.programFolder()).dirName() + QStringLiteral(" - ") + c->name;
}

// Nothing is put between the program folder and "Config/", so programFolder() has to end with a
// separator.
QString SiteCommands::backupFolder(const SiteController& c) const {
    return c_.programFolder() + QStringLiteral("Config/") + c.backups;
}

// Rebuilds the entries in the order of site_->controllers(), since choose uses the entry's index
// as the index in that list. It also serves to put the selector back on the controller in view
// after a refused choice.
void SiteCommands::fillSelector() {
    const QSignalBlocker quiet(&selector_);
    selector_.clear();
    if (!site_) {
        selector_.setEnabled(false);
        return;
    }
    // Entry 0 stays current when no name matches inView_.
    int current = 0;
    for (const SiteController& c : site_->controllers()) {
        if (key(c.name) == key(inView_))
            current = selector_.count();
        selector_.addItem(c.name);
    }
    selector_.setCurrentIndex(current);
    selector_.setEnabled(true);
}

// Makes a controller the one in view: name, backups folder and port, and with load its image too.
// The name given must be in the site, since the result of find is used unchecked. Callers that
// switch stop the link first, because the port may change here.
void SiteCommands::show(const SiteController& given, bool load) {
    if (load)
        site_->giveImageFile(given.name); // switched to: it needs a file of its own
    // Looked up again after giveImageFile, so that imageFile is the present one, and copied, so
    // that the steps below do not depend on the site's own entry.
    const SiteController c = *site_->find(given.name);
    inView_ = c.name;
    c_.files().backups = c.backups;
    if (c.port != c_.linkPort())
        c_.usePort(c.port);
    if (!load)
        return;
    // Three cases end in a fresh image: no file name (the path is then empty), a file that does
    // not exist yet, and a file that fails to load. The last two keep the file's path.
    const QString file = c.imageFile.isEmpty() ? QString() : site_->configFolder() + c.imageFile;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        if (!c_.loadFile(QDir::toNativeSeparators(file)))
            c_.freshImage(QDir::toNativeSeparators(file)); // what could not be read was said
    } else {
        c_.freshImage(QDir::toNativeSeparators(file));
    }
    c_.setStatus(c_.messages.MessageText(Msg::ControllerInView, {c.name, Site::portName(c.port)}));
}

// Switches to the controller at this index. The box already displays the new choice when this is
// called, so each refusal after the name check refills the selector to return it to inView_. The
// refusals come before the first change, so a refused switch leaves link, port and image alone.
void SiteCommands::choose(int index) {
    if (!site_ || index < 0 || index >= int(site_->controllers().size()))
        return;
    const SiteController chosen = site_->controllers()[size_t(index)];
    const auto back = [this] { fillSelector(); };
    // The same controller again: returning here avoids a needless question about unsaved edits and
    // a reload over them.
    if (key(chosen.name) == key(inView_))
        return;
    if (running()) { // a switch moves the window's link onto a port a job has
        said(c_.messages.MessageText(Msg::SiteRunBusy));
        back();
        return;
    }
    if (c_.transferRunning()) {
        said(c_.messages.MessageText(Msg::TransferRunsChooseLater));
        back();
        return;
    }
    // Another controller's image replaces this one's: unsaved edits are asked about first.
    if (!c_.mayReplaceImage()) {
        back();
        return;
    }
    if (c_.linkStarted())
        c_.stopLink(); // the link belongs to the controller in view
    // show sets inView_, which fillSelector, refreshView and the title read, so it goes first.
    show(chosen, true);
    fillSelector();
    refreshView();
    c_.titleChanged();
}

// Asks for a name and, when port is not null, for a port as well; a rename passes null. Cancel
// gives nullopt and leaves *port untouched. The name comes back as typed, with its spaces, and is
// checked by the site and not here.
std::optional<QString> SiteCommands::askName(const QString& title, const QString& name, int* port) {
    QDialog dialog(c_.dialogParent);
    dialog.setObjectName(QStringLiteral("frmController"));
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    auto* edit = new QLineEdit(name, &dialog);
    edit->setObjectName(QStringLiteral("edtControllerName"));
    form->addRow(c_.messages.MessageText(Msg::ControllerNameLabel), edit);
    QComboBox* ports = nullptr;
    if (port) {
        ports = new QComboBox(&dialog);
        ports->setObjectName(QStringLiteral("cmbControllerPort"));
        for (int n = 1; n <= Site::MaxPort; ++n) {
            const QString device = ports_->devicePath(n);
            // The port number is stored as the entry's data, so the answer does not depend on the
            // label, which changes with the device found.
            ports->addItem(device.isEmpty() ? Site::portName(n)
                                            : QStringLiteral("%1 (%2)").arg(Site::portName(n),
                                                                            PortTable::stableName(device)),
                           n);
        }
        // The first port no controller is on.
        int offered = 1;
        // With controllers on ports 1, 2 and 4 this stops at 3. When every port is taken it ends
        // at MaxPort, which keeps the index below in range.
        while (offered < Site::MaxPort &&
               std::any_of(site_->controllers().begin(), site_->controllers().end(),
                           [offered](const SiteController& c) { return c.port == offered; }))
            ++offered;
        // Port n is entry n - 1, as the list starts at port 1.
        ports->setCurrentIndex(offered - 1);
        form->addRow(c_.messages.MessageText(Msg::ControllerPortLabel), ports);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(c_.messages.MessageText(Msg::OkWord));
    buttons->button(QDialogButtonBox::Cancel)->setText(c_.messages.MessageText(Msg::CancelWord));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (port)
        *port = ports->currentData().toInt();
    return edit->text();
}

// Repeats the dialog until the site accepts the entry or the user cancels. The new controller
// joins the list but does not come into view. A run blocks this, since its rows and progress are
// matched to the list by name and index.
void SiteCommands::addController() {
    if (!site_ || running() || !c_.rights().communications)
        return;
    int port = 0;
    QString name;
    for (;;) {
        const auto typed = askName(c_.messages.MessageText(Msg::AddControllerTitle), name, &port);
        if (!typed)
            return;
        name = *typed;
        const auto refused = site_->add(name, port);
        if (!refused)
            break;
        // Asked again with what was typed: nothing typed is lost.
        said(c_.messages.MessageText(
            Site::wordsOf(*refused),
            {*refused == Site::Refusal::PortOutOfRange ? QString::number(port) : name.trimmed()}));
    }
    c_.appendLog(c_.messages.logText(Msg::ControllerAdded, {name.trimmed(), Site::portName(port)}));
    fillSelector();
    refreshView();
}

// An empty name means the controller in view. A refused name is offered again for correction, and
// cancelling leaves the list as it was.
void SiteCommands::renameController(const QString& name) {
    if (!site_ || running() || !c_.rights().communications)
        return;
    const SiteController* found = site_->find(name.isEmpty() ? inView_ : name);
    if (!found)
        return;
    // A copy, because the entry found points to is the one the rename changes, while the old name
    // is still needed for the comparison and the log.
    const QString old = found->name;
    QString typed = old;
    for (;;) {
        const auto asked =
            askName(c_.messages.MessageText(Msg::RenameControllerTitle, {old}), typed, nullptr);
        if (!asked)
            return;
        typed = *asked;
        const auto refused = site_->rename(old, typed);
        if (!refused)
            break;
        said(c_.messages.MessageText(Site::wordsOf(*refused), {typed.trimmed()}));
    }
    // inView_ must follow the rename or inView() would no longer find the controller. The trimmed
    // text has to equal the name the site now holds.
    if (key(old) == key(inView_))
        inView_ = typed.trimmed();
    results_.insert(key(typed.trimmed()), results_.take(key(old)));
    c_.appendLog(c_.messages.logText(Msg::ControllerRenamed, {old, typed.trimmed()}));
    fillSelector();
    refreshView();
    c_.titleChanged();
}

// An empty name means the controller in view. The last controller cannot be removed, so there is
// one left to bring into view. Both questions come before the site is changed, so a no to either
// leaves everything in place.
void SiteCommands::removeController(const QString& name) {
    if (!site_ || running() || !c_.rights().communications)
        return;
    const SiteController* found = site_->find(name.isEmpty() ? inView_ : name);
    if (!found)
        return;
    // Copied because the entry is gone after the removal, while its name is still needed for the
    // messages and the maps.
    const SiteController gone = *found;
    if (site_->controllers().size() == 1) {
        said(c_.messages.MessageText(Msg::LastControllerStays, {gone.name}));
        return;
    }
    if (c_.presenter.ShowMessageBox(c_.messages.MessageText(Msg::RemoveControllerQuestion, {gone.name}),
                                    c_.messages.MessageText(Msg::QueryCaption),
                                    MessagePresenter::StyleYesNo) != MessagePresenter::ResultYes)
        return;
    const bool wasInView = key(gone.name) == key(inView_);
    // The controller in view goes: the next one comes into view as a switch would bring it.
    if (wasInView && !c_.mayReplaceImage())
        return;
    if (const auto refused = site_->remove(gone.name)) {
        said(c_.messages.MessageText(Site::wordsOf(*refused), {gone.name}));
        return;
    }
    results_.remove(key(gone.name));
    c_.appendLog(c_.messages.logText(Msg::ControllerRemoved, {gone.name}));
    if (wasInView) {
        if (c_.linkStarted())
            c_.stopLink();
        // The list had at least two entries before the removal, so front() exists. Until this call
        // inView_ still holds the removed name.
        show(site_->controllers().front(), true);
    }
    fillSelector();
    refreshView();
    c_.titleChanged();
}

// run_ is kept after its jobs end, so its existence alone does not mean that work is going on.
bool SiteCommands::running() const {
    return run_ && !run_->finished();
}

// Nothing when no result is held under the name; startJobs drops the former result of each
// controller it takes on.
std::optional<ControllerJob::Result> SiteCommands::resultOf(const QString& name) const {
    const auto found = results_.constFind(key(name));
    if (found == results_.constEnd())
        return std::nullopt;
    return *found;
}

void SiteCommands::readAll() {
    if (site_)
        run(ControllerJob::Kind::Read, site_->controllers());
}

void SiteCommands::verifyAll() {
    if (site_)
        run(ControllerJob::Kind::Verify, site_->controllers());
}

void SiteCommands::syncAll() {
    if (site_)
        run(ControllerJob::Kind::Sync, site_->controllers());
}

// An empty name means the controller in view; an unknown name does nothing.
void SiteCommands::syncOne(const QString& name) {
    if (!site_)
        return;
    if (const SiteController* c = site_->find(name.isEmpty() ? inView_ : name))
        run(ControllerJob::Kind::Sync, {*c});
}

void SiteCommands::stop(const QString& name) {
    if (run_)
        run_->stop(name);
}

void SiteCommands::stopAll() {
    if (run_)
        run_->stopAll();
}

// Checks, prepares and starts one job per controller. Reading needs the link and save rights,
// verifying and syncing the link and load rights; a missing right ends it silently. Busy states
// and unsaved edits are settled next, before files are assigned or jobs made.
void SiteCommands::run(ControllerJob::Kind kind, const std::vector<SiteController>& controllers) {
    const WindowRights rights = c_.rights();
    if (!rights.link || !(kind == ControllerJob::Kind::Read ? rights.save : rights.load))
        return;
    if (!mayStart())
        return;
    const bool inViewToo =
        std::any_of(controllers.begin(), controllers.end(),
                    [this](const SiteController& c) { return key(c.name) == key(inView_); });
    // A read replaces the image in view: its unsaved edits are asked about first.
    if (kind == ControllerJob::Kind::Read && inViewToo && !c_.mayReplaceImage())
        return;
    std::optional<ControllerImage> shown;
    // For a verify or sync the controller in view is worked from the window's image, unsaved edits
    // included, instead of its file. If that image cannot be had, no job starts, not even for the
    // other controllers.
    if (kind != ControllerJob::Kind::Read && inViewToo) {
        shown = c_.imageInView(); // what the operator sees is what this controller should hold
        if (!shown)
            return;
    }
    std::vector<SiteController> chosen;
    for (const SiteController& c : controllers) {
        // The entry is fetched again after this call, so that the job's copy carries the image
        // file name it was given.
        site_->giveImageFile(c.name);
        chosen.push_back(*site_->find(c.name));
    }
    std::vector<std::unique_ptr<ControllerJob>> jobs;
    // Just the job of the controller in view is handed the window's image; the others get none.
    for (const SiteController& c : chosen)
        jobs.push_back(std::make_unique<ControllerJob>(jobSetup(), kind, c,
                                                       key(c.name) == key(inView_) ? shown : std::nullopt));
    // The label names the run in the summary. It goes by the number of controllers, so syncing a
    // whole site of one controller is also called by the single-sync text.
    const Msg::Id what = kind == ControllerJob::Kind::Read     ? Msg::ReadAllButton
                         : kind == ControllerJob::Kind::Verify ? Msg::VerifyAllButton
                         : controllers.size() == 1             ? Msg::SyncOneButton
                                                               : Msg::SyncAllButton;
    startJobs(kind, std::move(jobs), c_.messages.MessageText(what));
}

// Tells the user which work is in the way: a site run or the window's own transfer. Either one may
// hold a port that a new job would open.
bool SiteCommands::mayStart() {
    if (running()) {
        said(c_.messages.MessageText(Msg::SiteRunBusy));
        return false;
    }
    if (c_.transferRunning()) {
        said(c_.messages.MessageText(Msg::TransferRunsSiteLater));
        return false;
    }
    return true;
}

// Collects what a job needs from the window as it stands now, so later changes to the options do
// not alter the copy taken here. The ask callback captures this object, so jobs must not call it
// after the object is gone; it counts any answer but Yes as a no.
ControllerJob::Setup SiteCommands::jobSetup() {
    const TransferOptions options = c_.options();
    return ControllerJob::Setup{
        .task =
            ControllerTask::Context{
                .messages = c_.messages,
                .ports = *ports_,
                .linkStore = c_.linkStore,
                .options = options,
                .appendLog = c_.appendLog,
                .words = c_.words,
                .ask =
                    [this](const TransferQuestion& question) {
                        return c_.presenter.ShowMessageBoxWithDetail(
                                   question.text, c_.messages.MessageText(Msg::QueryCaption),
                                   MessagePresenter::StyleYesNo,
                                   question.detail) == MessagePresenter::ResultYes;
                    },
            },
        .files = c_.files().disk(),
        .configFolder = site_->configFolder(),
        .login = c_.login(),
        .backupsKept = options.backupsKept,
        .fast = options.fastTransfers,
        .verifyAfterWriting = options.verifyAfterWriting,
        .deviceWaitSeconds = 60,
    };
}

void SiteCommands::startJobs(ControllerJob::Kind kind, std::vector<std::unique_ptr<ControllerJob>> jobs,
                             const QString& what) {
    // Each job opens its controller's port; the window's link gives its own back.
    if (c_.linkStarted())
        c_.stopLink();
    c_.releasePort();
    for (const auto& job : jobs) {
        // Captured by value in the lambda below, since it has to outlive this loop. The row is
        // looked up by name at each report because the view knows rows by index alone.
        const QString name = key(job->controller().name);
        connect(job.get(), &ControllerJob::progressChanged, this, [this, name](int percent) {
            // Kept as well as displayed: refreshView rebuilds the rows and would otherwise lose
            // the bar's position.
            progress_.insert(name, percent);
            if (!view_ || !site_)
                return;
            for (size_t i = 0; i < site_->controllers().size(); ++i)
                if (key(site_->controllers()[i].name) == name)
                    view_->setProgress(int(i), percent);
        });
        connect(job.get(), &ControllerJob::problem, this,
                [this](const QString& text) { c_.setStatus(text); });
        // An entry in progress_ is what marks a row as working, so the row shows that state at 0
        // percent from the start, with the old outcome cleared.
        progress_.insert(name, 0);
        results_.remove(name);
    }
    // Replaces the former run and its jobs, so that run must have finished; run() makes sure of it
    // through mayStart.
    run_ = std::make_unique<SiteRun>(std::move(jobs));
    connect(run_.get(), &SiteRun::jobDone, this,
            [this, kind](int index, const ControllerJob::Result& result) {
                const ControllerJob& job = *run_->jobs()[size_t(index)];
                // Removed before refreshView, or the row would still count as working beside its
                // result.
                progress_.remove(key(result.controller));
                results_.insert(key(result.controller), result);
                // A finished read has changed the image file of the controller in view, so the
                // window takes up the new image; other controllers' files are left for when they
                // are chosen.
                if (kind == ControllerJob::Kind::Read && result.outcome == ControllerJob::Outcome::Done &&
                    key(result.controller) == key(inView_))
                    c_.showRead(QDir::toNativeSeparators(job.imagePath()));
                refreshView();
            });
    connect(run_.get(), &SiteRun::allDone, this, [this, what, kind] {
        // Counts just the jobs that ended as Done: with 3 of 4 done, the summary gets the run's
        // label, 3 and 4.
        int done = 0;
        for (const ControllerJob::Result& r : run_->results())
            done += r.outcome == ControllerJob::Outcome::Done ? 1 : 0;
        c_.takePortBack();
        summary_ = c_.messages.MessageText(
            Msg::SiteRunSummary, {what, QString::number(done), QString::number(run_->jobs().size())});
        c_.setStatus(summary_);
        refreshView();
        emit runFinished(kind, run_->results());
    });
    // The view is made visible before the jobs start, so that their first progress reports have
    // rows to land in.
    showView();
    run_->start();
    refreshView();
}

// Takes the first backup listed for the controller's present port, which relies on listOf putting
// the newest first. Since the port is part of the lookup, backups listed under another port do not
// count.
QString SiteCommands::lastRead(const SiteController& c) const {
    const auto reads = BackupIndex(backupFolder(c)).listOf(c.port);
    if (reads.empty())
        return c_.messages.MessageText(Msg::NeverRead);
    return QLocale().toString(reads.front().when, QLocale::ShortFormat);
}

// Creates the view and its connections on first use and keeps it afterwards, so the signals are
// connected once. Texts and rows are renewed at each call, before the view comes to the front.
void SiteCommands::showView() {
    if (!view_) {
        view_ = new SiteView(c_.messages, c_.dialogParent);
        connect(view_, &SiteView::readAll, this, [this] { readAll(); });
        connect(view_, &SiteView::verifyAll, this, [this] { verifyAll(); });
        connect(view_, &SiteView::syncAll, this, [this] { syncAll(); });
        connect(view_, &SiteView::syncOne, this, [this](const QString& name) { syncOne(name); });
        connect(view_, &SiteView::stopOne, this, [this](const QString& name) { stop(name); });
        connect(view_, &SiteView::stopAll, this, [this] { stopAll(); });
        connect(view_, &SiteView::add, this, [this] { addController(); });
        connect(view_, &SiteView::rename, this, [this](const QString& name) { renameController(name); });
        connect(view_, &SiteView::remove, this, [this](const QString& name) { removeController(name); });
    }
    view_->applyTexts();
    refreshView();
    view_->show();
    view_->raise();
}

// Rebuilds the rows from the site, progress_ and results_. Rows keep the order of
// site_->controllers(), on which setProgress by index depends. Does nothing until showView has
// made the view.
void SiteCommands::refreshView() {
    if (!view_ || !site_)
        return;
    const MessageTable& m = c_.messages;
    std::vector<SiteView::Row> rows;
    for (const SiteController& c : site_->controllers()) {
        SiteView::Row row;
        const bool shown = key(c.name) == key(inView_);
        const auto working = progress_.constFind(key(c.name));
        row.name = c.name;
        const QString device = ports_->devicePath(c.port);
        row.port = device.isEmpty()
                       ? Site::portName(c.port)
                       : QStringLiteral("%1 (%2)").arg(Site::portName(c.port), PortTable::stableName(device));
        // The first match wins: a running job hides the link state, and a started link hides the
        // plain in-view state.
        row.state = working != progress_.constEnd() ? m.MessageText(Msg::StateWorking)
                    : shown && c_.linkStarted()     ? m.MessageText(Msg::StateLinkStarted)
                    : shown                         ? m.MessageText(Msg::StateInView)
                                                    : m.MessageText(Msg::StateReady);
        row.lastRead = lastRead(c);
        row.unsaved = m.MessageText(shown && c_.unsaved() ? Msg::YesWord : Msg::NoWord);
        // -1 stands for no job; 0 is a job that has yet to report progress.
        row.progress = working != progress_.constEnd() ? *working : -1;
        if (const auto r = resultOf(c.name)) {
            // No repeats leaves the text empty, one has its own wording, and more are given as a
            // number.
            row.lineQuality = r->repeats == 0 ? QString()
                              : r->repeats == 1
                                  ? m.MessageText(Msg::LineQualityOne)
                                  : m.MessageText(Msg::LineQuality, {QString::number(r->repeats)});
            // The outcome is followed by the reason if there is one, otherwise by the number of
            // differences left; with both, only the reason is shown.
            row.outcome = ControllerJob::outcomeWords(r->outcome, m);
            if (!r->why.isEmpty())
                row.outcome += QStringLiteral(": ") + r->why;
            else if (!r->differences.empty())
                row.outcome += QStringLiteral(": ") +
                               m.MessageText(Msg::DifferencesLeft, {QString::number(r->differences.size())});
            // A read writes nothing and verifies nothing; a verify writes nothing.
            const bool writes =
                r->kind != ControllerJob::Kind::Read && r->kind != ControllerJob::Kind::Verify;
            // A sync that wrote 12 slots and the settings gives "12 + " and the settings word;
            // without the settings it gives "12".
            if (writes)
                row.slotsWritten =
                    QString::number(r->slotsWritten) +
                    (r->settingsWritten ? QStringLiteral(" + ") + m.MessageText(Msg::SettingsWrittenWord)
                                        : QString());
            if (r->kind != ControllerJob::Kind::Read)
                row.verified = m.MessageText(r->verified ? Msg::YesWord : Msg::NoWord);
            row.time = m.MessageText(Msg::SecondsTaken, {QString::number(r->seconds, 'f', 1)});
            row.repeats = QString::number(r->repeats);
        }
        // The live link's quality fills in where the last result left the text empty, either
        // because there is no result or because it had no repeats.
        if (shown && row.lineQuality.isEmpty() && c_.linkStarted())
            row.lineQuality = c_.lineQuality();
        rows.push_back(row);
    }
    const WindowRights rights = c_.rights();
    // The last run's summary is hidden while a new run is going, as it would describe the wrong
    // one.
    view_->lblSummary->setText(running() ? QString() : summary_);
    // These flags repeat the rights that run() and the add, rename and remove commands check
    // themselves, so a change to one side needs the same change on the other.
    view_->setRows(m.MessageText(Msg::SiteViewTitle, {QDir(c_.programFolder()).dirName()}), rows,
                   {.running = running(),
                    .read = rights.link && rights.save,
                    .verifyOrSync = rights.link && rights.load,
                    .change = rights.communications});
}

std::vector<SitePeople::Controller> SiteCommands::peopleSources() {
    return site_ ? SitePeople::of(*site_) : std::vector<SitePeople::Controller>();
}

// Loads the image file of the controller in view again. Unlike show, it leaves the present image
// alone when there is no file, and does not fall back to a fresh one.
void SiteCommands::reloadInView() {
    const SiteController* c = inView();
    if (!c || c->imageFile.isEmpty())
        return;
    const QString file = site_->configFolder() + c->imageFile;
    if (QFileInfo::exists(file))
        c_.loadFile(QDir::toNativeSeparators(file));
}

// The command line's work on the site's named controllers: upload, download,
// compare, verify and sync with --controller NAME or --controller all, every
// controller in parallel on its own port.
#include "cli_commands.h"

#include "app_error.h"
#include "cli_json.h"
#include "cli_site.h"
#include "configuration_files.h"
#include "console_presenter.h"
#include "console_progress.h"
#include "controller_job.h"
#include "link_settings.h"
#include "message_ids.h"
#include "port_table.h"
#include "site.h"
#include "site_run.h"
#include "window_rights.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// How bad an exit code is when several controllers end differently.
int severity(ExitCode code) {
    // Ranks the codes for runJobs, independent of their numeric values. Codes not named here, such
    // as Failed and BadUse, rank worst, and so would a new one until it is given a case.
    switch (code) {
    case ExitCode::Success:
        return 0;
    case ExitCode::Differences:
        return 1;
    case ExitCode::VerifyFailed:
        return 2;
    case ExitCode::NoAnswer:
        return 3;
    case ExitCode::PortUnavailable:
        return 4;
    case ExitCode::BadFile:
        return 5;
    default:
        return 6;
    }
}

// As a variant list, because QJsonArray::fromVariantList takes one.
QVariantList slotsOf(const ControllerJob& job) {
    QVariantList list;
    for (const int slot : job.slotNumbers())
        list << slot;
    return list;
}

} // namespace

// `failure` is written only when nothing is returned, so a caller may read it only then.
std::optional<Site> CliCommands::openSite(ExitCode& failure) {
    LinkSettings link;
    link.LoadCommsSettings(*site_->linkStore);
    try {
        // A port given on the command line goes before the one in the link settings; 0 means none
        // was given.
        return Site::open(site_->folder, options_.port ? options_.port : link.portNumber, site_->messages);
    } catch (const FileError& e) {
        say(e.text()); // the damaged list stays as it is
        failure = ExitCode::BadFile;
        return std::nullopt;
    }
}

// Chooses the controllers, sees that each has an image file, and makes one job for each. All
// refusals come before the first job is made, so a wrong name or a missing right starts no
// transfer.
ExitCode CliCommands::siteRun(ControllerJob::Kind kind) {
    QList<WindowRights::Right> rights{&WindowRights::link};
    // A read ends in a file and needs the right to save; every other kind needs the right to load.
    rights << (kind == ControllerJob::Kind::Read ? &WindowRights::save : &WindowRights::load);
    if (const auto no = require(rights))
        return *no;
    ExitCode failure = ExitCode::Failed;
    std::optional<Site> site = openSite(failure);
    if (!site)
        return failure;
    std::vector<SiteController> chosen;
    // Tested before the names, in any case of letters, so a controller that is itself called "all"
    // cannot be picked alone this way.
    if (options_.controller.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        chosen = site->controllers();
    } else if (const SiteController* one = site->find(options_.controller.trimmed())) {
        chosen.push_back(*one);
    } else {
        say(text(Msg::NoSuchController, {options_.controller.trimmed()}));
        return ExitCode::BadUse;
    }

    // `chosen` holds copies made before the image file was given, so each is fetched again;
    // otherwise its job would start from the old entry.
    for (SiteController& c : chosen) {
        site->giveImageFile(c.name); // throws FileError when the list cannot be written
        c = *site->find(c.name);
    }

    std::vector<std::unique_ptr<ControllerJob>> jobs;
    for (const SiteController& c : chosen)
        jobs.push_back(std::make_unique<ControllerJob>(jobSetup(*site), kind, c));
    return runJobs(kind, std::move(jobs));
}

// Gathers the command line's options for one job. It is called anew for each job, and an option
// that was not given falls back to the program's setting where there is one: --backups 5 keeps 5,
// while 0 takes the site's backupsKept.
ControllerJob::Setup CliCommands::jobSetup(const Site& site) {
    return ControllerJob::Setup{
        .task = taskContext(),
        .files = *site_->files,
        .configFolder = site.configFolder(),
        .login = options_.login.toUpper(),
        .backupsKept = options_.backups ? options_.backups : site_->options.backupsKept,
        .fast = options_.fast,
        .verifyAfterWriting = options_.verify,
        .deviceWaitSeconds = options_.deviceWait,
    };
}

// Connects the jobs' messages, runs them all in a local event loop until the last has ended, then
// reports them in the order of run.jobs(), not in the order they finished.
ExitCode CliCommands::runJobs(ControllerJob::Kind kind, std::vector<std::unique_ptr<ControllerJob>> jobs) {
    for (const auto& job : jobs) {
        const QString name = job->controller().name;
        // Several at once: a line each, named, in place of one progress bar.
        QObject::connect(job.get(), &ControllerJob::labelChanged, job.get(),
                         [this, name](const QString& label) { say(name + QStringLiteral(": ") + label); });
        QObject::connect(job.get(), &ControllerJob::problem, job.get(), [this, name](const QString& problem) {
            say(name + QStringLiteral(": ") + problem);
        });
    }
    // The jobs belong to `run` from here on and `jobs` is no longer to be used; the connections
    // above had to be made first.
    SiteRun run(std::move(jobs));
    QObject::connect(&run, &SiteRun::jobDone, &run, [this](int, const ControllerJob::Result& result) {
        say(text(Msg::ControllerJobLine,
                 {result.controller, ControllerJob::summary(result, site_->messages)}));
    });
    QEventLoop loop;
    // Connected before start(), so the end of the run cannot be missed for want of a connection.
    QObject::connect(&run, &SiteRun::allDone, &loop, &QEventLoop::quit);
    // Set before the start, so an interrupt finds the run. One that came earlier left only
    // interrupted_, which is why the flag is looked at once more after start().
    siteRun_ = &run;
    run.start();
    if (interrupted_)
        run.stopAll();
    loop.exec();
    // `run` is local, so the pointer must not stay set once the loop has ended.
    siteRun_ = nullptr;

    ExitCode worst = ExitCode::Success;
    QStringList table{QStringList{text(Msg::ControllerWord), text(Msg::OutcomeHeading), text(Msg::ReportFile),
                                  text(Msg::SlotsWrittenHeading), text(Msg::VerifiedHeading),
                                  text(Msg::TimeHeading), text(Msg::RepeatsHeading)}
                          .join(u'\t')};
    for (size_t i = 0; i < run.jobs().size(); ++i) {
        const ControllerJob& job = *run.jobs()[i];
        const ControllerJob::Result& r = job.result();
        ExitCode code = ExitCode::Failed;
        // Without a default, so a compiler can warn about an outcome that has no case; `code`
        // starts as Failed, so such an outcome would not pass for a success.
        switch (r.outcome) {
        case ControllerJob::Outcome::Done:
            code = ExitCode::Success;
            break;
        case ControllerJob::Outcome::Differs:
            // What a compare finds is its result; after writing it is a failure.
            code = kind == ControllerJob::Kind::Verify ? ExitCode::Differences : ExitCode::VerifyFailed;
            break;
        case ControllerJob::Outcome::NoAnswer:
            code = ExitCode::NoAnswer;
            break;
        // A device that went away during the transfer and a port that could not be opened give
        // scripts the same exit code; the "outcome" key still tells them apart.
        case ControllerJob::Outcome::DeviceGone:
        case ControllerJob::Outcome::PortUnavailable:
            code = ExitCode::PortUnavailable;
            break;
        case ControllerJob::Outcome::BadFile:
            code = ExitCode::BadFile;
            break;
        case ControllerJob::Outcome::Stopped:
        case ControllerJob::Outcome::Failed:
            code = ExitCode::Failed;
            break;
        }
        // Compared by severity, not by the code's number. With Success, NoAnswer and Differences
        // the ranks are 0, 3 and 1, so the command ends with NoAnswer.
        if (severity(code) > severity(worst))
            worst = code;
        if (options_.json) {
            // Seconds are rounded to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
            // "exit_code" is this controller's own, which can be milder than the one the command
            // returns.
            const QJsonObject object{
                {QStringLiteral("controller"), r.controller},
                {QStringLiteral("port"), job.controller().port},
                {QStringLiteral("outcome"), ControllerJob::outcomeKey(r.outcome)},
                {QStringLiteral("file"), r.file},
                {QStringLiteral("seconds"), double(qRound(r.seconds * 10)) / 10},
                {QStringLiteral("slots_written"), r.slotsWritten},
                {QStringLiteral("settings_written"), r.settingsWritten},
                {QStringLiteral("verified"), r.verified},
                {QStringLiteral("repeats"), r.repeats},
                {QStringLiteral("written_again"), r.rounds},
                {QStringLiteral("users"), r.users},
                {QStringLiteral("slots"), QJsonArray::fromVariantList(slotsOf(job))},
                {QStringLiteral("differences"), CliJson::differences(r.differences)},
                {QStringLiteral("backup"), r.backup.isEmpty() ? QJsonValue() : QJsonValue(r.backup)},
                {QStringLiteral("backups_removed"), QJsonArray::fromStringList(r.backupsRemoved)},
                {QStringLiteral("exit_code"), int(code)},
            };
            // One object a line, so a script can read each controller as it comes.
            print(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n');
        }
        // Filled with --json as well, but printed only without it. The outcome is in translated
        // words here, where the JSON has a fixed key.
        table << QStringList{r.controller,
                             ControllerJob::outcomeWords(r.outcome, site_->messages),
                             r.file,
                             QString::number(r.slotsWritten),
                             text(r.verified ? Msg::YesWord : Msg::NoWord),
                             QString::number(r.seconds, 'f', 1),
                             QString::number(r.repeats)}
                     .join(u'\t');
    }
    if (!options_.json)
        print(table.join(u'\n') + u'\n');
    // Success only when every job was Done; with no jobs at all it is Success too, as nothing
    // raised it.
    return worst;
}

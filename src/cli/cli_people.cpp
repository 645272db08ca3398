// The command line's people of the site: the people list imported (with its
// preview) and exported, and a person revoked on every controller.
#include "cli_commands.h"

#include "app_error.h"
#include "cli_site.h"
#include "configuration_files.h"
#include "message_ids.h"
#include "site.h"
#include "site_people.h"
#include "window_rights.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The result works on this site's files and messages by reference, and its log callback holds
// `this`, so it must not outlive this object or site_.
SitePeople CliCommands::sitePeople() {
    return SitePeople(*site_->files, site_->messages,
                      [this](const LogText& line) { site_->appendLog(line); });
}

// Exports the list, or previews an import and applies it only with --accept. Anything but the word
// "import" is taken as export here, so the command's words must have been checked before.
ExitCode CliCommands::people() {
    const bool importing = options_.words.value(1) == QLatin1String("import");
    // An import both reads and changes configurations and needs both rights; an export needs only
    // the right to save.
    if (const auto no =
            require(importing ? QList<WindowRights::Right>{&WindowRights::load, &WindowRights::save}
                              : QList<WindowRights::Right>{&WindowRights::save}))
        return *no;
    ExitCode failure = ExitCode::Failed;
    std::optional<Site> site = openSite(failure);
    if (!site)
        return failure;
    const std::vector<SitePeople::Controller> controllers = SitePeople::of(*site);
    const SitePeople people = sitePeople();
    const QString csv = QDir::toNativeSeparators(path(options_.words[2]));
    try {
        if (!importing) {
            say(people.exportList(csv, controllers));
            return ExitCode::Success;
        }
        // Checked before the preview, so a missing file or a folder ends with its own message and
        // exit code.
        if (const auto missing = checkInput(csv))
            return *missing;
        const SitePeople::Preview preview = people.preview(csv, controllers, options_.removeMissing);
        // One error refuses the whole list: every error is said, no controller is changed and
        // standard output stays empty.
        if (!preview.applicable()) {
            const QStringList errors = preview.errors();
            say(text(Msg::PeopleRefused, {QString::number(errors.size())}));
            for (const QString& e : errors)
                say(e);
            return ExitCode::BadFile;
        }
        // The preview is the command's output: each controller, slot by slot.
        QJsonArray plans;
        QStringList lines;
        for (const PeopleList::Plan& plan : preview.plans) {
            using Kind = PeopleList::SlotPlan::Kind;
            lines << PeopleList::summary(plan, site_->messages);
            for (const QString& line : PeopleList::slotLines(plan, site_->messages))
                lines << QStringLiteral("  ") + line;
            QJsonArray entries;
            // Indexed by the slot plan's kind, so the words must stand in the order of that
            // enumeration; a kind added or moved there has to be added or moved here as well.
            static const char* const kinds[] = {"added", "changed", "removed", "unchanged", "not-listed"};
            for (const PeopleList::SlotPlan& e : plan.entries)
                entries.append(QJsonObject{{QStringLiteral("slot"), e.slot},
                                           {QStringLiteral("change"), QString::fromLatin1(kinds[e.kind])},
                                           {QStringLiteral("description"), e.description},
                                           {QStringLiteral("code"), e.code}});
            // The counts come from the plan itself, and "slots" lists all its entries, the
            // unchanged and not listed ones too.
            plans.append(QJsonObject{{QStringLiteral("controller"), plan.controller},
                                     {QStringLiteral("added"), plan.count(Kind::Added)},
                                     {QStringLiteral("changed"), plan.count(Kind::Changed)},
                                     {QStringLiteral("removed"), plan.count(Kind::Removed)},
                                     {QStringLiteral("unchanged"), plan.count(Kind::Unchanged)},
                                     {QStringLiteral("not_listed"), plan.count(Kind::NotListed)},
                                     {QStringLiteral("slots"), entries}});
        }
        // Applied before anything is printed: if it throws, the catch below says why and no output
        // claims "applied": true.
        if (options_.accept)
            people.apply(csv, preview, controllers);
        if (options_.json)
            printJson({{QStringLiteral("applied"), options_.accept}, {QStringLiteral("controllers"), plans}});
        else
            print(lines.join(u'\n') + u'\n');
        // Goes to standard error, so a script reading the preview is not disturbed. The exit code
        // is Success with or without --accept.
        if (!options_.accept)
            say(text(Msg::PeopleNotApplied));
        return ExitCode::Success;
    } catch (const FileError& e) {
        say(e.text());
        return ExitCode::BadFile;
    }
}

// Finds the person's slots on every controller of the site, has them cleared in the
// configurations, then sends just those slots out. The link right covers the sending, the other
// two the reading and changing of the configurations.
ExitCode CliCommands::revoke() {
    if (const auto no = require({&WindowRights::link, &WindowRights::load, &WindowRights::save}))
        return *no;
    ExitCode failure = ExitCode::Failed;
    std::optional<Site> site = openSite(failure);
    if (!site)
        return failure;
    const std::vector<SitePeople::Controller> controllers = SitePeople::of(*site);
    const SitePeople people = sitePeople();
    const QString wanted = options_.words[1];
    std::vector<SitePeople::Revoked> revoked;
    try {
        const std::vector<SitePeople::Holding> holdings = people.find(wanted, controllers);
        // Finding nobody is a failure, so a script can tell a mistyped name or code from a
        // revocation that was carried out.
        if (holdings.empty()) {
            say(text(Msg::RevokeNobody, {wanted}));
            return ExitCode::Failed;
        }
        // Each holding is listed on standard error before anything is cleared; no answer is waited
        // for.
        say(text(Msg::RevokeQuestion, {wanted}));
        for (const SitePeople::Holding& h : holdings)
            say(QStringLiteral("  ") +
                text(Msg::RevokeReceiptLine, {controllers[h.controller].site.name, QString::number(h.slot),
                                              SitePeople::who(h.description, h.code)}));
        // Holdings and results name a controller by its index in `controllers`, so that vector
        // must stay unchanged until the jobs are made.
        revoked = people.revoke(holdings, controllers);
    } catch (const FileError& e) {
        say(e.text());
        return ExitCode::BadFile;
    }
    // Only the cleared slots go out, each controller on its own port, and are read back.
    std::vector<std::unique_ptr<ControllerJob>> jobs;
    // One job per controller, however many slots it lost: slots 4 and 9 cleared on one controller
    // go out in the same job.
    for (const SitePeople::Revoked& r : revoked) {
        auto job = std::make_unique<ControllerJob>(jobSetup(*site), ControllerJob::Kind::Slots,
                                                   controllers[r.controller].site, r.image);
        job->setSlots(r.cleared);
        jobs.push_back(std::move(job));
    }
    // Outside the try block: from here on each controller's outcome is told by its job, and the
    // worst one becomes the exit code.
    return runJobs(ControllerJob::Kind::Slots, std::move(jobs));
}

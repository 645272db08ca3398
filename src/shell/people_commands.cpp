/*
 * Carries out commands on the people of all a site's controllers: list export and import, revoking
 * and the site report. Each command takes its controllers from peopleSources() and hands the work
 * to a SitePeople, so the indexes in holdings and door lists refer to that command's own list of
 * sources. Commands that change files ask about unsaved edits first and reload the view
 * afterwards. Revoking has two halves: revoke() clears the slots and starts the jobs, then
 * runFinished brings the results to printReceipt(), with revoking_ holding what the receipt needs
 * in between.
 */
#include "people_commands.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "file_commands.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "people_list.h"
#include "people_preview_dialog.h"
#include "printed_report.h"
#include "site_commands.h"
#include "users_table_model.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QInputDialog>
#include <QLocale>
#include <QPrinter>

// The parameter has been moved from, so the body uses c_. A finished Slots run prints a receipt
// only while revoking_ is set, so one that no revoke started passes by.
PeopleCommands::PeopleCommands(Context context) : c_(std::move(context)) {
    connect(&c_.site, &SiteCommands::runFinished, this,
            [this](ControllerJob::Kind kind, const std::vector<ControllerJob::Result>& results) {
                if (kind == ControllerJob::Kind::Slots && revoking_)
                    printReceipt(results);
            });
}

PeopleCommands::~PeopleCommands() = default;

SitePeople PeopleCommands::people() const {
    return SitePeople(c_.files().disk(), c_.messages, c_.appendLog);
}

void PeopleCommands::said(const QString& text, bool error) const {
    c_.presenter.ShowMessageBox(text,
                                c_.messages.MessageText(error ? Msg::ErrorCaption : Msg::WarningCaption),
                                error ? MessagePresenter::StyleError : MessagePresenter::StyleWarning);
}

void PeopleCommands::exportList() {
    const auto file = c_.files().chooseCsv(c_.dialogParent, true);
    if (!file)
        return;
    // What the operator sees of the controller in view is in its file first.
    const std::vector<SitePeople::Controller> sources = c_.site.peopleSources();
    c_.setStatus(people().exportList(*file, sources));
}

void PeopleCommands::importList() {
    // An import ends by changing controller files, so it does not begin while a site run is under
    // way.
    if (c_.site.running()) {
        said(c_.messages.MessageText(Msg::SiteRunBusy));
        return;
    }
    const auto file = c_.files().chooseCsv(c_.dialogParent, false);
    if (!file)
        return;
    const std::vector<SitePeople::Controller> sources = c_.site.peopleSources();
    const SitePeople site = people();
    bool removeMissing = false;
    // The first plan removes nobody, in step with the unticked box that ask() shows below.
    SitePeople::Preview plan = site.preview(*file, sources, removeMissing);
    if (!preview_)
        preview_ = new PeoplePreviewDialog(c_.messages, c_.dialogParent);
    // Captures by reference, so each call shows the plan as it stands then, including one replaced
    // by the tick.
    const auto show = [&] {
        // A refused plan puts its errors in the list and leaves Apply disabled, while the tick
        // stays live and plans again.
        if (!plan.list.errors.empty() || !plan.applicable()) {
            const QStringList errors = plan.errors();
            preview_->fill(c_.messages.MessageText(Msg::PeopleRefused, {QString::number(errors.size())}),
                           errors, false);
            return;
        }
        QStringList summary, lines;
        for (const PeopleList::Plan& p : plan.plans) {
            summary << PeopleList::summary(p, c_.messages);
            lines << PeopleList::slotLines(p, c_.messages) << QString();
        }
        preview_->fill(summary.join(u'\n'), lines, true);
    };
    show();
    // The tick plans again: who is removed is seen before Apply.
    const QMetaObject::Connection replan =
        connect(preview_, &PeoplePreviewDialog::removeMissingChanged, this, [&](bool on) {
            // These are the locals used after ask() returns, so what Apply carries out is the plan
            // last shown.
            removeMissing = on;
            plan = site.preview(*file, sources, removeMissing);
            show();
        });
    const bool apply = preview_->ask(removeMissing);
    // The handler holds references to this call's locals, while the dialog lives on for the next
    // import; left connected, a later tick would reach variables that are gone.
    disconnect(replan);
    if (!apply || !plan.applicable())
        return;
    // The controller in view gets its file changed: its unsaved edits are asked about first.
    if (!c_.mayReplaceImage())
        return;
    site.apply(*file, plan, sources);
    c_.site.reloadInView();
    QStringList summary;
    for (const PeopleList::Plan& p : plan.plans)
        summary << PeopleList::summary(p, c_.messages);
    c_.setStatus(summary.join(QStringLiteral("; ")));
}

void PeopleCommands::revoke() {
    if (!c_.site.mayStart())
        return;
    QInputDialog ask(c_.dialogParent);
    ask.setObjectName(QStringLiteral("frmRevoke"));
    ask.setWindowTitle(c_.messages.MessageText(Msg::RevokeTitle));
    ask.setLabelText(c_.messages.MessageText(Msg::RevokeAsk));
    ask.setOkButtonText(c_.messages.MessageText(Msg::OkWord));
    ask.setCancelButtonText(c_.messages.MessageText(Msg::CancelWord));
    if (ask.exec() != QDialog::Accepted)
        return;
    const QString wanted = ask.textValue().trimmed();
    if (wanted.isEmpty())
        return;
    const std::vector<SitePeople::Controller> sources = c_.site.peopleSources();
    const SitePeople site = people();
    // Each holding is one slot on one controller, its controller field an index into sources:
    // controller 1 with slot 12 is slot 12 of sources[1].
    const std::vector<SitePeople::Holding> holdings = site.find(wanted, sources);
    if (holdings.empty()) {
        said(c_.messages.MessageText(Msg::RevokeNobody, {wanted}));
        return;
    }
    QStringList lines;
    for (const SitePeople::Holding& h : holdings)
        lines << c_.messages.MessageText(Msg::RevokeReceiptLine,
                                         {sources[h.controller].site.name, QString::number(h.slot),
                                          SitePeople::who(h.description, h.code)});
    if (c_.presenter.ShowMessageBoxWithDetail(c_.messages.MessageText(Msg::RevokeQuestion, {wanted}),
                                              c_.messages.MessageText(Msg::QueryCaption),
                                              MessagePresenter::StyleYesNo,
                                              lines.join(u'\n')) != MessagePresenter::ResultYes)
        return;
    // Asked after the Yes and before anything is cleared, because the reload after the revoke
    // replaces the image in view.
    if (!c_.mayReplaceImage())
        return;
    const std::vector<SitePeople::Revoked> revoked = site.revoke(holdings, sources);
    c_.site.reloadInView();
    Revoking r{wanted, holdings, {}};
    // The names are copied in the order of sources, so a holding's index still finds its
    // controller when sources is gone and the results arrive.
    for (const SitePeople::Controller& s : sources)
        r.controllers << s.site.name;
    // Set before startJobs(), since the finished run finds its receipt only through revoking_.
    revoking_ = r;
    // Only the cleared slots go out, each controller on its own port, and are read back.
    std::vector<std::unique_ptr<ControllerJob>> jobs;
    for (const SitePeople::Revoked& each : revoked) {
        auto job = std::make_unique<ControllerJob>(c_.site.jobSetup(), ControllerJob::Kind::Slots,
                                                   sources[each.controller].site, each.image);
        job->setSlots(each.cleared);
        jobs.push_back(std::move(job));
    }
    c_.site.startJobs(ControllerJob::Kind::Slots, std::move(jobs), c_.messages.MessageText(Msg::RevokeTitle));
}

void PeopleCommands::printReceipt(const std::vector<ControllerJob::Result>& results) {
    // Relies on revoking_ being set, which the constructor's handler checks. Taking the value out
    // leaves it empty, so the next Slots run does not print this receipt again.
    const Revoking r = *std::exchange(revoking_, std::nullopt);
    int done = 0;
    // A write counts only when it is both Done and verified: of three results, two verified and
    // one Done without being verified, the message gets the numbers 2 and 3.
    for (const ControllerJob::Result& res : results)
        done += res.outcome == ControllerJob::Outcome::Done && res.verified ? 1 : 0;
    c_.setStatus(c_.messages.MessageText(Msg::RevokeDone,
                                         {r.who, QString::number(done), QString::number(results.size())}));
    // The receipt: every controller and slot, and what became of each write.
    PrintedReport receipt(c_.messages.MessageText(Msg::RevokeReceiptTitle, {r.who}));
    receipt.addLines({{c_.messages.MessageText(Msg::ReportDate),
                       QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)},
                      {c_.messages.MessageText(Msg::ReportInstaller), c_.loginName()}});
    PrintedReport::Table table;
    table.headings = {c_.messages.MessageText(Msg::ControllerWord), c_.messages.MessageText(Msg::SlotHeading),
                      c_.messages.MessageText(Msg::SlotHeading + UsersTableModel::Description),
                      c_.messages.MessageText(Msg::OutcomeHeading)};
    for (const SitePeople::Holding& h : r.holdings) {
        const QString controller = r.controllers.value(int(h.controller));
        // Results are per controller, so two slots on one controller show the same outcome; with
        // no result under its name the cell stays empty.
        QString outcome;
        for (const ControllerJob::Result& res : results)
            if (res.controller == controller)
                outcome = ControllerJob::summary(res, c_.messages);
        table.rows << QStringList{controller, QString::number(h.slot), SitePeople::who(h.description, h.code),
                                  outcome};
    }
    table.wrapColumn = 3;
    receipt.addTable(table);
    receipt.addSignatures({c_.messages.MessageText(Msg::ReportInstaller)},
                          c_.messages.MessageText(Msg::ReportSignature),
                          c_.messages.MessageText(Msg::ReportDate));
    QPrinter printer;
    printer.setDocName(c_.messages.MessageText(Msg::RevokeReceiptTitle, {r.who}));
    if (!c_.runPrintDialog(printer))
        return;
    if (receipt.print(printer) == 0)
        said(c_.messages.MessageText(Msg::ReportNotPrinted));
}

void PeopleCommands::printSiteReport() {
    // Yes gives the customer's copy, No the installer's, and any other answer, Cancel included,
    // prints nothing.
    const int answer = c_.presenter.ShowMessageBox(c_.messages.MessageText(Msg::CustomerCopyQuestion),
                                                   c_.messages.MessageText(Msg::QueryCaption),
                                                   MessagePresenter::StyleYesNoCancel);
    if (answer != MessagePresenter::ResultYes && answer != MessagePresenter::ResultNo)
        return;
    const bool customer = answer == MessagePresenter::ResultYes;
    const std::vector<SitePeople::Controller> sources = c_.site.peopleSources();
    const std::vector<ControllerImage> images = people().images(sources);
    // One list of people serves all the tables. Reading p.doors[c] below relies on the images
    // keeping the order and number of sources.
    const std::vector<PeopleList::Person> everyone = PeopleList::gather(images, AnsiCodec::site());
    PrintedReport report(c_.messages.MessageText(Msg::SiteReportTitle));
    report.addLines(
        {{c_.messages.MessageText(Msg::ReportDate),
          QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)},
         {QString(), c_.messages.MessageText(customer ? Msg::CustomerCopyWord : Msg::InstallerCopyWord)}});
    // A table for each controller: who may open its two doors.
    for (size_t c = 0; c < sources.size(); ++c) {
        PrintedReport::Table table;
        table.headings = {sources[c].site.name,
                          c_.messages.MessageText(Msg::SlotHeading + UsersTableModel::UserCode),
                          c_.messages.MessageText(Msg::SlotHeading + UsersTableModel::Door1),
                          c_.messages.MessageText(Msg::SlotHeading + UsersTableModel::Door2)};
        for (const PeopleList::Person& p : everyone) {
            const PeopleList::Doors d = p.doors[c];
            // Someone with no door here gets no row in this table but may have one in another
            // controller's.
            if (!d.any())
                continue;
            // An empty code stays empty on both copies, so the hidden-code word tells the customer
            // that a code is there: 1234 prints as that word for the customer and as 1234 for the
            // installer.
            const QString code = p.code.isEmpty() ? QString()
                                 : customer       ? c_.messages.MessageText(Msg::HiddenCode)
                                                  : p.code;
            table.rows << QStringList{p.description, code,
                                      d.door1 ? c_.messages.MessageText(Msg::YesWord) : QString(),
                                      d.door2 ? c_.messages.MessageText(Msg::YesWord) : QString()};
        }
        table.wrapColumn = 0;
        report.addTable(table);
    }
    report.addSignatures(
        {c_.messages.MessageText(Msg::ReportInstaller), c_.messages.MessageText(Msg::ReportCustomer)},
        c_.messages.MessageText(Msg::ReportSignature), c_.messages.MessageText(Msg::ReportDate));
    QPrinter printer;
    printer.setDocName(c_.messages.MessageText(Msg::SiteReportTitle));
    if (!c_.runPrintDialog(printer))
        return;
    // Nothing returns between setting and restoring the cursor; an override left in place would
    // keep the wait cursor for the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int pages = report.print(printer);
    QApplication::restoreOverrideCursor();
    // print() gives 0 when painting could not begin, so neither the log nor the status then
    // reports a printed copy.
    if (pages == 0) {
        said(c_.messages.MessageText(Msg::ReportNotPrinted));
        return;
    }
    const LogText line = c_.messages.logText(
        Msg::SiteReportPrinted, {QString::number(everyone.size()), QString::number(sources.size())});
    c_.appendLog(line);
    c_.setStatus(line.text);
}

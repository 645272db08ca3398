/*
 * Compares the loaded image with a file or the controller, or two files with each other, and shows
 * what differs in the compare window with a line in the log. The controller's path has two halves:
 * compareWithController only starts a read-back, and readBackCompleted does the rest when the copy
 * is in. A verify arrives through transferFinished instead, and rewriteDifferences takes its
 * differences from the window back to the engine. What the operator starts on the loaded image
 * begins with commitPage, so an edit still open on the page counts.
 */
#include "compare_commands.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "compare_window.h"
#include "controller_image.h"
#include "difference_report.h"
#include "file_commands.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

CompareCommands::CompareCommands(Context context) : c_(std::move(context)) {}

QString CompareCommands::text(Msg::Id message, const QStringList& args) const {
    return c_.messages.MessageText(message, args);
}

void CompareCommands::compareWithFile() {
    // The file is compared with what the page shows.
    if (!c_.commitPage())
        return;
    ControllerImage other;
    const auto fileName = c_.files().readForCompare(c_.dialogParent, other);
    if (!fileName)
        return;
    const auto differences = ImageComparison::compare(c_.image, other, AnsiCodec::site(), c_.words());
    // Turned to forward slashes before the last part is taken: on Windows C:\sites\north.cfg heads
    // its column as north.cfg, while the log line keeps the full path.
    const QString name = QFileInfo(QDir::fromNativeSeparators(*fileName)).fileName();
    c_.window.showDifferences(name, differences);
    c_.appendLog(
        text(Msg::CompareResult, {*fileName, DifferenceReport(c_.messages).summary(differences, false)}));
}

// The page is committed first; when that fails the file is not read at all. An absent result means
// no comparison was made, an empty list that nothing differed.
std::optional<std::vector<ImageDifference>> CompareCommands::differencesFrom(const QString& fileName) {
    ControllerImage other;
    if (!c_.commitPage() || !c_.files().readNamed(QDir::toNativeSeparators(fileName), other))
        return std::nullopt;
    // A backup holds what the controller held; descriptions never left the PC.
    other.takeDescriptionsOf(c_.image);
    return ImageComparison::compare(c_.image, other, AnsiCodec::site(), c_.words());
}

void CompareCommands::compareTwoFiles() {
    ControllerImage first, second;
    const auto a = c_.files().readForCompare(c_.dialogParent, first, text(Msg::CompareFirstFile));
    if (!a)
        return;
    const auto b = c_.files().readForCompare(c_.dialogParent, second, text(Msg::CompareSecondFile));
    if (!b)
        return;
    const auto name = [](const QString& file) {
        return QFileInfo(QDir::fromNativeSeparators(file)).fileName();
    };
    const auto differences = ImageComparison::compare(first, second, AnsiCodec::site(), c_.words());
    // The second file goes in as otherName and the first as firstName, so the column headings
    // follow the order given to compare.
    c_.window.showDifferences(name(*b), differences, false, false, name(*a));
    c_.appendLog(text(Msg::CompareResult, {*a + QStringLiteral(" / ") + *b,
                                           DifferenceReport(c_.messages).summary(differences, false)}));
}

void CompareCommands::compareWithController() {
    if (!c_.engine.running()) {
        c_.presenter.ShowMessageBox(text(Msg::ReadNeedsStart), text(Msg::ErrorCaption),
                                    MessagePresenter::StyleOk);
        return;
    }
    if (!c_.commitPage())
        return;
    // The read goes on after this method returns. The stopped engine was ruled out above, so a
    // refusal here is put down to a transfer under way.
    if (!c_.engine.readBack(TransferEngine::ReadPurpose::Compare)) {
        c_.presenter.ShowMessageBox(text(Msg::CompareWaitsForTransfer), text(Msg::ErrorCaption),
                                    MessagePresenter::StyleOk);
        return;
    }
    c_.setStatus(text(Msg::ReadingToCompare));
}

void CompareCommands::rewriteDifferences() {
    // What goes is the image as the page shows it now, and only while the
    // differences are still its own and the login may write.
    if (!c_.window.offersRewrite() || !c_.commitPage())
        return;
    // A copy, since differences() refers to the window's own list, which the next showDifferences
    // replaces.
    const std::vector<ImageDifference> differences = c_.window.differences();
    if (!c_.engine.rewrite(WriteSelection::of(differences))) {
        // The reason is worked out after the refusal, in this order: a stopped engine, then one
        // that is busy. Running and idle leaves only an empty selection.
        const Msg::Id why = !c_.engine.running()                                     ? Msg::WriteNeedsStart
                            : c_.engine.activity() != TransferEngine::Activity::Idle ? Msg::TransferRunning
                                                                                     : Msg::NothingToWrite;
        c_.presenter.ShowMessageBox(text(why), text(Msg::ErrorCaption), MessagePresenter::StyleOk);
        return;
    }
    c_.appendLog(DifferenceReport(c_.messages).rewriteStarted(differences));
    // The list is out of date once the slots are being written; transferFinished shows the window
    // again if the new verify still finds differences.
    c_.window.hide();
}

void CompareCommands::keepBackup(const ControllerImage& read) {
    // The link's own words stay in view; the backup's line goes to the log.
    const QString said = c_.status();
    // The port is noted only when a backup was made, so after a failure contentsKept stays false
    // unless an earlier read of that port was kept.
    const ConfigurationFiles::Kept kept = c_.files().keepBackup(
        read, c_.backupsKept(), c_.engine.portDescription(), c_.loginName ? c_.loginName() : QString());
    if (kept.backup)
        keptPorts_.insert(c_.engine.portDescription());
    else
        c_.presenter.ShowMessageBox(kept.failure, text(Msg::ErrorCaption), MessagePresenter::StyleWarning);
    c_.setStatus(said);
}

void CompareCommands::readBackCompleted(TransferEngine::ReadPurpose purpose, const ControllerImage& read) {
    if (purpose != TransferEngine::ReadPurpose::Compare)
        return; // a verify's result comes with the transfer's outcome
    // Compared before keepBackup, which may stop at a message box when the backup fails; the list
    // is settled by then.
    const auto differences = ImageComparison::compare(c_.image, read, AnsiCodec::site(), c_.words());
    const QString controller = text(Msg::ControllerWord);
    keepBackup(read);
    c_.window.showDifferences(controller, differences, true);
    const QString line =
        text(Msg::CompareResult, {controller, DifferenceReport(c_.messages).summary(differences, true)});
    c_.appendLog(line);
    c_.setStatus(line);
}

void CompareCommands::transferFinished(const TransferOutcome& outcome) {
    if (outcome.transfer != TransferOutcome::Transfer::Verify)
        return;
    const DifferenceReport report(c_.messages);
    // Both kinds end a verify with nothing left to differ, so the window is not opened.
    if (outcome.kind == TransferOutcome::Kind::Done || outcome.kind == TransferOutcome::Kind::WrittenAgain) {
        c_.appendLog(report.verified());
        c_.setStatus(report.verified().text);
        return;
    }
    if (outcome.kind != TransferOutcome::Kind::Differs)
        return; // stopped: the link has said how far it came
    const std::vector<LogText> lines = report.failed(outcome.differences);
    for (const LogText& line : lines)
        c_.appendLog(line);
    // The log gets every line, the status bar just the first, so failed() must give at least one.
    c_.setStatus(lines.front().text);
    // The last argument marks the result as a verify's, without which the window would not offer
    // to write the slots again.
    c_.window.showDifferences(text(Msg::ControllerWord), outcome.differences, true, true);
}

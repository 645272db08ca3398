/*
 * Turns the outcome of a verify into log lines, a status text and, where the controller differs, a
 * window of differences; outcomes of other transfers are ignored.
 */
#include "verify_after_writing_command.h"

#include "compare_window.h"
#include "difference_report.h"
#include "message_ids.h"
#include "message_table.h"

void VerifyAfterWritingCommand::transferFinished(const TransferOutcome& outcome) {
    if (outcome.transfer != TransferOutcome::Transfer::Verify)
        return;
    const DifferenceReport report(c_.messages);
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
    // The status bar has room for one text, so it takes the first line; failed() must therefore
    // return at least one.
    c_.setStatus(lines.front().text);
    window_.showDifferences(c_.messages.MessageText(Msg::ControllerWord), outcome.differences, true, true);
}

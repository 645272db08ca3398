#pragma once

#include "command_context.h"
#include "transfer_outcome.h"

class CompareWindow;

// Setup › Verify after Writing: the option, and what its read-back found,
// said in the status bar and the log, with the differences shown.
class VerifyAfterWritingCommand {
public:
    VerifyAfterWritingCommand(CommandContext context, CompareWindow& window,
                              std::function<void(bool)> setOption)
        : c_(std::move(context)), window_(window), setOption_(std::move(setOption)) {}

    // The menu item was clicked: the option becomes `on`.
    void run(bool on) { setOption_(on); }
    // A transfer ended: a verify's result is said, and what differs shown.
    void transferFinished(const TransferOutcome& outcome);

private:
    CommandContext c_;
    CompareWindow& window_; // a child of the main window, deleted after its commands
    std::function<void(bool)> setOption_;
};

#pragma once

#include "command_context.h"

class CompareWindow;

// Write the differing slots again, from a failed verify's window: only what
// differed goes, without asking, and is read back after.
class RewriteCommand {
public:
    RewriteCommand(CommandContext context, CompareWindow& window) : c_(std::move(context)), window_(window) {}

    void run();

private:
    CommandContext c_;
    CompareWindow& window_; // a child of the main window, deleted after its commands
};

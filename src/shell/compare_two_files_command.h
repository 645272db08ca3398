#pragma once

#include "command_context.h"

class CompareWindow;

// File › Compare › Two Files: neither is loaded; the image stays as it is.
class CompareTwoFilesCommand {
public:
    CompareTwoFilesCommand(CommandContext context, CompareWindow& window)
        : c_(std::move(context)), window_(window) {}

    void run();

private:
    CommandContext c_;
    CompareWindow& window_; // a child of the main window, deleted after its commands
};

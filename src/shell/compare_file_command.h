#pragma once

#include "command_context.h"

#include <optional>
#include <vector>

class CompareWindow;

// File › Compare › With a Configuration File: the image, as the page shows it,
// against a file chosen now; and a backup's differences for Restore Backup.
class CompareFileCommand {
public:
    CompareFileCommand(CommandContext context, CompareWindow& window)
        : c_(std::move(context)), window_(window) {}

    void run();
    // The differences of the image from a file; nothing when it cannot be read.
    std::optional<std::vector<ImageDifference>> differencesFrom(const QString& fileName);

private:
    CommandContext c_;
    CompareWindow& window_; // a child of the main window, deleted after its commands
};

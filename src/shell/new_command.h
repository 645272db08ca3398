#pragma once

#include "command_context.h"

class CompareWindow;

// New: a fresh, empty image in place of the one shown. Asked first as Exit
// asks when edits are unsaved; Change Login and the start of a session take
// the fresh image without asking.
class NewCommand {
public:
    struct Window {
        std::function<bool()> mayReplaceImage; // asks about unsaved edits
        std::function<void()> endEdits;        // an open cell edit ends before the image goes
        std::function<void()> showImage;       // page, table, title, undo and buttons show the new image
    };

    NewCommand(CommandContext context, CompareWindow& compare, Window window)
        : c_(std::move(context)), compare_(compare), window_(std::move(window)) {}

    // The New button.
    void run() {
        if (window_.mayReplaceImage())
            takeFreshImage();
    }
    void takeFreshImage();

private:
    CommandContext c_;
    CompareWindow& compare_; // a child of the main window, deleted after its commands
    Window window_;
};

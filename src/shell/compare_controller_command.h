#pragma once

#include "command_context.h"
#include "transfer_engine.h"

class BackupKeeper;
class CompareWindow;

// File › Compare › With the Controller: the controller read into a copy, kept
// as a backup, and shown against the image.
class CompareControllerCommand {
public:
    CompareControllerCommand(CommandContext context, CompareWindow& window, BackupKeeper& backups)
        : c_(std::move(context)), window_(window), backups_(backups) {}

    void run();
    // A read-back is in; only one for this command is shown.
    void readBackCompleted(TransferEngine::ReadPurpose purpose, const ControllerImage& read);

private:
    CommandContext c_;
    CompareWindow& window_; // a child of the main window, deleted after its commands
    BackupKeeper& backups_; // the window's, made before its commands
};

#pragma once

#include "command_context.h"

#include <QSet>

// The backup kept of every full read of the controller, and which ports'
// contents were kept since the program started (the download's question).
class BackupKeeper {
public:
    BackupKeeper(CommandContext context, std::function<int()> backupsKept, std::function<QString()> loginName)
        : c_(std::move(context)), backupsKept_(std::move(backupsKept)), loginName_(std::move(loginName)) {}

    // The image is what the controller holds: keep a copy of it.
    void keep(const ControllerImage& read);
    bool contentsKept(const QString& port) const { return keptPorts_.contains(port); }

private:
    CommandContext c_;
    std::function<int()> backupsKept_;
    std::function<QString()> loginName_; // who reads the controller, for the backups' list
    QSet<QString> keptPorts_;
};

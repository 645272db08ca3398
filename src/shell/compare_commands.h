#pragma once

#include "log_text.h"

#include "image_comparison.h"
#include "transfer_engine.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class CompareWindow;
class ControllerImage;
class FileCommands;
class MessagePresenter;
class MessageTable;
class QWidget;

// Compare with a File, Compare with the Controller, Verify after Writing, and
// the backup kept of every full read of the controller.
class CompareCommands {
public:
    struct Context {
        const MessageTable& messages; // the program's table, made before the window
        MessagePresenter& presenter;  // the program's message box, made before the window
        ControllerImage& image;       // the window's image, which outlives these commands
        TransferEngine& engine;       // the window's engine, deleted after these commands
        CompareWindow& window;        // a child of the main window, deleted after these commands
        QWidget* dialogParent;        // the main window
        std::function<void(const LogText&)> appendLog;
        std::function<FileCommands&()> files; // told the folders the window keeps
        // Ends a cell edit and brings the settings page into the image; false when it cannot.
        std::function<bool()> commitPage;
        std::function<ImageComparison::Words()> words;
        std::function<QString()> status;
        std::function<void(const QString&)> setStatus;
        std::function<int()> backupsKept;
        std::function<QString()> loginName; // who reads the controller, for the backups' list
    };

    explicit CompareCommands(Context context);

    // File > Compare > with a File: the image with a file chosen now.
    void compareWithFile();
    // The differences of the image (as the page shows it) from a file; nothing when it cannot be read.
    std::optional<std::vector<ImageDifference>> differencesFrom(const QString& fileName);
    // File > Compare > Two Files: neither is loaded; the image stays as it is.
    void compareTwoFiles();
    // File > Compare > with the Controller: reads the controller into a copy.
    void compareWithController();
    // A read-back for Compare with the Controller is in: kept as a backup and shown.
    void readBackCompleted(TransferEngine::ReadPurpose purpose, const ControllerImage& read);
    // A transfer ended: a verify's result is said, and what differs shown.
    void transferFinished(const TransferOutcome& outcome);
    // After a failed verify: writes only what differed again, then verifies.
    void rewriteDifferences();
    // The image is what the controller holds: keep a copy of it.
    void keepBackup(const ControllerImage& read);
    // Whether the contents of the controller on `port` were kept since the program started.
    bool contentsKept(const QString& port) const { return keptPorts_.contains(port); }

private:
    QString text(Msg::Id message, const QStringList& args = {}) const;

    Context c_;
    QSet<QString> keptPorts_;
};

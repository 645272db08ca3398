#pragma once

#include "message_ids.h"

#include "backup_index.h"
#include "image_comparison.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class MessageTable;
class QLabel;
class QTreeWidget;
class TButton;

// File › Restore Backup: the backups kept of the controller's reads, newest
// first, with when and where each was read, by whom, and how many users it
// holds. The one selected shows its differences from the image now loaded
// before anything is replaced.
class RestoreBackupDialog : public QDialog {
    Q_OBJECT
public:
    struct Context {
        const MessageTable& messages; // the program's table, made before the window
        std::function<std::vector<BackupIndex::Entry>()> backups;
        // The differences of the image from a backup; nothing when it cannot be read.
        std::function<std::optional<std::vector<ImageDifference>>(const QString& fileName)> differences;
        std::function<QString(int slot)> where; // "Slot 12", "Settings"
    };
    RestoreBackupDialog(Context context, QWidget* parent);

    // Lists the backups; the file name of the one to restore, or nothing.
    std::optional<QString> choose();

    QTreeWidget* BackupList;
    QLabel* lblDifferences;
    QTreeWidget* DifferenceList;
    TButton* btnRestore;
    TButton* btnCancel;

private:
    void showSelected();
    QString text(Msg::Id message, const QStringList& args = {}) const;

    Context c_;
    std::vector<BackupIndex::Entry> shown_;
};

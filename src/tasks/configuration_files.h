#pragma once

#include "message_ids.h"

#include "users_csv.h"

#include "log_text.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ControllerImage;
class MessagePresenter;
class MessageTable;
class QDateTime;
struct FileKey;

// Configuration files and users as CSV on disk, without any dialog: reading a
// file under the site's file key, writing one, the backups of reads from the
// controller, and the users' CSV files. Each command's log line goes to the
// system log. The window's file commands and the command line share it.
class ConfigurationFiles {
public:
    ConfigurationFiles(const MessageTable& messages, MessagePresenter& presenter, const FileKey& fileKey,
                       std::function<void(const LogText&)> appendLog);

    // The folder that holds the Config folder, with a trailing '/'.
    QString programFolder;

    // Refused: the format word or the key does not fit, and nothing has been said.
    // Said: the file cannot be taken and a box has said why.
    enum class ReadResult { Read, Refused, Said };
    // Fills `image` from the file; on anything but Read it is left as it was.
    // Throws FileError when the file cannot be opened.
    ReadResult read(const QString& fileName, ControllerImage& image) const;
    // Writes the whole file or nothing. Throws FileError when it cannot be written.
    void write(const QString& fileName, const ControllerImage& image) const;

    // The log line of a Load (111) or Save (112) of `fileName`, written to the log.
    QString logLine(Msg::Id message, const QString& fileName) const;

    // What was read from the controller, saved as an ordinary configuration
    // file under Config/Backups and named by `when`; only the newest `keep`
    // backups stay. The port it was read on and the login that read it go to
    // the backups' index. Returns the file written, its log line and the older
    // backups removed. Throws FileError when the backup cannot be written.
    struct Backup {
        QString fileName;
        QString line;
        QStringList removed; // their names, oldest first
    };
    // `folder` is the controller's backups folder; empty: Config/Backups.
    Backup backup(const ControllerImage& read, int keep, const QDateTime& when, const QString& port = {},
                  const QString& login = {}, const QString& folder = {}) const;
    // The backup every complete read of the controller leaves, made now. A
    // backup that cannot be written is logged and given back in words; the
    // read itself stands.
    struct Kept {
        std::optional<Backup> backup;
        QString failure;
    };
    Kept keepBackup(const ControllerImage& read, int keep, const QString& port, const QString& login,
                    const QString& folder = {}) const;
    // The backups of the controller worked on, relative to the Config folder, ending in '/'.
    QString backups = QStringLiteral("Backups/");
    QString backupFolder() const { return programFolder + QStringLiteral("Config/") + backups; }

    // The used slots to a CSV file; returns the log line. Throws FileError when
    // it cannot be written.
    QString exportUsers(const QString& fileName, const ControllerImage& image,
                        const std::function<bool(int)>& include = {}) const;
    // Reads and checks a CSV file against `image`, which stays as it is: the
    // errors, the warnings and what the import would do. Throws FileError when
    // it cannot be read.
    UsersCsv::Result readUsers(const QString& fileName, const ControllerImage& image) const;
    // A checked file without errors into `image`; logs it and returns the line.
    QString importUsers(const QString& fileName, ControllerImage& image,
                        const UsersCsv::Result& checked) const;

private:
    const MessageTable& messages_; // the program's or site's, made before this object's owner
    MessagePresenter& presenter_;  // the program's or console's, made before this object's owner
    const FileKey& fileKey_;       // the login session's key or the window's own, both destroyed after
    std::function<void(const LogText&)> appendLog_;
};

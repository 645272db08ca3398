#pragma once

#include "log_text.h"

#include "configuration_files.h"

#include <QString>
#include <functional>
#include <optional>

class ControllerImage;
class MessagePresenter;
class MessageTable;
class QDateTime;
class QFileDialog;
class QWidget;
struct FileKey;

// Load and Save of configuration files: the file dialogs and where they start,
// the site's file key, the check of the name, and the log line. The window
// around it shows the result.
class FileCommands {
public:
    FileCommands(const MessageTable& messages, MessagePresenter& presenter, ControllerImage& image,
                 const FileKey& fileKey, std::function<void(const LogText&)> appendLog);

    // The folder that holds the Config folder, with a trailing '/'.
    QString programFolder;
    // Where the last Load or Save was, with a trailing '/'; empty before the first.
    QString lastFolder;
    // The backups of the controller in view, relative to the Config folder.
    QString backups = QStringLiteral("Backups/");

    // The file read or written, and the line that went to the log.
    struct Done {
        QString fileName;
        QString line;
    };
    // Asks for a file and reads it into the image. `chosen` runs once a name is
    // taken, before the file is read. Nothing when the image was not replaced.
    std::optional<Done> load(QWidget* parent, const std::function<void()>& chosen);
    // Asks for a file and reads it into `image`, as Load would, without
    // touching the working image or the remembered folder.
    // `title` names the dialog when more than one file is asked for.
    std::optional<QString> readForCompare(QWidget* parent, ControllerImage& image, const QString& title = {});
    // Asks for a name, offering `offered`, and writes the image; `pageToImage`
    // brings the settings page into the image first and may refuse.
    std::optional<Done> save(QWidget* parent, const QString& offered,
                             const std::function<bool()>& pageToImage);

    // Asks for a CSV file to write (`save`) or to read; nothing when none was chosen.
    std::optional<QString> chooseCsv(QWidget* parent, bool save);
    // The used user slots to a CSV file. Throws FileError when it cannot be written.
    std::optional<Done> exportUsers(QWidget* parent, const std::function<bool(int)>& include = {});
    // Users from a CSV file into the image, all or none: a file with errors
    // changes nothing and `refused` gets every error; otherwise `confirm` sees
    // what the import would do and its warnings, and decides. Throws FileError
    // when the file cannot be read.
    std::optional<Done> importUsers(QWidget* parent, const std::function<void(const QStringList&)>& refused,
                                    const std::function<bool(const UsersCsv::Result&)>& confirm);

    // What was read from the controller, saved as an ordinary configuration
    // file under Config/Backups and named by `when`; only the newest `keep`
    // backups stay. Throws FileError when the backup cannot be written.
    Done backup(const ControllerImage& read, int keep, const QDateTime& when, const QString& port,
                const QString& login);
    // As ConfigurationFiles::keepBackup.
    ConfigurationFiles::Kept keepBackup(const ControllerImage& read, int keep, const QString& port,
                                        const QString& login);
    // Reads a named file into the image, as Load does after its dialog.
    std::optional<Done> loadNamed(const QString& fileName);
    // Reads a named file into `image`, leaving the working image alone; false when it cannot.
    bool readNamed(const QString& fileName, ControllerImage& image);
    QString backupFolder();
    // The files on disk without any dialog, in the folders told.
    ConfigurationFiles& disk();

private:
    void prepareInitialFolder(QFileDialog* dialog) const;
    QFileDialog* openDialog(QWidget* parent, const QString& folder);
    std::optional<QString> chooseAndRead(QWidget* parent, const QString& folder, ControllerImage& image,
                                         const std::function<void()>& chosen, const QString& title = {});
    // Reads a chosen file; a refusal is said in a box.
    bool readSaying(const QString& fileName, ControllerImage& image);

    const MessageTable& messages_; // the program's table, made before the window that owns this
    MessagePresenter& presenter_;  // the program's message box, made before the window
    ControllerImage& image_;       // the window's image: the window ends these commands first
    ConfigurationFiles disk_;
    QFileDialog* openDialog_ = nullptr; // made here as a child of the window, which owns this
    QFileDialog* saveDialog_ = nullptr; // made here as a child of the window, which owns this
};

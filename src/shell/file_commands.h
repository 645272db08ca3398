#pragma once

#include <QString>
#include <functional>
#include <optional>

class ControllerImage;
class MessagePresenter;
class MessageTable;
class QFileDialog;
class QWidget;
struct FileKey;

// Load and Save of configuration files: the file dialogs and where they start,
// the site's file key, the check of the name, and the log line. The window
// around it shows the result.
class FileCommands {
public:
    FileCommands(const MessageTable& messages, MessagePresenter& presenter, ControllerImage& image,
                 const FileKey& fileKey, std::function<void(const QString&)> appendLog);

    // The folder that holds the Config folder, with a trailing '/'.
    QString programFolder;
    // Where the last Load or Save was, with a trailing '/'; empty before the first.
    QString lastFolder;

    // The file read or written, and the line that went to the log.
    struct Done {
        QString fileName;
        QString line;
    };
    // Asks for a file and reads it into the image. `chosen` runs once a name is
    // taken, before the file is read. Nothing when the image was not replaced.
    std::optional<Done> load(QWidget* parent, const std::function<void()>& chosen);
    // Asks for a name, offering `offered`, and writes the image; `pageToImage`
    // brings the settings page into the image first and may refuse.
    std::optional<Done> save(QWidget* parent, const QString& offered,
                             const std::function<bool()>& pageToImage);

private:
    void prepareInitialFolder(QFileDialog* dialog) const;
    QString logLine(int message, const QString& fileName) const;

    const MessageTable& messages_;
    MessagePresenter& presenter_;
    ControllerImage& image_;
    const FileKey& fileKey_;
    std::function<void(const QString&)> appendLog_;
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
};

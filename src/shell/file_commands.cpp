#include "file_commands.h"

#include "app_error.h"
#include "config_file.h"
#include "controller_image.h"
#include "fresh_file_dialog.h"
#include "message_presenter.h"
#include "message_table.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

FileCommands::FileCommands(const MessageTable& messages, MessagePresenter& presenter, ControllerImage& image,
                           const FileKey& fileKey, std::function<void(const QString&)> appendLog)
    : messages_(messages), presenter_(presenter), image_(image), fileKey_(fileKey),
      appendLog_(std::move(appendLog)) {}

void FileCommands::prepareInitialFolder(QFileDialog* dialog) const {
    if (!lastFolder.isEmpty()) {
        dialog->setDirectory(lastFolder);
        return;
    }
    const QString configFolder = programFolder + QStringLiteral("Config");
    QString initial = dialog->directory().absolutePath();
    if (!QDir(configFolder).exists()) {
        if (!QDir().mkpath(configFolder))
            throw AppError(QStringLiteral("Cannot Create Directory Config"));
        initial = configFolder;
    }
    if (QDir(initial) == QDir(programFolder) || initial.isEmpty() || initial == QLatin1String("."))
        initial = configFolder;
    dialog->setDirectory(initial);
}

QString FileCommands::logLine(int message, const QString& fileName) const {
    QString line = messages_.MessageText(message).replace(QStringLiteral("%s"), fileName);
    if (fileKey_.isProtected)
        line = messages_.MessageText(207) + u' ' + line;
    appendLog_(line);
    return line;
}

std::optional<FileCommands::Done> FileCommands::load(QWidget* parent, const std::function<void()>& chosen) {
    QFileDialog* dialog =
        freshFileDialog(openDialog_, parent, QStringLiteral("OpenDialog"), FileDialogMode::Open);
    dialog->setDefaultSuffix(QStringLiteral("CYV"));
    dialog->setNameFilters(
        {messages_.MessageText(206) + QStringLiteral("(*.CYV) (*.CYV)"), QStringLiteral("All Files (*)")});
    prepareInitialFolder(dialog);
    dialog->selectFile(QString());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QString fileName = QDir::toNativeSeparators(dialog->selectedFiles().first());
    chosen();

    QByteArray stream;
    const uint16_t result =
        ConfigFile(programFolder).ReadConfigFile(fileName, fileKey_.text, stream, presenter_, messages_);
    if (result == ConfigFile::Refused)
        return std::nullopt;
    if (result == ConfigFile::Undecodable)
        return std::nullopt; // the "Invalid File Format" box has said it; a second box would blame a password
    if (result != ConfigFile::FormatWord) {
        presenter_.ShowMessageBox(messages_.MessageText(207), messages_.MessageText(1),
                                  MessagePresenter::StyleWarning);
        return std::nullopt;
    }
    ConfigFile::ExtractImage(stream, image_);
    lastFolder = QFileInfo(fileName).absolutePath() + u'/';
    return Done{fileName, logLine(111, fileName)};
}

std::optional<FileCommands::Done> FileCommands::save(QWidget* parent, const QString& offered,
                                                     const std::function<bool()>& pageToImage) {
    QFileDialog* dialog =
        freshFileDialog(saveDialog_, parent, QStringLiteral("SaveDialog"), FileDialogMode::Save);
    dialog->setDefaultSuffix(QStringLiteral("CYV"));
    dialog->setNameFilters({messages_.MessageText(206) + QStringLiteral(" (*.CYV)")});
    prepareInitialFolder(dialog);
    dialog->selectFile(offered);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QString fileName = QDir::toNativeSeparators(dialog->selectedFiles().first());
    if (QFileInfo(fileName).suffix() != QLatin1String("CYV")) {
        presenter_.ShowMessageBox(messages_.MessageText(257), messages_.MessageText(1),
                                  MessagePresenter::StyleOk);
        return std::nullopt;
    }
    if (!pageToImage())
        return std::nullopt;
    ConfigFile(programFolder)
        .WriteConfigFile(fileName, fileKey_.text, image_.toByteArray(), ConfigFile::FormatWord);
    lastFolder = QFileInfo(fileName).absolutePath() + u'/';
    return Done{fileName, logLine(112, fileName)};
}

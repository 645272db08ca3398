/*
 * Runs the Load, Save, CSV and backup commands around the file dialogs and leaves the reading and
 * writing to a ConfigurationFiles object. A command with a dialog opens it where the last Load or
 * Save was, and a cancelled dialog comes back as an empty optional. Load, Save and the user lists
 * work on the window's image, held by reference, while compare and backup work on an image the
 * caller passes. The folder is remembered only once a read or write has gone through, so a
 * cancelled or refused one leaves it as it was.
 */
#include "file_commands.h"

#include "app_error.h"
#include "configuration_files.h"
#include "controller_image.h"
#include "fresh_file_dialog.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

FileCommands::FileCommands(const MessageTable& messages, MessagePresenter& presenter, ControllerImage& image,
                           const FileKey& fileKey, std::function<void(const LogText&)> appendLog)
    : messages_(messages), presenter_(presenter), image_(image),
      disk_(messages, presenter, fileKey, std::move(appendLog)) {}

ConfigurationFiles& FileCommands::disk() {
    // Both folders are public and may change between calls, so they are copied over on each
    // access. Code that went to disk_ directly would work with the folders of the call before.
    disk_.programFolder = programFolder;
    disk_.backups = backups;
    return disk_;
}

void FileCommands::prepareInitialFolder(QFileDialog* dialog) const {
    if (!lastFolder.isEmpty()) {
        dialog->setDirectory(lastFolder);
        return;
    }
    // Until a file has been loaded or saved, the Config folder, wherever another
    // file dialog (an export, a cancelled Load) was last.
    const QString configFolder = programFolder + QStringLiteral("Config");
    // mkpath makes missing parent folders too. When it fails, the AppError leaves before any
    // dialog is shown.
    if (!QDir(configFolder).exists() && !QDir().mkpath(configFolder))
        throw AppError(QStringLiteral("Cannot Create Directory Config"));
    dialog->setDirectory(configFolder);
}

QFileDialog* FileCommands::openDialog(QWidget* parent, const QString& folder) {
    QFileDialog* dialog =
        freshFileDialog(openDialog_, parent, QStringLiteral("OpenDialog"), FileDialogMode::Open);
    dialog->setDefaultSuffix(QStringLiteral("CYV"));
    dialog->setNameFilters({messages_.MessageText(Msg::ConfigFilter) + QStringLiteral(" (*.CYV)"),
                            QStringLiteral("All Files (*)")}); // as Save's
    // An empty `folder` means the usual starting place, chosen by prepareInitialFolder.
    if (folder.isEmpty())
        prepareInitialFolder(dialog);
    else
        dialog->setDirectory(folder);
    dialog->selectFile(QString());
    return dialog;
}

std::optional<QString> FileCommands::chooseAndRead(QWidget* parent, const QString& folder,
                                                   ControllerImage& image,
                                                   const std::function<void()>& chosen,
                                                   const QString& title) {
    QFileDialog* dialog = openDialog(parent, folder);
    if (!title.isEmpty())
        dialog->setWindowTitle(title);
    // An accepted dialog without a file counts as cancelled, so first() below has an element to
    // give.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QString fileName = QDir::toNativeSeparators(dialog->selectedFiles().first());
    // Runs between the choice and the read: a cancelled dialog skips it, but a file that is then
    // refused has already set it off.
    if (chosen)
        chosen();

    if (!readSaying(fileName, image))
        return std::nullopt;
    return fileName;
}

bool FileCommands::readSaying(const QString& fileName, ControllerImage& image) {
    // Read is the one success. Refused gets its box here, while Said ends in the same false with
    // no box from this method.
    switch (disk().read(fileName, image)) {
    case ConfigurationFiles::ReadResult::Read:
        return true;
    case ConfigurationFiles::ReadResult::Refused:
        // Another site's file, or one saved under another code: said, never silent.
        presenter_.ShowMessageBox(messages_.MessageText(Msg::NotThisSiteFile, {fileName}),
                                  messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleError);
        return false;
    case ConfigurationFiles::ReadResult::Said:
        break;
    }
    return false;
}

std::optional<FileCommands::Done> FileCommands::load(QWidget* parent, const std::function<void()>& chosen) {
    const auto fileName = chooseAndRead(parent, QString(), image_, chosen);
    if (!fileName)
        return std::nullopt;
    // absolutePath leaves the last slash off and lastFolder must end in one: "/data/site/a.CYV"
    // gives "/data/site/". A read that failed has returned above and does not move the folder.
    lastFolder = QFileInfo(*fileName).absolutePath() + u'/';
    return Done{*fileName, disk().logLine(Msg::ConfigurationLoaded, *fileName)};
}

std::optional<QString> FileCommands::readForCompare(QWidget* parent, ControllerImage& image,
                                                    const QString& title) {
    // A damaged, short file fills only what it holds; the rest shows as blank.
    image = ControllerImage();
    return chooseAndRead(parent, QString(), image, {}, title);
}

// Shares the two dialogs with Load and Save, so suffix and filters are set again on each use. It
// starts in the same folder as they do but does not write lastFolder, so an export does not move
// where the next Load opens.
std::optional<QString> FileCommands::chooseCsv(QWidget* parent, bool save) {
    QFileDialog* dialog =
        save ? freshFileDialog(saveDialog_, parent, QStringLiteral("SaveDialog"), FileDialogMode::Save)
             : freshFileDialog(openDialog_, parent, QStringLiteral("OpenDialog"), FileDialogMode::Open);
    if (save) {
        dialog->setDefaultSuffix(QStringLiteral("csv"));
        dialog->setNameFilters({messages_.MessageText(Msg::CsvFilter)});
    } else {
        dialog->setNameFilters({messages_.MessageText(Msg::CsvFilter), QStringLiteral("All Files (*)")});
    }
    prepareInitialFolder(dialog);
    dialog->selectFile(QString());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog->selectedFiles().first());
}

std::optional<FileCommands::Done> FileCommands::exportUsers(QWidget* parent,
                                                            const std::function<bool(int)>& include) {
    const auto fileName = chooseCsv(parent, true);
    if (!fileName)
        return std::nullopt;
    const QString line = disk().exportUsers(*fileName, image_, include);
    return Done{*fileName, line};
}

std::optional<FileCommands::Done>
FileCommands::importUsers(QWidget* parent, const std::function<void(const QStringList&)>& refused,
                          const std::function<bool(const UsersCsv::Result&)>& confirm) {
    const auto chosen = chooseCsv(parent, false);
    if (!chosen)
        return std::nullopt;
    const QString fileName = *chosen;
    // The file is first read and checked into a result. Errors and a declined `confirm` both leave
    // before the importing call further down.
    const UsersCsv::Result checked = disk().readUsers(fileName, image_);
    if (!checked.errors.empty()) {
        QStringList errors;
        for (const UsersCsv::Error& e : checked.errors)
            errors << e.text;
        refused(errors);
        return std::nullopt;
    }
    if (!confirm(checked))
        return std::nullopt;
    // The result handed on is the very one `confirm` was shown.
    return Done{fileName, disk().importUsers(fileName, image_, checked)};
}

FileCommands::Done FileCommands::backup(const ControllerImage& read, int keep, const QDateTime& when,
                                        const QString& port, const QString& login) {
    const ConfigurationFiles::Backup kept = disk().backup(read, keep, when, port, login);
    return Done{kept.fileName, kept.line};
}

ConfigurationFiles::Kept FileCommands::keepBackup(const ControllerImage& read, int keep, const QString& port,
                                                  const QString& login) {
    return disk().keepBackup(read, keep, port, login);
}

QString FileCommands::backupFolder() {
    return disk().backupFolder();
}

bool FileCommands::readNamed(const QString& fileName, ControllerImage& image) {
    try {
        // The image is blanked before the read, so what the caller had in it is gone even when the
        // read fails. A FileError is shown in a box here, while a refused file gives false with no
        // box from this method.
        image = ControllerImage();
        return disk().read(fileName, image) == ConfigurationFiles::ReadResult::Read;
    } catch (const FileError& e) {
        presenter_.ShowMessageBox(e.text(), messages_.MessageText(Msg::ErrorCaption),
                                  MessagePresenter::StyleOk);
        return false;
    }
}

// Leaves lastFolder alone, unlike load(), so restoring a backup does not make the next Load start
// in the backup folder.
std::optional<FileCommands::Done> FileCommands::loadNamed(const QString& fileName) {
    if (!readSaying(fileName, image_))
        return std::nullopt;
    return Done{fileName, disk().logLine(Msg::ConfigurationLoaded, fileName)};
}

std::optional<FileCommands::Done> FileCommands::save(QWidget* parent, const QString& offered,
                                                     const std::function<bool()>& pageToImage) {
    QFileDialog* dialog =
        freshFileDialog(saveDialog_, parent, QStringLiteral("SaveDialog"), FileDialogMode::Save);
    // Qt adds this suffix to a typed name that has none: "site1" becomes "site1.CYV" and passes
    // the check below.
    dialog->setDefaultSuffix(QStringLiteral("CYV"));
    dialog->setNameFilters({messages_.MessageText(Msg::ConfigFilter) + QStringLiteral(" (*.CYV)")});
    prepareInitialFolder(dialog);
    dialog->selectFile(offered);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QString fileName = QDir::toNativeSeparators(dialog->selectedFiles().first());
    // The comparison is exact and takes what follows the last dot: "a.CYV" passes, "a.cyv" and
    // "a.CYV.txt" are refused.
    if (QFileInfo(fileName).suffix() != QLatin1String("CYV")) {
        presenter_.ShowMessageBox(messages_.MessageText(Msg::InvalidFileExtension),
                                  messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleOk);
        return std::nullopt;
    }
    // Asked only once the name is usable, so a cancelled dialog or a wrong extension leaves the
    // image as it was. A false here ends the save before anything is written.
    if (!pageToImage())
        return std::nullopt;
    disk().write(fileName, image_);
    // Comes after the write, so an exception from it leaves the remembered folder unchanged.
    lastFolder = QFileInfo(fileName).absolutePath() + u'/';
    return Done{fileName, disk().logLine(Msg::ConfigurationSaved, fileName)};
}

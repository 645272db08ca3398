#include "file_commands.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "config_file.h"
#include "controller_image.h"
#include "fresh_file_dialog.h"
#include "message_presenter.h"
#include "message_table.h"
#include "users_csv.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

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

QFileDialog* FileCommands::openDialog(QWidget* parent, const QString& folder) {
    QFileDialog* dialog =
        freshFileDialog(openDialog_, parent, QStringLiteral("OpenDialog"), FileDialogMode::Open);
    dialog->setDefaultSuffix(QStringLiteral("CYV"));
    dialog->setNameFilters(
        {messages_.MessageText(206) + QStringLiteral("(*.CYV) (*.CYV)"), QStringLiteral("All Files (*)")});
    if (folder.isEmpty())
        prepareInitialFolder(dialog);
    else
        dialog->setDirectory(folder);
    dialog->selectFile(QString());
    return dialog;
}

std::optional<QString> FileCommands::chooseAndRead(QWidget* parent, const QString& folder,
                                                   ControllerImage& image,
                                                   const std::function<void()>& chosen) {
    QFileDialog* dialog = openDialog(parent, folder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QString fileName = QDir::toNativeSeparators(dialog->selectedFiles().first());
    if (chosen)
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
    ConfigFile::ExtractImage(stream, image);
    return fileName;
}

std::optional<FileCommands::Done> FileCommands::load(QWidget* parent, const std::function<void()>& chosen) {
    const auto fileName = chooseAndRead(parent, QString(), image_, chosen);
    if (!fileName)
        return std::nullopt;
    lastFolder = QFileInfo(*fileName).absolutePath() + u'/';
    return Done{*fileName, logLine(111, *fileName)};
}

std::optional<FileCommands::Done> FileCommands::restoreBackup(QWidget* parent,
                                                              const std::function<void()>& chosen) {
    QDir().mkpath(backupFolder());
    const auto fileName = chooseAndRead(parent, backupFolder(), image_, chosen);
    if (!fileName)
        return std::nullopt;
    return Done{*fileName, logLine(111, *fileName)};
}

std::optional<QString> FileCommands::readForCompare(QWidget* parent, ControllerImage& image) {
    // A damaged, short file fills only what it holds; the rest shows as blank.
    image = ControllerImage();
    return chooseAndRead(parent, QString(), image, {});
}

std::optional<FileCommands::Done> FileCommands::exportUsers(QWidget* parent) {
    QFileDialog* dialog =
        freshFileDialog(saveDialog_, parent, QStringLiteral("SaveDialog"), FileDialogMode::Save);
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setNameFilters({messages_.MessageText(409)});
    prepareInitialFolder(dialog);
    dialog->selectFile(QString());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QString fileName = QDir::toNativeSeparators(dialog->selectedFiles().first());
    const QByteArray csv = UsersCsv::write(image_, AnsiCodec::site());
    QSaveFile file(dialog->selectedFiles().first());
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw FileError(messages_.MessageText(414, {fileName + QStringLiteral(" - ") + file.errorString()}));
    const QString users = QString::number(csv.count('\n') - 1);
    const QString line = messages_.MessageText(410, {fileName, users});
    appendLog_(line);
    return Done{fileName, line};
}

std::optional<FileCommands::Done>
FileCommands::importUsers(QWidget* parent, const std::function<void(const QStringList&)>& refused) {
    QFileDialog* dialog =
        freshFileDialog(openDialog_, parent, QStringLiteral("OpenDialog"), FileDialogMode::Open);
    dialog->setNameFilters({messages_.MessageText(409), QStringLiteral("All Files (*)")});
    prepareInitialFolder(dialog);
    dialog->selectFile(QString());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QString fileName = QDir::toNativeSeparators(dialog->selectedFiles().first());
    QFile file(dialog->selectedFiles().first());
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(messages_.MessageText(415, {fileName + QStringLiteral(" - ") + file.errorString()}));
    const auto result = UsersCsv::read(file.readAll(), image_, AnsiCodec::site(), messages_);
    if (!result.errors.empty()) {
        QStringList errors;
        for (const auto& e : result.errors)
            errors << e.text;
        refused(errors);
        return std::nullopt;
    }
    image_ = result.image;
    const QString line = messages_.MessageText(411, {fileName, QString::number(result.rows)});
    appendLog_(line);
    return Done{fileName, line};
}

FileCommands::Done FileCommands::backup(const ControllerImage& read, int keep, const QDateTime& when) {
    const QString folder = backupFolder();
    if (!QDir().mkpath(folder))
        throw FileError(messages_.MessageText(294) + u' ' + QDir::toNativeSeparators(folder));
    const QString stem = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString fileName = folder + stem + QStringLiteral(".CYV");
    for (int n = 2; QFileInfo::exists(fileName); ++n)
        fileName = folder + stem + QStringLiteral("_%1.CYV").arg(n);
    ConfigFile(programFolder)
        .WriteConfigFile(fileName, fileKey_.text, read.toByteArray(), ConfigFile::FormatWord);

    // Only our own backups are counted and removed; anything else put there stays.
    static const QRegularExpression ours(QStringLiteral(R"(^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.CYV$)"));
    QStringList backups;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.CYV")}, QDir::Files, QDir::Name))
        if (ours.match(name).hasMatch())
            backups << name;
    std::sort(backups.begin(), backups.end(), [](const QString& a, const QString& b) {
        // "_2" after the plain name of the same second, "_10" after "_9".
        const auto key = [](const QString& n) {
            const qsizetype u = n.indexOf(u'_', 11);
            return std::pair(n.left(19), u < 0 ? 1 : n.mid(u + 1).chopped(4).toInt());
        };
        return key(a) < key(b);
    });
    for (qsizetype i = 0; i + std::max(keep, 1) < backups.size(); ++i)
        QFile::remove(folder + backups[i]);
    return Done{QDir::toNativeSeparators(fileName), logLine(370, QDir::toNativeSeparators(fileName))};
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

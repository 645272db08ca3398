/*
 * Moves controller images and user lists between memory and disk and logs the outcome.
 * Configuration files go through ConfigFile under the site's key; a backup is such a file plus a
 * record in the BackupIndex, followed by the removal of older ones. A CSV import takes two calls:
 * readUsers yields a checked result, and importUsers puts that result's image in place. Set
 * programFolder first, since the default backup path is built by appending to it.
 */
#include "configuration_files.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "backup_index.h"
#include "config_file.h"
#include "controller_image.h"
#include "file_key.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "users_csv.h"
#include "users_filter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

// appendLog is called later without a test for an empty function, so callers must pass a real one.
ConfigurationFiles::ConfigurationFiles(const MessageTable& messages, MessagePresenter& presenter,
                                       const FileKey& fileKey, std::function<void(const LogText&)> appendLog)
    : messages_(messages), presenter_(presenter), fileKey_(fileKey), appendLog_(std::move(appendLog)) {}

ConfigurationFiles::ReadResult ConfigurationFiles::read(const QString& fileName,
                                                        ControllerImage& image) const {
    QByteArray stream;
    // The bytes land in a local stream first, so image is not touched until the result has passed
    // every test below.
    const uint16_t result =
        ConfigFile(programFolder).ReadConfigFile(fileName, fileKey_.text, stream, presenter_, messages_);
    // No box is shown for this result, so telling the user is left to the caller.
    if (result == ConfigFile::Refused)
        return ReadResult::Refused;
    if (result == ConfigFile::Undecodable)
        return ReadResult::Said; // the "Invalid File Format" box has said it; a second box would blame a
                                 // password
    if (result != ConfigFile::FormatWord) {
        presenter_.ShowMessageBox(messages_.MessageText(Msg::PasswordProtected),
                                  messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleWarning);
        return ReadResult::Said;
    }
    ConfigFile::ExtractImage(stream, image);
    return ReadResult::Read;
}

void ConfigurationFiles::write(const QString& fileName, const ControllerImage& image) const {
    // Key text and format word are the same ones read() uses, so a file written here can be read
    // back only while the site's key still fits.
    ConfigFile(programFolder)
        .WriteConfigFile(fileName, fileKey_.text, image.toByteArray(), ConfigFile::FormatWord);
}

QString ConfigurationFiles::logLine(Msg::Id message, const QString& fileName) const {
    LogText line = messages_.logText(message, {fileName});
    // The prefix goes into the line before it is logged, so the log and the returned text agree.
    if (fileKey_.isProtected)
        line = messages_.logText(Msg::PasswordProtected) + u' ' + line;
    appendLog_(line);
    return line.text;
}

ConfigurationFiles::Backup ConfigurationFiles::backup(const ControllerImage& read, int keep,
                                                      const QDateTime& when, const QString& port,
                                                      const QString& login, const QString& inFolder) const {
    // A folder passed in must end in '/', because file names are appended to it directly.
    const QString folder = inFolder.isEmpty() ? backupFolder() : inFolder;
    if (!QDir().mkpath(folder))
        throw FileError(messages_.MessageText(Msg::CannotCreateFolder) + u' ' +
                        QDir::toNativeSeparators(folder));
    const QString stem = when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString fileName = folder + stem + QStringLiteral(".CYV");
    // Counting starts at 2 because the plain name is the first of its second: a second backup gets
    // _2, a third _3. An existing file is thus not overwritten.
    for (int n = 2; QFileInfo::exists(fileName); ++n)
        fileName = folder + stem + QStringLiteral("_%1.CYV").arg(n);
    // The file is written before the index and the older backups are touched, so a failed write
    // throws while both are still as they were.
    write(fileName, read.controllerPart()); // not the descriptions the read was given to keep
    const BackupIndex index(folder);
    int users = 0;
    for (int row = 0; row < ControllerImage::UserCount; ++row)
        users += UsersFilter::isUsed(read, row) ? 1 : 0;
    index.add({QFileInfo(fileName).fileName(), when, port, login, users});

    // Only our own backups of this port are counted and removed; anything else
    // put there stays, another controller's backups too.
    QHash<QString, QString> ports;
    // A file without a recorded port yields an empty string here, and samePort takes that as a
    // match for any port.
    for (const BackupIndex::Entry& e : index.list())
        ports.insert(e.fileName, e.port);
    QStringList ours;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.CYV")}, QDir::Files, QDir::Name))
        if (BackupIndex::isBackupName(name) && BackupIndex::samePort(ports.value(name), port))
            ours << name;
    std::sort(ours.begin(), ours.end(), [](const QString& a, const QString& b) {
        // "_2" after the plain name of the same second, "_10" after "_9".
        const auto key = [](const QString& n) {
            // The underscore between date and time is at position 10, so the search from 11 finds
            // only the one before a counter. For 2024-05-01_10-20-30_10.CYV it is at 19, and the
            // rest, 10.CYV, loses its last four characters to give 10. Comparing numbers puts 9
            // before 10, which comparing text would not.
            const qsizetype u = n.indexOf(u'_', 11);
            return std::pair(n.left(19), u < 0 ? 1 : n.mid(u + 1).chopped(4).toInt());
        };
        return key(a) < key(b);
    });
    QStringList removed;
    // ours is sorted oldest first, so the loop stops when the newest keep names are left: with 12
    // backups and keep 10, i takes 0 and 1. A keep of 0 or less still leaves one.
    for (qsizetype i = 0; i + std::max(keep, 1) < ours.size(); ++i) {
        // Only files that were really deleted are reported to the caller.
        if (QFile::remove(folder + ours[i]))
            removed << ours[i];
        index.remove(ours[i]);
    }
    const QString written = QDir::toNativeSeparators(fileName);
    return {written, logLine(Msg::BackupSaved, written), removed};
}

// Only one half of the result is filled: the backup on success, the failure text otherwise.
// Exceptions other than AppError still reach the caller.
ConfigurationFiles::Kept ConfigurationFiles::keepBackup(const ControllerImage& read, int keep,
                                                        const QString& port, const QString& login,
                                                        const QString& folder) const {
    try {
        return {backup(read, keep, QDateTime::currentDateTime(), port, login, folder), {}};
    } catch (const AppError& e) {
        const LogText failure = messages_.logText(Msg::BackupNotSaved, {e.text()});
        appendLog_(failure);
        return {std::nullopt, failure.text};
    }
}

QString ConfigurationFiles::exportUsers(const QString& fileName, const ControllerImage& image,
                                        const std::function<bool(int)>& include) const {
    const QByteArray csv = UsersCsv::write(image, AnsiCodec::site(), include);
    QSaveFile file(QDir::fromNativeSeparators(fileName));
    // QSaveFile writes to a temporary file and commit() puts it under the final name, so a failed
    // open or short write leaves an earlier export intact. commit() must come last.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw FileError(messages_.MessageText(Msg::ExportFailed,
                                              {fileName + QStringLiteral(" - ") + file.errorString()}));
    // One line is taken off for the header: 4 newlines mean 3 users.
    const qsizetype users = csv.count('\n') - 1;
    const LogText line = users == 1
                             ? messages_.logText(Msg::UsersExportedOne, {fileName})
                             : messages_.logText(Msg::UsersExported, {fileName, QString::number(users)});
    appendLog_(line);
    return line.text;
}

UsersCsv::Result ConfigurationFiles::readUsers(const QString& fileName, const ControllerImage& image) const {
    QFile file(QDir::fromNativeSeparators(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(messages_.MessageText(Msg::FileUnreadable,
                                              {fileName + QStringLiteral(" - ") + file.errorString()}));
    // The result carries its own image, which importUsers later takes over.
    return UsersCsv::read(file.readAll(), image, AnsiCodec::site(), messages_);
}

QString ConfigurationFiles::importUsers(const QString& fileName, ControllerImage& image,
                                        const UsersCsv::Result& checked) const {
    // The whole image is replaced by the checked one, so changes made to image since readUsers are
    // lost. Errors in the result are not looked at here; the caller must have ruled them out.
    image = checked.image;
    const LogText line =
        checked.rows == 1 ? messages_.logText(Msg::UsersImportedOne, {fileName})
                          : messages_.logText(Msg::UsersImported, {fileName, QString::number(checked.rows)});
    appendLog_(line);
    return line.text;
}

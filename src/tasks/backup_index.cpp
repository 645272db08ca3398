/*
 * Keeps a record of each backup in an INI file, one group per backup, and joins those records with
 * the files in the folder. The folder decides what is listed and the INI file only adds details,
 * so a record whose file is gone does not show up. Filtering by port runs over that joined list
 * and compares port names by their first word.
 */
#include "backup_index.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

namespace {
// Group names hold no dots or slashes in an INI file: the stem names the group.
QString group(const QString& fileName) {
    return QFileInfo(fileName).completeBaseName();
}
} // namespace

QString BackupIndex::file() const {
    return folder_ + QStringLiteral("Backups.ini");
}

bool BackupIndex::isBackupName(const QString& fileName) {
    // Only the shape is checked, not the date: 2024-05-01_10-20-30.CYV and
    // 2024-05-01_10-20-30_2.CYV both match, and so would month 99.
    static const QRegularExpression ours(QStringLiteral(R"(^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(_\d+)?\.CYV$)"));
    return ours.match(fileName).hasMatch();
}

void BackupIndex::add(const Entry& entry) const {
    QSettings ini(file(), QSettings::IniFormat);
    ini.beginGroup(group(entry.fileName));
    ini.setValue(QStringLiteral("When"), entry.when.toString(Qt::ISODate));
    ini.setValue(QStringLiteral("Port"), entry.port);
    ini.setValue(QStringLiteral("Login"), entry.login);
    ini.setValue(QStringLiteral("Users"), entry.users);
    ini.endGroup();
}

void BackupIndex::remove(const QString& fileName) const {
    QSettings ini(file(), QSettings::IniFormat);
    // Removing a group's name from QSettings drops every key under it.
    ini.remove(group(fileName));
}

std::vector<BackupIndex::Entry> BackupIndex::list() const {
    const QSettings ini(file(), QSettings::IniFormat);
    std::vector<Entry> out;
    for (const QString& name : QDir(folder_).entryList({QStringLiteral("*.CYV")}, QDir::Files, QDir::Name)) {
        if (!isBackupName(name))
            continue;
        Entry e;
        e.fileName = name;
        const QString g = group(name) + u'/';
        e.when = QDateTime::fromString(ini.value(g + QStringLiteral("When")).toString(), Qt::ISODate);
        // Without a usable record the time comes from the name, whose first 19 characters are the
        // stamp, as in 2024-05-01_10-20-30.
        if (!e.when.isValid())
            e.when = QDateTime::fromString(name.left(19), QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        e.port = ini.value(g + QStringLiteral("Port")).toString();
        e.login = ini.value(g + QStringLiteral("Login")).toString();
        e.users = ini.value(g + QStringLiteral("Users"), -1).toInt();
        out.push_back(e);
    }
    std::reverse(out.begin(), out.end()); // newest first: the names sort by time
    return out;
}

std::vector<BackupIndex::Entry> BackupIndex::listOf(int port) const {
    std::vector<Entry> all = list();
    std::erase_if(all, [port](const Entry& e) { return !isOfPort(e, port); });
    return all;
}

bool BackupIndex::isOfPort(const Entry& entry, int port) {
    return samePort(entry.port, QStringLiteral("COM%1").arg(port));
}

bool BackupIndex::samePort(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return true;
    // "COM2 (/dev/ttyUSB1)": the table's entry is the word before the device.
    return a.section(u' ', 0, 0) == b.section(u' ', 0, 0);
}

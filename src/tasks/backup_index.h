#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

// What is known of each backup beside its file: when it was read, on which
// port, by which login, and how many user slots were in use. Kept in
// Backups.ini in the backups folder; a backup without an entry (made by an
// older version, or copied in) is still listed, by its name.
class BackupIndex {
public:
    struct Entry {
        QString fileName; // the name in the backups folder
        QDateTime when;
        QString port;
        QString login;
        int users = -1; // unknown
    };

    explicit BackupIndex(QString folder) : folder_(std::move(folder)) {}

    void add(const Entry& entry) const;
    void remove(const QString& fileName) const;
    // The program's own backups there, newest first.
    std::vector<Entry> list() const;
    // Whether a file name is one the program gives its backups.
    static bool isBackupName(const QString& fileName);

private:
    QString file() const;
    QString folder_; // with a trailing '/'
};

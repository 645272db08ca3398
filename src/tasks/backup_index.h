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
    // Those of the controller on port `port`, newest first: a backup of another
    // controller kept in the same folder is never one of them.
    std::vector<Entry> listOf(int port) const;
    // Whether a backup was read on port `port` ("COM2 (/dev/ttyUSB1)"). One whose
    // port was not recorded was made before a folder could serve several
    // controllers, so it is the one controller's there was.
    static bool isOfPort(const Entry& entry, int port);
    // Whether two backups' ports are one port of the table ("COM2", whatever its
    // device was called); an unrecorded port is any port.
    static bool samePort(const QString& a, const QString& b);
    // Whether a file name is one the program gives its backups.
    static bool isBackupName(const QString& fileName);

private:
    QString file() const;
    QString folder_; // with a trailing '/'
};

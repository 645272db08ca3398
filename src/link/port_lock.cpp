#include "port_lock.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <sys/stat.h>

PortLock::PortLock() = default;
PortLock::~PortLock() = default;

QString PortLock::lockFileName(const QString& devicePath) {
    // Two names of one device (a by-id link and its node) lock the same file.
    const QString canonical = QFileInfo(devicePath).canonicalFilePath();
    const QString device = canonical.isEmpty() ? devicePath : canonical;
    QString name = device;
    name.replace(u'/', u'_');
    const QByteArray hash =
        QCryptographicHash::hash(device.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QDir::temp().filePath(
        QStringLiteral("vx3-port%1-%2.lock").arg(name.right(40), QString::fromLatin1(hash)));
}

std::optional<bool> PortLock::holdsOpen(qint64 pid, const QString& devicePath) {
    struct stat device {};
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0)
        return std::nullopt;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    if (!fds.exists())
        return std::nullopt;
    const QStringList entries = fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    if (entries.isEmpty() && !QFileInfo(fds.path()).isReadable())
        return std::nullopt; // another user's: nothing can be told
    for (const QString& fd : entries) {
        struct stat open {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) != 0)
            continue;
        // The same node, not only the same number: a pseudo-terminal's number
        // comes back for a new one while a program still holds the old one open.
        const bool same = open.st_dev == device.st_dev && open.st_ino == device.st_ino &&
                          open.st_rdev == device.st_rdev && open.st_ctim.tv_sec == device.st_ctim.tv_sec &&
                          open.st_ctim.tv_nsec == device.st_ctim.tv_nsec;
        if (same)
            return true;
    }
    return false;
}

bool PortLock::lock(const QString& devicePath) {
    unlock();
    holder_ = {};
    const QString name = lockFileName(devicePath);
    auto file = std::make_unique<QLockFile>(name);
    file->setStaleLockTime(0); // stale only when its program has gone
    for (int attempt = 0; !file->tryLock(0); ++attempt) {
        // A folder where no lock can be made must not keep anyone off the port.
        if (file->error() != QLockFile::LockFailedError)
            return true;
        QString host;
        file->getLockInfo(&holder_.pid, &host, &holder_.program);
        // A holder that no longer has the device open keeps no one off it: its
        // device went away, and the path may now name another one. A lock taken
        // a moment ago may not have its device open yet.
        const bool settled = QFileInfo(name).lastModified().secsTo(QDateTime::currentDateTime()) >= 2;
        if (attempt > 0 || host != QSysInfo::machineHostName() || !settled ||
            holdsOpen(holder_.pid, devicePath) != false)
            return false;
        file->removeStaleLockFile();
        holder_ = {};
    }
    file_ = std::move(file);
    return true;
}

void PortLock::unlock() {
    file_.reset();
}

bool PortLock::heldByOther(const QString& devicePath, Holder* holder) {
    PortLock probe;
    if (probe.lock(devicePath))
        return false;
    if (holder)
        *holder = probe.holder();
    return true;
}

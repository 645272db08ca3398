#include "port_lock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A device node's identity: its number, and when it was made. A pseudo-terminal's
// number and inode come back for the next one, its making time does not.
QByteArray nodeOf(const QString& devicePath) {
    struct stat node {};
    if (::stat(QFile::encodeName(devicePath).constData(), &node) != 0 || !S_ISCHR(node.st_mode))
        return {};
    return QByteArray::number(quint64(node.st_rdev)) + ' ' + QByteArray::number(quint64(node.st_ino)) + ' ' +
           QByteArray::number(qint64(node.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qint64(node.st_ctim.tv_nsec));
}

// Removes the lock file only while it still holds `lines`: another program may
// have taken it over since, under the same inode number.
void removeIfStill(const QString& name, const QByteArray& lines) {
    QFile file(name);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == lines) {
        file.close();
        ::unlink(QFile::encodeName(name).constData());
    }
}

bool running(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

} // namespace

PortLock::PortLock() = default;

PortLock::~PortLock() {
    unlock();
}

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

PortLock::Claim PortLock::judge(const QString& name, const QString& devicePath, QByteArray& read) {
    const QByteArray native = QFile::encodeName(name);
    struct stat before {};
    if (::stat(native.constData(), &before) != 0)
        return Claim::Gone;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return Claim::Held; // cannot be read, so cannot be judged
    read = file.readAll();
    const QList<QByteArray> lines = read.split('\n');
    holder_.pid = lines.value(0).trimmed().toLongLong();
    holder_.program = QString::fromUtf8(lines.value(1).trimmed());
    const QString host = QString::fromUtf8(lines.value(2).trimmed());
    const QByteArray node = lines.value(3).trimmed();
    // A lock taken a moment ago may not have its device open yet, nor even its lines written.
    const bool settled = std::time(nullptr) - before.st_mtim.tv_sec >= 2;
    if (holder_.pid <= 0)
        return settled ? Claim::Stale : Claim::Held;
    if (host != QSysInfo::machineHostName())
        return Claim::Held;
    if (!running(holder_.pid))
        return Claim::Stale;
    // A lock taken for a device that has gone since keeps no one off the one now
    // there, however new the lock; nor does one whose program has not the device
    // open once it has had time to open it.
    if (!node.isEmpty() && node != nodeOf(devicePath))
        return Claim::Stale;
    const std::optional<bool> open = holdsOpen(holder_.pid, devicePath);
    return open == false && settled ? Claim::Stale : Claim::Held;
}

bool PortLock::lock(const QString& devicePath) {
    unlock();
    holder_ = {};
    const QString name = lockFileName(devicePath);
    const QByteArray native = QFile::encodeName(name);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const QByteArray lines = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                     QCoreApplication::applicationName().toUtf8() + '\n' +
                                     QSysInfo::machineHostName().toUtf8() + '\n' + nodeOf(devicePath) + '\n';
            const bool written = ::write(fd, lines.constData(), size_t(lines.size())) == lines.size();
            ::close(fd);
            if (!written) {
                ::unlink(native.constData());
                return true; // a folder that takes no lock must not keep anyone off the port
            }
            name_ = name;
            lines_ = lines;
            holder_ = {};
            return true;
        }
        // A folder where no lock can be made must not keep anyone off the port.
        if (errno != EEXIST)
            return true;
        QByteArray judged;
        switch (judge(name, devicePath, judged)) {
        case Claim::Held:
            return false;
        case Claim::Gone:
            continue;
        case Claim::Stale:
            removeIfStill(name, judged); // only the file that was judged
            holder_ = {};
            continue;
        }
    }
    return false;
}

void PortLock::unlock() {
    if (name_.isEmpty())
        return;
    // A lock file taken over by another program (this one's device went away) is that program's now.
    removeIfStill(name_, lines_);
    name_.clear();
    lines_.clear();
}

bool PortLock::heldByOther(const QString& devicePath, Holder* holder) {
    PortLock probe;
    if (probe.lock(devicePath))
        return false;
    if (holder)
        *holder = probe.holder();
    return true;
}

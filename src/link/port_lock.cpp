#include "port_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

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

bool PortLock::lock(const QString& devicePath) {
    unlock();
    holder_ = {};
    auto file = std::make_unique<QLockFile>(lockFileName(devicePath));
    file->setStaleLockTime(0); // stale only when its program has gone
    if (!file->tryLock(0)) {
        // A folder where no lock can be made must not keep anyone off the port.
        if (file->error() != QLockFile::LockFailedError)
            return true;
        QString host;
        file->getLockInfo(&holder_.pid, &host, &holder_.program);
        return false;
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

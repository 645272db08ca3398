#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QThread>
#include <unistd.h>

namespace {

bool askToComeForward(const QString& name, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write("raise\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

} // namespace

SingleInstance::SingleInstance(const QString& title, QObject* parent) : QObject(parent) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QByteArray scope = title.toUtf8() + '|' + QByteArray::number(uint(getuid())) + '|' +
                             env.value(QStringLiteral("DISPLAY")).toUtf8() + '|' +
                             env.value(QStringLiteral("WAYLAND_DISPLAY")).toUtf8();
    name_ = QStringLiteral("vx3-") +
            QString::fromLatin1(QCryptographicHash::hash(scope, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::lockFilePath() const {
    return QDir(QDir::tempPath()).filePath(name_ + QStringLiteral(".lock"));
}

bool SingleInstance::claim() {
    // The lock decides; the socket only carries the request to come forward.
    // A lock left by a copy that died is taken over (its process is gone).
    lock_ = std::make_unique<QLockFile>(lockFilePath());
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        // The winner may still be starting: give it a moment to listen.
        const QDeadlineTimer deadline(5000);
        while (!askToComeForward(name_, 250) && !deadline.hasExpired())
            QThread::msleep(50);
        return false;
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket of this name was left by a copy that died.
    QLocalServer::removeServer(name_);
    server_->listen(name_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->readAll().contains("raise"))
                    emit raiseRequested();
            });
        }
    });
    return true;
}

#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// One serial device in use by one VX3 program at a time: the window and the
// command line take a lock file named after the device before opening it, so
// neither writes to a controller the other is talking to. The file holds the
// holder's process id, program name and host, and the device node it was
// taken for, a line each.
class PortLock {
public:
    struct Holder {
        qint64 pid = 0;
        QString program;
    };

    PortLock();
    ~PortLock();
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    // Takes the device's lock; false when another program holds it (see holder()).
    // A lock left by a program that no longer runs, or whose program no longer
    // has the device open, is taken over.
    bool lock(const QString& devicePath);
    // Gives the lock back; a lock file that another program has taken over since stays.
    void unlock();
    // Who held the lock when lock() last failed.
    const Holder& holder() const { return holder_; }

    // Whether another program holds the device's lock now; `holder` says who.
    static bool heldByOther(const QString& devicePath, Holder* holder);
    static QString lockFileName(const QString& devicePath);
    // Whether process `pid` has the device open now; nothing when that cannot be told.
    static std::optional<bool> holdsOpen(qint64 pid, const QString& devicePath);

private:
    enum class Claim { Held, Stale, Gone };
    // Whether the lock file at `name` still keeps others off the device.
    // `read` is what the file held when judged.
    Claim judge(const QString& name, const QString& devicePath, QByteArray& read);

    QString name_;     // the lock file this object made; empty when it holds none
    QByteArray lines_; // what it wrote there
    Holder holder_;
};

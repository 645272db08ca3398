#pragma once

#include <QString>
#include <memory>
#include <optional>

class QLockFile;

// One serial device in use by one VX3 program at a time: the window and the
// command line take a lock file named after the device before opening it, so
// neither writes to a controller the other is talking to.
class PortLock {
public:
    struct Holder {
        qint64 pid = 0;
        QString program;
    };

    PortLock();
    ~PortLock();

    // Takes the device's lock; false when another program holds it (see holder()).
    // A lock left by a program that no longer runs, or whose program no longer
    // has the device open, is taken over.
    bool lock(const QString& devicePath);
    void unlock();
    // Who held the lock when lock() last failed.
    const Holder& holder() const { return holder_; }

    // Whether another program holds the device's lock now; `holder` says who.
    static bool heldByOther(const QString& devicePath, Holder* holder);
    static QString lockFileName(const QString& devicePath);
    // Whether process `pid` has the device open now; nothing when that cannot be told.
    static std::optional<bool> holdsOpen(qint64 pid, const QString& devicePath);

private:
    std::unique_ptr<QLockFile> file_;
    Holder holder_;
};

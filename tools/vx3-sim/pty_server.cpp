/*
 * Connects a pseudo-terminal to the simulator and controls when each reply byte leaves. Incoming
 * bytes wake readMaster(), which hands them to the simulator and passes the replies to schedule().
 * That queues them byte by byte with a due time; drain() writes what is due, and armDrain() sets
 * the timer for the rest. Times in the queue are nanoseconds on clock_, and nothing is served
 * until start() has succeeded.
 */
#include "pty_server.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PtyServer::PtyServer(ControllerSimulator& simulator, QObject* parent)
    : QObject(parent), simulator_(simulator) {
    drainTimer_ = new QTimer(this);
    drainTimer_->setSingleShot(true);
    drainTimer_->setTimerType(Qt::PreciseTimer);
    connect(drainTimer_, &QTimer::timeout, this, &PtyServer::drain);
    clock_.start();
}

PtyServer::~PtyServer() {
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
}

bool PtyServer::start(QString* error) {
    // Reads errno, so it has to be called directly after the call that failed. Descriptors already
    // opened stay in the members for the destructor to close.
    auto fail = [error](const char* what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                                  QString::fromLocal8Bit(strerror(errno)));
        return false;
    };
    // Close-on-exec: a program the tests start must not keep the line alive.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0)
        return fail("posix_openpt");
    if (grantpt(master_) != 0 || unlockpt(master_) != 0)
        return fail("grantpt/unlockpt");
    const char* name = ptsname(master_);
    if (!name)
        return fail("ptsname");
    devicePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0)
        return fail("open slave");
    // Without raw mode the terminal would echo bytes and treat some as control characters, which
    // would damage binary frames.
    termios raw{};
    if (tcgetattr(slave_, &raw) == 0) {
        cfmakeraw(&raw);
        cfsetispeed(&raw, B38400);
        cfsetospeed(&raw, B38400);
        tcsetattr(slave_, TCSANOW, &raw);
    }
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PtyServer::readMaster);
    return true;
}

void PtyServer::readMaster() {
    QByteArray in;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            in.append(buffer, n);
            continue;
        }
        break; // EAGAIN, or nothing more for now
    }
    if (in.isEmpty())
        return;
    // With pacing, a 5-byte request takes 5 × 260416 ns, about 1.3 ms, so its replies count from
    // that much later.
    const qint64 now = clock_.nsecsElapsed();
    // The request needs its line time to arrive before the controller can answer.
    const qint64 ready = pacing_ ? now + in.size() * ByteNs : now;
    const auto replies = simulator_.receive(in, ready / 1'000'000);
    // The simulator has already handled the request, so writes take effect even while silent; only
    // the replies are discarded.
    if (silent_)
        return;
    for (const auto& reply : replies)
        schedule(reply.bytes, ready + qint64(reply.delayMs) * 1'000'000);
    if (!replies.empty())
        emit framesHandled();
    drain();
}

void PtyServer::schedule(const QByteArray& bytes, qint64 dueNs) {
    qint64 t = pacing_ ? std::max(dueNs, lineFreeNs_) : dueNs;
    // Without pacing all bytes of a reply share one due time, and only the stable sort below keeps
    // them in order. With pacing each byte is due one byte time after the one before.
    for (char b : bytes) {
        queue_.push_back({t, b});
        if (pacing_)
            t += ByteNs;
    }
    if (pacing_)
        lineFreeNs_ = t;
    // Delayed replies may be due after later ones.
    std::stable_sort(queue_.begin(), queue_.end(),
                     [](const Pending& a, const Pending& b) { return a.dueNs < b.dueNs; });
}

void PtyServer::drain() {
    const qint64 now = clock_.nsecsElapsed();
    QByteArray out;
    while (!queue_.empty() && queue_.front().dueNs <= now) {
        out.append(queue_.front().byte);
        queue_.pop_front();
    }
    if (!out.isEmpty()) {
        qsizetype done = 0;
        // write() may accept only part of the data, so the loop continues from where it stopped.
        while (done < out.size()) {
            const ssize_t n = ::write(master_, out.constData() + done, size_t(out.size() - done));
            if (n <= 0) {
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                break;
            }
            done += n;
        }
        bytesSent_ += done;
    }
    armDrain();
}

void PtyServer::armDrain() {
    if (queue_.empty())
        return;
    const qint64 waitNs = queue_.front().dueNs - clock_.nsecsElapsed();
    // Rounds up to whole milliseconds so that the timer does not fire before the byte is due: 1.3
    // ms becomes 2, and an overdue byte gives 0.
    drainTimer_->start(int(std::max<qint64>(0, (waitNs + 999'999) / 1'000'000)));
}

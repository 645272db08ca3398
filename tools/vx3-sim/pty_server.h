#pragma once

#include "controller_simulator.h"

#include <QElapsedTimer>
#include <QObject>
#include <deque>

class QSocketNotifier;
class QTimer;

// Serves a ControllerSimulator on a pseudo-terminal. The program opens the
// device path like any serial port. Replies can be paced at the line speed.
class PtyServer : public QObject {
    Q_OBJECT
public:
    explicit PtyServer(ControllerSimulator& simulator, QObject* parent = nullptr);
    ~PtyServer() override;

    // Creates the pseudo-terminal; false with an error text when that fails.
    bool start(QString* error = nullptr);
    QString devicePath() const { return devicePath_; }

    // Pace replies as a 38400-baud line would (10 bits per byte), and account
    // for the line time of each request before answering it.
    void setPacing(bool on) { pacing_ = on; }
    static constexpr qint64 ByteNs = 1'000'000'000LL * 10 / 38400;

    // Bytes written to the line so far.
    qint64 bytesSent() const { return bytesSent_; }

    // Stops answering (as if the cable were pulled) or answers again.
    void setSilent(bool silent) { silent_ = silent; }

signals:
    void framesHandled();

private:
    void readMaster();
    void schedule(const QByteArray& bytes, qint64 dueNs);
    void drain();
    void armDrain();

    struct Pending {
        qint64 dueNs;
        char byte;
    };

    ControllerSimulator& simulator_;
    int master_ = -1;
    int slave_ = -1; // kept open so the master never sees a hang-up
    QString devicePath_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* drainTimer_ = nullptr;
    QElapsedTimer clock_;
    std::deque<Pending> queue_;
    qint64 lineFreeNs_ = 0;
    qint64 bytesSent_ = 0;
    bool pacing_ = false;
    bool silent_ = false;
};

/*
 * Runs the link over a QSerialPort whose path comes from the port table, with a lock file taken
 * before the device is opened. Two states are kept apart: open_ says the link is up,
 * serial_.isOpen() says the device is there. When the device vanishes only the second goes false,
 * and write() tries the lock and the device again at each call. Bytes arrive through triggerAvail
 * and readByte(), and timer triggers are accepted only while open_ is true.
 */
#include "serial_port_adapter.h"

#include "port_table.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

SerialPortAdapter::SerialPortAdapter(const PortTable& ports, int tickMs, QObject* parent)
    : LinkPort(parent), ports_(ports), tickMs_(tickMs) {
    connect(&serial_, &QSerialPort::readyRead, this, [this] {
        const int n = int(serial_.bytesAvailable());
        if (n > 0)
            emit triggerAvail(n);
    });
    // Only the device is closed here; open_ stays true so that write() goes on looking for it.
    connect(&serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A USB adapter pulled out, or a pseudo-terminal whose other side closed.
        if (error == QSerialPort::ResourceError && open_ && serial_.isOpen())
            serial_.close();
    });
}

SerialPortAdapter::~SerialPortAdapter() {
    close();
}

bool SerialPortAdapter::open() {
    close();
    const QString path = ports_.devicePath(settings().portNumber);
    path_ = path;
    failure_ = {};
    if (path.isEmpty())
        return false;
    if (!lock_.lock(path)) {
        failure_ = {OpenFailure::InUse, path, lock_.holder().pid, lock_.holder().program, {}, {}, {}};
        return false;
    }
    serial_.setPortName(path);
    if (!openDevice()) {
        lock_.unlock();
        if (permissionDenied(path))
            failure_ = denied(path);
        return false;
    }
    open_ = true;
    return true;
}

// Used by open() and again by write() when a lost device is back, so whatever a fresh device must
// be told belongs here. Of the settings only the baud rate is used; the line is fixed at 8 data
// bits, no parity and one stop bit.
bool SerialPortAdapter::openDevice() {
    if (!serial_.open(QIODevice::ReadWrite))
        return false;
    serial_.setBaudRate(settings().baud);
    serial_.setDataBits(QSerialPort::Data8);
    serial_.setParity(QSerialPort::NoParity);
    serial_.setStopBits(QSerialPort::OneStop);
    serial_.setFlowControl(QSerialPort::NoFlowControl);
    // Another device may be behind the path now, so carrierDetect() asks afresh.
    modemLinesUnsupported_ = false;
    return true;
}

// The device is closed before the lock goes, so no other program finds the lock free while the
// port is still in use here.
void SerialPortAdapter::close() {
    for (QTimer* t : std::as_const(triggers_))
        t->stop();
    if (serial_.isOpen())
        serial_.close();
    open_ = false;
    lock_.unlock();
}

bool SerialPortAdapter::isOpen() const {
    return open_;
}

bool SerialPortAdapter::isPortAvailable(int n) const {
    const QString path = ports_.devicePath(n);
    if (n < 1 || path.isEmpty())
        return false;
    // Our own open device cannot be opened a second time, and it is available.
    if (open_ && path == path_)
        return true;
    PortLock::Holder holder;
    if (PortLock::heldByOther(path, &holder)) {
        failure_ = {OpenFailure::InUse, path, holder.pid, holder.program, {}, {}, {}};
        return false;
    }
    // The trial open decides: the table may name a path with no device behind it.
    QSerialPort probe(path);
    if (!probe.open(QIODevice::ReadWrite)) {
        if (permissionDenied(path))
            failure_ = denied(path);
        return false;
    }
    probe.close();
    return true;
}

LinkPort::OpenFailure SerialPortAdapter::denied(const QString& path) {
    OpenFailure failure{OpenFailure::Denied, path, 0, {}, {}, {}, {}};
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return failure;
    if (const passwd* user = ::getpwuid(st.st_uid))
        failure.owner = QString::fromLocal8Bit(user->pw_name);
    else
        failure.owner = QString::number(st.st_uid);
    if (const group* g = ::getgrgid(st.st_gid))
        failure.group = QString::fromLocal8Bit(g->gr_name);
    else
        failure.group = QString::number(st.st_gid);
    // As ls shows it: the kind, then read, write and execute for owner, group and others.
    QString mode = S_ISCHR(st.st_mode) ? QStringLiteral("c") : QStringLiteral("-");
    // Bits are taken from 8 down to 0 and the letters repeat every three, so a character device
    // with mode 0620 becomes crw--w----.
    const char* letters = "rwx";
    for (int shift = 8; shift >= 0; --shift)
        mode += (st.st_mode & (1u << shift)) ? QChar::fromLatin1(letters[(8 - shift) % 3]) : u'-';
    failure.mode = mode;
    return failure;
}

// The F_OK call tells a missing device from a refused one. errno is read last because it must come
// from the second access() call.
bool SerialPortAdapter::permissionDenied(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    return ::access(native.constData(), F_OK) == 0 && ::access(native.constData(), R_OK | W_OK) != 0 &&
           errno == EACCES;
}

int SerialPortAdapter::addTimerTrigger() {
    // Handles count up and are not given out again, so one kept after its removal finds no timer.
    const int handle = nextHandle_++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, handle] { emit triggerTimer(handle); });
    triggers_.insert(handle, timer);
    return handle;
}

void SerialPortAdapter::removeTimerTrigger(int handle) {
    if (QTimer* t = triggers_.take(handle))
        delete t;
}

bool SerialPortAdapter::setTimerTrigger(int handle, int ticks, bool on) {
    QTimer* t = triggers_.value(handle);
    if (!t || !open_)
        return false;
    // Starting a running QTimer restarts it, so each call replaces the earlier wait. Four ticks of
    // 55 ms wait 220 ms.
    if (on)
        t->start(ticks * tickMs_);
    else
        t->stop();
    return true;
}

bool SerialPortAdapter::setTimerTriggerMs(int handle, int ms) {
    QTimer* t = triggers_.value(handle);
    if (!t || !open_)
        return false;
    t->start(std::max(0, ms));
    return true;
}

bool SerialPortAdapter::write(const QByteArray& block) {
    if (!open_)
        return false;
    // A lost device is looked for again at every write, so the link goes on
    // by itself when the adapter comes back; the timers never stopped.
    // A device whose node went away (a pulled adapter, a closed pseudo-terminal)
    // may still take writes into nowhere: it is gone now, not after the silence.
    if (serial_.isOpen() && !QFileInfo::exists(path_)) {
        serial_.close();
        serial_.clearError();
        lock_.unlock();
        return false;
    }
    if (!serial_.isOpen()) {
        // The lock is held only while the device is open: its name may come
        // back as another program's device, which is then that program's.
        lock_.unlock();
        if (!lock_.lock(path_))
            return false;
        if (!openDevice()) {
            serial_.clearError();
            lock_.unlock();
            return false;
        }
    }
    trace("TX", block);
    emit sent();
    // QSerialPort buffers, so true means the block was taken, not that it has left on the line.
    return serial_.write(block) == block.size();
}

// Gives 0 when no byte waits, the same as for a received 0 byte; only a real byte emits
// received().
uint8_t SerialPortAdapter::readByte() {
    char c = 0;
    if (!serial_.getChar(&c))
        return 0;
    if (tracing_)
        trace("RX", QByteArray(1, c));
    emit received();
    return uint8_t(c);
}

// Answers true whenever the lines cannot be read, so only a device that reports its pins can show
// the carrier as lost.
bool SerialPortAdapter::carrierDetect() {
    if (modemLinesUnsupported_ || !serial_.isOpen())
        return true;
    const QSerialPort::PinoutSignals pins = serial_.pinoutSignals();
    if (serial_.error() == QSerialPort::UnsupportedOperationError) {
        // Pseudo-terminals and some USB adapters cannot report modem lines.
        serial_.clearError();
        modemLinesUnsupported_ = true;
        return true;
    }
    if (serial_.error() != QSerialPort::NoError) {
        serial_.clearError();
        return true;
    }
    return pins.testFlag(QSerialPort::DataCarrierDetectSignal);
}

void SerialPortAdapter::setDTR(bool on) {
    if (serial_.isOpen() && !serial_.setDataTerminalReady(on))
        serial_.clearError();
}

void SerialPortAdapter::setTracing(bool on) {
    tracing_ = on;
}

// The file is opened and closed for each entry, so a line is written out at once. A file that
// cannot be opened is passed over and the link goes on.
void SerialPortAdapter::trace(const char* direction, const QByteArray& bytes) {
    if (!tracing_)
        return;
    QFile file(traceFile_);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const QByteArray line =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz ")).toLatin1() +
        direction + ' ' + bytes.toHex(' ').toUpper() + '\n';
    file.write(line);
}

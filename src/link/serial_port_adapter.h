#pragma once

#include "link_port.h"
#include "port_lock.h"

#include <QMap>
#include <QSerialPort>

class PortTable;
class QTimer;

// The link port over a real serial device (or a pseudo-terminal), found through
// the port table. Timer triggers count ticks of tickMs milliseconds. A device
// that goes away while open leaves the port open for the link (timers keep
// running, writes fail) until the device at the same path can be opened again.
class SerialPortAdapter : public LinkPort {
    Q_OBJECT
public:
    static constexpr int DefaultTickMs = 55;

    SerialPortAdapter(const PortTable& ports, int tickMs = DefaultTickMs, QObject* parent = nullptr);
    ~SerialPortAdapter() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    bool isPortAvailable(int n) const override;
    // The device path of the port in use, as the port table names it.
    QString deviceName() const override { return path_; }
    OpenFailure openFailure() const override { return failure_; }

    int addTimerTrigger() override;
    void removeTimerTrigger(int handle) override;
    bool setTimerTrigger(int handle, int ticks, bool on) override;
    int tickLengthMs() const override { return tickMs_; }
    bool setTimerTriggerMs(int handle, int ms) override;

    bool write(const QByteArray& block) override;
    uint8_t readByte() override;
    bool carrierDetect() override;
    void setDTR(bool on) override;
    void setTracing(bool on) override;
    bool tracing() const { return tracing_; }

    // The trace goes to this file while tracing is on ("APRO.TRC" in the current folder).
    void setTraceFile(const QString& path) { traceFile_ = path; }
    QString errorText() const { return serial_.errorString(); }

private:
    // Opens the device named at open() with the link's line settings.
    bool openDevice();
    void trace(const char* direction, const QByteArray& bytes);

    const PortTable& ports_; // the site's port table, made before the adapter and destroyed after it
    int tickMs_;
    QSerialPort serial_;
    QString path_; // the device opened, or asked for at the last open
    PortLock lock_;
    mutable OpenFailure failure_;
    // Denied when the device exists and this user may not open it.
    static bool permissionDenied(const QString& path);
    // Denied, with the device's owner, group and mode.
    static OpenFailure denied(const QString& path);
    QMap<int, QTimer*> triggers_;
    int nextHandle_ = 1;
    bool open_ = false; // for the link; the device itself is closed while it is gone
    bool modemLinesUnsupported_ = false;
    bool tracing_ = false;
    QString traceFile_ = QStringLiteral("APRO.TRC");
};

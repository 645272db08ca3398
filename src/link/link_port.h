#pragma once

#include "message_ids.h"
#include "message_table.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <cstdint>

// What the link needs of a serial port: settings that take effect at the next
// open, block writes, byte reads with a data event, carrier detect, DTR, a trace,
// and one-shot timer triggers counted in ticks. All events arrive on the thread
// that owns the port.
class LinkPort : public QObject {
    Q_OBJECT
public:
    struct Settings {
        int portNumber = 0;
        int baud = 38400;
        int parity = 0;
        int dataBits = 8;
        int stopBits = 1;
        bool autoOpen = false;
        bool tapiMode = false;
    };

    using QObject::QObject;

    const Settings& settings() const { return settings_; }
    void setSettings(const Settings& settings) { settings_ = settings; }

    virtual bool open() = 0;
    // Opens port n as the controller's line runs, whatever rate was remembered:
    // 38400 baud, 8 data bits, no parity, one stop bit. The window and the
    // command line both open it here.
    bool openLine(int portNumber) {
        Settings s = settings_;
        s.portNumber = portNumber;
        s.baud = 38400;
        s.parity = 0;
        s.dataBits = 8;
        s.stopBits = 1;
        settings_ = s;
        return open();
    }
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // True when port n can be opened now; port 0 never can.
    virtual bool isPortAvailable(int n) const = 0;
    virtual QString deviceName() const = 0;

    // Why the last open() or isPortAvailable() failed, when it is known: another
    // VX3 program holds the device, or the user may not open it.
    struct OpenFailure {
        enum Kind { None, InUse, Denied };
        Kind kind = None;
        QString device;
        qint64 pid = 0; // the holder, for InUse
        QString program;
        // For Denied: who the device belongs to and its mode ("crw-rw----").
        QString owner;
        QString group;
        QString mode;

        // In the operator's words; empty for None. Joining the dialout group
        // helps only when the device belongs to that group and it may read and write.
        QString text(const MessageTable& messages) const {
            if (kind == InUse)
                return messages.MessageText(Msg::DeviceInUse, {device, program, QString::number(pid)});
            if (kind == Denied && owner.isEmpty())
                return messages.MessageText(Msg::PermissionDenied, {device});
            if (kind == Denied)
                return messages.MessageText(groupMayUse() ? Msg::DeniedJoinDialout
                                                          : Msg::DeniedAskAdministrator,
                                            {device, owner, group, mode});
            return {};
        }
        bool groupMayUse() const {
            return group == QLatin1String("dialout") && mode.size() == 10 && mode.at(4) == u'r' &&
                   mode.at(5) == u'w';
        }
    };
    virtual OpenFailure openFailure() const { return {}; }

    virtual int addTimerTrigger() = 0;
    virtual void removeTimerTrigger(int handle) = 0;
    // One-shot; arming again replaces the pending expiry. Fails when the port is closed.
    virtual bool setTimerTrigger(int handle, int ticks, bool on) = 0;
    // The same, armed in milliseconds rather than ticks (0 fires as soon as events allow).
    virtual bool setTimerTriggerMs(int handle, int ms) = 0;

    // A monotonic clock in milliseconds: when requests went and replies came.
    virtual qint64 nowMs() const {
        static const QElapsedTimer started = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return started.elapsed();
    }
    // The length of one tick of the timer triggers.
    virtual int tickLengthMs() const { return 55; }

    virtual bool write(const QByteArray& block) = 0;
    virtual uint8_t readByte() = 0;
    // A device that cannot report its modem lines counts as carrier present.
    virtual bool carrierDetect() = 0;
    virtual void setDTR(bool on) = 0;
    virtual void setTracing(bool on) = 0;

signals:
    void triggerAvail(int count);
    void triggerTimer(int handle);
    // For the activity lights.
    void sent();
    void received();

private:
    Settings settings_;
};

#pragma once

// A link port and main-window controls without hardware or widgets, and a
// driver that runs the engine against the simulator core one event at a time.
#include "controller_image.h"
#include "controller_simulator.h"
#include "link_buttons.h"
#include "link_port.h"
#include "transfer_engine.h"

#include <QList>
#include <QMap>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <vector>

class FakeLinkPort : public LinkPort {
public:
    bool open() override { return opened = true; }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    bool isPortAvailable(int n) const override { return available.contains(n); }
    QString deviceName() const override { return QStringLiteral("fake"); }
    int addTimerTrigger() override { return ++handles; }
    void removeTimerTrigger(int) override {}
    bool setTimerTrigger(int handle, int ticks, bool on) override {
        if (!opened)
            return false;
        armedHandle = handle;
        armedTicks = on ? ticks : -1;
        due = on ? now + qint64(ticks) * tickMs : -1;
        armings.append(armedTicks);
        return true;
    }
    bool setTimerTriggerMs(int handle, int ms) override {
        if (!opened)
            return false;
        armedHandle = handle;
        armedTicks = 0;
        due = now + ms;
        armings.append(0);
        // Armed right after a request: the wait for its reply; else a gap after an answer.
        (requestSent ? replyWaitsMs : armingsMs).append(ms);
        return true;
    }
    bool write(const QByteArray& block) override {
        requestSent = true;
        if (gone)
            return false;
        written.append(block);
        if (onWrite)
            onWrite(block);
        return true;
    }
    uint8_t readByte() override {
        const uint8_t b = rx.front();
        rx.pop_front();
        return b;
    }
    bool carrierDetect() override { return carrier; }
    qint64 nowMs() const override { return now; }
    int tickLengthMs() const override { return tickMs; }
    void setDTR(bool on) override { dtr = on; }
    void setTracing(bool on) override { tracing = on; }

    // Fires the armed timer once; false when nothing is armed.
    bool fire() {
        if (armedTicks < 0)
            return false;
        armedTicks = -1;
        emit triggerTimer(armedHandle);
        return true;
    }
    void deliver(const QByteArray& bytes) {
        requestSent = false;
        for (char c : bytes)
            rx.push_back(uint8_t(c));
        emit triggerAvail(int(bytes.size()));
    }

    bool opened = true;
    bool gone = false; // the device was pulled out: writes fail
    bool carrier = true;
    qint64 now = 0;  // a virtual clock in ms, kept by the driver
    qint64 due = -1; // when the armed timer fires
    int tickMs = 55;
    std::function<void(const QByteArray&)> onWrite;
    const void* writeOwner = nullptr;
    bool dtr = false;
    bool tracing = false;
    QList<int> available;
    int handles = 0;
    int armedHandle = 0;
    int armedTicks = -1;
    QList<int> armings;
    QList<int> armingsMs;    // the gaps after answers given in milliseconds
    QList<int> replyWaitsMs; // the waits for a reply given in milliseconds
    bool requestSent = false;
    QList<QByteArray> written;
    std::deque<uint8_t> rx;
};

// Runs the engine against the simulator core on a virtual clock: each frame the
// engine writes reaches the simulator at once, and its replies come back after
// the line time plus whatever delay the simulator adds; the poll timer fires
// when its ticks have passed. A frame is lost while `lineDown` says so.
struct SimDriver {
    static constexpr int TickMs = 55;
    static constexpr int ReplyMs = 10; // line and controller time of an answer

    FakeLinkPort& port;
    TransferEngine& engine;
    ControllerSimulator& sim;
    std::function<bool()> lineDown;
    std::multimap<qint64, QByteArray> inFlight;
    int frames = 0;

    SimDriver(FakeLinkPort& p, TransferEngine& e, ControllerSimulator& s) : port(p), engine(e), sim(s) {
        port.tickMs = TickMs;
        port.writeOwner = this;
        port.onWrite = [this](const QByteArray& frame) {
            ++frames;
            if (lineDown && lineDown())
                return;
            for (const auto& r : sim.receive(frame, port.now))
                inFlight.emplace(port.now + ReplyMs + r.delayMs, r.bytes);
        };
    }
    ~SimDriver() {
        if (port.writeOwner == this)
            port.onWrite = nullptr;
    }

    // Runs the clock until the timer has fired once and the answers that come
    // before its next expiry are in; false when nothing is armed or on its way.
    bool step() {
        for (;;) {
            const bool armed = port.armedTicks >= 0;
            if (!armed && inFlight.empty())
                return false;
            if (armed && (inFlight.empty() || port.due <= inFlight.begin()->first))
                break;
            deliverNext();
        }
        port.now = port.due;
        port.fire();
        while (!inFlight.empty() && (port.armedTicks < 0 || inFlight.begin()->first < port.due))
            deliverNext();
        return true;
    }
    void deliverNext() {
        const auto it = inFlight.begin();
        port.now = std::max(port.now, it->first);
        const QByteArray bytes = it->second;
        inFlight.erase(it);
        port.deliver(bytes);
    }
    // Steps until `done` holds or `limit` expiries have run.
    template <typename Pred> bool runUntil(Pred done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            if (!step())
                return done();
        }
        return done();
    }
    // Lets the clock run on without sending: whatever is still on its way arrives.
    void drain() {
        while (!inFlight.empty())
            deliverNext();
    }
};

// Whether the image holds exactly the simulated controller's memory.
inline bool imageMatchesMemory(const ControllerImage& image, const ControllerSimulator& sim) {
    using CI = ControllerImage;
    for (int slot = 1; slot <= CI::UserCount; ++slot)
        if (!std::equal(image.row(slot - 1).begin(), image.row(slot - 1).begin() + CI::RecordSize,
                        sim.memory.begin() + CI::UserRecordAddress(slot)))
            return false;
    return std::equal(image.settings().begin(), image.settings().end(),
                      sim.memory.begin() + CI::SettingsAddress);
}

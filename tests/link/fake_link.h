#pragma once

// A link port and main-window controls without hardware or widgets, and a
// driver that runs the engine against the simulator core one event at a time.
#include "controller_image.h"
#include "controller_simulator.h"
#include "link_port.h"
#include "transfer_controls.h"
#include "transfer_engine.h"

#include <QList>
#include <QMap>
#include <algorithm>
#include <deque>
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
        armings.append(armedTicks);
        return true;
    }
    bool write(const QByteArray& block) override {
        written.append(block);
        return true;
    }
    int bytesWaiting() const override { return int(rx.size()); }
    uint8_t readByte() override {
        const uint8_t b = rx.front();
        rx.pop_front();
        return b;
    }
    bool carrierDetect() override { return carrier; }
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
        for (char c : bytes)
            rx.push_back(uint8_t(c));
        emit triggerAvail(int(bytes.size()));
    }

    bool opened = true;
    bool carrier = true;
    bool dtr = false;
    bool tracing = false;
    QList<int> available;
    int handles = 0;
    int armedHandle = 0;
    int armedTicks = -1;
    QList<int> armings;
    QList<QByteArray> written;
    std::deque<uint8_t> rx;
};

class FakeControls : public TransferControls {
public:
    FakeControls() {
        enabled = {{Start, true},     {Stop, false},    {Setup, true}, {Upload, false},
                   {Download, false}, {Default, false}, {New, true}};
    }
    bool isEnabled(Control c) const override { return enabled.value(c); }
    void setEnabled(Control c, bool e) override { enabled[c] = e; }
    bool isDown(Control c) const override { return down.value(c); }
    void setDown(Control c, bool d) override {
        if (d)
            for (Control other : {Upload, Download, Default})
                down[other] = false;
        down[c] = d;
    }
    void setProgress(int p) override { progress.append(p); }
    void setProgressColour(ProgressColour c) override { colour = c; }
    void setLinkActive(bool a) override { linkActive = a; }
    void setTxLight(bool lit) override { tx = lit; }
    void clearStatusText() override { ++statusCleared; }
    void redrawUsers() override { ++redraws; }
    void ImageToPage() override { ++imageToPage; }
    void PageToImage() override { ++pageToImage; }
    void clearUnsavedChanges() override { ++unsavedCleared; }

    // A click on a group button: the press changes its state, then the handler runs.
    void press(Control c) { setDown(c, !down.value(c)); }

    QMap<Control, bool> enabled;
    QMap<Control, bool> down;
    QList<int> progress;
    ProgressColour colour = ProgressColour::Red;
    bool linkActive = false;
    bool tx = true;
    int statusCleared = 0, redraws = 0, imageToPage = 0, pageToImage = 0, unsavedCleared = 0;
};

// Runs timer expiries against the simulator core: each fire sends one frame,
// the simulator's replies (unless lost) come straight back.
struct SimDriver {
    FakeLinkPort& port;
    TransferEngine& engine;
    ControllerSimulator& sim;
    std::vector<QByteArray> lateReplies; // delayed replies, delivered after the next frame
    int frames = 0;

    // One timer expiry; returns false when the timer was not armed.
    bool step() {
        const qsizetype before = port.written.size();
        if (!port.fire())
            return false;
        for (qsizetype i = before; i < port.written.size(); ++i) {
            ++frames;
            const auto replies = sim.receive(port.written[i]);
            std::vector<QByteArray> late;
            for (const auto& r : replies)
                (r.delayMs > 0 ? late : lateReplies).push_back(r.bytes);
            for (const auto& bytes : lateReplies)
                port.deliver(bytes);
            lateReplies = late;
        }
        return true;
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

// The real engine and serial adapter against the simulator on a real pseudo-terminal.
#include "../support/event_wait.h"
#include "pty_link.h"

#include <QFile>
#include <QTest>
#include <ctime>
#include <sys/stat.h>

using C = EngineWatch;
using CI = ControllerImage;

namespace {

constexpr int kTickMs = 2;

} // namespace

class TestLinkE2E : public QObject {
    Q_OBJECT

    std::unique_ptr<PtyLink> link_;
    int tickMs_ = kTickMs;

    void connectLink(const ControllerSimulator::Faults& faults) {
        tickMs_ = kTickMs;
        link_ = std::make_unique<PtyLink>(11);
        for (int a = 0; a < ControllerSimulator::MemorySize; ++a)
            link_->sim.memory[size_t(a)] = uint8_t(a * 13 + 1);
        link_->sim.faults = faults;
        QVERIFY(link_->start(tickMs_));
        QVERIFY(link_->port->isPortAvailable(1));
        QVERIFY(waitUntil([&] { return link_->sim.counters.polls > 0; }, 5000));
    }

    bool upload() {
        link_->controls.press(C::Upload);
        return waitUntil([&] { return !link_->controls.isDown(C::Upload); }, 120000);
    }

    bool download() {
        for (int i = 0; i < CI::Size; ++i)
            link_->image.bytes()[size_t(i)] = uint8_t(i * 5 + 3);
        link_->controls.press(C::Download);
        return waitUntil([&] { return !link_->controls.isDown(C::Download); }, 120000);
    }

private slots:
    void cleanup() { link_.reset(); }

    void uploadAndDownloadAreExact() {
        connectLink({});
        QVERIFY(upload());
        QVERIFY(imageMatchesMemory(link_->image, link_->sim));
        QCOMPARE(link_->logged, QStringList{QStringLiteral("Panel EEPROM Retrieved")});
        QVERIFY(download());
        QVERIFY(imageMatchesMemory(link_->image, link_->sim));
        QCOMPARE(link_->logged.last(), QStringLiteral("Panel EEPROM Modified"));
        QVERIFY(
            waitUntil([&] { return link_->sim.counters.writes == 511; }, 5000)); // the last chunk goes twice
    }

    // Bytes that come one at a time, as a real line delivers them: a read that
    // finds nothing waiting must not be taken for a device that went away.
    void bytesAtLineSpeedAreAllTaken() {
        link_ = std::make_unique<PtyLink>(11);
        for (int a = 0; a < ControllerSimulator::MemorySize; ++a)
            link_->sim.memory[size_t(a)] = uint8_t(a * 3 + 7);
        link_->pacing = true;
        QVERIFY(link_->start(kTickMs));
        // Every byte the line carried reaches the engine: counted on both ends,
        // so a slow machine's repeats (more requests, more answers) change nothing.
        qint64 taken = 0;
        QObject::connect(link_->engine.get(), &TransferEngine::byteReceived, link_->engine.get(),
                         [&taken] { ++taken; });
        QVERIFY(waitUntil([&] { return link_->sim.counters.polls > 0; }, 5000));
        QVERIFY(upload());
        QVERIFY(imageMatchesMemory(link_->image, link_->sim));
        link_->engine->stop(); // no more requests: what was sent can all arrive
        QVERIFY(waitUntil([&] { return taken == link_->server->bytesSent(); }, 5000));
        QCOMPARE(taken, link_->server->bytesSent());
    }

    // A pseudo-terminal's name comes back for a new one once the old is gone.
    // The program that had the old one keeps no lock on the name meanwhile, and
    // does not take the new device that now carries it.
    void aNameThatComesBackAsAnotherDeviceIsNotTaken() {
        ControllerSimulator first(1);
        auto server = std::make_unique<PtyServer>(first);
        QVERIFY(server->start());
        const QString path = server->devicePath();
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("Port.ini")), QSettings::IniFormat);
        PortTable table(store);
        table.setDevicePath(1, path);
        SerialPortAdapter old(table, kTickMs);
        LinkPort::Settings settings;
        settings.portNumber = 1;
        old.setSettings(settings);
        QVERIFY(old.open());
        QVERIFY(old.write(QByteArray("\x01", 1)));
        server.reset();
        QVERIFY(waitUntil([&] { return !old.write(QByteArray("\x01", 1)); }, 5000));

        ControllerSimulator second(2);
        server = std::make_unique<PtyServer>(second);
        QVERIFY(server->start());
        if (server->devicePath() != path)
            QSKIP("the new pseudo-terminal got another name");
        SerialPortAdapter next(table, kTickMs);
        next.setSettings(settings);
        QVERIFY2(next.open(), qPrintable(next.openFailure().text(MessageTable())));
        QVERIFY(!old.write(QByteArray("\x01", 1))); // the name is the other one's now
        QVERIFY(next.write(QByteArray("\x01", 1)));
    }

    // A program whose device went away a moment after it took the lock keeps no
    // one off the next device under that name, and giving its lock back later
    // leaves the newcomer's.
    void aLockForAVanishedDeviceIsTakenAtOnce() {
        ControllerSimulator first(1);
        auto server = std::make_unique<PtyServer>(first);
        QVERIFY(server->start());
        const QString path = server->devicePath();
        PortLock old;
        QVERIFY(old.lock(path));
        struct stat made {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &made) == 0);
        server.reset();
        // Node times come from a coarse clock: the next node is made after it has moved on.
        QVERIFY(waitUntil(
            [&made] {
                timespec now{};
                ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
                return now.tv_sec > made.st_ctim.tv_sec ||
                       (now.tv_sec == made.st_ctim.tv_sec && now.tv_nsec > made.st_ctim.tv_nsec);
            },
            5000));

        ControllerSimulator second(2);
        server = std::make_unique<PtyServer>(second);
        QVERIFY(server->start());
        if (server->devicePath() != path)
            QSKIP("the new pseudo-terminal got another name");
        PortLock next;
        QVERIFY(next.lock(path));
        old.unlock();
        QVERIFY(QFile::exists(PortLock::lockFileName(path)));
        PortLock third;
        QVERIFY(!third.lock(path)); // this process has the new device open through its server
    }

    void defaultResetsTheController() {
        connectLink({});
        link_->controls.press(C::Default);
        QVERIFY(waitUntil([&] { return !link_->controls.isDown(C::Default); }, 10000));
        QVERIFY(!link_->engine->state().defaultArmed);
        QCOMPARE(link_->sim.memory[15], uint8_t(0));
        QCOMPARE(link_->sim.memory[size_t(CI::SettingsAddress)], uint8_t(10));
    }

    void stopDuringAnUpload() {
        connectLink({});
        link_->controls.press(C::Upload);
        QVERIFY(waitUntil([&] { return link_->engine->state().rowIndex > 50; }, 20000));
        link_->engine->stop();
        QVERIFY(!link_->controls.isDown(C::Upload));
        const int frames = link_->sim.counters.frames;
        waitUntil([] { return false; }, 40 * kTickMs * 3);
        QVERIFY(link_->sim.counters.frames <= frames + 1); // at most the pending tick's poll
        QCOMPARE(link_->sim.counters.reads + link_->sim.counters.polls, link_->sim.counters.frames);
    }

    void faultyLineStillExact_data() {
        QTest::addColumn<bool>("echo");
        QTest::addColumn<double>("delay");
        // One row for the adapter's part; the engine's table of faults runs on a virtual clock.
        QTest::newRow("drop 10%, corrupt 5%, noise, late and duplicate replies; echo") << true << 0.03;
    }
    void faultyLineStillExact() {
        QFETCH(bool, echo);
        QFETCH(double, delay);
        ControllerSimulator::Faults f;
        f.drop = 0.10;
        f.corrupt = 0.05;
        f.stray = 0.10;
        f.delay = delay;
        f.duplicate = delay;
        f.echoAddress = echo;
        f.delayMs = 36 * kTickMs * 2; // well past the reply timeout
        connectLink(f);
        QVERIFY(upload());
        QVERIFY(imageMatchesMemory(link_->image, link_->sim));
        QVERIFY(download());
        QVERIFY(imageMatchesMemory(link_->image, link_->sim));
        QVERIFY(link_->sim.counters.dropped > 0 && link_->sim.counters.corrupted > 0 &&
                link_->sim.counters.strays > 0);
    }

    void portThatDisappearsAndComesBack_data() {
        QTest::addColumn<bool>("uploading");
        QTest::newRow("during an upload") << true;
        QTest::newRow("during a download") << false;
    }
    // A USB adapter pulled out mid-transfer and plugged in again under the same
    // name: the transfer goes on by itself and its image is exact.
    void portThatDisappearsAndComesBack() {
        QFETCH(bool, uploading);
        connectLink({});
        const int button = uploading ? C::Upload : C::Download;
        if (uploading) {
            link_->controls.press(C::Upload);
        } else {
            for (int i = 0; i < CI::Size; ++i)
                link_->image.bytes()[size_t(i)] = uint8_t(i * 7 + 1);
            link_->controls.press(C::Download);
        }
        QVERIFY(waitUntil([&] { return link_->engine->state().rowIndex > 50; }, 20000));

        link_->pullOut();
        const int frames = link_->sim.counters.frames;
        waitUntil([] { return false; }, 40 * tickMs_);
        QVERIFY(link_->port->isOpen()); // still open for the link: Stop and Start keep working
        QVERIFY(link_->controls.isDown(button));
        QCOMPARE(link_->sim.counters.frames, frames);

        QVERIFY(link_->plugIn());
        QVERIFY(waitUntil([&] { return !link_->controls.isDown(button); }, 20000));
        QVERIFY(imageMatchesMemory(link_->image, link_->sim));
    }

    void traceRecordsBothDirections() {
        connectLink({});
        link_->port->setTracing(true);
        QVERIFY(waitUntil([&] { return link_->sim.counters.polls > 2; }, 5000));
        link_->port->setTracing(false);
        QFile trace(link_->dir.filePath(QStringLiteral("APRO.TRC")));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const QByteArray text = trace.readAll();
        QVERIFY(text.contains(" TX AA 00 00 00 AA"));
        QVERIFY(text.contains(" RX AA"));
    }

    // The port in use is offered by the source dialog's probe even when it is
    // a pseudo-terminal that cannot be opened twice, and named by its path.
    void openPseudoTerminalCountsAsAvailable() {
        ControllerSimulator sim;
        PtyServer server(sim);
        QVERIFY(server.start());
        QVERIFY(server.devicePath().startsWith(QStringLiteral("/dev/pts/")));
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("Port.ini")), QSettings::IniFormat);
        PortTable table(store);
        table.setDevicePath(4, server.devicePath());
        SerialPortAdapter port(table);
        LinkPort::Settings settings;
        settings.portNumber = 4;
        port.setSettings(settings);
        QVERIFY(port.open());
        QVERIFY(port.isPortAvailable(4));
        QVERIFY(!port.isPortAvailable(5));
        QCOMPARE(port.deviceName(), server.devicePath());
    }
};

QTEST_GUILESS_MAIN(TestLinkE2E)
#include "tst_link_e2e.moc"

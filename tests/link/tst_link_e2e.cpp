// The real engine and serial adapter against the simulator on a real pseudo-terminal.
#include "../support/event_wait.h"
#include "controller_image.h"
#include "fake_link.h"
#include "message_presenter.h"
#include "message_table.h"
#include "port_table.h"
#include "pty_server.h"
#include "serial_port_adapter.h"

#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using C = TransferControls;
using CI = ControllerImage;

namespace {

constexpr int kTickMs = 2;
// Without address echo a reply that a busy machine delays past the timeout is
// taken for the next request, so those runs get more slack.
constexpr int kSlowTickMs = 5;

class YesPresenter : public MessagePresenter {
public:
    int ShowMessageBox(const QString&, const QString&, uint8_t) override { return ResultYes; }
};

} // namespace

class TestLinkE2E : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<QSettings> store_;
    std::unique_ptr<PortTable> table_;
    std::unique_ptr<ControllerSimulator> sim_;
    std::unique_ptr<PtyServer> server_;
    std::unique_ptr<SerialPortAdapter> port_;
    ControllerImage image_;
    FakeControls controls_;
    MessageTable messages_;
    YesPresenter presenter_;
    QStringList logged_;
    std::unique_ptr<TransferEngine> engine_;

    int tickMs_ = kTickMs;

    void connectLink(const ControllerSimulator::Faults& faults) {
        tickMs_ = faults.echoAddress ? kTickMs : kSlowTickMs;
        sim_ = std::make_unique<ControllerSimulator>(11);
        for (int a = 0; a < ControllerSimulator::MemorySize; ++a)
            sim_->memory[size_t(a)] = uint8_t(a * 13 + 1);
        sim_->faults = faults;
        server_ = std::make_unique<PtyServer>(*sim_);
        QString error;
        QVERIFY2(server_->start(&error), qPrintable(error));
        table_->setDevicePath(3, server_->devicePath());

        port_ = std::make_unique<SerialPortAdapter>(*table_, tickMs_);
        port_->setTraceFile(dir_.filePath(QStringLiteral("APRO.TRC")));
        LinkPort::Settings settings;
        settings.portNumber = 3;
        port_->setSettings(settings);
        QVERIFY(port_->isPortAvailable(3));
        QVERIFY2(port_->open(), qPrintable(port_->errorText()));

        image_ = ControllerImage();
        controls_ = FakeControls();
        logged_.clear();
        engine_ = std::make_unique<TransferEngine>(image_, controls_, messages_, presenter_,
                                                   [this](const QString& line) { logged_ << line; });
        engine_->setPort(port_.get(), port_->addTimerTrigger());
        connect(port_.get(), &LinkPort::triggerTimer, engine_.get(), &TransferEngine::ComPortTriggerTimer);
        connect(port_.get(), &LinkPort::triggerAvail, engine_.get(), &TransferEngine::ComPortTriggerAvail);
        engine_->btnStartClick();
        QVERIFY(waitUntil([&] { return sim_->counters.polls > 0; }, 5000));
    }

    bool upload() {
        controls_.press(C::Upload);
        engine_->btnUploadClick();
        return waitUntil([&] { return !controls_.isDown(C::Upload); }, 120000);
    }

    bool download() {
        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i * 5 + 3);
        controls_.press(C::Download);
        engine_->btnDownloadClick();
        return waitUntil([&] { return !controls_.isDown(C::Download); }, 120000);
    }

private slots:
    void initTestCase() {
        store_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("Port.ini")), QSettings::IniFormat);
        table_ = std::make_unique<PortTable>(*store_);
    }

    void cleanup() {
        engine_.reset();
        port_.reset();
        server_.reset();
    }

    void uploadAndDownloadAreExact() {
        connectLink({});
        QVERIFY(upload());
        QVERIFY(imageMatchesMemory(image_, *sim_));
        QCOMPARE(logged_, QStringList{QStringLiteral("Panel EEPROM Retrieved")});
        QVERIFY(download());
        QVERIFY(imageMatchesMemory(image_, *sim_));
        QCOMPARE(logged_.last(), QStringLiteral("Panel EEPROM Modified"));
        QVERIFY(waitUntil([&] { return sim_->counters.writes == 511; }, 5000)); // the last chunk goes twice
    }

    void defaultResetsTheController() {
        connectLink({});
        controls_.press(C::Default);
        engine_->state.defaultArmed = true;
        QVERIFY(waitUntil([&] { return !controls_.isDown(C::Default); }, 10000));
        QVERIFY(!engine_->state.defaultArmed);
        QCOMPARE(sim_->memory[15], uint8_t(0));
        QCOMPARE(sim_->memory[size_t(CI::SettingsAddress)], uint8_t(10));
    }

    void stopDuringAnUpload() {
        connectLink({});
        controls_.press(C::Upload);
        engine_->btnUploadClick();
        QVERIFY(waitUntil([&] { return engine_->state.rowIndex > 50; }, 20000));
        engine_->btnStopClick();
        QVERIFY(!controls_.isDown(C::Upload));
        const int frames = sim_->counters.frames;
        waitUntil([] { return false; }, 40 * kTickMs * 3);
        QVERIFY(sim_->counters.frames <= frames + 1); // at most the pending tick's poll
        QCOMPARE(sim_->counters.reads + sim_->counters.polls, sim_->counters.frames);
    }

    void faultyLineStillExact_data() {
        QTest::addColumn<bool>("echo");
        QTest::addColumn<double>("delay");
        QTest::newRow("drop 10%, corrupt 5%, noise; echo") << true << 0.0;
        QTest::newRow("drop 10%, corrupt 5%, noise; no echo") << false << 0.0;
        QTest::newRow("late and duplicate replies; echo") << true << 0.03;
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
        f.delayMs = 36 * (echo ? kTickMs : kSlowTickMs) * 2; // well past the reply timeout
        connectLink(f);
        QVERIFY(upload());
        QVERIFY(imageMatchesMemory(image_, *sim_));
        QVERIFY(download());
        QVERIFY(imageMatchesMemory(image_, *sim_));
        QVERIFY(sim_->counters.dropped > 0 && sim_->counters.corrupted > 0 && sim_->counters.strays > 0);
    }

    void lateRepliesWithoutEchoAreTakenForTheNextRequest() {
        ControllerSimulator::Faults f;
        f.delay = 0.03;
        f.delayMs = 36 * kSlowTickMs * 2;
        f.echoAddress = false;
        connectLink(f);
        QVERIFY(upload());
        QVERIFY(sim_->counters.delayed > 0);
        QVERIFY(!imageMatchesMemory(image_, *sim_));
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
        const QString node = dir_.filePath(QStringLiteral("ttyVX3"));
        QFile::remove(node);
        QVERIFY(QFile::link(server_->devicePath(), node));
        table_->setDevicePath(3, node);
        QVERIFY(port_->open());
        engine_->btnStartClick();
        const C::Control button = uploading ? C::Upload : C::Download;
        if (uploading) {
            controls_.press(C::Upload);
            engine_->btnUploadClick();
        } else {
            for (int i = 0; i < CI::Size; ++i)
                image_.bytes()[size_t(i)] = uint8_t(i * 7 + 1);
            controls_.press(C::Download);
            engine_->btnDownloadClick();
        }
        QVERIFY(waitUntil([&] { return engine_->state.rowIndex > 50; }, 20000));

        server_.reset();
        QFile::remove(node);
        const int frames = sim_->counters.frames;
        waitUntil([] { return false; }, 40 * tickMs_);
        QVERIFY(port_->isOpen()); // still open for the link: Stop and Start keep working
        QVERIFY(controls_.isDown(button));
        QCOMPARE(sim_->counters.frames, frames);

        server_ = std::make_unique<PtyServer>(*sim_);
        QVERIFY(server_->start());
        QVERIFY(QFile::link(server_->devicePath(), node));
        QVERIFY(waitUntil([&] { return !controls_.isDown(button); }, 20000));
        QVERIFY(imageMatchesMemory(image_, *sim_));
    }

    void traceRecordsBothDirections() {
        connectLink({});
        port_->setTracing(true);
        QVERIFY(waitUntil([&] { return sim_->counters.polls > 2; }, 5000));
        port_->setTracing(false);
        QFile trace(dir_.filePath(QStringLiteral("APRO.TRC")));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        const QByteArray text = trace.readAll();
        QVERIFY(text.contains(" TX AA 00 00 00 AA"));
        QVERIFY(text.contains(" RX AA"));
    }
};

QTEST_GUILESS_MAIN(TestLinkE2E)
#include "tst_link_e2e.moc"

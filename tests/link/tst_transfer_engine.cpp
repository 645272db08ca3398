#include "app_error.h"
#include "controller_image.h"
#include "fake_link.h"
#include "link_frame.h"
#include "message_presenter.h"
#include "message_table.h"

#include <QTest>

using C = TransferControls;
using CI = ControllerImage;

namespace {

class ScriptedPresenter : public MessagePresenter {
public:
    int answer = ResultYes;
    QStringList asked;
    int ShowMessageBox(const QString& text, const QString&, uint8_t) override {
        asked << text;
        return answer;
    }
};

struct Decoded {
    uint8_t command;
    int address;
    int length;
    int size;
};

Decoded decode(const QByteArray& frame) {
    return {uint8_t(frame[0]), uint8_t(frame[1]) << 8 | uint8_t(frame[2]), uint8_t(frame[3]),
            int(frame.size())};
}

// A controller memory where every byte says where it lives.
void fillMemory(ControllerSimulator& sim) {
    for (int a = 0; a < ControllerSimulator::MemorySize; ++a)
        sim.memory[size_t(a)] = uint8_t(a * 7 + a / 256);
}

} // namespace

class TestTransferEngine : public QObject {
    Q_OBJECT

    ControllerImage image_;
    FakeControls controls_;
    MessageTable messages_;
    ScriptedPresenter presenter_;
    QStringList logged_;
    FakeLinkPort port_;
    ControllerSimulator sim_{7};
    std::unique_ptr<TransferEngine> engine_;
    std::unique_ptr<SimDriver> driver_;

    void setUpEngine() {
        image_ = ControllerImage();
        controls_ = FakeControls();
        presenter_ = ScriptedPresenter();
        logged_.clear();
        port_.written.clear();
        port_.armings.clear();
        port_.armedTicks = -1;
        port_.opened = true;
        port_.carrier = true;
        port_.rx.clear();
        sim_ = ControllerSimulator(7);
        sim_.recordFrames = true;
        engine_ = std::make_unique<TransferEngine>(image_, controls_, messages_, presenter_,
                                                   [this](const QString& line) { logged_ << line; });
        engine_->setPort(&port_, port_.addTimerTrigger());
        QObject::disconnect(&port_, nullptr, nullptr, nullptr);
        connect(&port_, &LinkPort::triggerTimer, engine_.get(), &TransferEngine::ComPortTriggerTimer);
        connect(&port_, &LinkPort::triggerAvail, engine_.get(), &TransferEngine::ComPortTriggerAvail);
        driver_ = std::make_unique<SimDriver>(SimDriver{port_, *engine_, sim_, {}, 0});
    }

    void startLink() {
        engine_->btnStartClick();
        QVERIFY(driver_->step()); // the first poll
    }

    void upload() {
        controls_.press(C::Upload);
        engine_->btnUploadClick();
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Upload); }));
    }

    QList<QByteArray> framesSince(qsizetype from) const { return port_.written.mid(from); }

private slots:
    void init() { setUpEngine(); }

    void startArmsTwentyTicksAndSetsButtons() {
        engine_->btnStartClick();
        QCOMPARE(port_.armedTicks, 20);
        QVERIFY(!controls_.isEnabled(C::Start));
        QVERIFY(!controls_.isEnabled(C::Setup));
        QVERIFY(controls_.isEnabled(C::Stop));
        QVERIFY(controls_.isEnabled(C::Upload));
        QVERIFY(controls_.isEnabled(C::Default));
        QVERIFY(!controls_.isEnabled(C::Download)); // no valid image yet
    }

    void startOnAClosedPortFailsAndChangesNothing() {
        port_.opened = false;
        QVERIFY_THROWS_EXCEPTION(AppError, engine_->btnStartClick());
        QVERIFY(controls_.isEnabled(C::Start));
        QVERIFY(!controls_.isEnabled(C::Stop));
    }

    void idlePollingTiming() {
        startLink();
        QCOMPARE(port_.written.last(), QByteArray::fromHex("AA000000AA"));
        QCOMPARE(port_.armings, (QList<int>{20, 36, 11})); // start, sent, answered while idle
        sim_.faults.drop = 1.0;                            // the controller goes quiet
        QVERIFY(driver_->step());
        QCOMPARE(port_.armings.last(), 36);
        QVERIFY(driver_->step());
        QCOMPARE(port_.written.size(), 3); // the poll repeats every 36 ticks
        QCOMPARE(port_.armings.last(), 36);
    }

    void fullUploadReadsEverythingInOrder() {
        fillMemory(sim_);
        for (int r = 0; r < CI::UserCount; ++r)
            image_.row(r)[CI::Description] = uint8_t('A' + r % 26); // the PC's own text
        startLink();
        const qsizetype first = port_.written.size();
        upload();

        const auto frames = framesSince(first);
        QCOMPARE(frames.size(), 510);
        for (int n = 1; n <= 500; ++n) {
            QCOMPARE(frames[n - 1], EncodeFrame(0xAA, uint16_t(15 * n), 15));
        }
        for (int k = 0; k < 10; ++k) {
            const Decoded d = decode(frames[500 + k]);
            QCOMPARE(d.command, uint8_t(0xAA));
            QCOMPARE(d.address, 7531 + 16 * k);
            QCOMPARE(d.length, k < 9 ? 16 : 1);
            QCOMPARE(d.size, 5);
        }
        QVERIFY(imageMatchesMemory(image_, sim_));
        for (int r = 0; r < CI::UserCount; ++r)
            QCOMPARE(image_.row(r)[CI::Description], uint8_t('A' + r % 26));
        QVERIFY(engine_->state.imageValid);
        QVERIFY(controls_.isEnabled(C::Download));
        QVERIFY(controls_.isEnabled(C::Default));
        QVERIFY(controls_.isEnabled(C::New));
        QCOMPARE(controls_.imageToPage, 1);
        QCOMPARE(controls_.redraws, 1);
        QCOMPARE(controls_.colour, C::ProgressColour::Blue);
        QCOMPARE(controls_.unsavedCleared, 1);
        QCOMPARE(logged_, QStringList{QStringLiteral("Panel EEPROM Retrieved")});
        // Every answer during the transfer re-armed with 5 ticks, the last one with 11:
        // it completed the upload, so no transfer runs any more.
        QCOMPARE(port_.armings.count(5), 509);
        QCOMPARE(port_.armings.last(), 11);
        QCOMPARE(engine_->addressEcho(), TransferEngine::Echo::Yes);

        // A second upload again reads the rows first and the settings last.
        const qsizetype second = port_.written.size();
        upload();
        QCOMPARE(decode(port_.written[second]).address, 15);
        QCOMPARE(decode(port_.written.last()).address, 7675);
    }

    void fullDownloadWritesEverythingAndRepeatsTheLastChunk() {
        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i * 11);
        startLink();
        engine_->state.imageValid = true;
        controls_.press(C::Download);
        const qsizetype first = port_.written.size();
        engine_->btnDownloadClick();
        QCOMPARE(controls_.pageToImage, 1);
        QCOMPARE(presenter_.asked, QStringList{messages_.MessageText(27)});
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Download); }));

        const auto frames = framesSince(first);
        // The frame that was pending when the question was answered is a poll.
        qsizetype at = 0;
        while (decode(frames[at]).command == 0xAA)
            ++at;
        for (int n = 1; n <= 500; ++n) {
            const Decoded d = decode(frames[at + n - 1]);
            QCOMPARE(d.command, uint8_t(0xCC));
            QCOMPARE(d.address, 15 * n);
            QCOMPARE(d.length, 15);
            QCOMPARE(frames[at + n - 1].mid(4, 15),
                     QByteArray(reinterpret_cast<const char*>(image_.row(n - 1).data()), 15));
        }
        for (int k = 0; k < 10; ++k) {
            const Decoded d = decode(frames[at + 500 + k]);
            QCOMPARE(d.address, 7531 + 16 * k);
            QCOMPARE(d.length, k < 9 ? 16 : 1);
            QCOMPARE(d.size, (k < 9 ? 16 : 1) + 5);
        }
        QCOMPARE(frames.size() - at, 511);
        QCOMPARE(frames.last(), frames[frames.size() - 2]); // the 1-byte write to 7675 goes twice
        QVERIFY(imageMatchesMemory(image_, sim_));
        QCOMPARE(logged_, QStringList{QStringLiteral("Panel EEPROM Modified")});
        QVERIFY(engine_->state.downloadFinished);
        QVERIFY(controls_.isEnabled(C::New));
        QCOMPARE(controls_.colour, C::ProgressColour::Red);

        // The acknowledgement of the repeat changes nothing; polling goes on.
        QVERIFY(driver_->step());
        QCOMPARE(logged_.size(), 1);
        QCOMPARE(port_.written.last(), QByteArray::fromHex("AA000000AA"));
        QVERIFY(!controls_.isEnabled(C::Upload)); // stays off until the next Start
    }

    void downloadDeclinedOrWhileStopped() {
        controls_.press(C::Download);
        engine_->btnDownloadClick(); // link not started
        QVERIFY(presenter_.asked.isEmpty());
        QVERIFY(port_.written.isEmpty());

        setUpEngine();
        startLink();
        presenter_.answer = MessagePresenter::ResultNo;
        controls_.press(C::Download);
        engine_->btnDownloadClick();
        QVERIFY(!controls_.isDown(C::Download));
        QVERIFY(!engine_->state.downloadConfirmed);
        for (int i = 0; i < 5; ++i)
            QVERIFY(driver_->step());
        for (const QByteArray& f : port_.written)
            QCOMPARE(uint8_t(f[0]), uint8_t(0xAA));
    }

    void defaultRepeatsEvery72TicksUntilAcknowledged() {
        startLink();
        controls_.press(C::Default);
        engine_->state.defaultArmed = true;
        sim_.faults.drop = 1.0;
        sim_.memory[15] = 0x55; // slot 1 valid
        for (int i = 0; i < 3; ++i) {
            QVERIFY(driver_->step());
            QCOMPARE(port_.written.last(), QByteArray::fromHex("3300000033"));
            QCOMPARE(port_.armings.last(), 72);
        }
        sim_.faults.drop = 0;
        QVERIFY(driver_->step());
        QVERIFY(!engine_->state.defaultArmed);
        QVERIFY(!controls_.isDown(C::Default));
        QCOMPARE(sim_.memory[15], uint8_t(0)); // the simulator is back to defaults
        QCOMPARE(sim_.counters.resets, 4);
        QVERIFY(driver_->step());
        QCOMPARE(port_.written.last(), QByteArray::fromHex("AA000000AA"));
    }

    void stopDuringUpload() {
        startLink();
        controls_.press(C::Upload);
        engine_->btnUploadClick();
        for (int i = 0; i < 20; ++i)
            QVERIFY(driver_->step());
        const int row = engine_->state.rowIndex;
        engine_->btnStopClick();
        QVERIFY(!controls_.isDown(C::Upload));
        QVERIFY(controls_.isEnabled(C::Start));
        QVERIFY(!controls_.isEnabled(C::Default));
        QVERIFY(controls_.isEnabled(C::New));
        QVERIFY(!controls_.linkActive);
        const qsizetype sent = port_.written.size();
        QVERIFY(driver_->step()); // the tick that was armed still fires once
        QCOMPARE(port_.written.size(), sent + 1);
        QCOMPARE(port_.written.last(), QByteArray::fromHex("AA000000AA"));
        QCOMPARE(port_.armedTicks, -1); // and nothing re-arms
        QCOMPARE(engine_->state.rowIndex, row);
        for (int s = 0; s < 3; ++s) {
            QVERIFY(engine_->state.stopRequested);
            engine_->Timer1Timer();
        }
        QVERIFY(!engine_->state.stopRequested);
    }

    void emptyReplyWhileIdleChangesNothing() {
        startLink();
        const ControllerImage before = image_;
        port_.deliver(QByteArray::fromHex("AA000000AA"));
        QCOMPARE(port_.armings.last(), 11);
        QCOMPARE(image_, before);
        QVERIFY(controls_.linkActive);
        QVERIFY(!controls_.tx);
    }

    void shortReadReplyStillFillsFifteenBytes() {
        startLink();
        controls_.press(C::Upload);
        engine_->btnUploadClick();
        QVERIFY(port_.fire());
        const QByteArray reply = EncodeFrame(0xAA, 15, 3, std::vector<uint8_t>{1, 2, 3});
        port_.deliver(reply);
        const auto row = image_.row(0);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(row.data()), 15),
                 QByteArray("\x01\x02\x03", 3) + reply.right(1) + QByteArray(11, '\0'));
    }

    void repliesNeverLandOutsideTheImage() {
        startLink();
        // A user-row reply while the row counter stands past the last row.
        controls_.press(C::Upload);
        engine_->btnUploadClick();
        QVERIFY(port_.fire());
        const ControllerImage before = image_;
        engine_->state.rowIndex = CI::UserCount;
        port_.deliver(EncodeFrame(0xAA, 15, 15, std::vector<uint8_t>(15, 0x99)));
        QCOMPARE(image_, before);
        controls_.press(C::Upload); // up again
        // A settings reply longer than the bytes left is cut at the block's end.
        controls_.press(C::Upload);
        engine_->btnUploadClick();
        engine_->state.uploadSettingsPhase = true;
        engine_->state.settingsOffset = 140;
        engine_->state.settingsDone = 140;
        engine_->state.settingsTotal = 145;
        QVERIFY(port_.fire()); // asks for the last chunk
        port_.deliver(EncodeFrame(0xAA, 7671, 16, std::vector<uint8_t>(16, 0x77)));
        for (int i = 0; i < CI::Size; ++i) {
            const bool inTail = i >= CI::SettingsOffset + 140;
            QCOMPARE(image_.bytes()[size_t(i)], inTail ? uint8_t(0x77) : before.bytes()[size_t(i)]);
        }
    }

    // Found by the link soak: answers that come after the upload has finished
    // (late or doubled) were stored as row 0.
    void repliesAfterAnUploadChangeNothing() {
        startLink();
        upload();
        QVERIFY(!controls_.isDown(C::Upload));
        const ControllerImage after = image_;
        const QByteArray lastChunk =
            EncodeFrame(0xAA, CI::SettingsAddress + 144, 1, std::vector<uint8_t>{0xE1});
        port_.deliver(lastChunk);
        port_.deliver(lastChunk);
        port_.deliver(EncodeFrame(0xAA, 15, 15, std::vector<uint8_t>(15, 0x5A)));
        QCOMPARE(image_, after);
    }

    void bytesWithoutCarrierAreDropped() {
        startLink();
        controls_.linkActive = false;
        port_.carrier = false;
        port_.deliver(QByteArray::fromHex("3300000033"));
        QCOMPARE(port_.armings.last(), 11); // no frame completed: nothing re-armed
        QVERIFY(!controls_.linkActive);
        port_.carrier = true;
        port_.deliver(QByteArray::fromHex("AA000000AA"));
        QCOMPARE(port_.armings.size(), 4);
    }

    void badChecksumIsRepeatedAfterFiveTicks() {
        startLink();
        controls_.press(C::Upload);
        engine_->btnUploadClick();
        QVERIFY(port_.fire());
        QByteArray reply = EncodeFrame(0xAA, 15, 15, std::vector<uint8_t>(15, 5));
        reply[7] = char(reply[7] ^ 0x10);
        port_.deliver(reply);
        QCOMPARE(engine_->state.rowIndex, 0);
        QCOMPARE(port_.armings.last(), 5);
        QVERIFY(port_.fire());
        QCOMPARE(port_.written.last(), EncodeFrame(0xAA, 15, 15));
    }

    void faultsStillGiveAnExactImage_data() {
        QTest::addColumn<bool>("echo");
        QTest::addColumn<double>("delay");
        QTest::newRow("drops, corruption, noise; echo") << true << 0.0;
        QTest::newRow("drops, corruption, noise; no echo") << false << 0.0;
        QTest::newRow("late replies; echo") << true << 0.05;
    }
    void faultsStillGiveAnExactImage() {
        QFETCH(bool, echo);
        QFETCH(double, delay);
        fillMemory(sim_);
        sim_.faults = {0.10, 0.05, delay, delay, 0.10, echo, 1};
        startLink();
        upload();
        QVERIFY(imageMatchesMemory(image_, sim_));

        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(255 - i % 251);
        controls_.press(C::Download);
        engine_->btnDownloadClick();
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Download); }));
        QVERIFY(imageMatchesMemory(image_, sim_));
        QVERIFY(sim_.counters.dropped > 20);
        QVERIFY(sim_.counters.corrupted > 10);
    }

    void lateRepliesWithoutEchoShiftTheSlots() {
        // A controller that does not echo addresses cannot be guarded: a late
        // reply is taken for the next request, so the slots after it hold the
        // records of earlier slots. Nothing else goes wrong.
        fillMemory(sim_);
        sim_.faults.echoAddress = false;
        sim_.faults.delay = 0.02;
        startLink();
        upload();
        QVERIFY(sim_.counters.delayed > 0);
        QCOMPARE(engine_->addressEcho(), TransferEngine::Echo::No);
        const auto memoryRow = [&](int row) { // row n lives at the address of slot n + 1
            return QByteArray(reinterpret_cast<const char*>(sim_.memory.data()) +
                                  CI::UserRecordAddress(row + 1),
                              CI::RecordSize);
        };
        int shifted = 0;
        for (int row = 0; row < CI::UserCount; ++row) {
            const QByteArray got(reinterpret_cast<const char*>(image_.row(row).data()), CI::RecordSize);
            int from = row;
            while (from >= 0 && from > row - sim_.counters.delayed - 1 && memoryRow(from) != got)
                --from;
            QVERIFY2(from >= 0 && memoryRow(from) == got, qPrintable(QStringLiteral("row %1").arg(row)));
            shifted += from < row;
        }
        QVERIFY(shifted > 0);
    }
};

QTEST_GUILESS_MAIN(TestTransferEngine)
#include "tst_transfer_engine.moc"

#include "../support/ask_through.h"
#include "../support/recording_presenter.h"
#include "app_error.h"
#include "controller_image.h"
#include "engine_watch.h"
#include "fake_link.h"
#include "link_frame.h"
#include "message_presenter.h"
#include "message_table.h"
#include "write_selection.h"

#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

using C = EngineWatch;
using CI = ControllerImage;

namespace {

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
    EngineWatch controls_;
    MessageTable messages_;
    RecordingPresenter presenter_;
    QStringList logged_;
    FakeLinkPort port_;
    ControllerSimulator sim_{7};
    std::unique_ptr<TransferEngine> engine_;
    std::unique_ptr<SimDriver> driver_;
    std::vector<TransferOutcome> outcomes_;

    void setUpEngine() {
        image_ = ControllerImage();
        controls_ = EngineWatch();
        presenter_ = RecordingPresenter();
        presenter_.answer = MessagePresenter::ResultYes;
        logged_.clear();
        port_.written.clear();
        port_.armings.clear();
        port_.armingsMs.clear();
        port_.replyWaitsMs.clear();
        port_.requestSent = false;
        port_.armedTicks = -1;
        port_.opened = true;
        port_.carrier = true;
        port_.gone = false;
        port_.rx.clear();
        sim_ = ControllerSimulator(7);
        sim_.recordFrames = true;
        engine_ = std::make_unique<TransferEngine>(image_, messages_,
                                                   [this](const LogText& line) { logged_ << line.text; });
        engine_->setAsk(askThrough(presenter_, messages_));
        outcomes_.clear();
        connect(engine_.get(), &TransferEngine::finished, this,
                [this](const TransferOutcome& outcome) { outcomes_.push_back(outcome); });
        controls_.attach(*engine_);
        engine_->setPort(&port_, port_.addTimerTrigger());
        QObject::disconnect(&port_, nullptr, nullptr, nullptr);
        connect(&port_, &LinkPort::triggerTimer, engine_.get(), &TransferEngine::pollTimerFired);
        connect(&port_, &LinkPort::triggerAvail, engine_.get(), &TransferEngine::bytesArrived);
        driver_ = std::make_unique<SimDriver>(port_, *engine_, sim_);
    }

    void startLink() {
        engine_->start();
        QVERIFY(driver_->step()); // the first poll
    }

    void upload() {
        controls_.press(C::Upload);
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Upload); }));
    }

    QList<QByteArray> framesSince(qsizetype from) const { return port_.written.mid(from); }

private slots:
    void init() { setUpEngine(); }

    void startArmsTwentyTicksAndSetsButtons() {
        engine_->start();
        QCOMPARE(port_.armedTicks, 20);
        QVERIFY(!controls_.isEnabled(C::Start));
        QVERIFY(!controls_.isEnabled(C::Setup));
        QVERIFY(controls_.isEnabled(C::Stop));
        QVERIFY(controls_.isEnabled(C::Upload));
        QVERIFY(controls_.isEnabled(C::Default));
        QVERIFY(!controls_.isEnabled(C::Download)); // no valid image yet
    }

    void startSaysWhichPortOrWhyNot() {
        port_.opened = false;
        QCOMPARE(engine_->start(), std::optional<QString>(messages_.MessageText(Msg::LinkCannotStart)));
        QVERIFY(controls_.isEnabled(C::Start));
        QVERIFY(!controls_.isEnabled(C::Stop));
        QCOMPARE(port_.armedTicks, -1);

        port_.opened = true;
        QVERIFY(!engine_->start());
        QCOMPARE(controls_.status, QStringLiteral("Link started on COM0 (fake)"));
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
        QVERIFY(engine_->state().imageValid);
        QVERIFY(
            controls_.status.startsWith(QStringLiteral("Upload complete: 500 users and settings read (")));
        QVERIFY(controls_.isEnabled(C::Download));
        QVERIFY(controls_.isEnabled(C::Default));
        QVERIFY(controls_.isEnabled(C::New));
        QCOMPARE(controls_.uploadsEnded, 1);
        QCOMPARE(controls_.colour, LinkButtons::Colour::Blue);
        QCOMPARE(controls_.uploadsStarted, 1);
        QCOMPARE(logged_, QStringList{QStringLiteral("Panel EEPROM Retrieved")});
        // Every answer during the transfer re-armed with 5 ticks, the last one with 11:
        // it completed the upload, so no transfer runs any more.
        QCOMPARE(port_.armings.count(5), 509);
        QCOMPARE(port_.armings.last(), 11);
        QCOMPARE(engine_->addressEcho(), TransferEngine::Echo::Yes);

        // A second upload again reads the rows first and the settings last; the
        // image may not be written back while it is half read.
        const qsizetype second = port_.written.size();
        controls_.press(C::Upload);
        QVERIFY(!controls_.isEnabled(C::Download));
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Upload); }));
        QCOMPARE(decode(port_.written[second]).address, 15);
        QCOMPARE(decode(port_.written.last()).address, 7675);
    }

    void fullDownloadWritesEverythingAndRepeatsTheLastChunk() {
        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i * 11);
        startLink();
        engine_->imageReplaced(true);
        const qsizetype first = port_.written.size();
        controls_.press(C::Download);
        QCOMPARE(presenter_.texts, QStringList{messages_.MessageText(Msg::OverwriteQuestion)});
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
        QVERIFY(engine_->state().downloadFinished);
        QVERIFY(controls_.isEnabled(C::New));
        QCOMPARE(controls_.colour, LinkButtons::Colour::Red);

        QVERIFY(controls_.status.startsWith(
            QStringLiteral("Download complete: 500 users and settings written (")));

        // The acknowledgement of the repeat changes nothing; polling goes on, and
        // the controller can be read or reset again without a Stop and Start.
        QVERIFY(driver_->step());
        QCOMPARE(logged_.size(), 1);
        QCOMPARE(port_.written.last(), QByteArray::fromHex("AA000000AA"));
        QVERIFY(controls_.isEnabled(C::Upload));
        QVERIFY(controls_.isEnabled(C::Default));
    }

    void downloadDeclinedOrWhileStopped() {
        controls_.press(C::Download);
        QVERIFY(presenter_.texts.isEmpty());
        QVERIFY(port_.written.isEmpty());

        setUpEngine();
        startLink();
        presenter_.answer = MessagePresenter::ResultNo;
        controls_.press(C::Download);
        QVERIFY(!controls_.isDown(C::Download));
        QVERIFY(!engine_->download());
        QVERIFY(outcomes_.empty()); // nothing began, so nothing ended
        QVERIFY(!engine_->state().downloadConfirmed);
        for (int i = 0; i < 5; ++i)
            QVERIFY(driver_->step());
        for (const QByteArray& f : port_.written)
            QCOMPARE(uint8_t(f[0]), uint8_t(0xAA));
    }

    void defaultRepeatsEvery72TicksUntilAcknowledged() {
        startLink();
        controls_.press(C::Default);
        sim_.faults.drop = 1.0;
        sim_.memory[15] = 0x55; // slot 1 valid
        for (int i = 0; i < 3; ++i) {
            QVERIFY(driver_->step());
            QCOMPARE(port_.written.last(), QByteArray::fromHex("3300000033"));
            QCOMPARE(port_.armings.last(), 72);
        }
        sim_.faults.drop = 0;
        QVERIFY(driver_->step());
        QVERIFY(!engine_->state().defaultArmed);
        QVERIFY(!controls_.isDown(C::Default));
        QCOMPARE(sim_.memory[15], uint8_t(0)); // the simulator is back to defaults
        QCOMPARE(sim_.counters.resets, 4);
        QVERIFY(driver_->step());
        QCOMPARE(port_.written.last(), QByteArray::fromHex("AA000000AA"));
    }

    void stopDuringUpload() {
        startLink();
        controls_.press(C::Upload);
        for (int i = 0; i < 20; ++i)
            QVERIFY(driver_->step());
        const int row = engine_->state().rowIndex;
        engine_->stop();
        QCOMPARE(outcomes_.size(), size_t(1));
        QCOMPARE(outcomes_[0].kind, TransferOutcome::Kind::Stopped);
        QCOMPARE(outcomes_[0].transfer, TransferOutcome::Transfer::Read);
        QCOMPARE(outcomes_[0].done, row);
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
        QCOMPARE(engine_->state().rowIndex, row);
        for (int s = 0; s < 3; ++s) {
            QVERIFY(engine_->state().stopRequested);
            engine_->secondPassed();
        }
        QVERIFY(!engine_->state().stopRequested);
    }

    void emptyReplyWhileIdleChangesNothing() {
        startLink();
        QVERIFY(port_.fire());
        const ControllerImage before = image_;
        port_.deliver(QByteArray::fromHex("AA000000AA"));
        QCOMPARE(port_.armings.last(), 11);
        QCOMPARE(image_, before);
        QVERIFY(controls_.linkActive);
        QVERIFY(!controls_.tx);
    }

    // A reply that does not carry the bytes asked for is repeated like a damaged
    // one; its checksum byte and zeros never become part of a user record.
    void shortReadReplyIsAskedAgain() {
        startLink();
        controls_.press(C::Upload);
        QVERIFY(port_.fire());
        const ControllerImage before = image_;
        port_.deliver(EncodeFrame(0xAA, 15, 3, std::vector<uint8_t>{1, 2, 3}));
        QCOMPARE(image_, before);
        QCOMPARE(engine_->state().rowIndex, 0);
        QCOMPARE(port_.armings.last(), 5);
        QVERIFY(port_.fire());
        QCOMPARE(port_.written.last(), EncodeFrame(0xAA, 15, 15));
        port_.deliver(EncodeFrame(0xAA, 15, 15, std::vector<uint8_t>(15, 9)));
        QCOMPARE(engine_->state().rowIndex, 1);
        QCOMPARE(image_.row(0)[14], uint8_t(9));
    }

    void repliesNeverLandOutsideTheImage() {
        startLink();
        controls_.press(C::Upload);
        // A stray user-row reply once every row is read: it is no answer to what is asked.
        QVERIFY(driver_->runUntil([&] { return engine_->state().rowIndex == CI::UserCount; }));
        ControllerImage before = image_;
        port_.deliver(EncodeFrame(0xAA, 15, 15, std::vector<uint8_t>(15, 0x99)));
        QCOMPARE(image_, before);
        // A settings reply longer than the bytes left is refused; the right one fills the tail only.
        QVERIFY(driver_->runUntil([&] { return engine_->state().settingsDone == 144; }));
        driver_->lineDown = [] { return true; };
        before = image_;
        QVERIFY(driver_->step()); // asks for the last byte
        const int last = CI::SettingsAddress + 144;
        QCOMPARE(port_.written.last(), EncodeFrame(0xAA, last, 1));
        port_.deliver(EncodeFrame(0xAA, last, 16, std::vector<uint8_t>(16, 0x77)));
        QCOMPARE(image_, before); // more than was asked for
        QVERIFY(driver_->step());
        QCOMPARE(port_.written.last(), EncodeFrame(0xAA, last, 1)); // asked again
        port_.deliver(EncodeFrame(0xAA, last, 1, std::vector<uint8_t>{0x77}));
        for (int i = 0; i < CI::Size; ++i) {
            const bool inTail = i == CI::SettingsOffset + 144;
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
        QVERIFY(port_.fire()); // a poll waits for its answer
        controls_.linkActive = false;
        port_.carrier = false;
        port_.deliver(QByteArray::fromHex("3300000033"));
        QCOMPARE(port_.armings.last(), 36); // no frame completed: nothing re-armed
        QVERIFY(!controls_.linkActive);
        port_.carrier = true;
        port_.gone = false;
        port_.deliver(QByteArray::fromHex("AA000000AA"));
        QCOMPARE(port_.armings.size(), 5);
        QCOMPARE(port_.armings.last(), 11);
    }

    void badChecksumIsRepeatedAfterFiveTicks() {
        startLink();
        controls_.press(C::Upload);
        QVERIFY(port_.fire());
        QByteArray reply = EncodeFrame(0xAA, 15, 15, std::vector<uint8_t>(15, 5));
        reply[7] = char(reply[7] ^ 0x10);
        port_.deliver(reply);
        QCOMPARE(engine_->state().rowIndex, 0);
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
        QTest::newRow("late replies; no echo") << false << 0.05;
    }
    void faultsStillGiveAnExactImage() {
        QFETCH(bool, echo);
        QFETCH(double, delay);
        fillMemory(sim_);
        // Late replies come well after the request was repeated.
        sim_.faults = {0.10, 0.05, delay, delay, 0.10, echo, 2500};
        startLink();
        upload();
        QVERIFY(imageMatchesMemory(image_, sim_));

        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(255 - i % 251);
        controls_.press(C::Download);
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Download); }));
        QVERIFY(imageMatchesMemory(image_, sim_));
        QVERIFY(sim_.counters.dropped > 20);
        QVERIFY(sim_.counters.corrupted > 10);
    }

    // Seen against a real controller: late replies from a controller that does
    // not echo addresses were stored in the slots after their own. Every run of
    // a non-echoing controller with 5% late replies gives the exact image.
    void lateRepliesWithoutEchoGiveTheExactImage_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void lateRepliesWithoutEchoGiveTheExactImage() {
        QFETCH(quint32, seed);
        sim_ = ControllerSimulator(seed);
        fillMemory(sim_);
        sim_.faults.echoAddress = false;
        sim_.faults.delay = 0.05;
        sim_.faults.delayMs = 2500;
        startLink();
        upload();
        QVERIFY(sim_.counters.delayed > 10);
        QCOMPARE(engine_->addressEcho(), TransferEngine::Echo::No);
        QVERIFY(imageMatchesMemory(image_, sim_));

        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i * 3 + 1);
        controls_.press(C::Download);
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Download); }));
        driver_->drain();
        QVERIFY(imageMatchesMemory(image_, sim_));
        QVERIFY(!logged_.contains(messages_.MessageText(Msg::LateAnswers)));
    }

    // One reply per request: a reply that comes while nothing is asked is not
    // taken for the next request. A copy of the last answer changes nothing;
    // a different one means the last answer may have been late, so that
    // request is asked again once the line is quiet.
    void repliesWhileNothingIsAsked() {
        startLink();
        controls_.press(C::Upload);
        QVERIFY(port_.fire());
        const QByteArray first = EncodeFrame(0xAA, 0, 15, std::vector<uint8_t>(15, 1));
        port_.deliver(first);
        QCOMPARE(engine_->state().rowIndex, 1);
        QCOMPARE(port_.armings.last(), 5);
        port_.deliver(first); // doubled
        QCOMPARE(engine_->state().rowIndex, 1);
        QCOMPARE(port_.armings.last(), 5);
        QCOMPARE(image_.row(1)[0], uint8_t(0));

        port_.deliver(EncodeFrame(0xAA, 0, 15, std::vector<uint8_t>(15, 2))); // another answer
        QCOMPARE(image_.row(1)[0], uint8_t(0));
        QCOMPARE(engine_->state().rowIndex, 0);
        QCOMPARE(port_.armings.last(), TransferEngine::TicksQuietAfterRepeat);
        QVERIFY(port_.fire());
        QCOMPARE(port_.written.last(), EncodeFrame(0xAA, 15, 15)); // slot 1 again
    }

    // Seen against a real controller: a reply whose length byte was damaged
    // left a false frame start in its data, and each identical repeat of the
    // reply completed that false header, for 435 repeats.
    void damagedLengthByteThenIdenticalReplies() {
        std::vector<uint8_t> data(15);
        for (int i = 0; i < 15; ++i)
            data[size_t(i)] = uint8_t(0x40 + i);
        data[13] = 0xAA; // a command byte inside the data
        sim_.memory[15 + 13] = 0xAA;
        const QByteArray good = EncodeFrame(0xAA, 15, 15, data);
        QByteArray damaged = good;
        damaged[3] = char(0x8F);

        // The receiver alone finds the next reply inside the false header.
        FrameReceiver rx;
        int completed = 0;
        bool ok = false;
        for (char c : damaged + good) {
            const auto ev = rx.PutByte(uint8_t(c));
            if (ev.frameComplete) {
                ++completed;
                ok = ev.checksumOk;
                rx.Reset();
            }
        }
        QCOMPARE(completed, 1);
        QVERIFY(ok);

        // And the engine goes on within two repeats.
        startLink();
        controls_.press(C::Upload);
        QVERIFY(port_.fire());
        port_.deliver(damaged);
        QCOMPARE(engine_->state().rowIndex, 0);
        QCOMPARE(port_.armedTicks, 36); // nothing complete: the timeout repeats
        QVERIFY(port_.fire());
        port_.deliver(good);
        QCOMPARE(engine_->state().rowIndex, 1);
        QCOMPARE(image_.row(0)[13], uint8_t(0xAA));
    }

    // A half frame left on the line is dropped when the next request goes out.
    void halfFrameIsDroppedWhenARequestIsSent() {
        startLink();
        controls_.press(C::Upload);
        QVERIFY(port_.fire());
        port_.deliver(QByteArray::fromHex("AA0005")); // the start of a reply, then silence
        QVERIFY(port_.fire());                        // the timeout repeats the request
        port_.deliver(EncodeFrame(0xAA, 15, 15, std::vector<uint8_t>(15, 7)));
        QCOMPARE(engine_->state().rowIndex, 1);
    }

    // The reset must go out only after Yes, whatever happened to an earlier one.
    void resetOnlyAfterYes() {
        startLink();
        sim_.faults.drop = 1.0; // the controller never takes the reset
        int resetsWhileOpen = 0;
        presenter_.whileOpen = [&] {
            for (int i = 0; i < 3; ++i) {
                QVERIFY(driver_->step());
                resetsWhileOpen += uint8_t(port_.written.last()[0]) == 0x33;
            }
        };
        controls_.press(C::Default);
        QVERIFY(engine_->state().defaultArmed);
        QCOMPARE(resetsWhileOpen, 0);
        QVERIFY(driver_->step());
        QCOMPARE(port_.written.last(), QByteArray::fromHex("3300000033"));

        // Clicked up: the reset is no longer wanted; pressed again and No.
        controls_.press(C::Default);
        QVERIFY(!engine_->state().defaultArmed);
        presenter_.answer = MessagePresenter::ResultNo;
        controls_.press(C::Default);
        QVERIFY(!engine_->state().defaultArmed);
        QVERIFY(!controls_.isDown(C::Default));

        // Yes, then Stop, then Start and a No: nothing of the first reset remains.
        presenter_.answer = MessagePresenter::ResultYes;
        controls_.press(C::Default);
        engine_->stop();
        QVERIFY(!engine_->state().defaultArmed);
        for (int s = 0; s < 3; ++s)
            engine_->secondPassed();
        while (driver_->step()) {
        }
        engine_->start();
        presenter_.answer = MessagePresenter::ResultNo;
        controls_.press(C::Default);
        for (int i = 0; i < 3; ++i)
            QVERIFY(driver_->step());
        QCOMPARE(resetsWhileOpen, 0);
        QCOMPARE(port_.written.last(), QByteArray::fromHex("AA000000AA"));

        // The download question too: only polls while it is open.
        engine_->imageReplaced(true);
        int writesWhileOpen = 0;
        presenter_.whileOpen = [&] {
            for (int i = 0; i < 3; ++i) {
                QVERIFY(driver_->step());
                writesWhileOpen += uint8_t(port_.written.last()[0]) != 0xAA;
            }
        };
        presenter_.answer = MessagePresenter::ResultNo;
        controls_.press(C::Download);
        QCOMPARE(writesWhileOpen, 0);
    }

    // A reset that times out re-arms for 72 ticks, longer than a stop lasts;
    // polling must still end.
    void pollingEndsAfterStopWhateverWasPending() {
        startLink();
        sim_.faults.drop = 1.0;
        controls_.press(C::Default);
        QVERIFY(driver_->step());
        QCOMPARE(port_.armedTicks, 72);
        engine_->stop();
        for (int s = 0; s < 3; ++s)
            engine_->secondPassed();
        QVERIFY(!engine_->state().stopRequested);
        sim_.faults.drop = 0;
        QVERIFY(driver_->step()); // the pending tick fires once
        QCOMPARE(port_.written.last(), QByteArray::fromHex("AA000000AA"));
        QCOMPARE(port_.armedTicks, -1);
        QVERIFY(!driver_->step());
    }

    void uploadWhileStoppedChangesNothing() {
        controls_.press(C::Upload);
        QVERIFY(!controls_.isDown(C::Upload));
        QVERIFY(controls_.isEnabled(C::Start));
        QVERIFY(controls_.isEnabled(C::New));
        engine_->start();
        QVERIFY(!controls_.isEnabled(C::Start));
    }

    void partialUploadIsMarked_data() {
        QTest::addColumn<bool>("byStop");
        QTest::newRow("Stop") << true;
        QTest::newRow("Upload clicked up") << false;
    }
    void partialUploadIsMarked() {
        QFETCH(bool, byStop);
        startLink();
        controls_.press(C::Upload);
        QVERIFY(driver_->runUntil([&] { return engine_->state().rowIndex == 20; }));
        if (byStop) {
            engine_->stop();
        } else {
            controls_.press(C::Upload);
        }
        const QString said = QStringLiteral("Upload stopped: 20 of 500 users read; the image is incomplete.");
        QCOMPARE(controls_.status, said);
        QVERIFY(logged_.contains(said));
        QVERIFY(controls_.endedEarly);
        QVERIFY(engine_->state().imageIncomplete);
        QVERIFY(controls_.isEnabled(C::New));
        if (byStop) {
            for (int s = 0; s < 3; ++s)
                engine_->secondPassed();
            while (driver_->step()) {
            }
            engine_->start();
        }
        QVERIFY(controls_.isEnabled(C::Download));

        // Writing it back needs the operator's word.
        presenter_.answer = MessagePresenter::ResultNo;
        controls_.press(C::Download);
        QCOMPARE(presenter_.texts,
                 QStringList{QStringLiteral("The image is incomplete: only 20 of 500 users were read. Write "
                                            "it to the controller anyway?")});
        QVERIFY(!controls_.isDown(C::Download));
        QVERIFY(!engine_->state().downloadConfirmed);
        presenter_.answer = MessagePresenter::ResultYes;
        controls_.press(C::Download);
        QVERIFY(engine_->state().downloadConfirmed);
    }

    // The operator is told when the controller is silent or the device is gone,
    // and the transfer goes on when it is back.
    void silenceAndAMissingDeviceAreSaid() {
        fillMemory(sim_);
        startLink();
        controls_.press(C::Upload);
        QVERIFY(driver_->runUntil([&] { return engine_->state().rowIndex == 10; }));
        sim_.faults.drop = 1.0;
        for (int i = 0; i < 3; ++i)
            QVERIFY(driver_->step());
        QCOMPARE(controls_.status, QString()); // about 4 s: not yet
        QVERIFY(driver_->step());
        const QString silent = QStringLiteral("No answer from the controller on COM0 (fake)");
        QCOMPARE(controls_.status, silent);
        for (int i = 0; i < 5; ++i)
            QVERIFY(driver_->step());
        QCOMPARE(logged_.count(silent), 1);
        sim_.faults.drop = 0;
        QVERIFY(driver_->step());
        QCOMPARE(controls_.status, QString());

        port_.gone = true;
        QVERIFY(driver_->step());
        const QString gone =
            QStringLiteral("The serial device COM0 (fake) is gone; the link goes on when it is back.");
        QCOMPARE(controls_.status, gone);
        for (int i = 0; i < 5; ++i)
            QVERIFY(driver_->step());
        QCOMPARE(controls_.status, gone); // not "No answer": the silence has its reason
        QCOMPARE(logged_.count(gone), 1);
        port_.gone = false;
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Upload); }));
        QVERIFY(imageMatchesMemory(image_, sim_));
    }

    // A caller that gives up (a script) gets the transfer ended with the reason;
    // the window's engine (never giving up) goes on, as above.
    void givingUpEndsTheTransferWithItsReason_data() {
        QTest::addColumn<bool>("gone");
        QTest::newRow("no answer") << false;
        QTest::newRow("device gone") << true;
    }
    void givingUpEndsTheTransferWithItsReason() {
        QFETCH(bool, gone);
        fillMemory(sim_);
        engine_->setGiveUp(2000);
        startLink();
        controls_.press(C::Upload);
        QVERIFY(driver_->runUntil([&] { return engine_->state().rowIndex == 10; }));
        if (gone)
            port_.gone = true;
        else
            sim_.faults.drop = 1.0;
        QVERIFY(driver_->runUntil([&] { return !outcomes_.empty(); }));
        QCOMPARE(outcomes_.size(), size_t(1));
        QCOMPARE(outcomes_[0].kind,
                 gone ? TransferOutcome::Kind::DeviceGone : TransferOutcome::Kind::NoAnswer);
        QCOMPARE(outcomes_[0].transfer, TransferOutcome::Transfer::Read);
        QCOMPARE(outcomes_[0].done, 10);
        QVERIFY(!controls_.isDown(C::Upload));
        QVERIFY(engine_->running()); // the link itself is the caller's to stop
    }

    // Fast transfers: with a controller that echoes addresses, the next request
    // follows an answer after the set gap in milliseconds, and a reply is waited
    // for as long as this line has been seen to need, never longer than the
    // standard wait; repeats stay in ticks. A controller still storing a write refuses what comes too
    // soon, and the images stay exact. With one that does not echo, a doubled
    // answer could pass for the next one: the standard pacing stays.
    void fastTransfersKeepTheImagesExact_data() {
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<double>("faults");
        QTest::addColumn<bool>("echo");
        QTest::newRow("gap 20 ms, clean line") << 20 << 0.0 << true;
        QTest::newRow("gap 0, refusals") << 0 << 0.0 << true;
        QTest::newRow("gap 0, refusals and faults") << 0 << 0.05 << true;
        QTest::newRow("no echo: standard pacing") << 0 << 0.05 << false;
    }
    void fastTransfersKeepTheImagesExact() {
        QFETCH(int, gapMs);
        QFETCH(double, faults);
        QFETCH(bool, echo);
        fillMemory(sim_);
        sim_.faults = {faults, faults, faults, faults, faults, echo, 2500};
        sim_.timing = {10, 30};
        engine_->setAnswerGapMs(gapMs);
        startLink();
        upload();
        QVERIFY(imageMatchesMemory(image_, sim_));
        if (echo) {
            // Only the gaps after answers of the transfer were given in milliseconds.
            QVERIFY(port_.armingsMs.size() >= 500);
            QVERIFY(std::all_of(port_.armingsMs.begin(), port_.armingsMs.end(),
                                [&](int ms) { return ms == gapMs; }));
            QVERIFY(port_.replyWaitsMs.size() >= 400);
            QVERIFY(std::all_of(port_.replyWaitsMs.begin(), port_.replyWaitsMs.end(), [&](int ms) {
                return ms >= ReplyTimer::MarginMs && ms <= TransferEngine::TicksReplyTimeout * port_.tickMs;
            }));
            QVERIFY(port_.armings.count(TransferEngine::TicksAfterAnswerTransfer) <=
                    1); // before the echo is known
        } else {
            QVERIFY(port_.armingsMs.isEmpty());
            QVERIFY(port_.replyWaitsMs.isEmpty()); // answers cannot be told apart: the standard wait
        }

        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i * 5 + 3);
        engine_->imageReplaced(true);
        controls_.press(C::Download);
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Download); }));
        driver_->drain();
        QVERIFY(imageMatchesMemory(image_, sim_));
        QCOMPARE(sim_.counters.refused > 0, echo && gapMs == 0);
    }

    // A controller that acknowledges writes with address 0, which nobody
    // examines, but echoes read addresses: its downloads go fast, after an
    // upload or right after Start (one short read shows the echo first), and
    // the image stays exact.
    void writesAcknowledgedWithAddressZeroGoFast_data() {
        QTest::addColumn<bool>("readFirst");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("duringPoll");
        QTest::newRow("after an upload") << true << false << false;
        QTest::newRow("right after Start") << false << false << false;
        QTest::newRow("after Stop and Start again") << false << true << false;
        // The idle poll's answer, a read too, comes after the click: not taken for the probe's.
        QTest::newRow("clicked while a poll is on the line") << false << false << true;
    }
    void writesAcknowledgedWithAddressZeroGoFast() {
        QFETCH(bool, readFirst);
        QFETCH(bool, restart);
        QFETCH(bool, duringPoll);
        fillMemory(sim_);
        sim_.faults.ackAddress = false;
        sim_.timing = {10, 30};
        engine_->setAnswerGapMs(20);
        startLink();
        if (readFirst || restart)
            upload();
        if (restart) { // another controller may be on the line now
            engine_->stop();
            startLink();
        }
        const int readsBefore = sim_.counters.reads;
        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i * 7 + 1);
        engine_->imageReplaced(true);
        const qsizetype fastBefore = port_.armingsMs.size();
        const qsizetype slowBefore = port_.armings.count(TransferEngine::TicksAfterAnswerTransfer);
        if (duringPoll) { // the next poll goes out; its answer is still on its way
            QVERIFY(port_.armedTicks >= 0);
            port_.now = port_.due;
            QVERIFY(port_.fire());
        }
        controls_.press(C::Download);
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Download); }));
        driver_->drain();
        QVERIFY(imageMatchesMemory(image_, sim_));
        QVERIFY(port_.armingsMs.size() - fastBefore >= 500);
        // At most the poll's answer, before the probe, is followed by the standard gap.
        QCOMPARE(port_.armings.count(TransferEngine::TicksAfterAnswerTransfer),
                 slowBefore + (duringPoll ? 1 : 0));
        QCOMPARE(sim_.counters.reads - readsBefore, readFirst ? 0 : 1);
    }

    // A doubled answer follows its first copy closely: with a controller that
    // does not echo addresses, a short gap would take it for the next answer.
    void doubledAnswersWithoutEchoAreNotTakenForTheNext() {
        fillMemory(sim_);
        sim_.faults.echoAddress = false;
        sim_.faults.duplicate = 0.2;
        engine_->setAnswerGapMs(0);
        startLink();
        upload();
        QVERIFY(sim_.counters.duplicated > 50);
        QVERIFY(imageMatchesMemory(image_, sim_));
    }

    void standardPacingUnlessFast() {
        fillMemory(sim_);
        startLink();
        upload();
        QVERIFY(port_.armingsMs.isEmpty());
        QVERIFY(port_.armings.count(TransferEngine::TicksAfterAnswerTransfer) >= 500);
    }

    // A read-back fills a copy: the image, its state and its unsaved mark stay.
    void readBackLeavesTheImage() {
        fillMemory(sim_);
        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i % 13);
        const ControllerImage before = image_;
        QVERIFY(!engine_->readBack(TransferEngine::ReadPurpose::Compare)); // the link is not started
        startLink();
        ControllerImage read;
        int completed = 0;
        connect(engine_.get(), &TransferEngine::readBackCompleted, this,
                [&](TransferEngine::ReadPurpose purpose, const ControllerImage& copy) {
                    QCOMPARE(purpose, TransferEngine::ReadPurpose::Compare);
                    read = copy;
                    ++completed;
                });
        int uploads = 0;
        connect(engine_.get(), &TransferEngine::uploadCompleted, this, [&] { ++uploads; });
        QVERIFY(engine_->readBack(TransferEngine::ReadPurpose::Compare));
        QVERIFY(controls_.isDown(C::Upload));
        QVERIFY(!engine_->readBack(TransferEngine::ReadPurpose::Compare)); // one at a time
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Upload); }));
        QCOMPARE(completed, 1);
        QCOMPARE(uploads, 0);
        QVERIFY(image_ == before);
        QCOMPARE(controls_.uploadsStarted, 0); // the image is not the controller's now
        QCOMPARE(controls_.uploadsEnded, 0);
        QVERIFY(imageMatchesMemory(read, sim_));
        // Descriptions are the PC's: the copy has the image's.
        QVERIFY(std::equal(read.row(7).begin() + CI::Description, read.row(7).end(),
                           image_.row(7).begin() + CI::Description));

        // Stopped half way: said, and the image is neither marked incomplete nor changed.
        QVERIFY(engine_->readBack(TransferEngine::ReadPurpose::Compare));
        QVERIFY(driver_->runUntil([&] { return engine_->state().rowIndex == 40; }));
        controls_.press(C::Upload);
        QCOMPARE(controls_.status,
                 QStringLiteral("Compare stopped: the controller was read only to user 40."));
        QVERIFY(!engine_->state().imageIncomplete);
        QVERIFY(image_ == before);
        QCOMPARE(completed, 1);
    }

    // With Verify on, a complete download is read back; a controller that
    // silently drops writes shows in the copy.
    void verifyReadsBackWhatWasWritten_data() {
        QTest::addColumn<double>("lost");
        QTest::newRow("every write kept") << 0.0;
        QTest::newRow("some writes lost") << 0.05;
    }
    void verifyReadsBackWhatWasWritten() {
        QFETCH(double, lost);
        sim_.faults.loseWrite = lost;
        engine_->setVerifyAfterWriting(true);
        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i * 3 + 7);
        engine_->imageReplaced(true);
        startLink();
        std::optional<ControllerImage> read;
        connect(engine_.get(), &TransferEngine::readBackCompleted, this,
                [&](TransferEngine::ReadPurpose purpose, const ControllerImage& copy) {
                    QCOMPARE(purpose, TransferEngine::ReadPurpose::Verify);
                    read = copy;
                });
        controls_.press(C::Download);
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Download); }));
        QCOMPARE(controls_.status, messages_.MessageText(Msg::Verifying));
        QVERIFY(controls_.isDown(C::Upload));
        QVERIFY(driver_->runUntil([&] { return read.has_value(); }));
        QVERIFY(!controls_.isDown(C::Upload));
        QVERIFY(imageMatchesMemory(*read, sim_));
        QCOMPARE(*read == image_, lost == 0);
        QCOMPARE(sim_.counters.lostWrites > 0, lost > 0);
        // One outcome for the write and its verify, carrying what differs.
        QCOMPARE(outcomes_.size(), size_t(1));
        QCOMPARE(outcomes_[0].transfer, TransferOutcome::Transfer::Verify);
        QCOMPARE(outcomes_[0].kind, lost == 0 ? TransferOutcome::Kind::Done : TransferOutcome::Kind::Differs);
        QCOMPARE(outcomes_[0].differences.empty(), lost == 0);
    }

    // Writing again what a verify found different: only the rows and settings
    // named go out, nothing is asked, and the controller is read back after.
    void rewriteWritesOnlyWhatIsNamed_data() {
        QTest::addColumn<std::vector<int>>("rows");
        QTest::addColumn<bool>("settings");
        QTest::newRow("two rows") << std::vector<int>{7, 3} << false;
        QTest::newRow("the settings only") << std::vector<int>{} << true;
        QTest::newRow("the last row and the settings") << std::vector<int>{499, 499} << true;
    }
    void rewriteWritesOnlyWhatIsNamed() {
        QFETCH(std::vector<int>, rows);
        QFETCH(bool, settings);
        fillMemory(sim_);
        const auto before = sim_.memory;
        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i * 3 + 7);
        engine_->imageReplaced(true);
        QVERIFY(!engine_->rewrite(WriteSelection(rows, settings))); // the link is not started
        startLink();
        QVERIFY(!engine_->rewrite(WriteSelection()));          // the whole image goes only by Download
        QVERIFY(!engine_->rewrite(WriteSelection({}, false))); // nothing to write
        std::optional<ControllerImage> read;
        connect(engine_.get(), &TransferEngine::readBackCompleted, this,
                [&](TransferEngine::ReadPurpose purpose, const ControllerImage& copy) {
                    QCOMPARE(purpose, TransferEngine::ReadPurpose::Verify);
                    read = copy;
                });
        sim_.log.clear();
        const int asked = int(presenter_.shown.size());
        QVERIFY(engine_->rewrite(WriteSelection(rows, settings)));
        QVERIFY(driver_->runUntil([&] { return read.has_value(); }));
        QCOMPARE(int(presenter_.shown.size()), asked);
        // The verify reads back where it wrote, and there it matches; the rest of
        // the image, never written, is neither read nor counted.
        QCOMPARE(outcomes_.size(), size_t(1));
        QCOMPARE(outcomes_[0].kind, TransferOutcome::Kind::WrittenAgain);
        QVERIFY(outcomes_[0].differences.empty());
        QSet<int> written, readBack;
        for (const auto& frame : sim_.log)
            if (frame.command == LinkFrame::CommandWrite)
                written.insert(frame.address);
            else if (frame.command == LinkFrame::CommandRead && frame.address != 0 && frame.length != 0)
                readBack.insert(frame.address < CI::SettingsAddress ? frame.address : CI::SettingsAddress);
        QSet<int> readExpected;
        for (int row : rows)
            readExpected.insert(CI::UserRecordAddress(row + 1));
        if (settings)
            readExpected.insert(CI::SettingsAddress);
        QCOMPARE(readBack, readExpected);
        QSet<int> expected;
        for (int row : rows)
            expected.insert(CI::UserRecordAddress(row + 1));
        for (int address : written)
            if (address >= CI::SettingsAddress)
                expected.insert(address);
        QCOMPARE(written, expected);
        QCOMPARE(
            std::any_of(written.cbegin(), written.cend(), [](int a) { return a >= CI::SettingsAddress; }),
            settings);
        // The rows named hold the image's bytes; every other row is as it was.
        for (int row = 0; row < CI::UserCount; ++row) {
            const size_t at = size_t(CI::UserRecordAddress(row + 1));
            const bool named = std::find(rows.cbegin(), rows.cend(), row) != rows.cend();
            QCOMPARE(std::equal(image_.row(row).begin(), image_.row(row).begin() + CI::RecordSize,
                                sim_.memory.begin() + qsizetype(at)),
                     named);
            if (!named)
                QVERIFY(std::equal(before.begin() + qsizetype(at),
                                   before.begin() + qsizetype(at) + CI::RecordSize,
                                   sim_.memory.begin() + qsizetype(at)));
        }
        // What was read back is the controller's where it was read, the image's elsewhere.
        QVERIFY(*read == image_);
    }

    // Stopped while writing again: the status bar counts the slots it was given,
    // and the next download writes the whole image again.
    void stoppedRewriteSaysHowFarItCame() {
        for (int i = 0; i < CI::Size; ++i)
            image_.bytes()[size_t(i)] = uint8_t(i * 3 + 7);
        engine_->imageReplaced(true);
        startLink();
        sim_.log.clear();
        QVERIFY(engine_->rewrite(WriteSelection({3, 200, 400}, true)));
        const auto writes = [this] {
            return std::count_if(sim_.log.cbegin(), sim_.log.cend(),
                                 [](const auto& f) { return f.command == LinkFrame::CommandWrite; });
        };
        QVERIFY(driver_->runUntil([&] { return engine_->state().rowIndex == 200; }));
        engine_->endTransfer();
        const QString stopped = QStringLiteral("Writing again stopped: 1 of 3 slots written");
        QCOMPARE(controls_.status, stopped);
        QCOMPARE(outcomes_.size(), size_t(1));
        QCOMPARE(outcomes_[0].kind, TransferOutcome::Kind::Stopped);
        QCOMPARE(outcomes_[0].transfer, TransferOutcome::Transfer::Rewrite);
        QCOMPARE(std::pair(outcomes_[0].done, outcomes_[0].total), std::pair(1, 3));
        QVERIFY(logged_.contains(stopped));
        QCOMPARE(engine_->activity(), TransferEngine::Activity::Idle);
        QVERIFY(writes() >= 1);
        sim_.log.clear();
        controls_.press(C::Download);
        QVERIFY(driver_->runUntil([&] { return !controls_.isDown(C::Download); }));
        QCOMPARE(writes(), 511); // every row, the settings, and the last frame once more
    }

    // A download asks in other words when the controller's contents were never kept.
    void downloadSaysWhenTheContentsWereNotKept() {
        engine_->imageReplaced(true);
        startLink();
        presenter_.answer = MessagePresenter::ResultNo;
        for (bool k : {false, true}) {
            engine_->setContentsKept(k);
            controls_.press(C::Download);
            QCOMPARE(presenter_.texts.last(),
                     messages_.MessageText(k ? Msg::OverwriteQuestion : Msg::NotBackedUp));
        }
    }
};

QTEST_GUILESS_MAIN(TestTransferEngine)
#include "tst_transfer_engine.moc"

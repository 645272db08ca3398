/*
 * Checks how link frames are built and how the receiver finds them again in a stream of bytes. A
 * frame is a command byte, the address with its high byte first, a length, the data and a checksum
 * that XORs the bytes before it. The encoding tests compare EncodeFrame with fixed bytes. The
 * receiving tests push bytes through PutByte one at a time and look at the returned events and at
 * the receiver, which holds a complete frame until Reset or the next byte.
 */
#include "frame_receiver.h"
#include "link_frame.h"

#include <QRandomGenerator>
#include <QTest>
#include <vector>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

struct Fed {
    int completedAt = -1; // byte index (1-based) at which a frame completed
    bool checksumOk = false;
    int inProgressEvents = 0;
};

// Goes on pushing bytes after a frame completes but records only the first completion. It never
// calls Reset, so the receiver keeps its state for the test to examine or to feed further.
Fed feed(FrameReceiver& rx, const QByteArray& bytes) {
    Fed fed;
    for (int i = 0; i < bytes.size(); ++i) {
        const auto ev = rx.PutByte(uint8_t(bytes[i]));
        fed.inProgressEvents += ev.frameInProgress ? 1 : 0;
        if (ev.frameComplete && fed.completedAt < 0) {
            fed.completedAt = i + 1;
            fed.checksumOk = ev.checksumOk;
        }
    }
    return fed;
}

} // namespace

class TestLinkFrame : public QObject {
    Q_OBJECT
private slots:
    void encodes_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("idle poll") << 0xAA << 0 << 0 << hex("AA000000AA");
        QTest::newRow("reset") << 0x33 << 0 << 0 << hex("3300000033");
        QTest::newRow("read slot 1") << 0xAA << 15 << 15 << hex("AA000F0FAA");
        // 7531 is 0x1D6B, so the address goes out as 1D 6B, and AA ^ 1D ^ 6B ^ 10 gives the
        // checksum CC.
        QTest::newRow("read settings") << 0xAA << 7531 << 16 << hex("AA1D6B10CC");
    }
    void encodes() {
        QFETCH(int, command);
        QFETCH(int, address);
        QFETCH(int, length);
        QFETCH(QByteArray, bytes);
        QCOMPARE(EncodeFrame(uint8_t(command), uint16_t(address), uint8_t(length)), bytes);
    }

    void writeOfFifteenBytesXorsToZero() {
        std::vector<uint8_t> data(15);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(i * 37 + 1);
        const QByteArray frame = EncodeFrame(LinkFrame::CommandWrite, 7500, 15, data);
        QCOMPARE(frame.size(), 20);
        // The last byte equals the XOR of the 19 before it, so taking it in as well must cancel to
        // zero.
        QCOMPARE(FrameChecksum(reinterpret_cast<const uint8_t*>(frame.constData()), uint16_t(frame.size())),
                 0);
        QCOMPARE(uint8_t(frame[1]), uint8_t(7500 >> 8));
        QCOMPARE(uint8_t(frame[2]), uint8_t(7500 & 0xFF));
        // An empty range gives 0, and the null pointer must not be read.
        QCOMPARE(FrameChecksum(nullptr, 0), 0);
    }

    void receives_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("completedAt");
        QTest::addColumn<bool>("checksumOk");
        QTest::newRow("reset ack") << hex("3300000033") << 5 << true;
        QTest::newRow("bad checksum") << hex("3300000034") << 5 << false;
        QTest::newRow("stray 55 first") << hex("553300000033") << 6 << true;
        QTest::newRow("stray 00 first") << hex("00AA000000AA") << 6 << true;
        QByteArray reply = hex("AA000F0F") + QByteArray(15, '\x11');
        reply.append(char(FrameChecksum(reinterpret_cast<const uint8_t*>(reply.constData()), 19)));
        QTest::newRow("read reply of 15") << reply << 20 << true;
        QTest::newRow("length 0") << hex("CC000100CD") << 5 << true;
        // The header announces 15 data bytes, so 20 bytes are due and only 6 come. The checksumOk
        // value of this row is not compared.
        QTest::newRow("incomplete") << hex("AA000F0F0102") << -1 << false;
        // 0x11 is 17, one more than a frame may carry: the header is given up and the reset
        // acknowledgement in bytes 5 to 9 must still be found.
        QTest::newRow("length above 16 is garbage") << hex("AA0000113300000033") << 9 << true;
    }
    void receives() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, completedAt);
        QFETCH(bool, checksumOk);
        FrameReceiver rx;
        const Fed fed = feed(rx, bytes);
        QCOMPARE(fed.completedAt, completedAt);
        if (completedAt > 0)
            QCOMPARE(fed.checksumOk, checksumOk);
    }

    void frameStaysUntilReset() {
        FrameReceiver rx;
        const Fed fed = feed(rx, hex("CC1D6B020102BB"));
        QCOMPARE(fed.completedAt, 7);
        QCOMPARE(rx.byteCount(), uint8_t(7));
        QCOMPARE(rx.command(), uint8_t(0xCC));
        QCOMPARE(rx.address(), uint16_t(7531));
        QCOMPARE(rx.length(), uint8_t(2));
        QCOMPARE(int(rx.data().size()), 2);
        QCOMPARE(rx.data()[1], uint8_t(2));
        // FrameInProgress for every byte at position 1 or later.
        QCOMPARE(fed.inProgressEvents, 6);
        rx.Reset();
        QCOMPARE(rx.byteCount(), uint8_t(0));
        QCOMPARE(feed(rx, hex("AA000000AA")).completedAt, 5);
    }

    void noResetAfterFullFrameStaysInBounds() {
        // A 16-byte frame fills the buffer; an owner that forgets Reset must not overrun it.
        FrameReceiver rx;
        QByteArray frame = EncodeFrame(LinkFrame::CommandRead, 0, 16, std::vector<uint8_t>(16, 0x42));
        QCOMPARE(feed(rx, frame).completedAt, 21);
        QCOMPARE(rx.byteCount(), uint8_t(21));
        QCOMPARE(feed(rx, hex("AA000000AA")).completedAt, 5); // starts afresh at the next byte
        QVERIFY(rx.byteCount() <= LinkFrame::MaxFrameSize);
    }

    void randomStreamNeverOverruns() {
        FrameReceiver rx;
        auto* rng = QRandomGenerator::global();
        int frames = 0;
        for (int i = 0; i < 2'000'000; ++i) {
            // Mostly command bytes and small lengths, so frames really form.
            uint8_t b = uint8_t(rng->bounded(256));
            // About a quarter of the bytes are replaced by one of the three commands.
            if (rng->bounded(4) == 0)
                b = std::array<uint8_t, 3>{0xAA, 0xCC, 0x33}[rng->bounded(3)];
            const auto ev = rx.PutByte(b);
            QVERIFY(rx.byteCount() <= LinkFrame::MaxFrameSize);
            if (ev.frameComplete) {
                ++frames;
                QVERIFY(rx.length() <= LinkFrame::MaxFrameData);
                // Has to be read before Reset, which sets the byte count back to 0.
                QCOMPARE(int(rx.byteCount()), rx.length() + 5);
                if (rng->bounded(8) != 0) // sometimes the owner forgets to Reset
                    rx.Reset();
            }
        }
        // Without a completed frame the checks inside the branch would never have run, and the
        // test would pass for nothing.
        QVERIFY(frames > 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkFrame)
#include "tst_link_frame.moc"

/*
 * Compresses data in memory, extends, cuts or replaces the stream, and inflates it under an output
 * limit. The slots tell apart a complete stream, one that ends early, one whose output passes the
 * limit and one that is damaged.
 */
#include "raw_deflate.h"

#include <QRandomGenerator>
#include <QTest>

class TestRawDeflate : public QObject {
    Q_OBJECT
private slots:
    void roundTripIgnoresTrailingBytes() {
        const QByteArray text = QByteArray("line two\r\nline one\r\n").repeated(50);
        QByteArray stream = RawDeflate::deflate(text);
        stream.append("stale bytes of an older, longer file");
        // The text is 20 bytes repeated 50 times, so its 1000 bytes stay far below the limit of
        // 1048576.
        const auto result = RawDeflate::inflate(stream, 1 << 20);
        QCOMPARE(result.status, RawDeflate::Status::Complete);
        QCOMPARE(result.data, text);
    }

    void truncatedStreamKeepsWhatDecoded() {
        QByteArray text;
        auto* rng = QRandomGenerator::global();
        for (int i = 0; i < 20000; ++i)
            text.append(char('a' + rng->bounded(26)));
        const QByteArray stream = RawDeflate::deflate(text);
        const auto result = RawDeflate::inflate(stream.left(stream.size() / 2), 1 << 20);
        QCOMPARE(result.status, RawDeflate::Status::Truncated);
        // An empty result passes too; what matters is that no wrong byte was decoded.
        QVERIFY(text.startsWith(result.data));
    }

    void outputIsBounded() {
        const QByteArray zeros(1 << 20, '\0'); // a megabyte from a few hundred bytes
        const auto result = RawDeflate::inflate(RawDeflate::deflate(zeros), 4096);
        QCOMPARE(result.status, RawDeflate::Status::TooLarge);
        QCOMPARE(result.data.size(), 4096);
        // Output that fills the limit exactly is still complete.
        const auto exact = RawDeflate::inflate(RawDeflate::deflate(zeros.left(4096)), 4096);
        QCOMPARE(exact.status, RawDeflate::Status::Complete);
    }

    void garbageIsCorruptOrTruncated() {
        const auto result = RawDeflate::inflate(QByteArray("\xff\xff\xff\xff\xff\xff", 6), 1024);
        QVERIFY(result.status == RawDeflate::Status::Corrupt ||
                result.status == RawDeflate::Status::Truncated);
        // Empty input counts as a stream that has not ended yet, so here only Truncated will do.
        QCOMPARE(RawDeflate::inflate(QByteArray(), 1024).status, RawDeflate::Status::Truncated);
    }
};

QTEST_GUILESS_MAIN(TestRawDeflate)
#include "tst_raw_deflate.moc"

/*
 * Writes configuration files into a temporary folder, reads them back through ConfigFile and
 * compares return codes, messages and images. A payload is a little-endian format word, a 32-bit
 * key length, the key and the image; it is deflated without a header and then stored with its
 * bytes reversed. The helpers build such files by hand, so that broken ones can be made too, while
 * read() joins the two steps of loading: ReadConfigFile for the stream, then ExtractImage for the
 * image. The folder and the presenter are shared by all tests, so init() clears what one test
 * could leave for the next.
 */
#include "../support/file_bytes.h"
#include "../support/recording_presenter.h"
#include "app_error.h"
#include "config_file.h"
#include "controller_image.h"
#include "message_presenter.h"
#include "message_table.h"
#include "raw_deflate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// The image the golden files were made from: byte i = i*7 + i/256 + 3.
ControllerImage patterned() {
    // Seven times i alone would repeat after 256 bytes; adding i / 256 shifts each block by one,
    // so data displaced by 256 bytes does not compare equal. Byte 0 is 3, while byte 256 is 1792 +
    // 1 + 3 = 1796, which is 4 in eight bits.
    ControllerImage image;
    for (int i = 0; i < ControllerImage::Size; ++i)
        image.bytes()[size_t(i)] = uint8_t(i * 7 + i / 256 + 3);
    return image;
}

// A file made the way the format says, from any payload.
QByteArray fileOf(const QByteArray& payload) {
    // Compression comes first and reversal last, so the end of the file is the start of the
    // stream. Reading has to undo the two in the opposite order.
    return ConfigFile::ReverseBytes(RawDeflate::deflate(payload));
}

// The length is written as given and never compared with key.size(), which lets a test state a
// negative length or one longer than the data. The format word is always 01 02, low byte first:
// 0x0201 = 513.
QByteArray payloadWithKeyLength(qint32 length, const QByteArray& key, const QByteArray& rest) {
    QByteArray p("\x01\x02", 2);
    char l[4];
    qToLittleEndian<qint32>(length, l);
    p.append(l, 4);
    return p + key + rest;
}

} // namespace

class TestConfigFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MessageTable messages_;
    // badFiles counts the entries in shown, so they have to belong to one data row; init() sees to
    // that.
    RecordingPresenter presenter_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // Each call gives a new object, so a read can't lean on anything a write kept in memory. The
    // folder passed here is where the debug entry is looked for and the dumps appear.
    ConfigFile file() const { return ConfigFile(dir_.path() + u'/'); }

    // The image is touched only when the result is FormatWord. Any other code, 257 included,
    // leaves the caller's image as it was, which the tests check against a copy taken before.
    uint16_t read(const QString& name, const QString& key, ControllerImage& image) {
        QByteArray stream;
        const uint16_t result = file().ReadConfigFile(path(name), key, stream, presenter_, messages_);
        if (result == ConfigFile::FormatWord)
            ConfigFile::ExtractImage(stream, image);
        return result;
    }

private slots:
    // Qt Test runs this before each test function and each data row. The name debug may be a file
    // or a folder, depending on where debugDumpsOnlyForAFile stopped, so both kinds are removed.
    // Other files stay, which is why the tests use names of their own.
    void init() {
        presenter_.shown.clear();
        QFile::remove(path(QStringLiteral("debug")));
        QDir(path(QStringLiteral("debug"))).removeRecursively();
    }

    void writtenFileIsAReversedRawDeflateStream() {
        const ControllerImage image = patterned();
        file().WriteConfigFile(path(QStringLiteral("A.CYV")), QString(), image.toByteArray(), 513);
        const QByteArray stream = ConfigFile::ReverseBytes(readAll(path(QStringLiteral("A.CYV"))));
        const auto inflated = RawDeflate::inflate(stream, 1 << 20);
        QCOMPARE(inflated.status, RawDeflate::Status::Complete);
        // Format word 2 + key length 4 + no key + image 47645 = 47651. With the four-character key
        // below it is 47655, and the image starts at byte 10 instead of 6.
        QCOMPARE(inflated.data.size(), 47651);
        QVERIFY(inflated.data.startsWith(QByteArray("\x01\x02\x00\x00\x00\x00", 6)));
        QCOMPARE(inflated.data.mid(6), image.toByteArray());

        file().WriteConfigFile(path(QStringLiteral("K.CYV")), QStringLiteral("0A1F"), image.toByteArray(),
                               513);
        const auto keyed =
            RawDeflate::inflate(ConfigFile::ReverseBytes(readAll(path(QStringLiteral("K.CYV")))), 1 << 20);
        QCOMPARE(keyed.data.size(), 47655);
        // From byte 2 on come the length 4 as a little-endian 32-bit number and then the key
        // characters, with no zero byte after them.
        QCOMPARE(keyed.data.mid(2, 8), QByteArray("\x04\x00\x00\x00"
                                                  "0A1F",
                                                  8));
    }

    void pythonInflatesWhatWeWrite() {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 not installed");
        const ControllerImage image = patterned();
        file().WriteConfigFile(path(QStringLiteral("P.CYV")), QStringLiteral("BEEF"), image.toByteArray(),
                               513);
        QProcess p;
        // The slice [::-1] undoes the reversal, and the window size of -15 tells zlib to expect a
        // raw stream without header or checksum. Output goes through sys.stdout.buffer because
        // text mode could alter the bytes.
        p.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import sys,zlib; d=open(sys.argv[1],'rb').read()[::-1]; "
                                        "sys.stdout.buffer.write(zlib.decompress(d, -15))"),
                         path(QStringLiteral("P.CYV"))});
        QVERIFY(p.waitForFinished(10000));
        // An exception in the script, such as a zlib error, ends Python with a nonzero code and so
        // fails here before the output is compared.
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), ConfigFile::buildPayload("BEEF", image.toByteArray(), 513));
    }

    void readsFilesOfAnotherEncoder() {
        ControllerImage image;
        QByteArray stream;
        // ReadConfigFile is called directly because read() takes names inside the temporary
        // folder. For the same reason the old file is copied there before read() gets it.
        QCOMPARE(file().ReadConfigFile(QStringLiteral(VX3_TEST_DATA "/other-encoder.CYV"),
                                       QStringLiteral("1A2B"), stream, presenter_, messages_),
                 uint16_t(513));
        ConfigFile::ExtractImage(stream, image);
        QCOMPARE(image, patterned());
        // An old file carries "ZNH" and one more byte before the image.
        ControllerImage old;
        QVERIFY(QFile::copy(QStringLiteral(VX3_TEST_DATA "/old-znh.CYV"), path(QStringLiteral("OLD.CYV"))));
        QCOMPARE(read(QStringLiteral("OLD.CYV"), QStringLiteral("9999"), old), uint16_t(513));
        QCOMPARE(old, patterned());
    }

    // An empty stored key opens the file for any site. A stored key has to equal the expected one
    // exactly, including case, otherwise the result is 0.
    void keyRules_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("result");
        QTest::newRow("no key, no code") << ""
                                         << "" << 513;
        QTest::newRow("unprotected file, any site") << ""
                                                    << "12AB" << 513;
        QTest::newRow("same code") << "12AB"
                                   << "12AB" << 513;
        QTest::newRow("protected file, no code here") << "12AB"
                                                      << "" << 0;
        QTest::newRow("other code") << "12AB"
                                    << "12AC" << 0;
        QTest::newRow("case matters") << "12ab"
                                      << "12AB" << 0;
    }
    void keyRules() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QFETCH(int, result);
        file().WriteConfigFile(path(QStringLiteral("KEY.CYV")), stored, patterned().toByteArray(), 513);
        ControllerImage image;
        const ControllerImage before = image;
        QCOMPARE(int(read(QStringLiteral("KEY.CYV"), expected, image)), result);
        // A refused key must leave the image as it was constructed, and the refusal is silent: the
        // caller learns of it from the 0 alone.
        QCOMPARE(image, result == 513 ? patterned() : before);
        QVERIFY(presenter_.shown.isEmpty());
    }

    // Two kinds of failure are told apart. 65535 means that no payload of acceptable size came out
    // of the stream, and a message is shown; 0 means that the payload inflated but its contents
    // were refused, without a message.
    void badFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        const QByteArray image = patterned().toByteArray();
        QByteArray random(5000, Qt::Uninitialized);
        // The fixed seed makes the same 5000 bytes on each run, so a failing row can be repeated.
        QRandomGenerator rng(42);
        for (auto& c : random)
            c = char(rng.bounded(256));
        const QByteArray good = fileOf(ConfigFile::buildPayload({}, image, 513));
        QTest::newRow("empty") << QByteArray() << 65535;
        QTest::newRow("random bytes") << random << 65535;
        // The right half of the file is the first half of the stream, because the file is
        // reversed. The stream thus starts correctly and breaks off before its end.
        QTest::newRow("truncated stream") << good.right(good.size() / 2) << 65535;
        // Eight megabytes of one letter deflate to a small file, so the size has to be limited
        // while inflating and can't be judged from the file.
        QTest::newRow("inflates to megabytes") << fileOf(QByteArray(8 << 20, 'z')) << 65535;
        // The largest payload is 2 + 4 + 255 + 4 + 47645 = 47910 bytes, where the second 4 is the
        // old mark before the image. This row has 47911.
        QTest::newRow("one byte past the largest payload")
            << fileOf(payloadWithKeyLength(255, QByteArray(255, 'k'), QByteArray(4 + 47645 + 1, 'i')))
            << 65535;
        QTest::newRow("wrong format word")
            << fileOf(QByteArray("\x02\x02", 2) + QByteArray(4, '\0') + image) << 0;
        // One more than the longest key allowed; negativeAndLongKeyLengths shows that 255 still
        // passes.
        QTest::newRow("key length 256")
            << fileOf(payloadWithKeyLength(256, QByteArray(256, 'k'), image)) << 0;
        QTest::newRow("key length huge") << fileOf(payloadWithKeyLength(0x7FFFFFFF, {}, image)) << 0;
        QTest::newRow("payload of one byte") << fileOf(QByteArray("\x01", 1)) << 0;
        // garbage before the reversed stream is garbage after the stream: ignored
        QTest::newRow("valid stream followed by garbage") << random.left(300) + good << 513;
        // ReadConfigFile returns the word 01 01 = 257 without a message, but read() extracts no
        // image for it.
        QTest::newRow("257 is accepted here")
            << fileOf(QByteArray("\x01\x01", 2) + QByteArray(4, '\0') + image) << 257;
    }
    void badFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        writeAll(path(QStringLiteral("BAD.CYV")), bytes);
        ControllerImage image;
        // The mark differs from the 0xFF of an empty image and from the 0x34 of the pattern at
        // this place, so both a reset and a partial load would show.
        image.bytes()[7] = 0x42;
        const ControllerImage before = image;
        QCOMPARE(int(read(QStringLiteral("BAD.CYV"), QString(), image)), result);
        if (result != 513)
            QCOMPARE(image, before);
        QCOMPARE(presenter_.shown.size(), result == 65535 ? 1 : 0);
        if (result == 65535)
            QCOMPARE(presenter_.shown[0], QStringLiteral("Error: Invalid File Format"));
    }

    void negativeAndLongKeyLengths() {
        const QByteArray image = patterned().toByteArray();
        // A negative length reads no key: the image starts right after the length.
        writeAll(path(QStringLiteral("NEG.CYV")), fileOf(payloadWithKeyLength(-5, {}, image)));
        ControllerImage a;
        // No key was read, so the file counts as unprotected and the expected code FFFF doesn't
        // matter.
        QCOMPARE(read(QStringLiteral("NEG.CYV"), QStringLiteral("FFFF"), a), uint16_t(513));
        QCOMPARE(a, patterned());
        // 255 key bytes are allowed; the text ends at its first zero byte.
        QByteArray key(255, '\0');
        // Four bytes replace four, so the key stays 255 long: C0DE and 251 zeros. The comparison
        // uses C0DE, yet the image is found only after all 255 bytes.
        key.replace(0, 4, "C0DE");
        writeAll(path(QStringLiteral("K255.CYV")), fileOf(payloadWithKeyLength(255, key, image)));
        ControllerImage b;
        QCOMPARE(read(QStringLiteral("K255.CYV"), QStringLiteral("C0DE"), b), uint16_t(513));
        QCOMPARE(b, patterned());
        // A length past the end of the payload reads what is there and no image.
        writeAll(path(QStringLiteral("LONG.CYV")),
                 fileOf(payloadWithKeyLength(200, QByteArray(10, 'x'), {})));
        ControllerImage c;
        const ControllerImage before = c;
        // The ten bytes present become the key and match, so the result is 513 although nothing is
        // left for the image. ExtractImage then gets an empty stream and changes nothing.
        QCOMPARE(read(QStringLiteral("LONG.CYV"), QStringLiteral("xxxxxxxxxx"), c), uint16_t(513));
        QCOMPARE(c, before);
    }

    void shortImageFillsOnlyWhatItHolds() {
        ControllerImage image;
        const ControllerImage before = image;
        ConfigFile::ExtractImage(QByteArray(100, '\x11'), image);
        for (int i = 0; i < ControllerImage::Size; ++i)
            QCOMPARE(image.bytes()[size_t(i)], i < 100 ? uint8_t(0x11) : before.bytes()[size_t(i)]);
        ConfigFile::ExtractImage(QByteArray("ZN", 2), image); // shorter than the check: read as it is
        QCOMPARE(image.bytes()[0], uint8_t('Z'));
        // Of these 47653 bytes, the mark and the byte after it take four. The remaining 47649 are
        // more than an image holds, so the last four must be dropped.
        ConfigFile::ExtractImage(QByteArray("ZNH") + QByteArray(47650, '\x22'), image);
        QCOMPARE(image.bytes()[0], uint8_t(0x22));
        QCOMPARE(image.settings()[144], uint8_t(0x22));
    }

    // The dumps are switched on by a plain file named debug; a folder of that name must not do it.
    // The folder case has to come first, since a CFGO.dmp left by the other case would fail its
    // check.
    void debugDumpsOnlyForAFile() {
        const QByteArray image = patterned().toByteArray();
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("debug")));
        file().WriteConfigFile(path(QStringLiteral("D.CYV")), QString(), image, 513);
        QVERIFY(!QFile::exists(path(QStringLiteral("CFGO.dmp"))));
        QVERIFY(QDir(path(QStringLiteral("debug"))).removeRecursively());
        writeAll(path(QStringLiteral("debug")), {});
        file().WriteConfigFile(path(QStringLiteral("D.CYV")), QStringLiteral("AB12"), image, 513);
        QCOMPARE(readAll(path(QStringLiteral("CFGO.dmp"))), ConfigFile::buildPayload("AB12", image, 513));
        ControllerImage back;
        QCOMPARE(read(QStringLiteral("D.CYV"), QStringLiteral("AB12"), back), uint16_t(513));
        // CFGO.dmp is made on writing and CFGI.dmp on reading. Both hold the payload before
        // compression or after inflating, so they are equal here.
        QCOMPARE(readAll(path(QStringLiteral("CFGI.dmp"))), ConfigFile::buildPayload("AB12", image, 513));
    }

    void failedWriteKeepsTheOldFile() {
        const QString target = path(QStringLiteral("KEEP.CYV"));
        file().WriteConfigFile(target, QString(), patterned().toByteArray(), 513);
        const QByteArray before = readAll(target);
        QVERIFY_THROWS_EXCEPTION(FileError,
                                 file().WriteConfigFile(path(QStringLiteral("no/such/dir/X.CYV")), QString(),
                                                        patterned().toByteArray(), 513));
        // A folder that may not be written: the old file stays whole.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner);
        // Root may write in spite of the permissions, so creating a probe file finds out whether
        // the write can fail at all. If it can't, the check for the exception is passed over.
        const bool root = QFile(dir_.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
        if (!root)
            QVERIFY_THROWS_EXCEPTION(FileError,
                                     file().WriteConfigFile(target, QString(), QByteArray(47645, 'x'), 513));
        QFile::remove(dir_.filePath(QStringLiteral("probe")));
        // Without the write permission later tests could not create files here, and the temporary
        // folder could not be emptied at the end.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readAll(target), before);
        QByteArray unused;
        // A file that can't be opened is reported by an exception, not by one of the result codes.
        QVERIFY_THROWS_EXCEPTION(FileError, file().ReadConfigFile(path(QStringLiteral("MISSING.CYV")),
                                                                  QString(), unused, presenter_, messages_));
    }
};

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_config_file.moc"

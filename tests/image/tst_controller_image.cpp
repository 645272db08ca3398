/*
 * Checks the 47645 bytes of a controller image and the functions that turn its fields into text
 * and back. The image is 500 rows of 95 bytes followed by 145 bytes of settings; row() and
 * settings() are windows on the same storage that bytes() shows, so a write through one is seen
 * through the other. In digit fields 0xFF stands for no digit.
 */
#include "controller_image.h"

#include <QTest>
#include <vector>

using CI = ControllerImage;

class TestControllerImage : public QObject {
    Q_OBJECT
private slots:
    void resetImageIsExactlyTheEmptyState() {
        ControllerImage image;
        // Byte 123 is byte 28 of row 1, which is zero in the empty state, so ResetImage has to
        // clear it.
        image.bytes()[123] = 0x42; // something to undo
        image.ResetImage();
        const auto bytes = image.bytes();
        QCOMPARE(qsizetype(bytes.size()), qsizetype(47645));

        // Built independently of the class: a row is zeros with 0xFF at 2-7 and 10-14.
        QByteArray expected;
        QByteArray row(95, '\0');
        for (int i = 2; i < 8; ++i)
            row[i] = char(0xFF);
        for (int i = 10; i < 15; ++i)
            row[i] = char(0xFF);
        for (int i = 0; i < 500; ++i)
            expected += row;
        QByteArray settings(145, '\0');
        settings[0] = 10;
        settings[1] = 10;
        settings[10] = 15;
        for (int i = 141; i < 145; ++i)
            settings[i] = char(0xFF);
        expected += settings;
        QCOMPARE(image.toByteArray(), expected);
    }

    void addressesOfTheMemoryMap() {
        // Records are counted from 1 and lie 15 apart: 1 * 15 = 15 and 500 * 15 = 7500.
        QCOMPARE(CI::UserRecordAddress(1), 15);
        QCOMPARE(CI::UserRecordAddress(500), 7500);
        QCOMPARE(CI::SettingsAddress + CI::SettingsSize - 1, 7675);
        QCOMPARE(CI::SettingsOffset, 47500);
    }

    void rowsAndSettingsAreViewsOfTheBytes() {
        ControllerImage image;
        image.row(499)[94] = 0x77;
        image.settings()[144] = 0x66;
        // Row 499 starts at 499 * 95 = 47405, and 94 more gives 47499, the last byte before the
        // settings.
        QCOMPARE(image.bytes()[47499], uint8_t(0x77));
        QCOMPARE(image.bytes()[47644], uint8_t(0x66));
        // Valid rows are 0 to 499; the first index past either end throws.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, image.row(500));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, image.row(-1));
    }

    void unpackDigits_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("code then no-digits") << QByteArray("\x01\x02\x03\x04\xFF\xFF", 6) << "1234";
        QTest::newRow("no code") << QByteArray(6, char(0xFF)) << "";
        QTest::newRow("zeros width 4") << QByteArray(4, '\0') << "0000";
        // Values above nine are not refused but continue after '9' in the character table: 0x30 +
        // 0x0A is ':' and 0x30 + 0x0F is '?'.
        QTest::newRow("values past nine") << QByteArray("\x0A\x0F\xFF", 3) << ":?";
        QTest::newRow("stops at first no-digit") << QByteArray("\x05\xFF\x06", 3) << "5";
    }
    void unpackDigits() {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        std::vector<uint8_t> bytes(field.begin(), field.end());
        QCOMPARE(UnpackDigits(bytes), text);
    }

    void packDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("12 in 4") << "12" << 4 << 2 << QByteArray("\x01\x02\xFF\xFF", 4);
        QTest::newRow("empty") << "" << 4 << 0 << QByteArray(4, char(0xFF));
        QTest::newRow("blank stores 0") << "1 " << 4 << 2 << QByteArray("\x01\x00\xFF\xFF", 4);
        QTest::newRow("count limits") << "123456" << 4 << 4 << QByteArray("\x01\x02\x03\x04", 4);
        // The count may exceed the text; places without a character get 0xFF, not 0.
        QTest::newRow("count past text stays no-digit") << "1" << 4 << 4 << QByteArray("\x01\xFF\xFF\xFF", 4);
    }
    void packDigits() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(QByteArray, field);
        // 0x33 appears in no expected field, so a byte that PackDigits left unwritten fails the
        // comparison.
        std::vector<uint8_t> bytes(size_t(width), 0x33);
        PackDigits(bytes, text, count);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(bytes.data()), width), field);
    }

    void hexText() {
        const uint8_t bytes[] = {0x00, 0x1A, 0xFF, 0x80, 0x07};
        // Each byte gives two capital hex digits, with leading zeros kept: 0x07 becomes 07.
        QCOMPARE(HexText(bytes), QStringLiteral("001AFF8007"));
    }
};

QTEST_GUILESS_MAIN(TestControllerImage)
#include "tst_controller_image.moc"

/*
 * Checks the settings page against the settings block of a controller image. ImageToPage() fills
 * the page from the bytes and PageToImage() writes the page back, and most tests here run the two
 * in that order on one image. Some bytes return in a tidied form, so the tests pin down both the
 * values that change on the way and the bytes that must survive untouched. The last test covers
 * the key filter of the installer code field, which needs no image.
 */
#include "settings_page.h"

#include <QTest>

using CI = ControllerImage;

class TestSettingsPage : public QObject {
    Q_OBJECT
private slots:
    void resetImageShowsDefaults() {
        // No reset call is needed: a newly constructed image already holds the defaults checked
        // below.
        ControllerImage image;
        SettingsPage page;
        ImageToPage(image, page);
        QCOMPARE(page.doorOpenTimeRL1, 10);
        QCOMPARE(page.doorOpenTimeRL2, 10);
        QCOMPARE(page.readersRL1, (std::array<bool, 4>{true, true, true, true}));
        QCOMPARE(page.readersRL2, (std::array<bool, 4>{false, false, false, false}));
        QCOMPARE(page.userMode, 0);
        QCOMPARE(page.installer, QStringLiteral("0000"));
        QCOMPARE(page.master, QString());
    }

    // One block byte in, what the page shows, what comes back out.
    void byteRoundTrips_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::newRow("readers F3 -> 03") << CI::ProxReadersRL1 << 0xF3 << 0x03;
        QTest::newRow("readers RL2 keep low bits") << CI::ProxReadersRL2 << 0x5A << 0x0A;
        QTest::newRow("user mode 7 -> 3") << CI::UserMode << 7 << 3;
        QTest::newRow("user mode FF stays") << CI::UserMode << 0xFF << 0xFF;
        // 0x80 shows as no selection, index -1, and no selection is written as 0xFF, so the
        // original byte is not kept.
        QTest::newRow("user mode 80 -> FF") << CI::UserMode << 0x80 << 0xFF;
        QTest::newRow("user mode 2") << CI::UserMode << 2 << 2;
        // A non-zero byte such as 0x80 counts as ticked, and a tick is written as 1.
        QTest::newRow("inverted 80 -> 1") << CI::Rl1Inverted << 0x80 << 1;
        QTest::newRow("RL2 inverted 0") << CI::Rl2Inverted << 0 << 0;
        // 200 and 255 lie above 127, so these rows would fail if a time passed through a signed
        // byte.
        QTest::newRow("hidden too long") << CI::DoorOpenTooLongIN1 << 200 << 200;
        QTest::newRow("hidden alarm time") << CI::DoorAlarmTimeRL2 << 255 << 255;
        QTest::newRow("door time") << CI::DoorOpenTimeRL2 << 0 << 0;
    }
    void byteRoundTrips() {
        QFETCH(int, offset);
        QFETCH(int, in);
        QFETCH(int, out);
        ControllerImage image;
        image.settings()[size_t(offset)] = uint8_t(in);
        SettingsPage page;
        ImageToPage(image, page);
        PageToImage(page, image);
        // Compared as int, so both arguments have one type and a failure prints numbers instead of
        // characters.
        QCOMPARE(int(image.settings()[size_t(offset)]), out);
    }

    void readersShowBitByBit() {
        ControllerImage image;
        image.settings()[CI::ProxReadersRL1] = 0xF3;
        SettingsPage page;
        ImageToPage(image, page);
        // The low half of 0xF3 is 0011 in binary: bits 0 and 1 give readers 1 and 2, and the high
        // half is ignored.
        QCOMPARE(page.readersRL1, (std::array<bool, 4>{true, true, false, false}));
    }

    void userModeShows() {
        ControllerImage image;
        SettingsPage page;
        // Spelling out std::pair in the first element fixes the type of the list for the braced
        // ones. The page is reused, so every pass must also replace the index left by the one
        // before.
        for (auto [byte, index] : {std::pair{7, 3}, {0xFF, -1}, {0x80, -1}, {0xFE, -1}, {1, 1}}) {
            image.settings()[CI::UserMode] = uint8_t(byte);
            ImageToPage(image, page);
            QCOMPARE(page.userMode, index);
        }
    }

    void uninterpretedBytesSurvive() {
        ControllerImage image;
        // The value is cut to one byte, so i = 20 gives 265 - 256 = 9. Neighbouring bytes differ,
        // which exposes a byte written one place off.
        for (int i = 0; i < CI::Size; ++i)
            image.bytes()[size_t(i)] = uint8_t(i * 13 + 5);
        // Keep the interpreted bytes in a form the page writes back unchanged.
        auto s = image.settings();
        // Ticks are 0 or 1, readers use four bits, the mode is within 0 to 3 and the codes are
        // digits. The door times keep the pattern and must return unchanged as well.
        s[CI::Rl1Inverted] = 1;
        s[CI::Rl2Inverted] = 0;
        s[CI::ProxReadersRL1] = 0x0A;
        s[CI::ProxReadersRL2] = 0x05;
        s[CI::UserMode] = 2;
        for (int k = 0; k < 4; ++k) {
            s[size_t(CI::InstallerCode + k)] = uint8_t(k + 1);
            s[size_t(CI::MasterCode + k)] = uint8_t(9 - k);
        }
        // Copied after the bytes above are set, so it is the state that PageToImage() has to
        // reproduce.
        const ControllerImage before = image;
        SettingsPage page;
        ImageToPage(image, page);
        PageToImage(page, image);
        QVERIFY(image == before);
    }

    // The two codes treat missing digits differently. The installer code turns a blank or missing
    // position into 0, so "1 3" becomes 01 00 03 00. The master code stops at the first blank and
    // fills the rest with FF, so "1 34" becomes 01 FF FF FF. The explicit length 4 keeps zero
    // bytes in the expected arrays.
    void codes_data() {
        QTest::addColumn<QString>("installerText");
        QTest::addColumn<QString>("masterText");
        QTest::addColumn<QByteArray>("installer");
        QTest::addColumn<QByteArray>("master");
        QTest::newRow("short installer pads with zeros")
            << "12"
            << "12" << QByteArray("\x01\x02\x00\x00", 4) << QByteArray("\x01\x02\xFF\xFF", 4);
        QTest::newRow("six digits keep four")
            << "123456"
            << "123456" << QByteArray("\x01\x02\x03\x04", 4) << QByteArray("\x01\x02\x03\x04", 4);
        QTest::newRow("empty fields") << ""
                                      << "" << QByteArray(4, '\0') << QByteArray(4, char(0xFF));
        QTest::newRow("master cut at first blank")
            << "1 3"
            << "1 34" << QByteArray("\x01\x00\x03\x00", 4) << QByteArray("\x01\xFF\xFF\xFF", 4);
        QTest::newRow("full fifteen positions")
            << QString(15, u' ') << QString(15, u' ') << QByteArray(4, '\0') << QByteArray(4, char(0xFF));
    }
    void codes() {
        QFETCH(QString, installerText);
        QFETCH(QString, masterText);
        QFETCH(QByteArray, installer);
        QFETCH(QByteArray, master);
        ControllerImage image;
        SettingsPage page;
        // Loads the page first, so that PageToImage() writes back sensible values for the fields
        // this test does not set.
        ImageToPage(image, page);
        page.installer = installerText;
        page.master = masterText;
        PageToImage(page, image);
        const auto s = image.settings();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(s.data() + CI::InstallerCode), 4), installer);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(s.data() + CI::MasterCode), 4), master);
    }

    void installerDigitsWithNoDigitShowShort() {
        ControllerImage image;
        const uint8_t code[] = {1, 2, 0xFF, 0xFF};
        std::copy(std::begin(code), std::end(code), image.settings().begin() + CI::InstallerCode);
        SettingsPage page;
        ImageToPage(image, page);
        // The two FF bytes are no digits and are left out of the text. Writing "12" back pads with
        // zeros, so the trip changes 01 02 FF FF to 01 02 00 00.
        QCOMPARE(page.installer, QStringLiteral("12"));
        PageToImage(page, image);
        QCOMPARE(image.settings()[CI::InstallerCode + 2], uint8_t(0));
        QCOMPARE(image.settings()[CI::InstallerCode + 3], uint8_t(0));
    }

    void keyFilter() {
        using V = SettingsPage::KeyVerdict;
        for (QChar c : QStringLiteral("0123456789"))
            QCOMPARE(SettingsPage::edtInstallerKeyPress(c), V::Pass);
        // The full stop and the backspace character, code 8, are dropped without a sound; the
        // other characters tried below also beep.
        QCOMPARE(SettingsPage::edtInstallerKeyPress(u'.'), V::Swallow);
        QCOMPARE(SettingsPage::edtInstallerKeyPress(QChar(8)), V::Swallow);
        for (QChar c : QStringLiteral("a Z-"))
            QCOMPARE(SettingsPage::edtInstallerKeyPress(c), V::SwallowAndBeep);
    }
};

QTEST_GUILESS_MAIN(TestSettingsPage)
#include "tst_settings_page.moc"

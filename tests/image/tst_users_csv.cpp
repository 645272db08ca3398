/*
 * Checks the export of users to CSV and the import back into a controller image. read() starts
 * from the image it is given and lays the rows of the file over it, so whatever the file cannot
 * express comes from that image. It gathers the errors of the whole file, each with its line
 * number, and with any error the row count is 0. The tests cover the round trip, a file as a
 * spreadsheet saves it, faulty rows, and problems of header and quoting.
 */
#include "ansi_codec.h"
#include "message_table.h"
#include "users_csv.h"

#include <QTest>

using CI = ControllerImage;

namespace {

// Fills one slot, counted from 1. The description must already be bytes of the image's code page,
// since it is copied as it stands; an empty code or description leaves that part blank.
void setUser(ControllerImage& image, int slot, const char* code, const QByteArray& description) {
    auto r = image.row(slot - 1);
    r[CI::UserValid] = CI::ValidMarker;
    r[CI::DoorRights] = 0x05; // door 1, and a bit the table does not show
    PackDigits(r.subspan(CI::UserCode, CI::UserCodeWidth), QString::fromLatin1(code), int(qstrlen(code)));
    std::copy(description.begin(), description.end(), r.begin() + CI::Description);
}

} // namespace

class TestUsersCsv : public QObject {
    Q_OBJECT
    MessageTable messages_;
    // Code page 1251 holds Cyrillic, so the descriptions can go beyond ASCII and show that text is
    // converted between the file and the image.
    const AnsiCodec codec_{1251};

private slots:
    // Export then import: the same image, byte for byte; into an empty image the same users.
    void roundTrip() {
        ControllerImage image;
        setUser(image, 1, "1234", QByteArray("Front desk, \"north\""));
        setUser(image, 77, "", codec_.encode(QStringLiteral("Склад")));
        auto r = image.row(76);
        r[CI::DeviceValid] = CI::ValidMarker;
        r[CI::DeviceType] = CI::DeviceRadioKey;
        const uint8_t device[] = {0x01, 0x0A, 0xBC, 0xDE, 0xF0};
        std::copy(std::begin(device), std::end(device), r.begin() + CI::DeviceCode);
        // The file has no place for this byte, so it can only come back from the image that read()
        // is given.
        image.row(76)[CI::Description + 40] = 'z'; // after the terminator: carried along
        setUser(image, 500, "909090", "");
        // The slot is still exported, because its code alone makes it worth a row.
        image.row(499)[CI::UserValid] = 0xFF; // a code, but not valid
        image.row(9)[CI::UserValid] = 0x00;   // unused, reset
        image.settings()[CI::DoorOpenTimeRL1] = 42;

        const QByteArray csv = UsersCsv::write(image, codec_);
        // Door rights 0x05 appear as 1,0, without the extra bit. The user has no device, and the
        // untouched device code is written as ten F digits. Quotes within the description are
        // doubled.
        QVERIFY(
            csv.startsWith("slot,user valid,door 1,door 2,user code,device valid,device type,device code,"
                           "description\r\n1,1,1,0,1234,0,0,FFFFFFFFFF,\"Front desk, \"\"north\"\"\"\r\n"));
        // One header and three users, in slots 1, 77 and 500. Slot 10, whose valid byte is 0, gets
        // no row.
        QCOMPARE(csv.count("\r\n"), 4);

        const auto same = UsersCsv::read(csv, image, codec_, messages_);
        QVERIFY(same.errors.empty());
        QCOMPARE(same.rows, 3);
        // Equality of the whole image includes the hidden door bit, the byte behind the terminator
        // and the settings, none of which are in the file.
        QVERIFY(same.image == image);

        // Into an empty image: the same users as the file says them.
        const auto fresh = UsersCsv::read(csv, ControllerImage(), codec_, messages_);
        QVERIFY(fresh.errors.empty());
        // The images themselves would differ in those hidden bytes, so the comparison is made on
        // what each one exports.
        QCOMPARE(UsersCsv::write(fresh.image, codec_), csv);
        QCOMPARE(fresh.image.settings()[CI::DoorOpenTimeRL1], 10); // settings are not the file's
    }

    // As a spreadsheet saves it: byte-order mark, ";", CR LF, quotes with the separator inside.
    void spreadsheetFile() {
        // The header is accepted in mixed case, the blank line is skipped without counting as a
        // row, and the device code may use small letters. The line break inside the quotes belongs
        // to the description and is stored as a single LF.
        const QByteArray csv = "\xEF\xBB\xBF"
                               "Slot;User Valid;Door 1;Door 2;User Code;Device Valid;Device Type;Device Code;"
                               "Description\r\n"
                               "12;1;0;1;4711;1;1;01a1b2c3d4;\"Smith; John \"\"Jack\"\"\"\r\n"
                               "\r\n"
                               "13;0;0;0;;0;0;;\"two\r\nlines\"\r\n";
        const auto result = UsersCsv::read(csv, ControllerImage(), codec_, messages_);
        // The message may be evaluated even when the check holds, so it must not touch errors[0]
        // of an empty list.
        QVERIFY2(result.errors.empty(),
                 qPrintable(result.errors.empty() ? QString() : result.errors[0].text));
        QCOMPARE(result.rows, 2);
        const auto r = result.image.row(11);
        QCOMPARE(r[CI::UserValid], CI::ValidMarker);
        QCOMPARE(r[CI::DoorRights], uint8_t(0x02));
        QCOMPARE(UnpackDigits(r.subspan(CI::UserCode, CI::UserCodeWidth)), QStringLiteral("4711"));
        QCOMPARE(HexText(r.subspan(CI::DeviceCode, CI::DeviceCodeWidth)), QStringLiteral("01A1B2C3D4"));
        // Built from a pointer alone, the QByteArray reads up to the first zero byte, so this also
        // checks that the import ends the text.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.data() + CI::Description)),
                 QByteArray("Smith; John \"Jack\""));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(result.image.row(12).data() + CI::Description)),
                 QByteArray("two\nlines"));
    }

    // Every error of the file, each with its line; nothing is applied then.
    void everyErrorWithItsLine() {
        const QByteArray csv = "slot,user valid,door 1,door 2,user code,device valid,device type,device code,"
                               "description\n"
                               "0,1,0,0,12,0,0,,a\n"             // 2: slot
                               "5,1,0,0,12,0,0,,a\n"             // 3: fine
                               "5,1,0,0,12,0,0,,a\n"             // 4: twice
                               "6,yes,0,0,12,0,0,,a\n"           // 5: flag
                               "7,1,0,0,12a,0,0,,a\n"            // 6: code
                               "8,1,0,0,7,0,0,,a\n"              // 7: one digit
                               "9,1,0,0,1234567,0,0,,a\n"        // 8: seven digits
                               "10,1,0,0,12,0,300,,a\n"          // 9: device type
                               "11,1,0,0,12,0,1,12345,a\n"       // 10: device code
                               "12,1,0,0,12,0,0,,\xE2\x82\xAC\n" // 11: not in code page 1251? (it is: 0x88)
                               "13,1,0,0,12,0,0,,\xE2\x9C\x93\n" // 12: a check mark is not
                               "14,1,0,0,12,0,0,\n"              // 13: columns
                               "15,1,0,0,12,0,0,," +
                               QByteArray(80, 'x') +
                               "\n"                              // 14: too long
                               "16,1,0,0,12,1,1,12345678ZZ,a\n"; // 15: letters past F are no hex digits
        ControllerImage image;
        const auto result = UsersCsv::read(csv, image, codec_, messages_);
        QStringList lines;
        for (const auto& e : result.errors)
            lines << e.text;
        // The hint is expected just where digits are missing: a code of one digit and a device
        // code of five. "12345678ZZ" has its ten characters, so its message goes without it.
        const QString zeros =
            QStringLiteral("; a spreadsheet may have dropped its leading zeros: format the column as text");
        const QStringList expected{
            QStringLiteral("Line 2: slot \"0\" is not a number from 1 to 500"),
            QStringLiteral("Line 4: slot 5 is listed twice (first on line 3)"),
            QStringLiteral("Line 5: user valid must be 1 or 0, not \"yes\""),
            QStringLiteral("Line 6: user code \"12a\" is not up to six digits"),
            QStringLiteral("Line 7: user code \"7\" has one digit; a code needs at least two") + zeros,
            QStringLiteral("Line 8: user code \"1234567\" is not up to six digits"),
            QStringLiteral("Line 9: device type \"300\" is not a number from 0 to 255"),
            QStringLiteral("Line 10: device code \"12345\" is not ten hexadecimal digits") + zeros,
            QStringLiteral("Line 12: the description holds \"\u2713\", which code page 1251 cannot hold"),
            QStringLiteral("Line 13: 8 columns instead of 9"),
            QStringLiteral("Line 14: the description has 80 characters; at most 79 fit"),
            QStringLiteral("Line 15: device code \"12345678ZZ\" is not ten hexadecimal digits"),
        };
        // Comparing the full list fixes the order by line as well, and would catch an extra
        // message for a line already reported.
        QCOMPARE(lines, expected);
        // The two correct rows do not count either.
        QCOMPARE(result.rows, 0);
    }

    void headerAndQuotes() {
        // Collects the error texts of one file read into a new image, so each case below is a
        // single comparison.
        auto errorsOf = [this](const QByteArray& csv) {
            QStringList lines;
            for (const auto& e : UsersCsv::read(csv, ControllerImage(), codec_, messages_).errors)
                lines << e.text;
            return lines;
        };
        // One error and no more: with a wrong header the row below it is not judged.
        QCOMPARE(
            errorsOf("slot,code\n1,12\n"),
            QStringList{QStringLiteral("Line 1: The first line must name the columns: slot, user valid, door "
                                       "1, door 2, user code, device valid, device type, device code, "
                                       "description")});
        QCOMPARE(errorsOf(QByteArray()).size(), 1);
        // The open quote swallows the line break and runs to the end of the file, but the error
        // names the line where it began.
        QCOMPARE(errorsOf("slot,user valid,door 1,door 2,user code,device valid,device type,device code,"
                          "description\n3,1,0,0,12,0,0,,\"open\n"),
                 QStringList{QStringLiteral("Line 2: a quote opened here is never closed")});
    }
};

QTEST_GUILESS_MAIN(TestUsersCsv)
#include "tst_users_csv.moc"

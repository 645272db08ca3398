/*
 * Checks how two controller images are compared and put into words. The data-driven test takes one
 * starting image, copies it, lets the row's change function alter the copy, and expects exactly
 * one difference holding a slot, a field name and both values as text. Differences in user records
 * carry the slot number, counted from 1, while those in the settings block carry slot 0. Two
 * further tests cover identical images and the order in which several differences are listed.
 */
#include "ansi_codec.h"
#include "image_comparison.h"

#include <QTest>
#include <functional>

using CI = ControllerImage;
using IC = ImageComparison;
using Change = std::function<void(ControllerImage&)>;
// QTest::addColumn and QFETCH carry a row's values through Qt's meta-type system, so the
// std::function type is declared to it here.
Q_DECLARE_METATYPE(Change)

namespace {

// Each label is a plain prefix plus the number compare() passes in. An expected "setting 4"
// therefore names the enum value of the field, and "byte 40" the offset in the settings block,
// with no dependence on display wording.
IC::Words words() {
    IC::Words w;
    w.settingLabel = [](IC::SettingField f) { return QStringLiteral("setting %1").arg(int(f)); };
    w.userModeName = [](int mode) { return QStringLiteral("mode %1").arg(mode); };
    w.otherSetting = [](int offset) { return QStringLiteral("byte %1").arg(offset); };
    return w;
}

// Slot 5 holds a user with a tag and a description.
ControllerImage base() {
    ControllerImage image;
    // Rows count from 0 and slots from 1, so row 4 is the slot 5 of the expected results.
    auto r = image.row(4);
    r[CI::UserValid] = CI::ValidMarker;
    r[CI::DoorRights] = 1;
    PackDigits(r.subspan(CI::UserCode, CI::UserCodeWidth), QStringLiteral("1234"), 4);
    r[CI::DeviceValid] = CI::ValidMarker;
    r[CI::DeviceType] = CI::DeviceAccessTag;
    const uint8_t tag[] = {0x01, 0xA1, 0xB2, 0xC3, 0xD4};
    std::copy(std::begin(tag), std::end(tag), r.begin() + CI::DeviceCode);
    const QByteArray text("Front desk");
    // Only the ten characters are copied. The text ends after them because of what a new image
    // already holds there.
    std::copy(text.begin(), text.end(), r.begin() + CI::Description);
    return image;
}

} // namespace

class TestImageComparison : public QObject {
    Q_OBJECT
private slots:
    void equalImagesHaveNoDifferences() {
        const ControllerImage a = base();
        QVERIFY(IC::compare(a, a, AnsiCodec(1252), words()).empty());
    }

    // One field of each kind changed on the other side: one line, in words, with both values.
    void eachFieldInWords_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        const auto row = [](ControllerImage& i) { return i.row(4); };
        // 0xFF differs from the valid marker and so reads as unticked; the rest of the record
        // stays as it was.
        QTest::newRow("user valid") << Change([&](CI& i) { row(i)[CI::UserValid] = 0xFF; }) << 5
                                    << "User Valid"
                                    << "Ticked"
                                    << "Not ticked";
        QTest::newRow("door 1") << Change([&](CI& i) { row(i)[CI::DoorRights] = 0; }) << 5 << "Door 1"
                                << "Ticked"
                                << "Not ticked";
        // 3 sets bit 1 and keeps bit 0 as base() set it, so Door 2 is the one field that differs.
        QTest::newRow("door 2") << Change([&](CI& i) { row(i)[CI::DoorRights] = 3; }) << 5 << "Door 2"
                                << "Not ticked"
                                << "Ticked";
        QTest::newRow("user code") << Change([&](CI& i) {
            PackDigits(row(i).subspan(CI::UserCode, CI::UserCodeWidth), QStringLiteral("98765"), 5);
        }) << 5 << "User Code"
                                   << "1234"
                                   << "98765";
        QTest::newRow("device type") << Change([&](CI& i) { row(i)[CI::DeviceType] = CI::DeviceRadioKey; })
                                     << 5 << "Device Type"
                                     << "Access Tag"
                                     << "Radio Key";
        // Only the last of the five bytes changes, D4 to D5, yet both sides show the whole code.
        QTest::newRow("device code") << Change([&](CI& i) { row(i)[CI::DeviceCode + 4] = 0xD5; }) << 5
                                     << "Device Code"
                                     << "01A1B2C3D4"
                                     << "01A1B2C3D5";
        QTest::newRow("description") << Change([&](CI& i) { row(i)[CI::Description + 6] = 'D'; }) << 5
                                     << "Description"
                                     << "Front desk"
                                     << "Front Desk";
        // base() leaves row 9 alone, so a new image supplies the expected hex text of our side,
        // and a new image with the same edit supplies theirs. The whole record is shown, not just
        // the byte that changed.
        QTest::newRow("record byte the table does not show")
            << Change([](CI& i) { i.row(9)[CI::DeviceType] = 7; }) << 10 << "Hidden record bytes"
            << HexText(ControllerImage().row(9).first(CI::RecordSize)) << [] {
                   ControllerImage i;
                   i.row(9)[CI::DeviceType] = 7;
                   return HexText(i.row(9).first(CI::RecordSize));
               }();
        QTest::newRow("door open time")
            << Change([](CI& i) { i.settings()[CI::DoorOpenTimeRL2] = 25; }) << 0 << "setting 1"
            << "10"
            << "25";
        QTest::newRow("relay inverted")
            << Change([](CI& i) { i.settings()[CI::Rl1Inverted] = 1; }) << 0 << "setting 4"
            << "Not ticked"
            << "Ticked";
        // 0x04 is bit 2, the third reader. Adding 2 to Reader1RL2 finds its field only while the
        // reader fields of a relay follow one another in SettingField.
        QTest::newRow("reader 3 of relay 2")
            << Change([](CI& i) { i.settings()[CI::ProxReadersRL2] = 0x04; }) << 0
            << QStringLiteral("setting %1").arg(int(IC::Reader1RL2) + 2) << "Not ticked"
            << "Ticked";
        // The last reader of relay 1 and the first of relay 2: each in its own byte.
        QTest::newRow("reader 4 of relay 1")
            << Change([](CI& i) { i.settings()[CI::ProxReadersRL1] = 0x07; }) << 0 // all four at first
            << QStringLiteral("setting %1").arg(int(IC::Reader4RL1)) << "Ticked"
            << "Not ticked";
        QTest::newRow("reader 1 of relay 2")
            << Change([](CI& i) { i.settings()[CI::ProxReadersRL2] = 0x01; }) << 0
            << QStringLiteral("setting %1").arg(int(IC::Reader1RL2)) << "Not ticked"
            << "Ticked";
        QTest::newRow("user mode") << Change([](CI& i) { i.settings()[CI::UserMode] = 3; }) << 0
                                   << QStringLiteral("setting %1").arg(int(IC::UserMode)) << "mode 0"
                                   << "mode 3";
        // A new image has no master code, and that shows as empty text, not as zeros.
        QTest::newRow("master code") << Change([](CI& i) {
            PackDigits(i.settings().subspan(CI::MasterCode, CI::CodeWidth), QStringLiteral("4321"), 4);
        }) << 0 << QStringLiteral("setting %1").arg(int(IC::MasterCode))
                                     << ""
                                     << "4321";
        // Offset 40 has no label of its own, so its name comes from otherSetting() and its values
        // appear as two hex digits.
        QTest::newRow("a byte no field shows")
            << Change([](CI& i) { i.settings()[40] = 0x3C; }) << 0 << "byte 40"
            << "00"
            << "3C";
    }
    void eachFieldInWords() {
        QFETCH(Change, change);
        QFETCH(int, slot);
        QFETCH(QString, field);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        const ControllerImage a = base();
        ControllerImage b = a;
        change(b);
        const auto differences = IC::compare(a, b, AnsiCodec(1252), words());
        // This has to precede the next check: a failing QCOMPARE leaves the test, so
        // differences[0] is never read from an empty list.
        QCOMPARE(differences.size(), size_t(1));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(differences[0], (ImageDifference{slot, field, ours, theirs}));
    }

    void severalDifferencesInSlotOrderSettingsLast() {
        const ControllerImage a = base();
        ControllerImage b = a;
        // The edits run settings, slot 500, slot 1, the reverse of the expected result, so the
        // order found cannot simply be the order of editing.
        b.settings()[CI::DoorOpenTimeRL1] = 3;
        b.row(499)[CI::UserValid] = CI::ValidMarker;
        b.row(0)[CI::DoorRights] = 2;
        const auto d = IC::compare(a, b, AnsiCodec(1252), words());
        QCOMPARE(d.size(), size_t(3));
        QCOMPARE(d[0].slot, 1);
        QCOMPARE(d[1].slot, 500);
        // The settings come last although their slot number 0 is the lowest; a plain sort by slot
        // would fail here.
        QCOMPARE(d[2].slot, 0);
    }
};

QTEST_GUILESS_MAIN(TestImageComparison)
#include "tst_image_comparison.moc"

// The site's people list: written from several controllers' images, read
// back, and planned against one controller slot by slot.
#include "ansi_codec.h"
#include "message_ids.h"
#include "message_table.h"
#include "people_list.h"

#include <QTest>

namespace {

using CI = ControllerImage;
using Kind = PeopleList::SlotPlan::Kind;

// Fills one slot, counted from 1, as a valid user. In doors, bit 0 is door 1 and bit 1 is door 2,
// so 0x03 opens both. An empty code or description is allowed. No terminator is written after the
// description, so the slot should be one that fresh() has left empty.
void put(ControllerImage& image, int slot, const QString& code, const QString& description, int doors,
         bool device = false) {
    auto r = image.row(slot - 1);
    r[CI::UserValid] = CI::ValidMarker;
    r[CI::DoorRights] = uint8_t(doors);
    PackDigits(r.subspan(CI::UserCode, CI::UserCodeWidth), code, CI::UserCodeWidth);
    const QByteArray bytes = description.toLatin1();
    std::copy(bytes.begin(), bytes.end(), r.begin() + CI::Description);
    if (device) {
        r[CI::DeviceValid] = CI::ValidMarker;
        r[CI::DeviceType] = CI::DeviceAccessTag;
        // The bytes run 0x10, 0x11, 0x12 and so on. As they all differ, a device code that was
        // shifted or partly overwritten would show up in a comparison.
        for (int i = 0; i < CI::DeviceCodeWidth; ++i)
            r[CI::DeviceCode + i] = uint8_t(0x10 + i);
    }
}

// Starts from the state ResetImage() sets, so that the slots a test fills with put() are the only
// people in the image.
ControllerImage fresh() {
    ControllerImage image;
    image.ResetImage();
    return image;
}

} // namespace

// Tests the people list in three steps: write() merges the images of several controllers into one
// CSV, read() parses such a file against the names of the site, and plan() works out what one
// controller's image would become. Reading and planning report problems as error entries with a
// text, so the tests check that list before they rely on the result.
class TestPeopleList : public QObject {
    Q_OBJECT
    MessageTable messages_;
    // A reference to the codec that standard() hands out; this class does not own it.
    const AnsiCodec& codec_ = AnsiCodec::standard();
    const QStringList site_{QStringLiteral("Main entrance"), QStringLiteral("Garage")};

    // Reads against the two controllers of site_, so a column naming another controller is an
    // error.
    PeopleList::Parsed parse(const QByteArray& csv) {
        return PeopleList::read(csv, site_, codec_, messages_);
    }

private slots:
    // One row a person across the controllers; read back as it was written.
    void writtenAndReadBack() {
        // Image a belongs to "Main entrance" and b to "Garage": write() pairs names and images by
        // position.
        ControllerImage a = fresh(), b = fresh();
        put(a, 1, QStringLiteral("1234"), QStringLiteral("Anna"), 0x03);
        put(b, 7, QStringLiteral("1234"), QStringLiteral("Anna"), 0x02);
        put(b, 8, QString(), QStringLiteral("Cleaner, night"), 0x01);
        b.row(9)[CI::DeviceValid] = CI::ValidMarker; // a tag alone names no one
        const QByteArray csv = PeopleList::write(site_, {a, b}, codec_);
        // Anna has slot 1 in one image and slot 7 in the other, yet gets one row, as code and
        // description agree. Her doors 0x03 and 0x02 become 1,1 and 0,1. The cleaner is known to
        // Garage alone, so the Main entrance columns hold 0,0, and the comma in the description
        // forces the quotes.
        QCOMPARE(csv, QByteArray("description,user code,Main entrance: door 1,Main entrance: door 2,"
                                 "Garage: door 1,Garage: door 2\r\n"
                                 "Anna,1234,1,1,0,1\r\n"
                                 "\"Cleaner, night\",,0,0,1,0\r\n"));
        const PeopleList::Parsed parsed = parse(csv);
        QVERIFY(parsed.errors.empty());
        QCOMPARE(parsed.controllers, site_);
        QCOMPARE(parsed.people.size(), size_t(2));
        QCOMPARE(parsed.people[1].description, QStringLiteral("Cleaner, night"));
        // The doors of a person are indexed like the controllers: 1 is Garage, 0 is Main entrance.
        QVERIFY(parsed.people[1].doors[1].door1 && !parsed.people[1].doors[0].any());
    }

    // Matched by code, then by description; a newcomer in the lowest free
    // slot; those the list does not name stay unless removal is ticked; a
    // device is never written.
    void plannedSlotBySlot() {
        ControllerImage image = fresh();
        put(image, 1, QStringLiteral("1111"), QStringLiteral("Old name"), 0x01, true);
        put(image, 2, QString(), QStringLiteral("Bob"), 0x01);
        put(image, 4, QStringLiteral("4444"), QStringLiteral("Gone"), 0x03);
        image.row(4)[CI::DeviceValid] = CI::ValidMarker; // slot 5: a tag alone
        // Each row takes a different path. 1111 finds slot 1 by code; 2222 is on no slot, so "bob"
        // finds "Bob" by description, ignoring case; Carol matches nothing and gets slot 3. Dave
        // is new too but may open no door, so no entry is expected for him.
        const PeopleList::Parsed list =
            parse("description,user code,Main entrance: door 1,Main entrance: door 2\r\n"
                  "New name,1111,1,1\r\n"
                  "bob,2222,1,0\r\n"
                  "Carol,3333,0,1\r\n"
                  "Dave,5555,0,0\r\n");
        QVERIFY(list.errors.empty());
        // Both passes plan from the same image, and the result is returned in plan.image, so the
        // second pass does not see the first one's changes.
        for (const bool remove : {false, true}) {
            const PeopleList::Plan plan = PeopleList::plan(list, 0, image, remove, codec_, messages_);
            QVERIFY(plan.errors.empty());
            QStringList seen;
            for (const auto& e : plan.entries)
                seen << QStringLiteral("%1 %2 %3").arg(e.slot).arg(int(e.kind)).arg(e.description);
            // Slot 5 has no entry, since a tag alone is not a person. The setting of remove alters
            // just the kind of the entry for slot 4.
            QCOMPARE(seen,
                     (QStringList{
                         QStringLiteral("1 %1 New name").arg(int(Kind::Changed)),
                         QStringLiteral("2 %1 bob").arg(int(Kind::Changed)),
                         QStringLiteral("3 %1 Carol").arg(int(Kind::Added)),
                         QStringLiteral("4 %1 Gone").arg(int(remove ? Kind::Removed : Kind::NotListed))}));
            const auto r1 = plan.image.row(0);
            QCOMPARE(UnpackDigits(r1.subspan(CI::UserCode, CI::UserCodeWidth)), QStringLiteral("1111"));
            QCOMPARE(DescriptionText(r1, codec_), QStringLiteral("New name"));
            QCOMPARE(int(r1[CI::DoorRights]), 0x03);
            // The range runs from DeviceValid up to but not including Description, which covers
            // the device fields lying between the two.
            QVERIFY(std::equal(r1.begin() + CI::DeviceValid, r1.begin() + CI::Description,
                               image.row(0).begin() + CI::DeviceValid)); // the device as it was
            QCOMPARE(UnpackDigits(plan.image.row(1).subspan(CI::UserCode, CI::UserCodeWidth)),
                     QStringLiteral("2222"));
            // Carol's "0,1" leaves bit 0 clear and sets bit 1, giving 0x02.
            QCOMPARE(int(plan.image.row(2)[CI::DoorRights]), 0x02);
            QCOMPARE(plan.image.row(3)[CI::UserValid] == CI::ValidMarker, !remove);
            QCOMPARE(plan.image.row(4)[CI::DeviceValid], CI::ValidMarker); // never touched
            // Carol is the one added, slots 1 and 2 are the two changed. Someone who is merely not
            // listed does not count as removed.
            QVERIFY(
                PeopleList::summary(plan, messages_)
                    .startsWith(
                        QStringLiteral("Main entrance: added 1, changed 2, removed %1").arg(remove ? 1 : 0)));
        }
    }

    void aFullControllerSaysWhoFoundNoSlot() {
        ControllerImage image = fresh();
        // The codes run from 100001 upward: six digits, all different, and none equal to Eve's 77,
        // so she cannot match a slot and needs a free one.
        for (int slot = 1; slot <= CI::UserCount; ++slot)
            put(image, slot, QString::number(100000 + slot), QString(), 0x01);
        const PeopleList::Parsed list =
            parse("description,user code,Main entrance: door 1,Main entrance: door 2\r\nEve,77,1,0\r\n");
        const PeopleList::Plan plan = PeopleList::plan(list, 0, image, false, codec_, messages_);
        QCOMPARE(plan.errors.size(), size_t(1));
        QVERIFY2(plan.errors[0].text.contains(QStringLiteral("no free slot for Eve (77)")),
                 qPrintable(plan.errors[0].text));
        // With an error in the plan, the image comes back as it went in.
        QCOMPARE(plan.image, image);
    }

    void badFilesAreRefusedInWords_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("said");
        const QByteArray head = "description,user code,Main entrance: door 1,Main entrance: door 2\r\n";
        QTest::newRow("no such controller")
            << QByteArray("description,user code,Cellar: door 1,Cellar: door 2\r\n")
            << QStringLiteral("Line 1: no controller of this site is named Cellar");
        QTest::newRow("not a people list") << QByteArray("slot,user valid\r\n")
                                           << QStringLiteral("Line 1: The first line must name the columns");
        QTest::newRow("a door neither 1 nor 0")
            << head + "Anna,1234,yes,0\r\n"
            << QStringLiteral("Line 2: Main entrance: door 1 must be 1 or 0");
        // The names differ, Anna and Anne, but the shared code 1234 is enough to make the second
        // row a duplicate.
        QTest::newRow("twice") << head + "Anna,1234,1,0\r\nAnne,1234,0,1\r\n"
                               << QStringLiteral("Line 3: Anne (1234) is listed twice: also on line 2");
        QTest::newRow("nobody") << head + ",,1,0\r\n"
                                << QStringLiteral("Line 2: a person needs a description or a user code");
        QTest::newRow("letters in a code")
            << head + "Anna,12a4,1,0\r\n"
            << QStringLiteral("Line 2: user code \"12a4\" is not up to six digits");
    }
    void badFilesAreRefusedInWords() {
        QFETCH(QByteArray, csv);
        QFETCH(QString, said);
        const PeopleList::Parsed parsed = parse(csv);
        // Checked first because front() on an empty list is undefined.
        QVERIFY(!parsed.errors.empty());
        QVERIFY2(parsed.errors.front().text.startsWith(said), qPrintable(parsed.errors.front().text));
    }
};

QTEST_GUILESS_MAIN(TestPeopleList)
#include "tst_people_list.moc"

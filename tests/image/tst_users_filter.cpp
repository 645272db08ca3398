/*
 * Checks which slots the users table lists. isUsed() looks for a sign of content in a row, and
 * matches() combines that test with a search in the description, decoded with the site's codec.
 * Rows are counted from 0 here.
 */
#include "ansi_codec.h"
#include "users_filter.h"

#include <QTest>

using CI = ControllerImage;

class TestUsersFilter : public QObject {
    Q_OBJECT
private slots:
    // What makes a slot "used": any one thing set; a reset or untouched row is empty.
    void usedSlots() {
        ControllerImage image;
        QVERIFY(!UsersFilter::isUsed(image, 0));
        image.row(1)[CI::UserValid] = CI::ValidMarker;
        image.row(2)[CI::DeviceValid] = CI::ValidMarker;
        PackDigits(image.row(3).subspan(CI::UserCode, CI::UserCodeWidth), QStringLiteral("12"), 2);
        image.row(4)[CI::Description] = 'x';
        image.row(5)[CI::UserValid] = 0xFF; // unticked by the table
        image.row(6)[CI::DoorRights] = 0x01;
        image.row(7)[CI::DoorRights] = 0x04; // a bit the table does not show
        image.row(8)[CI::DoorRights] = 0x02; // Door 2 alone
        // One sign of content is enough. Rows 5 and 7 stay unused because 0xFF is not the valid
        // marker and 0x04 is neither door's bit.
        for (int row : {1, 2, 3, 4, 6, 8})
            QVERIFY(UsersFilter::isUsed(image, row));
        QVERIFY(!UsersFilter::isUsed(image, 5));
        QVERIFY(!UsersFilter::isUsed(image, 7));
    }

    void matchesInTheSiteCodePage() {
        ControllerImage image;
        const AnsiCodec codec(1251);
        const QByteArray text = codec.encode(QStringLiteral("Склад Север"));
        std::copy(text.begin(), text.end(), image.row(7).begin() + CI::Description);
        // Small "север" finds "Север", so case is ignored for Cyrillic too.
        QVERIFY((UsersFilter{QStringLiteral("север"), false}.matches(image, 7, codec)));
        QVERIFY(!(UsersFilter{QStringLiteral("юг"), false}.matches(image, 7, codec)));
        // Blanks alone search for nothing, so row 7 passes for being used; row 8 below is empty
        // and is left out.
        QVERIFY((UsersFilter{QStringLiteral("  "), true}.matches(image, 7, codec)));
        QVERIFY(!(UsersFilter{QString(), true}.matches(image, 8, codec)));
        QVERIFY(!UsersFilter{}.active());
    }
};

QTEST_GUILESS_MAIN(TestUsersFilter)
#include "tst_users_filter.moc"

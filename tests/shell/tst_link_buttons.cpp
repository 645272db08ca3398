// The window's link controls in every state of the link, as one table.
#include "link_buttons.h"

#include <QTest>

using A = TransferEngine::Activity;
using B = LinkButtons;

// QTest keeps table cells as QVariant, so the enum has to be a known metatype before it can be a
// column.
Q_DECLARE_METATYPE(TransferEngine::Activity)

class TestLinkButtons : public QObject {
    Q_OBJECT

private slots:
    // enabled: Start Stop Setup Upload Download Default New, as 1 (on), 0 (off), - (left as it was);
    // down: Upload Download Default.
    void controlsInEachState_data() {
        QTest::addColumn<bool>("started");
        QTest::addColumn<A>("activity");
        QTest::addColumn<bool>("downloadable");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("down");
        QTest::addColumn<int>("colour");
        // The colours travel as int, which needs no metatype of its own; the test casts
        // view.progress the same way before comparing.
        const int keep = int(B::Colour::Keep), blue = int(B::Colour::Blue), red = int(B::Colour::Red);
        // Read by position: Start on, Stop off, Setup on, Upload and Download left as they were,
        // Default off, New on.
        QTest::newRow("stopped") << false << A::Idle << true << "101--01"
                                 << "000" << keep;
        QTest::newRow("started, nothing to write") << true << A::Idle << false << "0101011"
                                                   << "000" << keep;
        QTest::newRow("started, image to write") << true << A::Idle << true << "0101111"
                                                 << "000" << keep;
        QTest::newRow("uploading") << true << A::Uploading << true << "0101000"
                                   << "100" << blue;
        QTest::newRow("reading back") << true << A::ReadingBack << true << "0101000"
                                      << "100" << blue;
        // While the question is open the button is already down, but nothing is turned off and the
        // meter keeps its colour; both change once the download itself runs.
        QTest::newRow("download question") << true << A::ConfirmingDownload << true << "0101111"
                                           << "010" << keep;
        QTest::newRow("downloading") << true << A::Downloading << true << "0100100"
                                     << "010" << red;
        // Download is off here because this row has nothing to write, not because of the question;
        // the next row has an image and shows it on.
        QTest::newRow("reset question") << true << A::ConfirmingReset << false << "0101011"
                                        << "001" << keep;
        QTest::newRow("reset pending") << true << A::Resetting << true << "0101111"
                                       << "001" << keep;
        // A stop ends every transfer: nothing stays down.
        QTest::newRow("stopped while downloading") << false << A::Downloading << true << "101--01"
                                                   << "000" << keep;
    }
    void controlsInEachState() {
        QFETCH(bool, started);
        QFETCH(A, activity);
        QFETCH(bool, downloadable);
        QFETCH(QString, enabled);
        QFETCH(QString, down);
        QFETCH(int, colour);
        const B::View view = B::of(started, activity, downloadable);
        QString shownEnabled;
        // The characters are appended in the order of view.enabled, so a changed order of the
        // controls there would shift the columns of the expected strings.
        for (const B::Enable e : view.enabled)
            shownEnabled += e == B::Enable::Keep ? u'-' : e == B::Enable::On ? u'1' : u'0';
        QCOMPARE(shownEnabled, enabled);
        QString shownDown;
        // The order of this list must match the three digits of the "down" column: "010" means
        // that Download alone is down.
        for (const B::Control c : {B::Upload, B::Download, B::Default})
            shownDown += view.down[size_t(c)] ? u'1' : u'0';
        QCOMPARE(shownDown, down);
        QCOMPARE(int(view.progress), colour);
    }
};

QTEST_GUILESS_MAIN(TestLinkButtons)
#include "tst_link_buttons.moc"

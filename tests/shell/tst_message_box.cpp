/*
 * Drives a ProgramMessageBox through its real modal loop and checks both what it shows and what
 * ShowMessageBox returns. Each test queues an action with whenShown and then calls ShowMessageBox,
 * which blocks until that action presses a button or closes the box. Where the look of the box
 * matters, the action copies it into locals of the test, and these are compared once the call has
 * returned. The action must be queued before the call and must end the box, or the test would wait
 * there for good.
 */
#include "message_table.h"
#include "program_message_box.h"
#include "tbutton.h"
#include "tmemo.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

// Runs `act` on the box once it is up, while ShowMessageBox waits in its modal loop.
void whenShown(std::function<void(ProgramMessageBox*)> act) {
    // The zero delay only posts the action: it runs when an event loop next turns, which is the
    // one inside ShowMessageBox. By then whenShown has returned, so `act` is captured by value.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<ProgramMessageBox*>(QApplication::activeModalWidget());
        // A failed check returns from this lambda only, so `act` never gets a null box.
        QVERIFY(box);
        act(box);
    });
}

// Gives each visible button as caption@x, such as "Yes@55", with x counted from the left of its
// parent. A child of a hidden window is not visible either, so this has to be called while the box
// is up.
QStringList visibleCaptions(ProgramMessageBox* box) {
    QStringList out;
    for (TButton* b : {box->btnYes, box->btnYes1, box->btnNo, box->btnNo1, box->btnCancel, box->btnOK})
        if (b->isVisible())
            out << QStringLiteral("%1@%2").arg(b->text()).arg(b->x());
    // Sorted by text, not by place: "Cancel@265" comes before "No@160". Expected lists must be
    // written in that order.
    out.sort();
    return out;
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void buttonsReturnTheirResults_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << 3 << "btnYes" << 6;
        QTest::newRow("no is like OK") << 3 << "btnNo" << 1;
        QTest::newRow("cancel") << 3 << "btnCancel" << 2;
        // An empty name stands for closing the window itself, which must count as Cancel: 2.
        QTest::newRow("close box") << 3 << "" << 2;
        QTest::newRow("ok") << 0x10 << "btnOK" << 1;
        QTest::newRow("pair yes") << 0x34 << "btnYes1" << 6;
        QTest::newRow("pair no") << 4 << "btnNo1" << 1;
        QTest::newRow("retry of retry-cancel") << 5 << "btnYes" << 6;
    }
    void buttonsReturnTheirResults() {
        QFETCH(int, style);
        QFETCH(QString, press);
        QFETCH(int, result);
        MessageTable table;
        ProgramMessageBox box(table);
        // `press` is looked up as an object name, so the strings in the data rows must match the
        // names the buttons carry.
        whenShown([press](ProgramMessageBox* b) {
            if (press.isEmpty())
                b->close();
            else
                QTest::mouseClick(b->findChild<TButton*>(press), Qt::LeftButton);
        });
        QCOMPARE(box.ShowMessageBox(QStringLiteral("Text"), QStringLiteral("Query"), uint8_t(style)), result);
    }

    void showsTextCaptionAndOnlyTheLayoutsButtons() {
        MessageTable table;
        ProgramMessageBox box(table);
        QStringList first, second;
        QString caption;
        QStringList lines;
        whenShown([&](ProgramMessageBox* b) {
            first = visibleCaptions(b);
            caption = b->windowTitle();
            lines = b->memMessage->lines();
            b->btnYes->click();
        });
        // The same box is shown twice with different layouts, so the second list also proves that
        // the three buttons of style 3 are gone when style 4 shows its pair.
        box.ShowMessageBox(QStringLiteral("one\n\ntwo"), QStringLiteral("Warning!!"), 3);
        whenShown([&](ProgramMessageBox* b) {
            second = visibleCaptions(b);
            b->btnNo1->click();
        });
        box.ShowMessageBox(QStringLiteral("again"), QStringLiteral("Query"), 4);
        QCOMPARE(caption, QStringLiteral("Warning!!"));
        QCOMPARE(lines, (QStringList{"one", "", "two"}));
        // Neighbouring buttons are 105 apart in both layouts: 55, 160, 265 for three and 113, 218
        // for two.
        QCOMPARE(first, (QStringList{"Cancel@265", "No@160", "Yes@55"}));
        QCOMPARE(second, (QStringList{"No@218", "Yes@113"}));
    }

    // A long message, even the first a fresh box shows, makes the box taller:
    // every line is in view, with no scroll bar.
    void aLongMessageIsShownWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one long paragraph")
            << MessageTable().MessageText(Msg::SiteStoreDamaged, {"VX3.CF", "its login list is "
                                                                            "shorter than its records"});
        // Forty x's, each replaced by "word ", make one line of 200 characters that has to wrap,
        // after two short lines and an empty one.
        QTest::newRow("lines and a long one")
            << QStringLiteral("first\nsecond\n\n") +
                   QString(40, u'x').replace(QStringLiteral("x"), QStringLiteral("word "));
    }
    void aLongMessageIsShownWhole() {
        QFETCH(QString, text);
        MessageTable table;
        ProgramMessageBox box(table);
        // Starts at -1 so that an action that never ran cannot pass for a scroll range of 0.
        int scrollRange = -1;
        int boxHeight = 0;
        whenShown([&](ProgramMessageBox* b) {
            scrollRange = b->memMessage->verticalScrollBar()->maximum();
            boxHeight = b->height();
            b->btnOK->click();
        });
        box.ShowMessageBox(text, QStringLiteral("Error"), 0);
        QCOMPARE(scrollRange, 0);
        QVERIFY(boxHeight > 87);
    }

    // In a right-to-left language the box is mirrored: Yes right of No of Cancel;
    // its text is readable, not greyed out.
    void mirroredForRightToLeftAndTextInFullColour() {
        MessageTable table;
        ProgramMessageBox box(table);
        QStringList mirrored;
        QApplication::setLayoutDirection(Qt::RightToLeft);
        whenShown([&](ProgramMessageBox* b) {
            mirrored = visibleCaptions(b);
            QVERIFY(b->memMessage->isEnabled()); // a disabled memo greys its text
            // Drawn in the palette's text colour: the darkest pixel of the words is it.
            const QImage drawn =
                b->grab(QRect(b->memMessage->mapTo(b, QPoint(0, 0)), b->memMessage->size())).toImage();
            // 255 is the highest lightness, so the first darker pixel replaces it.
            int darkest = 255;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    darkest = std::min(darkest, drawn.pixelColor(x, y).lightness());
            const int text = b->palette().color(QPalette::Active, QPalette::Text).lightness();
            // Thin anti-aliased strokes may not reach the exact text colour, hence the margin: for
            // black text, lightness 0, the darkest pixel must be below 40.
            QVERIFY2(qAbs(darkest - text) < 40,
                     qPrintable(QStringLiteral("%1 vs %2").arg(darkest).arg(text)));
            b->btnYes->click();
        });
        box.ShowMessageBox(QStringLiteral("one"), QStringLiteral("Warning!!"), 3);
        // The direction belongs to the whole application. It is put back before the comparisons
        // below, because a failed QCOMPARE leaves the test at once and later tests would then run
        // mirrored.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        // Each button sits at the mirror image of its usual place, so both x values add up to the
        // same sum: 55 + 314 = 160 + 209 = 265 + 104 = 369.
        QCOMPARE(mirrored, (QStringList{"Cancel@104", "No@209", "Yes@314"}));
        QStringList back;
        whenShown([&](ProgramMessageBox* b) {
            back = visibleCaptions(b);
            b->btnYes->click();
        });
        // Showing the same box again proves that it follows the direction in force at each showing
        // and keeps nothing of the mirrored one.
        box.ShowMessageBox(QStringLiteral("one"), QStringLiteral("Warning!!"), 3);
        QCOMPARE(back, (QStringList{"Cancel@265", "No@160", "Yes@55"}));
    }

    void unknownLayoutSaysOops() {
        MessageTable table;
        ProgramMessageBox box(table);
        QString text, caption;
        QStringList buttons;
        whenShown([&](ProgramMessageBox* b) {
            text = b->memMessage->toPlainText();
            caption = b->windowTitle();
            buttons = visibleCaptions(b);
            b->btnOK->click();
        });
        // For style 1 the box drops the caller's text and caption and offers a single OK. Pressing
        // it returns 0, where the OK of a known layout returns 1.
        QCOMPARE(box.ShowMessageBox(QStringLiteral("Real question"), QStringLiteral("Query"), 1), 0);
        QCOMPARE(text, QStringLiteral("Response Type"));
        QCOMPARE(caption, QStringLiteral("OOPS!!"));
        QCOMPARE(buttons, (QStringList{"OK@160"}));
    }

    void translatedButtonCaptionsAreUsedAtOnce() {
        MessageTable table;
        ProgramMessageBox box(table);
        QStringList items = table.items();
        // Rows 141 and 142 hold the Yes and No captions. `items` is a copy, so the table changes
        // only with setItems; the box already exists by then and must read its captions when it is
        // shown.
        items[141] = QStringLiteral("Ja");
        items[142] = QStringLiteral("Nein");
        table.setItems(items);
        QStringList buttons;
        whenShown([&](ProgramMessageBox* b) {
            buttons = visibleCaptions(b);
            b->btnYes1->click();
        });
        box.ShowMessageBox(QStringLiteral("?"), QStringLiteral("Query"), 4);
        QCOMPARE(buttons, (QStringList{"Ja@113", "Nein@218"}));
    }

    void takesTheMainWindowsColour() {
        MessageTable table;
        ProgramMessageBox box(table);
        QWidget main;
        QPalette p = main.palette();
        p.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        main.setPalette(p);
        // `main` is never shown; it only lends its palette, from which the box takes the window
        // colour.
        box.setColourSource(&main);
        QColor seen;
        whenShown([&](ProgramMessageBox* b) {
            seen = b->palette().color(QPalette::Window);
            b->btnOK->click();
        });
        box.ShowMessageBox(QStringLiteral("x"), QStringLiteral("y"), 0);
        QCOMPARE(seen, QColor(0x12, 0x34, 0x56));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"

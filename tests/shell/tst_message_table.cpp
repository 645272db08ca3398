/*
 * Checks the table of message texts and the button layouts built on it, without showing a widget.
 * A text is fetched by its row number, counted from 0, and a number outside the current table
 * throws. A layout turns a style byte into an ordered list of buttons, each with the row number of
 * its caption and a fixed result. The two halves meet in rows 141 to 147, which hold the captions
 * the layouts ask for.
 */
#include "message_box_layout.h"
#include "message_table.h"

#include <QTest>

class TestMessageTable : public QObject {
    Q_OBJECT
private slots:
    void builtinTexts_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "untitled";
        // A row whose text is its own number gives away a table that has slipped by one.
        QTest::newRow("9 is its number") << 9 << "9";
        QTest::newRow("27") << 27 << "Are you sure you want to overwrite the current values?";
        // The spelling is part of what is compared, so changing it in the table alone makes this
        // row fail.
        QTest::newRow("75 keeps its spelling") << 75 << "Opening Communiations Port..";
        QTest::newRow("110") << 110 << "Panel EEPROM Retrieved";
        QTest::newRow("129") << 129 << "System Log Approaching Limit - Export or Print and Clear Log";
        QTest::newRow("199 marker") << 199 << "199 <<----------------- Marker";
        QTest::newRow("219 marker") << 219 << "219 <---- Next 15 strings are set in concrete --------";
        QTest::newRow("287") << 287 << "Configured COM Port not found - USB?? Install and Restart Program";
        QTest::newRow("327") << 327 << "EEPROM Defaulted";
        QTest::newRow("334 empty") << 334 << "";
        QTest::newRow("335 blank") << 335 << " ";
    }
    void builtinTexts() {
        QFETCH(int, number);
        QFETCH(QString, text);
        MessageTable table;
        QCOMPARE(table.MessageText(MessageId(number)), text); // the row as files number it
    }

    void tableHasEveryRow() {
        MessageTable table;
        QCOMPARE(table.items().size(), MessageTable::BuiltinCount);
        // These seven rows are the captions named in layouts_data; an empty one would leave a
        // button without text.
        for (int i = 141; i <= 147; ++i)
            QVERIFY(!table.MessageText(MessageId(i)).isEmpty());
    }

    void outOfRangeIsAnError() {
        MessageTable table;
        // Rows count from 0, so BuiltinCount is the first number past the end and -1 the last one
        // before the start.
        QVERIFY_THROWS_EXCEPTION(MessageIndexError, table.MessageText(MessageId(MessageTable::BuiltinCount)));
        QVERIFY_THROWS_EXCEPTION(MessageIndexError, table.MessageText(MessageId(-1)));
        // The limit follows the table in force, not BuiltinCount: with one row left, row 0 still
        // answers and ErrorCaption throws. The exception can also be caught as std::out_of_range.
        table.setItems({QStringLiteral("only")});
        QCOMPARE(table.MessageText(Msg::Untitled), QStringLiteral("only"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.MessageText(Msg::ErrorCaption));
    }

    void splitsLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("three words") << "a\nb\nc" << QStringList{"a", "b", "c"};
        QTest::newRow("empty line between") << "a\n\nb" << QStringList{"a", "", "b"};
        // A line feed at the end closes the last line and does not open another: "a\n" is one
        // line, while "a\n\nb" is three.
        QTest::newRow("trailing line feed") << "a\n" << QStringList{"a"};
        QTest::newRow("no line feed") << "one line" << QStringList{"one line"};
    }
    void splitsLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(MessageBoxLayout::splitLines(text), lines);
    }

    void layouts_data() {
        using B = MessageBoxLayout;
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<QList<int>>("captions");
        QTest::addColumn<QList<int>>("results");
        QTest::newRow("0 OK") << 0 << QList<int>{B::OK} << QList<int>{144} << QList<int>{1};
        // In these rows the low four bits pick the buttons: 0x10 gives the layout of 0, and 0x34
        // that of 4.
        QTest::newRow("0x10 error is OK") << 0x10 << QList<int>{B::OK} << QList<int>{144} << QList<int>{1};
        QTest::newRow("0x30 warning is OK") << 0x30 << QList<int>{B::OK} << QList<int>{144} << QList<int>{1};
        QTest::newRow("2 abort retry ignore")
            << 2 << QList<int>{B::Yes, B::No, B::Cancel} << QList<int>{145, 146, 147} << QList<int>{6, 1, 2};
        QTest::newRow("3 yes no cancel")
            << 3 << QList<int>{B::Yes, B::No, B::Cancel} << QList<int>{141, 142, 143} << QList<int>{6, 1, 2};
        QTest::newRow("0x34 yes no pair")
            << 0x34 << QList<int>{B::Yes1, B::No1} << QList<int>{141, 142} << QList<int>{6, 1};
        // The result belongs to the button, not to its caption. Caption 146 sits on No in style 2
        // and returns 1, but on Yes here and returns 6.
        QTest::newRow("5 retry cancel")
            << 5 << QList<int>{B::Yes, B::Cancel} << QList<int>{146, 143} << QList<int>{6, 2};
    }
    void layouts() {
        QFETCH(int, style);
        QFETCH(QList<int>, buttons);
        QFETCH(QList<int>, captions);
        QFETCH(QList<int>, results);
        const auto layout = MessageBoxLayout::forStyle(uint8_t(style));
        QVERIFY(layout.supported);
        // Compared first because a mismatch ends the test here, which keeps the indexing below
        // inside the expected lists.
        QCOMPARE(qsizetype(layout.buttons.size()), buttons.size());
        for (size_t i = 0; i < layout.buttons.size(); ++i) {
            QCOMPARE(int(layout.buttons[i].button), buttons[qsizetype(i)]);
            QCOMPARE(int(layout.buttons[i].captionMessage), captions[qsizetype(i)]);
            QCOMPARE(MessageBoxLayout::result(layout.buttons[i].button), results[qsizetype(i)]);
        }
    }

    void unknownLayouts() {
        // 0x31 has the low bits of style 1 and is refused like it.
        for (int style : {1, 6, 15, 0x31})
            QVERIFY(!MessageBoxLayout::forStyle(uint8_t(style)).supported);
    }
};

QTEST_GUILESS_MAIN(TestMessageTable)
#include "tst_message_table.moc"

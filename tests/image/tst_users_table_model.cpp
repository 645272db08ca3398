/*
 * Checks the user table model against the raw bytes of a controller image, and the typing buffers
 * behind its two text columns. The model tests take an image, hand it to a model together with the
 * standard code page, and then read cells through data() or write them through setData() and look
 * at the image bytes. The model works on the caller's image and not on a private copy, so the
 * image must outlive the model. The typing tests need no model: they open a buffer with the cell's
 * text and feed it one key at a time.
 */
#include "ansi_codec.h"
#include "user_edit_buffers.h"
#include "users_table_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

using CI = ControllerImage;
using M = UsersTableModel;

namespace {

// Row 0 holds a user with a tag; row 1 a radio key slot whose device is not valid.
ControllerImage fixture() {
    // Rows not filled in here keep the reset state of a new image; the cases for row 2 rely on
    // that.
    ControllerImage image;
    auto r0 = image.row(0);
    // 0x55 marks a valid entry. It is also the value the model writes when the box is ticked.
    r0[CI::UserValid] = 0x55;
    r0[CI::DoorRights] = 0x05; // door 1 plus a bit nobody interprets
    // One digit per byte, with 0xFF behind the last digit, so these six bytes read as "1234".
    const uint8_t code[] = {1, 2, 3, 4, 0xFF, 0xFF};
    std::copy(std::begin(code), std::end(code), r0.begin() + CI::UserCode);
    r0[CI::DeviceValid] = 0x55;
    r0[CI::DeviceType] = 1;
    // The device code is shown as two hex digits per byte. The leading 0x00 must not vanish and
    // 0xFF must not end the text, as it would in a user code.
    const uint8_t device[] = {0x00, 0x1A, 0xFF, 0x80, 0x07};
    std::copy(std::begin(device), std::end(device), r0.begin() + CI::DeviceCode);
    // The array includes its closing zero, so the copy also writes the terminator that ends the
    // description.
    const char text[] = "Front desk";
    std::copy(std::begin(text), std::end(text), r0.begin() + CI::Description);

    auto r1 = image.row(1);
    r1[CI::UserValid] = 0xFF;
    // 0x54 differs from 0x55 in one bit, so a test for nonzero would wrongly accept it. The type
    // and code are filled in all the same, to show that the model hides them and does not merely
    // find them empty.
    r1[CI::DeviceValid] = 0x54;
    r1[CI::DeviceType] = 2;
    std::fill_n(r1.begin() + CI::DeviceCode, 5, uint8_t(0x12));
    return image;
}

} // namespace

class TestUsersTableModel : public QObject {
    Q_OBJECT
private slots:
    void passesTheModelTester() {
        ControllerImage image = fixture();
        M model(image, AnsiCodec::standard());
        // The tester checks the model at once and again when the model signals a change, and
        // reports a broken rule as a test failure. The edit and the refresh below happen while it
        // is listening, so it must stay alive until then.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 500);
        QCOMPARE(model.columnCount(), 9);
        QVERIFY(model.setData(model.index(3, M::Description), QStringLiteral("x")));
        model.refresh();
    }

    void showsTheImage_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("shown");
        // Stored as int, so toString() gives "2" for Qt::Checked and "0" for Qt::Unchecked.
        const QVariant ticked = int(Qt::Checked);
        const QVariant unticked = int(Qt::Unchecked);
        // Slots count from 1 and rows from 0, so row 499 shows slot 500.
        QTest::newRow("slot number") << 0 << int(M::Slot) << QVariant(1);
        QTest::newRow("last slot number") << 499 << int(M::Slot) << QVariant(500);
        QTest::newRow("valid user") << 0 << int(M::UserValid) << ticked;
        QTest::newRow("0xFF is not valid") << 1 << int(M::UserValid) << unticked;
        QTest::newRow("reset 0x00 is not valid") << 2 << int(M::UserValid) << unticked;
        // DoorRights is 0x05, binary 101: bit 0 is door 1 and is set, bit 1 is door 2 and is
        // clear. Bit 2 shows in neither column.
        QTest::newRow("door 1") << 0 << int(M::Door1) << ticked;
        QTest::newRow("door 2") << 0 << int(M::Door2) << unticked;
        QTest::newRow("code") << 0 << int(M::UserCode) << QVariant(QStringLiteral("1234"));
        QTest::newRow("no code") << 2 << int(M::UserCode) << QVariant(QString());
        QTest::newRow("valid device") << 0 << int(M::ValidDevice) << ticked;
        QTest::newRow("tag") << 0 << int(M::DeviceType) << QVariant(QStringLiteral("Access Tag"));
        QTest::newRow("device code") << 0 << int(M::DeviceCode) << QVariant(QStringLiteral("001AFF8007"));
        // Row 1 has type 2 and five code bytes of 0x12, so the empty cells here come from the
        // valid byte alone.
        QTest::newRow("invalid device hides type") << 1 << int(M::DeviceType) << QVariant(QString());
        QTest::newRow("invalid device hides code") << 1 << int(M::DeviceCode) << QVariant(QString());
        QTest::newRow("invalid device unticked") << 1 << int(M::ValidDevice) << unticked;
        QTest::newRow("description") << 0 << int(M::Description) << QVariant(QStringLiteral("Front desk"));
    }
    void showsTheImage() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QVariant, shown);
        ControllerImage image = fixture();
        M model(image, AnsiCodec::standard());
        // Check columns answer under CheckStateRole, the others under DisplayRole. Both sides are
        // compared as text, so an invalid variant would count as equal to an empty string.
        const int role = M::isCheckColumn(column) ? Qt::CheckStateRole : Qt::DisplayRole;
        QCOMPARE(model.data(model.index(row, column), role).toString(), shown.toString());
    }

    // Type 3 has no name, so the type cell stays empty. The code is still shown because it depends
    // on the valid byte, not on the type.
    void unknownDeviceTypeShowsOnlyTheCode() {
        ControllerImage image = fixture();
        image.row(0)[CI::DeviceType] = 3;
        M model(image, AnsiCodec::standard());
        QCOMPARE(model.data(model.index(0, M::DeviceType)).toString(), QString());
        QCOMPARE(model.data(model.index(0, M::DeviceCode)).toString(), QStringLiteral("001AFF8007"));
    }

    void onlyUserColumnsAreEditable() {
        ControllerImage image = fixture();
        M model(image, AnsiCodec::standard());
        const ControllerImage before = image;
        // Both ways must refuse: flags() offers no editor, and setData() turns down a caller that
        // never asked for the flags.
        for (int c : {M::Slot, M::ValidDevice, M::DeviceType, M::DeviceCode}) {
            QVERIFY(!(model.flags(model.index(0, c)) & Qt::ItemIsEditable));
            QVERIFY(!model.setData(model.index(0, c), QStringLiteral("99")));
        }
        QVERIFY(!(model.flags(model.index(0, M::Slot)) & Qt::ItemIsSelectable));
        for (int c : {M::UserValid, M::Door1, M::Door2, M::UserCode, M::Description})
            QVERIFY(model.flags(model.index(0, c)) & Qt::ItemIsEditable);
        // Comparing the whole image catches a setData() that returns false but has already written
        // something.
        QVERIFY(image == before);
    }

    // Edits the fields of row 2 one by one, then compares the rest of the image with a copy, so a
    // stray write into a neighbouring row fails with its byte index.
    void savesTouchOnlyTheirField() {
        ControllerImage image = fixture();
        // Make every uninterpreted byte of row 2 and the block distinctive.
        for (int i = 0; i < CI::Size; ++i)
            if (i < 2 * CI::RowSize || i >= 3 * CI::RowSize)
                image.bytes()[size_t(i)] = uint8_t(i * 7);
        // Bit 2 is set in advance, and the door edits must keep it: 0x04 with door 2 gives 0x06,
        // adding door 1 gives 0x07, and clearing door 2 leaves 0x05.
        image.row(2)[CI::DoorRights] = 0x04;
        M model(image, AnsiCodec::standard());
        // Must be taken after the filling and before the first edit, as it is the reference for
        // the final loop.
        const ControllerImage before = image;

        QVERIFY(model.setData(model.index(2, M::UserValid), true));
        QCOMPARE(image.row(2)[CI::UserValid], uint8_t(0x55));
        // Unticking writes 0xFF and not the 0x00 of a reset row, though both are shown as not
        // valid.
        QVERIFY(model.setData(model.index(2, M::UserValid), false));
        QCOMPARE(image.row(2)[CI::UserValid], uint8_t(0xFF));
        QVERIFY(model.setData(model.index(2, M::Door2), true));
        QCOMPARE(image.row(2)[CI::DoorRights], uint8_t(0x06));
        QVERIFY(model.setData(model.index(2, M::Door1), true));
        QVERIFY(model.setData(model.index(2, M::Door2), false));
        QCOMPARE(image.row(2)[CI::DoorRights], uint8_t(0x05));
        QVERIFY(model.setData(model.index(2, M::UserCode), QStringLiteral("13")));
        QCOMPARE(UnpackDigits(image.row(2).subspan(CI::UserCode, 6)), QStringLiteral("13"));
        // An empty text is a valid edit that clears the code; no digit of the earlier "13" may
        // remain readable.
        QVERIFY(model.setData(model.index(2, M::UserCode), QString()));
        QCOMPARE(UnpackDigits(image.row(2).subspan(CI::UserCode, 6)), QString());

        // True for the bytes of row 2 in front of its description, the part these edits may
        // change. The description is not edited here, so it has to match the copy like everything
        // else.
        auto changed = [&](int i) {
            const int rowStart = 2 * CI::RowSize;
            return i >= rowStart && i < rowStart + CI::Description;
        };
        for (int i = 0; i < CI::Size; ++i)
            if (!changed(i))
                QVERIFY2(image.bytes()[size_t(i)] == before.bytes()[size_t(i)],
                         qPrintable(QString::number(i)));
    }

    // A save writes the text and a zero, and leaves the bytes behind the zero as they were. Text
    // that is too long is cut so that the zero still fits.
    void descriptionIsTerminatedAndKeepsTheTail() {
        ControllerImage image;
        // A view into the image, so the checks below see the model's writes without fetching the
        // row again.
        auto row = image.row(0);
        std::fill_n(row.begin() + CI::Description, CI::DescriptionWidth, uint8_t('z'));
        M model(image, AnsiCodec::standard());
        // A field without a terminator shows all of its 80 bytes.
        QCOMPARE(model.data(model.index(0, M::Description)).toString().size(), 80);

        // Of the 100 characters 79 are kept, at offsets 0 to 78, and the zero takes offset 79, the
        // last byte of the field.
        QVERIFY(model.setData(model.index(0, M::Description), QString(100, u'a')));
        QCOMPARE(row[CI::Description + 78], uint8_t('a'));
        QCOMPARE(row[CI::Description + 79], uint8_t(0));
        QCOMPARE(model.data(model.index(0, M::Description)).toString(), QString(79, u'a'));

        // The four characters take offsets 0 to 3 and the zero offset 4. Offset 5 still holds an
        // 'a' of the longer text, but reading stops at the zero.
        QVERIFY(model.setData(model.index(0, M::Description), QStringLiteral(u"Caf\u00E9")));
        QCOMPARE(row[CI::Description + 3], uint8_t(0xE9)); // stored in the 8-bit code page
        QCOMPARE(row[CI::Description + 4], uint8_t(0));
        QCOMPARE(row[CI::Description + 5], uint8_t('a')); // carried as it was
        QCOMPARE(model.data(model.index(0, M::Description)).toString(), QStringLiteral(u"Caf\u00E9"));
    }

    void userCodeTyping_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys"); // '<' is Backspace, '\n' is Enter
        QTest::addColumn<QString>("buffer");
        QTest::addColumn<QString>("beeps"); // one character per key: '!' beeped
        // Six digits fill the buffer; the seventh is refused and changes nothing.
        QTest::newRow("seventh digit beeps") << ""
                                             << "1234567"
                                             << "123456"
                                             << "......!";
        QTest::newRow("backspace") << ""
                                   << "12<3"
                                   << "13"
                                   << "....";
        // In a code the full stop acts as a delete key and takes the last digit.
        QTest::newRow("dot deletes") << "55"
                                     << "."
                                     << "5"
                                     << ".";
        QTest::newRow("delete from empty") << ""
                                           << "<."
                                           << ""
                                           << "!!";
        // Refused keys leave the buffer alone and do not stop later ones: 9, then a, blank and 8,
        // gives "98".
        QTest::newRow("letter and blank") << "9"
                                          << "a 8"
                                          << "98"
                                          << "!!.";
        // Typing adds to the cell's text and does not replace it.
        QTest::newRow("editor text is the start") << "42"
                                                  << "1"
                                                  << "421"
                                                  << ".";
    }
    void userCodeTyping() {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, buffer);
        QFETCH(QString, beeps);
        UserEditBuffers b;
        b.tblUserCodeEnter(start);
        QString heard;
        // The key press returns false for a refused key. The conditional is evaluated before the
        // +=, so each key adds exactly one mark and the marks line up with the keys.
        for (QChar k : keys)
            heard += b.tblUserCodeKeyPress(k == u'<' ? QChar(8) : k) ? u'.' : u'!';
        QCOMPARE(heard, beeps);
        QCOMPARE(b.codeEditText(), buffer);
    }

    // A single digit is not accepted as a code. The first Enter puts back the text given to
    // tblUserCodeEnter() and keeps the editor open; the second finds "4711" and lets it be saved.
    void enterWithOneDigitGoesBackToTheCellsCode() {
        UserEditBuffers b;
        b.tblUserCodeEnter(QStringLiteral("4711"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(b.tblUserCodeKeyPress(QChar(8)));
        QVERIFY(b.tblUserCodeKeyPress(u'5'));
        QCOMPARE(b.tblUserCodeKeyDown(), UserEditBuffers::EnterResult::Stay);
        QCOMPARE(b.codeEditText(), QStringLiteral("4711"));
        QCOMPARE(b.tblUserCodeKeyDown(), UserEditBuffers::EnterResult::EndAndSave);
        // A digit is shown as '0' plus its value, and '0' plus 10 is ':'. Opening the editor must
        // not drop it, even though it lies outside 0 to 9.
        b.tblUserCodeEnter(QStringLiteral("1:3")); // a stored digit 10 stays
        QCOMPARE(b.codeEditText(), QStringLiteral("1:3"));
    }

    void descriptionTyping() {
        UserEditBuffers b;
        b.tblDescriptionEnter(QStringLiteral("Gate"));
        QVERIFY(b.tblDescriptionKeyPress(u'.')); // a full stop is text
        QCOMPARE(b.descriptionEditText(), QStringLiteral("Gate."));
        // Delete and Backspace each take the last character: "Gate." becomes "Gate" and then
        // "Gat".
        QVERIFY(b.tblDescriptionKeyPress(QChar(127))); // Delete
        QVERIFY(b.tblDescriptionKeyPress(QChar(8)));   // Backspace
        QVERIFY(b.tblDescriptionKeyPress(u' '));
        QCOMPARE(b.descriptionEditText(), QStringLiteral("Gat "));
        // 79 characters are the limit, which leaves one byte of the 80-byte field for the closing
        // zero.
        b.tblDescriptionEnter(QString(79, u'x'));
        QVERIFY(!b.tblDescriptionKeyPress(u'y'));
        QCOMPARE(b.descriptionEditText(), QString(79, u'x'));
        b.tblDescriptionEnter(QString());
        QVERIFY(!b.tblDescriptionKeyPress(QChar(8)));
    }
};

QTEST_GUILESS_MAIN(TestUsersTableModel)
#include "tst_users_table_model.moc"

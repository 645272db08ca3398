/*
 * Drives the main window with mouse, key, clipboard and input-method events and compares what the
 * widgets show with the bytes of the ControllerImage behind them. QtTest runs init before a test
 * and cleanup after it, for each data row too, so a test begins with a new settings store and a
 * new window on the fake port. A table edit goes from editCell through type to the model, and
 * code() or descriptionText() reads back what was stored. Settings travel separately: ImageToPage
 * fills the fields, PageToImage takes them back. A test that writes image bytes itself must then
 * call refresh, redrawUsers or ImageToPage, or the widgets go on showing the old state.
 */
#include "../link/fake_link.h"
#include "../support/main_window_fixture.h"
#include "../support/main_window_parts.h"
#include "../support/menu_click.h"
#include "../support/recording_presenter.h"
#include "buffered_cell_editor.h"
#include "main_window.h"
#include "message_presenter.h"
#include "message_table.h"
#include "permissions.h"
#include "tapdstatuslight.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "tmenuitem.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tpagecontrol.h"
#include "tradiogroup.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "ttabsheet.h"
#include "users_table_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using CI = ControllerImage;
using M = UsersTableModel;

// The reference members bind to parts of fx_, so fx_ has to stay declared before them. The
// instance lives through the whole run; what a test changes in port_ or in application-wide state
// is still there for the next one, unless init or the test itself puts it back.
class TestMainForm : public QObject {
    Q_OBJECT

    MainWindowFixture fx_;
    MessageTable& messages_ = fx_.messages;
    FakeLinkPort port_;
    QTemporaryDir& dir_ = fx_.dir;
    std::unique_ptr<QSettings>& store_ = fx_.store;
    // Refers to the smart pointer, not to the window, so it follows the new window that init makes
    // for the next test. A plain pointer or reference to the window would dangle after cleanup.
    std::unique_ptr<MainWindow>& form_ = fx_.form;
    void startSystemSession() { fx_.startSystemSession(); }

    // Fetched anew on each call, because the table belongs to the current window and goes with it.
    TOvcTable* table() { return ui(form_).DeviceTable; }
    QModelIndex cell(int row, int column) { return form_->usersModel()->index(row, column); }

    // Opens the editor of a cell as a person does: click the cell (unless it is
    // current already, where a click would start a delayed edit), press F2.
    BufferedCellEditor* editCell(int row, int column) {
        // Returns null when F2 opened no editor, as for a cell that cannot be edited.
        if (table()->currentIndex() != cell(row, column))
            clickCell(row, column);
        QTest::keyClick(table(), Qt::Key_F2);
        BufferedCellEditor* editor = openEditor();
        if (editor)
            editor->setFocus();
        return editor;
    }

    // The open editor; closed ones may linger until deleted.
    BufferedCellEditor* openEditor() {
        for (auto* e : table()->viewport()->findChildren<BufferedCellEditor*>())
            if (e->isVisible() && !e->finished)
                return e;
        return nullptr;
    }

    // Scrolls first, because visualRect gives a place outside the viewport for a cell that is out
    // of view and the click would miss it; row 499 of a new window is such a case. The event goes
    // straight to the viewport, even where an open editor lies above it.
    void clickCell(int row, int column) {
        const QModelIndex index = cell(row, column);
        table()->scrollTo(index);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(index).center());
    }

    // Keys as a person types them: '<' Backspace, '\n' Enter.
    static void type(QWidget* editor, const QString& keys) {
        // Since '<' and the newline stand for keys, neither can be typed as text here. A character
        // without a Latin-1 form would turn into a null character, so other text has to come by
        // paste or input method.
        for (QChar k : keys) {
            if (k == u'<')
                QTest::keyClick(editor, Qt::Key_Backspace);
            else if (k == u'\n')
                QTest::keyClick(editor, Qt::Key_Return);
            else
                QTest::keyClick(editor, k.toLatin1());
        }
    }

    // Reads the six code bytes from the image and not from the table, so a match shows that the
    // edit was stored. A byte of 0xFF holds no digit: 1, 11, 3, 0xFF, 0xFF, 0xFF reads as "1;3",
    // and an empty slot gives an empty string.
    QString code(int row) { return UnpackDigits(form_->image().row(row).subspan(CI::UserCode, 6)); }

private slots:
    // The window has to be active for the focus checks to work, and exposed so that its layout is
    // done: clicks are aimed at rectangles computed from that layout.
    void init() {
        fx_.freshStore();
        fx_.make(port_);
        form_->show();
        QApplication::setActiveWindow(form_.get());
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    // The window has to go here, while port_ still exists: members are destroyed in reverse order,
    // so at the end of the run port_ would go before fx_ and the window it owns.
    void cleanup() { form_.reset(); }

    // A default ControllerImage is the state New leads to, and later tests lean on the values
    // checked here, such as the door time of 10 that undo has to bring back. The current cell is
    // the first after the locked Slot column. Download stays disabled while the engine holds no
    // valid image.
    void startsWithAResetImageOnBothPages() {
        QCOMPARE(form_->image(), ControllerImage());
        QCOMPARE(table()->model()->rowCount(), 500);
        QCOMPARE(table()->currentIndex(), cell(0, M::UserValid));
        QCOMPARE(ui(form_).edtDOT_RL1->text(), QStringLiteral("10"));
        QCOMPARE(ui(form_).edtDOT_RL2->text(), QStringLiteral("10"));
        for (TCheckBox* b : ui(form_).readersRL1)
            QVERIFY(b->isChecked());
        for (TCheckBox* b : ui(form_).readersRL2)
            QVERIFY(!b->isChecked());
        QCOMPARE(ui(form_).rgUserMode->itemIndex(), 0);
        QCOMPARE(ui(form_).edtInstaller->text(), QStringLiteral("0000"));
        QCOMPARE(ui(form_).edtMaster->text(), QString());
        QVERIFY(!ui(form_).edtDOTL_RL1->isVisible());
        QVERIFY(!ui(form_).btnDownload->isEnabled());
        QVERIFY(!form_->engine().state().imageValid);
    }

    // The beeps column counts refused keys. For "4a5", the 4 is taken, the letter is refused with
    // one beep and the 5 is taken, leaving "45". In "789." the dot acts as a silent Backspace, so
    // the 9 goes and "78" is stored.
    void userCodeTyping_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("beeps");
        QTest::newRow("seventh digit beeps") << "1234567\n"
                                             << "123456" << 1;
        QTest::newRow("backspace") << "12<3\n"
                                   << "13" << 0;
        QTest::newRow("letter beeps") << "4a5\n"
                                      << "45" << 1;
        QTest::newRow("dot deletes") << "789.\n"
                                     << "78" << 0;
    }
    void userCodeTyping() {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(int, beeps);
        // The spy has to be connected before typing starts, since it records only signals sent
        // after it was made.
        QSignalSpy beeped(table(), &TOvcTable::beeped);
        BufferedCellEditor* editor = editCell(4, M::UserCode);
        QVERIFY(editor);
        type(editor, keys);
        QCOMPARE(code(4), stored);
        QCOMPARE(beeped.size(), beeps);
        QCOMPARE(table()->currentIndex(), cell(5, M::UserCode)); // the next slot, same column
        QVERIFY(!openEditor());
    }

    // One digit is no code: Enter keeps the cell open with the code it had, says
    // why, and the key-up of that same Enter does not end the edit.
    void oneDigitCodeKeepsTheCellOpen() {
        BufferedCellEditor* editor = editCell(4, M::UserCode);
        // First stores a valid code, so that there is a previous code to fall back on. Enter then
        // moves to row 5, which is why the next editCell clicks its way back to row 4.
        type(editor, QStringLiteral("1234\n"));
        QCOMPARE(code(4), QStringLiteral("1234"));
        QSignalSpy beeped(table(), &TOvcTable::beeped);
        editor = editCell(4, M::UserCode);
        // Four Backspaces empty "1234" and the 5 leaves a single digit, which Enter refuses with
        // one beep. Comparing the editor pointers below shows that the same editor stayed open,
        // not that a new one was opened.
        type(editor, QStringLiteral("<<<<5\n")); // press and release of Enter
        QCOMPARE(beeped.size(), 1);
        QCOMPARE(openEditor(), editor);
        QCOMPARE(editor->text(), QStringLiteral("1234"));
        QCOMPARE(ui(form_).StatusBar->panelText(2),
                 QStringLiteral("A user code needs at least two digits; the previous code is kept."));
        QCOMPARE(code(4), QStringLiteral("1234"));
        // The refused Enter put "1234" back into the editor, so a second Enter without further
        // typing has a valid code to store and may leave the cell.
        type(editor, QStringLiteral("\n"));
        QCOMPARE(code(4), QStringLiteral("1234"));
        QCOMPARE(table()->currentIndex(), cell(5, M::UserCode));
        QVERIFY(!openEditor());
    }

    // The text is checked before Enter, while the cell is still open: the refused letter must not
    // appear even for a while, or the person would see something other than what gets stored.
    void editorShowsWhatWillBeStored() {
        BufferedCellEditor* editor = editCell(0, M::UserCode);
        type(editor, QStringLiteral("12x3"));
        QCOMPARE(editor->text(), QStringLiteral("123"));
    }

    // Escape does not cancel here, unlike in a stock Qt item view, where it drops the edit. A
    // change to the key handling has to keep both ways out saving.
    void movingAwayOrEscapeStillSaves() {
        BufferedCellEditor* editor = editCell(2, M::Description);
        type(editor, QStringLiteral("Gate"));
        clickCell(7, M::Door1);
        QCOMPARE(form_->usersModel()->descriptionText(2), QStringLiteral("Gate"));

        editor = editCell(3, M::UserCode);
        type(editor, QStringLiteral("987"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(code(3), QStringLiteral("987"));
    }

    void descriptionTyping() {
        QSignalSpy beeped(table(), &TOvcTable::beeped);
        BufferedCellEditor* editor = editCell(0, M::Description);
        // The Backspace takes the "r" off "Back door" and the "s" follows, which gives "Back
        // doos".
        type(editor, QStringLiteral("Back door<s\n"));
        QCOMPARE(form_->usersModel()->descriptionText(0), QStringLiteral("Back doos"));
        QCOMPARE(table()->currentIndex(), cell(1, M::Description));

        editor = editCell(1, M::Description);
        QVERIFY(editor);
        // A description holds at most 79 characters. The 79th must still go in without a beep, and
        // the two more typed below must be refused with one beep each.
        type(editor, QString(79, u'w'));
        QCOMPARE(editor->text(), QString(79, u'w'));
        QCOMPARE(beeped.size(), 0);
        type(editor, QStringLiteral("vv\n"));
        QCOMPARE(beeped.size(), 2);
        QCOMPARE(form_->usersModel()->descriptionText(1), QString(79, u'w'));
        // The byte after the 79th character has to stay zero, because the zero marks where the
        // text ends.
        QCOMPARE(form_->image().row(1)[CI::Description + 79], uint8_t(0));
    }

    // A full stop is text; Delete and Backspace delete; the caret keys move
    // nothing, so what is shown is what is stored.
    void descriptionKeepsWhatWasTyped() {
        BufferedCellEditor* editor = editCell(0, M::Description);
        type(editor, QStringLiteral("Mr. J. Smith, Flat 3.2"));
        QCOMPARE(editor->text(), QStringLiteral("Mr. J. Smith, Flat 3.2"));
        // Delete takes off the last character just as Backspace does, so "Flat 3.2" becomes "Flat
        // 3.". Had Left or Home moved the caret, the 4 typed next would land elsewhere and the
        // result would not end in "3.4".
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Left);
        QTest::keyClick(editor, Qt::Key_Home);
        type(editor, QStringLiteral("4\n"));
        QCOMPARE(form_->usersModel()->descriptionText(0), QStringLiteral("Mr. J. Smith, Flat 3.4"));
    }

    // Pasted and composed text goes through the same buffer as typed text.
    void descriptionTakesPastedAndComposedText() {
        BufferedCellEditor* editor = editCell(0, M::Description);
        type(editor, QStringLiteral("Ab"));
        QGuiApplication::clipboard()->setText(QStringLiteral("Gate\t1"));
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("AbGate1")); // the tab is no text
        // An input method first sends text that is only a preview and then the committed string.
        // The "x" must not reach the buffer; taken as text, it would make the result "AbGate1xé".
        QInputMethodEvent composing(QStringLiteral("x"), {});
        QApplication::sendEvent(editor, &composing);
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("é"));
        QApplication::sendEvent(editor, &composed);
        QCOMPARE(editor->text(), QStringLiteral("AbGate1é"));
        // Only some platforms have a selection clipboard that a middle click pastes from;
        // elsewhere this step is left out and the text stays "AbGate1é".
        if (QGuiApplication::clipboard()->supportsSelection()) {
            QGuiApplication::clipboard()->setText(QStringLiteral("!"), QClipboard::Selection);
            QTest::mouseClick(editor, Qt::MiddleButton);
            QCOMPARE(editor->text(), QStringLiteral("AbGate1é!"));
        }
        const QString shown = editor->text();
        type(editor, QStringLiteral("\n"));
        QCOMPARE(form_->usersModel()->descriptionText(0), shown);
    }

    // Nobody should expect descriptions back from the controller: the column's hint says so.
    void descriptionColumnHintSaysWhereDescriptionsLive() {
        QHeaderView* header = table()->horizontalHeader();
        // The middle of the column header in viewport coordinates, so the place stays right when
        // the table is scrolled sideways.
        const int x =
            header->sectionViewportPosition(M::Description) + header->sectionSize(M::Description) / 2;
        const QPoint at(x, header->height() / 2);
        QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), messages_.MessageText(Msg::DescriptionsOnPcOnly));
        QVERIFY(QToolTip::text().contains(QStringLiteral("the controller does not hold them")));
        // The tooltip is shared by the whole application. Left open, it could satisfy the
        // isVisible check in another test before that test's own hint appears.
        QToolTip::hideText();
    }

    // Row 499 is the last of the 500, so Enter has no next row to go to. The code must be stored
    // all the same and the current cell must stay valid.
    void enterOnTheLastSlotStaysThere() {
        BufferedCellEditor* editor = editCell(499, M::UserCode);
        type(editor, QStringLiteral("42\n"));
        QCOMPARE(code(499), QStringLiteral("42"));
        QCOMPARE(table()->currentIndex(), cell(499, M::UserCode));
    }

    // Finding a user: the rows shown follow the find box and "Used slots only";
    // the image and the slot numbers stay, and Enter moves to the next slot shown.
    void findAndFilterUsers() {
        ControllerImage& image = form_->image();
        // Writes straight into the image, past the model, so redrawUsers has to follow. The
        // description is copied without a length check and without a closing zero: it has to be
        // short, and the slot has to be empty beforehand.
        const auto setUser = [&image](int row, const char* code, const QByteArray& description) {
            PackDigits(image.row(row).subspan(CI::UserCode, CI::UserCodeWidth), QString::fromLatin1(code),
                       int(qstrlen(code)));
            std::copy(description.begin(), description.end(), image.row(row).begin() + CI::Description);
        };
        setUser(2, "4711", "Front desk");
        setUser(40, "1234", "Back door");
        setUser(90, "8147", "Garage");
        // Only this row gets a valid device. Its device code stays as the reset image has it, and
        // that is what the search for "ffff" finds further down.
        image.row(90)[CI::DeviceValid] = CI::ValidMarker;
        image.row(90)[CI::DeviceType] = CI::DeviceAccessTag;
        form_->redrawUsers();
        const ControllerImage before = image;
        // Collects slot numbers, which are one more than the row: rows 2, 40 and 90 appear as 3,
        // 41 and 91.
        const auto shown = [this] {
            QList<int> seen;
            for (int row = 0; row < CI::UserCount; ++row)
                if (!table()->isRowHidden(row))
                    seen << row + 1;
            return seen;
        };

        QTest::keyClick(form_.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(ui(form_).edtFind->hasFocus());
        QTest::keyClicks(ui(form_).edtFind, QStringLiteral("47"));
        QCOMPARE(shown(), (QList<int>{3, 91})); // 4711 and 8147
        // These keys are added to the "47" already in the box, so the search is now for "4711",
        // and 8147 drops out.
        QTest::keyClicks(ui(form_).edtFind, QStringLiteral("11"));
        QCOMPARE(shown(), QList<int>{3});
        ui(form_).edtFind->clear();
        // A device code counts only where the table shows it: for a valid device.
        QTest::keyClicks(ui(form_).edtFind, QStringLiteral("ffff"));
        QCOMPARE(shown(), QList<int>{91});
        ui(form_).edtFind->clear();
        // Capitals on purpose: the search ignores case, so this finds "Back door" in row 40.
        QTest::keyClicks(ui(form_).edtFind, QStringLiteral("DOOR"));
        QCOMPARE(shown(), QList<int>{41});
        ui(form_).edtFind->clear();
        QCOMPARE(shown().size(), CI::UserCount);
        // Clicks near the left end, where the box itself is drawn. A check box reacts only on its
        // box and label, and the middle of a wide one can lie beyond them.
        QTest::mouseClick(ui(form_).cbUsedOnly, Qt::LeftButton, {},
                          QPoint(5, ui(form_).cbUsedOnly->height() / 2));
        QCOMPARE(shown(), (QList<int>{3, 41, 91}));
        QVERIFY(image == before);

        // Editing in the filtered table: the slot's own row is changed, Enter goes to the next one shown.
        BufferedCellEditor* editor = editCell(2, M::UserCode);
        QVERIFY(editor);
        // The four Backspaces clear "4711" before 99 is typed. Rows 3 to 39 are hidden at this
        // point, so Enter has to go from row 2 to row 40 and not to row 3.
        type(editor, QStringLiteral("<<<<99\n"));
        QCOMPARE(code(2), QStringLiteral("99"));
        QCOMPARE(table()->currentIndex(), cell(40, M::UserCode));
        // New empties the image: with "Used slots only" nothing is left to show.
        QTest::mouseClick(ui(form_).btnNew, Qt::LeftButton);
        QVERIFY(shown().isEmpty());
    }

    // The Slot column stays at the left when the table scrolls sideways or down,
    // and follows the rows the filter shows.
    void slotColumnStaysInView_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void slotColumnStaysInView() {
        QFETCH(Qt::LayoutDirection, direction);
        QApplication::setLayoutDirection(direction);
        // The layout direction belongs to the whole application. The guard puts it back even when
        // a failing QCOMPARE returns early, so later tests are not run mirrored.
        const auto restore = qScopeGuard([] { QApplication::setLayoutDirection(Qt::LeftToRight); });
        // Made narrow so that the columns do not fit side by side; without sideways scrolling the
        // test would prove nothing about the locked column.
        form_->resize(520, 480);
        QApplication::processEvents();
        QTableView* locked = table()->lockedView();
        // Takes its height from the main table's row and then asks which widget lies on top at
        // that point. An empty string means the locked view does not cover it; a wrong number
        // means the two views' rows are out of line. Right to left, the column stands at the right
        // edge, hence the other x.
        const auto slotAt = [&](int row) {
            // What is drawn at the left end of that row, as the person sees it.
            const int edge = direction == Qt::LeftToRight ? 4 : table()->viewport()->width() - 4;
            const QPoint start(edge, table()->visualRect(cell(row, M::UserValid)).center().y());
            const QPoint global = table()->viewport()->mapToGlobal(start);
            if (form_->childAt(form_->mapFromGlobal(global)) != locked->viewport())
                return QString();
            return locked->indexAt(locked->viewport()->mapFromGlobal(global)).data().toString();
        };
        clickCell(3, M::UserValid);
        QTest::keyClick(table(), Qt::Key_End);
        QCOMPARE(table()->currentIndex().column(), M::ColumnCount - 1);
        QVERIFY(table()->horizontalScrollBar()->value() > 0);
        QCOMPARE(slotAt(3), QStringLiteral("4"));
        QTest::keyClick(table(), Qt::Key_Home);
        QCOMPARE(table()->currentIndex(), cell(3, M::UserValid));
        QCOMPARE(table()->horizontalScrollBar()->value(), 0); // the first cell is not hidden under it

        // Paging down scrolls the main table only, so the locked view has to follow by itself.
        // Both must then have the same row at the top, and its number must be one more than the
        // row.
        QTest::keyClick(table(), Qt::Key_PageDown);
        const int top = table()->rowAt(0);
        QVERIFY(top > 0);
        QCOMPARE(locked->rowAt(0), top);
        QCOMPARE(slotAt(top), QString::number(top + 1));

        // A click on a slot number picks that row's first cell.
        const QRect slot = locked->visualRect(locked->model()->index(top + 2, 0));
        QTest::mouseClick(locked->viewport(), Qt::LeftButton, {}, slot.center());
        QCOMPARE(table()->currentIndex(), cell(top + 2, M::UserValid));

        // Counts as a used slot once it is valid. Together with slot 4 it makes two rows, few
        // enough for row 40 to be in view without scrolling.
        form_->image().row(40)[CI::UserValid] = CI::ValidMarker;
        form_->redrawUsers();
        QTest::mouseClick(ui(form_).cbUsedOnly, Qt::LeftButton, {},
                          QPoint(5, ui(form_).cbUsedOnly->height() / 2));
        QApplication::processEvents(); // the view lays out the rows left
        QCOMPARE(slotAt(40), QStringLiteral("41"));
        QCOMPARE(locked->rowAt(0), table()->rowAt(0)); // slot 4 was ticked by the first click
    }

    // Undo and redo: a stored cell, typing into a settings field (one step),
    // a tick; by key and by the Edit menu. Back at the state of New nothing is
    // unsaved; New starts a new history.
    void undoAndRedo() {
        // The checks go in pairs: each undo or redo must set the value and also the unsaved mark.
        // That mark depends on whether the state equals the one after New, so undoing the only
        // change clears it again.
        QVERIFY(!ui(form_).Undo1->isEnabled());
        BufferedCellEditor* editor = editCell(4, M::UserCode);
        QVERIFY(editor);
        type(editor, QStringLiteral("4711\n"));
        QCOMPARE(code(4), QStringLiteral("4711"));
        QVERIFY(form_->unsavedChanges);
        QVERIFY(ui(form_).Undo1->isEnabled());

        table()->setFocus();
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(code(4), QString());
        QVERIFY(!form_->unsavedChanges);
        QCOMPARE(form_->usersModel()->data(cell(4, M::UserCode)).toString(), QString());
        QTest::keyClick(table(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(code(4), QStringLiteral("4711"));
        QVERIFY(form_->unsavedChanges);

        ui(form_).Page->setCurrentWidget(ui(form_).TabConfig);
        ui(form_).edtDOT_RL1->setFocus();
        // Selecting the old text makes the typed 25 replace the 10; otherwise the digits would be
        // added to it.
        ui(form_).edtDOT_RL1->selectAll();
        QTest::keyClicks(ui(form_).edtDOT_RL1, QStringLiteral("25"));
        QTest::mouseClick(ui(form_).cbRL1Inverted, Qt::LeftButton, {},
                          QPoint(5, ui(form_).cbRL1Inverted->height() / 2));
        QVERIFY(ui(form_).cbRL1Inverted->isChecked());
        // Undo runs backwards through three changes: first the tick, then the typing, which takes
        // 25 back to 10 in one step although it was two keys, and last the user code in the table.
        // After that nothing is left to undo.
        QVERIFY(chooseFromMenu(form_->menuBar(), ui(form_).Undo1));
        QVERIFY(!ui(form_).cbRL1Inverted->isChecked());
        QCOMPARE(ui(form_).edtDOT_RL1->text(), QStringLiteral("25"));
        QVERIFY(chooseFromMenu(form_->menuBar(), ui(form_).Undo1)); // the typing was one step
        QCOMPARE(ui(form_).edtDOT_RL1->text(), QStringLiteral("10"));
        QVERIFY(chooseFromMenu(form_->menuBar(), ui(form_).Undo1));
        QCOMPARE(code(4), QString());
        QVERIFY(!form_->unsavedChanges);
        QVERIFY(!ui(form_).Undo1->isEnabled());
        QVERIFY(chooseFromMenu(form_->menuBar(), ui(form_).Redo1));
        QCOMPARE(code(4), QStringLiteral("4711"));

        // A setting undone stays undone when the change after it is undone.
        const auto tick = [](TCheckBox* box) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        };
        ui(form_).Page->setCurrentWidget(ui(form_).TabConfig);
        tick(ui(form_).cbRL2Inverted);
        QVERIFY(ui(form_).cbRL2Inverted->isChecked());
        QVERIFY(chooseFromMenu(form_->menuBar(), ui(form_).Undo1));
        QVERIFY(!ui(form_).cbRL2Inverted->isChecked());
        // This tick follows an undone one. If the history had kept a state in which the other box
        // was still ticked, undoing this tick would bring that tick back, and the last check would
        // catch it.
        tick(ui(form_).cbRL1Inverted);
        QVERIFY(chooseFromMenu(form_->menuBar(), ui(form_).Undo1));
        QVERIFY(!ui(form_).cbRL1Inverted->isChecked());
        QVERIFY(!ui(form_).cbRL2Inverted->isChecked());

        QTest::mouseClick(ui(form_).btnNew, Qt::LeftButton);
        QVERIFY(!ui(form_).Undo1->isEnabled() && !ui(form_).Redo1->isEnabled());
        QVERIFY(!form_->unsavedChanges);
    }

    // A single click on a tick cell both opens it and turns the tick over; the byte is stored when
    // the cell is left, so a click elsewhere comes before each check. Ticked is 0x55 and unticked
    // is 0xFF, not 1 and 0.
    void checkBoxesTickAndUntick() {
        clickCell(2, M::UserValid);
        clickCell(2, M::Description); // leaving the cell ends the edit
        QCOMPARE(form_->image().row(2)[CI::UserValid], uint8_t(0x55));
        clickCell(2, M::UserValid);
        clickCell(9, M::UserValid);
        QCOMPARE(form_->image().row(2)[CI::UserValid], uint8_t(0xFF));

        // Starts with one right already set. Ticking two more doors has to add their bits to it:
        // 0x04 becomes 0x07, not 0x03.
        form_->image().row(6)[CI::DoorRights] = 0x04;
        form_->usersModel()->refresh();
        clickCell(6, M::Door2);
        clickCell(6, M::Door1);
        clickCell(0, M::UserCode);
        QCOMPARE(form_->image().row(6)[CI::DoorRights], uint8_t(0x07));
    }

    void aTickTheOperatorNeverTouchedStays() {
        form_->image().row(8)[CI::UserValid] = 0x55;
        form_->image().row(8)[CI::DoorRights] = 0x03;
        form_->usersModel()->refresh();
        // Door 1 clicked twice: ticked again, and door 2 and validity were never touched.
        clickCell(8, M::Door1);
        auto* box = table()->viewport()->findChild<QCheckBox*>();
        QVERIFY(box);
        // The first click opened the cell and took the tick off. This one has to go to the box
        // itself, since clickCell sends its events to the viewport below it. Door rights go from
        // 0x03 to one bit fewer and back to 0x03.
        QTest::mouseClick(box, Qt::LeftButton);
        clickCell(8, M::Description);
        QCOMPARE(form_->image().row(8)[CI::DoorRights], uint8_t(0x03));
        QCOMPARE(form_->image().row(8)[CI::UserValid], uint8_t(0x55));
    }

    void deviceColumnsCannotBeEdited() {
        auto r = form_->image().row(0);
        // A valid device is needed so that the device columns have something to show; with an
        // empty slot the test would say little about editing them.
        r[CI::DeviceValid] = 0x55;
        r[CI::DeviceType] = 2;
        form_->usersModel()->refresh();
        const ControllerImage before = form_->image();
        clickCell(0, M::Slot);
        QCOMPARE(table()->currentIndex(), cell(0, M::UserValid)); // the locked column is never current
        for (int c : {int(M::ValidDevice), int(M::DeviceType), int(M::DeviceCode)}) {
            // Tries the usual ways into a cell: click, double click, Space and plain typing. None
            // of them may open a box or change a byte.
            clickCell(0, c);
            QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {},
                               table()->visualRect(cell(0, c)).center());
            QTest::keyClick(table(), Qt::Key_Space);
            QTest::keyClicks(table(), QStringLiteral("12"));
        }
        for (auto* box : table()->viewport()->findChildren<QCheckBox*>())
            QVERIFY(!box->isVisible());
        QCOMPARE(form_->image(), before);
    }

    void tableEditsLeaveOtherBytesAlone() {
        // Fills the image with a pattern whose neighbours differ, so that a write one byte off is
        // noticed. The values wrap at 256: byte 0 is 7, byte 1 is 38, byte 8 is 255 and byte 9 is
        // 286 - 256 = 30.
        for (int i = 0; i < CI::Size; ++i)
            form_->image().bytes()[size_t(i)] = uint8_t(i * 31 + 7);
        form_->image().row(11)[CI::Description] = 0; // an empty description, junk after its end
        form_->usersModel()->refresh();
        const ControllerImage before = form_->image();
        type(editCell(10, M::UserCode), QStringLiteral("2468\n"));
        type(editCell(11, M::Description), QStringLiteral("Lift\n"));
        clickCell(12, M::Door2);
        clickCell(12, M::UserValid);
        // Ends the edit still open in row 12, so that its last tick is in the image before the
        // bytes are compared.
        clickCell(13, M::UserCode);
        QCOMPARE(form_->usersModel()->descriptionText(11), QStringLiteral("Lift"));
        // Compares five bytes: the four letters and the zero after them. Without that zero the
        // junk behind would be read as part of the text.
        QCOMPARE(
            QByteArray(reinterpret_cast<const char*>(form_->image().row(11).data()) + CI::Description, 5),
            QByteArray("Lift", 5));
        for (int i = 0; i < CI::Size; ++i) {
            const int row = i / CI::RowSize;
            const int off = i % CI::RowSize;
            // A byte may differ only where one of the edits had to write: the six code bytes of
            // row 10, the description of row 11, and the two tick bytes of row 12. The offset
            // check comes first because the settings lie behind the rows, where a row number means
            // nothing.
            const bool touched =
                (i < CI::SettingsOffset) && ((row == 10 && off >= CI::UserCode && off < CI::UserCode + 6) ||
                                             (row == 11 && off >= CI::Description) ||
                                             (row == 12 && (off == CI::DoorRights || off == CI::UserValid)));
            if (!touched)
                QVERIFY2(form_->image().bytes()[size_t(i)] == before.bytes()[size_t(i)],
                         qPrintable(QStringLiteral("byte %1").arg(i)));
        }
    }

    void codeFieldsFilterKeys() {
        TOvcPictureField* master = ui(form_).edtMaster;
        QSignalSpy beeped(master, &TOvcPictureField::beeped);
        master->setFocus();
        master->clear();
        QTest::keyClicks(master, QStringLiteral("12a 3.456"));
        QCOMPARE(master->text(), QStringLiteral("1234")); // the four digits the image holds
        QCOMPARE(beeped.size(), 4); // the letter, the blank, the fifth and sixth digit; the dot is silent
        // Fields on the page do not write to the image as they are typed into; this call carries
        // them over, so it has to come before each look at the bytes.
        form_->PageToImage();
        // A view of the image's own bytes, not a copy, which is why the checks after later
        // PageToImage calls can go on using it. Digits are stored as the values 1 to 4, not as
        // characters.
        const auto s = form_->image().settings();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(s.data() + CI::MasterCode), 4),
                 QByteArray("\x01\x02\x03\x04", 4));

        QTest::keyClick(master, Qt::Key_Backspace); // the field's own delete still works
        QCOMPARE(master->text(), QStringLiteral("123"));
        // An emptied master code is stored as four 0xFF bytes, meaning no digits.
        master->selectAll();
        QTest::keyClick(master, Qt::Key_Delete);
        form_->PageToImage();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(s.data() + CI::MasterCode), 4),
                 QByteArray(4, char(0xFF)));

        TOvcPictureField* installer = ui(form_).edtInstaller;
        installer->selectAll();
        // A short installer code is filled up with zeros, so 7 becomes 7, 0, 0, 0. The master code
        // is filled with 0xFF instead; the two fields must not share one rule.
        QTest::keyClicks(installer, QStringLiteral("7"));
        form_->PageToImage();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(s.data() + CI::InstallerCode), 4),
                 QByteArray("\x07\x00\x00\x00", 4));
    }

    // Paste, the context menu's Paste, a drop, a middle click and an input method
    // are filtered exactly as typing is.
    void codeFieldsFilterEveryWayIn() {
        TOvcPictureField* master = ui(form_).edtMaster;
        QSignalSpy beeped(master, &TOvcPictureField::beeped);
        const auto stored = [this] {
            form_->PageToImage();
            return QByteArray(
                reinterpret_cast<const char*>(form_->image().settings().data() + CI::MasterCode), 4);
        };
        master->setFocus();
        master->clear();
        // All four characters are refused, the blank included, and each beeps once even though
        // they arrive in one paste.
        QGuiApplication::clipboard()->setText(QStringLiteral("ab C"));
        QTest::keyClick(master, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(master->text(), QString());
        QCOMPARE(beeped.size(), 4);
        QCOMPARE(stored(), QByteArray(4, char(0xFF)));

        QGuiApplication::clipboard()->setText(QStringLiteral("9 8x7"));
        // Set up before the menu is asked for, so that it runs once the event loop turns and the
        // menu is open. It finds Paste by the object name Qt gives that action, because the
        // visible text depends on the language.
        QTimer::singleShot(0, this, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String("edit-paste"))
                    a->trigger();
            menu->close();
        });
        QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5), master->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(master, &context);
        QTRY_COMPARE(master->text(), QStringLiteral("987"));
        QCOMPARE(stored(), QByteArray("\x09\x08\x07\xFF", 4));

        QMimeData dropped;
        dropped.setText(QStringLiteral("65"));
        // Puts the caret at the end with nothing selected. The drop at the left edge must still go
        // before the text: the 6 gives "6987", while an insertion at the caret would give "9876".
        master->end(false);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(master, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(master, &drop);
        QCOMPARE(master->text(), QStringLiteral("6987")); // where it was dropped; the fifth digit is refused

        // Emptied first, because the field is full with four digits and would refuse anything
        // more.
        master->clear();
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("4q2"));
        QApplication::sendEvent(master, &composed);
        QCOMPARE(master->text(), QStringLiteral("42"));
        if (QGuiApplication::clipboard()->supportsSelection()) {
            QGuiApplication::clipboard()->setText(QStringLiteral("z1"), QClipboard::Selection);
            QTest::mouseClick(master, Qt::MiddleButton);
            QCOMPARE(master->text(), QStringLiteral("421"));
        }

        // The installer code likewise holds four digits, not fifteen.
        TOvcPictureField* installer = ui(form_).edtInstaller;
        installer->setFocus();
        installer->selectAll();
        // Nine digits are pasted over the selected text, and the first four stay.
        QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));
        QTest::keyClick(installer, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(installer->text(), QStringLiteral("1234"));
    }

    // Stored digits 10 to 15 (shown ':' to '?') survive opening and closing the fields.
    void codesWithDigitsAboveNineSurvive() {
        auto s = form_->image().settings();
        // A digit is shown as the character that many places after '0', so 10 shows as ':', 11 as
        // ';' and 15 as '?'. These cannot be told from mistyped signs by looks, so a filter that
        // allowed only 0 to 9 would lose them when a field is filled.
        const uint8_t digits[4] = {1, 10, 3, 15};
        std::copy(digits, digits + 4, s.begin() + CI::InstallerCode);
        std::copy(digits, digits + 4, s.begin() + CI::MasterCode);
        auto row = form_->image().row(6);
        const uint8_t user[6] = {1, 11, 3, 0xFF, 0xFF, 0xFF};
        std::copy(user, user + 6, row.begin() + CI::UserCode);
        // The fields and the table are filled separately, so both calls are needed after writing
        // the bytes.
        form_->ImageToPage();
        form_->usersModel()->refresh();
        const ControllerImage before = form_->image();
        QCOMPARE(code(6), QStringLiteral("1;3"));
        BufferedCellEditor* editor = editCell(6, M::UserCode);
        QCOMPARE(editor->text(), QStringLiteral("1;3"));
        // Enter on an unchanged cell stores the text again, so the way from bytes to text and back
        // must give the same six bytes.
        type(editor, QStringLiteral("\n"));
        ui(form_).edtMaster->setFocus();
        ui(form_).edtInstaller->setFocus();
        form_->PageToImage();
        QCOMPARE(form_->image(), before);
    }

    // A number out of range stands as typed, in the error colour, with the range
    // in its hint; the page is not taken into the image until it is corrected.
    void doorTimesOutOfRangeAreShownNotChanged() {
        TOvcPictureField* field = ui(form_).edtDOT_RL1;
        QSignalSpy beeped(field, &TOvcPictureField::beeped);
        field->setFocus();
        field->selectAll();
        // Three digits fit the field, so 999 stays visible although it is above 255. It must not
        // be taken as it stands: the door time is one byte, and 999 cut to a byte would be 231.
        QTest::keyClicks(field, QStringLiteral("9x99"));
        QCOMPARE(field->text(), QStringLiteral("999")); // the letter beeps, the digits stand
        QCOMPARE(beeped.size(), 1);
        QVERIFY(!field->isValid());
        QCOMPARE(field->palette().color(QPalette::Base), QColor(Qt::red));
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(field, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().endsWith(QStringLiteral("From 0 to 255")), qPrintable(QToolTip::text()));
        QToolTip::hideText();

        const ControllerImage before = form_->image();
        // Leaves the settings page on purpose. The refused PageToImage then has to bring that page
        // back and set the focus to the wrong field, so that the person sees why nothing went on.
        ui(form_).Page->setCurrentIndex(0);
        QVERIFY(!form_->PageToImage());
        QCOMPARE(form_->image(), before);
        QCOMPARE(ui(form_).Page->currentWidget(), ui(form_).TabConfig);
        QCOMPARE(QApplication::focusWidget(), field);

        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("255"));
        QVERIFY(field->isValid());
        // Compared with the normal palette, so the error colour must be gone completely once the
        // value is in range. 255 is the highest value allowed and has to pass.
        QCOMPARE(field->palette().color(QPalette::Base), QApplication::palette(field).color(QPalette::Base));
        QVERIFY(form_->PageToImage());
        QCOMPARE(form_->image().settings()[CI::DoorOpenTimeRL1], uint8_t(255));
    }

    void pageCarriesHiddenAndUnshownBytes() {
        auto s = form_->image().settings();
        // Gives the bytes distinct values first, then overwrites those that the page can show only
        // in certain forms: ticks, mode and code digits. The rest, shown or not, has to come back
        // unchanged.
        for (int i = 0; i < CI::SettingsSize; ++i)
            s[size_t(i)] = uint8_t(i + 100);
        s[CI::UserMode] = 0xFF;
        s[CI::ProxReadersRL1] = 0x03;
        s[CI::ProxReadersRL2] = 0x0C;
        s[CI::Rl1Inverted] = 1;
        s[CI::Rl2Inverted] = 0;
        for (int k = 0; k < 4; ++k) {
            s[size_t(CI::InstallerCode + k)] = uint8_t(k);
            s[size_t(CI::MasterCode + k)] = uint8_t(k + 5);
        }
        const ControllerImage before = form_->image();
        form_->ImageToPage();
        // A mode of 0xFF checks no button, and the page must then return 0xFF and not 0 or the
        // last mode. The hidden field reads 102, which is 2 + 100, the value put into settings
        // byte 2.
        QCOMPARE(ui(form_).rgUserMode->itemIndex(), -1);
        QCOMPARE(ui(form_).edtDOTL_RL1->asInteger(), 102);
        form_->PageToImage();
        QCOMPARE(form_->image(), before);
    }

    void userModeClicksReachTheImage() {
        // The page has to be the one shown, since its buttons cannot be clicked as a person would
        // while it is hidden.
        ui(form_).Page->setCurrentWidget(ui(form_).TabConfig);
        QRadioButton* fourth = ui(form_).rgUserMode->button(3);
        QVERIFY(fourth->isVisible());
        QTest::mouseClick(fourth, Qt::LeftButton);
        QCOMPARE(ui(form_).rgUserMode->itemIndex(), 3);
        form_->PageToImage();
        QCOMPARE(form_->image().settings()[CI::UserMode], uint8_t(3));
        // And back: the stored mode checks its button; one past the last shows the last.
        form_->image().settings()[CI::UserMode] = 1;
        form_->ImageToPage();
        QVERIFY(ui(form_).rgUserMode->button(1)->isChecked());
        form_->image().settings()[CI::UserMode] = 9;
        form_->ImageToPage();
        QVERIFY(fourth->isChecked());
    }

    void newResetsImageAndPage() {
        // Makes three things differ from a new start: an image byte, the engine's valid mark, and
        // a text that has not yet been taken into the image. New has to throw away all three.
        form_->image().row(0)[CI::UserValid] = 0x55;
        form_->engine().imageReplaced(true);
        ui(form_).edtDOT_RL1->setText(QStringLiteral("99"));
        QTest::mouseClick(form_->findChild<QWidget*>(QStringLiteral("btnNew")), Qt::LeftButton);
        QCOMPARE(form_->image(), ControllerImage());
        QCOMPARE(ui(form_).edtDOT_RL1->text(), QStringLiteral("10"));
        QVERIFY(!form_->engine().state().imageValid);
        QVERIFY(!ui(form_).btnDownload->isEnabled());
    }

    void speedButtonsActAsAGroup() {
        // Declared before the buttons so that it is destroyed after them. Each button then leaves
        // its parent first; the other way round, the parent would delete objects that live on the
        // stack.
        QWidget column;
        TSpeedButton up(QStringLiteral("up"), &column, QStringLiteral("Up"), 1, true);
        TSpeedButton down(QStringLiteral("down"), &column, QStringLiteral("Down"), 1, true);
        TSpeedButton other(QStringLiteral("other"), &column, QStringLiteral("Other"), 2, true);
        column.show();
        QTest::mouseClick(&other, Qt::LeftButton);
        QTest::mouseClick(&up, Qt::LeftButton);
        QVERIFY(up.isDown());
        QTest::mouseClick(&down, Qt::LeftButton);
        QVERIFY(down.isDown());
        QVERIFY(!up.isDown());
        QVERIFY(other.isDown()); // another group is left alone
        // A second click on the button that is down releases it, since these buttons are made with
        // all-up allowed; otherwise one of the group would have to stay down.
        QTest::mouseClick(&down, Qt::LeftButton);
        QVERIFY(!down.isDown()); // all up is allowed
    }

    // The lights follow the port's traffic while the link is monitored, and go
    // dark while the Source dialog has the port.
    void activityLights() {
        port_.available = {1};
        // The port choice is written to the store before load, which reads it from there; the
        // session is started last, on the port that was loaded.
        store_->setValue(QStringLiteral("PortDev"), 2);
        store_->setValue(QStringLiteral("PortID"), 1);
        form_->link().load();
        startSystemSession();
        emit port_.sent();
        emit port_.received();
        // Checked straight after the signals, before the event loop runs again, since RX goes out
        // by itself after a moment.
        QVERIFY(ui(form_).ledTX->lit());
        QVERIFY(ui(form_).ledRX->lit());
        QTRY_VERIFY(!ui(form_).ledRX->lit()); // a received byte lights RX only briefly
        form_->link().setMonitoring(false);
        QVERIFY(!ui(form_).ledTX->lit());
        // Traffic that arrives while monitoring is off must not light the lamp again; turning it
        // off does more than darken the lights once.
        emit port_.sent();
        QVERIFY(!ui(form_).ledTX->lit());
    }

    // Pictures of both pages, as the README shows them: into VX3_SCREENSHOT_DIR
    // when it is set, else into a scratch folder. Each shows its own page.
    void screenshots() {
        // A tool for the README's pictures, not a check: it runs only when asked for.
        if (!qEnvironmentVariableIsSet("VX3_SCREENSHOT_DIR"))
            QSKIP("set VX3_SCREENSHOT_DIR to make the README's pictures");
        QTemporaryDir scratch;
        const QString dir = qEnvironmentVariable("VX3_SCREENSHOT_DIR", scratch.path());
        form_->setWindowTitle(QStringLiteral("VX3"));
        // As after the system login, on the simulator's port.
        port_.available = {1};
        store_->setValue(QStringLiteral("PortDev"), 2);
        store_->setValue(QStringLiteral("PortID"), 1);
        form_->link().load();
        startSystemSession();
        QApplication::processEvents(); // let the layouts settle around the new texts
        const QImage users = form_->grab().toImage();
        QVERIFY(users.save(dir + QStringLiteral("/main-window-users.png")));
        ui(form_).Page->setCurrentWidget(ui(form_).TabConfig);
        QApplication::processEvents();
        const QImage config = form_->grab().toImage();
        QVERIFY(config.save(dir + QStringLiteral("/main-window-config.png")));
        // Reads the picture back from disk, which shows that a usable file was written. The sizes
        // agree at a screen scale of 1, because grab counts device pixels and size() does not.
        QCOMPARE(QImage(dir + QStringLiteral("/main-window-users.png")).size(), form_->size());
        QVERIFY(users != config); // each picture shows its own page
    }
};

// Makes the QApplication and runs the private slots as tests. The moc output has to be included
// below because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestMainForm)
#include "tst_main_form.moc"

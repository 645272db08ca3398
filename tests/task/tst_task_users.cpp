// Working on the users table as an installer does: finding people, undoing
// by name, a setting typed out of range, a spreadsheet's lost zeros, and when
// PC >> VX3 may write and what its question names.
#include "task_fixture.h"

#include "error_list_dialog.h"
#include "users_table_model.h"

#include <QHelpEvent>
#include <QTableView>

using M = UsersTableModel;

class TestTaskUsers : public QObject, public TaskFixture {
    Q_OBJECT

    static constexpr const char* Header =
        "Slot;User Valid;Door 1;Door 2;User Code;Device Valid;Device Type;Device Code;Description\r\n";

    QString shown(int slot, int column) const {
        return main()->DeviceTable->model()->index(slot - 1, column).data().toString();
    }
    void importUsers(const QByteArray& rows) {
        writeFile(QStringLiteral("users.csv"), Header + rows);
        answerFileDialog(path(QStringLiteral("users.csv")));
        QVERIFY(chooseFromMenu(main()->menuBar(), main()->ImportUsers1));
    }
    void typeIntoCell(int slot, int column, const QString& text) {
        MainWindow* m = main();
        m->Page->setCurrentWidget(m->TabUsers);
        QTableView* table = m->DeviceTable;
        const QModelIndex index = table->model()->index(slot - 1, column);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        QTest::keyClick(table, Qt::Key_F2);
        QWidget* editor = m->focusWidget();
        QVERIFY(editor && editor != table);
        QTest::keyClick(editor, Qt::Key_End);
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // The menu's words as the person reads them.
    static QString menuText(const QAction* item) { return item->text(); }

    // The hint a person sees on hovering the button.
    static QString hoverHint(TSpeedButton* button) {
        QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &hover);
        return button->shownHint();
    }

    // What the next message box of the program looked like; it is answered No.
    struct BoxSeen {
        QString text;
        bool barShown = true;
        bool textFits = false;
        int marginBelowButtons = -1;
    };
    void inspectNextBox(BoxSeen& seen) {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
            auto* box = qobject_cast<ProgramMessageBox*>(visibleBox());
            if (!box || !box->isActiveWindow())
                return;
            poll->deleteLater();
            poll->stop();
            seen.text = box->memMessage->toPlainText();
            const QWidget* bar = box->findChild<QWidget*>(QStringLiteral("StatusBar1"));
            seen.barShown = bar && bar->isVisible();
            seen.textFits = box->memMessage->document()->size().height() <= box->memMessage->height();
            QAbstractButton* no = buttonFor(box, Answer::No);
            seen.marginBelowButtons = box->height() - (no->y() + no->height());
            QTest::mouseClick(no, Qt::LeftButton);
        });
        poll->start(5);
    }

private slots:
    void init() { setUpSite(); }
    void cleanup() { finishSite(); }

    // Find says how many slots match; Undo and Redo say what they would undo.
    void findCountsAndUndoNamesTheStep() {
        QVERIFY(startAs());
        MainWindow* m = main();
        importUsers("2;1;1;0;4711;0;0;;Reception\r\n"
                    "9;1;1;1;808080;0;0;;Caretaker\r\n"
                    "12;1;0;1;2468;0;0;;Cleaner\r\n");
        QCOMPARE(shown(9, M::Description), QStringLiteral("Caretaker"));

        m->Page->setCurrentWidget(m->TabUsers);
        QTest::keySequence(m, QKeySequence::Find);
        QTest::keyClicks(m->edtFind, QStringLiteral("ca"));
        QCOMPARE(m->lblMatches->text(), QStringLiteral("Matching slots: 1"));
        QTest::keyClick(m->edtFind, Qt::Key_Backspace);
        QTest::keyClick(m->edtFind, Qt::Key_Backspace);
        QCOMPARE(m->lblMatches->text(), QString()); // no filter, no count
        tick(m->cbUsedOnly);
        QCOMPARE(m->lblMatches->text(), QStringLiteral("Matching slots: 3"));
        tick(m->cbUsedOnly);

        QCOMPARE(menuText(m->Undo1), QStringLiteral("&Undo import of 3 users"));
        typeIntoCell(5, M::UserCode, QStringLiteral("1357"));
        QCOMPARE(menuText(m->Undo1), QStringLiteral("&Undo edit of slot 5"));
        QVERIFY(chooseFromMenu(m->menuBar(), m->Undo1));
        QCOMPARE(shown(5, M::UserCode), QString());
        QCOMPARE(menuText(m->Undo1), QStringLiteral("&Undo import of 3 users"));
        QCOMPARE(menuText(m->Redo1), QStringLiteral("&Redo edit of slot 5"));
        QVERIFY(chooseFromMenu(m->menuBar(), m->Undo1));
        QCOMPARE(shown(9, M::Description), QString());
        QCOMPARE(menuText(m->Undo1), QStringLiteral("&Undo"));
        QVERIFY(!m->Undo1->isEnabled());
        QCOMPARE(menuText(m->Redo1), QStringLiteral("&Redo import of 3 users"));
        // The text files keep the plain captions.
        QCOMPARE(m->Redo1->caption(), QStringLiteral("&Redo"));
        exitProgram();
    }

    // A setting out of range says why in the status bar; a code a spreadsheet
    // shortened says what to do about it.
    void outOfRangeAndLostZerosSayWhy() {
        QVERIFY(startAs());
        MainWindow* m = main();
        m->Page->setCurrentWidget(m->TabConfig);
        m->edtDOT_RL1->setFocus();
        m->edtDOT_RL1->selectAll();
        QTest::keyClicks(m->edtDOT_RL1, QStringLiteral("300"));
        QCOMPARE(status(), QStringLiteral("Door Open Time RL1 must be from 0 to 255"));
        QTest::keyClick(m->edtDOT_RL1, Qt::Key_Backspace);
        QCOMPARE(status(), QString());

        writeFile(QStringLiteral("users.csv"),
                  QByteArray(Header) + "5;1;1;0;4711;1;1;100A1B2C3;Gate\r\n6;1;1;0;7;0;0;;Yard\r\n");
        ErrorListDialog* errors = m->frmErrorList;
        QString listed;
        whenVisible(errors, [&] {
            listed = errors->ErrorList->toPlainText();
            QTest::mouseClick(errors->btnClose, Qt::LeftButton);
        });
        answerFileDialog(path(QStringLiteral("users.csv")));
        QVERIFY(chooseFromMenu(m->menuBar(), m->ImportUsers1));
        const QString hint =
            QStringLiteral("; a spreadsheet may have dropped its leading zeros: format the column as text");
        QCOMPARE(listed,
                 QStringLiteral("Line 2: device code \"100A1B2C3\" is not ten hexadecimal digits") + hint +
                     QStringLiteral("\nLine 3: user code \"7\" has one digit; a code needs at least two") +
                     hint);
        answerBox(Answer::No); // Exit asks about the out-of-range edit
        exitProgram();
    }

    // PC >> VX3 writes only an image that holds something; disabled, its hint
    // says why; its question comes in a box without an empty bar under its buttons.
    void writingNeedsSomethingToWrite() {
        QVERIFY(startAs());
        MainWindow* m = main();
        const QString nothing = QStringLiteral(
            "There is nothing to write: read the controller, load a file or enter a user first.");
        QVERIFY(!m->btnDownload->isEnabled());
        QVERIFY2(hoverHint(m->btnDownload).endsWith(nothing), qPrintable(hoverHint(m->btnDownload)));

        // An upload stopped before its first row leaves the new image as empty as it was.
        click(m->btnStart);
        QVERIFY(waitFor([m] { return m->btnUpload->isEnabled(); }));
        QVERIFY(!m->btnDownload->isEnabled());
        click(m->btnUpload);
        click(m->btnUpload); // before the first answer can come
        QVERIFY2(status().startsWith(QStringLiteral("Upload stopped: 0 of 500")), qPrintable(status()));
        QVERIFY(!m->btnDownload->isEnabled());
        QVERIFY(hoverHint(m->btnDownload).endsWith(nothing));
        click(m->btnStop);
        QVERIFY(waitFor([m] { return m->btnStart->isEnabled(); }));

        if (m->unsavedChanges)
            answerBox(Answer::No); // what the stopped upload read is dropped
        click(m->btnNew);
        importUsers("7;1;1;0;2580;0;0;;Porter\r\n");
        click(m->btnStart);
        QVERIFY(waitFor([m] { return m->btnUpload->isEnabled(); }));
        QVERIFY(m->btnDownload->isEnabled());
        BoxSeen first;
        const auto memory = sim_->memory;
        inspectNextBox(first);
        click(m->btnDownload);
        QVERIFY(waitFor([&first] { return first.marginBelowButtons >= 0; }, 5000));
        QVERIFY2(first.text.endsWith(QStringLiteral("Write anyway?")), qPrintable(first.text));
        QVERIFY(!first.barShown);
        QVERIFY(first.textFits);
        QVERIFY2(first.marginBelowButtons <= 12, qPrintable(QString::number(first.marginBelowButtons)));
        QVERIFY(sim_->memory == memory); // No: nothing written
        click(m->btnStop);
        answerBox(Answer::No); // Exit asks about the imported user
        exitProgram();
    }
};

QTEST_MAIN(TestTaskUsers)
#include "tst_task_users.moc"

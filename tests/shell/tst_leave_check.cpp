/*
 * Runs mayLeaveUnsavedWork() through a table of cases and checks whether the user may go on,
 * whether the save function was called and what was asked. answers_data() fills the rows and
 * answers() runs once for each of them. A RecordingPresenter takes the place of the message boxes:
 * it is given the row's answer and keeps the text and style of what was shown.
 */
#include "../support/recording_presenter.h"
#include "leave_check.h"
#include "message_presenter.h"
#include "message_table.h"

#include <QTest>

class TestLeaveCheck : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("maySave");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveWorks");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("goOn");
        using P = MessagePresenter;
        // The prepared answer is Cancel and the result is still true: with no unsaved work no box
        // appears, so the answer plays no part.
        QTest::newRow("nothing unsaved")
            << false << true << P::ResultCancel << true << false << false << true;
        QTest::newRow("yes, saved") << true << true << P::ResultYes << true << true << true << true;
        QTest::newRow("yes, save cancelled")
            << true << true << P::ResultYes << false << true << true << false;
        QTest::newRow("no") << true << true << P::ResultNo << true << true << false << true;
        QTest::newRow("cancel or close box")
            << true << true << P::ResultCancel << true << true << false << false;
        // A login without Save is asked only whether to drop the work.
        QTest::newRow("may not save: drop") << true << false << P::ResultYes << true << true << false << true;
        QTest::newRow("may not save: stay") << true << false << P::ResultNo << true << true << false << false;
    }
    void answers() {
        QFETCH(bool, unsaved);
        QFETCH(bool, maySave);
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        QFETCH(bool, goOn);
        const MessageTable messages;
        RecordingPresenter boxes;
        boxes.answer = answer;
        // Set inside the callback, so a save that failed can be told from one never tried; goOn is
        // false in both cases.
        bool saveCalled = false;
        const bool result = mayLeaveUnsavedWork(unsaved, maySave, boxes, messages, [&] {
            saveCalled = true;
            return saveWorks;
        });
        QCOMPARE(result, goOn);
        QCOMPARE(saveCalled, saved);
        const Msg::Id question = maySave ? Msg::SaveFirstQuestion : Msg::DropUnsavedQuestion;
        QCOMPARE(boxes.shown, asked ? QStringList{messages.MessageText(Msg::WarningCaption) +
                                                  QStringLiteral(": ") + messages.MessageText(question)}
                                    : QStringList());
        // Guarded because styles has no entry when no box was shown, and styles[0] would be out of
        // range.
        if (asked)
            QCOMPARE(boxes.styles[0],
                     maySave ? MessagePresenter::StyleYesNoCancel : MessagePresenter::StyleYesNo);
    }
};

QTEST_GUILESS_MAIN(TestLeaveCheck)
#include "tst_leave_check.moc"

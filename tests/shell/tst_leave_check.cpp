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
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveWorks");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("goOn");
        using P = MessagePresenter;
        QTest::newRow("nothing unsaved") << false << P::ResultCancel << true << false << false << true;
        QTest::newRow("yes, saved") << true << P::ResultYes << true << true << true << true;
        QTest::newRow("yes, save cancelled") << true << P::ResultYes << false << true << true << false;
        QTest::newRow("no") << true << P::ResultNo << true << true << false << true;
        QTest::newRow("cancel or close box") << true << P::ResultCancel << true << true << false << false;
    }
    void answers() {
        QFETCH(bool, unsaved);
        QFETCH(int, answer);
        QFETCH(bool, saveWorks);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        QFETCH(bool, goOn);
        const MessageTable messages;
        RecordingPresenter boxes;
        boxes.answer = answer;
        bool saveCalled = false;
        const bool result = mayLeaveUnsavedWork(unsaved, boxes, messages, [&] {
            saveCalled = true;
            return saveWorks;
        });
        QCOMPARE(result, goOn);
        QCOMPARE(saveCalled, saved);
        QCOMPARE(boxes.shown, asked ? QStringList{messages.MessageText(35) + QStringLiteral(": ") +
                                                  messages.MessageText(37)}
                                    : QStringList());
    }
};

QTEST_GUILESS_MAIN(TestLeaveCheck)
#include "tst_leave_check.moc"

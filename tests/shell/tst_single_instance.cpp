/*
 * Starts real copies of the program in one temporary folder and checks, by process state, exit
 * code and output, that one copy stays up while the others end with code 255. The copies and the
 * test share that folder as TMPDIR, so initTestCase has to copy the program and set the variable
 * before anything is launched or a lock path is asked for. The tests poll with waitUntil and take
 * log lines as the sign of how far a copy got.
 */
#include "../support/event_wait.h"
#include "single_instance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

// The real program, copied into a folder of its own, started twice.
class TestSingleInstance : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    std::unique_ptr<QProcess> launch() {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vx3.startup.info=true"));
        env.insert(QStringLiteral("TMPDIR"), dir_.path()); // where the copies meet
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(dir_.path());
        // Qt may log to standard error; merged, those lines reach the readAll calls that search
        // for them.
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(dir_.filePath(QStringLiteral("vx3")), {});
        return p;
    }

    // readAll empties the process buffer, so the pieces are gathered in seen: a text split over
    // two reads is still found, and the caller can go on searching the same buffer later.
    static bool waitForOutput(QProcess& p, const QByteArray& text, QByteArray& seen) {
        return waitUntil(
            [&] {
                seen += p.readAll();
                return seen.contains(text);
            },
            20000);
    }

private slots:
    void initTestCase() {
        QVERIFY(QFile::copy(QStringLiteral(VX3_PROGRAM), dir_.filePath(QStringLiteral("vx3"))));
        qputenv("TMPDIR", dir_.path().toLocal8Bit()); // meet the copies where they meet
    }

    void copiesStartedTogetherLeaveExactlyOneRunning() {
        for (int round = 0; round < 3; ++round) {
            std::vector<std::unique_ptr<QProcess>> copies;
            for (int i = 0; i < 3; ++i)
                copies.push_back(launch());
            const auto ended = [&] {
                return std::count_if(copies.begin(), copies.end(),
                                     [](const auto& c) { return c->state() == QProcess::NotRunning; });
            };
            // At least two, not exactly two, so the wait also stops when all three have ended; the
            // comparison below then fails with 3 against 2.
            QVERIFY(waitUntil([&] { return ended() >= 2; }, 20000));
            QTest::qWait(500); // a third that also ends would show here
            QCOMPARE(ended(), 2);
            for (auto& copy : copies) {
                if (copy->state() == QProcess::NotRunning) {
                    QCOMPARE(copy->exitCode(), 255);
                    continue;
                }
                QByteArray out;
                QVERIFY2(waitForOutput(*copy, "FormShow: login", out), out.constData());
            }
            // The survivor must be gone before the next round, or all three new copies would find
            // it running.
            for (auto& copy : copies) {
                copy->kill();
                copy->waitForFinished(5000);
            }
        }
    }

    // The test plays the first copy: it holds the lock but does not listen yet. The late copy must
    // still be running after 1.5 seconds, then send "raise" once the server is up and end with
    // 255.
    void aCopyStillStartingIsWaitedForNotReplaced() {
        // The lock is taken but the meeting point is not there yet.
        const SingleInstance names(QStringLiteral("vx3"));
        QLockFile lock(names.lockFilePath());
        QVERIFY(lock.tryLock(0));
        auto late = launch();
        QTest::qWait(1500);
        QCOMPARE(late->state(), QProcess::Running);
        QByteArray said;
        QLocalServer server;
        QLocalServer::removeServer(names.serverName()); // left by an earlier copy that was killed
        QVERIFY(server.listen(names.serverName()));
        QVERIFY(waitUntil(
            [&] {
                // Null means nobody has connected yet, and the next poll tries again.
                if (QLocalSocket* peer = server.nextPendingConnection()) {
                    peer->waitForReadyRead(1000);
                    said += peer->readAll();
                }
                return said.contains("raise");
            },
            10000));
        QVERIFY(late->waitForFinished(10000));
        QCOMPARE(late->exitCode(), 255);
        QVERIFY(!late->readAll().contains("FormCreate"));
    }

    void secondCopyRaisesTheFirstAndEnds() {
        auto first = launch();
        QByteArray firstOut;
        QVERIFY2(waitForOutput(*first, "FormShow: login", firstOut), firstOut.constData());

        auto second = launch();
        QVERIFY(second->waitForFinished(20000));
        // An exit code only means something after a normal exit, so that is checked first.
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 255);
        QVERIFY(!second->readAll().contains("FormCreate")); // it made nothing
        QVERIFY2(waitForOutput(*first, "raise requested by another copy", firstOut), firstOut.constData());

        // A copy that dies leaves its meeting point behind; the next start still runs.
        ::kill(pid_t(first->processId()), SIGKILL);
        // Waits until the killed process is really gone, so the third copy does not start beside
        // it.
        QVERIFY(first->waitForFinished(5000));
        auto third = launch();
        QByteArray thirdOut;
        QVERIFY2(waitForOutput(*third, "FormShow: login", thirdOut), thirdOut.constData());
        third->kill();
        third->waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"

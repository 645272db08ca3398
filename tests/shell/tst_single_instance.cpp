#include "../support/event_wait.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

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
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(dir_.filePath(QStringLiteral("vx3")), {});
        return p;
    }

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
    }

    void secondCopyRaisesTheFirstAndEnds() {
        auto first = launch();
        QByteArray firstOut;
        QVERIFY2(waitForOutput(*first, "FormShow: login", firstOut), firstOut.constData());

        auto second = launch();
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 255);
        QVERIFY(!second->readAll().contains("FormCreate")); // it made nothing
        QVERIFY2(waitForOutput(*first, "raise requested by another copy", firstOut), firstOut.constData());

        // A copy that dies leaves its meeting point behind; the next start still runs.
        ::kill(pid_t(first->processId()), SIGKILL);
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

// The site's files over time: the system log used from the window and the
// command line together, and a first start cut short.
#include "../support/answer_print_dialog.h"
#include "../support/main_window_parts.h"
#include "task_fixture.h"

#include <QRegularExpression>

#include "log_window.h"
#include "raw_deflate.h"
#include "system_log.h"

#include <QProcess>
#include <QRandomGenerator>
#include <csignal>
#include <memory>
#include <vector>

class TestTaskSite : public QObject, public TaskFixture {
    Q_OBJECT

    // vx3-cli in this site, the system password on its standard input.
    std::unique_ptr<QProcess> cli(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(VX3_CLI),
                 QStringList{QStringLiteral("--folder"), site(), QStringLiteral("--login"),
                             QStringLiteral("dodivev"), QStringLiteral("--password-stdin")} +
                     args);
        p->write("wombat\n");
        p->closeWriteChannel();
        return p;
    }

private slots:
    void init() { setUpSite(); }
    void cleanup() { finishSite(); }

    // View, export, print to a file and delete the log from the menu bar.
    void viewExportPrintAndDeleteTheLog() {
        QVERIFY(startAs());
        MainWindow* m = main();
        LogWindow* window = program_->frmLog;
        QString shown;
        whenVisible(window, [&, window] {
            shown = window->Memo->toPlainText();
            printToFileWhenAsked(path(QStringLiteral("printed.pdf")));
            click(window->btnPrint); // printing ends the window's work
            if (window->isVisible())
                click(window->btnClose);
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ViewSystemLog));
        QVERIFY2(shown.contains(QStringLiteral("[SYSTEM] Logged In")), qPrintable(shown));
        QVERIFY(fileBytes(QStringLiteral("printed.pdf")).startsWith("%PDF"));

        answerFileDialog(path(QStringLiteral("saved.LYV")));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ExportSystemLog));
        const QByteArray exported = fileBytes(QStringLiteral("saved.LYV"));
        QVERIFY2(exported.contains("[SYSTEM] Logged In\r\n"), exported.constData());

        QString asked;
        answerBox(Answer::Yes, &asked);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).DeleteSystemLog));
        QVERIFY(!asked.isEmpty());
        const QStringList lines = logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith(QStringLiteral("System Log Cleared by [System]")));
    }

    // The window and the command line append at the same moments: every line
    // of both reaches the log.
    void windowAndCommandLineLoseNoLine() {
        // A long log, so that each append takes a while to rewrite.
        QStringList old;
        for (int i = 0; i < 15000; ++i)
            old << QStringLiteral("01/01/2026 08:00:00 - old entry %1 with some words to compress").arg(i);
        writeFile(QStringLiteral("VX3.LOG"), RawDeflate::deflate(SystemLog::joinLines(old).toLatin1()));
        QVERIFY(startAs());
        const qsizetype before = logLines().size();

        constexpr int Runs = 6;
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < Runs; ++i)
            running.push_back(cli({QStringLiteral("logins"), QStringLiteral("list")}));
        // Meanwhile the operator changes login, which writes a line each time.
        for (int i = 0; i < Runs; ++i) {
            typeLoginWhenAsked(QStringLiteral("dodivev"), QStringLiteral("wombat"));
            QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ChangeLogin1));
        }
        for (const auto& p : running) {
            QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(60000));
            QVERIFY2(p->exitCode() == 0, p->readAll().constData());
        }
        const QStringList lines = logLines();
        int logins = 0;
        for (const QString& l : lines)
            if (l.endsWith(QStringLiteral("[SYSTEM] Logged In")))
                ++logins;
        QCOMPARE(logins, 1 + 2 * Runs);
        QCOMPARE(lines.size(), before + 2 * Runs);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("VX3.LOG.lock"))));
    }

    // A first start of the program and of vx3-cli killed while the site store
    // is being made: the next start finds a whole store or none, and logs in.
    void aFirstStartCutShortThenANormalStart() {
        const QString program = path(QStringLiteral("vx3"));
        QVERIFY(QFile::copy(QStringLiteral(VX3_PROGRAM), program));
        QDir().mkpath(path(QStringLiteral("tmp")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp"))); // its own single-copy lock
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("user")));
        QRandomGenerator random(2024);
        for (int round = 0; round < 8; ++round) {
            QFile::remove(path(QStringLiteral("VX3.CF")));
            QProcess p;
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(site());
            if (round % 2 == 0) {
                p.start(program, {});
            } else {
                p.start(QStringLiteral(VX3_CLI),
                        {QStringLiteral("--folder"), site(), QStringLiteral("--login"),
                         QStringLiteral("dodivev"), QStringLiteral("--password-stdin"),
                         QStringLiteral("logins"), QStringLiteral("list")});
            }
            QVERIFY(p.waitForStarted());
            // Killed the moment anything of the store shows, or a random while later.
            const qint64 lateNs = random.bounded(0, 3000) * 1000LL;
            QElapsedTimer overall, since;
            overall.start();
            while (p.state() == QProcess::Running && overall.elapsed() < 10000) {
                if (!since.isValid()) {
                    if (!QDir(site())
                             .entryList({QStringLiteral("VX3.CF*"), QStringLiteral(".VX3.CF*")},
                                        QDir::Files | QDir::Hidden)
                             .isEmpty())
                        since.start();
                } else if (since.nsecsElapsed() >= lateNs) {
                    break;
                }
            }
            ::kill(pid_t(p.processId()), SIGKILL);
            p.waitForFinished(10000);
            if (QFileInfo::exists(path(QStringLiteral("VX3.CF"))))
                QVERIFY(find(storedLogins(), QStringLiteral("DODIVEV")));
        }
        QVERIFY(startAs());
        QCOMPARE(ui(main()).pnlLoggedIn->caption(), QStringLiteral("[SYSTEM]"));
        QVERIFY(find(storedLogins(), QStringLiteral("DODIVEV")));
    }

    // An installer's password left in REGFILE.INI after the store exists is not
    // used, and not left there either.
    void aSystemPasswordLeftOverIsRemoved() {
        QVERIFY(startAs());
        exitProgram();
        IniFile reg(path(QStringLiteral("REGFILE.INI")));
        reg.writeValue("Settings", "SystemLoginPassword", "late secret");
        reg.save();
        QVERIFY(startAs());
        QVERIFY(!fileBytes(QStringLiteral("REGFILE.INI")).contains("late secret"));
        QVERIFY(hasLine(logLines(), program_->messages.MessageText(Msg::SystemPasswordNotUsed)));
    }

    // Without a trace marker nothing says "Tracing", and a missing port is said
    // in the operator's words, not the developer's.
    void noTraceAskedNoTraceShown() {
        unplugSimulator(); // the port's device is gone
        QString said;
        answerBox(Answer::Ok, &said);
        QVERIFY(startAs());
        QVERIFY(!ui(main()).lblTracing->isVisible());
        QCOMPARE(said, program_->messages.MessageText(Msg::ComPortNotFound));
    }

    // On a bad line the repeats stand beside the progress, and the log keeps their count.
    void aBadLineSaysItsRepeats() {
        QVERIFY(startAs());
        MainWindow* m = main();
        QTest::mouseClick(ui(m).btnStart, Qt::LeftButton);
        QVERIFY(waitFor([m] { return ui(m).btnUpload->isEnabled(); }));
        QCOMPARE(ui(m).ProgressBar->format(), QStringLiteral("%p%"));
        sim_->faults.drop = 0.03;
        QTest::mouseClick(ui(m).btnUpload, Qt::LeftButton);
        QVERIFY(waitFor(
            [m] { return ui(m).ProgressBar->format().contains(QStringLiteral("line quality: ")); }, 60000));
        QVERIFY(waitFor([m] { return !ui(m).btnUpload->isDown(); }, 300000));
        sim_->faults.drop = 0;
        QVERIFY2(status().startsWith(QStringLiteral("Upload complete")), qPrintable(status()));
        bool logged = false;
        for (const QString& line : logLines())
            logged = logged || line.contains(QStringLiteral(" repeated during the transfer"));
        QVERIFY(logged);
        QTest::mouseClick(ui(m).btnStop, Qt::LeftButton);
    }

    // A device pulled out during a transfer is said, and stays said while it is gone.
    void aDeviceGoneStaysSaid() {
        QVERIFY(startAs());
        MainWindow* m = main();
        QTest::mouseClick(ui(m).btnStart, Qt::LeftButton);
        QVERIFY(waitFor([m] { return ui(m).btnUpload->isEnabled(); }));
        QTest::mouseClick(ui(m).btnUpload, Qt::LeftButton);
        unplugSimulator(); // the cable's device is gone before the first answer
        const QString gone = QStringLiteral("The serial device COM1 (");
        QVERIFY(waitFor([this, &gone] { return status().startsWith(gone); }, 10000));
        // Past the silence that says "No answer": three unanswered waits, each
        // followed by the request sent once more (the repeats beside the progress).
        static const QRegularExpression repeats(QStringLiteral("line quality: (\\d+) repeats"));
        QVERIFY(waitFor(
            [m] {
                const QRegularExpressionMatch match = repeats.match(ui(m).ProgressBar->format());
                return match.hasMatch() && match.captured(1).toInt() >= 4;
            },
            60000));
        QVERIFY2(status().startsWith(gone) &&
                     status().endsWith(QStringLiteral("is gone; the link goes on when it is back.")),
                 qPrintable(status()));
        QTest::mouseClick(ui(m).btnStop, Qt::LeftButton);
    }
};

QTEST_MAIN(TestTaskSite)
#include "tst_task_site.moc"

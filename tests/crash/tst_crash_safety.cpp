/*
 * Starts a child process that rewrites one kind of file, kills it after a random delay and reads
 * what is left with the program's own readers. The mode string in each data row is passed to the
 * child and also selects the check. The folder is kept through all rounds of a row, so each round
 * starts from whatever the earlier kill left behind. In the configuration, log and INI modes a
 * round that left no file is skipped, and a final count demands that more than half of the rounds
 * were checked.
 */
#include "../support/recording_presenter.h"
#include "ansi_codec.h"
#include "config_file.h"
#include "controller_image.h"
#include "ini_file.h"
#include "login_list.h"
#include "message_presenter.h"
#include "message_table.h"
#include "raw_deflate.h"
#include "site_store.h"
#include "system_log.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <thread>

namespace {

// The number of kills for each data row. An unset, unreadable, zero or negative VX3_CRASH_KILLS
// gives 300.
int kills() {
    const int n = qEnvironmentVariableIntValue("VX3_CRASH_KILLS");
    return n > 0 ? n : 300;
}
} // namespace

// Kills a writer at random moments and checks that what it leaves is always
// a whole old or new version that reads without error.
class TestCrashSafety : public QObject {
    Q_OBJECT

    // Starts the writer, lets it run for a random moment, kills it.
    static void killWhileWriting(const QString& mode, const QString& folder, QRandomGenerator& random) {
        QProcess writer;
        writer.start(QStringLiteral(CRASH_WRITER), {mode, folder});
        // The writer prints its ready line before its first write, so the delay is measured from
        // there and not from the start of the process.
        QVERIFY(writer.waitForReadyRead(10000));
        // The upper bound is exclusive, so the writer runs for 1000 to 39999 microseconds, up to
        // about 40 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(1000, 40000)));
        ::kill(pid_t(writer.processId()), SIGKILL);
        // SIGKILL cannot be caught, so the writer gets no chance to finish or tidy up. Waiting for
        // its end keeps it from touching the folder during the checks.
        QVERIFY(writer.waitForFinished(10000));
    }

private slots:
    void writers_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("configuration file") << "config";
        QTest::newRow("system log") << "log";
        QTest::newRow("site store") << "store";
        QTest::newRow("site store made at a first start") << "newstore";
        QTest::newRow("INI store") << "ini";
    }
    void writers() {
        QFETCH(QString, mode);
        QTemporaryDir dir;
        const QString folder = dir.path();
        // The fixed seed repeats the same delays in each run, though where a kill lands still
        // depends on timing.
        QRandomGenerator random(4242);
        static const MessageTable messages;
        RecordingPresenter quiet;
        int checked = 0;
        int lastVersion = 0;
        for (int i = 0; i < kills(); ++i) {
            killWhileWriting(mode, folder, random);
            if (mode == QLatin1String("config")) {
                const QString file = folder + QStringLiteral("/site.CYV");
                if (!QFileInfo::exists(file))
                    continue; // killed before the first version was complete
                QByteArray stream;
                const uint16_t result =
                    ConfigFile(folder + u'/').ReadConfigFile(file, QString(), stream, quiet, messages);
                QCOMPARE(result, ConfigFile::FormatWord);
                ControllerImage image;
                ConfigFile::ExtractImage(stream, image);
                const QByteArray bytes = image.toByteArray();
                // The writer fills each version with one byte value, k % 251, so all bytes must
                // equal the first. A blend of two neighbouring versions would give a lower count.
                QCOMPARE(bytes.count(bytes.at(0)), qsizetype(ControllerImage::Size)); // one whole version
            } else if (mode == QLatin1String("log")) {
                const QString file = folder + QStringLiteral("/VX3.LOG");
                if (!QFileInfo::exists(file))
                    continue;
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const RawDeflate::Inflated inflated =
                    RawDeflate::inflate(f.readAll(), SystemLog::MaxLoadBytes);
                // Data that decodes must come from a stream with a proper end; only a file that
                // yields nothing is excused.
                QVERIFY(inflated.status == RawDeflate::Status::Complete || inflated.data.isEmpty());
                SystemLog log(messages, quiet, AnsiCodec::standard());
                log.setPath(file);
                QStringList lines;
                log.LoadLog(lines);
                // Newest first, numbered down to 1 without a gap: no append was half kept.
                for (int n = 0; n < lines.size(); ++n)
                    QVERIFY2(lines[n].endsWith(QStringLiteral(" - line %1").arg(lines.size() - n)),
                             qPrintable(lines[n]));
                // The writer numbers on from the lines it finds, so the count may stand still when
                // a kill comes before an append, but must not fall.
                QVERIFY(lines.size() >= lastVersion);
                lastVersion = int(lines.size());
            } else if (mode == QLatin1String("store") || mode == QLatin1String("newstore")) {
                const QString previous = QDir::currentPath();
                QDir::setCurrent(folder);
                // Opening a store where there is none makes a new one, so without this test the
                // checks could pass on a store made just now.
                if (QFileInfo::exists(QStringLiteral("VX3.CF"))) {
                    SiteStore store(QStringLiteral("VX3"), {}, SystemLoginSettings());
                    FileKey key;
                    store.OpenSiteStore({}, key);
                    QVERIFY(!store.logins.isEmpty());
                    QCOMPARE(store.logins.records.front().nameText(), QStringLiteral("SECURITY"));
                    const QString name = store.logins.records.back().nameText();
                    // A last login not yet renamed, as in the newstore mode, passes as it is. Once
                    // it starts with U, a number above 0 must follow, as in U17.
                    QVERIFY2(!name.startsWith(u'U') || name.mid(1).toInt() > 0, qPrintable(name));
                }
                QDir::setCurrent(previous);
            } else {
                const QString file = folder + QStringLiteral("/VX3.INI");
                if (!QFileInfo::exists(file))
                    continue;
                const IniFile ini(file);
                const QByteArray save = ini.readValue("TMainForm", "btnSave.Caption");
                // "Save " is five characters long, so "Save 17" leaves "17". The other two values
                // must then read "Load 17" and "untitled 17", which fails if the file mixes two
                // saves.
                const QByteArray v = save.mid(5);
                QVERIFY2(save.startsWith("Save ") && v.toInt() > 0, save.constData());
                QCOMPARE(ini.readValue("TMainForm", "btnLoad.Caption"), "Load " + v);
                QCOMPARE(ini.readValue("TUtility.MsgList.Items", "Item0"), "untitled " + v);
            }
            ++checked;
        }
        // With 300 kills, at least 151 rounds must have reached their checks.
        QVERIFY2(checked > kills() / 2, qPrintable(QStringLiteral("only %1 checks").arg(checked)));
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crash_safety.moc"

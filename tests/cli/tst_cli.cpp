// vx3-cli run as a script runs it: a separate process, a program folder of its
// own, the per-user settings in a scratch folder and the simulated controller
// on a pseudo-terminal.
#include "../link/fake_link.h"
#include "../support/event_wait.h"
#include "../support/recording_presenter.h"
#include "config_file.h"
#include "controller_image.h"
#include "file_key.h"
#include "link_settings.h"
#include "login_record.h"
#include "message_table.h"
#include "port_lock.h"
#include "port_table.h"
#include "pty_server.h"
#include "site_store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <unistd.h>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString site_;
    ControllerSimulator sim_;
    std::unique_ptr<PtyServer> server_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Runs vx3-cli in the scratch folder with `input` on its standard input; the
    // simulator keeps answering meanwhile.
    Run cli(const QStringList& args, const QByteArray& input = "wombat\n") {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(VX3_CLI), QStringList{QStringLiteral("--folder"), site_} + args);
        if (!p.waitForStarted())
            return {};
        p.write(input);
        p.closeWriteChannel();
        waitUntil([&p] { return p.state() == QProcess::NotRunning; }, 120000);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }

    Run asSystem(const QStringList& args) {
        return cli(QStringList{QStringLiteral("--login"), QStringLiteral("dodivev"),
                               QStringLiteral("--password-stdin")} +
                   args);
    }

    QString log() {
        const Run r = asSystem({QStringLiteral("log"), QStringLiteral("show")});
        return r.out;
    }

    ControllerImage readFile(const QString& name) {
        ControllerImage image;
        QByteArray stream;
        RecordingPresenter presenter;
        MessageTable messages;
        if (ConfigFile(site_).ReadConfigFile(path(name), QString(), stream, presenter, messages) ==
            ConfigFile::FormatWord)
            ConfigFile::ExtractImage(stream, image);
        return image;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        site_ = path(QStringLiteral("site"));
        QVERIFY(QDir().mkpath(site_));
        for (const QString& f : QDir(QStringLiteral(VX3_LANG_DIR)).entryList({QStringLiteral("ENG*.INI")}))
            QVERIFY(QFile::copy(QStringLiteral(VX3_LANG_DIR "/") + f, site_ + u'/' + f));
        // Fast transfers with no gap: the tests wait for the line, not for pacing.
        QFile reg(site_ + QStringLiteral("/REGFILE.INI"));
        QVERIFY(reg.open(QIODevice::WriteOnly));
        reg.write("[Settings]\r\nFastTransferGap=0\r\n");
        reg.close();

        sim_.loadDemoUsers();
        server_ = std::make_unique<PtyServer>(sim_);
        QVERIFY(server_->start());
        QSettings store(path(QStringLiteral("config/Security/Port.ini")), QSettings::IniFormat);
        PortTable(store).setDevicePath(1, server_->devicePath());
        PortTable(store).setDevicePath(2, path(QStringLiteral("no-such-device")));
        LinkSettings link;
        link.source = LinkSettings::Direct;
        link.portNumber = 1;
        link.portName = QStringLiteral("COM1");
        link.SaveCommsSettings(store);
        store.sync();

        // The site store with the system login, and CLERK (password "clerk") who may only load.
        const QString before = QDir::currentPath();
        QDir::setCurrent(site_);
        {
            SiteStore siteStore(QStringLiteral("VX3"), {}, SystemLoginSettings{});
            FileKey key;
            siteStore.OpenSiteStore({}, key);
            LoginRecord clerk;
            clerk.setName(QStringLiteral("CLERK"));
            clerk.passwordHash = PasswordHash(QStringLiteral("clerk"));
            clerk.set(17, true);
            siteStore.logins.records.push_back(clerk);
            siteStore.WriteLogins();
        }
        QDir::setCurrent(before);
    }

    // Upload, then the file holds exactly what the controller holds.
    void uploadReadsTheControllerIntoAFile() {
        const Run r =
            asSystem({QStringLiteral("--fast"), QStringLiteral("upload"), QStringLiteral("demo.CYV")});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("Link started on COM1")), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("Reading the controller 50%")));
        QVERIFY(r.err.contains(QStringLiteral("Upload complete: 500 users and settings read")));
        QVERIFY(imageMatchesMemory(readFile(QStringLiteral("demo.CYV")), sim_));
        const QString lines = log();
        QVERIFY(lines.contains(QStringLiteral("[SYSTEM] Logged In")));
        QVERIFY(lines.contains(
            QStringLiteral("Configuration File (%1) Saved").arg(path(QStringLiteral("demo.CYV")))));
        QVERIFY(lines.contains(QStringLiteral("Backup of the controller saved")));
        QCOMPARE(QDir(site_ + QStringLiteral("/Config/Backups")).entryList({QStringLiteral("*.CYV")}).size(),
                 1);
    }

    // Download writes the file; default resets; compare with the controller says which.
    void downloadDefaultAndCompareWithTheController() {
        const ControllerSimulator fresh = [] {
            ControllerSimulator s;
            s.resetToDefaults();
            return s;
        }();
        Run r = asSystem({QStringLiteral("--fast"), QStringLiteral("default")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains(QStringLiteral("The controller has been reset to its defaults.")));
        QVERIFY(sim_.memory == fresh.memory);

        r = asSystem({QStringLiteral("--fast"), QStringLiteral("compare"), QStringLiteral("demo.CYV"),
                      QStringLiteral("controller")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QStringLiteral("Slot 1\tUser Code\t1234\t")), qPrintable(r.out));

        r = asSystem({QStringLiteral("--fast"), QStringLiteral("download"), QStringLiteral("demo.CYV")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains(QStringLiteral("Download complete: 500 users and settings written")));
        QVERIFY(imageMatchesMemory(readFile(QStringLiteral("demo.CYV")), sim_));

        r = asSystem({QStringLiteral("--fast"), QStringLiteral("--json"), QStringLiteral("compare"),
                      QStringLiteral("controller"), QStringLiteral("demo.CYV")});
        QCOMPARE(r.code, 0);
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("a")).toString(), QStringLiteral("Controller"));
        QVERIFY(json.value(QStringLiteral("differences")).toArray().isEmpty());
        QVERIFY(
            log().contains(QStringLiteral("Compare with Controller / demo.CYV: No differences. Descriptions "
                                          "are kept on the PC only and were not compared.")));
    }

    // Users out to CSV and back in: the one changed code is the one difference.
    void csvRoundTrip() {
        Run r =
            asSystem({QStringLiteral("export-csv"), QStringLiteral("demo.CYV"), QStringLiteral("users.csv")});
        QCOMPARE(r.code, 0);
        QByteArray csv = fileBytes(path(QStringLiteral("users.csv")));
        QVERIFY(csv.contains("\n1,1,1,1,1234,"));
        QVERIFY(QFile::copy(path(QStringLiteral("demo.CYV")), path(QStringLiteral("edited.CYV"))));
        csv.replace("\n1,1,1,1,1234,", "\n1,1,1,1,5678,");
        QFile out(path(QStringLiteral("users.csv")));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(csv);
        out.close();

        r = asSystem(
            {QStringLiteral("import-csv"), QStringLiteral("users.csv"), QStringLiteral("edited.CYV")});
        QCOMPARE(r.code, 0);
        r = asSystem({QStringLiteral("--json"), QStringLiteral("compare"), QStringLiteral("demo.CYV"),
                      QStringLiteral("edited.CYV")});
        QCOMPARE(r.code, 1);
        const QJsonArray differences =
            QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("differences")).toArray();
        QCOMPARE(differences.size(), 1);
        const QJsonObject d = differences.first().toObject();
        QCOMPARE(d.value(QStringLiteral("slot")).toInt(), 1);
        QCOMPARE(d.value(QStringLiteral("field")).toString(), QStringLiteral("User Code"));
        QCOMPARE(d.value(QStringLiteral("a")).toString(), QStringLiteral("1234"));
        QCOMPARE(d.value(QStringLiteral("b")).toString(), QStringLiteral("5678"));

        // A file with an error changes nothing and names the error.
        const QByteArray edited = fileBytes(path(QStringLiteral("edited.CYV")));
        QFile bad(path(QStringLiteral("bad.csv")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(csv.left(csv.indexOf('\n') + 1) + "7,1,1,1,1,0,0,,\n");
        bad.close();
        r = asSystem({QStringLiteral("import-csv"), QStringLiteral("bad.csv"), QStringLiteral("edited.CYV")});
        QCOMPARE(r.code, 6);
        QVERIFY2(r.err.contains(QStringLiteral("has one digit")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("The file was not imported: 1 error. Nothing was changed.")),
                 qPrintable(r.err));
        QCOMPARE(fileBytes(path(QStringLiteral("edited.CYV"))), edited);
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        const QStringList system{QStringLiteral("--login"), QStringLiteral("dodivev"),
                                 QStringLiteral("--password-stdin")};
        const QStringList upload{QStringLiteral("upload"), QStringLiteral("x.CYV")};
        QTest::newRow("wrong password") << system + upload << QByteArray("wombats\n") << 3
                                        << QStringLiteral("Login or Password Incorrect");
        QTest::newRow("no password on a pipe")
            << QStringList{QStringLiteral("--login"), QStringLiteral("dodivev")} + upload << QByteArray() << 2
            << QStringLiteral("--password-stdin");
        QTest::newRow("nothing on standard input")
            << system + upload << QByteArray() << 2 << QStringLiteral("No password");
        QTest::newRow("option without its value") << QStringList{QStringLiteral("--login")} << QByteArray()
                                                  << 2 << QStringLiteral("--login needs a value");
        QTest::newRow("port out of range")
            << QStringList{QStringLiteral("--port=17"), QStringLiteral("ports")} << QByteArray() << 2
            << QStringLiteral("--port needs a number from 1 to 16, not \"17\"");
        QTest::newRow("output is a folder")
            << system + QStringList{QStringLiteral("upload"), QStringLiteral("folder.CYV")}
            << QByteArray("wombat\n") << 8 << QStringLiteral("folder.CYV is a folder, not a file");
        QTest::newRow("no login") << upload << QByteArray() << 2 << QStringLiteral("--login NAME");
        QTest::newRow("permission missing")
            << QStringList{QStringLiteral("--login"), QStringLiteral("clerk"),
                           QStringLiteral("--password-stdin")} +
                   upload
            << QByteArray("clerk\n") << 4
            << QStringLiteral("Permission missing: login CLERK does not have permission 1.");
        QTest::newRow("missing argument") << system + QStringList{QStringLiteral("upload")} << QByteArray()
                                          << 2 << QStringLiteral("Usage: vx3-cli upload FILE.CYV");
        QTest::newRow("unknown command")
            << system + QStringList{QStringLiteral("fly")} << QByteArray("wombat\n") << 2
            << QStringLiteral("Unknown command or option: fly");
        QTest::newRow("damaged file")
            << system + QStringList{QStringLiteral("download"), QStringLiteral("cut.CYV")}
            << QByteArray("wombat\n") << 6 << QStringLiteral("Invalid File Format");
        QTest::newRow("another site's file")
            << system + QStringList{QStringLiteral("download"), QStringLiteral("other.CYV")}
            << QByteArray("wombat\n") << 6 << QStringLiteral("is not a configuration file of this site");
        QTest::newRow("missing file")
            << system + QStringList{QStringLiteral("download"), QStringLiteral("none.CYV")}
            << QByteArray("wombat\n") << 6 << QStringLiteral("Could not locate the file");
        QTest::newRow("no device") << system + QStringList{QStringLiteral("--port"), QStringLiteral("2")} +
                                          upload
                                   << QByteArray("wombat\n") << 7 << QStringLiteral("COM2 (");
        QTest::newRow("port not in the table")
            << system + QStringList{QStringLiteral("--port"), QStringLiteral("9")} + upload
            << QByteArray("wombat\n") << 7 << QStringLiteral("COM9 has no device in the port table.");
    }

    // Nothing reaches the controller, and the operator reads why.
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        const QByteArray demo = fileBytes(path(QStringLiteral("demo.CYV")));
        QFile cut(path(QStringLiteral("cut.CYV")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(demo.right(demo.size() / 2));
        cut.close();
        ConfigFile(site_).WriteConfigFile(path(QStringLiteral("other.CYV")), QStringLiteral("ABCD"),
                                          ControllerImage().toByteArray(), ConfigFile::FormatWord);
        QDir().mkpath(path(QStringLiteral("folder.CYV")));
        const int frames = sim_.counters.frames;
        const Run r = cli(args, input);
        QTEST(r.code, "code");
        QFETCH(QString, said);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QCOMPARE(sim_.counters.frames, frames);
        QVERIFY(!QFile::exists(path(QStringLiteral("x.CYV"))));
    }

    // The password never reaches the log; the name tried does.
    void failedLoginIsLogged() {
        cli({QStringLiteral("--login"), QStringLiteral("dodivev"), QStringLiteral("--password-stdin"),
             QStringLiteral("default")},
            "secret-guess\n");
        const QString lines = log();
        QVERIFY(lines.contains(QStringLiteral("Login Failed (DODIVEV)")));
        QVERIFY(!lines.contains(QStringLiteral("secret-guess")));
    }

    // On a terminal the password is asked without echo, three times at most; the
    // third failure ends the command with its log line. (script(1) gives it a terminal.)
    void threeWrongPasswordsOnATerminal() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        const QString command =
            QStringLiteral("%1 --folder %2 --login dodivev logins list").arg(QStringLiteral(VX3_CLI), site_);
        p.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        if (!p.waitForStarted())
            QSKIP("script(1) is not there to give the command a terminal");
        QString seen;
        for (const char* typed : {"first-try\n", "second-try\n", "third-try\n"}) {
            const qsizetype prompts = seen.count(QStringLiteral("Password for DODIVEV:"));
            // Typed once the prompt is there: hiding the echo drops what was typed before.
            QVERIFY(waitUntil(
                [&] {
                    seen += QString::fromLocal8Bit(p.readAllStandardOutput());
                    return seen.count(QStringLiteral("Password for DODIVEV:")) > prompts;
                },
                10000));
            p.write(typed);
        }
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 3);
        seen += QString::fromLocal8Bit(p.readAllStandardOutput());
        QCOMPARE(seen.count(QStringLiteral("Password for DODIVEV:")), 3);
        QVERIFY(!seen.contains(QStringLiteral("first-try")));
        QVERIFY(seen.contains(QStringLiteral("Three failed logins")));
        QVERIFY(log().contains(QStringLiteral("Three failed logins")));
    }

    // A device another VX3 program has open is refused with who has it.
    void portInUse() {
        PortLock lock;
        QVERIFY(lock.lock(server_->devicePath()));
        const Run r = asSystem({QStringLiteral("upload"), QStringLiteral("x.CYV")});
        QCOMPARE(r.code, 7);
        QVERIFY2(
            r.err.contains(
                QStringLiteral("is in use by tst_cli (process %1)").arg(QCoreApplication::applicationPid())),
            qPrintable(r.err));
    }

    // A device this user may not open is said with the fix. Run as an unprivileged
    // user (root opens anything), in a folder of its own that user can write.
    void permissionDeniedNamesTheFix() {
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
            QSKIP("needs root and runuser to run the command as another user");
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                          QFile::WriteOther | QFile::ExeOther;
        QDir().mkpath(shared.filePath(QStringLiteral("site")));
        QDir().mkpath(shared.filePath(QStringLiteral("config/Security")));
        QVERIFY(QFile::copy(path(QStringLiteral("config/Security/Port.ini")),
                            shared.filePath(QStringLiteral("config/Security/Port.ini"))));
        for (const QString& f :
             {shared.path(), shared.filePath(QStringLiteral("site")),
              shared.filePath(QStringLiteral("config")), shared.filePath(QStringLiteral("config/Security")),
              shared.filePath(QStringLiteral("config/Security/Port.ini"))})
            QVERIFY(QFile::setPermissions(f, open));
        QProcess p;
        p.start(QStringLiteral("runuser"),
                {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), QStringLiteral("env"),
                 QStringLiteral("XDG_CONFIG_HOME=") + shared.filePath(QStringLiteral("config")),
                 QStringLiteral("HOME=") + shared.path(), QStringLiteral(VX3_CLI), QStringLiteral("--folder"),
                 shared.filePath(QStringLiteral("site")), QStringLiteral("--login"),
                 QStringLiteral("dodivev"), QStringLiteral("--password-stdin"), QStringLiteral("default")});
        QVERIFY(p.waitForStarted());
        p.write("wombat\n");
        p.closeWriteChannel();
        QVERIFY(waitUntil([&p] { return p.state() == QProcess::NotRunning; }, 60000));
        const QString said = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 7);
        QVERIFY2(
            said.contains(QStringLiteral("Permission denied on COM1 (%1): add your account to the dialout "
                                         "group, then log in again")
                              .arg(server_->devicePath())),
            qPrintable(said));
    }

    // A device with nothing answering behind it ends in the no-answer words.
    void silentController() {
        server_->setSilent(true);
        const Run r = asSystem({QStringLiteral("upload"), QStringLiteral("x.CYV")});
        server_->setSilent(false);
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains(QStringLiteral("No answer from the controller on COM1")), qPrintable(r.err));
        QVERIFY(!QFile::exists(path(QStringLiteral("x.CYV"))));
    }

    // With the program's Verify after Writing, or --verify for one command,
    // writes the controller did not keep are found and listed under headings.
    void verifyAfterWritingFindsLostWrites_data() {
        QTest::addColumn<bool>("option");
        QTest::newRow("REGFILE.INI") << false;
        QTest::newRow("--verify") << true;
    }
    void verifyAfterWritingFindsLostWrites() {
        QFETCH(bool, option);
        const QString reg = site_ + QStringLiteral("/REGFILE.INI");
        const QByteArray settings = fileBytes(reg);
        QFile f(reg);
        if (!option) {
            QVERIFY(f.open(QIODevice::Append));
            f.write("VerifyAfterWriting=1\r\n");
            f.close();
        }
        const QStringList write = option ? QStringList{QStringLiteral("--fast"), QStringLiteral("--verify"),
                                                       QStringLiteral("download"), QStringLiteral("demo.CYV")}
                                         : QStringList{QStringLiteral("--fast"), QStringLiteral("download"),
                                                       QStringLiteral("demo.CYV")};
        sim_.resetToDefaults();
        sim_.faults.loseWrite = 1.0;
        Run r = asSystem(write);
        sim_.faults.loseWrite = 0;
        QCOMPARE(r.code, 9);
        QVERIFY2(r.err.contains(QStringLiteral("Verify failed")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("Where\tField\tdemo.CYV\tController\nSlot 1\t")),
                 qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("\nSlot 1\tUser Code\t1234\t")));

        r = asSystem(write);
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains(QStringLiteral("Verified: controller matches")));
        QVERIFY(QFile::remove(reg) && f.open(QIODevice::WriteOnly));
        f.write(settings);
        f.close();
        // Without either, nothing is read back.
        r = asSystem({QStringLiteral("--fast"), QStringLiteral("download"), QStringLiteral("demo.CYV")});
        QCOMPARE(r.code, 0);
        QVERIFY(!r.err.contains(QStringLiteral("Verified")));
    }

    // --rewrite-differences: a slot the controller did not keep is written
    // once more, alone, and the verify after it passes.
    void rewriteDifferencesWritesTheLostSlotAgain() {
        sim_.resetToDefaults();
        sim_.faults.loseFirstWriteAt = ControllerImage::UserRecordAddress(1);
        const int writesBefore = sim_.counters.writes;
        const Run r = asSystem({QStringLiteral("--fast"), QStringLiteral("--rewrite-differences"),
                                QStringLiteral("download"), QStringLiteral("demo.CYV")});
        QCOMPARE(r.code, 0);
        for (const char* said :
             {"Verify failed", "Writing again what differs: Slot 1", "Verified: controller matches"})
            QVERIFY2(r.err.contains(QLatin1String(said)), qPrintable(r.err));
        // The whole image once (500 rows, the settings' frames, the last once more), then slot 1
        // alone (and once more as the last frame).
        QCOMPARE(sim_.counters.writes - writesBefore, 511 + 2);
        QCOMPARE(UnpackDigits(
                     std::span<const uint8_t>(sim_.memory)
                         .subspan(size_t(ControllerImage::UserRecordAddress(1)) + ControllerImage::UserCode,
                                  ControllerImage::UserCodeWidth)),
                 QStringLiteral("1234"));
        QVERIFY(asSystem({QStringLiteral("--help")}).out.contains(QLatin1String("--rewrite-differences")));
        const Run other = asSystem(
            {QStringLiteral("--rewrite-differences"), QStringLiteral("upload"), QStringLiteral("other.CYV")});
        QCOMPARE(other.code, 2);
        QVERIFY2(other.err.contains(QLatin1String("--rewrite-differences goes only with download")),
                 qPrintable(other.err));
    }

    // Compare names a setting by its label even in a folder without language
    // files, and says which file it could not read; --backups keeps that many.
    void compareWordsAndBackupsKept() {
        ControllerImage other = readFile(QStringLiteral("demo.CYV"));
        other.settings()[ControllerImage::InstallerCode] ^= 0x01;
        other.settings()[ControllerImage::UserMode] =
            uint8_t(other.settings()[ControllerImage::UserMode] ^ 0x01);
        ConfigFile(site_).WriteConfigFile(path(QStringLiteral("settings.CYV")), QString(),
                                          other.toByteArray(), ConfigFile::FormatWord);
        QDir site(site_);
        const QStringList english = site.entryList({QStringLiteral("ENG*.INI")});
        for (const QString& name : english)
            QVERIFY(site.rename(name, name + QStringLiteral(".away")));
        Run r =
            asSystem({QStringLiteral("compare"), QStringLiteral("demo.CYV"), QStringLiteral("settings.CYV")});
        for (const QString& name : english)
            QVERIFY(site.rename(name + QStringLiteral(".away"), name));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QStringLiteral("Settings\tInstaller Code\t")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("Settings\tUser Mode\t")), qPrintable(r.out));
        QVERIFY(!r.out.contains(QStringLiteral("Label12")) && !r.out.contains(QStringLiteral("rgUserMode")));

        r = asSystem({QStringLiteral("compare"), QStringLiteral("demo.CYV"), QStringLiteral("missing.CYV")});
        QCOMPARE(r.code, 6);
        QVERIFY2(r.err.contains(QStringLiteral("File B of the comparison (missing.CYV) could not be read.")),
                 qPrintable(r.err));
        r = asSystem({QStringLiteral("--backups"), QStringLiteral("0"), QStringLiteral("compare"),
                      QStringLiteral("demo.CYV"), QStringLiteral("controller")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("--backups needs a number from 1 to 10000, not \"0\"")),
                 qPrintable(r.err));

        const QStringList compare{QStringLiteral("--fast"), QStringLiteral("compare"),
                                  QStringLiteral("controller"), QStringLiteral("demo.CYV")};
        for (const QStringList& kept :
             {QStringList{}, QStringList{QStringLiteral("--backups"), QStringLiteral("1")}}) {
            r = asSystem(kept + compare);
            QVERIFY2(r.code == 0 || r.code == 1, qPrintable(r.err));
            QVERIFY(!QDir(site_ + QStringLiteral("/Config/Backups")).isEmpty());
        }
        QCOMPARE(QDir(site_ + QStringLiteral("/Config/Backups")).entryList({QStringLiteral("*.CYV")}).size(),
                 1);
    }

    void loginsAndLog() {
        Run r = asSystem({QStringLiteral("--json"), QStringLiteral("logins"), QStringLiteral("list")});
        QCOMPARE(r.code, 0);
        QJsonObject clerk;
        for (const QJsonValue& v : QJsonDocument::fromJson(r.out.toUtf8()).array())
            if (v.toObject().value(QStringLiteral("name")).toString() == QLatin1String("CLERK"))
                clerk = v.toObject();
        QCOMPARE(clerk.value(QStringLiteral("permissions")).toArray(), QJsonArray{17});
        QCOMPARE(clerk.value(QStringLiteral("permissionNames")).toArray(),
                 (QJsonArray{QJsonObject{{QStringLiteral("number"), 17},
                                         {QStringLiteral("name"), QStringLiteral("View Configuration")}}}));
        QVERIFY(!r.out.contains(QStringLiteral("hash"), Qt::CaseInsensitive));
        r = asSystem({QStringLiteral("logins"), QStringLiteral("list")});
        QVERIFY2(r.out.contains(QStringLiteral("CLERK\t17 View Configuration\n")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("1 Initiate Communications, 2 Upload TO Panel")),
                 qPrintable(r.out));

        r = cli({QStringLiteral("--login"), QStringLiteral("clerk"), QStringLiteral("--password-stdin"),
                 QStringLiteral("log"), QStringLiteral("show")},
                "clerk\n");
        QCOMPARE(r.code, 4);
        r = asSystem({QStringLiteral("log"), QStringLiteral("export"), QStringLiteral("site.LYV")});
        QCOMPARE(r.code, 0);
        QVERIFY(fileBytes(path(QStringLiteral("site.LYV"))).contains("[SYSTEM] Logged In\r\n"));
    }

    void helpListsTheExitCodes() {
        const Run r = cli({QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        for (const char* line :
             {"  upload FILE.CYV", "  --password-stdin", "  5 ", "no answer from the controller"})
            QVERIFY2(r.out.contains(QLatin1String(line)), line);
    }
};

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"

// vx3-cli run as a script runs it: a separate process, a program folder of its
// own, the per-user settings in a scratch folder and the simulated controller
// on a pseudo-terminal.
#include "../link/fake_link.h"
#include "../support/event_wait.h"
#include "../support/recording_presenter.h"
#include "ansi_codec.h"
#include "backup_index.h"
#include "compound_file.h"
#include "config_file.h"
#include "controller_image.h"
#include "file_key.h"
#include "link_settings.h"
#include "login_record.h"
#include "message_table.h"
#include "port_lock.h"
#include "port_table.h"
#include "pty_server.h"
#include "raw_deflate.h"
#include "site_store.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What one run of the command gave. The code stays -1 when the process did not start or was killed
// for taking too long, and no test expects that value, so such a run fails its first check.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// A file that cannot be opened gives an empty array, just as an empty file does. A test that cares
// about the difference has to check for the file itself.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Drives the built vx3-cli against one site folder and one simulated controller. Qt Test runs the
// slots in the order they are declared, and they lean on it: initTestCase builds the site, the
// upload test leaves demo.CYV, and many later tests read that file. Tests that damage a site, fill
// its log or need several controllers take a folder of their own from newSite(). A test that
// changes the shared simulator, settings or port table has to put back what later tests need.
class TstCli : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The folder that cli() passes as --folder. asSystemIn() swaps it for the length of one run.
    QString site_;
    // The controller behind COM1. Its memory, counters and faults are read and set directly by the
    // tests while the command sees only the device.
    ControllerSimulator sim_;
    // Declared after sim_, which it serves, so that it is destroyed first.
    std::unique_ptr<PtyServer> server_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // Runs vx3-cli in the scratch folder with `input` on its standard input; the
    // simulator keeps answering meanwhile.
    Run cli(const QStringList& args, const QByteArray& input = "wombat\n") {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Moves the per-user settings into the scratch folder, so the command reads the Port.ini
        // that initTestCase writes and not the one of whoever runs the tests.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        // Relative names such as demo.CYV therefore resolve in the scratch folder, not in the site
        // folder that --folder names.
        p.setWorkingDirectory(dir_.path());
        p.start(QStringLiteral(VX3_CLI), QStringList{QStringLiteral("--folder"), site_} + args);
        if (!p.waitForStarted())
            return {};
        p.write(input);
        // Ends the input. A command that wants a password and was given none meets the end of the
        // input instead of waiting for more.
        p.closeWriteChannel();
        // Waits with waitUntil and not with waitForFinished, so that the simulator in this process
        // can go on answering the command. After two minutes the run counts as hung, is killed and
        // comes back with code -1.
        waitUntil([&p] { return p.state() == QProcess::NotRunning; }, 120000);
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        // The two streams are kept apart because many tests check which of them a text went to:
        // results on standard output, progress and warnings on standard error.
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }

    // A site folder of its own, with the English files, for a test that damages it.
    QString newSite(const QString& name) {
        // The new folder has no REGFILE.INI, no store and no log, so the first command in it
        // begins a site from nothing. An empty string comes back when the folder cannot be made.
        const QString folder = path(name);
        if (!QDir().mkpath(folder))
            return {};
        for (const QString& f : QDir(QStringLiteral(VX3_LANG_DIR)).entryList({QStringLiteral("ENG*.INI")}))
            QFile::copy(QStringLiteral(VX3_LANG_DIR "/") + f, folder + u'/' + f);
        return folder;
    }
    Run asSystemIn(const QString& folder, const QStringList& args) {
        // cli() takes the folder from site_, so it is swapped and put back around the run. File
        // names in `args` still resolve in the scratch folder; a test that wants a file inside
        // `folder` gives its full path.
        const QString kept = site_;
        site_ = folder;
        const Run r = asSystem(args);
        site_ = kept;
        return r;
    }

    // Adds the system login in front of the command; the password comes from the default input of
    // cli().
    Run asSystem(const QStringList& args) {
        return cli(QStringList{QStringLiteral("--login"), QStringLiteral("dodivev"),
                               QStringLiteral("--password-stdin")} +
                   args);
    }

    // Reads the log through the command itself, in a process of its own, so what a test finds here
    // had been written to the site folder by the earlier run.
    QString log() {
        const Run r = asSystem({QStringLiteral("log"), QStringLiteral("show")});
        return r.out;
    }

    // Any result but FormatWord leaves the image as it was constructed. A file that cannot be read
    // thus shows up as a mismatch in the caller's check, not as an error here.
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
        // REGFILE.INI holds this one section, which matters later: tests that append a key to the
        // file rely on it landing under [Settings].
        QVERIFY(reg.open(QIODevice::WriteOnly));
        reg.write("[Settings]\r\nFastTransferGap=0\r\n");
        reg.close();

        sim_.loadDemoUsers();
        server_ = std::make_unique<PtyServer>(sim_);
        // Started before the port table is written, because the device path is known only once the
        // pseudo-terminal exists.
        QVERIFY(server_->start());
        // The same file that vx3-cli finds through the XDG_CONFIG_HOME set in cli().
        QSettings store(path(QStringLiteral("config/Security/Port.ini")), QSettings::IniFormat);
        PortTable(store).setDevicePath(1, server_->devicePath());
        // Port 2 is in the table but its device does not exist. The "no device" refusal uses it,
        // in contrast to port 9, which has no entry.
        PortTable(store).setDevicePath(2, path(QStringLiteral("no-such-device")));
        // Makes COM1 the chosen port, so a command without --port reaches the simulator.
        LinkSettings link;
        link.source = LinkSettings::Direct;
        link.portNumber = 1;
        link.portName = QStringLiteral("COM1");
        link.SaveCommsSettings(store);
        // Puts the settings on disk now; the commands are other processes and cannot see what
        // QSettings still holds in memory.
        store.sync();

        // The site store with the system login, and CLERK (password "clerk") who may only load.
        const QString before = QDir::currentPath();
        // The store is opened by name without a folder, so the current directory has to be the
        // site folder until the logins are written.
        QDir::setCurrent(site_);
        {
            // The block ends the store's life before the directory is put back and before the
            // first command opens the same store.
            SiteStore siteStore(QStringLiteral("VX3"), {}, SystemLoginSettings{});
            FileKey key;
            siteStore.OpenSiteStore({}, key);
            LoginRecord clerk;
            clerk.setName(QStringLiteral("CLERK"));
            clerk.passwordHash = PasswordHash(QStringLiteral("clerk"));
            // The one permission CLERK has, listed by loginsAndLog as "View Configuration".
            // Without permission 1 this login serves the refusals of upload, of the log and of a
            // change to the controllers.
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
        // Compares the file with the simulator's memory, so a run that reports success but stores
        // something else fails here.
        QVERIFY(imageMatchesMemory(readFile(QStringLiteral("demo.CYV")), sim_));
        // Taken after the upload has ended, from a second run.
        const QString lines = log();
        QVERIFY(lines.contains(QStringLiteral("[SYSTEM] Logged In")));
        QVERIFY(lines.contains(
            QStringLiteral("Configuration File (%1) Saved").arg(path(QStringLiteral("demo.CYV")))));
        QVERIFY(lines.contains(QStringLiteral("Backup of the controller saved")));
        // Exactly one, as this is the first test that reads the controller;
        // compareWordsAndBackupsKept later adds more and thins them out.
        QCOMPARE(QDir(site_ + QStringLiteral("/Config/Backups")).entryList({QStringLiteral("*.CYV")}).size(),
                 1);
    }

    // Download writes the file; default resets; compare with the controller says which.
    void downloadDefaultAndCompareWithTheController() {
        // A second simulator, reset by its own means, supplies the memory that the default command
        // has to produce in the first.
        const ControllerSimulator fresh = [] {
            ControllerSimulator s;
            s.resetToDefaults();
            return s;
        }();
        Run r = asSystem({QStringLiteral("--fast"), QStringLiteral("default")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains(QStringLiteral("The controller has been reset to its defaults.")));
        // The whole memory has to match, not just the user rows.
        QVERIFY(sim_.memory == fresh.memory);

        // The controller is now at its defaults while demo.CYV still holds the demo users, so the
        // comparison has to find differences and end with 1. Slot 1 has code 1234 in the file; the
        // controller's value would follow the last tab.
        r = asSystem({QStringLiteral("--fast"), QStringLiteral("compare"), QStringLiteral("demo.CYV"),
                      QStringLiteral("controller")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QStringLiteral("Slot 1\tUser Code\t1234\t")), qPrintable(r.out));

        // Writes the demo image back, which later tests expect to find in the controller.
        r = asSystem({QStringLiteral("--fast"), QStringLiteral("download"), QStringLiteral("demo.CYV")});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains(QStringLiteral("Download complete: 500 users and settings written")));
        QVERIFY(imageMatchesMemory(readFile(QStringLiteral("demo.CYV")), sim_));

        // The two sides are named the other way round this time, and "a" and "b" have to follow
        // the order of the arguments.
        r = asSystem({QStringLiteral("--fast"), QStringLiteral("--json"), QStringLiteral("compare"),
                      QStringLiteral("controller"), QStringLiteral("demo.CYV")});
        QCOMPARE(r.code, 0);
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("a")).toString(), QStringLiteral("controller"));
        QCOMPARE(json.value(QStringLiteral("b")).toString(), QStringLiteral("demo.CYV"));
        // The default of -1 keeps a missing "count" from passing as 0.
        QCOMPARE(json.value(QStringLiteral("count")).toInt(-1), 0);
        // Descriptions do not exist in the controller, so with it on one side they are named as
        // not compared instead of being reported as differences.
        QCOMPARE(json.value(QStringLiteral("not_compared")).toArray(),
                 QJsonArray{QStringLiteral("description")});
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
        // Slot 1 with the user valid, both doors and code 1234. The newline in front ties the
        // match to the start of a row, so slot 11 or 21 cannot match.
        QVERIFY(csv.contains("\n1,1,1,1,1234,"));
        // The import goes into a copy, so demo.CYV stays as the side to compare with.
        QVERIFY(QFile::copy(path(QStringLiteral("demo.CYV")), path(QStringLiteral("edited.CYV"))));
        // Changes the code of one row and nothing else, which is why exactly one difference is
        // expected below.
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
        // Exit code 1 says that the files differ; it is no failure of the command.
        QCOMPARE(r.code, 1);
        const QJsonArray differences =
            QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("differences")).toArray();
        QCOMPARE(differences.size(), 1);
        const QJsonObject d = differences.first().toObject();
        QCOMPARE(d.value(QStringLiteral("slot")).toInt(), 1);
        QCOMPARE(d.value(QStringLiteral("field")).toString(), QStringLiteral("user_code"));
        QCOMPARE(d.value(QStringLiteral("a")).toString(), QStringLiteral("1234"));
        QCOMPARE(d.value(QStringLiteral("b")).toString(), QStringLiteral("5678"));

        // A file with an error changes nothing and names the error.
        const QByteArray edited = fileBytes(path(QStringLiteral("edited.CYV")));
        QFile bad(path(QStringLiteral("bad.csv")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // Keeps the header row of the exported file, up to and including its newline, and adds one
        // row for slot 7 whose user code is the single digit 1.
        bad.write(csv.left(csv.indexOf('\n') + 1) + "7,1,1,1,1,0,0,,\n");
        bad.close();
        r = asSystem({QStringLiteral("import-csv"), QStringLiteral("bad.csv"), QStringLiteral("edited.CYV")});
        QCOMPARE(r.code, 6);
        QVERIFY2(r.err.contains(QStringLiteral("has one digit")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("The file was not imported: 1 error. Nothing was changed.")),
                 qPrintable(r.err));
        // Byte for byte as before: the refused import must not even have rewritten the file with
        // equal contents in another form.
        QCOMPARE(fileBytes(path(QStringLiteral("edited.CYV"))), edited);
    }

    // A backup that cannot be written is said and logged; the read stands.
    void aBackupThatCannotBeWrittenLeavesTheReadStanding() {
        const QString folder = newSite(QStringLiteral("nobackups"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/Config")));
        QFile blocker(folder + QStringLiteral("/Config/Backups")); // a file where the folder would be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The output is given with its full path for clarity about where it goes; the site folder
        // is the one whose backup folder is blocked.
        const Run r = asSystemIn(
            folder, {QStringLiteral("--fast"), QStringLiteral("upload"), path(QStringLiteral("kept.CYV"))});
        // The exit code stays 0, because the file asked for was written; the missing backup is a
        // warning on standard error and a line in the log.
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral("The backup of the controller could not be saved: ")),
                 qPrintable(r.err));
        QVERIFY(imageMatchesMemory(readFile(QStringLiteral("kept.CYV")), sim_));
        const Run shown = asSystemIn(folder, {QStringLiteral("log"), QStringLiteral("show")});
        QVERIFY2(shown.out.contains(QStringLiteral("The backup of the controller could not be saved: ")),
                 qPrintable(shown.out));
    }

    // A spreadsheet's export: codes that lost their leading zeros, a code used
    // twice, and 0 in the device code of rows with no device. Nothing is
    // imported until the warnings are accepted; each row is named.
    void importWarnsOfLostZerosAndDuplicates() {
        QFile csv(path(QStringLiteral("sheet.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(
            "Slot;User Valid;Door 1;Door 2;User Code;Device Valid;Device Type;Device Code;Description\r\n"
            "11;1;1;0;482913;0;0;0;Flat 1\r\n"
            "12;1;1;0;9563;0;0;0;Flat 2\r\n"
            "13;1;0;1;771204;0;0;0;Flat 3\r\n"
            "14;1;1;1;482913;0;0;0;Flat 4\r\n"
            "15;1;1;0;130077;1;1;A1B2C3D4E5;Flat 5\r\n");
        csv.close();
        const QString out = path(QStringLiteral("sheet.CYV"));
        Run r = asSystem(
            {QStringLiteral("import-csv"), QStringLiteral("sheet.csv"), QStringLiteral("sheet.CYV")});
        // Warnings alone already stop the import with exit code 6, the same as an error does,
        // until --accept-warnings is given.
        QCOMPARE(r.code, 6);
        QVERIFY2(
            r.err.contains(QStringLiteral("Line 3: user code \"9563\" of slot 12 has 4 digits where most "
                                          "codes in the file have 6")),
            qPrintable(r.err));
        QVERIFY2(r.err.contains(
                     QStringLiteral("Line 5: user code \"482913\" of slot 14 is also the code of slot 11")),
                 qPrintable(r.err));
        QVERIFY2(
            r.err.contains(QStringLiteral("The file was not imported: 3 warnings. Nothing was changed.")),
            qPrintable(r.err));
        // The zeros in the device code of rows without a device have to pass without a word, or
        // every row of such a sheet would be named.
        QVERIFY(!r.err.contains(QStringLiteral("device code")));
        // A refused import into a file that did not exist must not leave one behind.
        QVERIFY(!QFileInfo::exists(out));

        r = asSystem({QStringLiteral("--json"), QStringLiteral("--accept-warnings"),
                      QStringLiteral("import-csv"), QStringLiteral("sheet.csv"),
                      QStringLiteral("sheet.CYV")});
        QCOMPARE(r.code, 0);
        const QJsonObject summary = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(summary.value(QStringLiteral("imported")).toBool(), true);
        // All five rows count as added, because sheet.CYV is made by this run.
        QCOMPARE(summary.value(QStringLiteral("added")).toInt(), 5);
        const QJsonArray warnings = summary.value(QStringLiteral("warnings")).toArray();
        // The warnings are still reported after they were accepted, as many as the refusal
        // counted.
        QCOMPARE(warnings.size(), 3);
        QCOMPARE(warnings.at(0).toObject().value(QStringLiteral("kind")).toString(),
                 QStringLiteral("duplicate_code"));
        QCOMPARE(warnings.at(1).toObject().value(QStringLiteral("kind")).toString(),
                 QStringLiteral("short_code"));
        // Checked by slot as well as by kind, so the entry is known to be about the row with 9563.
        QCOMPARE(warnings.at(1).toObject().value(QStringLiteral("slot")).toInt(), 12);
        // Rows count from 0 and slots from 1: row 11 is slot 12. Its code is stored with the four
        // digits given, without leading zeros being made up for it.
        const ControllerImage imported = readFile(QStringLiteral("sheet.CYV"));
        QCOMPARE(
            UnpackDigits(imported.row(11).subspan(ControllerImage::UserCode, ControllerImage::UserCodeWidth)),
            QStringLiteral("9563"));
        // Slot 11, whose device column was 0: the device must not be marked valid.
        QVERIFY(imported.row(10)[ControllerImage::DeviceValid] != ControllerImage::ValidMarker);
        // Slot 15, the one row with a device. Its code is read back as hexadecimal text, two
        // characters to a byte, so the ten characters fill five bytes.
        QCOMPARE(
            HexText(imported.row(14).subspan(ControllerImage::DeviceCode, ControllerImage::DeviceCodeWidth)),
            QStringLiteral("A1B2C3D4E5"));

        // Again into the same file: nothing changes, and the status says one user as one.
        csv.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Just slot 13, as it was imported before. The other four slots of sheet.CYV are missing
        // from this sheet, and the result counts none of them as changed.
        csv.write(
            "Slot;User Valid;Door 1;Door 2;User Code;Device Valid;Device Type;Device Code;Description\r\n"
            "13;1;0;1;771204;0;0;0;Flat 3\r\n");
        csv.close();
        r = asSystem(
            {QStringLiteral("import-csv"), QStringLiteral("sheet.csv"), QStringLiteral("sheet.CYV")});
        // Accepted without --accept-warnings: with a single row there is neither a duplicate nor a
        // code length to stand out from.
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.contains(QStringLiteral(": 1 user\n")), qPrintable(r.err));
        QVERIFY2(r.err.contains(QStringLiteral("Slots added: 0, changed: 0, unchanged: 1.")),
                 qPrintable(r.err));
    }

    // A site whose code page leaves a position undefined refuses the letter
    // that a looser table would have stored there.
    void importRefusesWhatTheCodePageLeavesUndefined() {
        const QString folder = newSite(QStringLiteral("hebrew"));
        QFile reg(folder + QStringLiteral("/REGFILE.INI"));
        QVERIFY(reg.open(QIODevice::WriteOnly));
        // Sets the site's code page by hand, which takes the place of the one the locale of the
        // test machine would give.
        reg.write("[Settings]\r\nCodePage=1255\r\n");
        reg.close();
        QFile csv(path(QStringLiteral("hebrew.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // Written as UTF-8. The first row has three Hebrew letters, which code page 1255 holds;
        // the second has a u with two dots, which it does not.
        csv.write(
            "slot,user valid,door 1,door 2,user code,device valid,device type,device code,description\r\n"
            "1,1,1,0,2468,0,0,,\xd7\xa9\xd7\xa2\xd7\xa8\r\n"
            "2,1,1,0,1357,0,0,,M\xc3\xbcller\r\n");
        csv.close();
        const Run r = asSystemIn(folder, {QStringLiteral("import-csv"), path(QStringLiteral("hebrew.csv")),
                                          path(QStringLiteral("hebrew.CYV"))});
        QCOMPARE(r.code, 6);
        QVERIFY2(r.err.contains(QStringLiteral(
                     u"Line 3: the description holds \"\u00fc\", which code page 1255 cannot hold")),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("hebrew.CYV"))));
    }

    // Each row is a command line that has to fail, with its standard input, its exit code and a
    // part of what it says. The codes fall into groups: 2 for wrong usage or no password, 3 for a
    // failed login, 4 for a missing permission, 6 for an input file that cannot be used, 7 for the
    // port and 8 for an output that cannot be written.
    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");
        const QStringList system{QStringLiteral("--login"), QStringLiteral("dodivev"),
                                 QStringLiteral("--password-stdin")};
        // x.CYV is the output that refusals() checks was not made, so rows that would write a file
        // use this name.
        const QStringList upload{QStringLiteral("upload"), QStringLiteral("x.CYV")};
        QTest::newRow("wrong password") << system + upload << QByteArray("wombats\n") << 3
                                        << QStringLiteral("Login or Password Incorrect");
        // Without --password-stdin the command does not take a password from a pipe; what it says
        // names the option to use.
        QTest::newRow("no password on a pipe")
            << QStringList{QStringLiteral("--login"), QStringLiteral("dodivev")} + upload << QByteArray() << 2
            << QStringLiteral("--password-stdin");
        // The option is there but the input ends at once, which is told apart from a wrong
        // password by its code, 2 and not 3.
        QTest::newRow("nothing on standard input")
            << system + upload << QByteArray() << 2 << QStringLiteral("No password");
        // The option is the last argument, so there is nothing to take as its value.
        QTest::newRow("option without its value") << QStringList{QStringLiteral("--login")} << QByteArray()
                                                  << 2 << QStringLiteral("--login needs a value");
        // Uses the form with an equals sign; the other rows give the value as the next argument.
        // No login is needed to be told of a bad option.
        QTest::newRow("port out of range")
            << QStringList{QStringLiteral("--port=17"), QStringLiteral("ports")} << QByteArray() << 2
            << QStringLiteral("--port needs a number from 1 to 16, not \"17\"");
        // refusals() makes a folder of this name. The refusal comes before the controller is read,
        // as the frame count there shows.
        QTest::newRow("output is a folder")
            << system + QStringList{QStringLiteral("upload"), QStringLiteral("folder.CYV")}
            << QByteArray("wombat\n") << 8 << QStringLiteral("folder.CYV is a folder, not a file");
        QTest::newRow("no login") << upload << QByteArray() << 2 << QStringLiteral("--login NAME");
        // The name is typed in lower case and reported as CLERK. The password is right, so it is
        // the permission that stops the command.
        QTest::newRow("permission missing")
            << QStringList{QStringLiteral("--login"), QStringLiteral("clerk"),
                           QStringLiteral("--password-stdin")} +
                   upload
            << QByteArray("clerk\n") << 4
            << QStringLiteral("Permission missing: login CLERK does not have permission 1.");
        // The input is empty, yet the answer is the usage and not "No password": the arguments are
        // checked before a password is asked for.
        QTest::newRow("missing argument") << system + QStringList{QStringLiteral("upload")} << QByteArray()
                                          << 2 << QStringLiteral("Usage: vx3-cli upload FILE.CYV");
        QTest::newRow("unknown command")
            << system + QStringList{QStringLiteral("fly")} << QByteArray("wombat\n") << 2
            << QStringLiteral("Unknown command or option: fly");
        // cut.CYV is the second half of demo.CYV, made by refusals().
        QTest::newRow("damaged file")
            << system + QStringList{QStringLiteral("download"), QStringLiteral("cut.CYV")}
            << QByteArray("wombat\n") << 6 << QStringLiteral("Invalid File Format");
        // other.CYV is a whole file, but refusals() writes it under a different site key than the
        // site's own files.
        QTest::newRow("another site's file")
            << system + QStringList{QStringLiteral("download"), QStringLiteral("other.CYV")}
            << QByteArray("wombat\n") << 6 << QStringLiteral("is not a configuration file of this site");
        QTest::newRow("missing file")
            << system + QStringList{QStringLiteral("download"), QStringLiteral("none.CYV")}
            << QByteArray("wombat\n") << 6 << QStringLiteral("Could not locate the file");
        // COM2 has a device path that does not exist. The open bracket is checked too, as the path
        // has to follow the port's name.
        QTest::newRow("no device") << system + QStringList{QStringLiteral("--port"), QStringLiteral("2")} +
                                          upload
                                   << QByteArray("wombat\n") << 7 << QStringLiteral("COM2 (");
        // No test gives port 9 a device, so the refusal is about the table and not about a device
        // that is missing.
        QTest::newRow("port not in the table")
            << system + QStringList{QStringLiteral("--port"), QStringLiteral("9")} + upload
            << QByteArray("wombat\n") << 7 << QStringLiteral("COM9 has no device in the port table.");
        // --backups from 1 to 10,000: the most is taken (the command goes on to the port), one more is not.
        QTest::newRow("the most backups")
            << system +
                   QStringList{QStringLiteral("--backups"), QStringLiteral("10000"), QStringLiteral("--port"),
                               QStringLiteral("9")} +
                   upload
            << QByteArray("wombat\n") << 7 << QStringLiteral("COM9 has no device in the port table.");
        // One above the upper end of the range. Together with the row before it, this fixes 10000
        // as the last value taken.
        QTest::newRow("one backup more than the most")
            << system + QStringList{QStringLiteral("--backups"), QStringLiteral("10001")} + upload
            << QByteArray("wombat\n") << 2
            << QStringLiteral("--backups needs a number from 1 to 10000, not \"10001\"");
        // The lower end: keeping 0 backups is refused, not taken to mean "no limit".
        QTest::newRow("no backups") << system +
                                           QStringList{QStringLiteral("--backups"), QStringLiteral("0")} +
                                           upload
                                    << QByteArray("wombat\n") << 2
                                    << QStringLiteral("--backups needs a number from 1 to 10000, not \"0\"");
    }

    // Nothing reaches the controller, and the operator reads why.
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        // The files the rows name are made again for each row, so no row depends on one before it.
        // demo.CYV itself comes from the upload test.
        const QByteArray demo = fileBytes(path(QStringLiteral("demo.CYV")));
        QFile cut(path(QStringLiteral("cut.CYV")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        // Takes the right half, so the beginning of the file is what is lost.
        cut.write(demo.right(demo.size() / 2));
        cut.close();
        // "ABCD" is the key given where the site's own files are written with an empty one; the
        // contents are those of a plain new image.
        ConfigFile(site_).WriteConfigFile(path(QStringLiteral("other.CYV")), QStringLiteral("ABCD"),
                                          ControllerImage().toByteArray(), ConfigFile::FormatWord);
        QDir().mkpath(path(QStringLiteral("folder.CYV")));
        // Counted before the run. Any request that reached the simulator would make the number
        // after it differ.
        const int frames = sim_.counters.frames;
        const Run r = cli(args, input);
        // Compares with the "code" column of the row, and a failure names the row.
        QTEST(r.code, "code");
        QFETCH(QString, said);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QCOMPARE(sim_.counters.frames, frames);
        // A refused upload must not leave an empty or half-written output.
        QVERIFY(!QFile::exists(path(QStringLiteral("x.CYV"))));
    }

    // The password never reaches the log; the name tried does.
    void failedLoginIsLogged() {
        // The command behind the login is "default", which would reset the controller if the login
        // were let through.
        cli({QStringLiteral("--login"), QStringLiteral("dodivev"), QStringLiteral("--password-stdin"),
             QStringLiteral("default")},
            "secret-guess\n");
        const QString lines = log();
        // The name is logged in capitals although it was typed in lower case.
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
        // A single string, because script(1) hands its -c argument to a shell.
        const QString command =
            QStringLiteral("%1 --folder %2 --login dodivev logins list").arg(QStringLiteral(VX3_CLI), site_);
        // -q leaves out script's own messages, and -e makes it end with the exit code of the
        // command. Without -e the check for 3 below would see the code of script itself.
        p.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        if (!p.waitForStarted())
            QSKIP("script(1) is not there to give the command a terminal");
        QString seen;
        // Three different wrong passwords. They are typed one by one, each in answer to its own
        // prompt.
        for (const char* typed : {"first-try\n", "second-try\n", "third-try\n"}) {
            // The number of prompts seen so far; the loop goes on once there is one more. Looking
            // for the text alone would be satisfied by the prompt of the round before.
            const qsizetype prompts = seen.count(QStringLiteral("Password for DODIVEV:"));
            // Typed once the prompt is there: hiding the echo drops what was typed before.
            QVERIFY(waitUntil(
                [&] {
                    // Reading takes the text out of the process, so it is collected here and
                    // searched as a whole.
                    seen += QString::fromLocal8Bit(p.readAllStandardOutput());
                    return seen.count(QStringLiteral("Password for DODIVEV:")) > prompts;
                },
                10000));
            p.write(typed);
        }
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 3);
        // What came after the last prompt: the failure message is part of it.
        seen += QString::fromLocal8Bit(p.readAllStandardOutput());
        // Exactly three: there was no fourth chance and none of the answers was taken for two.
        QCOMPARE(seen.count(QStringLiteral("Password for DODIVEV:")), 3);
        // The terminal would show the typed text if the echo were on, and script would pass it on
        // to this output.
        QVERIFY(!seen.contains(QStringLiteral("first-try")));
        QVERIFY(seen.contains(QStringLiteral("Three failed logins")));
        // The same words are expected on the terminal and in the log.
        QVERIFY(log().contains(QStringLiteral("Three failed logins")));
    }

    // A device another VX3 program has open is refused with who has it.
    // A device locked by a program that has it open is refused; a lock whose
    // program no longer has the device open (its device went away and the path
    // came back as another) keeps no one off it.
    void portInUse_data() {
        // The same lock twice, once with its program holding the device open and once not; just
        // the first has to keep the command out.
        QTest::addColumn<bool>("holderHasItOpen");
        QTest::newRow("held and open") << true;
        QTest::newRow("held, not open") << false;
    }
    void portInUse() {
        QFETCH(bool, holderHasItOpen);
        // Another program holds the lock: a process of its own, with the device
        // open on its standard input or not at all.
        const QString device = server_->devicePath();
        QProcess holder;
        // exec replaces the shell, so the process number QProcess knows is that of sleep itself.
        // The <> form opens the device for reading and writing on standard input without sending
        // anything.
        holder.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"), holderHasItOpen
                                                ? QStringLiteral("exec sleep 60 <>'%1'").arg(device)
                                                : QStringLiteral("exec sleep 60")});
        QVERIFY(holder.waitForStarted());
        // Ends the holder even when a check below leaves the function early; otherwise it would
        // keep the device open for the tests that follow.
        const auto stop = qScopeGuard([&holder] {
            holder.kill();
            holder.waitForFinished();
        });
        // The shell needs a moment to open the device. Waiting for the state the row asks for
        // keeps the command from being started too soon; in the second row it holds from the
        // beginning.
        QVERIFY(waitUntil([&] { return PortLock::holdsOpen(holder.processId(), device) == holderHasItOpen; },
                          10000));
        {
            QFile lock(PortLock::lockFileName(device));
            QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The lock file written by hand, in three lines: process number, program name and host
            // name. The name is what the refusal repeats, and the number is that of a process that
            // is really running.
            lock.write(QStringLiteral("%1\nsleep\n%2\n")
                           .arg(holder.processId())
                           .arg(QSysInfo::machineHostName())
                           .toUtf8());
            lock.close();
            // Taken long enough ago that its program would have the device open by now.
            QVERIFY(lock.open(QIODevice::ReadWrite));
            // Moves the file's time back by a minute. A fresh lock could be that of a program that
            // has yet to open the device, so the second row needs an old one.
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
        }
        const Run r = asSystem({QStringLiteral("--fast"), QStringLiteral("upload"), QStringLiteral("x.CYV")});
        // Removed before the checks, so that a failed check does not leave a lock for later tests.
        QFile::remove(PortLock::lockFileName(device));
        if (holderHasItOpen) {
            QCOMPARE(r.code, 7);
            // The program's name and process number come from the lock file above, so the operator
            // learns what to close.
            QVERIFY2(
                r.err.contains(QStringLiteral("is in use by sleep (process %1)").arg(holder.processId())),
                qPrintable(r.err));
        } else {
            QVERIFY2(r.code == 0, qPrintable(r.err));
            // This row's upload succeeds. Its output has to go, because silentController later
            // checks that x.CYV does not exist.
            QVERIFY(QFile::remove(path(QStringLiteral("x.CYV"))));
        }
    }

    // A device this user may not open is said with the fix. Run as an unprivileged
    // user (root opens anything), in a folder of its own that user can write.
    // The dialout advice only where joining that group would open the device;
    // otherwise the device's owner, group and mode are said.
    void permissionDeniedNamesTheFix_data() {
        // Each row sets the group and mode of the device and gives the words expected after its
        // name. The modes are octal: 0600 is the owner alone, 0660 the owner and the group.
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("advice");
        QTest::newRow("root's alone")
            << QStringLiteral("root") << 0600
            << QStringLiteral("(owner root, group root, mode crw-------): this account "
                              "may not open it; ask the computer's administrator");
        // The group is dialout but has no rights, so joining it would not help and the advice must
        // not be given.
        QTest::newRow("dialout, but not for the group")
            << QStringLiteral("dialout") << 0600
            << QStringLiteral("(owner root, group dialout, mode crw-------): this account may not open it");
        // Here the group may read and write, the one case of the three in which joining dialout
        // opens the device.
        QTest::newRow("dialout's") << QStringLiteral("dialout") << 0660
                                   << QStringLiteral("(owner root, group dialout, mode crw-rw----): add your "
                                                     "account to the dialout group, then log in again");
    }
    void permissionDeniedNamesTheFix() {
        QFETCH(QString, group);
        QFETCH(int, mode);
        QFETCH(QString, advice);
        // Changing the owner of the device and starting a program as another user both need root,
        // so elsewhere the test is skipped and not failed.
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
            QSKIP("needs root and runuser to run the command as another user");
        const QByteArray device = QFile::encodeName(server_->devicePath());
        // The owner, group and mode as they were, for the guard below.
        struct stat before {};
        QVERIFY(::stat(device.constData(), &before) == 0);
        const struct group* g = ::getgrnam(group.toLatin1().constData());
        QVERIFY(g);
        // The owner is root in all rows; the command runs as "nobody", so the group and the mode
        // decide what it is told.
        QVERIFY(::chown(device.constData(), 0, g->gr_gid) == 0);
        QVERIFY(::chmod(device.constData(), mode_t(mode)) == 0);
        // The same pseudo-terminal serves the remaining tests, so its owner and mode are put back
        // however this function ends. The mask 07777 keeps the permission bits of st_mode and
        // drops the file type, which chmod does not take.
        const auto restore = qScopeGuard([&] {
            [[maybe_unused]] const int a = ::chown(device.constData(), before.st_uid, before.st_gid);
            [[maybe_unused]] const int b = ::chmod(device.constData(), before.st_mode & 07777);
        });
        // A second folder, since QTemporaryDir makes its folder for the owner alone and "nobody"
        // could not enter the shared one.
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                          QFile::WriteOther | QFile::ExeOther;
        QDir().mkpath(shared.filePath(QStringLiteral("site")));
        QDir().mkpath(shared.filePath(QStringLiteral("config/Security")));
        // The port table comes along, so COM1 leads this command to the same device.
        QVERIFY(QFile::copy(path(QStringLiteral("config/Security/Port.ini")),
                            shared.filePath(QStringLiteral("config/Security/Port.ini"))));
        // Every folder on the way needs its rights, not just the last: without the execute bit on
        // one of them, nothing below it can be reached.
        for (const QString& f :
             {shared.path(), shared.filePath(QStringLiteral("site")),
              shared.filePath(QStringLiteral("config")), shared.filePath(QStringLiteral("config/Security")),
              shared.filePath(QStringLiteral("config/Security/Port.ini"))})
            QVERIFY(QFile::setPermissions(f, open));
        QProcess p;
        // env stands between runuser and the command, so the settings folder and the home folder
        // are those of the new place and not the ones of root.
        p.start(QStringLiteral("runuser"),
                {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), QStringLiteral("env"),
                 QStringLiteral("XDG_CONFIG_HOME=") + shared.filePath(QStringLiteral("config")),
                 QStringLiteral("HOME=") + shared.path(), QStringLiteral(VX3_CLI), QStringLiteral("--folder"),
                 shared.filePath(QStringLiteral("site")), QStringLiteral("--login"),
                 QStringLiteral("dodivev"), QStringLiteral("--password-stdin"), QStringLiteral("default")});
        QVERIFY(p.waitForStarted());
        // The site folder is new and empty, so the login is the one a new store begins with.
        p.write("wombat\n");
        p.closeWriteChannel();
        QVERIFY(waitUntil([&p] { return p.state() == QProcess::NotRunning; }, 60000));
        const QString said = QString::fromLocal8Bit(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 7);
        // The whole beginning is compared, with the device path in brackets, so the advice is
        // known to follow directly on the device it is about.
        QVERIFY2(said.contains(QStringLiteral("Permission denied on COM1 (%1) ").arg(server_->devicePath()) +
                               advice),
                 qPrintable(said));
        // Looks for the words of the advice. The second row's text has "group dialout" in the
        // other order, so it does not count, and the advice is expected for mode 0660 alone.
        QCOMPARE(said.contains(QStringLiteral("dialout group")), mode == 0660);
    }

    // A device with nothing answering behind it ends in the no-answer words.
    void silentController() {
        // The device stays there and opens as before; just the answers stop. That separates exit
        // code 5 here from the 7 of a port that cannot be opened.
        server_->setSilent(true);
        const Run r = asSystem({QStringLiteral("upload"), QStringLiteral("x.CYV")});
        // Switched back before the checks, so that a failure here does not leave the controller
        // silent for the tests that follow.
        server_->setSilent(false);
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains(QStringLiteral("No answer from the controller on COM1")), qPrintable(r.err));
        // The output is not begun before the controller has answered.
        QVERIFY(!QFile::exists(path(QStringLiteral("x.CYV"))));
    }

    // A device that goes away during an upload is waited for as long as
    // --device-wait says, then the command gives up with "device gone" and exit 7,
    // writing no file.
    void aGoneDeviceEndsTheCommand() {
        // A simulator and a device of its own, because the device is destroyed halfway and the
        // shared one is still needed.
        ControllerSimulator sim;
        sim.loadDemoUsers();
        auto server = std::make_unique<PtyServer>(sim);
        QVERIFY(server->start());
        {
            QSettings store(path(QStringLiteral("config/Security/Port.ini")), QSettings::IniFormat);
            // Port 3 is used by this test alone, and the block makes QSettings write the entry
            // before the command starts.
            PortTable(store).setDevicePath(3, server->devicePath());
        }
        // Started by hand and not through cli(), which returns only after the command has ended:
        // here the device has to go while it is running.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir_.path());
        // Without --fast, so the upload goes at the standard pace and is still under way when the
        // device goes. The wait is 2 s to keep the test short.
        p.start(QStringLiteral(VX3_CLI),
                {QStringLiteral("--folder"), site_, QStringLiteral("--login"), QStringLiteral("dodivev"),
                 QStringLiteral("--password-stdin"), QStringLiteral("--port"), QStringLiteral("3"),
                 QStringLiteral("--device-wait"), QStringLiteral("2"), QStringLiteral("upload"),
                 QStringLiteral("gone.CYV")});
        QVERIFY(p.waitForStarted());
        p.write("wombat\n");
        p.closeWriteChannel();
        // Twenty reads show that the transfer has begun, and they are far from the 500 users it
        // has to read.
        QVERIFY(waitUntil([&sim] { return sim.counters.reads >= 20; }, 60000));
        // Destroying the server takes the pseudo-terminal away, and nothing brings it back.
        server.reset(); // the cable is pulled
        QVERIFY(waitUntil([&p] { return p.state() == QProcess::NotRunning; }, 60000));
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        // The code of a port that is not there, 7, and not the 5 of a controller that gives no
        // answer.
        QVERIFY2(p.exitCode() == 7, qPrintable(err));
        // Checked in two parts, as the device path between them differs from run to run.
        QVERIFY2(err.contains(QStringLiteral("device gone: COM3 (")) &&
                     err.contains(QStringLiteral(") did not come back within 2 s")),
                 qPrintable(err));
        QVERIFY(!QFile::exists(path(QStringLiteral("gone.CYV"))));

        // One below the smallest wait allowed. The range is told together with the value that was
        // given.
        const Run bad = asSystem({QStringLiteral("--device-wait"), QStringLiteral("0"),
                                  QStringLiteral("upload"), QStringLiteral("x.CYV")});
        QCOMPARE(bad.code, 2);
        QVERIFY2(bad.err.contains(
                     QStringLiteral("--device-wait needs a number of seconds from 1 to 3600, not \"0\"")),
                 qPrintable(bad.err));
    }

    // With the program's Verify after Writing, or --verify for one command,
    // writes the controller did not keep are found and listed under headings.
    void verifyAfterWritingFindsLostWrites_data() {
        // Whether the verify is asked for by the option or by the line in REGFILE.INI; the results
        // have to be the same.
        QTest::addColumn<bool>("option");
        QTest::newRow("REGFILE.INI") << false;
        QTest::newRow("--verify") << true;
    }
    void verifyAfterWritingFindsLostWrites() {
        QFETCH(bool, option);
        const QString reg = site_ + QStringLiteral("/REGFILE.INI");
        // The file as it was, written back further down.
        const QByteArray settings = fileBytes(reg);
        QFile f(reg);
        if (!option) {
            QVERIFY(f.open(QIODevice::Append));
            // Appended text belongs to the last section of the file, which is [Settings] here.
            f.write("VerifyAfterWriting=1\r\n");
            f.close();
        }
        const QStringList write = option ? QStringList{QStringLiteral("--fast"), QStringLiteral("--verify"),
                                                       QStringLiteral("download"), QStringLiteral("demo.CYV")}
                                         : QStringList{QStringLiteral("--fast"), QStringLiteral("download"),
                                                       QStringLiteral("demo.CYV")};
        // From the defaults, the lost writes leave the demo users missing. If the controller held
        // them already, losing the writes would change nothing and the verify would pass.
        sim_.resetToDefaults();
        // At 1.0 every write is lost, although the simulator goes on answering; the transfer
        // itself therefore looks complete, and the reading back is what finds it out.
        sim_.faults.loseWrite = 1.0;
        Run r = asSystem(write);
        sim_.faults.loseWrite = 0;
        // A code of its own, 9, so that a script can tell a failed verify from a failed transfer.
        QCOMPARE(r.code, 9);
        QVERIFY2(r.err.contains(QStringLiteral("Verify failed")), qPrintable(r.err));
        // What differs is the result, on standard output; standard error has the progress.
        QVERIFY2(r.out.startsWith(QStringLiteral("Where\tField\tdemo.CYV\tController\nSlot 1\t")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("\nSlot 1\tUser Code\t1234\t")));
        // The list of differences must not appear a second time among the progress messages.
        QVERIFY2(!r.err.contains(QStringLiteral("Slot 1\t")), qPrintable(r.err));

        // The same command with the fault switched off: it writes the users and the verify passes,
        // which shows that the first result came from the lost writes.
        r = asSystem(write);
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.contains(QStringLiteral("Verified: controller matches")));
        // Removed and written anew from the bytes kept above, so the added line is gone before the
        // last download, which has to run without a verify.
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
    // A lost write of a slot, or of the settings alone, is written again and
    // verified; nothing else is written twice.
    void rewriteDifferencesWritesTheLostSlotAgain_data() {
        // The address whose first write is lost, and how many writes the repair should take.
        QTest::addColumn<int>("lostAt");
        QTest::addColumn<int>("writesAgain");
        // The whole image is 500 rows, the settings' 10 frames and the last once more.
        QTest::newRow("slot 1") << ControllerImage::UserRecordAddress(1) << 2;
        // The ten settings frames and the last of them once more, 11 in all. For slot 1 it is the
        // one row and its repeat, 2.
        QTest::newRow("the settings") << ControllerImage::SettingsAddress << 10 + 1;
    }
    void rewriteDifferencesWritesTheLostSlotAgain() {
        QFETCH(int, lostAt);
        QFETCH(int, writesAgain);
        // At the defaults the lost write leaves a real difference; over equal contents it would go
        // unnoticed.
        sim_.resetToDefaults();
        // Loses the first write to this address and lets a later one through, so the repair can
        // succeed at the first try.
        sim_.faults.loseFirstWriteAt = lostAt;
        // Earlier tests have added to this counter, so the check below uses the difference.
        const int writesBefore = sim_.counters.writes;
        const Run r = asSystem({QStringLiteral("--fast"), QStringLiteral("--json"),
                                QStringLiteral("--rewrite-differences"), QStringLiteral("download"),
                                QStringLiteral("demo.CYV")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The summary alone on standard output.
        QJsonParseError parsed;
        const QJsonObject summary = QJsonDocument::fromJson(r.out.toUtf8(), &parsed).object();
        // A progress line mixed into standard output would make the text invalid JSON and show up
        // here.
        QCOMPARE(parsed.error, QJsonParseError::NoError);
        QCOMPARE(summary.value(QStringLiteral("verify")).toString(), QStringLiteral("passed"));
        QCOMPARE(summary.value(QStringLiteral("count")).toInt(-1), 0);
        // Not empty even when it was the settings that were lost, as both rows run through this
        // check.
        QVERIFY(!summary.value(QStringLiteral("slots_written_again")).toArray().isEmpty());
        // The three stages in the words of the command: the verify that fails, the second writing
        // and the verify that passes.
        for (const char* said :
             {"Verify failed", "Writing again what differs: ", "Verified: controller matches"})
            QVERIFY2(r.err.contains(QLatin1String(said)), qPrintable(r.err));
        // The first pass is 500 rows, 10 settings frames and the last one repeated: 511. With slot
        // 1 lost the total is 513, with the settings lost it is 522; a repair that wrote the whole
        // image again would need 1022.
        QCOMPARE(sim_.counters.writes - writesBefore, 511 + writesAgain);
        const ControllerImage demo = readFile(QStringLiteral("demo.CYV"));
        const auto memory = std::span<const uint8_t>(sim_.memory);
        // Compares the settings in the controller with those of the file, byte by byte.
        QVERIFY(std::equal(demo.settings().begin(), demo.settings().end(),
                           memory.begin() + ControllerImage::SettingsAddress));
        // Reads slot 1 straight from the controller's memory: the address of the record plus the
        // offset of the code within it.
        QCOMPARE(UnpackDigits(
                     memory.subspan(size_t(ControllerImage::UserRecordAddress(1)) + ControllerImage::UserCode,
                                    ControllerImage::UserCodeWidth)),
                 QStringLiteral("1234"));
    }

    void rewriteDifferencesGoesOnlyWithDownload() {
        QVERIFY(asSystem({QStringLiteral("--help")}).out.contains(QLatin1String("--rewrite-differences")));
        const Run other = asSystem(
            {QStringLiteral("--rewrite-differences"), QStringLiteral("upload"), QStringLiteral("other.CYV")});
        // The option is refused with other commands and not silently ignored.
        QCOMPARE(other.code, 2);
        QVERIFY2(other.err.contains(QLatin1String("--rewrite-differences goes only with download")),
                 qPrintable(other.err));
    }

    // Compare names a setting by its label even in a folder without language
    // files, and says which file it could not read; --backups keeps that many.
    void compareWordsAndBackupsKept() {
        ControllerImage other = readFile(QStringLiteral("demo.CYV"));
        // Flipping one bit makes sure the byte differs, whatever the demo image holds there. Two
        // settings are changed, to check the labels of both.
        other.settings()[ControllerImage::InstallerCode] ^= 0x01;
        other.settings()[ControllerImage::UserMode] =
            uint8_t(other.settings()[ControllerImage::UserMode] ^ 0x01);
        ConfigFile(site_).WriteConfigFile(path(QStringLiteral("settings.CYV")), QString(),
                                          other.toByteArray(), ConfigFile::FormatWord);
        // The language files are renamed and not deleted, so the same files can be put back
        // afterwards.
        QDir site(site_);
        const QStringList english = site.entryList({QStringLiteral("ENG*.INI")});
        for (const QString& name : english)
            QVERIFY(site.rename(name, name + QStringLiteral(".away")));
        Run r =
            asSystem({QStringLiteral("compare"), QStringLiteral("demo.CYV"), QStringLiteral("settings.CYV")});
        // Put back right after the run and before the checks on its output, because later tests
        // read the English words.
        for (const QString& name : english)
            QVERIFY(site.rename(name + QStringLiteral(".away"), name));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.out.contains(QStringLiteral("Settings\tInstaller Code\t")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("Settings\tUser Mode\t")), qPrintable(r.out));
        // These are names from inside the program; they would show if a missing label were
        // replaced by its control's name.
        QVERIFY(!r.out.contains(QStringLiteral("Label12")) && !r.out.contains(QStringLiteral("rgUserMode")));

        r = asSystem({QStringLiteral("compare"), QStringLiteral("demo.CYV"), QStringLiteral("missing.CYV")});
        QCOMPARE(r.code, 6);
        // Names the side of the comparison as well as the file, since both arguments are files
        // here.
        QVERIFY2(r.err.contains(QStringLiteral("File B of the comparison (missing.CYV) could not be read.")),
                 qPrintable(r.err));
        r = asSystem({QStringLiteral("--backups"), QStringLiteral("0"), QStringLiteral("compare"),
                      QStringLiteral("demo.CYV"), QStringLiteral("controller")});
        // The command that reads the controller for a comparison keeps backups too, so the option
        // is checked here as it is for upload.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("--backups needs a number from 1 to 10000, not \"0\"")),
                 qPrintable(r.err));

        const QStringList compare{QStringLiteral("--fast"), QStringLiteral("compare"),
                                  QStringLiteral("controller"), QStringLiteral("demo.CYV")};
        // First with the number from the settings, which lets the backups grow, then with 1, which
        // has to bring them down again.
        for (const QStringList& kept :
             {QStringList{}, QStringList{QStringLiteral("--backups"), QStringLiteral("1")}}) {
            r = asSystem(kept + compare);
            // Either result will do: 0 and 1 both say that the comparison was made, and what it
            // finds is not the point here.
            QVERIFY2(r.code == 0 || r.code == 1, qPrintable(r.err));
            QVERIFY(!QDir(site_ + QStringLiteral("/Config/Backups")).isEmpty());
        }
        QCOMPARE(QDir(site_ + QStringLiteral("/Config/Backups")).entryList({QStringLiteral("*.CYV")}).size(),
                 1);
        // Which older backups went is said, and is part of the summary.
        const QStringList before =
            QDir(site_ + QStringLiteral("/Config/Backups")).entryList({QStringLiteral("*.CYV")});
        // One backup is left at this point. This run adds its own and keeps 1, so the one listed
        // in `before` is the one to go.
        r = asSystem(QStringList{QStringLiteral("--json"), QStringLiteral("--backups"), QStringLiteral("1")} +
                     compare);
        QVERIFY2(
            r.err.contains(QStringLiteral("Older backups removed, the newest 1 kept: ") + before.first()),
            qPrintable(r.err));
        // The summary has to list the same file that standard error names.
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8())
                     .object()
                     .value(QStringLiteral("backups_removed"))
                     .toArray(),
                 QJsonArray::fromStringList(before));

        // Anothers controller's backup in the same folder is not one of this port's to remove.
        const QString backups = site_ + QStringLiteral("/Config/Backups/");
        const QString others = QStringLiteral("2001-01-01_00-00-00.CYV");
        // A real backup file under an older name. By its age alone it would be the first to be
        // removed.
        QVERIFY(QFile::copy(backups + QDir(backups).entryList({QStringLiteral("*.CYV")}).first(),
                            backups + others));
        // The index entry gives the copy to a device on another port, and that is what has to
        // protect it.
        BackupIndex(backups).add({others, QDateTime(QDate(2001, 1, 1), QTime(0, 0)),
                                  QStringLiteral("COM2 (/dev/ttyUSB7)"), QStringLiteral("DODIVEV"), 0});
        r = asSystem(QStringList{QStringLiteral("--backups"), QStringLiteral("1")} + compare);
        QVERIFY2(r.code == 0 || r.code == 1, qPrintable(r.err));
        QVERIFY(QFile::exists(backups + others));
        // The newest backup of this port and the other controller's one: keeping 1 is counted for
        // each controller.
        QCOMPARE(QDir(backups).entryList({QStringLiteral("*.CYV")}).size(), 2);
        QVERIFY(QFile::remove(backups + others));
        // Takes the entry out as well, so the index does not go on naming a file that is gone.
        BackupIndex(backups).remove(others);
    }

    void loginsAndLog() {
        Run r = asSystem({QStringLiteral("--json"), QStringLiteral("logins"), QStringLiteral("list")});
        QCOMPARE(r.code, 0);
        QJsonObject clerk;
        const QJsonObject listed = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // If CLERK is missing the object stays empty, and the checks on its permissions fail.
        for (const QJsonValue& v : listed.value(QStringLiteral("logins")).toArray())
            if (v.toObject().value(QStringLiteral("name")).toString() == QLatin1String("CLERK"))
                clerk = v.toObject();
        QCOMPARE(listed.value(QStringLiteral("count")).toInt(),
                 listed.value(QStringLiteral("logins")).toArray().size());
        QCOMPARE(clerk.value(QStringLiteral("permissions")).toArray(), QJsonArray{17});
        // The extra brackets are needed: the preprocessor does not see braces as grouping, and
        // their commas would split the macro's arguments.
        QCOMPARE(clerk.value(QStringLiteral("permission_names")).toArray(),
                 (QJsonArray{QJsonObject{{QStringLiteral("number"), 17},
                                         {QStringLiteral("name"), QStringLiteral("View Configuration")}}}));
        // The list is about names and permissions; the stored password hashes must not come out
        // with it, under whatever capitals.
        QVERIFY(!r.out.contains(QStringLiteral("hash"), Qt::CaseInsensitive));
        r = asSystem({QStringLiteral("logins"), QStringLiteral("list")});
        // The plain form for people has the same facts as the JSON: name, a tab, then number and
        // name of each permission.
        QVERIFY2(r.out.contains(QStringLiteral("CLERK\t17 View Configuration\n")), qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("1 Initiate Communications, 2 Upload TO Panel")),
                 qPrintable(r.out));

        // The factory password is said to the system login, on standard error, and logged.
        const QString factory = QStringLiteral("The system login DODIVEV still has its factory password");
        QVERIFY2(r.err.contains(factory), qPrintable(r.err));
        // On standard output the warning would end up in the middle of a result that a script
        // reads.
        QVERIFY(!r.out.contains(factory));
        QVERIFY(log().contains(factory));

        r = cli({QStringLiteral("--login"), QStringLiteral("clerk"), QStringLiteral("--password-stdin"),
                 QStringLiteral("log"), QStringLiteral("show")},
                "clerk\n");
        // Permission 17 does not cover reading the log.
        QCOMPARE(r.code, 4);
        QVERIFY2(!r.err.contains(factory), qPrintable(r.err)); // not to a login that cannot change it
        r = asSystem({QStringLiteral("log"), QStringLiteral("export"), QStringLiteral("site.LYV")});
        QCOMPARE(r.code, 0);
        // The exported file has the log as plain text with Windows line ends.
        QVERIFY(fileBytes(path(QStringLiteral("site.LYV"))).contains("[SYSTEM] Logged In\r\n"));
    }

    // A store whose list holds a negative count ends every command with exit 8
    // and the reason, and stays as it was.
    void aDamagedStoreIsRefusedAndKept() {
        const QString folder = newSite(QStringLiteral("damaged"));
        {
            FileKey key;
            LoginList list;
            // Starts from a list the program itself would make, so the one changed byte is all
            // that is wrong with it.
            list.DefaultLogins({}, {}, {}, SystemLoginSettings(), key);
            QByteArray bytes = list.toBytes();
            // This byte makes the list hold the negative count that the refusal below speaks of.
            bytes[306] = char(0x80);
            // The store is built with CompoundFile directly, so the damaged bytes go in as they
            // are. The block ends before the file is read for the comparison.
            CompoundFile raw =
                CompoundFile::Create(folder + QStringLiteral("/VX3.CF"), QStringLiteral("VX3"), 512);
            raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
            raw.AddFile(QStringLiteral("preferences"), bytes);
        }
        const QByteArray before = fileBytes(folder + QStringLiteral("/VX3.CF"));
        const Run r = asSystemIn(folder, {QStringLiteral("logins"), QStringLiteral("list")});
        // Refused although the login and the password would be right: the list they are checked
        // against cannot be used.
        QCOMPARE(r.code, 8);
        QVERIFY2(r.err.contains(QStringLiteral("The site store VX3.CF is damaged: its login list holds a "
                                               "negative count.")),
                 qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // The damaged store is left for someone to rescue; a new one written in its place would
        // lose all logins.
        QCOMPARE(fileBytes(folder + QStringLiteral("/VX3.CF")), before);
    }

    // Each command is a run of one append: the log past its limit still loses
    // its oldest line per command and warns on standard error.
    void theLogStaysWithinItsLimit() {
        const QString folder = newSite(QStringLiteral("full-log"));
        QByteArray text;
        for (int i = 0; text.size() < 2024000 + 1000; ++i)
            text +=
                "01/01/2026 08:00:00 - entry number " + QByteArray::number(i).rightJustified(8, '0') + "\r\n";
        QFile log(folder + QStringLiteral("/VX3.LOG"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        // The log is kept compressed on disk, so the made-up text has to be compressed as well to
        // be taken for a log.
        log.write(RawDeflate::deflate(text));
        log.close();
        const auto logSize = [&folder] {
            // Measures the text after unpacking. The size of the file itself would say little, as
            // it depends on how well the lines compress.
            return RawDeflate::inflate(fileBytes(folder + QStringLiteral("/VX3.LOG")), 1 << 26).data.size();
        };
        // Each append takes the oldest line out: a command's short lines replace longer old ones.
        qsizetype size = 0;
        for (int i = 0; i < 3; ++i) {
            const Run r = asSystemIn(folder, {QStringLiteral("logins"), QStringLiteral("list")});
            QCOMPARE(r.code, 0);
            QVERIFY2(r.err.contains(QStringLiteral("System Log Approaching Limit")), qPrintable(r.err));
            // The warning must not mix with the result of the command.
            QVERIFY(!r.out.contains(QStringLiteral("Approaching")));
            if (i > 0) // the first also logs the factory password, once a day
                QVERIFY2(logSize() < size, qPrintable(QString::number(logSize())));
            // Each run is compared with the one before it, so the log has to shrink step by step
            // and not just once.
            size = logSize();
        }
    }

    // A log that the command line cannot read whole is kept aside and said on standard error.
    void aForeignLogIsKeptAside() {
        const QString folder = newSite(QStringLiteral("foreign-log"));
        // Plain text under the log's name, where the program expects compressed data.
        const QByteArray plain("2026-12-01 10:00:00 Deployment finished\r\n");
        QFile log(folder + QStringLiteral("/VX3.LOG"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(plain);
        log.close();
        const Run r = asSystemIn(folder, {QStringLiteral("logins"), QStringLiteral("list")});
        QCOMPARE(r.code, 0);
        // The hyphen in the pattern leaves out VX3.LOG itself, which by now is the new log.
        const QStringList kept = QDir(folder).entryList({QStringLiteral("VX3-*.LOG")});
        QCOMPARE(kept.size(), 1);
        // Kept byte for byte, since it may be somebody else's file.
        QCOMPARE(fileBytes(folder + u'/' + kept[0]), plain);
        QVERIFY2(
            r.err.contains(QStringLiteral("The system log VX3.LOG could not be read whole (it is not a log "
                                          "of this program). It is kept as ") +
                           kept[0]),
            qPrintable(r.err));
        // A second run reads the new log. The note about the kept file is in it, so it can still
        // be found once the warning has scrolled away.
        const Run shown = asSystemIn(folder, {QStringLiteral("log"), QStringLiteral("show")});
        QVERIFY2(shown.out.trimmed().endsWith(
                     QStringLiteral("It is kept as %1 beside it, and a new log begins.").arg(kept[0])),
                 qPrintable(shown.out));
        // Said once, by the run that put the file aside; from then on the log is the program's
        // own.
        QVERIFY(!shown.err.contains(QStringLiteral("could not be read")));
    }

    // A port's state is the moment's (other programs on this machine may hold a
    // device between two runs); an identifier all the same.
    static QString withoutPortStates(const QString& json) {
        QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
        // Output of the other commands goes back unchanged, so those are compared byte for byte.
        if (!o.contains(QStringLiteral("ports")))
            return json;
        QJsonArray ports;
        for (const QJsonValue& v : o.value(QStringLiteral("ports")).toArray()) {
            QJsonObject port = v.toObject();
            // take() removes the state and returns it. What stays in its place is whether it was
            // one of the three identifiers, so a translated state would still be noticed.
            const QString state = port.take(QStringLiteral("state")).toString();
            // Who holds a device can change between two runs just as the state can.
            port.remove(QStringLiteral("held_by"));
            port.insert(
                QStringLiteral("state_is_identifier"),
                QStringList{QStringLiteral("present"), QStringLiteral("missing"), QStringLiteral("held")}
                    .contains(state));
            ports.append(port);
        }
        o.insert(QStringLiteral("ports"), ports);
        // Both sides of a comparison pass through here and are formatted the same way.
        return QString::fromUtf8(QJsonDocument(o).toJson());
    }

    // A script reads the same JSON whatever language the window last used:
    // fields and places are identifiers, ticks booleans.
    void jsonIsTheSameInEveryLanguage() {
        ControllerImage other = readFile(QStringLiteral("demo.CYV"));
        // Row 20 is slot 21, the number expected in the JSON below.
        auto row = other.row(20);
        // One difference of each kind is made: a text, a tick and a setting.
        row[ControllerImage::Description] = 'Q';
        // Turns the tick round whichever way it stood, so it differs from demo.CYV in any case.
        row[ControllerImage::UserValid] = row[ControllerImage::UserValid] == ControllerImage::ValidMarker
                                              ? 0xFF
                                              : ControllerImage::ValidMarker;
        other.settings()[ControllerImage::InstallerCode] ^= 0x01;
        ConfigFile(site_).WriteConfigFile(path(QStringLiteral("other.CYV")), QString(), other.toByteArray(),
                                          ConfigFile::FormatWord);
        const QList<QStringList> commands = {
            {QStringLiteral("compare"), QStringLiteral("demo.CYV"), QStringLiteral("other.CYV")},
            {QStringLiteral("logins"), QStringLiteral("list")},
            {QStringLiteral("ports")},
            {QStringLiteral("controllers"), QStringLiteral("list")},
        };
        // Runs all commands and returns their outputs in the order of the list, so two rounds can
        // be compared by index.
        const auto runAll = [&] {
            QStringList outs;
            for (const QStringList& c : commands)
                outs << asSystem(QStringList{QStringLiteral("--json")} + c).out;
            return outs;
        };
        // Taken first, while the site still uses English.
        const QStringList english = runAll();

        const QString reg = site_ + QStringLiteral("/REGFILE.INI");
        const QByteArray settings = fileBytes(reg);
        // Puts REGFILE.INI back to English when the test ends, also after a failed check. The
        // German files stay in the folder, where nothing chooses them any more.
        const auto restore = qScopeGuard([&] {
            QFile f(reg);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(settings);
        });
        for (const QString& f : QDir(QStringLiteral(VX3_LANG_DIR)).entryList({QStringLiteral("DEU*.INI")}))
            QFile::copy(QStringLiteral(VX3_LANG_DIR "/") + f, site_ + u'/' + f);
        QFile f(reg);
        QVERIFY(f.open(QIODevice::Append));
        // Chooses the German file by the key under which the window's own choice is kept. It
        // begins a section of its own, so the place at the end of the file does not matter.
        f.write("[TMainForm]\r\nedtINIFile.Text=.\\DEU.INI\r\n");
        f.close();
        // The words are German now...
        const Run words =
            asSystem({QStringLiteral("compare"), QStringLiteral("demo.CYV"), QStringLiteral("other.CYV")});
        // Shows that the switch to German worked. Without this check, equal JSON in both rounds
        // would prove nothing.
        QVERIFY2(words.out.contains(QStringLiteral("Beschreibung")), qPrintable(words.out));
        // ...and the JSON is what it was, byte for byte.
        const QStringList german = runAll();
        for (int i = 0; i < commands.size(); ++i)
            QCOMPARE(withoutPortStates(german[i]), withoutPortStates(english[i]));

        const QJsonArray differences = QJsonDocument::fromJson(german[0].toUtf8())
                                           .object()
                                           .value(QStringLiteral("differences"))
                                           .toArray();
        // One flag for each kind of difference. Starting at false, they also catch a difference
        // that is missing from the list altogether.
        bool description = false, tick = false, setting = false;
        for (const QJsonValue& v : differences) {
            const QJsonObject d = v.toObject();
            const QString field = d.value(QStringLiteral("field")).toString();
            if (field == QLatin1String("description")) {
                // Looks at the first letter only, as just one byte of the description was changed
                // and the rest stayed.
                description = d.value(QStringLiteral("slot")).toInt() == 21 &&
                              d.value(QStringLiteral("b")).toString().startsWith(u'Q');
            } else if (field == QLatin1String("user_valid")) {
                // A tick has to come as a JSON boolean on both sides, not as a word or a mark in
                // some language, and the two must be opposites.
                tick = d.value(QStringLiteral("slot")).toInt() == 21 &&
                       d.value(QStringLiteral("a")).isBool() && d.value(QStringLiteral("b")).isBool() &&
                       d.value(QStringLiteral("a")).toBool() != d.value(QStringLiteral("b")).toBool();
            } else if (field == QLatin1String("installer_code")) {
                // A setting belongs to no slot, so "slot" is null and not 0.
                setting = d.value(QStringLiteral("slot")).isNull();
            }
        }
        QVERIFY(description && tick && setting);
    }

    // A script names the site's controllers: added, renamed and removed, each
    // change logged and kept in the Config folder; a login without the right to
    // set up communications may list them only; a damaged list is said and kept.
    void controllersOfASite() {
        const QString list = site_ + QStringLiteral("/Config/Controllers.ini");
        // Removes the list at the end, so that later tests in this site have its single unnamed
        // controller again.
        const auto tidy = qScopeGuard([&list] { QFile::remove(list); });
        // Gives each controller as its name and its port number, as in "Main entrance 2", in the
        // order of the list.
        const auto names = [this] {
            const Run r =
                asSystem({QStringLiteral("--json"), QStringLiteral("controllers"), QStringLiteral("list")});
            const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
            QStringList named;
            for (const QJsonValue& v : o.value(QStringLiteral("controllers")).toArray())
                named << QStringLiteral("%1 %2")
                             .arg(v[QStringLiteral("name")].toString())
                             .arg(v[QStringLiteral("port")].toInt());
            return named;
        };
        // A folder of today: one controller, named after the chosen port, and nothing written.
        QCOMPARE(names(), QStringList{QStringLiteral("COM1 1")});
        // Listing alone must not write the file: the controller shown is worked out from the
        // chosen port.
        QVERIFY(!QFile::exists(list));

        Run r = asSystem({QStringLiteral("controllers"), QStringLiteral("add"),
                          QStringLiteral("Main entrance"), QStringLiteral("2")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Main entrance\tCOM2\t")), qPrintable(r.out));
        // Looks into the file itself, so the name is known to be stored and not just printed.
        QVERIFY(fileBytes(list).contains("Name=Main entrance"));
        QVERIFY(log().contains(QStringLiteral("Controller added: Main entrance on COM2")));

        // Each entry is refused for another reason: a name that differs only in capitals, a port
        // above 16, a controller that does not exist, a missing port and a tab in the name.
        const struct {
            QStringList args;
            QString said;
        } refused[] = {
            {{QStringLiteral("add"), QStringLiteral("main ENTRANCE"), QStringLiteral("3")},
             QStringLiteral("The name main ENTRANCE is taken")},
            {{QStringLiteral("add"), QStringLiteral("Gate"), QStringLiteral("17")},
             QStringLiteral("The port must be a number from 1 to 16: 17")},
            {{QStringLiteral("rename"), QStringLiteral("Gate"), QStringLiteral("Door")},
             QStringLiteral("There is no controller named Gate in this site.")},
            {{QStringLiteral("add"), QStringLiteral("Gate")},
             QStringLiteral("controllers list | add NAME PORT")},
            {{QStringLiteral("add"), QStringLiteral("Gate\tEast"), QStringLiteral("3")},
             QStringLiteral("A controller's name is one line, without tabs or line breaks.")},
        };
        for (const auto& c : refused) {
            r = asSystem(QStringList{QStringLiteral("controllers")} + c.args);
            // All of them are matters of usage and share one code; the words tell them apart.
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains(c.said), qPrintable(r.err));
        }

        // The controller that was never written down can be renamed too, and its name is found
        // without regard to capitals.
        r = asSystem({QStringLiteral("controllers"), QStringLiteral("rename"), QStringLiteral("com1"),
                      QStringLiteral("Loading bay")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The renamed controller keeps its place and its port.
        QCOMPARE(names(), (QStringList{QStringLiteral("Loading bay 1"), QStringLiteral("Main entrance 2")}));
        r = asSystem(
            {QStringLiteral("controllers"), QStringLiteral("remove"), QStringLiteral("Loading bay")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = asSystem(
            {QStringLiteral("controllers"), QStringLiteral("remove"), QStringLiteral("Main entrance")});
        // With "Loading bay" gone this is the last one, and the site refuses to be left without
        // any.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("A site keeps at least one controller")), qPrintable(r.err));
        const QString logged = log();
        // The log has the old name as it was typed, in lower case.
        QVERIFY(logged.contains(QStringLiteral("Controller renamed: com1 is now Loading bay")));
        QVERIFY(logged.contains(
            QStringLiteral("Controller removed: Loading bay (its image file and backups are kept)")));

        // CLERK has no right to set up communications, so adding is refused with 4, while listing
        // is allowed.
        const QStringList clerk{QStringLiteral("--login"), QStringLiteral("clerk"),
                                QStringLiteral("--password-stdin"), QStringLiteral("controllers")};
        r = cli(clerk + QStringList{QStringLiteral("add"), QStringLiteral("Gate"), QStringLiteral("3")},
                "clerk\n");
        QCOMPARE(r.code, 4);
        r = cli(clerk + QStringList{QStringLiteral("list")}, "clerk\n");
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.contains(QStringLiteral("Main entrance")), qPrintable(r.out));
        // The refused attempt left the list as it was.
        QCOMPARE(names(), QStringList{QStringLiteral("Main entrance 2")});

        QFile damaged(list);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Announces three controllers and then describes none of them.
        damaged.write("[Site]\r\nControllers=3\r\n");
        damaged.close();
        r = asSystem({QStringLiteral("controllers"), QStringLiteral("list")});
        QCOMPARE(r.code, 6);
        QVERIFY2(r.err.contains(QStringLiteral("is damaged and was left as it is")), qPrintable(r.err));
        // The file is not repaired or replaced, so what is left of it can still be read by a
        // person.
        QCOMPARE(fileBytes(list), QByteArray("[Site]\r\nControllers=3\r\n"));
    }

    // Three named controllers worked at once: read into their own files, then
    // synced, each writing only what differs; one controller loses a write and
    // gets it again. A controller whose device is missing is the worst outcome.
    void syncAllOnThreeControllers() {
        const QString folder = newSite(QStringLiteral("site-three"));
        QVERIFY(!folder.isEmpty());
        {
            // The block closes the file, and so writes it out, before the first command reads it.
            QFile reg(folder + QStringLiteral("/REGFILE.INI"));
            QVERIFY(reg.open(QIODevice::WriteOnly));
            reg.write("[Settings]\r\nFastTransferGap=0\r\n");
        }
        ControllerSimulator sims[3] = {ControllerSimulator(11), ControllerSimulator(12),
                                       ControllerSimulator(13)};
        std::unique_ptr<PtyServer> servers[3];
        const QStringList names{QStringLiteral("Main entrance"), QStringLiteral("Garage"),
                                QStringLiteral("Back door")};
        {
            QSettings store(path(QStringLiteral("config/Security/Port.ini")), QSettings::IniFormat);
            for (int i = 0; i < 3; ++i) {
                sims[i].loadDemoUsers();
                // Puts a different value into a different slot of each controller: slots 40, 41
                // and 42. The three images are then no longer alike, and a file that went to the
                // wrong controller would be noticed.
                sims[i].memory[size_t(ControllerImage::UserRecordAddress(40 + i)) + 3] = uint8_t(i + 1);
                servers[i] = std::make_unique<PtyServer>(sims[i]);
                QVERIFY(servers[i]->start());
                // Ports 5, 6 and 7, away from those the other tests use.
                PortTable(store).setDevicePath(5 + i, servers[i]->devicePath());
            }
            // Port 8 has no device behind it; the fourth controller at the end uses it.
            PortTable(store).setDevicePath(8, path(QStringLiteral("no-such-device")));
        }
        // An empty path clears the four entries, whose devices disappear with this function.
        const auto tidy = qScopeGuard([this] {
            QSettings store(path(QStringLiteral("config/Security/Port.ini")), QSettings::IniFormat);
            for (int port = 5; port <= 8; ++port)
                PortTable(store).setDevicePath(port, QString());
        });
        for (int i = 0; i < 3; ++i)
            QCOMPARE(asSystemIn(folder, {QStringLiteral("controllers"), QStringLiteral("add"), names[i],
                                         QString::number(5 + i)})
                         .code,
                     0);
        // A new site begins with COM1 as its controller. Left in place, it would be part of "all"
        // and bring in the shared simulator.
        QCOMPARE(asSystemIn(folder,
                            {QStringLiteral("controllers"), QStringLiteral("remove"), QStringLiteral("COM1")})
                     .code,
                 0);

        // The output has one JSON object to a line, one for each controller. They are looked up by
        // name, because controllers worked at once need not finish in a fixed order.
        const auto objects = [](const Run& r) {
            QHash<QString, QJsonObject> byName;
            for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
                const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
                byName.insert(o.value(QStringLiteral("controller")).toString(), o);
            }
            return byName;
        };
        // Read all: each controller into its own file, its backup in its own folder.
        Run r = asSystemIn(folder,
                           {QStringLiteral("--fast"), QStringLiteral("--json"),
                            QStringLiteral("--controller"), QStringLiteral("all"), QStringLiteral("upload")});
        // Both streams are shown on failure, since the outcome of each controller is on standard
        // output.
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        auto read = objects(r);
        QCOMPARE(read.size(), 3);
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            const QJsonObject o = read.value(names[i]);
            QCOMPARE(o.value(QStringLiteral("outcome")).toString(), QStringLiteral("done"));
            const QString file = o.value(QStringLiteral("file")).toString();
            QVERIFY2(file.startsWith(folder + QStringLiteral("/Config/")), qPrintable(file));
            QVERIFY(o.value(QStringLiteral("seconds")).isDouble());
            // Read with the key and settings of this site folder; readFile() would use the shared
            // one.
            ConfigFile reader(folder);
            ControllerImage image;
            QByteArray stream;
            RecordingPresenter presenter;
            MessageTable messages;
            QCOMPARE(reader.ReadConfigFile(file, QString(), stream, presenter, messages),
                     ConfigFile::FormatWord);
            ConfigFile::ExtractImage(stream, image);
            // Each file is checked against its own simulator, which the different slots 40 to 42
            // make meaningful.
            QVERIFY(imageMatchesMemory(image, sims[i]));
            // The backups lie in a folder named after the controller, with one file from this
            // first read.
            QCOMPARE(QDir(folder + QStringLiteral("/Config/Backups/") + names[i])
                         .entryList({QStringLiteral("*.CYV")})
                         .size(),
                     1);
            files << file;
        }

        // The controllers drift from their files: five slots on one, a setting on
        // another, two slots on the third, which loses the first write of one.
        const ControllerSimulator intended[3] = {sims[0], sims[1], sims[2]};
        // XOR with a value other than 0 always changes the byte, whatever it was, so five slots
        // differ for certain.
        for (int slot : {3, 17, 101, 250, 499})
            sims[0].memory[size_t(ControllerImage::UserRecordAddress(slot)) + 2] ^= 0x5A;
        // One bit in the settings and no slot, to see that the two are written and reported
        // separately.
        sims[1].memory[size_t(ControllerImage::SettingsAddress) + 4] ^= 0x01;
        sims[2].memory[size_t(ControllerImage::UserRecordAddress(77)) + 1] ^= 0x33;
        // The last write of a run is sent twice. With slot 300 behind it, slot 77 is not the last,
        // so its lost write is not made good by that repeat and the verify has to find it.
        sims[2].memory[size_t(ControllerImage::UserRecordAddress(300)) + 1] ^= 0x33; // the last goes twice
        sims[2].faults.loseFirstWriteAt = ControllerImage::UserRecordAddress(77);
        // Counts from here on belong to the sync alone.
        for (auto& sim : sims)
            sim.counters = {};

        r = asSystemIn(folder,
                       {QStringLiteral("--fast"), QStringLiteral("--json"), QStringLiteral("--controller"),
                        QStringLiteral("all"), QStringLiteral("sync")});
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const auto synced = objects(r);
        const QJsonObject a = synced.value(names[0]), b = synced.value(names[1]), c = synced.value(names[2]);
        QCOMPARE(a.value(QStringLiteral("outcome")).toString(), QStringLiteral("done"));
        // The five changed slots and no settings.
        QCOMPARE(a.value(QStringLiteral("slots_written")).toInt(), 5);
        QCOMPARE(a.value(QStringLiteral("settings_written")).toBool(), false);
        QCOMPARE(a.value(QStringLiteral("verified")).toBool(), true);
        // For the second controller it is the other way round: settings and no slot.
        QCOMPARE(b.value(QStringLiteral("slots_written")).toInt(), 0);
        QCOMPARE(b.value(QStringLiteral("settings_written")).toBool(), true);
        QCOMPARE(b.value(QStringLiteral("verified")).toBool(), true);
        QCOMPARE(c.value(QStringLiteral("outcome")).toString(), QStringLiteral("done"));
        QCOMPARE(c.value(QStringLiteral("slots_written")).toInt(), 2);
        // Two slots differed and one of them was lost, so one is written again; the outcome is
        // still "done", as the verify after it passed.
        QCOMPARE(c.value(QStringLiteral("written_again")).toInt(), 1);
        QCOMPARE(c.value(QStringLiteral("verified")).toBool(), true);
        QCOMPARE(sims[2].counters.lostWrites, 1);
        for (int i = 0; i < 3; ++i) {
            // All of the memory is as it was before the changes, which also shows that nothing was
            // written where it should not be.
            QCOMPARE(sims[i].memory, intended[i].memory);
            // The sync used the same file that the read had written for this controller.
            QCOMPARE(synced.value(names[i]).value(QStringLiteral("file")).toString(), files[i]);
        }
        // Only what differed went out: five rows, not five hundred.
        QVERIFY2(sims[0].counters.writes <= 6, qPrintable(QString::number(sims[0].counters.writes)));
        const Run shown = asSystemIn(folder, {QStringLiteral("log"), QStringLiteral("show")});
        QVERIFY2(
            shown.out.contains(QStringLiteral("Controller Main entrance: done, 5 slots written, verified")),
            qPrintable(shown.out));

        // The site's people: exported, a newcomer added for two of the doors, previewed, applied, synced.
        r = asSystemIn(
            folder, {QStringLiteral("people"), QStringLiteral("export"), path(QStringLiteral("people.csv"))});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QByteArray csv = fileBytes(path(QStringLiteral("people.csv")));
        // Two door columns for each controller, in the order of the site, after the description
        // and the code.
        QVERIFY2(
            csv.startsWith("description,user code,Main entrance: door 1,Main entrance: door 2,Garage: door 1,"
                           "Garage: door 2,Back door: door 1,Back door: door 2\r\n"),
            csv.constData());
        // The demo user with code 1234 has no description and may use both doors everywhere. The
        // same person on three controllers takes one row.
        QVERIFY2(csv.contains("\r\n,1234,1,1,1,1,1,1\r\n"), csv.constData());
        // Door 1 at the main entrance, door 2 at the garage and no door at the back, so two
        // controllers get the newcomer and the third does not.
        csv += "Night guard,4321,1,0,0,1,0,0\r\n";
        QFile edited(path(QStringLiteral("people2.csv")));
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.write(csv);
        edited.close();
        // Compared after the preview, to see that it wrote nothing.
        const QByteArray before = fileBytes(files[0]);
        r = asSystemIn(folder, {QStringLiteral("people"), QStringLiteral("import"),
                                path(QStringLiteral("people2.csv"))});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("Main entrance slot 5: Night guard (4321) added")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("Garage slot 5: Night guard (4321) added")));
        // Without a right to any door there is nothing to add, and the controller is still named
        // with its zeros.
        QVERIFY(r.out.contains(QStringLiteral("Back door: added 0, changed 0, removed 0")));
        QVERIFY(r.err.contains(QStringLiteral("Preview only")));
        QCOMPARE(fileBytes(files[0]), before); // nothing changed yet
        r = asSystemIn(folder,
                       {QStringLiteral("--json"), QStringLiteral("--accept"), QStringLiteral("people"),
                        QStringLiteral("import"), path(QStringLiteral("people2.csv"))});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("applied")).toBool());
        // True when slot 5, which is row 4, holds the newcomer's code and is marked valid. Both
        // are checked, because a code alone opens nothing if the user is not valid.
        const auto nightGuard = [](const ControllerImage& image) {
            const auto row = image.row(4);
            return UnpackDigits(row.subspan(ControllerImage::UserCode, ControllerImage::UserCodeWidth)) ==
                       QLatin1String("4321") &&
                   row[ControllerImage::UserValid] == ControllerImage::ValidMarker;
        };
        // Reads a file of this site. If that fails the image stays as constructed and does not
        // hold the newcomer.
        const auto imageOf = [&](const QString& file) {
            ConfigFile reader(folder);
            ControllerImage image;
            QByteArray stream;
            RecordingPresenter presenter;
            MessageTable messages;
            if (reader.ReadConfigFile(file, QString(), stream, presenter, messages) == ConfigFile::FormatWord)
                ConfigFile::ExtractImage(stream, image);
            return image;
        };
        QVERIFY(nightGuard(imageOf(files[0])));
        // Door 2 alone, as the row's 0,1 for the garage says: the second door is the second bit.
        QCOMPARE(int(imageOf(files[1]).row(4)[ControllerImage::DoorRights]), 0x02);
        QVERIFY(!nightGuard(imageOf(files[2])));
        r = asSystemIn(folder,
                       {QStringLiteral("--fast"), QStringLiteral("--json"), QStringLiteral("--controller"),
                        QStringLiteral("all"), QStringLiteral("sync")});
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        // Just the new slot goes to the main entrance, and the back door, whose image did not
        // change, gets nothing.
        QCOMPARE(objects(r).value(names[0]).value(QStringLiteral("slots_written")).toInt(), 1);
        QCOMPARE(objects(r).value(names[2]).value(QStringLiteral("slots_written")).toInt(), 0);
        // The record's first byte is the mark for a valid user, read here from the controller's
        // own memory.
        QCOMPARE(sims[0].memory[size_t(ControllerImage::UserRecordAddress(5))], ControllerImage::ValidMarker);
        // A read into the controller's file keeps the descriptions, which only the PC holds.
        r = asSystemIn(folder, {QStringLiteral("--fast"), QStringLiteral("--controller"), names[0],
                                QStringLiteral("upload")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The controller cannot give the description back, so after the upload it must have come
        // from the file that was there before.
        QCOMPARE(DescriptionText(imageOf(files[0]).row(4), AnsiCodec::site()), QStringLiteral("Night guard"));

        // Revoked everywhere: only slot 5 goes out, to the two controllers that hold it, and is read back.
        for (auto& sim : sims)
            sim.counters = {};
        // No controller is named: revoke looks for the code on all of them.
        r = asSystemIn(folder, {QStringLiteral("--fast"), QStringLiteral("--json"), QStringLiteral("revoke"),
                                QStringLiteral("4321")});
        QVERIFY2(r.code == 0, qPrintable(r.err + r.out));
        const auto revoked = objects(r);
        // The back door never held the person, so it has no line in the output.
        QCOMPARE(revoked.size(), 2);
        for (const QString& name : {names[0], names[1]}) {
            const QJsonObject o = revoked.value(name);
            QCOMPARE(o.value(QStringLiteral("outcome")).toString(), QStringLiteral("done"));
            QCOMPARE(o.value(QStringLiteral("slots")).toArray(), QJsonArray{5});
            QVERIFY(o.value(QStringLiteral("verified")).toBool());
        }
        for (int i = 0; i < 2; ++i) {
            // Checked in the controllers as well as in the files, since a revoke that stops at the
            // file would leave the doors open to the person.
            QVERIFY(sims[i].memory[size_t(ControllerImage::UserRecordAddress(5))] !=
                    ControllerImage::ValidMarker);
            // The one row and its repeat.
            QVERIFY2(sims[i].counters.writes <= 2, qPrintable(QString::number(sims[i].counters.writes)));
            QVERIFY(!nightGuard(imageOf(files[i])));
        }
        QCOMPARE(sims[2].counters.writes, 0);
        const Run logged = asSystemIn(folder, {QStringLiteral("log"), QStringLiteral("show")});
        QVERIFY2(logged.out.contains(QStringLiteral("Revoked Night guard (4321): Garage slot 5 cleared")),
                 qPrintable(logged.out));
        // Asked again by the description, which was cleared together with the code, so nobody is
        // found and the code is 8.
        r = asSystemIn(folder, {QStringLiteral("revoke"), QStringLiteral("Night guard")});
        QCOMPARE(r.code, 8);
        QVERIFY2(r.err.contains(QStringLiteral("Nobody with the user code or description Night guard")),
                 qPrintable(r.err));

        // A fourth controller whose device is missing: the others are done, the exit code is its.
        QCOMPARE(asSystemIn(folder, {QStringLiteral("controllers"), QStringLiteral("add"),
                                     QStringLiteral("Nowhere"), QStringLiteral("8")})
                     .code,
                 0);
        // Gives the fourth controller an image file, so the port is the one thing it lacks and the
        // outcome can be about nothing else.
        QVERIFY(QFile::copy(files[0], folder + QStringLiteral("/Config/Nowhere.CYV")));
        r = asSystemIn(folder,
                       {QStringLiteral("--fast"), QStringLiteral("--json"), QStringLiteral("--controller"),
                        QStringLiteral("all"), QStringLiteral("verify")});
        // The worst outcome decides the exit code: 7 for the missing device, although three of the
        // four were verified.
        QCOMPARE(r.code, 7);
        const auto verified = objects(r);
        QCOMPARE(verified.size(), 4);
        // One controller without a device must not keep the others from being finished.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(verified.value(names[i]).value(QStringLiteral("outcome")).toString(),
                     QStringLiteral("done"));
        QCOMPARE(verified.value(QStringLiteral("Nowhere")).value(QStringLiteral("outcome")).toString(),
                 QStringLiteral("port-unavailable"));
        QVERIFY2(r.err.contains(QStringLiteral("Nowhere")), qPrintable(r.err));
    }

    void helpListsTheExitCodes() {
        // Neither a login nor a controller is needed for the help.
        const Run r = cli({QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        // One command, one option and an exit code with its meaning, as samples of the three parts
        // of the help. A line that is missing is named in the failure.
        for (const char* line :
             {"  upload FILE.CYV", "  --password-stdin", "  5 ", "no answer from the controller"})
            QVERIFY2(r.out.contains(QLatin1String(line)), line);
    }
};

// Makes a main function with an event loop but without a display, which is enough for processes
// and timers and lets the tests run on a machine without a screen.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"

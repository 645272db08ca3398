/*
 * Checks an installer's helper library twice: as the SetupAid class on a scripted system, and as
 * the built shared library called through its exported functions. A test lays out a setup and an
 * application folder, scripts registry, windows and answers in ScriptedPlatform, then calls
 * AllowInstallation() and after it FinishDeployment() with a deployment log. The order counts,
 * because the first call notes the setup folder that the second copies from. Results are read from
 * the real files, from the message boxes recorded and from the log written into the application
 * folder.
 */
#include "setup_aid.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <map>
#include <set>
#include <stdexcept>

namespace {

// Declared ahead because copyFile() in the class below calls it before its definition.
QFileDevice::Permissions modeBits(const QString& path);

// The system as a script: registry, windows and the answers to message boxes;
// files are real, in a temporary folder.
class ScriptedPlatform : public SetupPlatform {
public:
    std::string cwd;
    std::map<std::string, std::string> registry; // key -> RootDir ("" for a key without the value)
    std::set<std::string> windows;
    // Taken in step with boxes: the first box gets answers[0], the second answers[1], and a box
    // past the end gets Cancel. Emptying boxes therefore starts the answers from the beginning
    // again.
    std::vector<int> answers;
    std::vector<std::string> boxes;
    int windowsCloseAfterBoxes = -1; // the window goes away after this many boxes
    bool throws = false;             // every call into the system throws
    // Noted before the copy is tried, so a failed one is listed too and an empty list means that
    // none was attempted.
    std::vector<std::string> copies; // targets of every copy tried

    char separator() const override { return '/'; }
    std::string currentFolder() override {
        raise();
        return cwd;
    }
    // Asked apart from the value, because a key may exist without RootDir. An entry with an empty
    // string plays that case: this gives true while registryValue() gives false.
    bool registryKeyExists(const std::string& key) override {
        raise();
        return registry.count(key) > 0;
    }
    // Leaves value untouched when it gives false. Only RootDir is known, so a question for another
    // name also fails.
    bool registryValue(const std::string& key, const std::string& name, std::string& value) override {
        const auto it = registry.find(key);
        if (it == registry.end() || name != "RootDir" || it->second.empty())
            return false;
        value = it->second;
        return true;
    }
    bool topLevelWindowExists(const std::string& c) override { return windows.count(c) > 0; }
    // Records the box as one string, such as "Setup(owned)[OkCancel]: text", so a test checks
    // caption, owner, buttons and wording together. The count is compared after the new box is
    // added: with 2 set, the windows are still there during the first box and gone once the second
    // is answered.
    int messageBox(void* owner, const std::string& text, const std::string& caption, Buttons b) override {
        boxes.push_back(caption + (owner ? "(owned)" : "") + (b == YesNo ? "[YesNo]" : "[OkCancel]") + ": " +
                        text);
        if (int(boxes.size()) == windowsCloseAfterBoxes)
            windows.clear();
        const size_t n = boxes.size() - 1;
        return n < answers.size() ? answers[n] : Cancel;
    }
    bool fileExists(const std::string& path) override {
        raise();
        // False for a folder of that name, not only for a missing entry.
        return QFileInfo(QString::fromStdString(path)).isFile();
    }
    bool copyFile(const std::string& from, const std::string& to) override {
        copies.push_back(to);
        // QFile::copy() does not overwrite, so an earlier target is made writable and removed
        // first. A folder at the target survives QFile::remove(), the copy fails and the result is
        // false, which failedCopiesAreNotLoggedAsDone() uses.
        QFile::setPermissions(QString::fromStdString(to), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(QString::fromStdString(to));
        // As a Windows copy does, the target takes the source's attributes, read-only included.
        return QFile::copy(QString::fromStdString(from), QString::fromStdString(to)) &&
               QFile::setPermissions(QString::fromStdString(to), modeBits(QString::fromStdString(from)));
    }
    bool setNormalAttributes(const std::string& path) override {
        return QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner);
    }
    std::vector<std::string> filesEndingWith(const std::string& folder, const std::string& suffix) override {
        std::vector<std::string> out;
        // Sorted by name, so DEU-H.INI comes before ENG.INI and the log lines have an order the
        // tests can compare.
        for (const QString& name :
             QDir(QString::fromStdString(folder))
                 .entryList({QStringLiteral("*") + QString::fromStdString(suffix)}, QDir::Files, QDir::Name))
            out.push_back(name.toStdString());
        return out;
    }
    // A fixed clock. It appears in the log as "20261215 09:05", and its one-digit hour and minute
    // show the padding with zeros.
    LocalTime now() override { return {2026, 12, 15, 9, 5}; }

private:
    void raise() const {
        if (throws)
            throw std::runtime_error("system layer failed");
    }
};

// The file's mode, without the "User" flags: those say what this process may
// do, and a process of root may do anything.
QFileDevice::Permissions modeBits(const QString& path) {
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

bool ownerMayWrite(const QString& path) {
    return QFile::permissions(path) & QFileDevice::WriteOwner;
}

// The permissions are set first so that an existing read-only file can be overwritten; for a new
// file that call fails and is ignored. The file is closed on return, so the bytes are on disk
// before the library looks. A failed QVERIFY leaves this helper only, not the test that called it.
void write(const QString& path, const QByteArray& bytes) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing file and an empty one both give an empty array. Where the difference matters, the
// tests ask QFileInfo::exists() as well.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A deployment log: six lines, the product code, then the folder block.
QByteArray deploymentLog(const QByteArray& product, const QString& appFolder) {
    // The product code is the seventh line, after "DeployMaster" and five fillers. The folder is
    // the second line after %APPFOLDER%, because the description in between is skipped.
    return "DeployMaster\r\nline 1\r\nline 2\r\nline 3\r\nline 4\r\nline 5\r\n" + product +
           "\r\n%APPFOLDER%\r\nApplication folder\r\n" + appFolder.toUtf8() + "\r\nmore\r\n";
}

} // namespace

// Gives each test fresh folders and a fresh ScriptedPlatform. SetupAid keeps using platform_
// itself, so a test may change registry, windows or answers between calls on the same object.
class TestSetupAid : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    QString setup_, app_;
    ScriptedPlatform platform_;

private slots:
    void init() {
        // Replacing the pointer deletes the folder of the test before, with whatever that test
        // left in it.
        dir_ = std::make_unique<QTemporaryDir>();
        setup_ = dir_->filePath(QStringLiteral("setup"));
        app_ = dir_->filePath(QStringLiteral("app"));
        QDir().mkpath(setup_);
        QDir().mkpath(app_);
        platform_ = ScriptedPlatform();
        platform_.cwd = setup_.toStdString();
        // Each file holds "new " and its own name, so its content tells a fresh copy from an older
        // file and from a copy of the wrong one.
        for (const char* name : {"README.TXT", "LICENSE.TXT", "VX3.CF", "ENG.INI", "DEU-H.INI"})
            write(setup_ + u'/' + QLatin1String(name), QByteArray("new ") + name);
    }

    void developmentEnvironmentVersions() {
        platform_.registry["Software\\Borland\\Delphi\\3.0"] = "C:\\Delphi3";
        SetupAid aid(platform_);
        // The call adds to the text already in the buffer, so "start|" must still stand in front.
        // It also means the buffer has to hold a terminated string beforehand.
        char buffer[512] = "start|";
        aid.GetSystemFolders(buffer);
        QCOMPARE(QByteArray(buffer), QByteArray("start|%DELPHI3%C:\\Delphi3"));
        char folders[512] = "";
        aid.GetInstallFolders(folders);
        QCOMPARE(QByteArray(folders), QByteArray("%D3VCL%|Delphi3 binaries|%DELPHI3%\\Lib|"));
        const struct {
            const char* name;
            int expected;
        } cases[] = {{"delphi3", 1}, {"DELPHI3", 1}, {"Delphi4", 0},
                     {"Delphi2", 0}, {"Delphi", -1}, {"Other", -1}};
        for (const auto& c : cases) {
            // Set to -1 afresh for each case, so a result cannot be left over from the one before.
            // Known names give 1 or 0 in both values for installed or not, in any case of letters;
            // "Delphi" without a version and "Other" must leave -1 standing.
            int32_t a = -1, b = -1;
            aid.GetComponentSelection(c.name, &a, &b);
            QCOMPARE(a, c.expected);
            QCOMPARE(b, c.expected);
        }
        // A key without RootDir stands for the default folder.
        platform_.registry["Software\\Borland\\Delphi\\5.0"] = "";
        // Emptied first, or the new entries would follow the old text.
        buffer[0] = '\0';
        aid.GetSystemFolders(buffer);
        QCOMPARE(QByteArray(buffer),
                 QByteArray("%DELPHI3%C:\\Delphi3%DELPHI5%C:TEST\\Program Files\\Borland\\Delphi5"));
    }

    void hugeRegistryValueIsCut() {
        platform_.registry["Software\\Borland\\Delphi\\2.0"] = std::string(100000, 'x');
        SetupAid aid(platform_);
        std::vector<char> buffer(1024, '\0');
        aid.GetSystemFolders(buffer.data());
        // "%DELPHI2%" is 9 characters, and of the 100000 in the registry 256 are kept, which makes
        // 265 and fits the 1024 of the buffer.
        QCOMPARE(std::strlen(buffer.data()), size_t(9 + 256));
    }

    void allowInstallation() {
        SetupAid aid(platform_);
        int owner = 0;
        QCOMPARE(aid.AllowInstallation(&owner), 1);
        QVERIFY(platform_.boxes.empty());
        // AllowInstallation() has taken the current folder of the platform as the setup folder.
        QCOMPARE(aid.setupFolder(), setup_.toStdString());

        platform_.windows = {"TAppBuilder"};
        platform_.answers = {SetupPlatform::Cancel};
        QCOMPARE(aid.AllowInstallation(&owner), 0);
        QCOMPARE(platform_.boxes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(platform_.boxes[0]),
                 QStringLiteral("Setup(owned)[OkCancel]: Setup has detected that Borland is still running.\r"
                                "Please close it (and any other open applications) and then click OK\r"
                                "To cancel the setup, click Cancel"));

        // OK looks again; once the window is gone the installation goes on.
        platform_.boxes.clear();
        // With boxes emptied above, these answers start at the first again. The first OK looks
        // again and still finds the window; the second box takes the window away, so the next look
        // finds nothing and the result is 1.
        platform_.answers = {SetupPlatform::Ok, SetupPlatform::Ok};
        platform_.windowsCloseAfterBoxes = 2;
        QCOMPARE(aid.AllowInstallation(&owner), 1);
        QCOMPARE(platform_.boxes.size(), size_t(2));
    }

    void finishDeploymentCopiesAndLogs_data() {
        QTest::addColumn<bool>("storeThere");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("storeAfter");
        // With no store in the application folder no question is asked, so the No given here is
        // never used.
        QTest::newRow("no site store yet") << false << int(SetupPlatform::No) << QByteArray("new VX3.CF");
        QTest::newRow("kept") << true << int(SetupPlatform::No) << QByteArray("site data");
        QTest::newRow("replaced") << true << int(SetupPlatform::Yes) << QByteArray("new VX3.CF");
    }
    void finishDeploymentCopiesAndLogs() {
        QFETCH(bool, storeThere);
        QFETCH(int, answer);
        QFETCH(QByteArray, storeAfter);
        // The existing store is made read-only, so a kept one must still be read-only afterwards
        // and a replaced one must have been overwritten in spite of it.
        if (storeThere) {
            write(app_ + QStringLiteral("/VX3.CF"), "site data");
            QFile::setPermissions(app_ + QStringLiteral("/VX3.CF"), QFile::ReadOwner);
        }
        // Installation media are often read-only; the copy must not stay so.
        QFile::setPermissions(setup_ + QStringLiteral("/VX3.CF"), QFile::ReadOwner);
        const QString log = dir_->filePath(QStringLiteral("deploy.log"));
        write(log, deploymentLog("vx3 standard", app_));
        platform_.answers = {answer};
        SetupAid aid(platform_);
        // Needed before FinishDeployment(), as it sets the folder to copy from. Without an owner
        // the box is recorded as "Setup[YesNo]" with no "(owned)".
        aid.AllowInstallation(nullptr);
        QCOMPARE(aid.FinishDeployment(log.toLocal8Bit().constData()), 0);
        QCOMPARE(aid.productCode(), std::string("vx3 standard"));
        QCOMPARE(aid.appFolder(), app_.toStdString());
        QCOMPARE(platform_.boxes.size(), size_t(storeThere ? 1 : 0));
        if (storeThere)
            QCOMPARE(QString::fromStdString(platform_.boxes[0]),
                     QStringLiteral(
                         "Setup[YesNo]: The Customer Database\n\n[%1/VX3.CF] already exists on your system\n"
                         "If you Overwrite this file you will lose ALL your Defaults,Customer Data and "
                         "Passwords.\n\nDo you want to Overwrite??")
                         .arg(app_));
        QCOMPARE(read(app_ + QStringLiteral("/VX3.CF")), storeAfter);
        // Mode bits, not "may I write": the test may run as root.
        QCOMPARE(ownerMayWrite(app_ + QStringLiteral("/VX3.CF")), storeAfter != "site data");
        for (const char* name : {"README.TXT", "LICENSE.TXT", "ENG.INI", "DEU-H.INI"})
            QCOMPARE(read(app_ + u'/' + QLatin1String(name)), QByteArray("new ") + name);

        const QStringList lines =
            QString::fromLatin1(read(app_ + QStringLiteral("/vx3 standard.LOG"))).split(u'\n');
        const auto copied = [this](const char* name) {
            return QStringLiteral("20261215 09:05 %1/%3 Copied to %2/%3")
                .arg(setup_, app_, QLatin1String(name));
        };
        // The log follows the order of the copying: the two texts, the store if it was copied, the
        // .INI files by name, then the closing line. A kept store gets no line. The empty string
        // at the end comes from splitting after the last line end.
        QStringList expected = {copied("README.TXT"), copied("LICENSE.TXT")};
        if (storeAfter == "new VX3.CF")
            expected << copied("VX3.CF");
        expected << copied("DEU-H.INI") << copied("ENG.INI")
                 << QStringLiteral("20261215 09:05 User Copy *.INI Done") << QString();
        QCOMPARE(lines, expected);
    }

    // A folder that ends with its separator (a drive root such as C:\\) gets no second one.
    void foldersEndingInTheSeparator() {
        platform_.cwd = setup_.toStdString() + '/';
        const QString log = dir_->filePath(QStringLiteral("deploy.log"));
        write(log, deploymentLog("vx3 standard", app_ + u'/'));
        SetupAid aid(platform_);
        aid.AllowInstallation(nullptr);
        QCOMPARE(aid.FinishDeployment(log.toLocal8Bit().constData()), 0);
        const QString lines = QString::fromLatin1(read(app_ + QStringLiteral("/vx3 standard.LOG")));
        QVERIFY2(lines.contains(QStringLiteral("%1/README.TXT Copied to %2/README.TXT").arg(setup_, app_)),
                 qPrintable(lines));
        // Both folders were given with a trailing "/", so a separator added without a look at the
        // end would show as "//" in the logged paths.
        QVERIFY2(!lines.contains(QStringLiteral("//")), qPrintable(lines));
    }

    void deploymentLogRules_data() {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("folderFound");
        QTest::addColumn<bool>("storeCopied");
        // A placeholder, because the data function runs before init() has made the folders for a
        // row. The test puts in the real path.
        const QByteArray app = "@APP@\r\n";
        QTest::newRow("%APPFOLDER% on the seventh line is the product code")
            << QByteArray("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n%APPFOLDER%\r\nx\r\ny\r\n") << "%APPFOLDER%" << false
            << false;
        // The folder is found on the fourth line, so the product stays empty although VX3 stands
        // on the seventh. The log is then named just ".LOG", and no data file goes with an empty
        // product.
        QTest::newRow("%APPFOLDER% early: no product, log named .LOG")
            << QByteArray("0\r\n%APPFOLDER%\r\nskip\r\n") + app + "4\r\n5\r\nVX3\r\n"
            << "" << true << false;
        QTest::newRow("no application folder: nothing is written")
            << QByteArray("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\nVX3\r\n") << "VX3" << false << false;
        QTest::newRow("folder named on the last line without a line end")
            << QByteArray("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\nVX3\r\n%APPFOLDER%\r\nskip\r\n@APP@") << "VX3"
            << true << true;
        // Lines of 1000 and 600 characters stand before the product code and before %APPFOLDER%.
        // If one were read in pieces and each piece counted, the seventh line would be the wrong
        // one.
        QTest::newRow("over-long lines count once")
            << QByteArray(1000, 'a') + "\r\n1\r\n2\r\n3\r\n4\r\n5\r\nVX3\r\n" + QByteArray(600, 'b') +
                   "\r\n%APPFOLDER%\r\nskip\r\n@APP@\r\n"
            << "VX3" << true << true;
        QTest::newRow("empty application-folder line: nothing is written")
            << QByteArray("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\nVX3\r\n%APPFOLDER%\r\nskip\r\n\r\nmore\r\n") << "VX3"
            << false << false;
        QTest::newRow("other product: no data file")
            << QByteArray("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\nXY9\r\n%APPFOLDER%\r\nskip\r\n@APP@\r\n") << "XY9"
            << true << false;
    }
    void deploymentLogRules() {
        QFETCH(QByteArray, log);
        QFETCH(QString, product);
        QFETCH(bool, folderFound);
        QFETCH(bool, storeCopied);
        log.replace("@APP@", app_.toUtf8());
        const QString logPath = dir_->filePath(QStringLiteral("deploy.log"));
        write(logPath, log);
        SetupAid aid(platform_);
        aid.AllowInstallation(nullptr);
        const int32_t result = aid.FinishDeployment(logPath.toLocal8Bit().constData());
        QCOMPARE(QString::fromStdString(aid.productCode()), product);
        QCOMPARE(result == 0, folderFound);
        QCOMPARE(QFileInfo::exists(app_ + QStringLiteral("/VX3.CF")), storeCopied);
        // The .INI files depend on the folder alone: they are copied for XY9 and for an empty
        // product too, where the data file is not.
        QCOMPARE(QFileInfo::exists(app_ + QStringLiteral("/ENG.INI")), folderFound);
        if (folderFound) {
            QVERIFY(QFileInfo::exists(app_ + u'/' + product + QStringLiteral(".LOG")));
        } else {
            QVERIFY(QDir(app_).entryList(QDir::Files).isEmpty());
            // The list of attempts catches a copy aimed outside app_, which the look into that
            // folder above would miss.
            QCOMPARE(platform_.copies, std::vector<std::string>{}); // nor anywhere else
        }
        QVERIFY(platform_.boxes.empty());
    }

    // Without a site store in the setup folder nothing is asked, even where
    // the application folder holds one, and no data file is copied.
    void setupFolderWithoutASiteStore() {
        QFile::remove(setup_ + QStringLiteral("/VX3.CF"));
        write(app_ + QStringLiteral("/VX3.CF"), "site data");
        const QString log = dir_->filePath(QStringLiteral("deploy.log"));
        write(log, deploymentLog("VX3", app_));
        // Yes is the answer that would allow overwriting, so a question asked here would show both
        // in boxes and in the permission it gave.
        platform_.answers = {SetupPlatform::Yes};
        SetupAid aid(platform_);
        aid.AllowInstallation(nullptr);
        QCOMPARE(aid.FinishDeployment(log.toLocal8Bit().constData()), 0);
        QVERIFY(platform_.boxes.empty());
        QCOMPARE(read(app_ + QStringLiteral("/VX3.CF")), QByteArray("site data"));
        QVERIFY(!read(app_ + QStringLiteral("/VX3.LOG")).contains("VX3.CF"));
        QVERIFY(read(app_ + QStringLiteral("/VX3.LOG")).contains("ENG.INI Copied"));
    }

    // A copy that fails is logged as failed, never as done, and the rest goes on.
    void failedCopiesAreNotLoggedAsDone() {
        // Folders bearing the target names make the two copies fail, while the files around them
        // still succeed. The result stays 0 and the closing line is still written, so only the
        // "NOT Copied" lines tell of the failures.
        QDir().mkpath(app_ + QStringLiteral("/ENG.INI")); // a folder where the file should go
        QDir().mkpath(app_ + QStringLiteral("/README.TXT"));
        QFile::remove(setup_ + QStringLiteral("/LICENSE.TXT")); // nothing to copy: nothing to say
        const QString log = dir_->filePath(QStringLiteral("deploy.log"));
        write(log, deploymentLog("VX3", app_));
        SetupAid aid(platform_);
        aid.AllowInstallation(nullptr);
        QCOMPARE(aid.FinishDeployment(log.toLocal8Bit().constData()), 0);
        const QStringList lines =
            QString::fromLatin1(read(app_ + QStringLiteral("/VX3.LOG"))).split(u'\n', Qt::SkipEmptyParts);
        const QString stamp = QStringLiteral("20261215 09:05 ");
        QCOMPARE(lines,
                 (QStringList{
                     stamp + QStringLiteral("%1/README.TXT NOT Copied to %2/README.TXT").arg(setup_, app_),
                     stamp + QStringLiteral("%1/VX3.CF Copied to %2/VX3.CF").arg(setup_, app_),
                     stamp + QStringLiteral("%1/DEU-H.INI Copied to %2/DEU-H.INI").arg(setup_, app_),
                     stamp + QStringLiteral("%1/ENG.INI NOT Copied to %2/ENG.INI").arg(setup_, app_),
                     stamp + QStringLiteral("User Copy *.INI Done")}));
    }

    // Whatever the system layer throws stays inside the library.
    void noExceptionLeavesTheLibrary() {
        // Set before the object is made, so its construction is covered as well. Each call then
        // has to end in its own quiet way: 0, an unchanged buffer, or -1.
        platform_.throws = true;
        SetupAid aid(platform_);
        char buffer[64] = "kept|";
        int32_t a = -1, b = -1;
        try {
            QCOMPARE(aid.AllowInstallation(nullptr), 0);
            aid.GetSystemFolders(buffer);
            aid.GetInstallFolders(buffer);
            aid.GetComponentSelection("Delphi3", &a, &b);
            const QString log = dir_->filePath(QStringLiteral("deploy.log"));
            write(log, deploymentLog("VX3", app_));
            QCOMPARE(aid.FinishDeployment(log.toLocal8Bit().constData()), -1);
        } catch (...) {
            QFAIL("an exception left the library");
        }
        QCOMPARE(QByteArray(buffer), QByteArray("kept|"));
    }

    void unreadableDeploymentLogAsks() {
        platform_.answers = {SetupPlatform::Ok};
        SetupAid aid(platform_);
        // When the log cannot be opened, the answer to the box is passed back as the result. A
        // null path takes the same way.
        QCOMPARE(aid.FinishDeployment("/nowhere/deploy.log"), int32_t(SetupPlatform::Ok));
        QCOMPARE(platform_.boxes,
                 std::vector<std::string>{"DeployMaster[OkCancel]: Deploy.Log = [/nowhere/deploy.log]"});
        platform_.answers = {SetupPlatform::Cancel};
        platform_.boxes.clear();
        QCOMPARE(aid.FinishDeployment(nullptr), int32_t(SetupPlatform::Cancel));
    }

    // The Linux build of the library itself, loaded as an installer would.
    void sharedLibraryExports() {
        // RTLD_NOW resolves the functions at once, so a missing symbol fails here and not in a
        // later call. RTLD_LOCAL keeps the library's names out of the rest of the process.
        void* lib = dlopen(CORVANE_SO, RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(lib, dlerror());
        using Allow = int32_t (*)(void*);
        using Folders = void (*)(char*, void*);
        using Component = void (*)(const char*, int32_t*, int32_t*, void*);
        using Finish = int32_t (*)(const char*);
        // dlsym() returns a bare pointer, and nothing checks the cast against the real function.
        // The types above must follow the library's declarations, including the extra last pointer
        // of the folder and component functions.
        auto allow = reinterpret_cast<Allow>(dlsym(lib, "AllowInstallation"));
        auto systemFolders = reinterpret_cast<Folders>(dlsym(lib, "GetSystemFolders"));
        auto installFolders = reinterpret_cast<Folders>(dlsym(lib, "GetInstallFolders"));
        auto component = reinterpret_cast<Component>(dlsym(lib, "GetComponentSelection"));
        auto finish = reinterpret_cast<Finish>(dlsym(lib, "FinishDeployment"));
        QVERIFY(allow && systemFolders && installFolders && component && finish);

        const QString home = QDir::currentPath();
        // The library uses the real system here, so the setup folder has to be the current folder
        // of the process before allow() is called. It is set back further down, as it holds for
        // the whole process.
        QDir::setCurrent(setup_);
        QCOMPARE(allow(nullptr), 1);
        char buffer[64] = "";
        systemFolders(buffer, nullptr);
        installFolders(buffer, nullptr);
        QCOMPARE(QByteArray(buffer), QByteArray()); // no registry here
        int32_t a = -1, b = -1;
        component("Delphi3", &a, &b, nullptr);
        // A known component that is not installed gives 0, as in the scripted test.
        QCOMPARE(a, 0);
        write(app_ + QStringLiteral("/VX3.CF"), "site data");
        const QString log = dir_->filePath(QStringLiteral("deploy.log"));
        write(log, deploymentLog("VX3", app_));
        QCOMPARE(finish(log.toLocal8Bit().constData()), 0);
        QDir::setCurrent(home);
        QCOMPARE(read(app_ + QStringLiteral("/VX3.CF")), QByteArray("site data")); // no one to ask: kept
        QCOMPARE(read(app_ + QStringLiteral("/README.TXT")), QByteArray("new README.TXT"));
        // The real clock is used here, so only the form of the stamp can be checked, together with
        // the closing line being the last.
        static const QRegularExpression last(
            QStringLiteral("\\d{8} \\d\\d:\\d\\d User Copy \\*\\.INI Done\n$"));
        QVERIFY(last.match(QString::fromLatin1(read(app_ + QStringLiteral("/VX3.LOG")))).hasMatch());
        dlclose(lib);
    }

    // Its dynamic symbol table holds the five functions and nothing else.
    void sharedLibraryExportsOnlyTheFive() {
        QProcess nm;
        // The posix format puts the name first on each line, so the part before the first space is
        // the symbol. --defined-only leaves out what the library merely imports.
        nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                        QStringLiteral("--format=posix"), QStringLiteral(CORVANE_SO)});
        QVERIFY(nm.waitForFinished(30000));
        QCOMPARE(nm.exitCode(), 0);
        QStringList exported;
        for (const QByteArray& line : nm.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                exported << QString::fromLatin1(line.split(' ').value(0));
        // Sorted to match the alphabetical list below, whatever order nm prints. The comparison is
        // exact, so one more exported name fails as surely as a missing one.
        exported.sort();
        QCOMPARE(exported,
                 (QStringList{QStringLiteral("AllowInstallation"), QStringLiteral("FinishDeployment"),
                              QStringLiteral("GetComponentSelection"), QStringLiteral("GetInstallFolders"),
                              QStringLiteral("GetSystemFolders")}));
    }
};

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestSetupAid)
#include "tst_setupaid.moc"

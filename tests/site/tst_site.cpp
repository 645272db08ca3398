// The site's named controllers and their list file.
#include "app_error.h"
#include "message_ids.h"
#include "message_table.h"
#include "site.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests how a site's controllers are read from a folder, changed, and kept in a list file. The
// scratch folder is rebuilt before each test and data row with one backup and no list, so opening
// it first gives a site of one controller. Results are judged from outside: a second Site is
// opened on the same folder, or file bytes are compared before and after. A refused change comes
// back as an optional value, a damaged list as a FileError.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below a folder with its bytes.
QMap<QString, QByteArray> tree(const QString& folder) {
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    // Hidden entries are listed too, so a stray dot file would show in a comparison; leaving out
    // "." and ".." keeps the recursion from running back into this folder or its parent.
    const QStringList names = root.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        const QString path = root.filePath(name);
        if (QFileInfo(path).isDir()) {
            // A folder has an entry of its own, ending in a slash, so that a newly made empty
            // folder also changes the result.
            files.insert(name + u'/', {});
            // Inner keys are relative to the subfolder and get its name in front: "Backups/" found
            // below Config becomes "Config/Backups/".
            const auto inner = tree(path);
            for (auto it = inner.begin(); it != inner.end(); ++it)
                files.insert(name + u'/' + it.key(), it.value());
        } else {
            files.insert(name, fileBytes(path));
        }
    }
    return files;
}

} // namespace

class TestSite : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MessageTable messages_;

    QString folder() const { return dir_.path() + u'/'; }
    // Each call makes a new Site from what is on disk, so calling it after a change acts as the
    // next start of the program.
    Site open(int chosenPort = 1) { return Site::open(folder(), chosenPort, messages_); }

private slots:
    void init() {
        // dir_ lives as long as the test object, so a list left by one row would be read by the
        // next; the folder is emptied and made again under the same path.
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path() + QStringLiteral("/Config/Backups")));
        QFile backup(dir_.path() + QStringLiteral("/Config/Backups/2026-12-17_21-58-22.CYV"));
        QVERIFY(backup.open(QIODevice::WriteOnly));
        backup.write("a backup of today");
    }

    // A folder made before sites had several controllers: one controller on the
    // chosen port with the backups it always had, and nothing written.
    void aFolderOfTodayIsASiteOfOne_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("port");
        QTest::newRow("COM3 chosen") << 3 << 3;
        QTest::newRow("no port chosen") << 0 << 1;
        // 40 falls back to COM1 just as 0 does; opening does not refuse a bad port.
        QTest::newRow("a port beyond the table") << 40 << 1;
    }
    void aFolderOfTodayIsASiteOfOne() {
        QFETCH(int, chosen);
        QFETCH(int, port);
        // Taken before opening, so the comparison at the end shows any file or folder that open()
        // made or changed.
        const auto before = tree(dir_.path());
        const Site site = open(chosen);
        QCOMPARE(site.controllers().size(), size_t(1));
        const SiteController& c = site.controllers().front();
        QCOMPARE(c.name, Site::portName(port));
        QCOMPARE(c.port, port);
        QCOMPARE(c.backups, QStringLiteral("Backups/"));
        QVERIFY(c.imageFile.isEmpty());
        QCOMPARE(tree(dir_.path()), before);
    }

    // Added, renamed and removed controllers are kept for the next start, with
    // names in any script; each gets files of its own inside the Config folder.
    void controllersAreKept() {
        Site site = open(2);
        // add() gives the refusal, so an empty result means accepted. The outer spaces are
        // dropped: the list below has "Tür Nord".
        QVERIFY(!site.add(QStringLiteral("  Tür Nord  "), 4));
        QVERIFY(!site.add(QStringLiteral("דלת ראשית"), 5));
        // The name is kept as typed, but its dots and slashes become underscores in the file name:
        // "../../" gives six of them, then "etc_passwd".
        QVERIFY(!site.add(QStringLiteral("../../etc/passwd"), 6));
        QVERIFY(!site.add(QStringLiteral("Tür:Nord"), 7));
        // Both ":" and "/" turn into "_", so "Tür_Nord" is already taken and this controller's
        // files get " 2" added.
        QVERIFY(!site.add(QStringLiteral("Tür/Nord"), 8)); // the same file name as the one before
        // The controller is found whatever the case of the letters. Only its name changes: the
        // list below still has COM2.CYV and Backups/ for it.
        QVERIFY(!site.rename(QStringLiteral("com2"), QStringLiteral("Main entrance")));
        QVERIFY(!site.remove(QStringLiteral("דלת ראשית")));

        // Port 9 has no effect once a list exists; the ports read back are those of the list.
        const Site again = open(9);
        QStringList names;
        for (const SiteController& c : again.controllers())
            names << QStringLiteral("%1|COM%2|%3|%4").arg(c.name).arg(c.port).arg(c.imageFile, c.backups);
        QCOMPARE(names,
                 (QStringList{
                     QStringLiteral("Main entrance|COM2|COM2.CYV|Backups/"),
                     QStringLiteral("Tür Nord|COM4|Tür Nord.CYV|Backups/Tür Nord/"),
                     QStringLiteral("../../etc/passwd|COM6|______etc_passwd.CYV|Backups/______etc_passwd/"),
                     QStringLiteral("Tür:Nord|COM7|Tür_Nord.CYV|Backups/Tür_Nord/"),
                     QStringLiteral("Tür/Nord|COM8|Tür_Nord 2.CYV|Backups/Tür_Nord 2/")}));
        QVERIFY(again.find(QStringLiteral("main ENTRANCE")));
    }

    // What a change may not do is refused, and the list stays as it was.
    void refusals_data() {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("other");
        // The meaning of "other" depends on the verb: the port for add, the new name for rename,
        // unused for remove.
        QTest::addColumn<int>("refusal");
        using R = Site::Refusal;
        QTest::newRow("add, no name") << "add"
                                      << "   "
                                      << "2" << int(R::NameEmpty);
        QTest::newRow("add, a tab in the name") << "add"
                                                << "Gate\tEast"
                                                << "2" << int(R::NameUnfit);
        QTest::newRow("rename to two lines") << "rename"
                                             << "Door A"
                                             << "Door\nA" << int(R::NameUnfit);
        QTest::newRow("add, a name taken in other letters") << "add"
                                                            << "door a"
                                                            << "2" << int(R::NameTaken);
        // No controller is called ALL here, yet the name counts as taken.
        QTest::newRow("add, all") << "add"
                                  << "ALL"
                                  << "2" << int(R::NameTaken);
        QTest::newRow("add, port 0") << "add"
                                     << "Gate"
                                     << "0" << int(R::PortOutOfRange);
        QTest::newRow("add, port 17") << "add"
                                      << "Gate"
                                      << "17" << int(R::PortOutOfRange);
        // "com1" clashes with the first controller, which open() names COM1 after its default
        // port.
        QTest::newRow("rename to a name taken") << "rename"
                                                << "Door A"
                                                << "com1" << int(R::NameTaken);
        QTest::newRow("rename to nothing") << "rename"
                                           << "Door A"
                                           << " " << int(R::NameEmpty);
        QTest::newRow("rename one not there") << "rename"
                                              << "Door B"
                                              << "Gate" << int(R::NoSuchController);
        QTest::newRow("remove one not there") << "remove"
                                              << "Door B"
                                              << "" << int(R::NoSuchController);
    }
    void refusals() {
        QFETCH(QString, verb);
        QFETCH(QString, name);
        QFETCH(QString, other);
        QFETCH(int, refusal);
        Site site = open();
        // With COM1 and Door A there are two controllers, so a refused removal cannot be put down
        // to the last one having to stay.
        QVERIFY(!site.add(QStringLiteral("Door A"), 3));
        const QByteArray list = fileBytes(site.listFile());
        std::optional<Site::Refusal> refused;
        if (verb == QLatin1String("add"))
            refused = site.add(name, other.toInt());
        else if (verb == QLatin1String("rename"))
            refused = site.rename(name, other);
        else
            refused = site.remove(name);
        QCOMPARE(refused.has_value(), true);
        // The check before this one leaves the test when there is no refusal, so there is a value
        // to read here.
        QCOMPARE(int(*refused), refusal);
        QCOMPARE(fileBytes(site.listFile()), list);
        QCOMPARE(open().controllers().size(), size_t(2));
    }

    void theLastControllerStays() {
        Site site = open(1);
        QCOMPARE(site.remove(QStringLiteral("COM1")), std::optional(Site::Refusal::LastController));
        QVERIFY(!site.add(QStringLiteral("Gate"), 2));
        QVERIFY(!site.remove(QStringLiteral("com1")));
        QCOMPARE(site.remove(QStringLiteral("gate")), std::optional(Site::Refusal::LastController));
        // Had the removal of COM1 not been kept, the reopened site would have COM1 in front.
        QCOMPARE(open().controllers().front().name, QStringLiteral("Gate"));
    }

    // A damaged list is said and left as it is, never replaced by a list of one.
    void aDamagedListIsKeptAndSaid_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("no count") << QByteArray(
            "[Controller1]\r\nName=Gate\r\nPort=1\r\nBackups=Backups/\r\n");
        // The count promises two controllers but only one section follows.
        QTest::newRow("a controller missing") << QByteArray(
            "[Site]\r\nControllers=2\r\n[Controller1]\r\nName=Gate\r\nPort=1\r\nBackups=Backups/\r\n");
        QTest::newRow("a port beyond the table") << QByteArray(
            "[Site]\r\nControllers=1\r\n[Controller1]\r\nName=Gate\r\nPort=99\r\nBackups=Backups/\r\n");
        QTest::newRow("backups outside the folder") << QByteArray(
            "[Site]\r\nControllers=1\r\n[Controller1]\r\nName=Gate\r\nPort=1\r\nBackups=../../\r\n");
        QTest::newRow("a name twice")
            << QByteArray("[Site]\r\nControllers=2\r\n[Controller1]\r\nName=Gate\r\nPort=1\r\n"
                          "Backups=Backups/\r\n[Controller2]\r\nName=GATE\r\nPort=2\r\n"
                          "Backups=Backups/b/\r\n");
        // The length is given because of the zero byte inside: four bytes, seven letters and the
        // literal's closing zero make 12.
        QTest::newRow("not text") << QByteArray("\x01\x02\xff\x00garbage", 12);
    }
    void aDamagedListIsKeptAndSaid() {
        QFETCH(QByteArray, text);
        const QString list = dir_.path() + QStringLiteral("/Config/Controllers.ini");
        QFile f(list);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closing writes the buffered text out before open() reads the file.
        f.close();
        try {
            open();
            // Reached only when open() throws nothing; an exception of another type passes the
            // handler and fails the test as well.
            QFAIL("a damaged list was taken");
        } catch (const FileError& e) {
            QCOMPARE(e.text(), messages_.MessageText(Msg::ControllersDamaged, {list}));
        }
        QCOMPARE(fileBytes(list), text);
    }
};

QTEST_GUILESS_MAIN(TestSite)
#include "tst_site.moc"

/*
 * Tests how a SiteStore creates, opens and saves the login list that it keeps as "preferences"
 * inside VX3.CF. The scratch folder is the current directory for the whole run, because the store
 * is reached by a relative name, and VX3.CF is removed before each test. Several tests go beneath
 * the SiteStore and build or read the file through CompoundFile, to set or check the exact bytes.
 * A damaged list is expected as DamagedSiteStore, a foreign file as StoreError. The last test
 * works on CompoundFile alone.
 */
#include "compound_file.h"
#include "file_key.h"
#include "site_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSiteStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString old_;

    // Each call gives a separate object with nothing opened yet; a second one on the same file
    // stands for a second start.
    SiteStore store() const {
        return SiteStore(QStringLiteral("VX3"),
                         {QStringLiteral("Vorantic"), QStringLiteral("VX3"), QStringLiteral("1.0.0.0")},
                         SystemLoginSettings());
    }

    static QByteArray readAll(const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeAll(const QString& name, const QByteArray& bytes) {
        QFile f(name);
        // A failed check marks the test as failed but returns only from this helper, not from the
        // test that called it.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void initTestCase() {
        old_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    // Leaves the scratch folder before dir_ removes it, since some systems will not delete a
    // current directory.
    void cleanupTestCase() { QDir::setCurrent(old_); }
    void init() { QFile::remove(QStringLiteral("VX3.CF")); }

    void firstStartCreatesTheStoreWithDefaults() {
        QStringList logged;
        FileKey key;
        SiteStore s = store();
        s.OpenSiteStore([&](const QString& line) { logged << line; }, key);
        QCOMPARE(logged, QStringList{QStringLiteral("------------- New CF File Created ---------------")});
        QCOMPARE(s.logins.count(), 2);

        CompoundFile raw = CompoundFile::Open(QStringLiteral("VX3.CF"));
        QCOMPARE(raw.volumeLabel(), QStringLiteral("VX3"));
        raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
        const QByteArray preferences = raw.OpenFile(QStringLiteral("preferences"));
        // The list is a header of 307 bytes and 141 bytes for each login: 307 + 2 * 141 = 589 for
        // the two defaults.
        QCOMPARE(preferences.size(), 589);
        QCOMPARE(preferences, s.logins.toBytes());

        // A second start opens it, logs nothing and reads the same list.
        logged.clear();
        SiteStore again = store();
        again.OpenSiteStore([&](const QString& line) { logged << line; }, key);
        QVERIFY(logged.isEmpty());
        QCOMPARE(again.logins.toBytes(), preferences);
    }

    void everySaveHoldsOneWholeList() {
        FileKey key;
        SiteStore s = store();
        s.OpenSiteStore({}, key);
        LoginRecord e;
        e.setName(QStringLiteral("ANNA"));
        s.logins.records.push_back(e);
        s.WriteLogins();
        // Saving twice shows that a save replaces the list: added to the old bytes, the entry
        // would be longer than one list.
        s.WriteLogins();
        CompoundFile raw = CompoundFile::Open(QStringLiteral("VX3.CF"));
        raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
        // Two default logins and ANNA: 307 + 423 = 730 bytes.
        QCOMPARE(raw.OpenFile(QStringLiteral("preferences")).size(), 307 + 3 * 141);
    }

    // A store that exists but holds no whole list is refused and left as it
    // is: defaults over it would let the factory password in again.
    void damagedListsAreRefusedAndKept_data() {
        QTest::addColumn<QByteArray>("preferences");
        // Kept apart from the bytes, because a store without the entry is a different case from
        // one with an empty entry.
        QTest::addColumn<bool>("missing");
        QTest::addColumn<int>("reason");
        FileKey key;
        LoginList list;
        list.DefaultLogins({}, {}, {}, SystemLoginSettings(), key);
        const QByteArray whole = list.toBytes();
        QByteArray negative = whole;
        // The count lies in bytes 303 to 306, lowest byte first. Setting the highest one to 0xff
        // turns the count of 2 negative while the length stays right.
        negative[306] = char(0xff);
        QByteArray none = whole.left(307);
        // The header is whole and its count goes from 2 to 0, so the list is refused for having no
        // logins and not for being short.
        none[303] = 0;
        using R = DamagedSiteStore::Reason;
        QTest::newRow("no list") << QByteArray() << true << int(R::ListMissing);
        QTest::newRow("shorter than the header") << QByteArray(100, 'x') << false << int(R::TooShort);
        // These 458 bytes hold the header, one login and ten bytes of the second, where a count of
        // 2 needs 589.
        QTest::newRow("shorter than its records") << whole.left(307 + 141 + 10) << false << int(R::TooShort);
        QTest::newRow("negative count") << negative << false << int(R::NegativeCount);
        QTest::newRow("no records") << none << false << int(R::NoLogins);
    }
    void damagedListsAreRefusedAndKept() {
        QFETCH(QByteArray, preferences);
        QFETCH(bool, missing);
        QFETCH(int, reason);
        {
            // The block ends the CompoundFile before the bytes are read for comparison and before
            // the SiteStore opens the file.
            CompoundFile raw = CompoundFile::Create(QStringLiteral("VX3.CF"), QStringLiteral("VX3"), 512);
            raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
            if (!missing)
                raw.AddFile(QStringLiteral("preferences"), preferences);
        }
        const QByteArray before = readAll(QStringLiteral("VX3.CF"));
        FileKey key;
        SiteStore s = store();
        try {
            s.OpenSiteStore({}, key);
            QFAIL("a damaged store was taken");
        } catch (const DamagedSiteStore& e) {
            QCOMPARE(int(e.reason()), reason);
            QCOMPARE(e.fileName(), QStringLiteral("VX3.CF"));
        }
        // Nothing of the refused list may stay in memory, where it could serve for a login.
        QVERIFY(s.logins.isEmpty());
        QCOMPARE(readAll(QStringLiteral("VX3.CF")), before);
    }

    // Only a store with nothing in it is made anew.
    void anEmptyStoreIsMadeNew() {
        // The file exists but has no bytes, which counts as no store: the defaults are made and
        // the creation is logged.
        writeAll(QStringLiteral("VX3.CF"), {});
        FileKey key;
        QStringList logged;
        SiteStore s = store();
        s.OpenSiteStore([&](const QString& line) { logged << line; }, key);
        QCOMPARE(s.logins.count(), 2);
        QCOMPARE(logged.size(), 1);
    }

    // What a creation cut short left beside the store goes once it is a minute
    // old; one that another program is building right now stays.
    void leftoversOfACutCreationGoWhenOld() {
        const QString old = QStringLiteral(".VX3.CF.new-old123");
        const QString building = QStringLiteral(".VX3.CF.new-now456");
        for (const QString& name : {old, building})
            writeAll(name, "half a store");
        QFile aged(old);
        QVERIFY(aged.open(QIODevice::ReadWrite));
        // Two minutes back is past the limit of one minute, so the test need not wait. The other
        // file keeps the time of its writing, and age is what tells the two apart.
        QVERIFY(
            aged.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        aged.close();
        FileKey key;
        SiteStore s = store();
        s.OpenSiteStore({}, key);
        QCOMPARE(s.logins.count(), 2);
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(building));
        // init() removes only VX3.CF, so this file would otherwise stay for the tests that follow.
        QFile::remove(building);
    }

    void listsWithMoreBytesThanRecordsReadWholeRecords() {
        FileKey key;
        LoginList list;
        list.DefaultLogins({}, {}, {}, SystemLoginSettings(), key);
        QByteArray bytes = list.toBytes();
        // The count drops from 2 to 1 while the bytes of both logins stay, and ten more are added
        // below. One login needs 448 bytes; the surplus is ignored.
        bytes[303] = char(1);
        {
            CompoundFile raw = CompoundFile::Create(QStringLiteral("VX3.CF"), QStringLiteral("VX3"), 512);
            raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
            raw.AddFile(QStringLiteral("preferences"), bytes + QByteArray(10, 'x'));
        }
        SiteStore s = store();
        s.OpenSiteStore({}, key);
        QCOMPARE(s.logins.count(), 1);
        QCOMPARE(s.logins.records[0].nameText(), QStringLiteral("SECURITY"));
    }

    void foreignFilesAreErrors() {
        {
            QFile f(QStringLiteral("VX3.CF"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is not a store at all");
        }
        FileKey key;
        SiteStore s = store();
        QVERIFY_THROWS_EXCEPTION(StoreError, s.OpenSiteStore({}, key));
        // Create() refuses a file that exists, as the last test shows, so the foreign one has to
        // go first.
        QFile::remove(QStringLiteral("VX3.CF"));
        // A store whose root directory carries another program's name.
        CompoundFile::Create(QStringLiteral("VX3.CF"), QStringLiteral("OTHER"), 512);
        SiteStore renamed = store();
        QVERIFY_THROWS_EXCEPTION(StoreError, renamed.OpenSiteStore({}, key));
    }

    void compoundFileOperations() {
        CompoundFile f = CompoundFile::Create(QStringLiteral("VX3.CF"), QStringLiteral("VX3"), 512);
        QVERIFY_THROWS_EXCEPTION(StoreError, f.SetCurrentDirectory(QStringLiteral("\\NOPE")));
        f.SetCurrentDirectory(QStringLiteral("\\VX3"));
        QVERIFY_THROWS_EXCEPTION(StoreError, f.OpenFile(QStringLiteral("missing")));
        QVERIFY_THROWS_EXCEPTION(StoreError, f.DeleteFile(QStringLiteral("missing")));
        // The length is given because the first byte is zero, where a plain C string would end.
        f.AddFile(QStringLiteral("a"), QByteArray("\x00\x01\x02", 3));
        QCOMPARE(f.OpenFile(QStringLiteral("a")), QByteArray("\x00\x01\x02", 3));
        QVERIFY_THROWS_EXCEPTION(StoreError, f.AddFile(QStringLiteral("a"), QByteArray("x")));
        // A transaction that fails half-way changes nothing.
        QVERIFY_THROWS_EXCEPTION(StoreError, f.transaction([&] {
            // This step and the next succeed inside the transaction; the third throws, and both
            // must then be undone.
            f.DeleteFile(QStringLiteral("a"));
            f.AddFile(QStringLiteral("b"), QByteArray("y"));
            f.DeleteFile(QStringLiteral("missing"));
        }));
        QVERIFY(f.fileExists(QStringLiteral("a")));
        QVERIFY(!f.fileExists(QStringLiteral("b")));
        // An existing store is not overwritten by creating it again.
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 CompoundFile::Create(QStringLiteral("VX3.CF"), QStringLiteral("VX3"), 512));
    }
};

QTEST_GUILESS_MAIN(TestSiteStore)
#include "tst_site_store.moc"

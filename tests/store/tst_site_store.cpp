#include "compound_file.h"
#include "file_key.h"
#include "site_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSiteStore : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString old_;

    SiteStore store() const {
        return SiteStore(QStringLiteral("VX3"),
                         {QStringLiteral("Vorantic"), QStringLiteral("VX3"), QStringLiteral("1.0.0.0")},
                         SystemLoginSettings());
    }

private slots:
    void initTestCase() {
        old_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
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
        s.WriteLogins();
        CompoundFile raw = CompoundFile::Open(QStringLiteral("VX3.CF"));
        raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
        QCOMPARE(raw.OpenFile(QStringLiteral("preferences")).size(), 307 + 3 * 141);
    }

    void damagedListsFallBackToDefaults_data() {
        QTest::addColumn<QByteArray>("preferences");
        QTest::newRow("shorter than the header") << QByteArray(100, 'x');
        QTest::newRow("no records") << QByteArray(303, '\0') + QByteArray(4, '\0');
    }
    void damagedListsFallBackToDefaults() {
        QFETCH(QByteArray, preferences);
        {
            CompoundFile raw = CompoundFile::Create(QStringLiteral("VX3.CF"), QStringLiteral("VX3"), 512);
            raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
            raw.AddFile(QStringLiteral("preferences"), preferences);
        }
        FileKey key;
        SiteStore s = store();
        s.OpenSiteStore({}, key);
        QCOMPARE(s.logins.count(), 2);
        CompoundFile raw = CompoundFile::Open(QStringLiteral("VX3.CF"));
        raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
        QCOMPARE(raw.OpenFile(QStringLiteral("preferences")).size(), 589);
    }

    void truncatedAndOverpromisingListsReadWholeRecords() {
        FileKey key;
        LoginList list;
        list.DefaultLogins({}, {}, {}, SystemLoginSettings(), key);
        QByteArray bytes = list.toBytes();
        bytes[303] = char(200);
        {
            CompoundFile raw = CompoundFile::Create(QStringLiteral("VX3.CF"), QStringLiteral("VX3"), 512);
            raw.SetCurrentDirectory(QStringLiteral("\\VX3"));
            raw.AddFile(QStringLiteral("preferences"), bytes.left(307 + 141 + 10));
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
        f.AddFile(QStringLiteral("a"), QByteArray("\x00\x01\x02", 3));
        QCOMPARE(f.OpenFile(QStringLiteral("a")), QByteArray("\x00\x01\x02", 3));
        QVERIFY_THROWS_EXCEPTION(StoreError, f.AddFile(QStringLiteral("a"), QByteArray("x")));
        // A transaction that fails half-way changes nothing.
        QVERIFY_THROWS_EXCEPTION(StoreError, f.transaction([&] {
            f.DeleteFile(QStringLiteral("a"));
            f.AddFile(QStringLiteral("b"), QByteArray("y"));
            f.DeleteFile(QStringLiteral("missing"));
        }));
        QVERIFY(f.fileExists(QStringLiteral("a")));
        QVERIFY(!f.fileExists(QStringLiteral("b")));
        QVERIFY_THROWS_EXCEPTION(StoreError,
                                 CompoundFile::Create(QStringLiteral("VX3.CF"), QStringLiteral("VX3"), 512));
    }
};

QTEST_GUILESS_MAIN(TestSiteStore)
#include "tst_site_store.moc"

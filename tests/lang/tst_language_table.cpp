/*
 * Checks the built-in language table without any window or files: its size, order and unique
 * codes, and the code page chosen for an identifier, with or without a row.
 */
#include "ansi_codec.h"
#include "language_table.h"

#include <QSet>
#include <QTest>

class TestLanguageTable : public QObject {
    Q_OBJECT
private slots:
    void table() {
        const auto& rows = LanguageTable::entries();
        QCOMPARE(rows.size(), size_t(23));
        QCOMPARE(rows[3].Code, QStringLiteral("ENG"));
        QCOMPARE(rows[13].LCID, 16); // a primary-language number alone
        QSet<QString> codes;
        for (const auto& r : rows) {
            QCOMPARE(r.Code.size(), 3);
            codes.insert(r.Code);
        }
        // The set drops repeats, so 23 codes from 23 rows means that no code occurs twice.
        QCOMPARE(codes.size(), 23);
        QCOMPARE(LanguageTable::find(1037)->FontName, QStringLiteral("Arial Black"));
        QCOMPARE(LanguageTable::find(1054)->FontName, QStringLiteral("Tahoma"));
        // US English has no row of its own, so find returns null; callers must check before using
        // the result.
        QVERIFY(!LanguageTable::find(1033));
    }

    void codePages_data() {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<int>("codePage");
        QTest::newRow("English") << 2057 << 1252;
        QTest::newRow("German") << 1031 << 1252;
        QTest::newRow("Greek") << 1032 << 1253;
        QTest::newRow("Hebrew") << 1037 << 1255;
        QTest::newRow("Russian") << 1049 << 1251;
        QTest::newRow("Thai") << 1054 << 874;
        // Without a row the code page is still the Arabic one, while a wholly unknown identifier
        // gets 1252.
        QTest::newRow("Arabic without a row") << 3073 << 1256;
        QTest::newRow("unknown") << 9999 << 1252;
    }
    void codePages() {
        QFETCH(int, lcid);
        QFETCH(int, codePage);
        QCOMPARE(LanguageTable::codePageForLcid(lcid), codePage);
        // A code page the table names is of use only if the codec can convert it.
        QVERIFY(AnsiCodec::isSupported(codePage));
    }
};

QTEST_GUILESS_MAIN(TestLanguageTable)
#include "tst_language_table.moc"

/*
 * Checks an 8-bit code page codec against character pairs written out here and against the tables
 * that a python3 child process prints. Fixed samples pin decode and encode in both directions. Two
 * sweeps then cover whole pages: one shows that no byte is lost, defined or not, the other that a
 * page accepts just the characters of its standard table. The remaining slots cover characters a
 * page lacks and the choice of a page from a locale name. Only the table sweep needs python3 to be
 * found and to run.
 */
#include "ansi_codec.h"

#include <QMap>
#include <QProcess>
#include <QTest>

namespace {
// The standard table of a code page as Python's codecs define it: byte -> character
// for the upper 128 positions it defines.
QMap<int, char16_t> standardTable(int codePage) {
    // Python prints one line for each byte it can decode, such as "128 8364" for the euro sign in
    // cp1252. A byte that it refuses prints nothing and is therefore absent from the map.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys\n"
                                                       "for b in range(128, 256):\n"
                                                       "    try: print(b, ord(bytes([b]).decode('cp%1')))\n"
                                                       "    except UnicodeDecodeError: pass\n")
                                            .arg(codePage)});
    // An empty map stands for a failed run: no interpreter, more than 60 seconds, or a nonzero
    // exit. The caller rejects an empty table, so the failure is not mistaken for a page without
    // characters.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {};
    QMap<int, char16_t> table;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        // The output ends in a newline, so the last piece is empty and the size check drops it.
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            table.insert(parts[0].toInt(), char16_t(parts[1].toInt()));
    }
    return table;
}
} // namespace

class TestAnsiCodec : public QObject {
    Q_OBJECT
private slots:
    void decodesCodePages_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Byte 0x80 is the telling one: the euro sign is U+20AC, so a codec that merely widened
        // each byte would give U+0080 and fail.
        QTest::newRow("1252 euro and accents")
            << 1252 << QByteArray("\x80 \xE9\xFC") << QStringLiteral(u"\u20AC \u00E9\u00FC");
        QTest::newRow("1253 greek") << 1253 << QByteArray("\xC1\xE2") << QStringLiteral(u"\u0391\u03B2");
        QTest::newRow("1251 cyrillic") << 1251 << QByteArray("\xC0\xFF") << QStringLiteral(u"\u0410\u044F");
        QTest::newRow("1255 hebrew") << 1255 << QByteArray("\xE0") << QStringLiteral(u"\u05D0");
        QTest::newRow("ascii") << 1252 << QByteArray("Door 1") << QStringLiteral("Door 1");
    }
    void decodesCodePages() {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const AnsiCodec codec(codePage);
        QCOMPARE(codec.decode(bytes), text);
        QCOMPARE(codec.encode(text), bytes);
    }

    void everyByteRoundTrips() {
        // Bytes the code page leaves undefined must survive a load and save too.
        QByteArray all;
        // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop
        // would not end.
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        for (int cp : {1252, 1253, 1255, 1251, 874, 1256}) {
            const AnsiCodec codec(cp);
            // Byte 0x81, for example, is undefined in 1252. It must decode to some character that
            // encode turns back into 0x81; a question mark in either direction would fail here.
            QCOMPARE(codec.encode(codec.decode(all)), all);
        }
    }

    // Each code page a site can choose holds exactly the characters of its
    // standard table: no letter is stored at a position the table leaves
    // undefined, where no other reader could decode it.
    void everyCodePageHoldsExactlyItsStandardTable() {
        const QList<int> pages = AnsiCodec::siteCodePages();
        // Naming three pages keeps an empty list from passing the loop below with nothing checked.
        QVERIFY(pages.contains(1252) && pages.contains(874) && pages.contains(1255));
        for (int cp : pages) {
            const QMap<int, char16_t> standard = standardTable(cp);
            QCOMPARE(standard.size() > 0, true);
            const AnsiCodec codec(cp);
            for (int b = 0x80; b <= 0xFF; ++b) {
                const QByteArray byte(1, char(b));
                const QString read = codec.decode(byte);
                const auto defined = standard.constFind(b);
                if (defined != standard.cend()) {
                    QCOMPARE(read, QString(QChar(*defined)));
                    QVERIFY2(codec.canEncode(read.at(0)),
                             qPrintable(QString("cp%1 %2").arg(cp).arg(b, 0, 16)));
                } else {
                    // For an undefined byte, canEncode must deny the character that decode
                    // returned, while encode must still write it back as the same byte. The two
                    // methods answer differently here, and the comparison after this branch relies
                    // on it.
                    QVERIFY2(!codec.canEncode(read.at(0)),
                             qPrintable(QString("cp%1 %2").arg(cp).arg(b, 0, 16)));
                }
                QCOMPARE(codec.encode(read), byte);
            }
            // No other character is taken for a byte: one that the code page accepts
            // is the standard table's character at the byte it is written as.
            for (int u = 0x80; u <= 0xFFFF; ++u) {
                const QChar c{static_cast<char16_t>(u)};
                if (!codec.canEncode(c))
                    continue;
                // Without the cast, a signed char would turn 0xC0 into -64, which would slip
                // through the b < 0x80 test below.
                const int b = static_cast<unsigned char>(codec.encode(QString(c)).at(0));
                // U+0410 in 1251 is written as 0xC0, where the table must hold 0x0410. A byte
                // missing from the table reads as 0, which equals no u, since u starts at 0x80.
                QVERIFY2(b < 0x80 || standard.value(b) == u,
                         qPrintable(QString("cp%1 takes U+%2 as %3").arg(cp).arg(u, 4, 16).arg(b, 0, 16)));
            }
        }
    }

    void unmappableCharacterBecomesQuestionMark() {
        QCOMPARE(AnsiCodec(1252).encode(QStringLiteral(u"a\u0416b")), QByteArray("a?b"));
        QVERIFY(!AnsiCodec(1252).canEncode(QChar(0x0416)));
        QVERIFY(AnsiCodec(1251).canEncode(QChar(0x0416)));
        QVERIFY(AnsiCodec(1251).canEncode(u'.'));
    }

    // The site's default follows the locale the way the operating system picks
    // a program's 8-bit code page.
    void codePageFollowsTheLocale_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("codePage");
        QTest::newRow("Russian") << "ru_RU.UTF-8" << 1251;
        QTest::newRow("Ukrainian") << "uk_UA.UTF-8" << 1251;
        QTest::newRow("Hebrew") << "he_IL.UTF-8" << 1255;
        QTest::newRow("Greek") << "el_GR" << 1253;
        QTest::newRow("Polish") << "pl_PL.UTF-8" << 1250;
        QTest::newRow("Czech") << "cs_CZ.UTF-8" << 1250;
        QTest::newRow("Hungarian") << "hu_HU" << 1250;
        QTest::newRow("Turkish") << "tr_TR.UTF-8" << 1254;
        QTest::newRow("Arabic") << "ar_EG.UTF-8" << 1256;
        QTest::newRow("Lithuanian") << "lt_LT.UTF-8" << 1257;
        QTest::newRow("Vietnamese") << "vi_VN" << 1258;
        QTest::newRow("Thai") << "th_TH.UTF-8" << 874;
        QTest::newRow("Serbian, Cyrillic") << "sr_RS.UTF-8" << 1251;
        // The language and country are the same as in the row above; the @latin modifier alone
        // moves the page from 1251 to 1250.
        QTest::newRow("Serbian, Latin") << "sr_RS.UTF-8@latin" << 1250;
        QTest::newRow("German") << "de_DE.UTF-8" << 1252;
        QTest::newRow("Japanese keeps 1252") << "ja_JP.UTF-8" << 1252;
        QTest::newRow("C") << "C" << 1252;
        QTest::newRow("nothing set") << "" << 1252;
    }
    void codePageFollowsTheLocale() {
        QFETCH(QString, locale);
        QFETCH(int, codePage);
        QCOMPARE(AnsiCodec::codePageForLocale(locale), codePage);
        QVERIFY(AnsiCodec::isSiteCodePage(codePage));
        QVERIFY(AnsiCodec::isSupported(codePage));
    }
};

QTEST_GUILESS_MAIN(TestAnsiCodec)
#include "tst_ansi_codec.moc"

#include "ansi_codec.h"

#include <QTest>

class TestAnsiCodec : public QObject {
    Q_OBJECT
private slots:
    void decodesCodePages_data() {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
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
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        for (int cp : {1252, 1253, 1255, 1251, 874, 1256}) {
            const AnsiCodec codec(cp);
            QCOMPARE(codec.encode(codec.decode(all)), all);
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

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
    }
};

QTEST_GUILESS_MAIN(TestAnsiCodec)
#include "tst_ansi_codec.moc"

/*
 * Checks the language files that ship with the program. The generator tool rebuilds the English
 * set, which must equal the shipped one byte for byte, and the same set is the pattern for the
 * translations. entries() flattens a file into section/key names with decoded values, so a
 * translation can be walked in step with the English file, position by position. The folder and
 * the tool are given by the build through VX3_LANG_DIR and VX3_LANGGEN.
 */
#include "../support/file_bytes.h"
#include "ansi_codec.h"
#include "ini_file.h"
#include "language_table.h"
#include "message_table.h"
#include "text_store.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A language is a set of three files, its code followed by each of these endings, such as ENG.INI,
// ENG-H.INI and ENG-P.INI.
const QStringList Suffixes = {QStringLiteral(".INI"), QStringLiteral("-H.INI"), QStringLiteral("-P.INI")};

QString shipped(const QString& name) {
    return QDir(QStringLiteral(VX3_LANG_DIR)).filePath(name);
}

// Section and key of every entry, in file order, with its decoded value.
QList<QPair<QString, QString>> entries(const QString& path) {
    const IniFile ini(path);
    // The code page follows from the file's own header, so each file is decoded by what it says
    // about itself.
    const AnsiCodec codec(TextStore::codePageOf(ini));
    QList<QPair<QString, QString>> out;
    for (const QByteArray& section : ini.sections())
        for (const QByteArray& key : ini.keys(section))
            out.append({codec.decode(section) + u'/' + codec.decode(key),
                        codec.decode(ini.readValue(section, key))});
    return out;
}

} // namespace

class TestLanguageFiles : public QObject {
    Q_OBJECT

private slots:
    // The English set is what the program's own texts write; rebuilding it changes no byte.
    void englishMatchesTheBuiltInTexts() {
        // The tool writes into a new folder, so the shipped files stay as they are and each file
        // compared comes from this run.
        QTemporaryDir out;
        QProcess tool;
        tool.start(QStringLiteral(VX3_LANGGEN), {out.path()});
        // Also false if the tool could not be started or runs for more than a minute; the exit
        // code means something only after this has passed.
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        for (const QString& suffix : Suffixes) {
            const QString name = QStringLiteral("ENG") + suffix;
            QVERIFY2(
                readAll(out.filePath(name)) == readAll(shipped(name)),
                qPrintable(
                    name +
                    QStringLiteral(
                        " differs from the program's texts; run scripts/build-languages after building")));
        }
        // The default of 0 makes a missing message section fail here too.
        const IniFile captions(shipped(QStringLiteral("ENG.INI")));
        QCOMPARE(captions.readInteger("TUtility.MsgList.Items", "Count", 0),
                 MessageTable::BuiltinCount); // every message row
    }

    void translationsAreCompleteAndInTheirCodePage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("lcid");
        QTest::newRow("German") << "DEU" << 1031;
        QTest::newRow("French") << "FRA" << 1036;
        QTest::newRow("Russian") << "RUS" << 1049;
        QTest::newRow("Hebrew") << "HEB" << 1037;
    }
    void translationsAreCompleteAndInTheirCodePage() {
        QFETCH(QString, code);
        QFETCH(int, lcid);
        // Each LCID in the data above needs an entry in LanguageTable, whose Name is the text
        // expected for LANGUAGE/Long.
        const LanguageEntry row = *LanguageTable::find(lcid);
        static const QRegularExpression format(QStringLiteral("%[sd]"));
        // Three letters in a row are taken as a word worth translating; a text such as "OK" or
        // "%d" does not count.
        static const QRegularExpression letters(QStringLiteral("[A-Za-z]{3,}"));
        int translated = 0;
        for (const QString& suffix : Suffixes) {
            const auto english = entries(shipped(QStringLiteral("ENG") + suffix));
            const auto other = entries(shipped(code + suffix));
            // Must come before the loop, which uses the same index for both lists. A failed
            // comparison leaves the function.
            QCOMPARE(other.size(), english.size());
            for (qsizetype i = 0; i < english.size(); ++i) {
                const auto& [key, englishText] = english[i];
                const auto& [otherKey, text] = other[i];
                QCOMPARE(otherKey, key);
                if (key == QLatin1String("LANGUAGE/LCID"))
                    QCOMPARE(text, QString::number(lcid));
                else if (key == QLatin1String("LANGUAGE/Long"))
                    QCOMPARE(text, row.Name);
                else if (key == QLatin1String("LANGUAGE/Short"))
                    QCOMPARE(text, code);
                else {
                    // A text may be empty only where the English one is, so a forgotten
                    // translation cannot hide as an empty value.
                    QCOMPARE(text.isEmpty(), englishText.isEmpty());
                    // Encoding commonly puts a '?' where the code page lacks a character, so one
                    // that the English text does not have points to a lost letter.
                    QVERIFY2(!text.contains(u'?') || englishText.contains(u'?'),
                             qPrintable(key)); // nothing lost
                    // The placeholders must agree in kind and order: "%s: %d" may not be
                    // translated as "%d: %s".
                    QList<QString> a, b;
                    for (const auto& m : format.globalMatch(englishText))
                        a << m.captured();
                    for (const auto& m : format.globalMatch(text))
                        b << m.captured();
                    QCOMPARE(b, a);
                    // Adds 1 when the English text has a word and the translation differs. Equal
                    // texts are no failure by themselves, since some words are the same in both
                    // languages.
                    translated += text != englishText && englishText.contains(letters);
                }
            }
        }
        // The total runs over all three files of one language, so a set that is mostly a copy of
        // the English one fails.
        QVERIFY(translated > 350);
    }
};

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "tst_language_files.moc"

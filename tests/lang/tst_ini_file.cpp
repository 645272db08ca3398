/*
 * Checks the INI reader and writer down to the byte. An IniFile loads its path when it is
 * constructed, then answers lookups and takes edits in memory; save() writes the lines back with
 * CRLF ends and keeps comments, blank lines and lines it cannot parse. Section and key names match
 * without regard to case, and where a section name repeats, the first one answers. The tests
 * compare either the saved bytes or a second IniFile opened on the same path.
 */
#include "../support/file_bytes.h"
#include "app_error.h"
#include "ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A language file as another system may have written it: LF line ends, a
// comment, blanks, quotes, an 8-bit byte, a backslash and a repeated section.
const QByteArray kSample = "; made elsewhere\n"
                           "[LANGUAGE]\n"
                           "LCID = 1049\n"
                           "Short=RUS\n"
                           "Long=\"\xD0\xF3\xF1\xF1\xEA\xE8\xE9\"\n"
                           "\n"
                           "[TMainForm]\n"
                           "btnUpload.Caption=  VX3 >> PC  \n"
                           "Path=C:\\VX3\\Config\n"
                           "Quoted='a'b'\n"
                           "NoEquals line\n"
                           "\n"
                           "[tmainform]\n"
                           "btnUpload.Caption=ignored\n";

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Each test uses a file name of its own in the shared folder, so what one leaves behind cannot
    // reach another.
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void reads_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        // The file has "LCID = 1049" under [LANGUAGE]: case differs in both names, and the blanks
        // around '=' belong to neither the key nor the value.
        QTest::newRow("blanks around") << QByteArray("language") << QByteArray("lcid") << QByteArray("1049");
        // The pair of double quotes is dropped, and the bytes above 0x7F come back unchanged;
        // decoding them is left to the caller.
        QTest::newRow("8-bit quoted")
            << QByteArray("LANGUAGE") << QByteArray("Long") << QByteArray("\xD0\xF3\xF1\xF1\xEA\xE8\xE9");
        // The later [tmainform] holds "ignored" for the same key, so this case also shows that the
        // first section of a name wins.
        QTest::newRow("value trimmed")
            << QByteArray("TMainForm") << QByteArray("BTNUPLOAD.CAPTION") << QByteArray("VX3 >> PC");
        QTest::newRow("backslashes kept")
            << QByteArray("TMainForm") << QByteArray("Path") << QByteArray("C:\\VX3\\Config");
        // Only the first and last quote go, so 'a'b' gives a'b.
        QTest::newRow("outer quotes only")
            << QByteArray("TMainForm") << QByteArray("Quoted") << QByteArray("a'b");
        QTest::newRow("missing key") << QByteArray("TMainForm") << QByteArray("nope") << QByteArray("dflt");
        QTest::newRow("missing section") << QByteArray("Nope") << QByteArray("Short") << QByteArray("dflt");
    }
    void reads() {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        writeAll(path("R.INI"), kSample);
        const IniFile ini(path("R.INI"));
        QCOMPARE(ini.readValue(section, key, "dflt"), value);
    }

    void listsAndNumbers() {
        writeAll(path("L.INI"), kSample);
        const IniFile ini(path("L.INI"));
        // The repeated name is listed twice, each time in its own spelling, although lookups treat
        // both as the same section.
        QCOMPARE(ini.sections(), (QList<QByteArray>{"LANGUAGE", "TMainForm", "tmainform"}));
        // Lists the keys of the first matching section only. "NoEquals line" is no key because it
        // has no '='.
        QCOMPARE(ini.keys("TMAINFORM"), (QList<QByteArray>{"btnUpload.Caption", "Path", "Quoted"}));
        QCOMPARE(ini.readInteger("LANGUAGE", "LCID", 0), 1049);
        // The default is for a missing key only. Short is present as "RUS", which is not a number,
        // so the result is 0 and not 7.
        QCOMPARE(ini.readInteger("LANGUAGE", "Short", 7), 0); // not a number
        QCOMPARE(ini.readInteger("LANGUAGE", "Missing", 7), 7);
    }

    void writesInPlaceAndKeepsTheRest() {
        writeAll(path("W.INI"), kSample);
        IniFile ini(path("W.INI"));
        // The key is found in spite of the different case, but its line is rewritten in the
        // caller's spelling: the saved file has "BtnUpload.Caption" under the unchanged header
        // [TMainForm].
        ini.writeValue("tmainform", "BtnUpload.Caption", "Lesen"); // replaced in place
        // The new key goes below Long and above the blank line, so the gap before the next section
        // stays.
        ini.writeValue("LANGUAGE", "Extra", "1");                  // end of its section
        ini.writeValue("LANGUAGE", "Extra2", "2");                 // after it, in a section not the last
        QCOMPARE(ini.keys("LANGUAGE"), (QList<QByteArray>{"LCID", "Short", "Long", "Extra", "Extra2"}));
        QCOMPARE(ini.readValue("LANGUAGE", "Extra2"), QByteArray("2"));
        ini.writeValue("New", "Key", "v"); // new section at the end
        ini.save();
        // Lines that were not written to keep their inner blanks and quotes, as in "LCID = 1049";
        // only their ends change from LF to CRLF.
        QCOMPARE(readAll(path("W.INI")), QByteArray("; made elsewhere\r\n"
                                                    "[LANGUAGE]\r\n"
                                                    "LCID = 1049\r\n"
                                                    "Short=RUS\r\n"
                                                    "Long=\"\xD0\xF3\xF1\xF1\xEA\xE8\xE9\"\r\n"
                                                    "Extra=1\r\n"
                                                    "Extra2=2\r\n"
                                                    "\r\n"
                                                    "[TMainForm]\r\n"
                                                    "BtnUpload.Caption=Lesen\r\n"
                                                    "Path=C:\\VX3\\Config\r\n"
                                                    "Quoted='a'b'\r\n"
                                                    "NoEquals line\r\n"
                                                    "\r\n"
                                                    "[tmainform]\r\n"
                                                    "btnUpload.Caption=ignored\r\n"
                                                    "[New]\r\n"
                                                    "Key=v\r\n"));
        IniFile again(path("W.INI"));
        QCOMPARE(again.readValue("TMainForm", "btnUpload.Caption"), QByteArray("Lesen"));
    }

    // Keys added to a section that runs straight into the next one stay in the
    // order they were written, in the file and in what is read back.
    void keysAddedBeforeTheNextSectionKeepTheirOrder() {
        // With no blank line between the sections, the place for a new key of [A] is the very line
        // where [B] starts. A position that is off by one would put k2 in front of k1 or into [B].
        writeAll(path("O.INI"), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
        IniFile ini(path("O.INI"));
        // Reading before the writes matters: y stands on the fourth line now and on the sixth
        // after two insertions, so a remembered position has to move along.
        QCOMPARE(ini.readValue("B", "y"), QByteArray("2")); // the lookups are made quick first
        ini.writeValue("A", "k1", "one");
        ini.writeValue("A", "k2", "two");
        QCOMPARE(ini.keys("A"), (QList<QByteArray>{"x", "k1", "k2"}));
        QCOMPARE(ini.readValue("B", "y"), QByteArray("2"));
        ini.save();
        QCOMPARE(readAll(path("O.INI")), QByteArray("[A]\r\nx=1\r\nk1=one\r\nk2=two\r\n[B]\r\ny=2\r\n"));
    }

    // Lookups made quick must still find what a fresh read of the saved file finds,
    // after writes that move every later line and writes the next ones depend on.
    void readsAfterWritesAsAFreshReadDoes() {
        writeAll(path("I.INI"), kSample);
        IniFile ini(path("I.INI"));
        QCOMPARE(ini.readValue("TMainForm", "Path"), QByteArray("C:\\VX3\\Config")); // looked up first
        // Five new lines in [LANGUAGE] push every later section down by five, which would spoil a
        // remembered position of Path.
        for (int n = 0; n < 5; ++n)
            ini.writeValue("Language", "Added" + QByteArray::number(n), QByteArray::number(n));
        ini.writeValue("language", "ADDED2", "two"); // in place, by another spelling
        // The blanks around the name do not count when it is read, so "LATER" finds it below.
        ini.writeValue("TMainForm", " Later ", "x"); // the first section of the name
        ini.writeValue("TMainForm", "a=b", "c");     // reads back as key "a", value "b=c"
        // The first write creates the section, and the second has to find it there instead of
        // adding another.
        ini.writeValue("Fresh", "K", "1");
        ini.writeValue("Fresh", "L", "2");
        // After the erase the key must count as missing, so that the next write adds a new line
        // and does not touch whatever now stands in the old place.
        ini.eraseKey("LANGUAGE", "Short");
        ini.writeValue("LANGUAGE", "Short", "DEU");
        QCOMPARE(ini.readValue("TMainForm", "Path"), QByteArray("C:\\VX3\\Config"));
        QCOMPARE(ini.readValue("tmainform", "btnUpload.Caption"), QByteArray("VX3 >> PC"));
        QCOMPARE(ini.readValue("TMainForm", "LATER"), QByteArray("x"));
        QCOMPARE(ini.readValue("TMainForm", "a"), QByteArray("b=c"));
        QCOMPARE(ini.readValue("Language", "added2"), QByteArray("two"));
        ini.save();
        // A new parse of the saved file is the reference for every section, key and value. For the
        // repeated section name, both objects answer from the first one.
        const IniFile fresh(path("I.INI"));
        QCOMPARE(ini.sections(), fresh.sections());
        for (const QByteArray& section : fresh.sections()) {
            QCOMPARE(ini.keys(section), fresh.keys(section));
            // The default "none" makes a key that only one side finds show up as a difference.
            for (const QByteArray& key : fresh.keys(section))
                QCOMPARE(ini.readValue(section, key, "none"), fresh.readValue(section, key, "none"));
        }
        QCOMPARE(fresh.readValue("Fresh", "L"), QByteArray("2"));
        QCOMPARE(fresh.readValue("LANGUAGE", "Short"), QByteArray("DEU"));
    }

    void eraseSection() {
        writeAll(path("E.INI"), kSample);
        IniFile ini(path("E.INI"));
        ini.eraseSection("tmainform"); // the first of that name, with its keys
        QVERIFY(!ini.keys("TMainForm").contains("Path"));
        // With the first section gone, the second one of that name answers the lookup.
        QCOMPARE(ini.readValue("TMainForm", "btnUpload.Caption"), QByteArray("ignored"));
        ini.eraseSection("none"); // nothing happens
        // LANGUAGE and tmainform are left, so erasing an unknown name removed nothing.
        QCOMPARE(ini.sections().size(), 2);
    }

    void eightBitBytesRoundTrip() {
        QByteArray all;
        // Takes the bytes from 0x20 to 0xFF except three characters with a meaning in INI syntax.
        // Lower values are left out, among them the line ends that would split the value.
        for (int b = 0x20; b < 256; ++b)
            if (b != '=' && b != ';' && b != '[')
                all.append(char(b));
        IniFile ini(path("B.INI"));
        ini.writeValue("S", "K", all);
        ini.save();
        // The first byte is a blank, which reading strips, so the expected value is trimmed as
        // well.
        QCOMPARE(IniFile(path("B.INI")).readValue("S", "K"), all.trimmed());
    }

    void missingFileIsEmptyAndSaveFailureIsAnError() {
        // The folder "nothing" does not exist. Loading treats that as an empty file and raises no
        // error.
        IniFile ini(path("nothing/here.INI"));
        QVERIFY(ini.sections().isEmpty());
        ini.writeValue("A", "B", "C");
        // Saving cannot create the file without its folder and has to throw, or the caller would
        // believe the edit was stored.
        QVERIFY_THROWS_EXCEPTION(FileError, ini.save());
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_ini_file.moc"

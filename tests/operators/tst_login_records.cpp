/*
 * Pins down the stored form of the logins and the way one is looked up: the password hash, the
 * 141-byte record, the list around the records and the search through it. Fields are checked at
 * fixed offsets, so a change in the size or order of one shows up here. A list is built with its
 * default records, turned into bytes and read back under damaged headers and torn ends. The search
 * returns a record's index or -1 and may also set the file key passed to it.
 */
#include "file_key.h"
#include "login_list.h"

#include <QTest>

class TestLoginRecords : public QObject {
    Q_OBJECT

    static LoginList defaults(FileKey& key) {
        // DefaultLogins also clears the key it is given, so each test hands in one of its own.
        LoginList list;
        list.DefaultLogins(QStringLiteral("Vorantic"), QStringLiteral("VX3"), QStringLiteral("1.0.0.0"),
                           SystemLoginSettings(), key);
        return list;
    }

private slots:
    void passwordHash_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hash");
        // Records keep only the hash of a password, so a different result for the same text would
        // stop stored logins from matching.
        QTest::newRow("check value") << "123456789" << 0x6F91;
        QTest::newRow("empty") << "" << 0xFFFF;
        // Blanks are dropped before hashing, so a text of blanks alone gives the same start value
        // as an empty one.
        QTest::newRow("only blanks") << "  \t " << 0xFFFF;
    }
    void passwordHash() {
        QFETCH(QString, text);
        QFETCH(int, hash);
        QCOMPARE(int(PasswordHash(text)), hash);
    }

    // Every letter folds, the first and the last too; the signs beside them do not.
    void caseFoldsEveryLetterOnly_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        // Upper and lower case lie 32 apart in ASCII: A is 65 and a is 97. The pairs @ (64) with `
        // (96) and [ (91) with { (123) lie the same distance apart just outside the letters, so a
        // fold reaching one place too far would make them equal.
        for (char c = 'A'; c <= 'Z'; ++c)
            QTest::newRow(QByteArray(1, c).constData())
                << QStringLiteral("pass%1word").arg(QChar(c))
                << QStringLiteral("PASS%1WORD").arg(QChar(c + 32)) << true;
        QTest::newRow("@ is not `") << QStringLiteral("x@y") << QStringLiteral("x`y") << false;
        QTest::newRow("[ is not {") << QStringLiteral("x[y") << QStringLiteral("x{y") << false;
    }
    void caseFoldsEveryLetterOnly() {
        QFETCH(QString, typed);
        QFETCH(QString, other);
        QFETCH(bool, same);
        QCOMPARE(PasswordHash(typed) == PasswordHash(other), same);
    }

    void caseAndBlanksDoNotCount() {
        QCOMPARE(PasswordHash(QStringLiteral("Wombat")), PasswordHash(QStringLiteral("wombat")));
        // Blanks inside the text vanish as well, not only those at the ends.
        QCOMPARE(PasswordHash(QStringLiteral(" wom bat ")), PasswordHash(QStringLiteral("WOMBAT")));
        QVERIFY(PasswordHash(QStringLiteral("wombat")) != PasswordHash(QStringLiteral("wombats")));
        // The text form keeps its leading zero, so it is four digits long.
        QCOMPARE(HashText(0x0A1F), QStringLiteral("0A1F"));
    }

    void recordLayout() {
        LoginRecord e;
        e.setName(QStringLiteral("ANNA"));
        e.passwordHash = 0x1234;
        e.set(0, true);
        e.set(31, true);
        e.link = 0xDEADBEEF;
        const QByteArray bytes = e.toBytes();
        // One length byte, 100 bytes of name, 2 bytes at 101, the hash at 103, 32 flag bytes from
        // 105 and a 4-byte link at 137 make 141.
        QCOMPARE(bytes.size(), 141);
        QCOMPARE(bytes.left(5), QByteArray("\x04"
                                           "ANNA",
                                           5));
        // The hash 0x1234 is stored low byte first, as 34 12. The two bytes before it are not set
        // by this test and hold their default.
        QCOMPARE(bytes.mid(101, 4), QByteArray("\x64\x00\x34\x12", 4));
        QCOMPARE(bytes[105], '\x01');
        QCOMPARE(bytes[136], '\x01');
        QCOMPARE(bytes.right(4), QByteArray(4, '\0')); // the link means nothing on disk
        const LoginRecord back = LoginRecord::fromBytes(bytes.constData());
        QCOMPARE(back.nameText(), QStringLiteral("ANNA"));
        QVERIFY(back.has(31) && !back.has(30));
        QByteArray longName = bytes;
        longName[0] = char(250); // a length past the field reads the field only
        QCOMPARE(LoginRecord::fromBytes(longName.constData()).nameText().size(), 100);
    }

    void defaultStoreHasTwoRecords() {
        // Starts with a key already set, to show that making the default store clears it.
        FileKey key{QStringLiteral("OLD1"), true};
        const LoginList list = defaults(key);
        QVERIFY(key.text.isEmpty());
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.records[0].nameText(), QStringLiteral("SECURITY"));
        QCOMPARE(list.records[0].passwordHash, uint16_t(0));
        for (int f = 0; f < 32; ++f)
            QCOMPARE(list.records[0].has(f), f == 29);
        QCOMPARE(list.records[1].nameText(), QStringLiteral("DODIVEV"));
        QCOMPARE(list.records[1].passwordHash, PasswordHash(QStringLiteral("wombat")));
        // The full set of flags for the second record; the loop also checks that the others are
        // off.
        const QList<int> on{0, 1, 2, 3, 16, 17, 18, 22, 23, 24, 25, 26, 27, 28, 29};
        for (int f = 0; f < 32; ++f)
            QCOMPARE(list.records[1].has(f), on.contains(f));

        const QByteArray bytes = list.toBytes();
        // Three text fields of 101 bytes, a 4-byte count at 303 and two records of 141 make 589,
        // so the records start at 307 and 448.
        QCOMPARE(bytes.size(), 589);
        QCOMPARE(bytes.left(9), QByteArray("\x08Vorantic"));
        QCOMPARE(bytes.mid(101, 4), QByteArray("\x03VX3"));
        // The literal is split because a hex escape would otherwise take in the digits that follow
        // it.
        QCOMPARE(bytes.mid(202, 8), QByteArray("\x07"
                                               "1.0.0.0"));
        QCOMPARE(bytes.mid(303, 4), QByteArray("\x02\x00\x00\x00", 4));
        QCOMPARE(bytes.mid(307, 141), list.records[0].toBytes());
        QCOMPARE(bytes.mid(448, 141), list.records[1].toBytes());
    }

    void readingIsBoundedByTheBytes() {
        FileKey key;
        QByteArray bytes = defaults(key).toBytes();
        QByteArray huge = bytes;
        huge[303] = '\xFF';
        huge[304] = '\xFF';
        huge[305] = '\xFF';
        huge[306] = '\x7F'; // promises two billion records
        auto list = LoginList::fromBytes(huge);
        QVERIFY(list);
        // The count in the header is only an upper bound; reading stops when the bytes hold no
        // further whole record.
        QCOMPARE(list->count(), 2);
        list = LoginList::fromBytes(bytes.left(307 + 141 + 70)); // a torn second record
        QVERIFY(list);
        QCOMPARE(list->count(), 1);
        // One byte short of the 307-byte header there is no list at all, unlike a torn record,
        // which is just left out.
        QVERIFY(!LoginList::fromBytes(bytes.left(306)));
        QByteArray negative = bytes;
        // Sets the sign bit of the count. A negative count reads as an empty list, not as a
        // failure.
        negative[306] = '\x80';
        QCOMPARE(LoginList::fromBytes(negative)->count(), 0);
        // Records come back in stored order whatever their links say.
        QByteArray linked = bytes;
        // Offset 137 within the first record is the first byte of its link.
        linked[307 + 137] = '\x55';
        QCOMPARE(LoginList::fromBytes(linked)->records[0].nameText(), QStringLiteral("SECURITY"));
    }

    void checkLogin() {
        FileKey key;
        LoginList list = defaults(key);
        // Stored in lower case, so that the lookups below show the name matching whichever side
        // has the capitals.
        LoginRecord lower;
        lower.setName(QStringLiteral("anna"));
        lower.passwordHash = PasswordHash(QStringLiteral("pw"));
        list.records.push_back(lower);

        QCOMPARE(list.CheckLogin(QStringLiteral("ANNA"), PasswordHash(QStringLiteral("PW")), key), 2);
        QCOMPARE(list.CheckLogin(QStringLiteral("dodivev"), PasswordHash(QStringLiteral("wombat")), key), 1);
        QCOMPARE(list.CheckLogin(QStringLiteral("ANNA"), PasswordHash(QStringLiteral("other")), key), -1);
        // The first record's hash is still 0, so a successful login leaves the key empty and
        // unprotected.
        QVERIFY(key.text.isEmpty() && !key.isProtected);

        list.records[0].passwordHash = 0x00AB; // the encryption code is set
        // A non-zero hash in the first record becomes the key once a later record matches: 0x00AB
        // gives the text 00AB and marks the key as protected.
        QCOMPARE(list.CheckLogin(QStringLiteral("ANNA"), PasswordHash(QStringLiteral("pw")), key), 2);
        QCOMPARE(key.text, QStringLiteral("00AB"));
        QVERIFY(key.isProtected);

        // Starts with a value that must survive: the match is on record 0 itself, and the search
        // returns before the key is touched.
        FileKey untouched{QStringLiteral("KEEP"), true};
        QCOMPARE(list.CheckLogin(QStringLiteral("security"), 0x00AB, untouched),
                 0); // matched before it sets the key
        QCOMPARE(untouched.text, QStringLiteral("KEEP"));
        QCOMPARE(LoginList().CheckLogin(QStringLiteral("X"), 1, key), -1);
    }
};

QTEST_GUILESS_MAIN(TestLoginRecords)
#include "tst_login_records.moc"

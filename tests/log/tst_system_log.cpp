/*
 * Checks a log kept on disk as one raw deflate stream with the newest line first, comparing the
 * stored bytes with the lines held in memory. Each test begins without a log file and with the
 * clock standing at 13/12/2026 10:15:30 until the test moves it. Further SystemLog objects on the
 * same path play the part of later program runs; they share one presenter, so the boxes they show
 * add up. The tests go from plain appends to outside changes, damaged files, the size limit and a
 * failed write.
 */
#include "../support/file_bytes.h"
#include "../support/recording_presenter.h"
#include "ansi_codec.h"
#include "app_error.h"
#include "message_presenter.h"
#include "message_table.h"
#include "raw_deflate.h"
#include "system_log.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixes the stamp format whatever the machine's own locale is. With day 13 in the test clock, a
// swap of day and month would show.
const QLocale kDayFirst(QLocale::English, QLocale::UnitedKingdom);

} // namespace

class TestSystemLog : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MessageTable messages_;
    RecordingPresenter presenter_;
    // The clock callback reads this on each call, so changing it moves the time for every log made
    // by newRun.
    QDateTime now_;
    std::unique_ptr<SystemLog> log_;

    QString path() const { return dir_.filePath(QStringLiteral("VX3.LOG")); }

    // A fresh object over the same file, as after a restart: lines it returns from LoadLog have to
    // come from disk and not from the memory of log_.
    std::unique_ptr<SystemLog> newRun() {
        auto log = std::make_unique<SystemLog>(
            messages_, presenter_, AnsiCodec::standard(), [this] { return now_; }, kDayFirst);
        log->setPath(path());
        return log;
    }

    // Goes to the file without SystemLog, so a test sees what was really stored.
    QString inflated() {
        return AnsiCodec::standard().decode(RawDeflate::inflate(readAll(path()), 1 << 26).data);
    }

private slots:
    // dir_ lives as long as the test object, so the previous test's log is still there. An append
    // leaves it read-only, and Windows refuses to delete a read-only file, so the write permission
    // comes back first.
    void init() {
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path());
        presenter_ = RecordingPresenter();
        now_ = QDateTime(QDate(2026, 12, 13), QTime(10, 15, 30));
        log_ = newRun();
    }

    void firstAppendCreatesAReadOnlyFile() {
        log_->AppendLog(QStringLiteral("[SYSTEM] Logged In"));
        QVERIFY(QFile::exists(path()));
        QCOMPARE(inflated(), QStringLiteral("13/12/2026 10:15:30 - [SYSTEM] Logged In\r\n"));
        QVERIFY(!(QFile::permissions(path()) & QFile::WriteOwner)); // mode bits: root may write anyway
        QCOMPARE(log_->lines(), QStringList{QStringLiteral("13/12/2026 10:15:30 - [SYSTEM] Logged In")});
        // The stamp takes 19 characters, the separator 3, the text 18 and the closing CR LF 2,
        // which makes 42. The length therefore counts line breaks too.
        QCOMPARE(log_->LogLength(), qsizetype(42));
    }

    void newestLineComesFirst() {
        log_->AppendLog(QStringLiteral("first"));
        // 61 seconds change both the minute and the second, from 10:15:30 to 10:16:31, so the two
        // stamps cannot be confused.
        now_ = now_.addSecs(61);
        log_->AppendLog(QStringLiteral(u"Caf\u00E9 second"));
        const QString expected = QStringLiteral(u"13/12/2026 10:16:31 - Caf\u00E9 second\r\n"
                                                "13/12/2026 10:15:30 - first\r\n");
        QCOMPARE(inflated(), expected);
        QStringList loaded;
        newRun()->LoadLog(loaded);
        QCOMPARE(loaded, log_->lines());
        QCOMPARE(loaded.first(), QStringLiteral(u"13/12/2026 10:16:31 - Caf\u00E9 second"));
    }

    void anotherDecoderReadsWhatWeWrite() {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 not installed");
        log_->AppendLog(QStringLiteral("one"));
        log_->AppendLog(QStringLiteral("two"));
        QProcess p;
        // A window size of -15 tells zlib to expect raw deflate with no header or checksum.
        // Decompressing fails on an unfinished stream, so exit code 0 also shows that the second
        // append left one complete stream holding both lines.
        p.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import sys,zlib; sys.stdout.buffer.write(zlib.decompress("
                                        "open(sys.argv[1],'rb').read(), -15))"),
                         path()});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(),
                 QByteArray("13/12/2026 10:15:30 - two\r\n13/12/2026 10:15:30 - one\r\n"));
    }

    // Appends keep the text in memory, but a file changed by anyone else since
    // our last write (another program, a restore, a deletion) is read first.
    void anOutsideChangeIsReadBeforeTheNextAppend() {
        log_->AppendLog(QStringLiteral("one"));
        log_->AppendLog(QStringLiteral("two"));
        const QString two = QStringLiteral("13/12/2026 10:15:30 - two\r\n13/12/2026 10:15:30 - one\r\n");
        QCOMPARE(inflated(), two);

        // The replacement drops one and two from the file. The next append must build on this text
        // and not on the lines still in memory, or it would undo the outside change.
        writeAll(path(), RawDeflate::deflate("from elsewhere\r\n"));
        log_->AppendLog(QStringLiteral("three"));
        QCOMPARE(inflated(), QStringLiteral("13/12/2026 10:15:30 - three\r\nfrom elsewhere\r\n"));
        QCOMPARE(log_->lines(), QStringList({QStringLiteral("13/12/2026 10:15:30 - three"),
                                             QStringLiteral("from elsewhere")}));

        // The last append left the file read-only, so it is made writable before it is removed.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QFile::remove(path()));
        // A deleted file counts as a change as well: the earlier lines do not come back from
        // memory.
        log_->AppendLog(QStringLiteral("four"));
        QCOMPARE(inflated(), QStringLiteral("13/12/2026 10:15:30 - four\r\n"));

        // A line break inside a text reads back as two lines, in memory as on disk.
        log_->AppendLog(QStringLiteral("five\nsix"));
        // Only the first half carries a stamp, since the break falls inside the text of a single
        // append.
        QCOMPARE(log_->lines().mid(0, 2),
                 QStringList({QStringLiteral("13/12/2026 10:15:30 - five"), QStringLiteral("six")}));
        QStringList reread;
        newRun()->LoadLog(reread);
        QCOMPARE(reread, log_->lines());
    }

    void readsAnotherEncodersStreamWithTrailingBytes() {
        // QFile::copy does not overwrite, so this depends on init having removed the log.
        QVERIFY(QFile::copy(QStringLiteral(VX3_TEST_DATA "/other-encoder.LOG"), path()));
        QStringList lines;
        log_->LoadLog(lines);
        QCOMPARE(lines,
                 (QStringList{QStringLiteral("02/01/2026 09:00:01 - Configuration File (SITE.CYV) Loaded"),
                              QStringLiteral("01/01/2026 08:00:00 - [SYSTEM] Logged In")}));
    }

    void missingFileLoadsEmptyAndIsCreated() {
        // The stale entry shows that LoadLog replaces the caller's list and does not add to it.
        QStringList lines{QStringLiteral("stale")};
        log_->LoadLog(lines);
        QVERIFY(lines.isEmpty());
        QVERIFY(QFile::exists(path()));
        QCOMPARE(QFile(path()).size(), qint64(0));
    }

    // A log that is not one whole stream of ours is kept aside byte for byte,
    // said once, and the new log's first line names where it went.
    void damagedOrForeignLogIsKeptAside_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("why");
        QByteArray text;
        for (int i = 0; i < 3000; ++i)
            text += "01/01/2026 08:00:00 - line " + QByteArray::number(i) + "\r\n";
        const QByteArray stream = RawDeflate::deflate(text);
        // The first row begins as a proper stream and stops halfway, while the other two are not
        // deflate data at all; the reason given to the user tells these cases apart.
        QTest::newRow("cut short") << stream.left(stream.size() / 2) << QStringLiteral("it is cut short");
        QTest::newRow("not deflate") << QByteArray("not a deflate stream at all")
                                     << QStringLiteral("it is not a log of this program");
        QTest::newRow("installer's plain text")
            << QByteArray("2026-12-01 10:00:00 Deployment started\r\nCopied VX3.CF\r\n")
            << QStringLiteral("it is not a log of this program");
    }
    void damagedOrForeignLogIsKeptAside() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, why);
        writeAll(path(), bytes);
        log_->AppendLog(QStringLiteral("after damage"));
        // Built from the log's name and the fixed clock, with dashes in the time because Windows
        // does not allow colons in file names.
        const QString kept = QStringLiteral("VX3-2026-12-13_10-15-30.LOG");
        QCOMPARE(readAll(dir_.filePath(kept)), bytes);
        const QString said =
            QStringLiteral("The system log VX3.LOG could not be read whole (%1). It is kept as "
                           "%2 beside it, and a new log begins.")
                .arg(why, kept);
        QCOMPARE(presenter_.texts, QStringList{said});
        // The notice is logged before the line being appended, so in newest-first order it comes
        // second.
        QCOMPARE(log_->lines(), (QStringList{QStringLiteral("13/12/2026 10:15:30 - after damage"),
                                             QStringLiteral("13/12/2026 10:15:30 - ") + said}));
        QStringList reread;
        newRun()->LoadLog(reread);
        QCOMPARE(reread, log_->lines());
        // Said once: the new log is whole.
        newRun()->AppendLog(QStringLiteral("next"));
        QCOMPARE(presenter_.texts.size(), 1);
        // The folder and the clock are the same for each row, so the next row needs this very name
        // to be free.
        QFile::remove(dir_.filePath(kept));
    }

    // Loading is gentler than appending: a cut stream gives the lines that can still be inflated,
    // and the file stays where it is.
    void damagedLogLoadsWhatItCan() {
        QByteArray text;
        for (int i = 0; i < 3000; ++i)
            text += "01/01/2026 08:00:00 - line " + QByteArray::number(i) + "\r\n";
        const QByteArray stream = RawDeflate::deflate(text);
        writeAll(path(), stream.left(stream.size() / 2));
        QStringList lines;
        log_->LoadLog(lines);
        // The bounds are loose because how many lines half a stream yields depends on the
        // compressor.
        QVERIFY(lines.size() > 10 && lines.size() < 3000);
        QCOMPARE(lines.first(), QStringLiteral("01/01/2026 08:00:00 - line 0"));
        QCOMPARE(readAll(path()), stream.left(stream.size() / 2)); // looking changes nothing
    }

    void limitsWarnOnceAndDropOneOldLinePerAppend() {
        // A log just past the limit: 46,000 lines of 44 characters plus CR LF.
        QStringList old;
        // Padding the number to eight digits makes all lines equally long, so the total depends
        // only on their count.
        for (int i = 0; i < 46000; ++i)
            old << QStringLiteral("01/01/2026 08:00:00 - entry number %1").arg(i, 8, 10, QChar(u'0'));
        const QString oldText = SystemLog::joinLines(old);
        QVERIFY(oldText.size() >= SystemLog::LimitChars);
        writeAll(path(), RawDeflate::deflate(oldText.toLatin1()));

        log_->AppendLog(QStringLiteral("a")); // first of the run: measured length is still 0
        // The first append goes in unmeasured: 46,000 old lines plus one, with nothing dropped and
        // no warning.
        QCOMPARE(log_->lines().size(), 46001);
        QVERIFY(presenter_.shown.isEmpty());
        QVERIFY(!log_->approaching());
        QCOMPARE(log_->logSoftLimit(), SystemLog::LimitChars);
        QCOMPARE(log_->logHardLimit(), SystemLog::LimitChars);

        // Now the length is known to be past the limit, so one line goes in and one comes out, and
        // the count stays at 46,001. The oldest line is the last one, old.at(45999), which leaves
        // 45998 at the end.
        log_->AppendLog(QStringLiteral("b"));
        QCOMPARE(log_->lines().size(), 46001);
        QVERIFY(log_->approaching());
        QCOMPARE(log_->lines().last(), old.at(45998)); // the oldest went
        QCOMPARE(presenter_.shown.size(), 1);
        QCOMPARE(presenter_.texts[0], messages_.MessageText(Msg::LogApproachingLimit));
        QCOMPARE(presenter_.captions[0], QStringLiteral("Warning!!"));
        QCOMPARE(presenter_.styles[0], uint8_t(0x30));

        log_->AppendLog(QStringLiteral("c"));
        QCOMPARE(log_->lines().size(), 46001);
        // Still over the limit, and still dropping a line, but the warning is not repeated within
        // a run.
        QCOMPARE(presenter_.shown.size(), 1);
        QCOMPARE(log_->lines().mid(0, 3), (QStringList{"13/12/2026 10:15:30 - c", "13/12/2026 10:15:30 - b",
                                                       "13/12/2026 10:15:30 - a"}));
        // The file holds just the list: a dropped line is gone from disk too, so the
        // file stops growing and the next start does not bring the line back.
        QStringList onDisk;
        newRun()->LoadLog(onDisk);
        QCOMPARE(onDisk.size(), log_->lines().size());
        // The append of c dropped 45998 in turn, so 45997 is the last line on disk.
        QCOMPARE(onDisk.last(), old.at(45997));

        // A new run warns again, once, from its second append.
        auto next = newRun();
        next->AppendLog(QStringLiteral("d"));
        // As with a and b, only the second append of the run is measured, which brings the second
        // warning.
        next->AppendLog(QStringLiteral("e"));
        QCOMPARE(presenter_.shown.size(), 2);

        // A run of one append each (the command line) measures the file it
        // finds: it warns and the log does not grow.
        qsizetype length = next->LogLength();
        for (const char* line : {"f", "g"}) {
            auto single = newRun();
            // Without this, a run with a single append would never measure anything, and the log
            // would grow by a line each time with no warning.
            single->setMeasuresFirstAppend(true);
            single->AppendLog(QString::fromLatin1(line));
            QVERIFY(single->approaching());
            QVERIFY(single->LogLength() < length); // a short line in, an old long one out
            length = single->LogLength();
        }
        // Two warnings from the longer runs and one from each single-append run.
        QCOMPARE(presenter_.shown.size(), 4);
    }

    // Two appends are needed, because the first of a run is not measured; the second finds a short
    // log and leaves the flag off.
    void shortLogClearsTheApproachingFlag() {
        log_->AppendLog(QStringLiteral("x"));
        log_->AppendLog(QStringLiteral("y"));
        QVERIFY(!log_->approaching());
        QVERIFY(presenter_.shown.isEmpty());
    }

    // AppendLog does not create missing folders. The failure comes out as a FileError for the
    // caller to handle, so a lost line does not go unnoticed.
    void writeFailureReachesTheCaller() {
        log_->setPath(dir_.filePath(QStringLiteral("no/such/folder/VX3.LOG")));
        QVERIFY_THROWS_EXCEPTION(FileError, log_->AppendLog(QStringLiteral("lost")));
    }
};

QTEST_GUILESS_MAIN(TestSystemLog)
#include "tst_system_log.moc"

#include "../support/answer_file_dialog.h"
#include "../support/recording_presenter.h"
#include "app_error.h"
#include "backup_index.h"
#include "config_file.h"
#include "controller_image.h"
#include "file_commands.h"
#include "file_key.h"
#include "message_table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Load and Save without the main window: a parent widget, an image, a key.
class TestFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MessageTable messages_;
    RecordingPresenter boxes_;
    ControllerImage image_;
    FileKey key_;
    QStringList logged_;
    std::unique_ptr<FileCommands> files_;
    QWidget parent_;

    QString folder() const { return dir_.path() + u'/'; }
    static ControllerImage patterned(int seed) {
        ControllerImage image;
        for (int i = 0; i < ControllerImage::Size; ++i)
            image.bytes()[size_t(i)] = uint8_t(i * seed + 1);
        return image;
    }

private slots:
    void init() {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        boxes_ = RecordingPresenter();
        logged_.clear();
        key_ = FileKey();
        image_ = ControllerImage();
        files_ = std::make_unique<FileCommands>(messages_, boxes_, image_, key_,
                                                [this](const LogText& line) { logged_ << line.text; });
        files_->programFolder = folder();
    }

    // The first dialog opens in the Config folder, made for it; a saved file
    // reads back into another image byte for byte, under the site's key.
    void saveThenLoad() {
        key_ = FileKey{QStringLiteral("1A2B"), true};
        image_ = patterned(7);
        QString seen;
        answerFileDialog(QStringLiteral("SITE"), &seen);
        const auto saved = files_->save(&parent_, QStringLiteral("untitled"), [] { return true; });
        QVERIFY(saved);
        QCOMPARE(seen, QDir::cleanPath(folder() + QStringLiteral("Config")));
        QCOMPARE(saved->fileName, QDir::toNativeSeparators(folder() + QStringLiteral("Config/SITE.CYV")));
        QCOMPARE(files_->lastFolder, folder() + QStringLiteral("Config/"));
        QCOMPARE(logged_.size(), 1);
        QVERIFY(logged_.first().contains(saved->fileName));

        image_ = ControllerImage();
        bool chosen = false;
        answerFileDialog(saved->fileName);
        const auto loaded = files_->load(&parent_, [&chosen] { chosen = true; });
        QVERIFY(loaded);
        QVERIFY(chosen);
        QVERIFY(image_ == patterned(7));
        QCOMPARE(logged_.size(), 2);
        QVERIFY(boxes_.shown.isEmpty());
    }

    // Until a file is loaded or saved, Load starts in the Config folder, wherever
    // another file dialog of the program was last.
    void firstLoadStartsInConfigAfterAnotherDialog() {
        QDir().mkpath(folder() + QStringLiteral("Config"));
        QDir().mkpath(folder() + QStringLiteral("elsewhere"));
        QFile csv(folder() + QStringLiteral("elsewhere/users.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("slot\n");
        csv.close();
        answerFileDialog(csv.fileName());
        QVERIFY(!files_->importUsers(
            &parent_, [](const QStringList&) {}, [](const UsersCsv::Result&) { return true; }));

        const QString site = folder() + QStringLiteral("Config/site.CYV");
        ConfigFile(folder()).WriteConfigFile(site, QString(), patterned(2).toByteArray(),
                                             ConfigFile::FormatWord);
        QString seen;
        answerFileDialog(site, &seen);
        QVERIFY(files_->load(&parent_, {}));
        QCOMPARE(seen, QDir::cleanPath(folder() + QStringLiteral("Config")));
    }

    // Refusals: a name that is not a configuration file, a page that says no,
    // a file under another key. Nothing is written or replaced, nothing logged.
    void refusals() {
        answerFileDialog(folder() + QStringLiteral("notes.txt"));
        QVERIFY(!files_->save(&parent_, {}, [] { return true; }));
        QCOMPARE(boxes_.shown, QStringList{messages_.MessageText(Msg::ErrorCaption) + QStringLiteral(": ") +
                                           messages_.MessageText(Msg::InvalidFileExtension)});
        QVERIFY(!QFile::exists(folder() + QStringLiteral("notes.txt")));

        answerFileDialog(folder() + QStringLiteral("PAGE.CYV"));
        QVERIFY(!files_->save(&parent_, {}, [] { return false; }));
        QVERIFY(!QFile::exists(folder() + QStringLiteral("PAGE.CYV")));

        const QString other = folder() + QStringLiteral("OTHER.CYV");
        ConfigFile(folder()).WriteConfigFile(other, QStringLiteral("FFFF"), patterned(3).toByteArray(),
                                             ConfigFile::FormatWord);
        answerFileDialog(other);
        QVERIFY(!files_->load(&parent_, [] {}));
        QVERIFY(image_ == ControllerImage());
        QVERIFY(logged_.isEmpty());
    }

    // Backups are ordinary configuration files under the site's key, named by
    // the time; only the newest of each port are kept, and nothing else in the
    // folder is touched, another controller's backups neither.
    void backupsAreKeptToTheSetNumber() {
        key_ = FileKey{QStringLiteral("1A2B"), true};
        const QString backups = folder() + QStringLiteral("Config/Backups/");
        QDir().mkpath(backups);
        QFile foreign(backups + QStringLiteral("my notes.CYV"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.close();
        const QDateTime start(QDate(2026, 12, 16), QTime(9, 30, 0));
        const auto otherPort = files_->backup(patterned(9), 3, start.addSecs(-60),
                                              QStringLiteral("COM2 (/dev/ttyUSB1)"), QStringLiteral("ANNA"));
        QStringList names;
        for (int n = 0; n < 5; ++n) {
            const auto done = files_->backup(patterned(n + 2), 3, start.addSecs(n < 4 ? 60 * n : 60 * 3),
                                             QStringLiteral("COM1 (/dev/ttyUSB0)"), QStringLiteral("ANNA"));
            names << QFileInfo(QDir::fromNativeSeparators(done.fileName)).fileName();
            QCOMPARE(logged_.last(), done.line);
            QVERIFY(done.line.contains(done.fileName));
        }
        // Two in the same second: the second gets a number.
        QCOMPARE(names[3], QStringLiteral("2026-12-16_09-33-00.CYV"));
        QCOMPARE(names[4], QStringLiteral("2026-12-16_09-33-00_2.CYV"));
        QCOMPARE(
            QDir(backups).entryList(QDir::Files, QDir::Name),
            (QStringList{QFileInfo(otherPort.fileName).fileName(), QStringLiteral("2026-12-16_09-32-00.CYV"),
                         names[3], names[4], QStringLiteral("Backups.ini"), QStringLiteral("my notes.CYV")}));

        // It reads back under the site's key: what the controller holds, byte for byte.
        ControllerImage restored;
        QByteArray stream;
        QCOMPARE(
            ConfigFile(folder()).ReadConfigFile(backups + names[4], key_.text, stream, boxes_, messages_),
            ConfigFile::FormatWord);
        ConfigFile::ExtractImage(stream, restored);
        QVERIFY(restored == patterned(6).controllerPart());

        // The list of backups: newest first, with port and login; pruned ones
        // are gone from it, and a file of the operator's own is not listed.
        const std::vector<BackupIndex::Entry> listed = BackupIndex(backups).listOf(1);
        QCOMPARE(listed.size(), size_t(3));
        QCOMPARE(BackupIndex(backups).list().size(), size_t(4));
        QCOMPARE(listed[0].fileName, names[4]);
        QCOMPARE(listed[0].port, QStringLiteral("COM1 (/dev/ttyUSB0)"));
        QCOMPARE(listed[0].login, QStringLiteral("ANNA"));
        QCOMPARE(listed[2].fileName, QStringLiteral("2026-12-16_09-32-00.CYV"));
        QCOMPARE(listed[2].when, start.addSecs(120));
        QVERIFY(!QSettings(backups + QStringLiteral("Backups.ini"), QSettings::IniFormat)
                     .childGroups()
                     .contains(QStringLiteral("2026-12-16_09-30-00")));

        // A backup loads by its name, like Load.
        const auto loaded = files_->loadNamed(backups + names[2]);
        QVERIFY(loaded);
        QVERIFY(image_ == patterned(4).controllerPart());
        QVERIFY(files_->lastFolder.isEmpty()); // Load still starts where it did
    }

    void backupThatCannotBeWritten() {
        // A file where the backups folder should be.
        QDir().mkpath(folder() + QStringLiteral("Config"));
        QFile blocker(folder() + QStringLiteral("Config/Backups"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(FileError,
                                 files_->backup(patterned(2), 50, QDateTime::currentDateTime(), {}, {}));
        QVERIFY(logged_.isEmpty());
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"

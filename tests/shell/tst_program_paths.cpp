#include "program_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Where the working files live: beside a portable program, in the user's data
// folder for an installed one, filled from the installed files without
// overwriting the user's own.
class TestProgramPaths : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString make(const QString& name, const QByteArray& text = "x") {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
        return path;
    }

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("home/data")).toUtf8()); }

    void portableFolderKeepsItsFiles() {
        const ProgramPaths p = ProgramPaths::fromExecutable(make(QStringLiteral("stage/vx3")));
        QVERIFY(!p.installed());
        QCOMPARE(p.ProgramFolder, dir_.filePath(QStringLiteral("stage/")));
        QCOMPARE(p.ProgramName, QStringLiteral("VX3"));
        QVERIFY(p.prepare());
    }

    void installedProgramWorksInTheUserFolder() {
        const QString exe = make(QStringLiteral("usr/bin/vx3"));
        make(QStringLiteral("usr/share/vx3/ENG.INI"), "english");
        make(QStringLiteral("usr/share/vx3/DEU.INI"), "deutsch");
        const ProgramPaths p = ProgramPaths::fromExecutable(exe);
        QVERIFY(p.installed());
        const QString user = dir_.filePath(QStringLiteral("home/data/VX3/"));
        QCOMPARE(p.ProgramFolder, user);
        QCOMPARE(p.Executable, exe); // the version information stays the program's own

        // A translation the user has edited is kept; what is missing comes from the installation.
        make(QStringLiteral("home/data/VX3/DEU.INI"), "edited");
        QVERIFY(p.prepare());
        QFile eng(user + QStringLiteral("ENG.INI")), deu(user + QStringLiteral("DEU.INI"));
        QVERIFY(eng.open(QIODevice::ReadOnly) && deu.open(QIODevice::ReadOnly));
        QCOMPARE(eng.readAll(), QByteArray("english"));
        QCOMPARE(deu.readAll(), QByteArray("edited"));
        QVERIFY(QFileInfo(user + QStringLiteral("ENG.INI")).isWritable());
    }
};

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_program_paths.moc"

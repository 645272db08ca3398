/*
 * Works out from the executable's path whether the program is installed or portable, and makes its
 * working folder ready. fromExecutable() only derives the names; prepare() then makes the folder
 * and fills it with copies.
 */
#include "program_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

ProgramPaths ProgramPaths::fromExecutable(const QString& executablePath) {
    const QFileInfo info(executablePath);
    ProgramPaths paths;
    paths.Executable = executablePath;
    paths.ProgramName = info.completeBaseName().toUpper();
    const QString folder = QDir::cleanPath(info.absolutePath());
    // For /opt/vx3/bin/vx3 the folder is /opt/vx3/bin and this gives /opt/vx3/share/vx3.
    const QString shared = QDir::cleanPath(folder + QStringLiteral("/../share/vx3"));
    if (QFileInfo(shared + QStringLiteral("/ENG.INI")).isFile())
        paths.SharedFolder = shared + u'/';
    else if (!QFileInfo(folder).isWritable())
        paths.SharedFolder = folder + u'/'; // a read-only folder: its own files are the ones to copy
    // installed() looks at SharedFolder, so this choice must come after the tests above have set
    // it.
    paths.ProgramFolder =
        paths.installed()
            ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/VX3/")
            : folder + u'/';
    return paths;
}

bool ProgramPaths::prepare() const {
    if (!installed())
        return true;
    // mkpath also succeeds when the folder already exists, so prepare() can run at each start.
    if (!QDir().mkpath(ProgramFolder))
        return false;
    for (const QString& name : QDir(SharedFolder).entryList({QStringLiteral("*.INI")}, QDir::Files)) {
        const QString target = ProgramFolder + name;
        if (QFileInfo::exists(target))
            continue;
        // Installed files are read-only; the working copy is the user's to change.
        if (QFile::copy(SharedFolder + name, target))
            QFile::setPermissions(target,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return true;
}

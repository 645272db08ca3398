#include "program_paths.h"

#include <QDir>
#include <QFileInfo>

ProgramPaths ProgramPaths::fromExecutable(const QString& executablePath) {
    const QFileInfo info(executablePath);
    ProgramPaths paths;
    paths.Executable = executablePath;
    paths.ProgramName = info.completeBaseName().toUpper();
    paths.ProgramFolder = QDir::cleanPath(info.absolutePath());
    if (!paths.ProgramFolder.endsWith(u'/'))
        paths.ProgramFolder += u'/';
    return paths;
}

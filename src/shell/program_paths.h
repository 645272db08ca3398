#pragma once

#include <QString>

// Names every file of the program is derived from.
struct ProgramPaths {
    QString ProgramName;   // the executable's base name in upper case
    QString ProgramFolder; // its folder, ending with '/'
    QString Executable;    // the file itself, for its version information

    static ProgramPaths fromExecutable(const QString& executablePath);
};

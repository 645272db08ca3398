#pragma once

#include <QString>

// Names every file of the program is derived from, and where its working
// files live. A portable folder keeps them beside the executable. An
// installed program (its language files in ../share/vx3 beside its folder, or
// a folder it cannot write) keeps them in the user's data folder,
// ~/.local/share/VX3, filled from the installed files at first start.
struct ProgramPaths {
    QString ProgramName;   // the executable's base name in upper case
    QString ProgramFolder; // where the working files live, ending with '/'
    QString Executable;    // the file itself, for its version information
    QString SharedFolder;  // the installed language files; empty in a portable folder

    bool installed() const { return !SharedFolder.isEmpty(); }

    static ProgramPaths fromExecutable(const QString& executablePath);
    // Makes the working folder and copies the installed files it lacks into it;
    // nothing already there is overwritten. False when the folder cannot be made.
    bool prepare() const;
};

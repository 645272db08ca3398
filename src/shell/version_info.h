#pragma once

#include <QString>
#include <optional>

// Version information embedded in an executable: a block of name=value pairs
// behind a marker, written into the program by version_resource.cpp.
struct VersionInfo {
    QString fileVersion;
    QString productVersion;
    QString companyName;
    QString productName;

    // Nothing when the file cannot be read or carries no version block.
    static std::optional<VersionInfo> read(const QString& executablePath);
    // The versions this build was made with, without reading any file.
    static VersionInfo built();
    // What --version prints: "VX3 1.0.0.0 (Build 1.0.0.39)", as the About box shows it.
    QString versionLine(const QString& programName, const QString& buildWord) const {
        return programName + u' ' + productVersion + QStringLiteral(" (") + buildWord + u' ' + fileVersion +
               u')';
    }
};

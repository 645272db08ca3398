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
};

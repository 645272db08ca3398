/*
 * Finds version texts in an executable by searching its raw bytes for a marker, so it needs no
 * knowledge of the file's format. read() returns the first block that holds both version numbers,
 * while built() gives the same four values from constants.
 */
#include "version_info.h"

#include "version_numbers.h"

#include <QFile>

std::optional<VersionInfo> VersionInfo::read(const QString& executablePath) {
    QFile file(executablePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    // Built in two pieces so this code never contains the marker it looks for.
    const QByteArray marker = QByteArray("VX3VERSION") + QByteArray("INFO") + '\0';
    qsizetype at = data.indexOf(marker);
    while (at >= 0) {
        VersionInfo info;
        qsizetype p = at + marker.size();
        bool complete = false;
        while (p < data.size() && data[p] != '\0') {
            const qsizetype end = data.indexOf('\0', p);
            // Bytes behind a chance match need not be pairs at all, so an unended or overlong one
            // stops the scan.
            if (end < 0 || end - p > 256)
                break;
            const QByteArray pair = data.mid(p, end - p);
            const qsizetype eq = pair.indexOf('=');
            if (eq > 0) {
                const QByteArray name = pair.left(eq);
                const QString value = QString::fromUtf8(pair.mid(eq + 1));
                if (name == "FileVersion")
                    info.fileVersion = value;
                else if (name == "ProductVersion")
                    info.productVersion = value;
                else if (name == "CompanyName")
                    info.companyName = value;
                else if (name == "ProductName")
                    info.productName = value;
            }
            p = end + 1;
            complete = true;
        }
        if (complete && !info.fileVersion.isEmpty() && !info.productVersion.isEmpty())
            return info;
        // Without both versions this was no usable block; the search goes on one byte further.
        at = data.indexOf(marker, at + 1);
    }
    return std::nullopt;
}

VersionInfo VersionInfo::built() {
    return {
        QString::fromLatin1(VersionNumbers::FileVersion), QString::fromLatin1(VersionNumbers::ProductVersion),
        QString::fromLatin1(VersionNumbers::CompanyName), QString::fromLatin1(VersionNumbers::ProductName)};
}

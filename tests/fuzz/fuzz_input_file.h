#pragma once

// The readers take files: the input goes into a file of this process first.
#include "fuzz_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

// Returns the path of a file `name` (made once per process) that holds exactly the input.
inline QString writeFuzzInput(const QString& name, const uint8_t* data, size_t size) {
    const QString path = QDir::tempPath() +
                         QStringLiteral("/vx3-fuzz-%1-%2").arg(QCoreApplication::applicationPid()).arg(name);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); // the log leaves its file read-only
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    return path;
}

/*
 * Adds one stamped line to the log file in the program folder, opening the file for each call.
 */
#include "debug_log.h"

#include "ansi_codec.h"

#include <QDateTime>
#include <QFile>

std::optional<QString> DebugLog::append(const QString& text) const {
    QFile file(folder_ + QStringLiteral("DEBUG.LOG"));
    if (!file.open(QIODevice::Append))
        return file.errorString();
    // Read once, so that date and time in the stamp belong to one moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QString line =
        QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d - ", now.date().day(), now.date().month(),
                          now.date().year(), now.time().hour(), now.time().minute(), now.time().second()) +
        text + QStringLiteral("\r\n");
    file.write(AnsiCodec::site().encode(line));
    return std::nullopt;
}

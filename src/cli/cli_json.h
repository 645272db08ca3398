#pragma once

#include "image_comparison.h"
#include "users_csv.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <vector>

// What --json prints: one object per command, its keys and identifiers the
// same in every language, so scripts can rely on them. The man page lists them.
class CliJson {
public:
    // Differences compared with ImageComparison::identifiers(): slot (null for
    // a setting), field, and the two values (ticks as booleans, the user mode
    // as a number, anything else as text).
    static QJsonArray differences(const std::vector<ImageDifference>& identified);
    // "controller", or the file's name.
    static QString side(bool controller, const QString& fileName);

    static QJsonObject importSummary(const UsersCsv::Result& checked, bool imported);
};

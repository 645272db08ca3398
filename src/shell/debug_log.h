#pragma once

#include <QString>
#include <optional>

// DEBUG.LOG in the program folder: one dated line per step while tracing is on.
class DebugLog {
public:
    explicit DebugLog(QString programFolder) : folder_(std::move(programFolder)) {}

    // Appends "dd/mm/yyyy hh:mm:ss - text". The file's error when it cannot be opened.
    std::optional<QString> append(const QString& text) const;

private:
    QString folder_; // with a trailing '/'
};

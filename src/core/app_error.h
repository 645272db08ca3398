#pragma once

#include <QString>
#include <stdexcept>

// An error that a step does not handle itself; command handlers catch it and
// show it with the application's standard error display.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// A file could not be opened, written or replaced.
class FileError : public AppError {
public:
    using AppError::AppError;
};

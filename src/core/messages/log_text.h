#pragma once

#include "log_text.h"

#include <QString>

// One line for the system log, in the window's language and in English. The
// log is kept in the site's code page: a line that code page cannot hold is
// written in English instead of losing its letters.
struct LogText {
    QString text;
    QString english; // null: the line is the same in every language (names, numbers)

    LogText() = default;
    LogText(const QString& same) : text(same) {} // NOLINT: plain text is a line as it is
    LogText(const char16_t* same) : text(QString::fromUtf16(same)) {} // NOLINT
    LogText(QString translated, QString inEnglish) : text(std::move(translated)), english(std::move(inEnglish)) {}

    QString inEnglish() const { return english.isNull() ? text : english; }

    LogText operator+(const LogText& more) const {
        return {text + more.text, inEnglish() + more.inEnglish()};
    }
    LogText operator+(QChar c) const { return *this + LogText(QString(c)); }
};

#pragma once

#include "ansi_codec.h"

#include <QApplication>
#include <QValidator>

// Login names and passwords are kept in the site's code page: a character it
// cannot hold is refused as it is typed (with a beep), never stored as "?",
// which would also make different passwords equal.
class SiteTextValidator : public QValidator {
public:
    explicit SiteTextValidator(QObject* parent) : QValidator(parent) {}
    State validate(QString& input, int&) const override {
        const AnsiCodec& codec = AnsiCodec::site();
        for (QChar c : input) {
            if (!codec.canEncode(c)) {
                QApplication::beep();
                return Invalid;
            }
        }
        return Acceptable;
    }
};

#pragma once

#include "ansi_codec.h"

#include <QApplication>
#include <QValidator>
#include <functional>

// Texts are kept in a single-byte code page: a character it cannot hold is
// refused as it is typed or pasted (with a beep), never stored as "?".
class CodePageValidator : public QValidator {
public:
    // `codec` names the code page in force when the text is typed.
    CodePageValidator(QObject* parent, std::function<const AnsiCodec&()> codec)
        : QValidator(parent), codec_(std::move(codec)) {}
    State validate(QString& input, int&) const override {
        const AnsiCodec& codec = codec_();
        for (QChar c : input) {
            if (!codec.canEncode(c)) {
                QApplication::beep();
                return Invalid;
            }
        }
        return Acceptable;
    }

private:
    std::function<const AnsiCodec&()> codec_;
};

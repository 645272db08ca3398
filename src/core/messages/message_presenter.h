#pragma once

#include <QString>
#include <cstdint>

// Shows the program's modal message box; the core reaches the box only through this.
class MessagePresenter {
public:
    // Button results: Yes 6; OK and No 1; Cancel and the close box 2; 0 for an unknown layout.
    static constexpr int ResultYes = 6;
    static constexpr int ResultOk = 1;
    static constexpr int ResultNo = 1;
    static constexpr int ResultCancel = 2;

    // Style bytes as callers pass them; the high four bits carry a severity that changes nothing.
    static constexpr uint8_t StyleOk = 0x00;
    static constexpr uint8_t StyleYesNoCancel = 0x03;
    static constexpr uint8_t StyleYesNo = 0x04;
    static constexpr uint8_t StyleError = 0x10;
    static constexpr uint8_t StyleWarning = 0x30;

    virtual ~MessagePresenter() = default;
    virtual int ShowMessageBox(const QString& text, const QString& caption, uint8_t style) = 0;
    // The same box with a line under its buttons that says what the question is
    // about (which port, which file); a presenter without room for it leaves it out.
    virtual int ShowMessageBoxWithDetail(const QString& text, const QString& caption, uint8_t style,
                                         const QString& detail) {
        (void)detail;
        return ShowMessageBox(text, caption, style);
    }
};

/*
 * Prints message texts as lines and answers at once, without waiting for input.
 */
#include "console_presenter.h"

int ConsolePresenter::ShowMessageBox(const QString& text, const QString& caption, uint8_t style) {
    Q_UNUSED(caption);
    // The low four bits of style select the buttons; a question returns before its text is printed
    // or added to shown.
    const uint8_t buttons = style & 0x0F;
    if (buttons == StyleYesNo || buttons == StyleYesNoCancel)
        return ResultYes;
    shown << text;
    say(text);
    return ResultOk;
}

void ConsolePresenter::say(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

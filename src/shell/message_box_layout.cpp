/*
 * Turns a style byte into a row of buttons, a text into lines and a pressed button into a number.
 */
#include "message_box_layout.h"

MessageBoxLayout MessageBoxLayout::forStyle(uint8_t style) {
    MessageBoxLayout layout;
    layout.supported = true;
    // The low four bits choose the buttons: 0x24 gives 4, so Yes1 and No1.
    switch (style & 0x0F) {
    case 0:
        layout.buttons = {{OK, Msg::OkWord}};
        break;
    case 2:
        layout.buttons = {{Yes, Msg::AbortWord}, {No, Msg::RetryWord}, {Cancel, Msg::IgnoreWord}};
        break;
    case 3:
        layout.buttons = {{Yes, Msg::YesWord}, {No, Msg::NoWord}, {Cancel, Msg::CancelWord}};
        break;
    case 4:
        layout.buttons = {{Yes1, Msg::YesWord}, {No1, Msg::NoWord}};
        break;
    case 5:
        layout.buttons = {{Yes, Msg::RetryWord}, {Cancel, Msg::CancelWord}};
        break;
    default:
        // Styles 1 and 6 to 15 end here with no buttons, so check supported first.
        layout.supported = false;
        break;
    }
    return layout;
}

QStringList MessageBoxLayout::splitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    // "a\nb\n" gives two lines; an empty text keeps its one empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

int MessageBoxLayout::result(Button button) {
    switch (button) {
    case Yes:
    case Yes1:
        return 6;
    case Cancel:
        return 2;
    case No:
    case OK:
    case No1:
        return 1;
    }
    return 0;
}

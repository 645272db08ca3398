#include "message_box_layout.h"

MessageBoxLayout MessageBoxLayout::forStyle(uint8_t style) {
    MessageBoxLayout layout;
    layout.supported = true;
    switch (style & 0x0F) {
    case 0:
        layout.buttons = {{OK, 144}};
        break;
    case 2:
        layout.buttons = {{Yes, 145}, {No, 146}, {Cancel, 147}};
        break;
    case 3:
        layout.buttons = {{Yes, 141}, {No, 142}, {Cancel, 143}};
        break;
    case 4:
        layout.buttons = {{Yes1, 141}, {No1, 142}};
        break;
    case 5:
        layout.buttons = {{Yes, 146}, {Cancel, 143}};
        break;
    default:
        layout.supported = false;
        break;
    }
    return layout;
}

QStringList MessageBoxLayout::splitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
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

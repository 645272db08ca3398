#pragma once

#include "message_ids.h"

#include <QStringList>
#include <cstdint>
#include <vector>

// What the message box shows for a text and a style, worked out without a window.
struct MessageBoxLayout {
    enum Button { Yes, No, Cancel, OK, Yes1, No1 };
    struct Shown {
        Button button;
        MessageId captionMessage; // the message that gives its caption
    };

    bool supported = false;
    std::vector<Shown> buttons; // left to right

    static MessageBoxLayout forStyle(uint8_t style);
    // Lines at each line feed; an empty piece after the last line feed is no line.
    static QStringList splitLines(const QString& text);
    static int result(Button button);
};

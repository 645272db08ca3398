#pragma once

#include "controller_image.h"

#include <QString>

class AnsiCodec;

// Which slots the users table shows while the operator looks for someone:
// those whose code, description or shown device code holds the text (letter
// case ignored), and, when asked, only the slots in use. It only reads.
struct UsersFilter {
    QString text;
    bool usedOnly = false;

    bool active() const { return !text.trimmed().isEmpty() || usedOnly; }
    bool matches(const ControllerImage& image, int row, const AnsiCodec& codec) const;

    // A slot is in use when anything the table shows is set: the user, a door, a code, a device or a
    // description.
    static bool isUsed(const ControllerImage& image, int row);
};

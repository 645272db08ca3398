#pragma once

#include "controller_image.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class AnsiCodec;
class MessageTable;

// The users of an image as UTF-8 CSV with a header row: slot, user valid,
// door 1, door 2, user code, device valid, device type, device code,
// description. Flags are 1 or 0, the device type its number (1 access tag,
// 2 radio key), the device code its ten hexadecimal digits. Reading takes what
// spreadsheets write: a byte-order mark, CR LF, ";" or tab separators, quoted
// fields.
class UsersCsv {
public:
    // The used slots, in slot order; only those `include` takes (by row) when it is given.
    static QByteArray write(const ControllerImage& image, const AnsiCodec& codec,
                            const std::function<bool(int)>& include = {});

    struct Error {
        int line = 0; // 1 is the header
        QString text;
    };
    struct Result {
        std::vector<Error> errors;
        int rows = 0;          // slots the file sets
        ControllerImage image; // the image with them; only for a file without errors
    };
    // Checks every row, then applies them to a copy of `image`. Slots the file
    // does not list stay as they are; bytes no column names are kept.
    static Result read(const QByteArray& bytes, const ControllerImage& image, const AnsiCodec& codec,
                       const MessageTable& messages);

    static const QStringList& columns();
    // What the window and the command line say when a file with errors is refused.
    static QString refusal(size_t errors, const MessageTable& messages);
};

#pragma once

#include "controller_image.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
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
    // The used changes, in slot order; only those `include` takes (by row) when it is given.
    static QByteArray write(const ControllerImage& image, const AnsiCodec& codec,
                            const std::function<bool(int)>& include = {});

    struct Error {
        int line = 0; // 1 is the header
        QString text;
    };
    // Something the file may well mean otherwise than it says; the operator decides.
    struct Warning {
        enum Kind { ShortCode, DuplicateCode };
        Kind kind = ShortCode;
        int line = 0;
        int slot = 0;
        QString code;
        int digits = 0; // ShortCode: the code's digits and those most codes have
        int usualDigits = 0;
        int otherSlot = 0; // DuplicateCode: the other slot with this code
        QString text;      // in the message table's words
    };
    struct SlotChange {
        enum Kind { Added, Changed, Unchanged };
        int slot = 0;
        Kind kind = Unchanged;
    };
    struct Result {
        std::vector<Error> errors;
        std::vector<Warning> warnings;   // only for a file without errors
        std::vector<SlotChange> changes; // the file's changes in slot order, against the image before
        int rows = 0;                    // changes the file sets
        ControllerImage image;           // the image with them; only for a file without errors
        int count(SlotChange::Kind kind) const;
    };
    // Checks every row, then applies them to a copy of `image`. Slots the file
    // does not list stay as they are; bytes no column names are kept.
    static Result read(const QByteArray& bytes, const ControllerImage& image, const AnsiCodec& codec,
                       const MessageTable& messages);

    static const QStringList& columns();
    // What the window and the command line say when a file with errors is refused.
    static QString refusal(size_t errors, const MessageTable& messages);
    // The same for a file whose warnings were not accepted.
    static QString warnedRefusal(size_t warnings, const MessageTable& messages);
    // "Slots added: 1, changed: 2, unchanged: 3."
    static QString summary(const Result& result, const MessageTable& messages);
    // Each slot of the file and what the import does to it, in words.
    static QStringList slotLines(const Result& result, const MessageTable& messages);
};

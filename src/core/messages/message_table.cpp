/*
 * Looks up message texts by number and fills in their arguments. Each table object starts with a
 * copy of the built-in English rows, which setItems can replace, while the built-in list itself
 * stays as it is. That lets logText give the same message twice, once from the current table and
 * once in English. Lookups go through the one-argument MessageText, which throws for a number
 * outside the current list.
 */
#include "message_table.h"

// The base class keeps the readable text, and number_ keeps the bare number for handlers that need
// it.
MessageIndexError::MessageIndexError(int number)
    : std::out_of_range("message number " + std::to_string(number) + " is not in the message table"),
      number_(number) {}

MessageTable::MessageTable() : texts_(builtinTexts()) {}

QString MessageTable::MessageText(MessageId id) const {
    const int number = int(id);
    // Tested against the current list and not BuiltinCount: if setItems gave 600 rows, asking for
    // row 650 throws even though the English list has it.
    if (number < 0 || number >= texts_.size())
        throw MessageIndexError(number);
    return texts_.at(number);
}

QString MessageTable::MessageText(MessageId id, const QStringList& args) const {
    return fill(MessageText(id), args);
}

// Throws like MessageText when the current table lacks the row.
LogText MessageTable::logText(MessageId id, const QStringList& args) const {
    const int number = int(id);
    const QString shown = MessageText(id, args);
    const QStringList& english = builtinTexts();
    // A row beyond the built-in list has no English form, so the shown text serves for both.
    return {shown, number < english.size() ? fill(english.at(number), args) : shown};
}

// Goes through the text once from left to right and puts the next argument at each %s or %d. "From
// %d to %d" with "1" and "16" gives "From 1 to 16". Inserted arguments are not searched again, so
// a file name containing %s comes out unchanged.
QString MessageTable::fill(const QString& text, const QStringList& args) {
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // %s and %d are treated alike, as the arguments are already strings. A place without an
        // argument left, a % at the end of the text and a % before another letter are copied as
        // they stand; arguments without a place are dropped.
        const bool place = text[i] == u'%' && i + 1 < text.size() &&
                           (text[i + 1] == u's' || text[i + 1] == u'd') && next < args.size();
        if (place) {
            out += args[next++];
            // Skips the letter after the %, which belongs to the place just filled.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

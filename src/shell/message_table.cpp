/*
 * Looks up texts by number, starting from the built-in ones.
 */
#include "message_table.h"

MessageIndexError::MessageIndexError(int number)
    : std::out_of_range("message number " + std::to_string(number) + " is not in the message table"),
      number_(number) {}

MessageTable::MessageTable() : texts_(builtinTexts()) {}

QString MessageTable::MessageText(int number) const {
    // With 5 texts, 0 to 4 are valid; others throw.
    if (number < 0 || number >= texts_.size())
        throw MessageIndexError(number);
    return texts_.at(number);
}

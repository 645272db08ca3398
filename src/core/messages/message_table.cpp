#include "message_table.h"

MessageIndexError::MessageIndexError(int number)
    : std::out_of_range("message number " + std::to_string(number) + " is not in the message table"),
      number_(number) {}

MessageTable::MessageTable() : texts_(builtinTexts()) {}

QString MessageTable::MessageText(int number) const {
    if (number < 0 || number >= texts_.size())
        throw MessageIndexError(number);
    return texts_.at(number);
}

QString MessageTable::MessageText(int number, const QStringList& args) const {
    return fill(MessageText(number), args);
}

LogText MessageTable::logText(int number, const QStringList& args) const {
    const QString shown = MessageText(number, args);
    const QStringList& english = builtinTexts();
    return {shown, number < english.size() ? fill(english.at(number), args) : shown};
}

QString MessageTable::fill(const QString& text, const QStringList& args) {
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool place = text[i] == u'%' && i + 1 < text.size() &&
                           (text[i + 1] == u's' || text[i + 1] == u'd') && next < args.size();
        if (place) {
            out += args[next++];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

/*
 * Passes the list's reads and writes straight to the message table, so no second copy of the texts
 * is kept here.
 */
#include "message_list_holder.h"

#include "message_table.h"

MessageList::MessageList(MessageTable& messages, QObject* parent) : QObject(parent), messages_(messages) {
    setObjectName(QStringLiteral("MsgList"));
}

QStringList MessageList::Items() const {
    return messages_.items();
}

void MessageList::setItems(const QStringList& items) {
    // A table written before the later rows existed keeps them in English.
    QStringList texts = items;
    const QStringList& builtin = MessageTable::builtinTexts();
    // With 3 texts given and 5 built in, rows 3 and 4 are filled in.
    for (qsizetype i = texts.size(); i < builtin.size(); ++i)
        texts << builtin[i];
    messages_.setItems(texts);
}

MessageListHolder::MessageListHolder(MessageTable& messages, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("Utility"));
    // The holder is the parent and deletes the list.
    MsgList = new MessageList(messages, this);
}

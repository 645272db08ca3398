/*
 * Wraps a message table in two named QObjects; MessageList keeps no texts itself, so its reads and
 * writes go straight to the table.
 */
#include "tutility.h"

#include "message_table.h"

MessageList::MessageList(MessageTable& messages, QObject* parent) : QObject(parent), messages_(messages) {
    setObjectName(QStringLiteral("MsgList"));
}

QStringList MessageList::Items() const {
    return messages_.items();
}

void MessageList::setItems(const QStringList& items) {
    messages_.setItems(items);
}

TUtility::TUtility(MessageTable& messages, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("Utility"));
    MsgList = new MessageList(messages, this);
}

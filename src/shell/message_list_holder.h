#pragma once

#include <QObject>
#include <QStringList>

class MessageTable;

// The message table as a list control, so the text stores can hold it.
class MessageList : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
public:
    MessageList(MessageTable& messages, QObject* parent);
    QStringList Items() const;
    void setItems(const QStringList& items);

private:
    MessageTable& messages_; // the holder's table, made before the holder and destroyed after it
};

// The holder of the message table: its "MsgList.Items" are stored in section "MessageListHolder".
class MessageListHolder : public QObject {
    Q_OBJECT
public:
    explicit MessageListHolder(MessageTable& messages, QObject* parent = nullptr);
    MessageList* MsgList;
};

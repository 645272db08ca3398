#pragma once

#include "log_text.h"
#include "message_ids.h"

#include <QStringList>
#include <stdexcept>

// A message number outside the table; the caller's error handling sees it.
class MessageIndexError : public std::out_of_range {
public:
    explicit MessageIndexError(int number);
    int number() const { return number_; }

private:
    int number_;
};

// The numbered, translatable texts every run-time message comes from.
class MessageTable {
public:
    static constexpr int BuiltinCount = 693;

    MessageTable();

    // The current text of a row; nothing cached, so a replaced table is seen at once.
    QString MessageText(MessageId id) const;
    // The row with its %s and %d places filled in order.
    QString MessageText(MessageId id, const QStringList& args) const;

    // The same row for the system log: as shown, and as the English table has it.
    LogText logText(MessageId id, const QStringList& args = {}) const;

    const QStringList& items() const { return texts_; }
    // A restored or edited table replaces the whole list.
    void setItems(const QStringList& texts) { texts_ = texts; }

    static const QStringList& builtinTexts();

private:
    QStringList texts_;
    static QString fill(const QString& text, const QStringList& args);
};

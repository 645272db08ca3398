/*
 * Maps the document's text blocks to list entries and back.
 */
#include "tmemo.h"

#include <QTextBlock>

QStringList TMemo::lines() const {
    QStringList out;
    // An empty document still has one block, which would otherwise give a list of one empty
    // string.
    if (document()->isEmpty())
        return out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        out.append(b.text());
    return out;
}

void TMemo::setLines(const QStringList& lines) {
    setPlainText(lines.join(u'\n'));
}

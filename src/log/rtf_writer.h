#pragma once

#include <QByteArray>
#include <QStringList>

// A plain rich-text document: a bold heading, an empty line and the lines,
// one paragraph each. Text is written in the given 8-bit code page; what the
// code page cannot hold is written as a Unicode escape with '?' as fallback.
class RtfWriter {
public:
    static QByteArray document(const QString& heading, const QStringList& lines, int codePage = 1252);
    // One run of text, escaped as rich text requires.
    static QByteArray escape(const QString& text, int codePage = 1252);
};

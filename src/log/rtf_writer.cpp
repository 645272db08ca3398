/*
 * Builds a rich-text document as bytes: document() writes the header and paragraph marks and
 * passes the heading and each line through escape(), so that braces or backslashes in them are not
 * read as markup.
 */
#include "rtf_writer.h"

#include "ansi_codec.h"

QByteArray RtfWriter::escape(const QString& text, int codePage) {
    const AnsiCodec codec(codePage);
    QByteArray out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            // The space ends the control word and is not shown.
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            continue; // control characters have no place in a line
        } else {
            const QByteArray b = codec.encode(QString(c));
            // A lone '?' is taken to mean that the code page lacks the character; a real one went
            // through the ASCII branch above. In the escape below, units past U+7FFF turn
            // negative: U+FFFD gives -3.
            if (b.size() == 1 && b != "?") {
                out += "\\'" + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
            } else {
                // Signed 16-bit, as the format wants it; the reader skips the '?'.
                out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
            }
        }
    }
    return out;
}

QByteArray RtfWriter::document(const QString& heading, const QStringList& lines, int codePage) {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(codePage) +
                     "\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\uc1\r\n\\pard\\f0\\fs20\\b ";
    out += escape(heading, codePage);
    out += "\\b0\\par\r\n\\par\r\n";
    for (const QString& line : lines) {
        out += escape(line, codePage);
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

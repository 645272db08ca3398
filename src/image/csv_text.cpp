/*
 * Quotes single fields for writing, and splits whole texts in one pass that switches between plain
 * and quoted state. separatorOf reads the header line to find the separator that split needs.
 */
#include "csv_text.h"

namespace CsvText {

QString quoted(const QString& field) {
    // Outer blanks force quotes because split trims unquoted fields. The field say "hi" is written
    // as "say ""hi""".
    const bool needs = field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
                       field.contains(u'\r') || field != field.trimmed();
    if (!needs)
        return field;
    return u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

bool split(const QString& text, QChar separator, std::vector<Record>& out, int& badLine) {
    Record record;
    QString field;
    bool inQuotes = false, quotedField = false;
    int line = 1;
    record.line = 1;
    const auto endField = [&] {
        record.fields << (quotedField ? field : field.trimmed());
        field.clear();
        quotedField = false;
    };
    const auto endRecord = [&] {
        endField();
        // An empty line yields one empty field and is dropped; a line with just a separator yields
        // two and is kept.
        const bool blank = record.fields.size() == 1 && record.fields[0].isEmpty();
        if (!blank)
            out.push_back(record);
        // Runs before the caller counts the line break, hence line + 1.
        record = Record{line + 1, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                continue; // a line break inside a field is kept as LF, whoever wrote it
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only if nothing but blanks came before it; in 5" pipe it is
        // an ordinary character.
        if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            inQuotes = quotedField = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            continue; // the LF ends the record
        } else if (c == u'\n' || c == u'\r') {
            endRecord();
            ++line;
        } else {
            field += c;
        }
    }
    // Records finished before the open quote stay in out.
    if (inQuotes) {
        badLine = record.line;
        return false;
    }
    // Ends a last record that has no line break.
    if (!field.isEmpty() || !record.fields.isEmpty())
        endRecord();
    return true;
}

QChar separatorOf(const QString& text) {
    // Without a line feed indexOf gives -1, and left(-1) returns the whole text.
    const QString header = text.left(text.indexOf(u'\n'));
    return header.contains(u'\t') ? u'\t' : header.contains(u';') ? u';' : u',';
}

} // namespace CsvText

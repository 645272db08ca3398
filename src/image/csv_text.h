#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

// CSV as spreadsheets write and read it: fields quoted when they must be,
// quotes doubled, line breaks inside quoted fields.
namespace CsvText {

struct Record {
    int line = 0; // where it starts, from 1
    QStringList fields;
};

// A field as it goes into a file.
QString quoted(const QString& field);
// Splits CSV text into records; a quoted field may hold separators, quotes
// ("") and line breaks. False when a quote is never closed: `badLine` is where it opened.
bool split(const QString& text, QChar separator, std::vector<Record>& out, int& badLine);
// The separator a header line uses: tab, ';' or ','.
QChar separatorOf(const QString& text);

} // namespace CsvText

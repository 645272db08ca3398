#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

class QPagedPaintDevice;

// A printout laid out page by page: a title and labelled lines, tables whose
// heading row comes again on every page they run onto and whose rows are never
// split, text, and signature lines kept together at the end. Every page ends
// with its number and the number of pages.
class PrintedReport {
public:
    struct Table {
        QStringList headings; // none: no heading row
        QList<QStringList> rows;
        int wrapColumn = -1; // takes the width the others leave; -1 is the last column
    };

    explicit PrintedReport(QString title) : title_(std::move(title)) {}

    // "Label: value" lines under the title.
    void addLines(const QList<QPair<QString, QString>>& lines) { blocks_.push_back(Lines{lines}); }
    void addTable(const Table& table) { blocks_.push_back(table); }
    void addText(const QString& text) { blocks_.push_back(Text{text}); }
    // One line to sign and one to date for each name.
    void addSignatures(const QStringList& who, const QString& signature, const QString& date) {
        blocks_.push_back(Signatures{who, signature, date});
    }
    // The words at the foot of every page, "%1" the page and "%2" the pages.
    void setPageWords(const QString& words) { pageWords_ = words; }

    // Paints every page on a printer or PDF writer; returns how many pages.
    int print(QPagedPaintDevice& device) const;

private:
    struct Lines {
        QList<QPair<QString, QString>> lines;
    };
    struct Text {
        QString text;
    };
    struct Signatures {
        QStringList who;
        QString signature;
        QString date;
    };
    using Block = std::variant<Lines, Table, Text, Signatures>;

    QString title_;
    std::vector<Block> blocks_;
    QString pageWords_ = QStringLiteral("%1 / %2");
};

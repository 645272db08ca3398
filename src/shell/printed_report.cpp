/*
 * Lays a report out in full before painting it, because the foot of the first page already names
 * the number of pages. print() walks the blocks in the order they were added and turns each into
 * marks on a Layout, which keeps the current page and the height used so far; tables go through
 * columnWidths() and layOutTable(). Only then does a painter open the device and draw each page's
 * marks in the order they were made. Measuring and painting share the same fonts and device, so
 * heights worked out in the first pass hold in the second.
 */
#include "printed_report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

// One thing to paint on a page.
struct Mark {
    // Only Text uses the text, flags and font below; for Rule the rectangle's top left and bottom
    // right corners are the ends of a line.
    enum Kind { Text, Box, Shade, Rule } kind;
    QRectF rect;
    QString text;
    int flags = 0;
    int font = 0; // a Layout::Font
};

// Holds the pages and the position y_ on the last one. A caller measures, calls keep() or
// newPage() when the height does not fit, marks at y() and then moves down() by that height;
// mark() itself neither moves nor checks the room.
class Layout {
public:
    enum Font { Body, Bold, Title, Small };

    Layout(QPaintDevice& device, const QRectF& area) : device_(device), area_(area) {
        fonts_[Body].setPointSizeF(9);
        fonts_[Bold] = fonts_[Body];
        fonts_[Bold].setBold(true);
        fonts_[Title].setPointSizeF(14);
        fonts_[Title].setBold(true);
        fonts_[Small].setPointSizeF(8);
        line_ = metrics(Body).lineSpacing();
        pad_ = line_ / 4;
        // The foot of each page holds its number.
        bottom_ = area_.bottom() - metrics(Small).lineSpacing() * 2;
        // mark() writes to the last page, so one must exist before the first mark.
        newPage();
    }

    QFont font(int which) const { return fonts_[which]; }
    QFontMetricsF metrics(int which) const { return QFontMetricsF(fonts_[which], &device_); }
    qreal line() const { return line_; }
    qreal pad() const { return pad_; }
    qreal width() const { return area_.width(); }
    qreal left() const { return area_.left(); }
    qreal y() const { return y_; }
    void down(qreal by) { y_ += by; }
    qreal room() const { return bottom_ - y_; }
    bool atTop() const { return y_ == area_.top(); }
    void newPage() {
        pages.emplace_back();
        y_ = area_.top();
    }
    // Starts a new page unless `height` fits, or the page is still empty.
    void keep(qreal height) {
        if (height > room() && !atTop())
            newPage();
    }
    qreal textHeight(const QString& text, qreal width, int font) const {
        // The rectangle is 1e6 tall so that only the width limits the text; a width below 1 is
        // measured as 1. Empty text still gets the height of one line.
        const QRectF r =
            metrics(font).boundingRect(QRectF(0, 0, std::max(width, 1.0), 1e6), Qt::TextWordWrap, text);
        return std::max(r.height(), metrics(font).height());
    }
    void mark(Mark::Kind kind, const QRectF& rect, const QString& text = {}, int flags = 0, int font = Body) {
        pages.back().push_back({kind, rect, text, flags, font});
    }
    QRectF footer() const { return QRectF(area_.left(), bottom_, area_.width(), area_.bottom() - bottom_); }

    std::vector<std::vector<Mark>> pages;

private:
    QPaintDevice& device_; // the caller's device, painted while the layout lives
    QRectF area_;
    QFont fonts_[4];
    qreal line_ = 0;
    qreal pad_ = 0;
    qreal bottom_ = 0;
    qreal y_ = 0;
};

// The widths of a table's columns, the same on every page: each as wide as its
// widest text; the wrapping column takes what is left. When they cannot all
// fit, narrow columns keep their width and the wide ones share the rest.
std::vector<qreal> columnWidths(const Layout& layout, const PrintedReport::Table& table, int columns,
                                int wrap) {
    std::vector<qreal> natural(size_t(columns), 0);
    // A cell with line breaks needs only the width of its longest part, plus padding on both sides
    // and one unit to spare.
    const auto widen = [&](int c, const QString& text, int font) {
        qreal widest = 0;
        for (const QString& part : text.split(u'\n'))
            widest = std::max(widest, layout.metrics(font).horizontalAdvance(part));
        natural[size_t(c)] = std::max(natural[size_t(c)], widest + 2 * layout.pad() + 1);
    };
    for (int c = 0; c < table.headings.size(); ++c)
        widen(c, table.headings[c], Layout::Bold);
    for (const QStringList& row : table.rows)
        for (int c = 0; c < row.size(); ++c)
            widen(c, row[c], Layout::Body);

    const qreal total = layout.width();
    std::vector<qreal> widths = natural;
    qreal others = 0;
    for (int c = 0; c < columns; ++c)
        others += c == wrap ? 0 : natural[size_t(c)];
    // The wrapping column is content with a quarter of the width, or less if its text is shorter.
    // With 400 to share and natural widths 50, 80 and 300, the last one wrapping, 130 + 100 fits,
    // so it gets 400 - 130 = 270.
    const qreal leastForWrap = std::min(natural[size_t(wrap)], total / 4);
    if (others + leastForWrap <= total) {
        widths[size_t(wrap)] = total - others;
        return widths;
    }
    // Widths 50, 80, 200 and 300 do not fit in 400 with the last one wrapping: 330 + 100 is 430.
    // The even share is 100, so 50 and 80 stay and the other two split the remaining 270 by size
    // into 108 and 162. At least one column is over the share here, so wide is not zero.
    const qreal share = total / columns;
    qreal kept = 0, wide = 0;
    for (int c = 0; c < columns; ++c)
        (natural[size_t(c)] <= share ? kept : wide) += natural[size_t(c)];
    for (int c = 0; c < columns; ++c)
        if (natural[size_t(c)] > share)
            widths[size_t(c)] = (total - kept) * natural[size_t(c)] / wide;
    return widths;
}

void layOutTable(Layout& layout, const PrintedReport::Table& table) {
    int columns = int(table.headings.size());
    for (const QStringList& row : table.rows)
        columns = std::max(columns, int(row.size()));
    if (columns == 0)
        return;
    const int wrap = table.wrapColumn >= 0 && table.wrapColumn < columns ? table.wrapColumn : columns - 1;
    const std::vector<qreal> widths = columnWidths(layout, table, columns, wrap);
    // The tallest cell decides, measured at the column width less the padding that paintRow()
    // takes off again when it places the text.
    const auto height = [&](const QStringList& cells, int font) {
        qreal h = layout.metrics(font).height();
        for (int c = 0; c < cells.size(); ++c)
            h = std::max(h, layout.textHeight(cells[c], widths[size_t(c)] - 2 * layout.pad(), font));
        return h + 2 * layout.pad();
    };
    // Runs over all columns, not just the cells given, so a short row still gets its empty boxes;
    // value() returns an empty string past the end. The shade is marked before box and text, which
    // it would otherwise cover.
    const auto paintRow = [&](const QStringList& cells, qreal h, int font) {
        qreal x = layout.left();
        for (int c = 0; c < columns; ++c) {
            const QRectF cell(x, layout.y(), widths[size_t(c)], h);
            if (font == Layout::Bold)
                layout.mark(Mark::Shade, cell);
            layout.mark(Mark::Box, cell);
            layout.mark(Mark::Text, cell.adjusted(layout.pad(), layout.pad(), -layout.pad(), -layout.pad()),
                        cells.value(c), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, font);
            x += widths[size_t(c)];
        }
        layout.down(h);
    };
    const qreal headingHeight = table.headings.isEmpty() ? 0 : height(table.headings, Layout::Bold);
    const auto heading = [&] {
        if (!table.headings.isEmpty())
            paintRow(table.headings, headingHeight, Layout::Bold);
    };
    // The heading never stands alone at the foot of a page.
    layout.keep(headingHeight + (table.rows.isEmpty() ? 0 : height(table.rows.first(), Layout::Body)));
    heading();
    for (const QStringList& row : table.rows) {
        const qreal h = height(row, Layout::Body);
        if (h > layout.room()) {
            layout.newPage();
            heading();
        }
        paintRow(row, h, Layout::Body);
    }
    layout.down(layout.line());
}

} // namespace

int PrintedReport::print(QPagedPaintDevice& device) const {
    // The origin is zero, not the margin's offset, because painting on a paged device starts by
    // default at the corner of its printable area.
    const QRectF area(QPointF(0, 0),
                      device.pageLayout().paintRectPixels(device.logicalDpiX()).size().toSizeF());
    Layout layout(device, area);

    const qreal titleHeight = layout.textHeight(title_, layout.width(), Layout::Title);
    layout.mark(Mark::Text, QRectF(layout.left(), layout.y(), layout.width(), titleHeight), title_,
                Qt::TextWordWrap, Layout::Title);
    layout.down(titleHeight + layout.line() / 2);

    for (const Block& block : blocks_) {
        if (const auto* lines = std::get_if<Lines>(&block)) {
            qreal labelWidth = 0;
            for (const auto& [label, value] : lines->lines)
                labelWidth =
                    std::max(labelWidth, layout.metrics(Layout::Bold).horizontalAdvance(label + u':'));
            labelWidth += layout.pad() * 2;
            for (const auto& [label, value] : lines->lines) {
                const qreal h = layout.textHeight(value, layout.width() - labelWidth, Layout::Body);
                layout.keep(h);
                layout.mark(Mark::Text, QRectF(layout.left(), layout.y(), labelWidth, h), label + u':', 0,
                            Layout::Bold);
                layout.mark(Mark::Text,
                            QRectF(layout.left() + labelWidth, layout.y(), layout.width() - labelWidth, h),
                            value, Qt::TextWordWrap);
                layout.down(h);
            }
            layout.down(layout.line());
        } else if (const auto* table = std::get_if<Table>(&block)) {
            layOutTable(layout, *table);
        } else if (const auto* text = std::get_if<Text>(&block)) {
            const qreal h = layout.textHeight(text->text, layout.width(), Layout::Body);
            layout.keep(h);
            layout.mark(Mark::Text, QRectF(layout.left(), layout.y(), layout.width(), h), text->text,
                        Qt::TextWordWrap);
            layout.down(h + layout.line());
        } else if (const auto* signatures = std::get_if<Signatures>(&block)) {
            // Each: a name, then a line to sign and a line to date, with room to write.
            const qreal each = layout.line() * 4;
            // Four lines a name, two of them blank above it: three names need 12 lines of room, or
            // the whole group starts on a new page.
            layout.keep(each * signatures->who.size());
            const QFontMetricsF m = layout.metrics(Layout::Body);
            for (const QString& who : signatures->who) {
                layout.down(layout.line() * 2);
                const qreal base = layout.y() + m.ascent();
                const qreal nameWidth = layout.width() * 0.2;
                const qreal signWidth = layout.width() * 0.45;
                layout.mark(Mark::Text, QRectF(layout.left(), layout.y(), nameWidth, layout.line()), who, 0,
                            Layout::Bold);
                qreal x = layout.left() + nameWidth;
                for (const auto& [word, width] :
                     {std::pair{signatures->signature, signWidth},
                      std::pair{signatures->date, layout.width() - nameWidth - signWidth}}) {
                    const qreal wordWidth = m.horizontalAdvance(word + u':') + layout.pad();
                    layout.mark(Mark::Text, QRectF(x, layout.y(), wordWidth, layout.line()), word + u':');
                    // Both ends are at the baseline, so the rule lies level with the foot of the
                    // words. It stops four pads, one line height, short of the next part.
                    layout.mark(Mark::Rule, QRectF(QPointF(x + wordWidth, base),
                                                   QPointF(x + width - layout.pad() * 4, base)));
                    x += width;
                }
                layout.down(layout.line() * 2);
            }
        }
    }

    const int pages = int(layout.pages.size());
    QPainter painter;
    // 0 tells the caller that nothing was printed; a laid-out report has at least one page, so a
    // success is never 0.
    if (!painter.begin(&device))
        return 0;
    for (int p = 0; p < pages; ++p) {
        // Opening the painter already started the first page, so a new one is asked for from the
        // second on.
        if (p > 0)
            device.newPage();
        painter.setFont(layout.font(Layout::Small));
        // arg() fills the lowest numbered marker first, the page and then the total: the second
        // page of five reads 2 / 5 with the default words.
        painter.drawText(layout.footer(), Qt::AlignRight | Qt::AlignBottom,
                         QString(pageWords_).arg(p + 1).arg(pages));
        for (const Mark& mark : layout.pages[size_t(p)]) {
            switch (mark.kind) {
            case Mark::Text:
                painter.setFont(layout.font(mark.font));
                painter.drawText(mark.rect, mark.flags, mark.text);
                break;
            case Mark::Box:
                painter.setPen(QPen(Qt::black, 0));
                painter.drawRect(mark.rect);
                break;
            case Mark::Shade:
                painter.fillRect(mark.rect, QColor(230, 230, 230));
                break;
            case Mark::Rule:
                painter.setPen(QPen(Qt::black, 0));
                painter.drawLine(mark.rect.topLeft(), mark.rect.bottomRight());
                break;
            }
        }
    }
    painter.end();
    return pages;
}

#include "tovctable.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <algorithm>

TOvcTable::TOvcTable(const QString& name, QWidget* parent) : QTableView(parent) {
    setObjectName(name);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setWordWrap(false);
}

void TOvcTable::setColumnWidths(const QVector<int>& widths) {
    // Never narrower than the heading, whatever font the system gives us.
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, std::max(widths[c], horizontalHeader()->sectionSizeHint(c)));
    horizontalHeader()->setStretchLastSection(true);
}

void TOvcTable::Beep() {
    QApplication::beep();
    emit beeped();
}

void TOvcTable::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on the locked column picks the first real cell of that row.
    if (index.isValid() && index.column() == 0 && model() && model()->columnCount() > 1) {
        setCurrentIndex(index.sibling(index.row(), 1));
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

QModelIndex TOvcTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    // The locked column is never the current cell.
    if (next.isValid() && next.column() == 0 && model() && model()->columnCount() > 1)
        next = model()->index(next.row(), 1);
    return next;
}

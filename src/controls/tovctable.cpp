/*
 * Lays a second table view over the first column so that it stays put while the grid scrolls
 * sideways. Both views show the same model; signal connections and setRowHidden() keep row
 * heights, hidden rows, vertical scrolling and the first column's width in step. placeLocked()
 * fits the overlay to the grid again after resizes, geometry updates and changes of layout
 * direction. Presses on column 0, and cursor moves that would land there, go to column 1 of the
 * same row when the model has more than one column.
 */
#include "tovctable.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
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
    // Sideways by pixels, so that a cell can be brought out from under the locked column.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The locked column is a second view over the first column, laid on top, so
    // that it stays in place when the grid scrolls sideways.
    locked_ = new QTableView(this);
    locked_->setObjectName(name + QStringLiteral("Locked"));
    // The grid keeps the keyboard focus, so keys act on its current cell even after a click on the
    // overlay.
    locked_->setFocusPolicy(Qt::NoFocus);
    locked_->setSelectionMode(QAbstractItemView::NoSelection);
    locked_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    locked_->verticalHeader()->hide();
    // Copied after the grid's own row height is set above, so rows in the two views line up from
    // the start.
    locked_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    locked_->horizontalHeader()->setFont(bold);
    locked_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    locked_->horizontalHeader()->setHighlightSections(false);
    locked_->horizontalHeader()->setSectionsClickable(false);
    locked_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    locked_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    locked_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    locked_->setWordWrap(false);
    locked_->setFrameShape(QFrame::NoFrame);
    // A table view receives mouse and wheel events on its viewport, so the filter has to sit there
    // and not on the view itself.
    locked_->viewport()->installEventFilter(this);
    locked_->hide();
    viewport()->stackUnder(locked_);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column == 0) {
            locked_->setColumnWidth(0, size);
            placeLocked();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int, int size) {
        // Qt reports a row being hidden as a resize to 0; hiding is passed on by setRowHidden()
        // instead.
        if (size > 0)
            locked_->setRowHeight(row, size);
    });
    // The two scroll bars drive each other. This does not loop, because setValue() sends no signal
    // when the value is unchanged.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, locked_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(locked_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
}

void TOvcTable::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    locked_->setModel(model);
    if (!model)
        return;
    // Only the columns present at this call are hidden in the overlay, so the model should have
    // its columns before it is set.
    for (int c = 1; c < model->columnCount(); ++c)
        locked_->setColumnHidden(c, true);
    locked_->setColumnWidth(0, columnWidth(0));
    // With a single column there is nothing to scroll beneath the overlay, and the grid shows that
    // column itself.
    locked_->setVisible(model->columnCount() > 1);
    placeLocked();
}

void TOvcTable::setRowHidden(int row, bool hide) {
    QTableView::setRowHidden(row, hide);
    locked_->setRowHidden(row, hide);
}

// Widths apply in column order from 0. A width of 40 under a heading that needs 55 becomes 55,
// while 80 stays 80; the last visible column then stretches over any space left.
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

void TOvcTable::placeLocked() {
    // Over the first column, which stands at the right in a right-to-left language.
    const QRect view = viewport()->geometry();
    const int width = columnWidth(0);
    // QRect::right() is the last pixel inside, hence the + 1: a viewport from x = 1 to 200 with a
    // 60 pixel column puts the overlay at 141, covering 141 to 200.
    const int left = isRightToLeft() ? view.right() + 1 - width : view.left();
    const int header = horizontalHeader()->height();
    // The overlay starts one header height above the viewport, so its own heading covers the
    // grid's first heading and the rows below line up.
    locked_->setGeometry(left, view.top() - header, width, view.height() + header);
    locked_->horizontalHeader()->setFixedHeight(header);
}

bool TOvcTable::event(QEvent* event) {
    const bool done = QTableView::event(event);
    if (event->type() == QEvent::LayoutDirectionChange && locked_)
        placeLocked();
    return done;
}

void TOvcTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeLocked();
}

void TOvcTable::updateGeometries() {
    QTableView::updateGeometries();
    // locked_ is null until the constructor creates the overlay, and header changes made before
    // that may already lead here.
    if (locked_)
        placeLocked();
}

bool TOvcTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == locked_->viewport()) {
        const auto type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            // A press on the locked column picks the first real cell of that row.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = locked_->indexAt(mouse->position().toPoint());
            if (index.isValid() && model() && model()->columnCount() > 1)
                setCurrentIndex(index.sibling(index.row(), 1));
            // The overlay takes no focus itself, so a press on it has to give the focus to the
            // grid by hand.
            setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (type == QEvent::Wheel) {
            // The grid does the scrolling and the linked scroll bars move the overlay along; a
            // sideways wheel over the locked column works too.
            QApplication::sendEvent(viewport(), event);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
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

void TOvcTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    // A cell that would end up under the locked column is scrolled out from beneath it.
    if (index.isValid() && index.column() > 0) {
        // The largest scroll value that leaves the cell clear of the locked column. For a cell at
        // 250 and a locked width of 100 it is 150; at 200 the cell would start at 50, half hidden,
        // so the grid goes back to 150.
        const int furthest = horizontalHeader()->sectionPosition(index.column()) - columnWidth(0);
        if (horizontalScrollBar()->value() > furthest)
            horizontalScrollBar()->setValue(furthest);
    }
}

QModelIndex TOvcTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // The base class may choose column 0, for example on Home or on Left from column 1; the first
    // ends in column 1 and the second stays there.
    QModelIndex next = QTableView::moveCursor(action, modifiers);
    // The locked column is never the current cell.
    if (next.isValid() && next.column() == 0 && model() && model()->columnCount() > 1)
        next = model()->index(next.row(), 1);
    return next;
}

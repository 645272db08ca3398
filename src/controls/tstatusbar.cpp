/*
 * Builds a row of sunken text labels inside a status bar and gives access to them by index. The
 * constructor creates the labels in the order of the given widths, and that order is the index
 * used by panelText and setPanelText. Alignment is set once after construction and again when the
 * layout direction changes. Text that does not fit its panel is also offered as a tooltip.
 */
#include "tstatusbar.h"

#include <QEvent>
#include <QLabel>

TStatusBar::TStatusBar(const QString& name, QWidget* parent, const QVector<int>& panelWidths)
    : QStatusBar(parent) {
    setObjectName(name);
    setSizeGripEnabled(false);
    for (int i = 0; i < panelWidths.size(); ++i) {
        auto* panel = new QLabel(this);
        // Gives each panel a findable name: a bar named "Status" gets "StatusPanel0",
        // "StatusPanel1" and so on.
        panel->setObjectName(QStringLiteral("%1Panel%2").arg(name).arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Keeps markup characters in a text visible as typed; a label would otherwise try to
        // detect rich text.
        panel->setTextFormat(Qt::PlainText);
        // The last panel gets stretch 1 and the others 0, so spare width goes to the last one.
        // With widths 100, 60 and 40 the third panel grows.
        const bool last = i == panelWidths.size() - 1;
        // At least the design width; wider when the text needs it.
        panel->setMinimumWidth(panelWidths[i]);
        addWidget(panel, last ? 1 : 0);
        panels_.append(panel);
    }
    // Must follow the loop, because it walks the panels collected there.
    alignPanels();
}

// A switch between left-to-right and right-to-left needs new alignments, since alignPanels sets
// absolute ones that Qt does not mirror.
void TStatusBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange)
        alignPanels();
    QStatusBar::changeEvent(event);
}

void TStatusBar::alignPanels() {
    // AlignAbsolute below stops Qt from swapping left and right by itself, so the side is chosen
    // here from the widget's direction.
    const Qt::Alignment start = isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    for (QLabel* panel : std::as_const(panels_))
        panel->setAlignment(start | Qt::AlignAbsolute | Qt::AlignVCenter);
}

// An index outside the panels gives a null string instead of an error.
QString TStatusBar::panelText(int index) const {
    return index >= 0 && index < panels_.size() ? panels_[index]->text() : QString();
}

// An index outside the panels is ignored.
void TStatusBar::setPanelText(int index, const QString& text) {
    if (index < 0 || index >= panels_.size())
        return;
    QLabel* panel = panels_[index];
    panel->setText(text);
    // Words cut off at the window's edge can still be read on hovering.
    const bool cut = panel->fontMetrics().horizontalAdvance(text) > panel->contentsRect().width();
    panel->setToolTip(cut ? text : QString());
}

#include "tovcmeter.h"

#include <QPainter>
#include <cmath>

TOvcMeter::TOvcMeter(const QString& name, QWidget* parent) : QProgressBar(parent) {
    setObjectName(name);
    setRange(0, 100);
    setValue(0);
    // The percentage is drawn here, in two colours, over the bar the style draws.
    setTextVisible(false);
    setAlignment(Qt::AlignCenter);
    setFixedHeight(17);
    setUsedColor(Qt::red);
}

void TOvcMeter::setUsedColor(const QColor& color) {
    used_ = color;
    // Empty part in the button face, filled part in the chosen colour.
    setStyleSheet(
        QStringLiteral("QProgressBar { background: palette(button); border: 1px solid palette(mid); }"
                       "QProgressBar::chunk { background: %1; }")
            .arg(color.name()));
}

namespace {

// Relative luminance of a colour on the screen (sRGB).
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

QColor TOvcMeter::textOnFill() const {
    // Black or white, whichever stands out more from the fill.
    const double fill = luminance(used_);
    const double onWhite = 1.05 / (fill + 0.05);
    const double onBlack = (fill + 0.05) / 0.05;
    return onWhite >= onBlack ? QColor(Qt::white) : QColor(Qt::black);
}

QRect TOvcMeter::filledRect() const {
    const QRect inside = rect().adjusted(1, 1, -1, -1); // inside the border
    const int span = maximum() - minimum();
    const int filled = span > 0 ? int(qint64(inside.width()) * (value() - minimum()) / span) : 0;
    const bool fromRight = (layoutDirection() == Qt::RightToLeft) != invertedAppearance();
    return fromRight ? QRect(inside.right() - filled + 1, inside.top(), filled, inside.height())
                     : QRect(inside.left(), inside.top(), filled, inside.height());
}

void TOvcMeter::paintEvent(QPaintEvent* event) {
    QProgressBar::paintEvent(event);
    const QString shown = text();
    if (shown.isEmpty())
        return;
    QPainter painter(this);
    const QRect fill = filledRect();
    const QRegion rest = QRegion(rect()).subtracted(fill);
    painter.setClipRegion(rest);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, shown);
    painter.setClipRect(fill);
    painter.setPen(textOnFill());
    painter.drawText(rect(), Qt::AlignCenter, shown);
}

/*
 * Draws a small square light with a dark border, repainting on setLit() only when the state
 * changes.
 */
#include "tapdstatuslight.h"

#include <QPainter>

TApdStatusLight::TApdStatusLight(const QString& name, QWidget* parent, const QColor& litColor)
    : QWidget(parent), litColor_(litColor) {
    setObjectName(name);
    setFixedSize(13, 13);
}

void TApdStatusLight::setLit(bool lit) {
    if (lit_ == lit)
        return;
    lit_ = lit;
    update();
}

void TApdStatusLight::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Unlit is the button face.
    painter.fillRect(rect(), lit_ ? litColor_ : palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so 12 by 12
    // fills the 13 by 13 widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

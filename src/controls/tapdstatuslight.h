/*
 * Declares a widget that paints itself from two pieces of state: a lit colour taken at
 * construction and a flag, off at first, behind the Lit property.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A small lamp that shows one of two colours.
class TApdStatusLight : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Lit READ lit WRITE setLit)
public:
    TApdStatusLight(const QString& name, QWidget* parent, const QColor& litColor);

    bool lit() const { return lit_; }
    void setLit(bool lit);
    QColor litColor() const { return litColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor litColor_;
    bool lit_ = false;
};

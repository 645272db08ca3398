/*
 * A group box named at construction, whose Caption property maps to the box's title and whose Hint
 * maps to its tooltip.
 */
#pragma once

#include <QGroupBox>

class TGroupBox : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ title WRITE setTitle)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TGroupBox(const QString& name, QWidget* parent = nullptr, const QString& caption = {})
        : QGroupBox(caption, parent) {
        setObjectName(name);
    }
    int Tag = 0;
};

/*
 * A tab widget named at construction that offers its tooltip as Hint and carries an integer Tag.
 */
#pragma once

#include <QTabWidget>

class TPageControl : public QTabWidget {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TPageControl(const QString& name, QWidget* parent = nullptr) : QTabWidget(parent) {
        setObjectName(name);
    }
    int Tag = 0;
};

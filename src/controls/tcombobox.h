/*
 * A combo box that takes its object name at construction and offers its tooltip as Hint.
 */
#pragma once

#include <QComboBox>

class TComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TComboBox(const QString& name, QWidget* parent = nullptr) : QComboBox(parent) {
        setObjectName(name);
    }
    int Tag = 0;
};

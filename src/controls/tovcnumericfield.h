#pragma once

#include <QLineEdit>

// A numeric entry field; here only the log limits use it, hidden.
class TOvcNumericField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TOvcNumericField(const QString& name, QWidget* parent = nullptr) : QLineEdit(parent) {
        setObjectName(name);
        setValidator(nullptr);
    }
    int Tag = 0;
};

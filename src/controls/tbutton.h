#pragma once

#include <QPushButton>

class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TButton(const QString& name, QWidget* parent = nullptr, const QString& caption = {})
        : QPushButton(caption, parent) {
        setObjectName(name);
        setAutoDefault(false);
    }
    int Tag = 0;
};

#pragma once

#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TLabel(const QString& name, QWidget* parent = nullptr, const QString& caption = {})
        : QLabel(caption, parent) {
        setObjectName(name);
    }
    int Tag = 0;
};

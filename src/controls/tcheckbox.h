/*
 * A check box named at construction that exposes its text, tooltip and tick under the property
 * names Caption, Hint and Checked.
 */
#pragma once

#include <QCheckBox>

class TCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TCheckBox(const QString& name, QWidget* parent = nullptr, const QString& caption = {})
        : QCheckBox(caption, parent) {
        setObjectName(name);
    }
    int Tag = 0;
};

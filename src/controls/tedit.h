/*
 * A line edit named at construction that takes optional starting text and exposes its content and
 * tooltip as Text and Hint.
 */
#pragma once

#include <QLineEdit>

class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TEdit(const QString& name, QWidget* parent = nullptr, const QString& text = {})
        : QLineEdit(text, parent) {
        setObjectName(name);
    }
    int Tag = 0;
};

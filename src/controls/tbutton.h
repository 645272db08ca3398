/*
 * A push button that takes its object name at construction and exposes its text and tooltip as
 * Caption and Hint.
 */
#pragma once

#include <QKeyEvent>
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
        // Qt makes buttons in a dialog auto-default; left on, Enter in another field could press
        // this one.
        setAutoDefault(false);
    }
    int Tag = 0;

protected:
    // Enter on a focused button presses it, as Space does.
    void keyPressEvent(QKeyEvent* event) override {
        // The keypad's Enter carries KeypadModifier, so that flag is masked out; Ctrl+Enter still
        // goes to the base class.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

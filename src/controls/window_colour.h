#pragma once

#include <QWidget>

// Dialogs take the current background colour of the main window when shown.
inline void applyWindowColour(QWidget* target, const QWidget* source) {
    if (!source)
        return;
    QPalette p = target->palette();
    p.setColor(QPalette::Window, source->palette().color(QPalette::Window));
    target->setPalette(p);
}

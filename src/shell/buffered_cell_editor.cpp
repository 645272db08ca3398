#include "buffered_cell_editor.h"

#include <QKeyEvent>

namespace {
bool isEnter(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
} // namespace

BufferedCellEditor::BufferedCellEditor(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    setFrame(false);
    setAcceptDrops(false);
}

void BufferedCellEditor::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (finished)
        return;
    if (isEnter(event)) {
        if (OnEnter)
            OnEnter();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Backspace:
        if (OnKeyPress)
            OnKeyPress(QChar(8));
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || !typed[0].isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return; // no other editing: the buffer is the truth
    if (OnKeyPress)
        for (QChar c : typed)
            OnKeyPress(c);
}

void BufferedCellEditor::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (finished || event->isAutoRepeat() || !isEnter(event))
        return;
    if (OnEnter)
        OnEnter();
}

void BufferedCellEditor::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

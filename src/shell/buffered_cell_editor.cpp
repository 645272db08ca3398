/*
 * Turns keyboard, paste, input-method and mouse input into OnKeyPress and OnEnter callbacks
 * instead of editing its own text. The handlers do not call QLineEdit's versions, so the owner
 * must update the shown text. Once finished is set, no more callbacks are started.
 */
#include "buffered_cell_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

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
    // Tested before the Control check below, which would otherwise discard the shortcut.
    if (event->matches(QKeySequence::Paste)) {
        feed(QGuiApplication::clipboard()->text());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Backspace and Delete reach the owner as characters 8 and 127.
        if (OnKeyPress)
            OnKeyPress(QChar(8));
        return;
    case Qt::Key_Delete:
        if (OnKeyPress)
            OnKeyPress(QChar(127));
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
    // Swallows one Enter release and then resets itself; later releases call OnEnter again, as
    // presses do.
    if (ignoreEnterRelease) {
        ignoreEnterRelease = false;
        return;
    }
    if (OnEnter)
        OnEnter();
}

void BufferedCellEditor::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
}

// Unprintable characters are dropped, so a pasted line break cannot act as Enter.
void BufferedCellEditor::feed(const QString& text) {
    if (finished || !OnKeyPress)
        return;
    for (QChar c : text) {
        if (c.isPrint())
            OnKeyPress(c);
    }
}

void BufferedCellEditor::inputMethodEvent(QInputMethodEvent* event) {
    // Only composed text counts; what is still being composed is not shown.
    event->accept();
    feed(event->commitString());
}

// The left button only gives focus; it neither moves the cursor nor selects text.
void BufferedCellEditor::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
}

void BufferedCellEditor::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The X11 middle-click paste of the selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection())
        feed(QGuiApplication::clipboard()->text(QClipboard::Selection));
}

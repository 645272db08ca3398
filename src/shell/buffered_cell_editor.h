#pragma once

#include <QLineEdit>
#include <functional>

// A grid cell editor whose typed characters go to an edit buffer; it shows what
// the buffer holds, which is what the edit will store. Every way text comes in
// (keys, paste, a middle-click paste, an input method) goes through the buffer,
// at the end: the caret does not move. Enter runs on key-down and again on key-up.
class BufferedCellEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit BufferedCellEditor(const QString& name, QWidget* parent);

    // Backspace arrives as character 8, Delete as 127. Pasted, dropped and
    // composed text arrives here too, a character at a time.
    std::function<void(QChar key)> OnKeyPress;
    std::function<void()> OnEnter;

    // Set once the edit has ended; later key events are ignored.
    bool finished = false;
    // Set when an Enter was refused on key-down: its own key-up must not end the edit.
    bool ignoreEnterRelease = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void feed(const QString& text);
};

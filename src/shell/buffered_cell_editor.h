#pragma once

#include <QLineEdit>
#include <functional>

// A grid cell editor whose typed characters go to an edit buffer; it shows what
// the buffer holds, which is what the edit will store. Enter runs on key-down
// and again on key-up.
class BufferedCellEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit BufferedCellEditor(const QString& name, QWidget* parent);

    std::function<void(QChar key)> OnKeyPress; // Backspace arrives as character 8
    std::function<void()> OnEnter;

    // Set once the edit has ended; later key events are ignored.
    bool finished = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

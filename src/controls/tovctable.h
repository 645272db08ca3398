#pragma once

#include <QTableView>

// A grid with a bold, centred heading row and a locked first column that is
// never selected. One cell is current at a time.
class TOvcTable : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
public:
    explicit TOvcTable(const QString& name, QWidget* parent = nullptr);

    void setColumnWidths(const QVector<int>& widths);

    // Refused keystrokes only beep.
    void Beep();

signals:
    void beeped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

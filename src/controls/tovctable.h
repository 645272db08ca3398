#pragma once

#include <QTableView>

// A grid with a bold, centred heading row and a locked first column that is
// never selected and stays in view when the grid scrolls sideways. One cell is
// current at a time.
class TOvcTable : public QTableView {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
public:
    explicit TOvcTable(const QString& name, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void setColumnWidths(const QVector<int>& widths);
    // Hides the row in the locked column too.
    void setRowHidden(int row, bool hide);
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // The view that shows the locked column above the grid.
    QTableView* lockedView() const { return locked_; }

    // Refused keystrokes only beep.
    void Beep();

signals:
    void beeped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void placeLocked();

    QTableView* locked_ = nullptr;
};

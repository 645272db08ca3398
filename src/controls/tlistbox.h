#pragma once

#include <QApplication>
#include <QListWidget>

// A list of text lines; `Items` is the whole list at once.
class TListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TListBox(const QString& name, QWidget* parent = nullptr) : QListWidget(parent) {
        setObjectName(name);
    }
    QStringList Items() const {
        QStringList out;
        for (int i = 0; i < count(); ++i)
            out << item(i)->text();
        return out;
    }
    void setItems(const QStringList& lines) {
        clear();
        addItems(lines);
    }
    // Moves the selection one entry up (-1) or down (+1); at either end it only beeps.
    bool stepSelection(int delta) {
        const int next = currentRow() + delta;
        if (next < 0 || next >= count()) {
            QApplication::beep();
            return false;
        }
        setCurrentRow(next);
        return true;
    }
    int Tag = 0;
};

#pragma once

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
    int Tag = 0;
};

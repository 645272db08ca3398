#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

// A status bar with fixed-width text panels; the last panel takes the rest.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    TStatusBar(const QString& name, QWidget* parent, const QVector<int>& panelWidths);

    int panelCount() const { return int(panels_.size()); }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);

private:
    QVector<QLabel*> panels_;
};

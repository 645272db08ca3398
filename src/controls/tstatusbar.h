#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;

// A status bar with fixed-width text panels; the last panel takes the rest.
class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    TStatusBar(const QString& name, QWidget* parent, const QVector<int>& panelWidths);

    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    // A panel's text starts where the reader starts, whatever script it is in
    // (a plain label follows its text, so numbers would stay at the left).
    void alignPanels();
    QVector<QLabel*> panels_;
};

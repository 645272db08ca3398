#pragma once

#include <QColor>
#include <QProgressBar>

// A progress meter that shows its percentage as text and fills in one colour;
// the text changes colour where the fill lies under it.
class TOvcMeter : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(int Percent READ value WRITE setPercent)
    Q_PROPERTY(QColor UsedColor READ usedColor WRITE setUsedColor)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
public:
    explicit TOvcMeter(const QString& name, QWidget* parent = nullptr);

    void setPercent(int percent) { setValue(percent); }
    QColor usedColor() const { return used_; }
    void setUsedColor(const QColor& color);

    // The percentage's colour where the bar is filled, so that it reads on the fill.
    QColor textOnFill() const;
    // The filled part, inside the border.
    QRect filledRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor used_;
};

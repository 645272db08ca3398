#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

// A raised panel whose caption is drawn centred; children are laid out by the owner.
class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TPanel(const QString& name, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor color() const;
    void setColor(const QColor& color);

    int Tag = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

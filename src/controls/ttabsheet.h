#pragma once

#include <QWidget>

class TPageControl;

// One page of a TPageControl; its caption is the tab's text.
class TTabSheet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    TTabSheet(const QString& name, TPageControl* pages, const QString& caption);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    int Tag = 0;

private:
    TPageControl* pages_; // the page control that holds this page and deletes it with itself
    QString caption_;
};

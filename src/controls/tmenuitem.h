#pragma once

#include <QAction>

class QMenu;

// A menu item; one with children carries its own submenu. Radio items with the
// same GroupIndex under one parent untick each other.
class TMenuItem : public QAction {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ statusTip WRITE setStatusTip)
    Q_PROPERTY(int Tag MEMBER Tag)
    Q_PROPERTY(bool Checked READ isChecked WRITE Check)
public:
    TMenuItem(const QString& name, const QString& caption, QObject* parent);

    // Turns this item into a submenu holder and returns the submenu.
    QMenu* subMenu();
    TMenuItem* addItem(const QString& name, const QString& caption, int tag = 0);
    void addSeparator(const QString& name);

    // A separator keeps its stored caption ("-") for the text files but shows no text.
    QString caption() const { return isSeparator() ? separatorCaption_ : shownOver_ ? caption_ : text(); }
    void setCaption(const QString& caption);
    // Words shown for now in place of the caption, which stays what the text
    // files read and write; an empty text shows the caption again.
    void showText(const QString& text);

    // Whether the item may be used; kept apart from visibility, since Qt
    // reports hidden actions as disabled.
    void setUsable(bool enabled);
    bool usable() const { return enabled_; }

    void setRadio(int groupIndex);
    void Check(bool checked);

    int Tag = 0;
    int GroupIndex = 0;
    bool RadioItem = false;

private:
    QMenu* menu_ = nullptr;
    bool enabled_ = true;
    QString separatorCaption_;
    QString caption_; // while shownOver_
    bool shownOver_ = false;
};

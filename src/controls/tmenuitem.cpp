/*
 * Builds menu trees out of actions: an item creates its submenu on first need and adds further
 * items and separators to it as its own child objects. An item's text can be covered for a time by
 * other words. Its caption is then kept aside, and reads and writes of the caption go to that copy
 * until the cover is lifted.
 */
#include "tmenuitem.h"

#include <QMenu>

TMenuItem::TMenuItem(const QString& name, const QString& caption, QObject* parent)
    : QAction(caption, parent) {
    setObjectName(name);
}

QMenu* TMenuItem::subMenu() {
    if (!menu_) {
        menu_ = new QMenu(text());
        menu_->setObjectName(objectName() + QStringLiteral("Menu"));
        connect(this, &QAction::changed, menu_, [this] { menu_->setTitle(text()); });
        // The menu has no parent, since QMenu takes only a widget and an action is none; this
        // connection frees it with the item.
        connect(this, &QObject::destroyed, menu_, &QObject::deleteLater);
        setMenu(menu_);
    }
    return menu_;
}

TMenuItem* TMenuItem::addItem(const QString& name, const QString& caption, int tag) {
    auto* item = new TMenuItem(name, caption, this);
    item->Tag = tag;
    subMenu()->addAction(item);
    return item;
}

void TMenuItem::addSeparator(const QString& name) {
    auto* separator = new TMenuItem(name, QString(), this);
    separator->setSeparator(true);
    separator->separatorCaption_ = QStringLiteral("-");
    subMenu()->addAction(separator);
}

void TMenuItem::setCaption(const QString& caption) {
    if (isSeparator())
        separatorCaption_ = caption;
    else if (shownOver_)
        caption_ = caption;
    else
        setText(caption);
}

void TMenuItem::showText(const QString& text) {
    if (text.isEmpty()) {
        if (shownOver_) {
            shownOver_ = false;
            setText(caption_);
        }
        return;
    }
    // Only the first call saves the caption; saving again on a second call would overwrite it with
    // the temporary words.
    if (!shownOver_) {
        caption_ = this->text();
        shownOver_ = true;
    }
    setText(text);
}

void TMenuItem::setUsable(bool enabled) {
    enabled_ = enabled;
    setEnabled(enabled);
}

void TMenuItem::setRadio(int groupIndex) {
    RadioItem = true;
    GroupIndex = groupIndex;
    setCheckable(true);
}

void TMenuItem::Check(bool checked) {
    // Only ticking touches the siblings; unticking a radio item may leave its group with none
    // ticked.
    if (checked && RadioItem && parent()) {
        for (auto* sibling : parent()->findChildren<TMenuItem*>(Qt::FindDirectChildrenOnly))
            if (sibling != this && sibling->RadioItem && sibling->GroupIndex == GroupIndex)
                sibling->setChecked(false);
    }
    setCheckable(true);
    setChecked(checked);
}

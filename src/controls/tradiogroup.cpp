/*
 * Shows a list of strings as radio buttons in a group box and reports the selected index. The
 * index of a string is also its button's id in the button group, and the selection is read from
 * that group rather than kept in a field. Clicks reach itemIndexChanged through the group's
 * idClicked, while setItemIndex emits it directly. setItems rebuilds the buttons and then goes
 * through setItemIndex to bring the selection back within the new list.
 */
#include "tradiogroup.h"

#include "item_index.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

TRadioGroup::TRadioGroup(const QString& name, QWidget* parent, const QString& caption)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
    setObjectName(name);
    // idClicked comes from user clicks and not from setChecked, so this connection does not double
    // the signal that setItemIndex emits itself.
    connect(group_, &QButtonGroup::idClicked, this, &TRadioGroup::itemIndexChanged);
}

void TRadioGroup::setItems(const QStringList& items) {
    // Read before the buttons go: once the checked one is deleted, checkedId() gives -1.
    const int keep = itemIndex();
    // buttons() returns a list of its own, so the group can shrink while the loop runs.
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    items_ = items;
    for (int i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(items_[i], this);
        // The id must equal the position in items_, since itemIndex(), button() and setItemIndex()
        // use one as the other.
        group_->addButton(b, i);
        layout_->addWidget(b);
    }
    // No new button is checked yet, so a kept index of 0 or more is set and announced again, even
    // when its number is unchanged. If 4 was selected and two items remain, the clamp selects 1.
    setItemIndex(keep);
}

int TRadioGroup::itemIndex() const {
    // checkedId() is -1 when no button is checked, which matches the value used for no selection.
    return group_->checkedId();
}

QRadioButton* TRadioGroup::button(int index) const {
    // An index without a button gives null, which the cast passes on, so callers must test the
    // result.
    return qobject_cast<QRadioButton*>(group_->button(index));
}

void TRadioGroup::setItemIndex(int index) {
    // With an empty list both limits are -1, so any index becomes -1 and the button lookup below
    // is not reached.
    index = clampItemIndex(index, int(items_.size()));
    if (index == itemIndex())
        return;
    if (index < 0) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // the moment and put back afterwards.
        group_->setExclusive(false);
        if (auto* b = group_->checkedButton())
            b->setChecked(false);
        group_->setExclusive(true);
    } else {
        // The clamp and the ids given in setItems ensure that a button exists for this index.
        group_->button(index)->setChecked(true);
    }
    emit itemIndexChanged(index);
}

#include "tspeedbutton.h"

TSpeedButton::TSpeedButton(const QString& name, QWidget* parent, const QString& caption, int groupIndex,
                           bool allowAllUp)
    : QToolButton(parent), GroupIndex(groupIndex), AllowAllUp(allowAllUp) {
    setObjectName(name);
    setText(caption);
    setCheckable(groupIndex != 0);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TSpeedButton::setDown(bool down) {
    if (down && GroupIndex != 0 && parentWidget()) {
        for (auto* other : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly)) {
            if (other != this && other->GroupIndex == GroupIndex)
                other->setChecked(false);
        }
    }
    setChecked(down);
}

void TSpeedButton::nextCheckState() {
    if (isChecked()) {
        if (AllowAllUp)
            setChecked(false);
        return;
    }
    setDown(true);
}

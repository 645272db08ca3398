/*
 * Keeps grouped buttons exclusive without a button group: a button that goes down looks for
 * siblings with its GroupIndex and puts them up. A user's click runs nextCheckState, while program
 * code uses setDown; both raise a flag so that the toggled handler stays quiet. A toggle with
 * neither flag set is turned into a clicked signal by that handler. The hint functions add the
 * reason for being disabled to the tooltip without changing the stored tooltip.
 */
#include "tspeedbutton.h"

#include <QHelpEvent>
#include <QToolTip>

// A button with groupIndex 0 is not checkable and works as a plain push button: setChecked has no
// effect on it.
TSpeedButton::TSpeedButton(const QString& name, QWidget* parent, const QString& caption, int groupIndex,
                           bool allowAllUp)
    : QToolButton(parent), GroupIndex(groupIndex), AllowAllUp(allowAllUp) {
    setObjectName(name);
    setText(caption);
    setCheckable(groupIndex != 0);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Connected first, so the click's own state change is over before any handler runs.
    connect(this, &QAbstractButton::clicked, this, [this] { inClick_ = false; });
    // During a click Qt emits clicked itself after nextCheckState, and setDown is meant to be
    // silent, so both are left out here. What remains, such as a direct setChecked(true), puts the
    // group's other buttons up first and is then announced as a click.
    connect(this, &QAbstractButton::toggled, this, [this](bool down) {
        if (inClick_ || settingDown_)
            return;
        if (down)
            putOthersUp();
        emit clicked(down);
    });
}

// Puts the siblings up through their setDown, so their own handlers see settingDown_ and emit no
// clicked signal. Needs a parent widget, since the group is found among the parent's direct
// children.
void TSpeedButton::putOthersUp() {
    if (GroupIndex == 0 || !parentWidget())
        return;
    for (auto* other : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly)) {
        if (other != this && other->GroupIndex == GroupIndex)
            other->setDown(false);
    }
}

// Changes the state without a clicked signal. The toggled signal is still emitted, but the handler
// in the constructor ignores it while settingDown_ is true.
void TSpeedButton::setDown(bool down) {
    settingDown_ = true;
    // The others go up before this one goes down, so two buttons of the group are not down at the
    // same time.
    if (down)
        putOthersUp();
    setChecked(down);
    settingDown_ = false;
}

// Called by Qt in the middle of a click, before it emits clicked. Example: A and B share
// GroupIndex 1 and A is down; a click on B runs setDown(true), which puts A up and B down, and
// then clicked follows once, from B.
void TSpeedButton::nextCheckState() {
    // Stays set until clicked arrives. The setChecked(false) below does not pass through setDown,
    // so without this flag the toggled handler would emit a second clicked.
    inClick_ = true;
    if (isChecked()) {
        if (AllowAllUp)
            setChecked(false);
        // Without AllowAllUp a click on the down button leaves it down; Qt still emits clicked for
        // it.
        return;
    }
    setDown(true);
}

QString TSpeedButton::shownHint() const {
    // An enabled button shows its plain tooltip even if a reason is still stored.
    if (isEnabled() || disabledReason_.isEmpty())
        return toolTip();
    // With both texts present they stand on two lines, the tooltip first; an empty tooltip gives
    // the reason alone, with no blank line above it.
    return toolTip().isEmpty() ? disabledReason_ : toolTip() + u'\n' + disabledReason_;
}

bool TSpeedButton::event(QEvent* event) {
    // The default handling shows toolTip() alone, so a disabled button with a reason shows its
    // combined text here and ends the event.
    if (event->type() == QEvent::ToolTip && !isEnabled() && !disabledReason_.isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shownHint(), this);
        return true;
    }
    return QToolButton::event(event);
}

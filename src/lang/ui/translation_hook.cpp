/*
 * Catches Shift plus the right mouse button on bound widgets and passes the widget to be edited to
 * the translate callback. Other events go on to the widget untouched.
 */
#include "translation_hook.h"

#include <QHash>
#include <QMouseEvent>
#include <QWidget>

TranslationHook::TranslationHook(QWidget* form, bool passForm, std::function<bool()> allowed,
                                 Translate translate)
    : QObject(form), form_(form), passForm_(passForm), allowed_(std::move(allowed)),
      translate_(std::move(translate)) {}

// The table is keyed by the widget that receives the events, so binding the same one again
// replaces its target.
void TranslationHook::bind(QWidget* target, QWidget* source) {
    QWidget* watched = source ? source : target;
    targets_.insert(watched, target);
    watched->installEventFilter(this);
}

bool TranslationHook::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool menu = event->type() == QEvent::ContextMenu;
    if (!press && !menu)
        return false;
    const Qt::KeyboardModifiers mods = press ? static_cast<QMouseEvent*>(event)->modifiers()
                                             : static_cast<QContextMenuEvent*>(event)->modifiers();
    if (!(mods & Qt::ShiftModifier))
        return false;
    if (press && static_cast<QMouseEvent*>(event)->button() != Qt::RightButton)
        return false;
    // Asked at each press, so a change of permission takes effect at once.
    if (!allowed_ || !allowed_())
        return false;
    if (menu)
        return true; // the press has done the work; no context menu after it
    // The pointer turns null if the target has been destroyed; the press is then consumed without
    // a call.
    const QPointer<QWidget> target = targets_.value(watched);
    if (target && translate_)
        translate_(target, passForm_ ? form_.data() : nullptr);
    return true;
}

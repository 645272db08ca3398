#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Runs `act` once `window` is showing and active, so focus moves inside it
// really happen (modal dialogs let events run while they fill themselves).
// Gives up quietly when the window goes away first. The returned poll may be
// deleted by a caller that expected the window and no longer does.
inline QPointer<QTimer> whenVisible(QWidget* window, std::function<void()> act) {
    auto* poll = new QTimer;
    QPointer<QWidget> target(window);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, target, act, tries] {
        if (target && !target->isVisible())
            return;
        if (target && !target->isActiveWindow() && ++*tries < 200) {
            target->activateWindow();
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (target)
            act();
    });
    poll->start(5);
    return poll;
}

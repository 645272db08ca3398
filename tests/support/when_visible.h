#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

// Runs `act` once `window` is showing (modal dialogs let events run while they fill themselves).
inline void whenVisible(QWidget* window, std::function<void()> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, window, act] {
        if (!window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act();
    });
    poll->start(5);
}

#pragma once

// Waiting in tests without the 10 ms sleeps of QTest::qWaitFor, which would
// slow every exchange of the serial link.
#include <QEventLoop>
#include <QTimer>

template <typename Pred> bool waitUntil(Pred done, int timeoutMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

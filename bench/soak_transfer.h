#pragma once

// One round of a link soak: random line faults, then an upload of random
// controller memory (even rounds) or a download of a random image (odd rounds).
#include "../tests/link/engine_watch.h"
#include "../tests/link/fake_link.h"
#include "controller_image.h"
#include "controller_simulator.h"
#include "transfer_engine.h"

#include <QRandomGenerator>

inline ControllerSimulator::Faults randomLineFaults(QRandomGenerator& random, int delayMs) {
    ControllerSimulator::Faults f;
    f.drop = random.bounded(0.15);
    f.corrupt = random.bounded(0.10);
    f.stray = random.bounded(0.10);
    f.delay = random.bounded(0.03);
    f.duplicate = random.bounded(0.03);
    f.delayMs = delayMs;
    return f;
}

// Starts round n and returns the button that stays down while it runs.
inline int startRandomTransfer(long long n, QRandomGenerator& random, ControllerSimulator& sim,
                               ControllerImage& image, EngineWatch& controls) {
    const bool upload = n % 2 == 0;
    const int button = upload ? EngineWatch::Upload : EngineWatch::Download;
    if (upload) {
        for (auto& b : sim.memory)
            b = uint8_t(random.bounded(256));
    } else {
        for (int i = 0; i < ControllerImage::Size; ++i)
            image.bytes()[size_t(i)] = uint8_t(random.bounded(256));
    }
    controls.press(button);
    return button;
}

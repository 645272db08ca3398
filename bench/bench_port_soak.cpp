// A soak of the real serial adapter: uploads and downloads against the
// simulator on a pseudo-terminal at 1 ms ticks, with drops, corruption, delays,
// duplicates and stray bytes, while the device is pulled out and plugged back
// in at random moments. Every finished transfer's image is compared byte for byte.
//   build/bench/bench_port_soak [MINUTES=60] [SEED=1]
#include "../tests/link/pty_link.h"
#include "../tests/support/event_wait.h"
#include "soak_transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>

using C = EngineWatch;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60.0;
    const quint32 seed = argc > 2 ? quint32(std::atoi(argv[2])) : 1u;
    QRandomGenerator random(seed);
    constexpr int TickMs = 1;
    constexpr int DelayMs = 36 * TickMs * 2; // well past the reply timeout

    PtyLink link(seed);
    if (!link.start(TickMs))
        return 1;
    auto& sim = link.sim;
    auto& controls = link.controls;
    auto& engine = *link.engine;

    // The device comes and goes on its own schedule, whatever the transfers do.
    bool plugged = true;
    int pulls = 0;
    qint64 goneMs = 0;
    QTimer plug;
    plug.setSingleShot(true);
    QObject::connect(&plug, &QTimer::timeout, [&] {
        if (plugged) {
            link.pullOut();
            ++pulls;
            const int gone = int(random.bounded(20, 2000));
            goneMs += gone;
            plug.start(gone);
        } else {
            if (!link.plugIn())
                std::exit(1);
            plug.start(int(random.bounded(500, 8000)));
        }
        plugged = !plugged;
    });
    plug.start(int(random.bounded(500, 8000)));

    long long uploads = 0, downloads = 0, wrong = 0, stuck = 0;
    QElapsedTimer clock;
    clock.start();
    const qint64 limitMs = qint64(minutes * 60000);
    for (long long n = 0; clock.elapsed() < limitMs; ++n) {
        sim.faults = randomLineFaults(random, DelayMs);
        const auto button = startRandomTransfer(n, random, sim, link.image, controls);
        const bool upload = button == C::Upload;
        if (!waitUntil([&] { return !controls.isDown(button); }, 300000)) {
            ++stuck;
            std::printf("stuck in %s %lld at row %d\n", upload ? "upload" : "download", n,
                        engine.state().rowIndex);
            break;
        }
        ++(upload ? uploads : downloads);
        if (!imageMatchesMemory(link.image, sim)) {
            ++wrong;
            std::printf("wrong image after %s %lld\n", upload ? "upload" : "download", n);
        }
        // Let late replies of this transfer pass before the next one starts.
        sim.faults = ControllerSimulator::Faults();
        waitUntil([] { return false; }, DelayMs * 2);
        if (n % 100 == 99)
            std::printf("%.1f min: %lld transfers, %d pulls\n", double(clock.elapsed()) / 60000.0, n + 1,
                        pulls);
        std::fflush(stdout);
    }
    const auto& c = sim.counters;
    std::printf("port soak: %.1f min, seed %u, %d ms ticks\n", double(clock.elapsed()) / 60000.0, seed,
                TickMs);
    std::printf("transfers: %lld uploads, %lld downloads; wrong images: %lld; stuck: %lld\n", uploads,
                downloads, wrong, stuck);
    std::printf(
        "faults: %d dropped, %d corrupted, %d delayed, %d duplicated, %d stray bursts; device pulled %d "
        "times (%.1f s gone)\n",
        c.dropped, c.corrupted, c.delayed, c.duplicated, c.strays, pulls, double(goneMs) / 1000.0);
    return wrong == 0 && stuck == 0 ? 0 : 1;
}

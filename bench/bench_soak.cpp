// A long soak of the link: uploads and downloads, one after another, against
// the in-process simulator on a virtual clock, with random faults on every
// transfer (late replies included, from controllers that echo addresses and
// from ones that do not) and line outages now and then. Every finished
// transfer's image is compared byte for byte. With "fast", every round runs
// with fast transfers (a gap of 0-20 ms) against a controller with a random
// reply delay and write time, which refuses frames that come too soon.
//   build/bench/bench_soak [MINUTES=60] [SEED=1] [fast]
#include "../tests/link/engine_watch.h"
#include "../tests/link/fake_link.h"
#include "../tests/support/recording_presenter.h"
#include "controller_image.h"
#include "message_presenter.h"
#include "message_table.h"
#include "soak_transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

using C = EngineWatch;
using CI = ControllerImage;

namespace {

QString firstDifference(const ControllerImage& image, const ControllerSimulator& sim) {
    for (int slot = 1; slot <= CI::UserCount; ++slot)
        for (int i = 0; i < CI::RecordSize; ++i)
            if (image.row(slot - 1)[size_t(i)] != sim.memory[size_t(CI::UserRecordAddress(slot) + i)])
                return QStringLiteral("slot %1 byte %2").arg(slot).arg(i);
    for (int i = 0; i < CI::SettingsSize; ++i)
        if (image.settings()[size_t(i)] != sim.memory[size_t(CI::SettingsAddress + i)])
            return QStringLiteral("settings byte %1").arg(i);
    return {};
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60.0;
    const quint32 seed = argc > 2 ? quint32(std::atoi(argv[2])) : 1u;
    const bool fast = argc > 3 && QByteArray(argv[3]) == "fast";
    QRandomGenerator random(seed);

    FakeLinkPort port;
    ControllerSimulator sim(seed);
    ControllerImage image;
    EngineWatch controls;
    MessageTable messages;
    TransferEngine engine(image, messages, [](const LogText&) {});
    engine.setAsk([](const TransferQuestion&) { return true; });
    controls.attach(engine);
    engine.setPort(&port, port.addTimerTrigger());
    QObject::connect(&port, &LinkPort::triggerTimer, &engine, &TransferEngine::pollTimerFired);
    QObject::connect(&port, &LinkPort::triggerAvail, &engine, &TransferEngine::bytesArrived);

    long long outageFrames = 0;
    int outages = 0;
    int outageLeft = 0;
    // The line goes away now and then for a while: frames sent meanwhile are lost.
    SimDriver driver(port, engine, sim);
    driver.lineDown = [&] {
        if (outageLeft == 0 && random.bounded(20000) == 0) {
            outageLeft = int(random.bounded(20, 400));
            ++outages;
        }
        if (outageLeft == 0)
            return false;
        --outageLeft;
        ++outageFrames;
        return true;
    };
    const auto step = [&] {
        const bool fired = driver.step();
        port.written.clear();
        return fired;
    };
    long long lastSteps = 0;
    const auto runUntil = [&](auto done) {
        lastSteps = 0;
        for (long long i = 0; i < 2000000; ++i, ++lastSteps) {
            if (done())
                return true;
            if (!step())
                return done();
        }
        return done();
    };

    engine.start();
    step();
    long long uploads = 0, downloads = 0, wrong = 0, stuck = 0;
    ControllerSimulator::Counters faults{};
    QElapsedTimer clock;
    clock.start();
    const qint64 limitMs = qint64(minutes * 60000);
    for (long long n = 0; clock.elapsed() < limitMs; ++n) {
        sim.faults = randomLineFaults(random, 2500);
        // Every other pair of rounds the controller does not echo addresses.
        sim.faults.echoAddress = (n / 2) % 2 == 0;
        if (fast) {
            engine.setAnswerGapMs(int(random.bounded(21)));
            sim.timing = {int(random.bounded(16)), int(random.bounded(31))};
        }
        const auto button = startRandomTransfer(n, random, sim, image, controls);
        const bool upload = button == C::Upload;
        if (!runUntil([&] { return !controls.isDown(button); })) {
            ++stuck;
            break;
        }
        ++(upload ? uploads : downloads);
        if (!imageMatchesMemory(image, sim)) {
            ++wrong;
            std::printf("wrong image after %s %lld (%lld steps): %s\n", upload ? "upload" : "download", n,
                        lastSteps, qPrintable(firstDifference(image, sim)));
        }
        // Let the line settle: late replies of this transfer must not meet the next one.
        sim.faults = ControllerSimulator::Faults();
        outageLeft = 0;
        for (int i = 0; i < 40; ++i)
            step();
        driver.drain();
        port.rx.clear();
    }
    faults = sim.counters;
    std::printf("soak: %.1f min, seed %u%s\n", double(clock.elapsed()) / 60000.0, seed,
                fast ? ", fast transfers" : "");
    std::printf("transfers: %lld uploads, %lld downloads; wrong images: %lld; stuck: %lld\n", uploads,
                downloads, wrong, stuck);
    std::printf("faults: %d dropped, %d corrupted, %d delayed, %d duplicated, %d stray bursts, %d refused; "
                "%d outages (%lld frames lost)\n",
                faults.dropped, faults.corrupted, faults.delayed, faults.duplicated, faults.strays,
                faults.refused, outages, outageFrames);
    return wrong == 0 && stuck == 0 ? 0 : 1;
}

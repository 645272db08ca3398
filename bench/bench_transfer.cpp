// A full upload and a full download against the simulator at real timing
// (55 ms ticks, replies paced at 38400 baud, a controller answering after
// 10 ms and busy 5 ms after each write), first at the standard pacing, then
// with fast transfers, side by side; each against the protocol floor of the
// standard pacing (510 exchanges of 5 ticks plus the line time of every frame).
// Then fast transfers on a bad line (5% of replies dropped, 5% corrupted)
// against the standard transfers on a clean one. Last, a fast download right
// after Start to a controller that acknowledges writes with address 0.
//   build/bench/bench_transfer [GAP_MS]
#include "../tests/link/pty_link.h"
#include "../tests/support/event_wait.h"
#include "transfer_options.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int gapMs = argc > 1 ? QByteArray(argv[1]).toInt() : TransferOptions::DefaultFastGapMs;
    PtyLink link(1);
    link.pacing = true;
    link.sim.timing = {10, 5};
    if (!link.start(SerialPortAdapter::DefaultTickMs))
        return 1;
    auto& sim = link.sim;
    auto& controls = link.controls;
    auto& engine = *link.engine;
    waitUntil([&] { return sim.counters.polls > 0; }, 10000);

    const double byteMs = double(PtyServer::ByteNs) / 1e6;
    const double tickMs = SerialPortAdapter::DefaultTickMs;
    // Upload: 510 requests of 5 bytes; 500 replies of 20 bytes, 9 of 21, one of 6.
    const double uploadFloor = 510 * 5 * tickMs + (510 * 5 + 500 * 20 + 9 * 21 + 6) * byteMs;
    // Download: 500 writes of 20 bytes, 9 of 21, one of 6; 510 acknowledgements of 5 bytes.
    const double downloadFloor = 510 * 5 * tickMs + (500 * 20 + 9 * 21 + 6 + 510 * 5) * byteMs;

    // Start each transfer right after an answer, as an operator's click lands between polls.
    auto run = [&](const char* name, int button, double floor) {
        waitUntil([&] { return controls.linkActive; }, 10000);
        QElapsedTimer t;
        t.start();
        controls.press(button);
        waitUntil([&] { return !controls.isDown(button); }, 600000);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        std::printf("%-16s elapsed %8.1f ms, floor %8.1f ms, ratio %.4f\n", name, ms, floor, ms / floor);
        return ms;
    };
    const double upload = run("upload", EngineWatch::Upload, uploadFloor);
    const double download = run("download", EngineWatch::Download, downloadFloor);
    engine.setAnswerGapMs(gapMs);
    std::printf("fast transfers, %d ms after each answer:\n", gapMs);
    const double fastUpload = run("fast upload", EngineWatch::Upload, uploadFloor);
    const double fastDownload = run("fast download", EngineWatch::Download, downloadFloor);
    const bool exact = imageMatchesMemory(link.image, sim);
    std::printf("fast / standard: upload %.3f, download %.3f; refused %d; image %s\n", fastUpload / upload,
                fastDownload / download, sim.counters.refused, exact ? "exact" : "NOT EXACT");

    sim.faults.drop = 0.05;
    sim.faults.corrupt = 0.05;
    std::printf("fast transfers on a bad line (5%% of replies dropped, 5%% corrupted):\n");
    const double badUpload = run("fast upload", EngineWatch::Upload, uploadFloor);
    const int uploadRepeats = engine.repeats();
    const double badDownload = run("fast download", EngineWatch::Download, downloadFloor);
    const int downloadRepeats = engine.repeats();
    sim.faults = {};
    const bool badExact = imageMatchesMemory(link.image, sim);
    std::printf(
        "bad line fast / clean standard: upload %.3f (%d repeats), download %.3f (%d repeats); image %s\n",
        badUpload / upload, uploadRepeats, badDownload / download, downloadRepeats,
        badExact ? "exact" : "NOT EXACT");

    // A fast download right after Start, to a controller that acknowledges
    // writes with address 0: one short read must show the echo first.
    sim.faults.ackAddress = false;
    engine.stop();
    engine.start();
    const int polls = sim.counters.polls;
    waitUntil([&] { return sim.counters.polls > polls; }, 10000);
    for (int i = 0; i < ControllerImage::Size; ++i)
        link.image.bytes()[size_t(i)] = uint8_t(i * 11 + 5);
    engine.imageReplaced(true);
    const double freshDownload = run("fast download", EngineWatch::Download, downloadFloor);
    sim.faults = {};
    const bool freshExact = imageMatchesMemory(link.image, sim);
    std::printf("fast download right after Start, writes acknowledged with address 0 / standard download: "
                "%.3f; image %s\n",
                freshDownload / download, freshExact ? "exact" : "NOT EXACT");
    return exact && badExact && freshExact ? 0 : 1;
}

// A site's controllers worked at once: Read all and Sync all on 1 and on 4
// controllers, each a simulator on its own pseudo-terminal at real timing
// (replies paced at 38400 baud, the controller answering after 10 ms and busy
// 5 ms after each write), with the standard pacing and with fast transfers;
// the ratio of 4 to 1. Then the peak memory of the process, and a sync of a
// controller that differs in 5 slots against a full write of it at the
// standard pacing.
//   build/bench/bench_site [fast-only]
#include "../tests/link/fake_link.h"
#include "../tests/support/event_wait.h"
#include "../tests/support/recording_presenter.h"
#include "configuration_files.h"
#include "controller_job.h"
#include "file_key.h"
#include "message_table.h"
#include "port_table.h"
#include "pty_server.h"
#include "site_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// One simulated controller with its pseudo-terminal and its entry in the site's list. The server
// works on *sim, so it is declared after it: members are destroyed in reverse order, and the
// server goes first. Both sit behind pointers, so their addresses hold when a Controller is moved
// into the vector.
struct Controller {
    std::unique_ptr<ControllerSimulator> sim;
    std::unique_ptr<PtyServer> server;
    SiteController site;
};

// ru_maxrss is the high-water mark of the whole process, in kilobytes on Linux. It does not fall
// again, so it is read after the runs with four controllers.
long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const bool fastOnly = argc > 1 && QByteArray(argv[1]) == "fast-only";
    QTemporaryDir dir;
    // File and folder names are appended directly, hence the slash at the end.
    const QString folder = dir.path() + u'/';
    QDir().mkpath(folder + QStringLiteral("Config"));
    QSettings store(folder + QStringLiteral("user.ini"), QSettings::IniFormat);
    PortTable ports(store);
    MessageTable messages;
    RecordingPresenter presenter;
    FileKey key;
    ConfigurationFiles files(messages, presenter, key, [](const LogText&) {});
    files.programFolder = folder;

    std::vector<Controller> controllers;
    for (int i = 0; i < 4; ++i) {
        Controller c;
        // Seeds 100 to 103: different for each controller, the same on every start of the bench.
        c.sim = std::make_unique<ControllerSimulator>(quint32(100 + i));
        c.sim->loadDemoUsers();
        c.sim->timing = {10, 5};
        c.server = std::make_unique<PtyServer>(*c.sim);
        c.server->setPacing(true);
        if (!c.server->start())
            return 1;
        // The port number ties a controller's site entry to its pseudo-terminal. For i = 0 that is
        // port 1, name C1, file C1.CYV and backups in Backups/C1/.
        ports.setDevicePath(i + 1, c.server->devicePath());
        const QString name = QStringLiteral("C%1").arg(i + 1);
        c.site = {name, i + 1, name + QStringLiteral(".CYV"), QStringLiteral("Backups/") + name + u'/'};
        controllers.push_back(std::move(c));
    }

    // Once false it stays false: one failed job or one differing image decides the exit status.
    bool exact = true;
    // Runs one job of the given kind on each of the first count controllers and returns the
    // elapsed milliseconds. The jobs are made before the clock starts, so their construction is
    // not timed.
    const auto run = [&](ControllerJob::Kind kind, int count, bool fast, const char* what) {
        TransferOptions options;
        options.fastTransfers = fast;
        // Questions are answered yes, so no run waits for a person, and verifying is off, so no
        // reading back is added to the time.
        const ControllerJob::Setup setup{
            .task = {.messages = messages,
                     .ports = ports,
                     .linkStore = store,
                     .options = options,
                     .appendLog = [](const LogText&) {},
                     .words = [] { return ImageComparison::identifiers(); },
                     .ask = [](const TransferQuestion&) { return true; }},
            .files = files,
            .configFolder = folder + QStringLiteral("Config/"),
            .login = QStringLiteral("BENCH"),
            .backupsKept = 5,
            .fast = fast,
            .verifyAfterWriting = false,
            .deviceWaitSeconds = 60,
        };
        std::vector<std::unique_ptr<ControllerJob>> jobs;
        for (int i = 0; i < count; ++i)
            jobs.push_back(std::make_unique<ControllerJob>(setup, kind, controllers[size_t(i)].site));
        SiteRun site(std::move(jobs));
        QElapsedTimer t;
        t.start();
        site.start();
        // Gives up after an hour. The outcomes below, not this wait, decide whether the run counts
        // as done.
        waitUntil([&] { return site.finished(); }, 3600000);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        int written = 0;
        for (const ControllerJob::Result& r : site.results()) {
            exact = exact && r.outcome == ControllerJob::Outcome::Done;
            written += r.slotsWritten;
        }
        std::printf("%-28s %d controller%s %10.1f ms, %d slots written\n", what, count, count == 1 ? " " : "s", ms,
                    written);
        return ms;
    };
    // Five slots of each controller drift from its file, each time to new values.
    int round = 0;
    // Changes one byte in five records of all four controllers, also when the next run works on
    // one. The value rises with each call, 0x21 on the first and 0x26 on the sixth and last, so it
    // differs from what the drift before it wrote.
    const auto drift = [&] {
        ++round;
        for (Controller& c : controllers)
            for (int slot : {9, 99, 199, 299, 399})
                c.sim->memory[size_t(ControllerImage::UserRecordAddress(slot)) + 2] = uint8_t(0x20 + round);
    };

    for (const bool fast : {true, false}) {
        if (!fast && fastOnly)
            break;
        const char* pacing = fast ? "fast" : "standard";
        std::printf("%s transfers:\n", pacing);
        // The Config folder starts empty, and a sync needs a file to hold the controller against.
        // The reads therefore come first: they save the files the syncs use.
        const double read1 = run(ControllerJob::Kind::Read, 1, fast, "Read all");
        const double read4 = run(ControllerJob::Kind::Read, 4, fast, "Read all");
        drift();
        const double sync1 = run(ControllerJob::Kind::Sync, 1, fast, "Sync all");
        drift();
        const double sync4 = run(ControllerJob::Kind::Sync, 4, fast, "Sync all");
        // A ratio of 1.0 means that four controllers take no longer than one.
        std::printf("%s: 4 / 1 controllers: Read all %.3f, Sync all %.3f (goal: at most 1.15)\n", pacing,
                    read4 / read1, sync4 / sync1);
    }
    // The goal works out as 80 + 4 * 4 = 96 MB.
    std::printf("peak memory with 4 controllers at work, simulators included: %.1f MB (goal: at most %d MB)\n",
                double(peakKb()) / 1024.0, 80 + 4 * 4);
    // Beyond the outcomes, each controller's file is read back from disk and compared with the
    // simulator's memory.
    for (const Controller& c : controllers)
        exact = exact && imageMatchesMemory([&] {
                    ControllerImage image;
                    files.read(folder + QStringLiteral("Config/") + c.site.imageFile, image);
                    return image;
                }(),
                                            *c.sim);

    if (!fastOnly) {
        // A sync of 5 differing slots (its read fast, as set) against a full write at the standard pacing.
        const double write = run(ControllerJob::Kind::Write, 1, false, "Full write, standard");
        drift();
        const double sync = run(ControllerJob::Kind::Sync, 1, true, "Sync of 5 slots, fast read");
        drift();
        const double syncStandard = run(ControllerJob::Kind::Sync, 1, false, "Sync of 5 slots, standard");
        std::printf("sync of 5 slots / full write at the standard pacing: %.3f with fast transfers set, %.3f "
                    "without (goal: at most 0.15)\n",
                    sync / write, syncStandard / write);
    }
    std::printf("every controller %s\n", exact ? "done and exact" : "NOT DONE OR NOT EXACT");
    return exact ? 0 : 1;
}

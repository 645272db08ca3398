// vx3-sim: a simulated VX3 controller on a pseudo-terminal.
#include "controller_simulator.h"
#include "link_settings.h"
#include "port_table.h"
#include "pty_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QSocketNotifier>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// onSignal() writes to end 1 and the event loop watches end 0; main() creates the pair.
int signalPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions, and write() is one while Qt's quit()
// is not. The byte merely wakes the event loop, which does the quitting. Its value is not looked
// at.
void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// Makes the program's remembered link point at the simulator when it points
// at nothing usable; returns the port number used, or 0 when left alone.
int registerPort(QSettings& store, const QString& device, int requested, bool onlyIfUnset) {
    PortTable table(store);
    LinkSettings link;
    link.LoadCommsSettings(store);
    // `requested` counts only when onlyIfUnset is false; otherwise the number is chosen below from
    // the stored link.
    int number = requested;
    if (onlyIfUnset) {
        const QString current = table.devicePath(link.portNumber);
        // A pseudo-terminal left from an earlier run names whatever terminal now
        // has its number, never a controller.
        const bool pseudoTerminal = current.startsWith(QLatin1String("/dev/pts/"));
        // All the conditions must hold for the link to be left alone. A stored /dev/ttyUSB0 stays
        // while that device exists; once it is unplugged, its port number is handed to the
        // simulator.
        if (link.source != LinkSettings::None && link.portNumber >= 1 && !current.isEmpty() &&
            QFileInfo::exists(current) && !pseudoTerminal)
            return 0; // a real port is configured: leave it
        // Keeps the remembered number when it is in range, so 5 stays 5, and falls back to 1 for
        // anything else, such as 0.
        number = link.portNumber >= 1 && link.portNumber <= PortTable::MaxPort ? link.portNumber : 1;
    }
    // Two entries have to agree: the table maps the number to the device, and the link refers to
    // the device by that number only.
    table.setDevicePath(number, device);
    link.source = LinkSettings::Direct;
    link.portNumber = number;
    link.portName = QStringLiteral("COM%1").arg(number);
    link.SaveCommsSettings(store);
    return number;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vx3-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves a simulated VX3 controller on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption registerOpt(
        QStringLiteral("register"),
        QStringLiteral("Register the device as port number <n> (1-16) and make it "
                       "the program's direct link."),
        QStringLiteral("n"));
    const QCommandLineOption autoOpt(
        QStringLiteral("auto"),
        QStringLiteral("Register only when the program's link names no existing port."));
    const QCommandLineOption memoryOpt(
        QStringLiteral("memory"),
        QStringLiteral("Load the memory from <file> (7676 bytes) and save it there on exit."),
        QStringLiteral("file"));
    const QCommandLineOption paceOpt(QStringLiteral("pace"), QStringLiteral("Pace replies at 38400 baud."));
    const QCommandLineOption dropOpt(
        QStringLiteral("drop"), QStringLiteral("Drop replies with probability <p>."), QStringLiteral("p"));
    const QCommandLineOption corruptOpt(QStringLiteral("corrupt"),
                                        QStringLiteral("Corrupt replies with probability <p>."),
                                        QStringLiteral("p"));
    const QCommandLineOption delayOpt(
        QStringLiteral("delay"), QStringLiteral("Delay replies with probability <p>."), QStringLiteral("p"));
    const QCommandLineOption delayMsOpt(QStringLiteral("delay-ms"),
                                        QStringLiteral("How long a delayed reply waits."),
                                        QStringLiteral("ms"), QStringLiteral("2500"));
    const QCommandLineOption duplicateOpt(QStringLiteral("duplicate"),
                                          QStringLiteral("Send replies twice with probability <p>."),
                                          QStringLiteral("p"));
    const QCommandLineOption strayOpt(QStringLiteral("stray"),
                                      QStringLiteral("Put line noise before replies with probability <p>."),
                                      QStringLiteral("p"));
    // Covers reads and write acknowledgements, unlike the next option, which leaves reads alone.
    const QCommandLineOption noEchoOpt(QStringLiteral("no-echo"), QStringLiteral("Answer with address 0."));
    const QCommandLineOption ackZeroOpt(
        QStringLiteral("ack-zero"),
        QStringLiteral("Acknowledge writes with address 0 (reads still echo it)."));
    const QCommandLineOption demoOpt(
        QStringLiteral("demo"),
        QStringLiteral("Start with a few enrolled users instead of factory defaults."));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the fault generator."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption replyDelayOpt(QStringLiteral("reply-delay"),
                                           QStringLiteral("Milliseconds before every reply (default 0)."),
                                           QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption writeTimeOpt(
        QStringLiteral("write-time"),
        QStringLiteral("Milliseconds a write keeps the controller busy after its reply; a frame "
                       "arriving sooner is refused (default 0)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption loseWriteOpt(
        QStringLiteral("lose-writes"),
        QStringLiteral("Probability that a write is acknowledged but not kept."), QStringLiteral("p"));
    parser.addOptions({registerOpt, autoOpt, memoryOpt, paceOpt, dropOpt, corruptOpt, delayOpt, delayMsOpt,
                       duplicateOpt, strayOpt, noEchoOpt, ackZeroOpt, demoOpt, seedOpt, replyDelayOpt,
                       writeTimeOpt, loseWriteOpt});
    // Ends the process itself for --help and for unknown or incomplete options, so the code below
    // sees only a command line that parsed.
    parser.process(app);

    // Text that is not a number gives seed 0, not the default of 1.
    ControllerSimulator sim(parser.value(seedOpt).toUInt());
    // An option that is absent or not a number gives 0, which disables the fault. Values are not
    // clamped: the simulator treats anything above 1 as always and anything negative as never.
    auto probability = [&](const QCommandLineOption& o) {
        return parser.isSet(o) ? parser.value(o).toDouble() : 0.0;
    };
    sim.faults.drop = probability(dropOpt);
    sim.faults.corrupt = probability(corruptOpt);
    sim.faults.delay = probability(delayOpt);
    sim.faults.duplicate = probability(duplicateOpt);
    sim.faults.stray = probability(strayOpt);
    sim.faults.delayMs = parser.value(delayMsOpt).toInt();
    // These two options switch something off, hence the negation: the simulator echoes addresses
    // unless told otherwise.
    sim.faults.echoAddress = !parser.isSet(noEchoOpt);
    sim.faults.ackAddress = !parser.isSet(ackZeroOpt);
    sim.faults.loseWrite = probability(loseWriteOpt);
    // A negative time would put the due time or the end of the busy period before the request, so
    // it counts as 0.
    sim.timing.replyDelayMs = std::max(0, parser.value(replyDelayOpt).toInt());
    sim.timing.writeTimeMs = std::max(0, parser.value(writeTimeOpt).toInt());

    const QString memoryFile = parser.value(memoryOpt);
    // Comes before the memory file is loaded, so an existing file replaces the demo users
    // completely. With a file that does not exist yet, they stay and are written to it on exit.
    if (parser.isSet(demoOpt))
        sim.loadDemoUsers();
    // A missing file is no error: the run starts from the current memory and creates the file at
    // the end. A file that cannot be loaded stops the program here, before the save on exit could
    // overwrite it.
    if (!memoryFile.isEmpty() && QFileInfo::exists(memoryFile)) {
        QString error;
        if (!sim.loadMemory(memoryFile, &error)) {
            std::fprintf(stderr, "vx3-sim: %s: %s\n", qPrintable(memoryFile), qPrintable(error));
            return 2;
        }
    }

    // The server keeps a reference to `sim`, which therefore has to be declared first so that it
    // is destroyed last.
    PtyServer server(sim);
    server.setPacing(parser.isSet(paceOpt));
    QString error;
    // Must precede the registration, because the device path is empty until the pseudo-terminal
    // exists.
    if (!server.start(&error)) {
        std::fprintf(stderr, "vx3-sim: %s\n", qPrintable(error));
        return 2;
    }

    // When both options are given, --register wins: the last argument becomes false and the
    // requested number is used even over a real port. With --auto alone the number parses as 0 and
    // is ignored.
    if (parser.isSet(registerOpt) || parser.isSet(autoOpt)) {
        // The store is destroyed at the end of this block, which makes QSettings write its changes
        // out before the event loop starts, so the program can find the new link while the
        // simulator runs.
        std::unique_ptr<QSettings> store(LinkSettings::openUserStore());
        const int n = registerPort(*store, server.devicePath(), parser.value(registerOpt).toInt(),
                                   !parser.isSet(registerOpt));
        if (n > 0)
            std::printf("registered as COM%d\n", n);
    }
    std::printf("VX3 simulator on %s\n", qPrintable(server.devicePath()));
    // Output to a pipe or file is buffered in full; without the flush, a script waiting for the
    // device path would see nothing while exec() runs.
    std::fflush(stdout);

    // The pair has to exist before the handlers are installed, since onSignal() writes to it. If
    // it cannot be made, the signals keep their default action and end the process without saving
    // the memory.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        // Leaving through quit() makes exec() return, so an interrupt still reaches the save and
        // the summary below.
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    }
    const int rc = app.exec();
    // A failed save is reported on stderr but does not change the exit code.
    if (!memoryFile.isEmpty() && !sim.saveMemory(memoryFile, &error))
        std::fprintf(stderr, "vx3-sim: %s: %s\n", qPrintable(memoryFile), qPrintable(error));
    // `frames` can exceed the sum of the other figures: reads of length 0 are counted as polls,
    // which are not printed. Lost writes are included in `writes`.
    std::printf("frames %d, reads %d, writes %d, resets %d, refused %d, lost writes %d\n",
                sim.counters.frames, sim.counters.reads, sim.counters.writes, sim.counters.resets,
                sim.counters.refused, sim.counters.lostWrites);
    return rc;
}

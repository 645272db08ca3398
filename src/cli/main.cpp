// vx3-cli: the program's commands for scripts; no display needed.
#include "cli_commands.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vx3-cli"));

    CliCommands::Streams streams;
    streams.terminal = ::isatty(STDERR_FILENO) == 1;
    streams.passwordTerminal = ::isatty(STDIN_FILENO) == 1;
    CliCommands cli(QCoreApplication::arguments(), streams);

    // Ctrl+C stops a transfer as the Stop button does, and the command ends.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&cli] {
            char c = 0;
            [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
            cli.interrupt();
        });
        // Without SA_RESTART, so a password prompt waiting for a line gives way.
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }
    return int(cli.run());
}

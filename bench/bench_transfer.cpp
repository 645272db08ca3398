// One full upload and one full download against the simulator at real timing
// (55 ms ticks, replies paced at 38400 baud), compared with the protocol floor:
// 510 exchanges of 5 ticks plus the line time of every frame.
//   build/bench/bench_transfer
#include "../tests/link/fake_link.h"
#include "../tests/support/event_wait.h"
#include "../tests/support/recording_presenter.h"
#include "controller_image.h"
#include "message_presenter.h"
#include "message_table.h"
#include "port_table.h"
#include "pty_server.h"
#include "serial_port_adapter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("Port.ini")), QSettings::IniFormat);
    PortTable table(store);
    ControllerSimulator sim;
    PtyServer server(sim);
    server.setPacing(true);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    table.setDevicePath(1, server.devicePath());
    SerialPortAdapter port(table);
    LinkPort::Settings settings;
    settings.portNumber = 1;
    port.setSettings(settings);
    if (!port.open())
        return 1;

    ControllerImage image;
    FakeControls controls;
    MessageTable messages;
    RecordingPresenter yes;
    yes.answer = MessagePresenter::ResultYes;
    TransferEngine engine(image, controls, messages, yes, [](const QString&) {});
    engine.setPort(&port, port.addTimerTrigger());
    QObject::connect(&port, &LinkPort::triggerTimer, &engine, &TransferEngine::ComPortTriggerTimer);
    QObject::connect(&port, &LinkPort::triggerAvail, &engine, &TransferEngine::ComPortTriggerAvail);
    engine.btnStartClick();
    waitUntil([&] { return sim.counters.polls > 0; }, 10000);

    const double byteMs = double(PtyServer::ByteNs) / 1e6;
    const double tickMs = SerialPortAdapter::DefaultTickMs;
    // Upload: 510 requests of 5 bytes; 500 replies of 20 bytes, 9 of 21, one of 6.
    const double uploadFloor = 510 * 5 * tickMs + (510 * 5 + 500 * 20 + 9 * 21 + 6) * byteMs;
    // Download: 500 writes of 20 bytes, 9 of 21, one of 6; 510 acknowledgements of 5 bytes.
    const double downloadFloor = 510 * 5 * tickMs + (500 * 20 + 9 * 21 + 6 + 510 * 5) * byteMs;

    // Start each transfer right after an answer, as an operator's click lands between polls.
    auto run = [&](const char* name, TransferControls::Control button, double floor) {
        waitUntil([&] { return controls.linkActive; }, 10000);
        controls.press(button);
        QElapsedTimer t;
        t.start();
        if (button == TransferControls::Upload)
            engine.btnUploadClick();
        else
            engine.btnDownloadClick();
        waitUntil([&] { return !controls.isDown(button); }, 600000);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        std::printf("%-8s elapsed %8.1f ms, floor %8.1f ms, ratio %.4f\n", name, ms, floor, ms / floor);
    };
    run("upload", TransferControls::Upload, uploadFloor);
    run("download", TransferControls::Download, downloadFloor);
    return 0;
}

#pragma once

// The real serial adapter and engine against the simulator on a pseudo-terminal,
// reached through a port-table entry that names a link we can re-point (as a USB
// adapter's device node comes back under the same name).
#include "../support/recording_presenter.h"
#include "controller_image.h"
#include "engine_watch.h"
#include "fake_link.h"
#include "message_presenter.h"
#include "message_table.h"
#include "port_table.h"
#include "pty_server.h"
#include "serial_port_adapter.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

struct PtyLink {
    QTemporaryDir dir;
    QSettings store{dir.filePath(QStringLiteral("Port.ini")), QSettings::IniFormat};
    PortTable table{store};
    QString node = dir.filePath(QStringLiteral("ttyVX3"));
    ControllerSimulator sim;
    std::unique_ptr<PtyServer> server;
    std::unique_ptr<SerialPortAdapter> port;
    ControllerImage image;
    EngineWatch controls;
    MessageTable messages;
    QStringList logged; // the engine's system-log lines
    std::unique_ptr<TransferEngine> engine;
    bool pacing = false;

    explicit PtyLink(quint32 seed) : sim(seed) {}

    // The device appears at the node; false with a message when it cannot.
    bool plugIn() {
        server = std::make_unique<PtyServer>(sim);
        server->setPacing(pacing);
        QString error;
        if (!server->start(&error) || !QFile::link(server->devicePath(), node)) {
            std::fprintf(stderr, "cannot make the simulated device: %s\n", qPrintable(error));
            return false;
        }
        return true;
    }
    // The device goes away with whatever was on the line.
    void pullOut() {
        server.reset();
        QFile::remove(node);
    }
    // Plugs the device in, opens the port on it and starts the link.
    bool start(int tickMs) {
        if (!plugIn())
            return false;
        table.setDevicePath(1, node);
        port = std::make_unique<SerialPortAdapter>(table, tickMs);
        LinkPort::Settings settings;
        settings.portNumber = 1;
        port->setSettings(settings);
        port->setTraceFile(dir.filePath(QStringLiteral("APRO.TRC")));
        if (!port->open()) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(node), qPrintable(port->errorText()));
            return false;
        }
        engine = std::make_unique<TransferEngine>(image, messages,
                                                  [this](const LogText& line) { logged << line.text; });
        engine->setAsk([](const TransferQuestion&) { return true; });
        controls.attach(*engine);
        engine->setPort(port.get(), port->addTimerTrigger());
        QObject::connect(port.get(), &LinkPort::triggerTimer, engine.get(), &TransferEngine::pollTimerFired);
        QObject::connect(port.get(), &LinkPort::triggerAvail, engine.get(), &TransferEngine::bytesArrived);
        return !engine->start();
    }
};

/*
 * Keeps the link settings, opens and closes the port with them, and hands the engine the port
 * together with its timer trigger. open() begins with close(), which takes the old trigger off, so
 * a reopened port does not end up with two. The port's sent and received signals are passed on
 * only while monitoring is on, so the lights can be stilled without touching the port.
 */
#include "link_commands.h"

#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "port_opening.h"
#include "transfer_engine.h"

LinkCommands::LinkCommands(LinkPort& port, TransferEngine& engine, QSettings& store,
                           const MessageTable& messages, MessagePresenter& presenter,
                           std::function<void(const LogText&)> appendLog, QObject* parent)
    : QObject(parent), port_(port), engine_(engine), store_(store), messages_(messages),
      presenter_(presenter), appendLog_(std::move(appendLog)) {
    connect(&port_, &LinkPort::sent, this, [this] {
        if (monitoring_)
            emit sent();
    });
    connect(&port_, &LinkPort::received, this, [this] {
        if (monitoring_)
            emit received();
    });
}

void LinkCommands::load() {
    settings.LoadCommsSettings(store_);
}

void LinkCommands::close() {
    if (!port_.isOpen())
        return;
    // The trigger is removed while the port is still open; -1 stands for having none.
    if (pollTimer_ >= 0)
        port_.removeTimerTrigger(pollTimer_);
    pollTimer_ = -1;
    port_.close();
}

bool LinkCommands::open(bool tracing) {
    close();
    // Remembered rates are kept for the record; the line always runs at 38400.
    settings.baud = 38400;
    const PortOpening opening = PortOpening::open(port_, settings.portNumber, messages_);
    if (opening.opened()) {
        setMonitoring(true);
        pollTimer_ = port_.addTimerTrigger();
        engine_.setPort(&port_, pollTimer_);
        return true;
    }
    // The engine is still given the port, with -1 because no trigger was added.
    engine_.setPort(&port_, -1);
    if (opening.result == PortOpening::Result::Refused) {
        // Another VX3 program has the device, or this user may not open it: say that, not "not found".
        if (appendLog_)
            appendLog_(opening.refusal);
        presenter_.ShowMessageBox(opening.refusal, messages_.MessageText(Msg::ErrorCaption),
                                  MessagePresenter::StyleOk);
        return false;
    }
    if (tracing)
        presenter_.ShowMessageBox(QStringLiteral("COM Port not found - USB? - RTFM!!!"),
                                  QStringLiteral("Error"), MessagePresenter::StyleOk);
    else
        presenter_.ShowMessageBox(messages_.MessageText(Msg::ComPortNotFound),
                                  messages_.MessageText(Msg::ErrorCaption), MessagePresenter::StyleOk);
    return false;
}

void LinkCommands::choose(const LinkPort::Settings& chosen, int source) {
    // The port is closed before its settings change, and it stays closed until open() is called.
    close();
    port_.setSettings(chosen);
    settings.source = uint8_t(source);
    settings.portNumber = chosen.portNumber;
    settings.portName = QStringLiteral("COM") + QString::number(chosen.portNumber);
    settings.baud = chosen.baud;
    settings.parity = uint8_t(chosen.parity);
    settings.dataBits = chosen.dataBits;
    settings.stopBits = chosen.stopBits;
    setMonitoring(true);
    // Stored last, when each field above holds the new choice.
    settings.SaveCommsSettings(store_);
}

QString LinkCommands::portLine() const {
    return settings.portName + QStringLiteral(" N 8 1 ") + QString::number(settings.baud);
}

void LinkCommands::setMonitoring(bool on) {
    monitoring_ = on;
    // Sent on each call, even when the value is the same as before.
    emit monitoringChanged(on);
}

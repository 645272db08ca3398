/*
 * Shows the link on the meter, the lights and the status bar. follow() connects the signals of the
 * engine and the port to these widgets, and from then on they update themselves, while the window
 * sets the colour and the port line by direct calls.
 */
#include "link_status_view.h"

#include "link_commands.h"
#include "tapdstatuslight.h"
#include "tovcmeter.h"
#include "tpanel.h"
#include "transfer_engine.h"
#include "tstatusbar.h"

#include <QColor>
#include <QPalette>
#include <QTimer>

LinkStatusView::LinkStatusView(TOvcMeter* meter, TStatusBar* bar, TPanel* lights, TApdStatusLight* tx,
                               TApdStatusLight* rx, QObject* parent)
    : QObject(parent), meter_(meter), bar_(bar), lights_(lights), tx_(tx), rx_(rx), rxOff_(new QTimer(this)) {
    // RX stays lit a moment after each byte, so a person sees it.
    rxOff_->setSingleShot(true);
    rxOff_->setInterval(100);
    connect(rxOff_, &QTimer::timeout, this, [this] { rx_->setLit(false); });
}

// Each connection ends when its sender or this view is destroyed, so the engine held by reference
// below is not used after it is gone.
void LinkStatusView::follow(const TransferEngine& engine, const LinkCommands& links) {
    connect(&engine, &TransferEngine::progressChanged, this,
            [this](int percent) { meter_->setPercent(percent); });
    // A bad line's repeats stand beside the progress while the transfer runs.
    connect(&engine, &TransferEngine::repeatsChanged, this, [this, &engine] {
        const QString quality = engine.lineQuality();
        meter_->setFormat(quality.isEmpty() ? QStringLiteral("%p%")
                                            : QStringLiteral("%p%  \u00b7  ") + quality);
    });
    connect(&engine, &TransferEngine::statusChanged, this, &LinkStatusView::setStatus);
    // The lights' panel: teal while frames arrive, button face when the link stops.
    connect(&engine, &TransferEngine::lineActive, this, [this](bool active) {
        lights_->setColor(active ? QColor(0x00, 0x80, 0x80) : lights_->palette().color(QPalette::Button));
    });
    // TX has no timer of its own: it is lit by a send and goes out when the engine reports a
    // received byte.
    connect(&engine, &TransferEngine::byteReceived, this, [this] { tx_->setLit(false); });
    connect(&links, &LinkCommands::sent, this, [this] { tx_->setLit(true); });
    connect(&links, &LinkCommands::received, this, [this] {
        rx_->setLit(true);
        // Starting a running timer begins its 100 ms again. Bytes that come closer together keep
        // the light steady, and it goes out 100 ms after the last one.
        rxOff_->start();
    });
    connect(&links, &LinkCommands::monitoringChanged, this, [this](bool on) {
        if (!on) {
            tx_->setLit(false);
            rx_->setLit(false);
        }
    });
}

void LinkStatusView::showColour(LinkButtons::Colour colour) {
    if (colour != LinkButtons::Colour::Keep)
        meter_->setUsedColor(colour == LinkButtons::Colour::Blue ? QColor(Qt::blue) : QColor(Qt::red));
}

void LinkStatusView::resetMeter() {
    meter_->setPercent(0);
}

void LinkStatusView::setStatus(const QString& text) {
    // Kept as well as shown, so status() need not read it back from the bar.
    status_ = text;
    bar_->setPanelText(2, text);
}

void LinkStatusView::setPortLine(const QString& text) {
    bar_->setPanelText(0, text);
}

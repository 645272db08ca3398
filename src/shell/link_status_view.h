#pragma once

#include "link_buttons.h"

#include <QObject>
#include <QString>

class LinkCommands;
class QTimer;
class TApdStatusLight;
class TOvcMeter;
class TPanel;
class TStatusBar;
class TransferEngine;

// What the link shows besides its buttons: the progress meter with the line's
// quality, the TX and RX lights on their panel, and the status bar's panels
// for the port and for what the link or a command last said (kept as a value).
class LinkStatusView : public QObject {
    Q_OBJECT
public:
    // The controls are the main window's, made before this view and deleted with it.
    LinkStatusView(TOvcMeter* meter, TStatusBar* bar, TPanel* lights, TApdStatusLight* tx,
                   TApdStatusLight* rx, QObject* parent);

    // Follows the engine's progress and line, and the port's traffic.
    void follow(const TransferEngine& engine, const LinkCommands& links);
    void showColour(LinkButtons::Colour colour);
    void resetMeter();
    // The status bar's third panel.
    void setStatus(const QString& text);
    QString status() const { return status_; }
    // The first panel: the port and its line settings.
    void setPortLine(const QString& text);

private:
    TOvcMeter* meter_;
    TStatusBar* bar_;
    TPanel* lights_;
    TApdStatusLight* tx_;
    TApdStatusLight* rx_;
    QTimer* rxOff_;
    QString status_;
};

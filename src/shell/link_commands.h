#pragma once

#include "log_text.h"

#include "link_port.h"
#include "link_settings.h"

#include <QObject>
#include <functional>

class MessagePresenter;
class MessageTable;
class QSettings;
class TransferEngine;

// The serial link seen from the window: the stored link settings, opening and
// closing the port with them, a new choice from the Source dialog, and whether
// the activity lights follow the port.
class LinkCommands : public QObject {
    Q_OBJECT
public:
    // `appendLog` records a port this user may not open or another program holds.
    LinkCommands(LinkPort& port, TransferEngine& engine, QSettings& store, const MessageTable& messages,
                 MessagePresenter& presenter, std::function<void(const LogText&)> appendLog,
                 QObject* parent = nullptr);

    LinkSettings settings;

    // The settings as last stored for this user.
    void load();
    // Opens the port with the settings and hands it to the engine; says so when
    // it cannot be opened (in the tracer's words while tracing). True when open.
    bool open(bool tracing);
    void close();
    // The Source dialog's choice: the port closed, the choice stored; open() takes it up.
    void choose(const LinkPort::Settings& chosen, int source);
    // "COM1 N 8 1 38400" for the status bar.
    QString portLine() const;

    // The lights show the port's traffic only while monitoring.
    bool monitoring() const { return monitoring_; }
    void setMonitoring(bool on);

signals:
    void sent();
    void received();
    void monitoringChanged(bool on);

private:
    LinkPort& port_;               // the program's port, made before the window that owns this
    TransferEngine& engine_;       // the window deletes these commands before the engine
    QSettings& store_;             // the program's link settings, made before the window
    const MessageTable& messages_; // the program's table, made before the window
    MessagePresenter& presenter_;  // the program's message box, made before the window
    std::function<void(const LogText&)> appendLog_;
    int pollTimer_ = -1;
    bool monitoring_ = false;
};

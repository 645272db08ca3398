#pragma once

#include "link_buttons.h"
#include "transfer_engine.h"

#include <QMap>
#include <QObject>
#include <QString>

// Watches an engine: its controls as the window's one table (LinkButtons)
// shows them, what it says, and its signals counted; a press goes to the
// engine as the window's click does (LinkButtons::click).
class EngineWatch {
public:
    using Control = LinkButtons::Control;
    enum : int {
        Start = LinkButtons::Start,
        Stop = LinkButtons::Stop,
        Setup = LinkButtons::Setup,
        Upload = LinkButtons::Upload,
        Download = LinkButtons::Download,
        Default = LinkButtons::Default,
        New = LinkButtons::New
    };

    EngineWatch() {
        enabled = {{Start, true},     {Stop, false},    {Setup, true}, {Upload, false},
                   {Download, false}, {Default, false}, {New, true}};
    }

    // Follows `engine` from now on; the engine outlives nothing that it calls here.
    void attach(TransferEngine& engine) {
        engine_ = &engine;
        QObject::connect(&engine, &TransferEngine::stateChanged, [this] { show(); });
        QObject::connect(&engine, &TransferEngine::progressChanged, [this](int p) { progress.append(p); });
        QObject::connect(&engine, &TransferEngine::statusChanged, [this](const QString& text) {
            if (text.isEmpty())
                ++statusCleared;
            status = text;
        });
        QObject::connect(&engine, &TransferEngine::lineActive, [this](bool a) { linkActive = a; });
        QObject::connect(&engine, &TransferEngine::byteReceived, [this] { tx = false; });
        QObject::connect(&engine, &TransferEngine::uploadStarted, [this] { ++uploadsStarted; });
        QObject::connect(&engine, &TransferEngine::uploadEndedEarly, [this] {
            ++uploadsEnded;
            endedEarly = true;
        });
        QObject::connect(&engine, &TransferEngine::uploadCompleted, [this] { ++uploadsEnded; });
    }

    bool isEnabled(int c) const { return enabled.value(c); }
    bool isDown(int c) const { return engine_ && LinkButtons::of(*engine_).down[size_t(c)]; }
    // A click on a transfer button.
    void press(int c) { LinkButtons::click(*engine_, Control(c), !isDown(c)); }

    QMap<int, bool> enabled;
    QList<int> progress;
    LinkButtons::Colour colour = LinkButtons::Colour::Red;
    bool linkActive = false;
    bool tx = true;
    QString status;
    bool endedEarly = false; // an upload into the image ended before its end
    int statusCleared = 0, uploadsStarted = 0, uploadsEnded = 0;

private:
    void show() {
        const LinkButtons::View view = LinkButtons::of(*engine_);
        for (int c = 0; c < LinkButtons::ControlCount; ++c)
            if (view.enabled[size_t(c)] != LinkButtons::Enable::Keep)
                enabled[c] = view.enabled[size_t(c)] == LinkButtons::Enable::On;
        if (view.progress != LinkButtons::Colour::Keep)
            colour = view.progress;
    }

    TransferEngine* engine_ = nullptr; // the test's engine, which outlives the watch's use
};

#pragma once

#include "transfer_engine.h"

#include <array>

// The window's link controls in each state of the link: which are enabled and
// which of the three transfer buttons is down. The one place these rules live;
// the window applies them whenever the link's state changes.
class LinkButtons {
public:
    enum Control { Start, Stop, Setup, Upload, Download, Default, New };
    static constexpr int ControlCount = 7;
    // Keep: the state leaves the control as it was (the window or the rights decide).
    enum class Enable { Keep, On, Off };
    enum class Colour { Keep, Blue, Red };

    struct View {
        std::array<Enable, ControlCount> enabled{};
        std::array<bool, ControlCount> down{};
        Colour progress = Colour::Keep;
    };

    static View of(bool started, TransferEngine::Activity activity, bool downloadable);
    static View of(const TransferEngine& engine) {
        return of(engine.running(), engine.activity(), engine.downloadable());
    }
    // What a click on a control asks of the link.
    static TransferEngine::Verb verbOf(Control control);
    // A transfer button clicked: pressed down asks its verb, let up ends what it shows.
    static void click(TransferEngine& engine, Control control, bool down);
};

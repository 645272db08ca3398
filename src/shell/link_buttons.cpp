/*
 * Turns the state of the link into the look of its controls, and clicks on them back into calls on
 * the engine. of() only fills a View and touches no widget; applying it is left to the caller.
 */
#include "link_buttons.h"

using A = TransferEngine::Activity;

LinkButtons::View LinkButtons::of(bool started, A activity, bool downloadable) {
    constexpr Enable K = Enable::Keep, On = Enable::On, Off = Enable::Off;
    // The lists below follow the order of the Control enum: Start, Stop, Setup, Upload, Download,
    // Default, New.
    View v;
    if (!started) {
        // Upload and Download stay as they were: clicked, they say that the link must start first.
        v.enabled = {On, Off, On, K, K, Off, On};
        return v;
    }
    switch (activity) {
    case A::Uploading:
    case A::ReadingBack:
        // Writing a half-read image back would be worse than either.
        v.enabled = {Off, On, Off, On, Off, Off, Off};
        v.down[Upload] = true;
        v.progress = Colour::Blue;
        break;
    case A::Downloading:
        v.enabled = {Off, On, Off, Off, On, Off, Off};
        v.down[Download] = true;
        v.progress = Colour::Red;
        break;
    case A::Idle:
    case A::ConfirmingDownload:
    case A::ConfirmingReset:
    case A::Resetting:
        v.enabled = {Off, On, Off, On, downloadable ? On : Off, On, On};
        // The button is already down while the operator is still being asked.
        v.down[Download] = activity == A::ConfirmingDownload;
        v.down[Default] = activity == A::ConfirmingReset || activity == A::Resetting;
        break;
    }
    return v;
}

TransferEngine::Verb LinkButtons::verbOf(Control control) {
    using V = TransferEngine::Verb;
    switch (control) {
    case Stop:
        return V::Stop;
    case Upload:
        return V::Upload;
    case Download:
        return V::Download;
    case Default:
        return V::Reset;
    case Start:
    case Setup:
    case New:
        break;
    }
    return V::Start;
}

// Letting go ends the transfer whichever button it was. Pressed, a control other than the three
// transfer buttons does nothing.
void LinkButtons::click(TransferEngine& engine, Control control, bool down) {
    if (!down)
        engine.endTransfer();
    else if (control == Upload)
        engine.upload();
    else if (control == Download)
        engine.download();
    else if (control == Default)
        engine.resetToDefaults();
}

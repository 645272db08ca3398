#pragma once

#include <QString>

// The controls of the main window that the transfer engine reads and sets; the
// engine keeps no copy of their state. Tests fake them.
class TransferControls {
public:
    enum Control { Start, Stop, Setup, Upload, Download, Default, New };
    enum class ProgressColour { Blue, Red };

    virtual ~TransferControls() = default;

    virtual bool isEnabled(Control control) const = 0;
    virtual void setEnabled(Control control, bool enabled) = 0;
    // Upload, Download and Default are two-state buttons of one group.
    virtual bool isDown(Control control) const = 0;
    virtual void setDown(Control control, bool down) = 0;

    virtual void setProgress(int percent) = 0;
    virtual void setProgressColour(ProgressColour colour) = 0;
    // Panel2: teal while frames arrive, button face when the link stops.
    virtual void setLinkActive(bool active) = 0;
    virtual void setTxLight(bool lit) = 0;
    // The status bar's third panel: what the link last had to say.
    virtual void clearStatusText() = 0;
    virtual void setStatusText(const QString& text) = 0;

    virtual void redrawUsers() = 0;
    virtual void ImageToPage() = 0;
    // False when a page field holds what the image cannot take; the operator has been told.
    virtual bool PageToImage() = 0;
    virtual void clearUnsavedChanges() = 0;
    virtual void markUnsavedChanges() = 0;
};

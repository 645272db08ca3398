#pragma once

#include "transfer_controls.h"

#include <QString>
#include <array>
#include <cstdio>

// The controls of a transfer on a console: the buttons' states kept for the
// engine, progress as a bar on a terminal and as percentages otherwise, and
// what the link has to say as lines of text.
class ConsoleControls : public TransferControls {
public:
    ConsoleControls(FILE* out, bool terminal) : out_(out), terminal_(terminal) {}

    // What the progress is of ("Reading the controller").
    void setLabel(const QString& label);
    // Ends a bar line that is still open.
    void endLine();
    // The transfer is complete: 100%.
    void complete();

    bool isEnabled(Control control) const override { return enabled_[size_t(control)]; }
    void setEnabled(Control control, bool enabled) override { enabled_[size_t(control)] = enabled; }
    bool isDown(Control control) const override { return down_[size_t(control)]; }
    void setDown(Control control, bool down) override { down_[size_t(control)] = down; }

    void setProgress(int percent) override;
    void setProgressColour(ProgressColour) override {}
    void setLinkActive(bool) override {}
    void setTxLight(bool) override {}
    void clearStatusText() override {}
    void setStatusText(const QString& text) override;

    void redrawUsers() override {}
    void ImageToPage() override {}
    bool PageToImage() override { return true; }
    void clearUnsavedChanges() override {}
    void markUnsavedChanges() override {}

private:
    void write(const QString& text);

    FILE* out_; // the command line's error stream, open while the process runs
    bool terminal_;
    QString label_;
    void show(int overall);

    int percent_ = -1; // as the engine gave it last, in the phase it is in
    int phase_ = 0;    // 0 the users, 1 the settings
    int shown_ = -1;   // the overall percentage shown last
    bool lineOpen_ = false;
    std::array<bool, 7> enabled_{};
    std::array<bool, 7> down_{};
};

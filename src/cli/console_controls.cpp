/*
 * Prints a transfer's progress and status texts to a console stream, flushing after each write. On
 * a terminal the bar redraws one line in place, so lineOpen_ records that its newline is still
 * owed, and a new label or status text pays it first.
 */
#include "console_controls.h"

#include <algorithm>

void ConsoleControls::write(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), out_);
    std::fflush(out_);
}

void ConsoleControls::setLabel(const QString& label) {
    endLine();
    label_ = label;
    percent_ = -1;
}

void ConsoleControls::endLine() {
    if (lineOpen_)
        write(QStringLiteral("\n"));
    lineOpen_ = false;
}

void ConsoleControls::setProgress(int percent) {
    percent = std::clamp(percent, 0, 100);
    // The engine goes back to 0 between the users and the settings and at the end:
    // only the first 0 is shown.
    if (percent == 0 && percent_ >= 0) {
        percent_ = 0;
        return;
    }
    // Off a terminal a rise of less than ten points prints nothing: after 20, 29 is dropped and 30
    // gets a line.
    if (percent == percent_ || (!terminal_ && percent > percent_ && percent < percent_ + 10 && percent_ >= 0))
        return;
    percent_ = percent;
    if (!terminal_) {
        write(label_ + QStringLiteral(" %1%\n").arg(percent));
        return;
    }
    constexpr int Width = 30;
    const int filled = percent * Width / 100;
    write(QStringLiteral("\r%1 [%2%3] %4%")
              .arg(label_, QString(filled, u'#'), QString(Width - filled, u'.'))
              .arg(percent, 3));
    lineOpen_ = true;
}

void ConsoleControls::setStatusText(const QString& text) {
    endLine();
    write(text + u'\n');
}

/*
 * Joins the engine's two counts from 0 to 100 into one percentage that does not fall under one
 * label, drawn as a bar or as lines. setLabel starts the count afresh, so it comes before each
 * transfer.
 */
#include "console_progress.h"

#include <algorithm>

void ConsoleProgress::write(const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), out_);
    std::fflush(out_);
}

void ConsoleProgress::setLabel(const QString& label) {
    endLine();
    label_ = label;
    percent_ = -1;
    phase_ = 0;
    shown_ = -1;
}

void ConsoleProgress::endLine() {
    if (lineOpen_)
        write(QStringLiteral("\n"));
    lineOpen_ = false;
}

void ConsoleProgress::setProgress(int percent) {
    percent = std::clamp(percent, 0, 100);
    // The engine counts the users, then the settings, each from 0, and goes back
    // to 0 at the end: one count over both is shown, by frames (500 records, then
    // the settings in 9).
    if (percent < percent_)
        phase_ = std::min(phase_ + 1, 1);
    percent_ = percent;
    constexpr int Records = 500, SettingsFrames = 9;
    // Users at 50 give 25000 / 509 = 49 and at 100 give 98; settings at 0 also give 98, and at 100
    // give 50900 / 509 = 100.
    const int overall = phase_ == 0 ? percent * Records / (Records + SettingsFrames)
                                    : (Records * 100 + percent * SettingsFrames) / (Records + SettingsFrames);
    // The engine's last return to 0 works out as 98 again, below what is shown, so nothing is
    // drawn.
    if (overall > shown_)
        show(overall);
}

void ConsoleProgress::complete() {
    show(100);
    endLine();
}

void ConsoleProgress::show(int overall) {
    // A skipped value leaves shown_ alone, so small steps add up until ten points are reached; 100
    // is exempt.
    if (overall == shown_ || (!terminal_ && overall < 100 && shown_ >= 0 && overall < shown_ + 10))
        return;
    shown_ = overall;
    if (!terminal_) {
        write(label_ + QStringLiteral(" %1%\n").arg(overall));
        return;
    }
    constexpr int Width = 30;
    const int filled = overall * Width / 100;
    // The carriage return redraws over the previous bar, so no newline is written until endLine().
    write(QStringLiteral("\r%1 [%2%3] %4%")
              .arg(label_, QString(filled, u'#'), QString(Width - filled, u'.'))
              .arg(overall, 3));
    lineOpen_ = true;
}

void ConsoleProgress::setStatusText(const QString& text) {
    if (text.isEmpty())
        return;
    endLine();
    write(text + u'\n');
}

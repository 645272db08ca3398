#pragma once

#include <QString>
#include <cstdio>

// A transfer on a console: progress as a bar on a terminal and as percentages
// otherwise, and what the link has to say as lines of text.
class ConsoleProgress {
public:
    ConsoleProgress(FILE* out, bool terminal) : out_(out), terminal_(terminal) {}

    // What the progress is of ("Reading the controller").
    void setLabel(const QString& label);
    // Ends a bar line that is still open.
    void endLine();
    // The transfer is complete: 100%.
    void complete();

    void setProgress(int percent);
    // What the link has to say; an empty text (the link taking back what it said) is not shown.
    void setStatusText(const QString& text);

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
};

#pragma once

#include "message_presenter.h"

#include <QStringList>
#include <cstdio>

// The message box of the command line: what a box would show goes to standard
// error. A question is answered Yes: the command that led to it is the order.
class ConsolePresenter : public MessagePresenter {
public:
    explicit ConsolePresenter(FILE* out = stderr) : out_(out) {}

    int ShowMessageBox(const QString& text, const QString& caption, uint8_t style) override;
    // A line of its own on standard error.
    void say(const QString& text);

    // Texts of boxes (not questions) shown since the last clear.
    QStringList shown;

private:
    FILE* out_; // standard error unless the caller gives another; open while the process runs
};

#pragma once

#include "command_context.h"

#include <QString>
#include <functional>

class NewCommand;
class OperatorCommands;

// File › Change Login: another operator logs in. The login that made the
// edits saves them or lets them go, as at Exit; none is handed to the next.
class ChangeLoginCommand {
public:
    ChangeLoginCommand(CommandContext context, OperatorCommands& operators, NewCommand& fresh,
                       std::function<bool()> mayReplaceImage, std::function<bool()> unsaved,
                       std::function<void(const QString&)> showLogin)
        : c_(std::move(context)), operators_(operators), fresh_(fresh),
          mayReplaceImage_(std::move(mayReplaceImage)), unsaved_(std::move(unsaved)),
          showLogin_(std::move(showLogin)) {}

    void run();

private:
    CommandContext c_;
    OperatorCommands& operators_; // the window's, made before its commands
    NewCommand& fresh_;           // the window's, made before this command
    std::function<bool()> mayReplaceImage_;
    std::function<bool()> unsaved_;
    std::function<void(const QString&)> showLogin_; // the caption beside the buttons, the markers
};

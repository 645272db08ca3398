#pragma once

#include "log_text.h"

class MessageTable;

// The tries at a login, counted alike by the window's login dialog and the
// command line: each failure leaves a log line with the name tried, never the
// password; when the tries are used up the login ends.
class LoginAttempts {
public:
    static constexpr int Allowed = 3;

    explicit LoginAttempts(int allowed = Allowed) : allowed_(allowed) {}

    // A failed try with `name`: the log line it leaves.
    LogText failed(const QString& name, const MessageTable& messages);
    bool exhausted() const { return failures_ >= allowed_; }
    // The log line when the tries ran out at a start.
    static LogText givenUp(const MessageTable& messages);

private:
    int allowed_;
    int failures_ = 0;
};

/*
 * Counts failed logins and builds their log lines; failed() must run before exhausted() can take
 * that try into account.
 */
#include "login_attempts.h"

#include "message_ids.h"
#include "message_table.h"

LogText LoginAttempts::failed(const QString& name, const MessageTable& messages) {
    ++failures_;
    return messages.logText(Msg::LoginFailed, {name.toUpper()});
}

LogText LoginAttempts::givenUp(const MessageTable& messages) {
    return messages.logText(Msg::ThreeFailedLogins);
}

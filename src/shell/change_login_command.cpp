/*
 * Changes the operator: whether edits will be dropped is read before the login, and a fresh image
 * is taken only once a login has succeeded.
 */
#include "change_login_command.h"

#include "message_ids.h"
#include "message_table.h"
#include "new_command.h"
#include "operator_commands.h"

void ChangeLoginCommand::run() {
    if (!mayReplaceImage_())
        return;
    const bool drop = unsaved_();
    const auto caption = operators_.changeLogin();
    if (!caption)
        return;
    if (drop)
        fresh_.takeFreshImage();
    c_.appendLog(LogText(u'[' + *caption + QStringLiteral("] ")) + c_.messages.logText(Msg::LoggedIn));
    showLogin_(*caption);
}

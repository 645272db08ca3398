#include "users_csv_commands.h"

#include "controller_image.h"
#include "edit_history.h"
#include "error_list_dialog.h"
#include "file_commands.h"
#include "message_ids.h"
#include "message_table.h"
#include "users_csv.h"
#include "users_table_model.h"

void UsersCsvCommands::exportUsers() {
    if (const auto done = c_.files().exportUsers(c_.dialogParent))
        c_.setStatus(done->line);
}

void UsersCsvCommands::importUsers() {
    const QByteArray before = c_.image.toByteArray();
    const auto done = c_.files().importUsers(c_.dialogParent, [this](const QStringList& errors) {
        c_.errors.show(c_.messages.MessageText(Msg::ImportUsersTitle),
                       UsersCsv::refusal(size_t(errors.size()), c_.messages), errors,
                       c_.messages.MessageText(Msg::CloseWord));
    });
    if (!done)
        return;
    c_.model.refresh();
    c_.history.usersReplaced(before); // one step back
    c_.markUnsaved();
    c_.setStatus(done->line);
}

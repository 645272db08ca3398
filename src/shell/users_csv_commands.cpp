/*
 * Carries out the export and import of users around the file commands, which are fetched through a
 * callback and do the transfer itself. This code supplies the row choice, the error list and the
 * preview, then reports the result. An import that returns nothing ends there; otherwise the model
 * is refreshed, the undo step recorded and the unsaved mark set.
 */
#include "users_csv_commands.h"

#include "controller_image.h"
#include "edit_history.h"
#include "error_list_dialog.h"
#include "file_commands.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "users_csv.h"
#include "users_table_model.h"

#include <QSet>

void UsersCsvCommands::exportUsers() {
    // With a filter on, the operator may want only what is in view.
    std::function<bool(int)> include;
    // No leaves `include` empty, just as having no filter does, so both make the same call to
    // exportUsers.
    if (const std::optional<QList<int>> shown = c_.rowsShown()) {
        const int answer = c_.presenter.ShowMessageBox(
            c_.messages.MessageText(Msg::ExportOnlyShown, {QString::number(shown->size())}),
            c_.messages.MessageText(Msg::QueryCaption), MessagePresenter::StyleYesNoCancel);
        if (answer == MessagePresenter::ResultCancel)
            return;
        // The rows are copied into a set the lambda owns, because `shown` ends with this block
        // while `include` is used after it.
        if (answer == MessagePresenter::ResultYes)
            include = [rows = QSet<int>(shown->begin(), shown->end())](int row) {
                return rows.contains(row);
            };
    }
    if (const auto done = c_.files().exportUsers(c_.dialogParent, include))
        c_.setStatus(done->line);
}

void UsersCsvCommands::importUsers() {
    // Taken before the import can touch the image, since the undo step at the end needs the
    // earlier bytes.
    const QByteArray before = c_.image.toByteArray();
    const auto refused = [this](const QStringList& errors) {
        c_.errors.show(c_.messages.MessageText(Msg::ImportUsersTitle),
                       UsersCsv::refusal(size_t(errors.size()), c_.messages), errors,
                       c_.messages.MessageText(Msg::CloseWord));
    };
    // Nothing changes before the operator has seen what will and what looks wrong.
    const auto confirm = [this](const UsersCsv::Result& checked) {
        QString summary = UsersCsv::summary(checked, c_.messages);
        QStringList lines;
        if (!checked.warnings.empty()) {
            summary += u'\n' + (checked.warnings.size() == 1
                                    ? c_.messages.MessageText(Msg::PreviewWarningsOne)
                                    : c_.messages.MessageText(Msg::PreviewWarnings,
                                                              {QString::number(checked.warnings.size())}));
            for (const UsersCsv::Warning& w : checked.warnings)
                lines << w.text;
            // An empty line parts the warnings from the slot lines that follow.
            lines << QString();
        }
        lines << UsersCsv::slotLines(checked, c_.messages);
        return c_.preview.ask(c_.messages.MessageText(Msg::ImportUsersTitle), summary, lines,
                              c_.messages.MessageText(Msg::ImportWord),
                              c_.messages.MessageText(Msg::CancelWord));
    };
    const auto done = c_.files().importUsers(c_.dialogParent, refused, confirm);
    if (!done)
        return;
    c_.model.refresh();
    c_.history.usersReplaced(before); // one step back
    c_.markUnsaved();
    c_.setStatus(done->line);
}

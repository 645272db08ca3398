/*
 * Saves a backup of a controller image just read and remembers the port, so that contentsKept can
 * answer for it later.
 */
#include "backup_keeper.h"

#include "configuration_files.h"
#include "file_commands.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "transfer_engine.h"

void BackupKeeper::keep(const ControllerImage& read) {
    // The link's own words stay in view; the backup's line goes to the log.
    const QString said = c_.status();
    const ConfigurationFiles::Kept kept = c_.files().keepBackup(
        read, backupsKept_(), c_.engine.portDescription(), loginName_ ? loginName_() : QString());
    // Only a backup really made marks the port as kept; a failure shows a warning instead.
    if (kept.backup)
        keptPorts_.insert(c_.engine.portDescription());
    else
        c_.presenter.ShowMessageBox(kept.failure, c_.messages.MessageText(Msg::ErrorCaption),
                                    MessagePresenter::StyleWarning);
    c_.setStatus(said);
}

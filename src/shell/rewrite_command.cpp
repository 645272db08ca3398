#include "rewrite_command.h"

#include "compare_window.h"
#include "difference_report.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "transfer_engine.h"
#include "write_selection.h"

void RewriteCommand::run() {
    // What goes is the image as the page shows it now, and only while the
    // differences are still its own and the login may write.
    if (!window_.offersRewrite() || !c_.commitPage())
        return;
    const std::vector<ImageDifference> differences = window_.differences();
    if (!c_.engine.rewrite(WriteSelection::of(differences))) {
        const Msg::Id why = !c_.engine.running()                                     ? Msg::WriteNeedsStart
                            : c_.engine.activity() != TransferEngine::Activity::Idle ? Msg::TransferRunning
                                                                                     : Msg::NothingToWrite;
        c_.presenter.ShowMessageBox(c_.messages.MessageText(why), c_.messages.MessageText(Msg::ErrorCaption),
                                    MessagePresenter::StyleOk);
        return;
    }
    c_.appendLog(DifferenceReport(c_.messages).rewriteStarted(differences));
    window_.hide();
}

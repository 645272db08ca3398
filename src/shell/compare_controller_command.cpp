/*
 * Compares the image with the controller in two steps. First run checks the engine, commits the
 * page and starts a read-back, then leaves a waiting text in the status bar. Later
 * readBackCompleted takes the copy, has it kept as a backup and puts the result in the window, the
 * log and the status bar.
 */
#include "compare_controller_command.h"

#include "ansi_codec.h"
#include "backup_keeper.h"
#include "compare_window.h"
#include "controller_image.h"
#include "difference_report.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"

void CompareControllerCommand::run() {
    // It returns nothing, so "return refuse(...)" shows the box and leaves run in one step.
    const auto refuse = [this](Msg::Id why) {
        c_.presenter.ShowMessageBox(c_.messages.MessageText(why), c_.messages.MessageText(Msg::ErrorCaption),
                                    MessagePresenter::StyleOk);
    };
    if (!c_.engine.running())
        return refuse(Msg::ReadNeedsStart);
    if (!c_.commitPage())
        return;
    if (!c_.engine.readBack(TransferEngine::ReadPurpose::Compare))
        return refuse(Msg::CompareWaitsForTransfer);
    c_.setStatus(c_.messages.MessageText(Msg::ReadingToCompare));
}

void CompareControllerCommand::readBackCompleted(TransferEngine::ReadPurpose purpose,
                                                 const ControllerImage& read) {
    if (purpose != TransferEngine::ReadPurpose::Compare)
        return; // a verify's result comes with the transfer's outcome
    // The image is taken as it stands when the read arrives, not as it stood in run.
    const auto differences = ImageComparison::compare(c_.image, read, AnsiCodec::site(), c_.words());
    const QString controller = c_.messages.MessageText(Msg::ControllerWord);
    backups_.keep(read);
    window_.showDifferences(controller, differences, true);
    const QString line = c_.messages.MessageText(
        Msg::CompareResult, {controller, DifferenceReport(c_.messages).summary(differences, true)});
    c_.appendLog(line);
    c_.setStatus(line);
}

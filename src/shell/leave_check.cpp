/*
 * Decides whether the caller may go on, with at most one question: none when nothing is unsaved,
 * Yes or No for a login that may not save, and Yes, No or Cancel otherwise.
 */
#include "leave_check.h"

#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"

bool mayLeaveUnsavedWork(bool unsaved, bool maySave, MessagePresenter& presenter,
                         const MessageTable& messages, const std::function<bool()>& save) {
    if (!unsaved)
        return true;
    // Only Yes lets the work go here; every other answer stays.
    if (!maySave)
        return presenter.ShowMessageBox(messages.MessageText(Msg::DropUnsavedQuestion),
                                        messages.MessageText(Msg::WarningCaption),
                                        MessagePresenter::StyleYesNo) == MessagePresenter::ResultYes;
    const int answer = presenter.ShowMessageBox(messages.MessageText(Msg::SaveFirstQuestion),
                                                messages.MessageText(Msg::WarningCaption),
                                                MessagePresenter::StyleYesNoCancel);
    if (answer == MessagePresenter::ResultYes)
        return save(); // false when the Save dialog was cancelled or the file not written
    // Yes has already returned above.
    return answer != MessagePresenter::ResultCancel;
}

#pragma once

#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "transfer_engine.h"

// The engine's questions shown through a (recording) presenter, as the window shows them.
inline TransferEngine::AskFunction askThrough(MessagePresenter& presenter, const MessageTable& messages) {
    return [&presenter, &messages](const TransferQuestion& question) {
        return presenter.ShowMessageBoxWithDetail(question.text, messages.MessageText(Msg::QueryCaption),
                                                  MessagePresenter::StyleYesNo,
                                                  question.detail) == MessagePresenter::ResultYes;
    };
}

#pragma once

#include <functional>

class MessagePresenter;
class MessageTable;

// The question before unsaved work is left behind: Yes saves first, No drops
// the work, Cancel stays. True when the caller may go on: nothing was unsaved,
// the operator said No, or `save` succeeded.
bool mayLeaveUnsavedWork(bool unsaved, MessagePresenter& presenter, const MessageTable& messages,
                         const std::function<bool()>& save);

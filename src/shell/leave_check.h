#pragma once

#include <functional>

class MessagePresenter;
class MessageTable;

// The question before unsaved work is left behind: Yes saves first, No drops
// the work, Cancel stays. True when the caller may go on: nothing was unsaved,
// the operator said No, or `save` succeeded. A login that may not save is only
// asked whether to drop the work: it is never offered a Save it cannot make.
bool mayLeaveUnsavedWork(bool unsaved, bool maySave, MessagePresenter& presenter,
                         const MessageTable& messages, const std::function<bool()>& save);

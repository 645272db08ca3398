/*
 * Keeps the operator's edits as steps on a Qt undo stack. The edit comes first and is reported
 * afterwards with the state before it; the matching step then stores the bytes or page values of
 * both sides. Undo and redo write one side back through setRow, setUsers or setPage, which also
 * refresh what is shown. For the settings page the state before is the shadow copy, which must
 * match the page whenever no edit is under way.
 */
#include "edit_history.h"

#include "controller_image.h"
#include "message_ids.h"
#include "message_table.h"
#include "users_table_model.h"

#include <QUndoCommand>
#include <algorithm>
#include <cstdlib>

namespace {
// The user rows stand back to back at the start of the image.
constexpr int UsersBytes = ControllerImage::UserCount * ControllerImage::RowSize;
} // namespace

// nextUndo and nextRedo cast the stack's commands to this type unchecked, so whatever is pushed on
// the stack must derive from it.
class HistoryStep : public QUndoCommand {
public:
    virtual EditHistory::StepName name() const = 0;
};

// A step's first redo is the edit itself, already done.
class RowStep : public HistoryStep {
public:
    RowStep(EditHistory& h, int row, QByteArray before, QByteArray after)
        : h_(h), row_(row), before_(std::move(before)), after_(std::move(after)) {}
    // Rows count from 0, slots from 1: row 4 is slot 5.
    EditHistory::StepName name() const override { return {EditHistory::StepName::Slot, row_ + 1}; }
    void undo() override { h_.setRow(row_, before_); }
    void redo() override {
        if (!first_)
            h_.setRow(row_, after_);
        first_ = false;
    }

private:
    EditHistory& h_;
    int row_;
    QByteArray before_, after_;
    bool first_ = true;
};

class UsersStep : public HistoryStep {
public:
    UsersStep(EditHistory& h, QByteArray before, QByteArray after)
        : h_(h), before_(std::move(before)), after_(std::move(after)) {
        // Counts the rows that really differ, for the menu text. An import that writes 30 rows and
        // alters 3 of them counts 3.
        for (int row = 0; row < ControllerImage::UserCount; ++row) {
            const qsizetype at = qsizetype(row) * ControllerImage::RowSize;
            if (before_.mid(at, ControllerImage::RowSize) != after_.mid(at, ControllerImage::RowSize))
                ++changed_;
        }
    }
    EditHistory::StepName name() const override { return {EditHistory::StepName::Import, changed_}; }
    void undo() override { h_.setUsers(before_); }
    void redo() override {
        if (!first_)
            h_.setUsers(after_);
        first_ = false;
    }

private:
    EditHistory& h_;
    QByteArray before_, after_;
    int changed_ = 0;
    bool first_ = true;
};

class PageStep : public HistoryStep {
public:
    PageStep(EditHistory& h, QObject* control, QVariantList before, QVariantList after)
        : h_(h), control_(control), before_(std::move(before)), after_(std::move(after)) {}
    EditHistory::StepName name() const override { return {EditHistory::StepName::Settings, 0}; }
    void undo() override { h_.setPage(before_); }
    void redo() override {
        if (!first_)
            h_.setPage(after_);
        first_ = false;
    }
    // The stack offers a new step for merging just when both ids are equal and not -1, the default
    // the other steps keep. That also makes the cast in mergeWith valid.
    int id() const override { return 1; }
    // Typing on in the same field is one step.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const PageStep*>(other);
        // Two changes of a tick box or a list stay two steps; merging is for text fields.
        if (next->control_ != control_ || !control_->inherits("QLineEdit"))
            return false;
        // Only the later state is taken over. Typing 1, 12, 123 leaves one step that goes back to
        // the text before the 1. Qt does not merge into a step at the clean state, so typing after
        // a save starts a new one.
        after_ = next->after_;
        return true;
    }

private:
    EditHistory& h_;
    QObject* control_;
    QVariantList before_, after_;
    bool first_ = true;
};

EditHistory::EditHistory(ControllerImage& image, UsersTableModel& model,
                         std::function<QVariantList()> readPage,
                         std::function<void(const QVariantList&)> showPage, QObject* parent)
    : QObject(parent), image_(image), model_(model), readPage_(std::move(readPage)),
      showPage_(std::move(showPage)) {}

std::optional<EditHistory::StepName> EditHistory::nextUndo() const {
    if (!stack_.canUndo())
        return std::nullopt;
    // index() is the step that redo would do next, so the last one done lies just below it.
    return static_cast<const HistoryStep*>(stack_.command(stack_.index() - 1))->name();
}

std::optional<EditHistory::StepName> EditHistory::nextRedo() const {
    if (!stack_.canRedo())
        return std::nullopt;
    return static_cast<const HistoryStep*>(stack_.command(stack_.index()))->name();
}

QString EditHistory::menuText(const std::optional<StepName>& step, bool redo, const MessageTable& messages) {
    if (!step)
        return {};
    switch (step->kind) {
    case StepName::Slot:
        return messages.MessageText(redo ? Msg::RedoSlotEdit : Msg::UndoSlotEdit,
                                    {QString::number(step->number)});
    case StepName::Import:
        if (step->number == 1)
            return messages.MessageText(redo ? Msg::RedoImportOne : Msg::UndoImportOne);
        return messages.MessageText(redo ? Msg::RedoImport : Msg::UndoImport,
                                    {QString::number(step->number)});
    case StepName::Settings:
        break;
    }
    return messages.MessageText(redo ? Msg::RedoSettings : Msg::UndoSettings);
}

// Must be called after the cell was stored, because the new bytes are read from the image. Storing
// an equal value makes no step.
void EditHistory::rowEdited(int row, const QByteArray& before) {
    const auto r = image_.row(row);
    const QByteArray after(reinterpret_cast<const char*>(r.data()), ControllerImage::RowSize);
    if (after != before)
        stack_.push(new RowStep(*this, row, before, after));
}

void EditHistory::usersReplaced(const QByteArray& before) {
    // The rest of the image is left out on both sides, so undoing an import does not touch bytes
    // behind the user rows.
    const QByteArray after(reinterpret_cast<const char*>(image_.bytes().data()), UsersBytes);
    if (after != before.left(UsersBytes))
        stack_.push(new UsersStep(*this, before.left(UsersBytes), after));
}

void EditHistory::pageEdited(QObject* control) {
    const QVariantList now = readPage_();
    // A control can report a change that leaves the page's values as they were; that makes no
    // step.
    if (now == pageShadow_)
        return;
    const QVariantList before = pageShadow_;
    pageShadow_ = now;
    stack_.push(new PageStep(*this, control, before, now));
}

void EditHistory::pageShown() {
    pageShadow_ = readPage_();
}

int EditHistory::stepsFromClean() const {
    // A history that never was clean counts from its start.
    const int clean = std::max(stack_.cleanIndex(), 0);
    // Counts in both directions: clean at 5 and now at 3 gives 2, as does being at 7.
    return std::abs(stack_.index() - clean);
}

void EditHistory::restart(bool clean) {
    stack_.clear();
    // The page must already show the new image here, or the first edit would be measured against
    // old values.
    pageShadow_ = readPage_();
    // An emptied stack counts as clean; resetClean takes that mark away.
    if (!clean)
        stack_.resetClean();
}

void EditHistory::setRow(int row, const QByteArray& bytes) {
    // The copy runs for the whole length of bytes, which must not exceed one row.
    std::copy(bytes.cbegin(), bytes.cend(), image_.row(row).begin());
    model_.refreshRow(row);
}

void EditHistory::setUsers(const QByteArray& bytes) {
    std::copy(bytes.cbegin(), bytes.cend(), image_.bytes().begin());
    model_.refresh();
}

void EditHistory::setPage(const QVariantList& state) {
    showPage_(state);
    // Without this the next pageEdited would take the state before the undo as its starting point.
    pageShadow_ = state;
}

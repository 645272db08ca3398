#pragma once

#include <QObject>
#include <QUndoStack>
#include <QVariantList>
#include <functional>
#include <optional>

class ControllerImage;
class MessageTable;
class UsersTableModel;

// Undo and redo of the operator's edits: each stored cell of the users
// table, each change of a settings-page control (typing into one field is one
// step), and an import of users as a whole. Upload, Load and New start a new
// history; the state last loaded or saved is the clean one.
class EditHistory : public QObject {
    Q_OBJECT
public:
    EditHistory(ControllerImage& image, UsersTableModel& model, std::function<QVariantList()> readPage,
                std::function<void(const QVariantList&)> showPage, QObject* parent = nullptr);

    QUndoStack& stack() { return stack_; }

    // What a step changed, for the words of the Undo and Redo items.
    struct StepName {
        enum Kind { Slot, Import, Settings } kind;
        int number; // the slot, or how many slots an import changed
    };
    std::optional<StepName> nextUndo() const;
    std::optional<StepName> nextRedo() const;
    // "Undo edit of slot 5"; empty when there is no such step.
    static QString menuText(const std::optional<StepName>& step, bool redo, const MessageTable& messages);

    // A users-table cell was stored; `before` is the row as it was.
    void rowEdited(int row, const QByteArray& before);
    // Many rows changed at once (an import); `before` is the whole image as it was.
    void usersReplaced(const QByteArray& before);
    // A settings-page control was changed by the operator.
    void pageEdited(QObject* control);
    // The page was filled from the image: what it shows is the state to come back to.
    void pageShown();
    // How many steps lie between the image and the state last loaded or saved.
    int stepsFromClean() const;
    // A new image: no steps back. `clean` is false when the image is not one that was loaded or saved.
    void restart(bool clean);

private:
    friend class RowStep;
    friend class UsersStep;
    friend class PageStep;
    void setRow(int row, const QByteArray& bytes);
    void setUsers(const QByteArray& bytes);
    void setPage(const QVariantList& state);

    ControllerImage& image_; // the window's image: the window deletes the history first
    UsersTableModel& model_; // the window deletes the history before the model
    std::function<QVariantList()> readPage_;
    std::function<void(const QVariantList&)> showPage_;
    QVariantList pageShadow_;
    QUndoStack stack_;
};

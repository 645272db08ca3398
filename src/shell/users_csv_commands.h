#pragma once

#include <QList>
#include <functional>
#include <optional>

class ControllerImage;
class EditHistory;
class ErrorListDialog;
class FileCommands;
class MessagePresenter;
class MessageTable;
class QString;
class QWidget;
class UsersTableModel;

// File › Import Users and File › Export Users: the users table from and to a
// CSV file, an import as one step of undo, a refused file's errors listed.
class UsersCsvCommands {
public:
    struct Context {
        const MessageTable& messages; // the program's table, made before the window
        ControllerImage& image;       // the window's image, which outlives these commands
        UsersTableModel& model;       // the window's, deleted after these commands
        EditHistory& history;         // the window's, deleted after these commands
        ErrorListDialog& errors;      // a child of the main window
        ErrorListDialog& preview;     // a child of the main window
        QWidget* dialogParent;        // the main window
        std::function<FileCommands&()> files;
        std::function<void(const QString&)> setStatus;
        std::function<void()> markUnsaved;
        // The rows the users table shows while a filter is on; nothing without one.
        std::function<std::optional<QList<int>>()> rowsShown;
        MessagePresenter& presenter; // the program's message box, made before the window
    };

    explicit UsersCsvCommands(Context context) : c_(std::move(context)) {}

    void exportUsers();
    void importUsers();

private:
    Context c_;
};

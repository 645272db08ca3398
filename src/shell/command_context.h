#pragma once

#include "image_comparison.h"
#include "log_text.h"

#include <QString>
#include <functional>

class ControllerImage;
class FileCommands;
class MessagePresenter;
class MessageTable;
class QWidget;
class TransferEngine;

// What the window's commands work with. The window fills it once, field by
// name; everything in it is the window's or the program's and outlives the
// commands (the window deletes its commands before its engine and image).
struct CommandContext {
    const MessageTable& messages;
    MessagePresenter& presenter;
    ControllerImage& image;
    TransferEngine& engine;
    QWidget* dialogParent; // the main window
    std::function<void(const LogText&)> appendLog;
    std::function<FileCommands&()> files; // told the folders the window keeps
    // Ends a cell edit and brings the settings page into the image; false when it cannot.
    std::function<bool()> commitPage;
    // The words a comparison is shown in, in the language in use.
    std::function<ImageComparison::Words()> words;
    // The status bar's third panel, as last set, and setting it.
    std::function<QString()> status;
    std::function<void(const QString&)> setStatus;
};

#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The program's own file dialog, made new for each command: a reused one keeps
// its last selection, which would win over a name typed before its folder
// listing has caught up. `dialog` is deleted and replaced.
enum class FileDialogMode { Open, Save };
QFileDialog* freshFileDialog(QFileDialog*& dialog, QWidget* parent, const QString& objectName,
                             FileDialogMode mode);

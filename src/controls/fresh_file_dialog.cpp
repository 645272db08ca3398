/*
 * Replaces the caller's dialog with a new one set up for opening or saving, and returns the same
 * pointer it stores.
 */
#include "fresh_file_dialog.h"

#include <QFileDialog>

QFileDialog* freshFileDialog(QFileDialog*& dialog, QWidget* parent, const QString& objectName,
                             FileDialogMode mode) {
    // Deleting null does nothing, so a first call may pass a null pointer; otherwise it must point
    // to a living dialog.
    delete dialog;
    dialog = new QFileDialog(parent);
    dialog->setObjectName(objectName);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    if (mode == FileDialogMode::Save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave); // asks before replacing a file
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile); // path and file must exist
    }
    return dialog;
}

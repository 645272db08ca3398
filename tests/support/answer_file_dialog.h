#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// What a file dialog offered when it was answered.
struct FileDialogSeen {
    QString directory, defaultSuffix, selectedFilter;
    QStringList filters;
};

// Answers the next file dialog (the one of that object name, when given) with
// `file` as a person does: types the name (over what the listing selected, for
// a named dialog) and presses Return. An empty name cancels. `seen`, when given, gets what the
// dialog offered; `seenFolder` the folder it opened in.
inline void answerFileDialog(const QString& file, FileDialogSeen* seen, const QString& objectName = {},
                             QString* seenFolder = nullptr) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, file, seen, objectName, seenFolder] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible() ||
                (!objectName.isEmpty() && dialog->objectName() != objectName))
                continue;
            poll->stop();
            poll->deleteLater();
            if (seen)
                *seen = {dialog->directory().absolutePath(), dialog->defaultSuffix(),
                         dialog->selectedNameFilter(), dialog->nameFilters()};
            if (seenFolder)
                *seenFolder = dialog->directory().absolutePath();
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!objectName.isEmpty()) {
                // A named dialog may offer a file, selected in the listing once it
                // arrives; a selection wins over the name field: a person's typing drops it.
                QTest::qWait(50);
                for (auto* view : dialog->findChildren<QAbstractItemView*>())
                    view->clearSelection();
            }
            edit->setText(file);
            QTest::keyClick(edit, Qt::Key_Return);
            return;
        }
    });
    poll->start(5);
}

// The same, keeping only the folder the dialog opened in.
inline void answerFileDialog(const QString& file, QString* seenFolder = nullptr,
                             const QString& objectName = {}) {
    answerFileDialog(file, static_cast<FileDialogSeen*>(nullptr), objectName, seenFolder);
}

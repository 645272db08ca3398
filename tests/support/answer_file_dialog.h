#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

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
    // Owned by the application, named, so that an answer no dialog took can be
    // dropped when its test ends instead of answering the next test's dialog.
    auto* poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("pendingFileDialogAnswer"));
    poll->setProperty("file", file);
    struct Taken {
        bool taken = false;
        QPointer<QFileDialog> dialog;
    };
    auto answered = std::make_shared<Taken>();
    QObject::connect(poll, &QTimer::timeout, [poll, file, seen, objectName, seenFolder, answered] {
        if (answered->taken) {
            // A Return that came before the dialog could take it (its Open
            // button still off) is pressed again, as a person would; not while
            // the dialog asks something of its own.
            QFileDialog* dialog = answered->dialog;
            if (!dialog || !dialog->isVisible()) {
                poll->stop();
                poll->deleteLater();
            } else if (!file.isEmpty() && QApplication::activeModalWidget() == dialog) {
                QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                                Qt::Key_Return);
            }
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible() ||
                (!objectName.isEmpty() && dialog->objectName() != objectName))
                continue;
            *answered = {true, dialog};
            poll->setObjectName(QString()); // taken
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

// Drops the answers no file dialog took; returns the files they would have given.
inline QStringList dropPendingFileDialogAnswers() {
    QStringList files;
    for (QTimer* poll :
         qApp->findChildren<QTimer*>(QStringLiteral("pendingFileDialogAnswer"), Qt::FindDirectChildrenOnly)) {
        files << poll->property("file").toString();
        delete poll;
    }
    return files;
}

// The same, keeping only the folder the dialog opened in.
inline void answerFileDialog(const QString& file, QString* seenFolder = nullptr,
                             const QString& objectName = {}) {
    answerFileDialog(file, static_cast<FileDialogSeen*>(nullptr), objectName, seenFolder);
}

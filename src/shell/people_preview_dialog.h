#pragma once

#include <QDialog>
#include <QStringList>

class MessageTable;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class TButton;

// What importing a people list will do, controller by controller and slot by
// slot, before anything changes; with the tick that removes those the list
// does not name. It shows what it is given and says what was ticked.
class PeoplePreviewDialog : public QDialog {
    Q_OBJECT
public:
    PeoplePreviewDialog(const MessageTable& messages, QWidget* parent = nullptr);

    void fill(const QString& summary, const QStringList& lines, bool applicable);
    // Shown until Apply or Cancel; true for Apply.
    bool ask(bool removeMissing);

    QLabel* lblSummary;
    QPlainTextEdit* PreviewList;
    QCheckBox* cbRemoveMissing;
    TButton* btnApply;
    TButton* btnCancel;

signals:
    void removeMissingChanged(bool on);

private:
    const MessageTable& messages_; // the program's, made before the window
};

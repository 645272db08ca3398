#pragma once

#include <QDialog>

class MessagePresenter;
class MessageTable;
class QFileDialog;
class QLabel;
class QPlainTextEdit;
class TButton;

// A summary, then a list that scrolls: every error of a refused file, or what
// an import is about to do. The list can be copied and saved as text.
class ErrorListDialog : public QDialog {
    Q_OBJECT
public:
    ErrorListDialog(const QString& objectName, const MessageTable& messages, MessagePresenter& presenter,
                    QWidget* parent = nullptr);

    // Shows the list until it is closed.
    void show(const QString& title, const QString& summary, const QStringList& lines, const QString& close);
    // Shows the list with a button that goes on; true when it was pressed.
    bool ask(const QString& title, const QString& summary, const QStringList& lines, const QString& goOn,
             const QString& cancel);

    QLabel* lblSummary;
    QPlainTextEdit* ErrorList;
    TButton* btnCopy;
    TButton* btnSave;
    TButton* btnAccept;
    TButton* btnClose;
    QLabel* lblNote; // what Copy did
    QFileDialog* SaveDialog = nullptr;

private:
    void fill(const QString& title, const QString& summary, const QStringList& lines, const QString& close);
    QString listText() const;
    void copyList();
    void saveList();

    const MessageTable& messages_; // the program's table, made before the window
    MessagePresenter& presenter_;  // the program's message box, made before the window
};

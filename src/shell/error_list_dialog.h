#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class TButton;

// Says why a file was refused: a summary, then every error on its own line,
// all of them, in a list that scrolls.
class ErrorListDialog : public QDialog {
    Q_OBJECT
public:
    explicit ErrorListDialog(QWidget* parent = nullptr);

    void show(const QString& title, const QString& summary, const QStringList& errors, const QString& close);

    QLabel* lblSummary;
    QPlainTextEdit* ErrorList;
    TButton* btnClose;
};

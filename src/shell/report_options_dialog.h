#pragma once

#include <QDialog>
#include <optional>

class MessageTable;
class QCheckBox;
class QLineEdit;
class TButton;

// Asked before a report is printed: the site's name (kept, so asked once) and
// whether the codes are printed. A customer's copy hides them, so that is the
// default every time.
class ReportOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportOptionsDialog(const MessageTable& messages, QWidget* parent = nullptr);

    struct Choice {
        QString siteName;
        bool showCodes = false;
    };
    // Nothing when cancelled.
    std::optional<Choice> ask(const QString& siteName);

    QLineEdit* edtSiteName;
    QCheckBox* cbShowCodes;
    TButton* btnOK;
    TButton* btnCancel;

private:
    const MessageTable& messages_; // the program's table, made before every window
};

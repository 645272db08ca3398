#pragma once

#include "log_text.h"

#include <QDialog>
#include <functional>

class MessagePresenter;
class MessageTable;
class QFileDialog;
class QPrinter;
class QTextDocument;
class SystemLog;
class TBitBtn;
class TLabel;
class TMemo;
class TOvcNumericField;
class TPanel;
class TStatusBar;

// The system log window: shows the log and prints, exports and clears it.
class LogWindow : public QDialog {
    Q_OBJECT
public:
    LogWindow(SystemLog& log, const MessageTable& messages, MessagePresenter& presenter,
              QWidget* parent = nullptr);

    // Main-window commands.
    void ViewSystemLogClick();
    void ExportSystemLogClick() { ExportLog(); }
    void DeleteSystemLogClick() { ClearLog(); }

    void btnPrintClick();
    bool ExportLog();
    void ClearLog();

    // The printout's first line: message 104 and the computer's name.
    QString heading() const;
    // The heading, an empty line and every line of the memo, as printed.
    void composePrintout();
    // Prints the composed text with the heading as the job's title.
    void printTo(QPrinter& printer);
    // Printing to a file with one of these extensions saves rich text.
    static bool isRichTextName(const QString& fileName);

    TMemo* Memo;
    TPanel* Panel1;
    TBitBtn* btnPrint;
    TBitBtn* btnClose;
    TOvcNumericField* edtLogSoftLimit;
    TOvcNumericField* edtLogHardLimit;
    TLabel* Label1;
    TLabel* Label2;
    TStatusBar* StatusBar;
    QTextDocument* RichEdit;
    QFileDialog* SaveDialog = nullptr;

    QString systemLoginName;
    std::function<QString()> computerName;
    std::function<QString()> loginName;                // as typed in the login dialog
    std::function<void(const QString&)> setMainStatus; // the main window's third panel
    std::function<void()> applyLanguage;               // stored texts, on show
    std::function<void()> saveCaptions;                // Close writes the captions back
    std::function<bool(QPrinter&)> runPrintDialog;     // true when the operator prints

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "file - reason" in a warning box.
    void sayFileError(const QString& fileName, const QString& reason);
    void appendLog(const LogText& line);

    SystemLog& log_;               // the program's log, made before every window
    const MessageTable& messages_; // the program's table, made before every window
    MessagePresenter& presenter_;  // the program's message box, made before every window
};

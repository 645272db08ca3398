#pragma once

#include "image_comparison.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <functional>
#include <vector>

class MessagePresenter;
class MessageTable;
class QFileDialog;
class QLabel;
class QPrinter;
class QTreeWidget;
class TButton;

// The differences between the image and a file or the controller, one line
// per field, with both values; they can be saved as text and printed.
class CompareWindow : public QDialog {
    Q_OBJECT
public:
    CompareWindow(const MessageTable& messages, MessagePresenter& presenter, QWidget* parent = nullptr);

    // Shows the differences of the image against `otherName` (a file, or the
    // controller, against which what only the PC keeps is not compared).
    // A verify result says so in the title. Two files compared are named
    // `firstName` and `otherName`; otherwise the first is the image.
    void showDifferences(const QString& otherName, const std::vector<ImageDifference>& differences,
                         bool controller = false, bool verify = false, const QString& firstName = {});

    // The result as text: a heading, then one tab-separated line per difference.
    QString text() const;
    // "Slot 12", or "Settings".
    QString where(int slot) const;

    // Captions and headings in the language of the message table now in use.
    void applyTexts();

    // The lines under the printout's title: the site, the file, the login, the date.
    std::function<QList<QPair<QString, QString>>()> heading;
    // Whether the operator may write to the controller: a failed verify then
    // offers to write the differing slots again.
    std::function<bool()> mayRewrite;
    const std::vector<ImageDifference>& differences() const { return differences_; }
    // Whether Write the differing slots again may act: a failed verify of the
    // image still loaded, and a login that may write.
    bool offersRewrite() const;
    // New, Load, Restore or an upload replaced the image: a verify's
    // differences no longer say what to write.
    void imageReplaced();
    // Runs the print dialog; tests replace it.
    std::function<bool(QPrinter&)> runPrintDialog;

    QLabel* lblSummary;
    QTreeWidget* DifferenceList;
    TButton* btnSave;
    TButton* btnPrint;
    TButton* btnClose;
    TButton* btnRewrite;

signals:
    // Write the differing slots again was clicked.
    void rewriteRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnSaveClick();
    void btnPrintClick();

    const MessageTable& messages_; // the program's table, made before every window
    MessagePresenter& presenter_;  // the program's message box, made before every window
    QString firstName() const;

    QString firstName_;
    QString otherName_;
    std::vector<ImageDifference> differences_;
    bool controller_ = false;
    bool verify_ = false;
    bool rewritable_ = false; // the differences are of the image still loaded
    QFileDialog* saveDialog_ = nullptr;
};

#pragma once

#include "backup_index.h"

#include "message_ids.h"

#include "log_text.h"

#include "image_comparison.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class ControllerImage;
class MessagePresenter;
class MessageTable;
class QPrinter;
class QWidget;
class ReportOptionsDialog;
class TextStore;

// File › Print Report, and the heading every printout of the site carries:
// the site's name, the controller's last read, the file, the login and the date.
class ReportCommands {
public:
    struct Context {
        const MessageTable& messages;             // the program's table, made before the window
        MessagePresenter& presenter;              // the program's message box, made before the window
        const ControllerImage& image;             // the window's image, which outlives these commands
        QWidget* dialogParent;                    // the main window
        std::function<TextStore*()> siteSettings; // where the site's name is kept; none in bare windows
        std::function<QStringList()> printTexts;
        std::function<QString()> loginName;
        std::function<QString()> fileName;   // empty while the image was never saved
        std::function<int()> unsavedChanges; // -1: unsaved, but how many changes is not known
        std::function<std::vector<BackupIndex::Entry>()> reads; // this controller's backups, newest first
        std::function<ImageComparison::Words()> words;
        // Ends a cell edit and brings the settings page into the image; false when it cannot.
        std::function<bool()> commitPage;
        std::function<bool(QPrinter&)> runPrintDialog;
        std::function<void(const LogText&)> appendLog;
        std::function<void(const QString&)> setStatus;
    };

    explicit ReportCommands(Context context);

    // Asks for the site's name and whether to show the codes, then prints.
    void printReport();
    // The lines under a printout's title.
    QList<QPair<QString, QString>> heading() const;
    QString siteName() const;

private:
    QString text(Msg::Id message, const QStringList& args = {}) const;

    Context c_;
    QPointer<ReportOptionsDialog> options_;
};

#pragma once

#include "controller_job.h"
#include "log_text.h"
#include "people_preview_dialog.h"
#include "site_people.h"

#include <QObject>
#include <QPointer>
#include <functional>

class FileCommands;
class MessagePresenter;
class MessageTable;

class QPrinter;
class QWidget;
class SiteCommands;

// The window's commands on the people of the whole site: the people list
// exported and imported (with its preview), a person revoked on every
// controller with a printed receipt, and the site report of people against
// doors. The work is the tasks layer's, the same the command line does.
class PeopleCommands : public QObject {
    Q_OBJECT
public:
    struct Context {
        const MessageTable& messages;
        MessagePresenter& presenter;
        QWidget* dialogParent; // the main window
        SiteCommands& site;    // the window's, made before these commands and destroyed after them
        std::function<FileCommands&()> files;
        std::function<void(const LogText&)> appendLog;
        std::function<void(const QString&)> setStatus;
        // The unsaved-changes question; true when the image may be replaced.
        std::function<bool()> mayReplaceImage;
        std::function<bool(QPrinter&)> runPrintDialog;
        std::function<QString()> loginName;
    };

    explicit PeopleCommands(Context context);
    ~PeopleCommands() override;

    void exportList();
    void importList();
    void revoke();
    void printSiteReport();

    PeoplePreviewDialog* preview() const { return preview_; }

private:
    SitePeople people() const;
    void said(const QString& text, bool error = true) const;
    void printReceipt(const std::vector<ControllerJob::Result>& results);

    Context c_;
    QPointer<PeoplePreviewDialog> preview_;
    // The revoke whose writes run, for its receipt.
    struct Revoking {
        QString who;
        std::vector<SitePeople::Holding> holdings;
        QStringList controllers; // by the holdings' index
    };
    std::optional<Revoking> revoking_;
};

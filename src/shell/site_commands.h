#pragma once

#include "controller_image.h"
#include "controller_job.h"
#include "image_comparison.h"
#include "log_text.h"
#include "site.h"
#include "site_people.h"
#include "site_view.h"
#include "transfer_options.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class FileCommands;
class MessagePresenter;
class MessageTable;
class PortTable;
class QComboBox;
class QSettings;
class QWidget;
class SiteRun;

struct WindowRights;

// The window's site: which named controller is in view (the selector in the
// title strip), switching between them, adding, renaming and removing them,
// and Read all, Verify all and Sync all with the site view that shows them.
// The work itself is the tasks layer's, the same the command line runs.
class SiteCommands : public QObject {
    Q_OBJECT
public:
    struct Context {
        const MessageTable& messages;
        MessagePresenter& presenter;
        QWidget* dialogParent; // the main window
        QSettings& linkStore;  // the per-user link settings and port table
        std::function<void(const LogText&)> appendLog;
        std::function<QString()> programFolder;
        std::function<FileCommands&()> files;
        // The port the window's link is set to, and setting it for the controller in view.
        std::function<int()> linkPort;
        std::function<void(int port)> usePort;
        // The window's link: started, busy with a transfer, and stopping it.
        std::function<bool()> linkStarted;
        std::function<bool()> transferRunning;
        std::function<void()> stopLink;
        // The window's port given up while the controllers work on theirs, and opened again.
        std::function<void()> releasePort;
        std::function<void()> takePortBack;
        std::function<QString()> lineQuality;
        // The unsaved-changes question; true when the image may be replaced.
        std::function<bool()> mayReplaceImage;
        std::function<bool()> unsaved;
        // A controller's image file into the window; false when it could not be read.
        std::function<bool(const QString& file)> loadFile;
        // A fresh image in the window, its Save offering `file`.
        std::function<void(const QString& file)> freshImage;
        // The image in view with the settings page taken in; nothing when the page refuses.
        std::function<std::optional<ControllerImage>()> imageInView;
        // What a read of the controller in view brought, now in its file.
        std::function<void(const QString& file)> showRead;
        std::function<void()> titleChanged;
        std::function<void(const QString&)> setStatus;
        std::function<TransferOptions()> options;
        std::function<ImageComparison::Words()> words;
        std::function<QString()> login;
        std::function<WindowRights()> rights;
    };

    SiteCommands(Context context, QComboBox& selector);
    ~SiteCommands() override;

    // The site of the program folder, after the login: the controller on the
    // window's port is the one in view.
    void open();
    // The selector was set to entry `index`.
    void choose(int index);
    void addController();
    void renameController(const QString& name = {});
    void removeController(const QString& name = {});
    void showView();
    // Every controller at once; Sync for the one in view alone.
    void readAll();
    void verifyAll();
    void syncAll();
    void syncOne(const QString& name);
    void stop(const QString& name);
    void stopAll();

    // Whether a run may start now; what stands in the way is said.
    bool mayStart();
    // What each job of a run from the window works with.
    ControllerJob::Setup jobSetup();
    // Runs the jobs side by side with the site view showing them; `what` names
    // the run in the status bar.
    void startJobs(ControllerJob::Kind kind, std::vector<std::unique_ptr<ControllerJob>> jobs,
                   const QString& what);
    // Each controller with its image file, for the people list.
    std::vector<SitePeople::Controller> peopleSources();
    // The controller in view's file, changed on disk, into the window.
    void reloadInView();

    bool running() const;
    const Site* site() const { return site_ ? &*site_ : nullptr; }
    const SiteController* inView() const;
    // "site-nord - Main entrance", for the title; empty before the site is open.
    QString title() const;
    SiteView* view() const { return view_; }
signals:
    // A run has ended; each job's result.
    void runFinished(ControllerJob::Kind kind, const std::vector<ControllerJob::Result>& results);

public:
    // A controller's last result, by name; nothing before its first run.
    std::optional<ControllerJob::Result> resultOf(const QString& name) const;

private:
    void fillSelector();
    void run(ControllerJob::Kind kind, const std::vector<SiteController>& controllers);
    void refreshView();
    QString lastRead(const SiteController& c) const;
    QString backupFolder(const SiteController& c) const;
    // The controller in view is shown: port, backups, file.
    void show(const SiteController& c, bool load);
    void said(const QString& text) const;
    std::optional<QString> askName(const QString& title, const QString& name, int* port);

    Context c_;
    QComboBox& selector_; // the window's, which deletes its children after its members
    std::unique_ptr<PortTable> ports_;
    std::optional<Site> site_;
    QString inView_;
    std::unique_ptr<SiteRun> run_;
    QHash<QString, ControllerJob::Result> results_; // by name in lower case
    QHash<QString, int> progress_;                  // by name in lower case, while at work
    QPointer<SiteView> view_;
    QString summary_; // what the last run came to
};

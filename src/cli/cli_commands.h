#pragma once

#include "message_ids.h"

#include "window_rights.h"

#include "controller_job.h"
#include "controller_task.h"
#include "exit_code.h"
#include "site.h"
#include "site_people.h"

#include <QJsonObject>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

class CliSite;
class ConsoleProgress;
class ConsolePresenter;
class ControllerImage;
class SiteRun;

// vx3-cli: the program's commands for scripts, without a window. Parses the
// command line, logs in under the program's rules, checks the permission of
// the command and runs it; results go to standard output, messages and
// progress to standard error.
class CliCommands {
public:
    struct Streams {
        // The process's standard streams unless the caller gives others; open while it runs.
        FILE* out = stdout;
        FILE* err = stderr;
        FILE* in = stdin;
        bool terminal = false;         // standard error is a terminal: progress as a bar
        bool passwordTerminal = false; // standard input is a terminal: the password can be asked
    };

    CliCommands(const QStringList& arguments, Streams streams);
    ~CliCommands();

    ExitCode run();
    // Ctrl+C or a termination signal: a running transfer stops as Stop stops it.
    void interrupt();

private:
    static constexpr int MaxDeviceWaitSeconds = 3600;
    struct Options {
        QString login;
        bool passwordStdin = false;
        int port = 0;
        bool fast = false;
        bool json = false;
        QString folder;
        bool help = false;
        bool version = false;
        bool verify = false;             // as Verify after Writing, for this command only
        bool rewriteDifferences = false; // a failed verify's slots written once more
        int backups = 0;                 // backups kept, for this command only; 0: the program's setting
        int deviceWait = 60;             // seconds a transfer waits for a device that went away
        bool acceptWarnings = false;     // import-csv imports a file with warnings
        QString controller;              // a controller of the site by name, or "all"
        bool accept = false;             // people import applies what it previews
        bool removeMissing = false;      // people import removes those the list does not name
        QStringList words;               // the command and its arguments
    };

    std::optional<ExitCode> parse(Options& o);
    void help();
    QString text(Msg::Id message, const QStringList& args = {}) const;
    void say(const QString& line);
    void print(const QString& text);
    void printJson(const QJsonObject& object);
    // A file name given on the command line, from the folder the command was started in.
    QString path(const QString& name) const;
    std::optional<QString> readPassword(bool prompt);
    ExitCode login();
    // Each right is needed; a missing one is said with the flags that grant it.
    std::optional<ExitCode> require(const QList<WindowRights::Right>& needed);
    // The command's words against its form; an exit code when they do not fit.
    std::optional<ExitCode> usage();
    // Reads a configuration file into `image`; an exit code when it cannot.
    std::optional<ExitCode> readFile(const QString& name, ControllerImage& image, bool logged);
    // A configuration file to write: its name with .CYV; nothing for another extension.
    std::optional<QString> outputName(const QString& name);
    // Whether a file can be written there, before any work is done.
    std::optional<ExitCode> checkOutput(const QString& fileName);
    // A file to read: there, and not a folder.
    std::optional<ExitCode> checkInput(const QString& fileName);
    // A task for one controller, its progress and problems on the console.
    std::unique_ptr<ControllerTask> newTask(ControllerImage& image);
    // What a task of this command line works with: the site's files, the console's answers.
    ControllerTask::Context taskContext();
    // The site's controllers; nothing, with the exit code, when its list is damaged.
    std::optional<Site> openSite(ExitCode& failure);
    // The command on the controllers --controller names, all at once.
    ExitCode siteRun(ControllerJob::Kind kind);
    ControllerJob::Setup jobSetup(const Site& site);
    // Runs the jobs side by side; each one's result said, printed (--json: a
    // line each) and logged; the worst exit code.
    ExitCode runJobs(ControllerJob::Kind kind, std::vector<std::unique_ptr<ControllerJob>> jobs);
    ExitCode people();
    ExitCode revoke();
    // The site's people, worked on with this site's files and log.
    SitePeople sitePeople();
    std::optional<ExitCode> startLink(ControllerTask& task);
    ExitCode linkFailure(int outcome);
    void keepBackup(const ControllerImage& read, const QString& port);

    ExitCode upload();
    ExitCode download();
    ExitCode reset();
    ExitCode compare();
    ExitCode exportCsv();
    ExitCode importCsv();
    ExitCode logCommand();
    ExitCode loginsList();
    ExitCode ports();
    ExitCode controllers();

    QStringList arguments_;
    Streams streams_;
    Options options_;
    std::unique_ptr<ConsolePresenter> presenter_;
    std::unique_ptr<ConsoleProgress> progress_;
    std::unique_ptr<CliSite> site_;
    ControllerTask* task_ = nullptr; // the task that runs, for an interrupt
    SiteRun* siteRun_ = nullptr;     // the site run that runs, for an interrupt
    bool interrupted_ = false;
    QString startFolder_;
    QStringList backupsRemoved_; // by the last backup this command kept
};

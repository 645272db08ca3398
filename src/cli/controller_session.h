#pragma once

#include "controller_image.h"
#include "image_comparison.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

class CliSite;
class ConsoleProgress;
class ConsolePresenter;
class SerialPortAdapter;
class TransferEngine;

// One controller on one port for the command line: the port opened under the
// program's rules, the link started, one transfer run to its end with the
// program's own engine, and the link stopped again.
class ControllerSession : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, NoAnswer, Stopped, DeviceGone };

    ControllerSession(CliSite& site, ConsolePresenter& presenter, ConsoleProgress& progress,
                      ControllerImage& image);
    ~ControllerSession() override;

    // Opens port `portNumber` (0: the one chosen in the program) and starts the
    // link. Nothing, or the words of what stands in the way.
    std::optional<QString> start(int portNumber, bool fast, bool verify = false);
    // The controller into the image.
    Outcome upload();
    // The port the link runs on, as the backups' list names it.
    QString portDescription() const;
    // The image to the controller; with Verify after Writing, read back and compared.
    Outcome download();
    // Only the slots and settings of `differences` written again, then read
    // back and compared as a verified download is.
    Outcome rewrite(const std::vector<ImageDifference>& differences);
    // The controller reset to its defaults.
    Outcome reset();
    // The controller into `copy`, the image left as it is.
    Outcome readBack(ControllerImage& copy);
    // Ends the transfer that runs (Ctrl+C): it stops as the Stop button stops it.
    void interrupt();
    // How long a transfer waits for a device that went away before it gives
    // up: a script has no one watching it, as the window has.
    void setDeviceWaitSeconds(int seconds);
    int deviceWaitSeconds() const { return deviceWaitSeconds_; }

    // After a verified download: whether it was read back, and what differs.
    bool verified = false;
    std::vector<ImageDifference> verifyDifferences;
    std::vector<ImageDifference> verifyIdentified; // the same in ImageComparison::identifiers()

private:
    Outcome run(const std::function<void()>& begin);
    void finish(Outcome outcome);

    CliSite& site_;               // the command line's site, which outlives its sessions
    ConsolePresenter& presenter_; // the command line's, made before its site and sessions
    ConsoleProgress& progress_;   // the command line's, made before its site and sessions
    ControllerImage& image_;      // the command's image, declared before the session
    std::unique_ptr<SerialPortAdapter> port_;
    std::unique_ptr<TransferEngine> engine_;
    QTimer clock_; // the window's one-second timer
    int deviceWaitSeconds_ = 60;
    std::optional<Outcome> outcome_;
    QEventLoop* loop_ = nullptr;      // run()'s own loop, set only while run() waits in it
    ControllerImage* copy_ = nullptr; // readBack()'s argument, set only while readBack() runs
};

// Clears a pointer to a local session when the local's scope ends, however it ends.
struct ClearOnExit {
    ControllerSession*& pointer;
    ~ClearOnExit() { pointer = nullptr; }
};

#pragma once

#include "controller_image.h"
#include "image_comparison.h"
#include "log_text.h"
#include "transfer_engine.h"
#include "transfer_options.h"

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class MessageTable;
class PortTable;
class QSettings;
class SerialPortAdapter;

// One controller on one port without a window: the port opened under the
// program's rules, the link started, one transfer run to its end with the
// program's own engine, and the link stopped again. It knows its image and
// its port only, so several can run at once.
class ControllerTask : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, NoAnswer, Stopped, DeviceGone };

    struct Context {
        const MessageTable& messages; // the site's, which outlives its tasks
        PortTable& ports;             // the site's port table, which outlives its tasks
        QSettings& linkStore;         // the site's link settings, which outlive its tasks
        TransferOptions options;
        // One line to the system log; throws AppError when it cannot be written.
        std::function<void(const LogText&)> appendLog;
        std::function<ImageComparison::Words()> words;
        TransferEngine::AskFunction ask;
    };

    ControllerTask(Context context, ControllerImage& image);
    ~ControllerTask() override;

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
    // The same without waiting: `finished` says the outcome, never from inside
    // the call. `copy` stays the caller's and must live until then.
    void beginUpload();
    void beginDownload();
    void beginRewrite(const std::vector<ImageDifference>& differences);
    void beginReadBack(ControllerImage& copy);
    // A transfer runs (begun, not yet finished).
    bool busy() const { return busy_; }
    int repeats() const { return engine_->repeats(); }
    QString lineQuality() const { return engine_->lineQuality(); }

    // Ends the transfer that runs: it stops as the Stop button stops it.
    void interrupt();
    // Stops the link and gives the port back.
    void close();
    // How long a transfer waits for a device that went away before it gives up.
    void setDeviceWaitSeconds(int seconds);
    int deviceWaitSeconds() const { return deviceWaitSeconds_; }

    // After a verified download: whether it was read back, and what differs.
    bool verified = false;
    std::vector<ImageDifference> verifyDifferences;
    std::vector<ImageDifference> verifyIdentified; // the same in ImageComparison::identifiers()

signals:
    // What the progress is of ("Reading the controller").
    void labelChanged(const QString& label);
    void progressChanged(int percent);
    // The transfer reached its end: 100%.
    void completed();
    // What the link has to say; empty when that no longer holds.
    void statusChanged(const QString& text);
    // An error beside the transfer (a log line that could not be written, the link failing).
    void problem(const QString& text);
    // The transfer has ended: a progress line still open is done.
    void ended();
    // A begun transfer's outcome.
    void finished(ControllerTask::Outcome outcome);

private:
    Outcome run(const std::function<void()>& begin);
    void launch(const std::function<void()>& begin);
    std::function<void()> uploadStep();
    std::function<void()> downloadStep();
    std::function<void()> rewriteStep(const std::vector<ImageDifference>& differences);
    std::function<void()> readBackStep(ControllerImage& copy);
    void finish(Outcome outcome);
    QString text(Msg::Id message) const;

    Context c_;
    ControllerImage& image_; // the caller's image, declared before the task
    std::unique_ptr<SerialPortAdapter> port_;
    std::unique_ptr<TransferEngine> engine_;
    QTimer clock_; // the window's one-second timer
    int deviceWaitSeconds_ = 60;
    std::optional<Outcome> outcome_;
    bool busy_ = false;
    QEventLoop* loop_ = nullptr;      // run()'s own loop, set only while run() waits in it
    ControllerImage* copy_ = nullptr; // readBack()'s argument, set only while readBack() runs
};

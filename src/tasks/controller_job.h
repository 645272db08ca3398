#pragma once

#include "controller_image.h"
#include "controller_task.h"
#include "image_comparison.h"
#include "site_controller.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ConfigurationFiles;
class MessageTable;

// One controller's part of a site run: its own task on its own port, taken
// through the steps of one kind of work to a result. Nothing waits: each step
// begins when the last has finished, so many jobs run side by side.
class ControllerJob : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        Read,   // the controller into its image file, with a backup
        Write,  // its image to the controller; verified when set, what differs written again
        Verify, // the controller read and compared with its image
        Sync,   // read, compared, only what differs written, verified, written again
        Slots,  // only the slots given written, verified, written again (a revoke)
    };
    enum class Outcome { Done, Stopped, NoAnswer, DeviceGone, Differs, PortUnavailable, BadFile, Failed };

    struct Setup {
        ControllerTask::Context task;
        const ConfigurationFiles& files; // the site's, which outlives its jobs
        QString configFolder;            // the site's Config folder, ending in '/'
        QString login;                   // who reads, for the backups' index
        int backupsKept = 5;
        bool fast = false;
        bool verifyAfterWriting = false;
        int deviceWaitSeconds = 60;
    };

    struct Result {
        QString controller;
        Kind kind = Kind::Read;
        Outcome outcome = Outcome::Failed;
        QString file; // the controller's image file
        double seconds = 0;
        int slotsWritten = 0;
        bool settingsWritten = false;
        bool verified = false;                    // read back and found equal to the image
        int repeats = 0;                          // requests sent again: the line's quality
        int rounds = 0;                           // times what differed was written again
        QString why;                              // the words of what stood in the way; empty when done
        std::vector<ImageDifference> differences; // what still differs, in identifiers
        QString backup;                           // the backup a read left
        QStringList backupsRemoved;
        int users = 0; // slots in use in the image
    };

    // `image` is the one to write, verify or sync against; without it the
    // controller's image file is read. A read always goes to the file.
    ControllerJob(Setup setup, Kind kind, SiteController controller,
                  std::optional<ControllerImage> image = std::nullopt);
    ~ControllerJob() override;

    // The slots (1..500) a Slots job writes.
    void setSlots(std::vector<int> slotNumbers) { slots_ = std::move(slotNumbers); }
    const std::vector<int>& slotNumbers() const { return slots_; }

    void start();
    // Stops the transfer that runs; the job ends Stopped.
    void stop();

    const SiteController& controller() const { return controller_; }
    Kind kind() const { return kind_; }
    bool finished() const { return finished_; }
    const Result& result() const { return result_; }
    // The image the job worked with: after a read, what the controller holds.
    const ControllerImage& image() const { return image_; }
    // The image file, absolute.
    QString imagePath() const;
    // The backups folder, absolute, ending in '/'.
    QString backupFolder() const;

    // What `outcome` is called in scripts' output: "done", "no-answer"...
    static QString outcomeKey(Outcome outcome);
    // The same in the operator's words, and a whole result in one line.
    static QString outcomeWords(Outcome outcome, const MessageTable& messages);
    static QString summary(const Result& result, const MessageTable& messages);

signals:
    void labelChanged(const QString& label);
    void progressChanged(int percent);
    void statusChanged(const QString& text);
    void problem(const QString& text);
    void done(const ControllerJob::Result& result);

private:
    void afterRead(ControllerTask::Outcome outcome);
    void afterCompareRead(ControllerTask::Outcome outcome);
    void afterWrite(ControllerTask::Outcome outcome);
    void writeAgain(const std::vector<ImageDifference>& differences);
    void end(Outcome outcome, const QString& why = {});
    static Outcome of(ControllerTask::Outcome outcome);

    enum class Step { None, Reading, ComparingRead, Writing };

    Setup s_;
    Kind kind_;
    SiteController controller_;
    ControllerImage image_;                       // declared before the task, which keeps a reference to it
    ControllerImage read_;                        // the controller read for a compare
    std::optional<ControllerImage> descriptions_; // a read's file before it, for its descriptions
    std::unique_ptr<ControllerTask> task_;
    bool haveImage_ = false;
    std::vector<int> slots_; // a Slots job's
    Step step_ = Step::None;
    bool finished_ = false;
    bool stopping_ = false;
    QElapsedTimer clock_;
    Result result_;
};

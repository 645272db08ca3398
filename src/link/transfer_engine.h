#pragma once

#include "log_text.h"
#include "message_ids.h"

#include "controller_image.h"
#include "frame_receiver.h"
#include "reply_timer.h"
#include "transfer_outcome.h"
#include "write_selection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>

class LinkPort;
class MessageTable;

// Runs uploads, downloads and resets over the serial link, strictly stop and
// wait: one frame per timer expiry, the next a few ticks after each answer, the
// same again when no answer comes in time. At most one reply is taken per
// request sent, so a late or doubled reply is never taken for the next one.
//
// The engine keeps what runs itself and says each change as a signal; whoever
// shows it (the window's buttons, a console's progress line) only follows.
// Every transfer ends with one `finished` outcome, and every question goes to
// the caller's answer function: the engine shows nothing itself.
class TransferEngine : public QObject {
    Q_OBJECT
public:
    struct TransferState {
        int32_t rowIndex = 0;
        uint16_t settingsOffset = 0;
        uint16_t settingsDone = 0;
        uint16_t settingsTotal = 0;
        bool uploadSettingsPhase = false;
        bool settingsUploaded = false;
        bool downloadSettingsPhase = false;
        bool downloadFinished = false;
        bool downloadConfirmed = false;
        bool defaultArmed = false;
        bool imageValid = false;
        bool stopRequested = false;
        int32_t stopCountdown = 0;
        // An upload ended before its last row: the image mixes new and old rows.
        bool imageIncomplete = false;
        int32_t rowsRead = 0;
    };

    // What the link is doing while it is started.
    enum class Activity {
        Idle,               // polling
        Uploading,          // reading the controller into the image
        ReadingBack,        // reading the controller into a copy (compare, verify)
        ConfirmingDownload, // the download question is open
        Downloading,        // writing the image to the controller
        ConfirmingReset,    // the reset question is open
        Resetting,          // a confirmed reset goes out until the controller answers it
    };
    Q_ENUM(Activity)

    // What the operator can ask of the link.
    enum class Verb { Start, Stop, Upload, Download, Reset };

    // Ticks the poll timer is armed with.
    static constexpr int TicksAfterStart = 20;
    static constexpr int TicksReplyTimeout = 36;
    static constexpr int TicksResetTimeout = 72;
    static constexpr int TicksAfterAnswerTransfer = 5;
    static constexpr int TicksAfterAnswerIdle = 11;
    // After a request had to be sent again for want of an answer, the earlier
    // sends may still be answered late: nothing new goes out until then.
    static constexpr int TicksQuietAfterRepeat = 72;
    // Unanswered ticks before the operator is told the controller is silent.
    static constexpr int TicksNoAnswer = 3 * TicksReplyTimeout;
    static constexpr int SettingsTotal = 145;

    // What a full read of the controller is for: the image itself, or a
    // separate copy to compare with the image (on request, or after writing).
    enum class ReadPurpose { Image, Compare, Verify };
    Q_ENUM(ReadPurpose)

    using LogFunction = std::function<void(const LogText&)>;
    // Answers a question: true goes on. Without one every question is a no.
    using AskFunction = std::function<bool(const TransferQuestion&)>;

    TransferEngine(ControllerImage& image, const MessageTable& messages, LogFunction appendLog,
                   QObject* parent = nullptr);

    void setAsk(AskFunction ask) { ask_ = std::move(ask); }
    // The words a verify compares in (the language in use, or identifiers).
    void setComparisonWords(std::function<ImageComparison::Words()> words) { words_ = std::move(words); }
    // A caller with no one watching gives up on a transfer the controller no
    // longer answers, and on one whose device stays gone for `goneWaitMs`;
    // negative (the window's way) keeps trying until stopped.
    void setGiveUp(int goneWaitMs) { giveUpMs_ = goneWaitMs; }

    // The port in use and its poll timer handle; the port may be replaced or closed.
    void setPort(LinkPort* port, int pollTimer);

    // Starts polling on the port; the words of what stands in the way when it cannot.
    std::optional<QString> start();
    // Stops the link and whatever transfer runs.
    void stop();
    // Reads the controller into the image.
    void upload();
    // Asks, then writes the image to the controller; false when no write began.
    bool download();
    // Writes again only what `selection` names, without asking (the operator
    // chose it from a failed verify), then reads the controller back to verify.
    // False when the link is not started, is busy, or there is nothing to write.
    bool rewrite(const WriteSelection& selection);
    // Asks, then has the controller reset itself to its defaults; false when
    // no reset was armed.
    bool resetToDefaults();
    // Ends the transfer that runs where it stands, or takes back a pending reset.
    void endTransfer();
    // Once a second: a stopped link lets a new start through after three.
    void secondPassed();

    // The port's events.
    void pollTimerFired(int handle);
    void bytesArrived(int count);

    // A Load or New replaced the image.
    void imageReplaced(bool valid);

    // Reads the whole controller into a copy of the image and leaves the image
    // as it is; readBackCompleted gives the copy. False when the link is not
    // started or a transfer is running.
    // With a selection only those slots (and the settings when it names them)
    // are read; the copy keeps the image's values elsewhere.
    bool readBack(ReadPurpose purpose, const WriteSelection& selection = WriteSelection());
    // A complete download is followed by a read-back for verification.
    void setVerifyAfterWriting(bool on) { verifyAfterWriting_ = on; }
    bool verifyAfterWriting() const { return verifyAfterWriting_; }
    // Milliseconds between an answer and the next request of a transfer, once
    // the controller is known to echo addresses; negative keeps the standard
    // pacing of TicksAfterAnswerTransfer.
    void setAnswerGapMs(int ms) { answerGapMs_ = ms; }
    int answerGapMs() const { return answerGapMs_; }
    // The name of the file the image was loaded from or saved to, empty when
    // none; the download question names it.
    void setImageName(std::function<QString()> name) { imageName_ = std::move(name); }
    // Whether the controller's present contents have been kept (read and saved)
    // since this program started; a download that would lose them says so.
    void setContentsKept(bool kept) { contentsKept_ = kept; }

    bool running() const { return running_; }
    Activity activity() const { return activity_; }
    // Whether the image may be written: read whole, loaded, read in part, or
    // holding something; a New image, or one an upload stopped before its
    // first row left empty, never blanks a controller.
    bool downloadable() const;
    int progress() const { return progress_; }
    int repeats() const { return repeats_; }
    // "line quality: 37 repeats", or empty when the transfer has repeated nothing.
    QString lineQuality() const;
    // Why a verb can do nothing now, or nothing when it can act.
    std::optional<Msg::Id> whyIdle(Verb verb) const;
    // "COM3 (/dev/ttyUSB0)", for what the link says.
    QString portDescription() const;

    const TransferState& state() const { return state_; }
    // The port's device went away and has not come back yet.
    bool deviceGone() const { return deviceGoneSaid_; }

    // Whether the controller echoes request addresses in its replies; learnt from
    // the first reply of each transfer.
    enum class Echo { Unknown, Yes, No };
    Echo addressEcho() const { return echo_; }

signals:
    // Started or stopped, the activity, or whether the image may be written changed.
    void stateChanged();
    void progressChanged(int percent);
    // How many requests of the running transfer had to be sent again: the line's quality.
    void repeatsChanged(int repeats);
    // What the link last had to say; empty when that no longer holds.
    void statusChanged(const QString& text);
    // A frame is coming in (true), or the link went quiet by a stop (false).
    void lineActive(bool active);
    // A byte of an answer arrived.
    void byteReceived();
    // An upload into the image began: the image is no longer the file's.
    void uploadStarted();
    // An upload into the image ended before its end: the image holds `rows` new rows.
    void uploadEndedEarly(int rows);
    // The image now holds everything the controller holds.
    void uploadCompleted();
    // A read-back is complete: `read` is the image with the controller's records and settings.
    void readBackCompleted(TransferEngine::ReadPurpose purpose, const ControllerImage& read);
    // The controller has taken every record and the settings.
    void downloadCompleted();
    // The controller has answered a confirmed reset to its defaults.
    void resetAcknowledged();
    // A transfer ended: how, and for a verify what differs.
    void finished(const TransferOutcome& outcome);

private:
    // The frame sent last, kept from one tick to the next.
    struct Outgoing {
        uint8_t command = 0;
        uint16_t address = 0;
        uint8_t lengthByte = 0;
        std::array<uint8_t, LinkFrame::MaxFrameData> data{};
        int count = 0;
    };
    struct Reply {
        uint8_t command = 0;
        uint16_t address = 0;
        uint8_t length = 0;
        std::array<uint8_t, LinkFrame::MaxFrameData + 1> data{}; // data, then the checksum
    };

    void pollTick();
    bool uploading() const { return activity_ == Activity::Uploading || activity_ == Activity::ReadingBack; }
    bool downloading() const { return activity_ == Activity::Downloading; }
    void setActivity(Activity activity);
    void setProgress(int percent);
    void endDownloadEarly();
    // How far a write came when it ended early: its outcome and its words.
    std::pair<TransferOutcome, LogText> writeStopped();
    void end(TransferOutcome outcome);
    bool busy() const { return transferRunning() || activity_ == Activity::Resetting; }
    // A caller that gives up: ends the transfer as a stop would, with `why`.
    void giveUp(TransferOutcome::Kind why);
    void beginDownload();
    // The only place a confirmed reset is armed or disarmed.
    void armDefault(bool armed);
    // Bytes of the settings block the next frame carries.
    int settingsChunk() const;
    void frameArrived(bool checksumOk);
    bool takesReply(const Reply& reply);
    void act(const Reply& reply);
    void storeReadReply(const Reply& reply);
    void advanceUpload();
    void acknowledgeWrite();
    void lateReply(const Reply& reply);
    void beginUpload();
    void endUploadEarly();
    void endReadBack();
    ControllerImage& readTarget() { return readPurpose_ == ReadPurpose::Image ? image_ : readCopy_; }
    void finishDownload();
    void countRepeatsAfresh() { emit repeatsChanged(repeats_ = 0); }
    void logLineQuality();
    bool transferRunning() const;
    void arm(int ticks);
    void armAfterAnswer(bool transfer);
    void send();
    void say(Msg::Id message, const QStringList& args = {});
    void log(Msg::Id message, const QStringList& args = {});
    QStringList elapsed() const;

    ControllerImage& image_; // the window's image (the window deletes the engine first) or the session's
    const MessageTable& messages_; // the program's or site's, destroyed after the engine's owner
    LogFunction appendLog_;
    LinkPort* port_ = nullptr; // the program's or the session's port, destroyed after the engine
    int pollTimer_ = -1;
    FrameReceiver receiver_;
    Outgoing outgoing_;
    Echo echo_ = Echo::Unknown;

    bool running_ = false; // between Start and Stop
    Activity activity_ = Activity::Idle;
    int progress_ = 0;
    bool contentsKept_ = true;
    int repeats_ = 0;          // of the running transfer
    bool outstanding_ = false; // a request is on the line and no reply was taken for it
    bool timedOut_ = false;    // the current request went out again for want of an answer
    bool quiet_ = false;       // waiting for late answers to pass before the next request
    // A fast download begins with one short read: acknowledgements that carry
    // address 0 cannot show whether the controller echoes addresses.
    bool probingEcho_ = false;
    int lastArm_ = 0;       // ticks the timer was armed with last
    int lastArmMs_ = 0;     // the same in milliseconds, however it was armed
    qint64 silentMs_ = 0;   // unanswered time since the last reply
    qint64 sentAtMs_ = 0;   // when the request on the line went out
    bool sentOnce_ = false; // it has not been repeated: its answer times the line
    // Reply waits measured on this link, for reads and for writes whose
    // acknowledgements carry their address (only those can be told apart from a
    // late one when a request is repeated early).
    ReplyTimer readReplies_;
    ReplyTimer writeReplies_;
    bool writeAckEcho_ = false;
    // The wait for the reply to the request just sent, in milliseconds, when
    // the measured one is to be used (fast transfers); 0 for the standard wait.
    int measuredReplyWaitMs() const;
    bool noAnswerSaid_ = false;
    bool deviceGoneSaid_ = false;
    TransferState state_;
    // The transfer as it was before the last reply was taken, to ask again when
    // a different answer turns up afterwards; and that reply's data.
    TransferState beforeLast_;
    bool canAskAgain_ = false;
    Reply lastTaken_;
    bool lateUnresolved_ = false;
    QElapsedTimer clock_;
    ReadPurpose readPurpose_ = ReadPurpose::Image;
    ControllerImage readCopy_;
    bool verifyAfterWriting_ = false;
    bool verifyingRewrite_ = false; // the read-back running follows a write again
    int answerGapMs_ = -1;
    WriteSelection selection_;     // of the download that runs
    WriteSelection readSelection_; // of the read-back that runs
    std::function<QString()> imageName_;
    AskFunction ask_;
    std::function<ImageComparison::Words()> words_;
    int giveUpMs_ = -1;
    qint64 goneSinceMs_ = 0;
    // Set while a give-up ends the transfer: the outcome it ends with.
    std::optional<TransferOutcome::Kind> endsWith_;
};

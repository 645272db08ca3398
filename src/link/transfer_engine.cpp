/*
 * Drives reads, writes, compares and resets of a controller over a link port, one frame at a time.
 * Each firing of the poll timer enters pollTick(), which picks a frame from activity_ and state_,
 * sends it and arms the timer for the longest wait. A reply goes to act(), which stores data or
 * counts a write as acknowledged and moves the row index or settings offset. The next tick builds
 * its frame from there, so an unanswered request is simply built again. User rows come first, then
 * the settings block, and end() reports the outcome through finished().
 */
#include "transfer_engine.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "controller_image.h"
#include "link_port.h"
#include "message_ids.h"
#include "message_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using Kind = TransferOutcome::Kind;
using Transfer = TransferOutcome::Transfer;

// A share of a count that may still be 0 (a transfer begun some other way).
int percent(int done, int total) {
    return total > 0 ? std::clamp(done * 100 / total, 0, 100) : 0;
}

} // namespace

TransferEngine::TransferEngine(ControllerImage& image, const MessageTable& messages, LogFunction appendLog,
                               QObject* parent)
    : QObject(parent), image_(image), messages_(messages), appendLog_(std::move(appendLog)) {}

void TransferEngine::setPort(LinkPort* port, int pollTimer) {
    port_ = port;
    pollTimer_ = pollTimer;
}

QString TransferEngine::portDescription() const {
    if (!port_)
        return {};
    return QStringLiteral("COM%1 (%2)").arg(port_->settings().portNumber).arg(port_->deviceName());
}

// Waits in ticks of the port: 4 ticks of 55 ms are 220 ms. lastArmMs_ keeps the length because
// pollTick() adds it to the silence when no answer came. Throws AppError when the port refuses the
// timer, as it does when closed.
void TransferEngine::arm(int ticks) {
    lastArm_ = ticks;
    lastArmMs_ = ticks * (port_ ? port_->tickLengthMs() : 55);
    if (!port_ || !port_->setTimerTrigger(pollTimer_, ticks, true))
        throw AppError(messages_.MessageText(Msg::LinkCannotStart));
}

void TransferEngine::armAfterAnswer(bool transfer) {
    if (!transfer) {
        arm(TicksAfterAnswerIdle);
        return;
    }
    // Only a controller that echoes addresses lets a doubled or late answer be
    // told from the answer to the next request; with any other the next
    // request must wait until such answers have passed.
    if (answerGapMs_ < 0 || echo_ != Echo::Yes) {
        arm(TicksAfterAnswerTransfer);
        return;
    }
    lastArm_ = 0;
    lastArmMs_ = answerGapMs_;
    if (!port_ || !port_->setTimerTriggerMs(pollTimer_, answerGapMs_))
        throw AppError(messages_.MessageText(Msg::LinkCannotStart));
}

void TransferEngine::say(Msg::Id message, const QStringList& args) {
    emit statusChanged(messages_.MessageText(message, args));
}

// Emits only on a real change. start() and stop() set activity_ themselves and emit in any case,
// because running_ has changed too.
void TransferEngine::setActivity(Activity activity) {
    if (activity_ == activity)
        return;
    activity_ = activity;
    emit stateChanged();
}

void TransferEngine::setProgress(int percent) {
    progress_ = percent;
    emit progressChanged(percent);
}

void TransferEngine::log(Msg::Id message, const QStringList& args) {
    appendLog_(messages_.logText(message, args));
}

QStringList TransferEngine::elapsed() const {
    const qint64 s = clock_.isValid() ? clock_.elapsed() / 1000 : 0;
    return {QString::number(s / 60), QString::number(s % 60)};
}

bool TransferEngine::transferRunning() const {
    return uploading() || downloading();
}

// The size of the next settings piece: a full frame, or what is left when that is less. It is 0
// once all is done.
int TransferEngine::settingsChunk() const {
    return std::min<int>(LinkFrame::MaxFrameData, state_.settingsTotal - state_.settingsDone);
}

// Disarming touches only the two reset activities, so it can be called while a read or write is
// the current one.
void TransferEngine::armDefault(bool armed) {
    state_.defaultArmed = armed;
    if (armed)
        setActivity(Activity::Resetting);
    else if (activity_ == Activity::Resetting || activity_ == Activity::ConfirmingReset)
        setActivity(Activity::Idle);
}

// Returns nothing on success and otherwise the words to show. The echo state and both reply timers
// start afresh, since waits measured with one controller would be wrong for another.
std::optional<QString> TransferEngine::start() {
    if (!port_ || pollTimer_ < 0 || !port_->isOpen()) {
        // A port that could not be opened says why (in use, or no right to it), not "none open".
        const QString failure = port_ ? port_->openFailure().text(messages_) : QString();
        return failure.isEmpty() ? messages_.MessageText(Msg::LinkCannotStart) : failure;
    }
    state_.stopRequested = false;
    // arm() may throw, so it comes before running_ is set; a start that fails does not mark the
    // link as running.
    arm(TicksAfterStart);
    running_ = true;
    outstanding_ = quiet_ = timedOut_ = false;
    silentMs_ = 0;
    noAnswerSaid_ = deviceGoneSaid_ = false;
    echo_ = Echo::Unknown; // another controller may be on the line now
    writeAckEcho_ = false;
    readReplies_.reset();
    writeReplies_.reset();
    receiver_.Reset();
    activity_ = Activity::Idle;
    emit stateChanged();
    say(Msg::LinkStarted, {portDescription()});
    return std::nullopt;
}

// running_ goes false before the transfers are ended, so a listener to finished() sees a stopped
// link. The poll timer is left alone: a tick still due sends one frame and does not arm again.
// stopRequested stays set until secondPassed() has been called three times or start() clears it.
void TransferEngine::stop() {
    emit lineActive(false);
    state_.stopRequested = true;
    running_ = false;
    quiet_ = false;
    // A confirmed reset that the controller has not taken is not carried over.
    if (activity_ == Activity::Resetting)
        end(TransferOutcome::of(Kind::Stopped, Transfer::Reset));
    armDefault(false);
    if (uploading())
        endUploadEarly();
    if (downloading())
        endDownloadEarly();
    activity_ = Activity::Idle;
    state_.stopCountdown = 3;
    emit stateChanged();
}

// Must be called while rowIndex still tells how far the write came. It also puts selection_ back
// to its default, so a second call would no longer describe the same write.
std::pair<TransferOutcome, LogText> TransferEngine::writeStopped() {
    // A write again counts the slots it was given; a download the rows of the image.
    const WriteSelection stopped = std::exchange(selection_, WriteSelection());
    const int written = stopped.written(state_.rowIndex);
    if (stopped.everything())
        return {TransferOutcome::of(Kind::Stopped, Transfer::Write, written, ControllerImage::UserCount),
                messages_.logText(Msg::DownloadStopped, {QString::number(written)})};
    return {TransferOutcome::of(Kind::Stopped, Transfer::Rewrite, written, stopped.rowCount()),
            messages_.logText(Msg::RewriteStopped,
                              {QString::number(written), QString::number(stopped.rowCount())})};
}

void TransferEngine::endDownloadEarly() {
    const auto [outcome, line] = writeStopped();
    setActivity(Activity::Idle);
    emit statusChanged(line.text);
    appendLog_(line);
    end(outcome);
}

// Lets giveUp() put its reason in place of Stopped: with NoAnswer in endsWith_ a stopped read is
// reported as NoAnswer, while Done and the other kinds pass unchanged.
void TransferEngine::end(TransferOutcome outcome) {
    if (endsWith_ && outcome.kind == Kind::Stopped)
        outcome.kind = *endsWith_;
    emit finished(outcome);
}

// endsWith_ is in force only during endTransfer(); left set, it would rename a later stop by the
// operator.
void TransferEngine::giveUp(TransferOutcome::Kind why) {
    endsWith_ = why;
    endTransfer();
    endsWith_.reset();
}

// stop() sets the countdown to 3, so it goes 2, 1, 0 and the third call lifts stopRequested.
void TransferEngine::secondPassed() {
    if (state_.stopCountdown != 0) {
        --state_.stopCountdown;
        if (state_.stopCountdown == 0)
            state_.stopRequested = false;
    }
}

bool TransferEngine::downloadable() const {
    return state_.imageValid || (state_.imageIncomplete && state_.rowsRead > 0) || !image_.isBlank();
}

void TransferEngine::imageReplaced(bool valid) {
    state_.imageValid = valid;
    state_.imageIncomplete = false;
    state_.rowsRead = 0;
    // A stopped link's controls are the window's to set.
    if (running_)
        emit stateChanged();
}

// Gives no message while running, and none for Start. Callers that dereference the result directly
// must therefore ask only when the link is stopped, and for a verb that has a message.
std::optional<Msg::Id> TransferEngine::whyIdle(Verb verb) const {
    if (running_)
        return std::nullopt;
    switch (verb) {
    case Verb::Upload:
        return Msg::ReadNeedsStart;
    case Verb::Download:
        return Msg::WriteNeedsStart;
    case Verb::Reset:
        return Msg::ResetNeedsStart;
    case Verb::Stop:
        return Msg::NothingToStop;
    case Verb::Start:
        return std::nullopt;
    }
    return std::nullopt;
}

void TransferEngine::upload() {
    emit statusChanged(QString());
    if (!running_) {
        // Nothing can be read while the link is stopped.
        say(*whyIdle(Verb::Upload));
        return;
    }
    if (uploading())
        return;
    readPurpose_ = ReadPurpose::Image;
    beginUpload();
}

// Ends the running transfer but not the link: running_ and the timer are not touched, so polling
// goes on. With no transfer or armed reset nothing happens and finished() is not emitted.
void TransferEngine::endTransfer() {
    if (uploading())
        endUploadEarly();
    else if (downloading())
        endDownloadEarly();
    else if (activity_ == Activity::Resetting) {
        armDefault(false);
        end(TransferOutcome::of(Kind::Stopped, Transfer::Reset));
    }
}

// Reads the controller into readCopy_ for a compare or a verify and leaves image_ alone. Refused
// while another read or write runs, so finishDownload() has to set Idle before it calls this.
bool TransferEngine::readBack(ReadPurpose purpose, const WriteSelection& selection) {
    if (!running_ || uploading() || downloading() || state_.stopRequested)
        return false;
    readPurpose_ = purpose;
    readSelection_ = selection;
    // Descriptions are the PC's own: the copy keeps the image's, as do the slots not read.
    readCopy_ = image_;
    beginUpload();
    return true;
}

void TransferEngine::beginUpload() {
    auto& s = state_;
    // A write cut short by a read is reported here, while its row index still stands; it is
    // overwritten below.
    if (downloading()) {
        const auto [outcome, line] = writeStopped();
        appendLog_(line);
        end(outcome);
    }
    s.uploadSettingsPhase = false;
    s.settingsUploaded = false;
    s.downloadSettingsPhase = false;
    s.downloadFinished = false;
    s.downloadConfirmed = false;
    armDefault(false);
    // A read of the image takes everything; a read-back keeps the selection that readBack() set.
    if (readPurpose_ == ReadPurpose::Image)
        readSelection_ = WriteSelection();
    s.rowIndex = readSelection_.first();
    // Only the settings to read: their phase comes at once.
    s.uploadSettingsPhase = s.rowIndex >= ControllerImage::UserCount;
    s.settingsOffset = 0;
    s.settingsTotal = SettingsTotal;
    s.settingsDone = 0;
    // No echo is assumed at first, so the standard waits apply until replies have shown one.
    echo_ = Echo::Unknown;
    canAskAgain_ = false;
    lateUnresolved_ = false;
    clock_.start();
    countRepeatsAfresh();
    setActivity(readPurpose_ == ReadPurpose::Image ? Activity::Uploading : Activity::ReadingBack);
    setProgress(0);
    if (readPurpose_ == ReadPurpose::Image)
        emit uploadStarted();
}

// Puts the purpose back to Image, so callers take what they need from readPurpose_ beforehand.
void TransferEngine::endReadBack() {
    canAskAgain_ = false;
    readPurpose_ = ReadPurpose::Image;
    setProgress(0);
    setActivity(Activity::Idle);
}

// Ends a read before its last piece. For an image read the rows that arrived stay in the image and
// it is marked incomplete, which makes download() put an extra question before writing it.
void TransferEngine::endUploadEarly() {
    auto& s = state_;
    if (readPurpose_ != ReadPurpose::Image) {
        // Only the copy was being read: the image and its state are as they were.
        const bool compare = readPurpose_ == ReadPurpose::Compare;
        const Msg::Id message = compare ? Msg::CompareStopped : Msg::VerifyStopped;
        const int rows = readSelection_.written(s.rowIndex);
        endReadBack();
        say(message, {QString::number(rows)});
        log(message, {QString::number(rows)});
        end(TransferOutcome::of(Kind::Stopped, compare ? Transfer::Compare : Transfer::Verify, rows,
                                ControllerImage::UserCount));
        return;
    }
    canAskAgain_ = false;
    s.imageIncomplete = true;
    // rowIndex is the next row to read and so also the number received: with 5 next, rows 0 to 4
    // are in. During the settings phase the clamp holds it at UserCount.
    s.rowsRead = std::clamp<int>(s.rowIndex, 0, ControllerImage::UserCount);
    setProgress(0);
    activity_ = Activity::Idle;
    emit stateChanged();
    emit uploadEndedEarly(s.rowsRead);
    say(Msg::UploadStopped, {QString::number(s.rowsRead)});
    log(Msg::UploadStopped, {QString::number(s.rowsRead)});
    end(TransferOutcome::of(Kind::Stopped, Transfer::Read, s.rowsRead, ControllerImage::UserCount));
}

// A running read is ended before the questions, so it stays ended even if the answer is No.
bool TransferEngine::download() {
    auto& s = state_;
    emit statusChanged(QString());
    s.downloadConfirmed = false;
    if (!running_) {
        say(*whyIdle(Verb::Download));
        return false;
    }
    if (downloading() || activity_ == Activity::ConfirmingDownload)
        return false;
    if (uploading())
        endUploadEarly();
    // Checked after the read has been ended, because the number of rows it brought helps decide
    // whether there is anything to write.
    if (!downloadable()) {
        say(Msg::NothingToWrite);
        emit stateChanged(); // the button clicked down goes up again
        return false;
    }
    armDefault(false);
    // The button stays down while the question is open; the link may be stopped
    // or the transfer ended meanwhile.
    setActivity(Activity::ConfirmingDownload);
    // Under the question: where it goes and what is written.
    const QString name = imageName_ ? imageName_() : QString();
    const QString detail = messages_.MessageText(
        Msg::DownloadDetail,
        {portDescription(), name.isEmpty() ? messages_.MessageText(Msg::ImageNotSaved) : name});
    // A Yes counts only if the link still runs and the question is still the current activity, as
    // stop() may have come while ask_ was open. Without an ask_ function the answer is No.
    const auto confirmed = [this, &detail](TransferQuestion::Kind kind, Msg::Id message,
                                           const QStringList& args) {
        const bool yes = ask_ && ask_({kind, messages_.MessageText(message, args), detail});
        return yes && running_ && activity_ == Activity::ConfirmingDownload;
    };
    if (s.imageIncomplete && !confirmed(TransferQuestion::Kind::WriteIncomplete, Msg::IncompleteDownload,
                                        {QString::number(s.rowsRead)})) {
        if (activity_ == Activity::ConfirmingDownload)
            setActivity(Activity::Idle);
        return false;
    }
    if (!confirmed(TransferQuestion::Kind::Write, contentsKept_ ? Msg::OverwriteQuestion : Msg::NotBackedUp,
                   {})) {
        if (activity_ == Activity::ConfirmingDownload)
            setActivity(Activity::Idle);
        return false;
    }
    selection_ = WriteSelection();
    beginDownload();
    return true;
}

// Writes chosen rows or settings again without a question. A selection of everything is refused
// here, as a whole write goes through download() and its questions; so is an empty one, which
// would have nothing to send.
bool TransferEngine::rewrite(const WriteSelection& selection) {
    if (!running_ || activity_ != Activity::Idle || state_.stopRequested || selection.everything() ||
        (selection.rowCount() == 0 && !selection.settings()))
        return false;
    selection_ = selection;
    beginDownload();
    return true;
}

// Expects selection_ to be set by the caller and takes the first row from it. pollTick() and act()
// check downloadConfirmed before they write or count an acknowledgement.
void TransferEngine::beginDownload() {
    auto& s = state_;
    s.downloadConfirmed = true;
    countRepeatsAfresh();
    s.downloadFinished = false;
    s.rowIndex = selection_.first();
    // Only the settings to write: their phase comes at once.
    s.downloadSettingsPhase = s.rowIndex >= ControllerImage::UserCount;
    s.settingsOffset = 0;
    s.settingsTotal = SettingsTotal;
    s.settingsDone = 0;
    // What the reads of this link have shown about echoes stays: acknowledgements may not tell.
    probingEcho_ = answerGapMs_ >= 0 && echo_ == Echo::Unknown;
    canAskAgain_ = false;
    lateUnresolved_ = false;
    clock_.start();
    setActivity(Activity::Downloading);
    setProgress(0);
}

// Ends a running transfer, asks, and arms the reset; the command itself is not sent here. The next
// tick finds Resetting with defaultArmed and sends it, and act() reports Done when the answer
// comes.
bool TransferEngine::resetToDefaults() {
    // Only a Yes to the question arms a reset.
    if (!running_) {
        say(*whyIdle(Verb::Reset));
        return false;
    }
    if (activity_ == Activity::Resetting || activity_ == Activity::ConfirmingReset)
        return false;
    if (uploading())
        endUploadEarly();
    if (downloading())
        endDownloadEarly();
    setActivity(Activity::ConfirmingReset);
    const bool yes =
        ask_ && ask_({TransferQuestion::Kind::Reset, messages_.MessageText(Msg::OverwriteQuestion), {}});
    if (yes && running_ && activity_ == Activity::ConfirmingReset) {
        armDefault(true);
        log(Msg::EepromDefaulted);
        return true;
    }
    armDefault(false);
    return false;
}

void TransferEngine::pollTimerFired(int handle) {
    if (handle == pollTimer_)
        pollTick();
}

// One tick sends one frame: add up the silence, give up if it has lasted too long, build, send,
// arm the wait. Giving up comes before the build, so after it the frame is already an idle poll.
void TransferEngine::pollTick() {
    auto& s = state_;
    quiet_ = false;

    // send() sets outstanding_; still set here, it means the last frame got no answer.
    const bool timeout = outstanding_;
    if (timeout && running_) {
        silentMs_ += lastArmMs_;
        // A device that is gone explains the silence: its words stay.
        if (silentMs_ >= qint64(TicksNoAnswer) * (port_ ? port_->tickLengthMs() : 55) && !noAnswerSaid_ &&
            !deviceGoneSaid_) {
            noAnswerSaid_ = true;
            say(Msg::NoAnswer, {portDescription()});
            log(Msg::NoAnswer, {portDescription()});
            if (giveUpMs_ >= 0 && busy())
                giveUp(Kind::NoAnswer); // the link itself goes on polling
        }
    }
    if (deviceGoneSaid_ && giveUpMs_ >= 0 && busy() && port_ && port_->nowMs() - goneSinceMs_ >= giveUpMs_)
        giveUp(Kind::DeviceGone);

    const Outgoing before = outgoing_;
    const int chunk = settingsChunk();
    auto build = [this](uint8_t command, int address, int lengthByte, const uint8_t* data, int count) {
        outgoing_.command = command;
        outgoing_.address = uint16_t(address);
        outgoing_.lengthByte = uint8_t(lengthByte);
        outgoing_.count = std::clamp(count, 0, LinkFrame::MaxFrameData);
        if (data && outgoing_.count > 0)
            std::memcpy(outgoing_.data.data(), data, size_t(outgoing_.count));
    };
    const bool upload = uploading();
    const bool download = downloading() && s.downloadConfirmed;
    bool lastOnceMore = false; // the end of a download, not a repeat for want of an answer

    if (upload && s.uploadSettingsPhase) { // read the next piece of the settings block
        // Asks for at least one byte, because act() takes no data from an answer of length 0.
        build(LinkFrame::CommandRead, ControllerImage::SettingsAddress + s.settingsOffset, std::max(chunk, 1),
              nullptr, 0);
        setProgress(percent(s.settingsDone, s.settingsTotal));
    } else if (upload) { // read the next user record
        build(LinkFrame::CommandRead, ControllerImage::UserRecordAddress(s.rowIndex + 1),
              ControllerImage::RecordSize, nullptr, 0);
        setProgress(readSelection_.percent(s.rowIndex));
    } else if (download && probingEcho_) { // one read first, to learn whether addresses are echoed
        build(LinkFrame::CommandRead, ControllerImage::UserRecordAddress(1), ControllerImage::RecordSize,
              nullptr, 0);
    } else if (download && s.downloadSettingsPhase &&
               s.settingsDone < s.settingsTotal) { // write the next piece of settings
        const auto block = image_.settings();
        const int n = std::clamp(chunk, 0, int(block.size()) - int(s.settingsOffset));
        build(LinkFrame::CommandWrite, ControllerImage::SettingsAddress + s.settingsOffset, n,
              block.data() + s.settingsOffset, n);
        setProgress(percent(s.settingsDone, s.settingsTotal));
    } else if (download && s.downloadSettingsPhase) { // all written; the last frame goes once more
        // outgoing_ is not rebuilt here, so send() repeats the last write. finishDownload() may
        // have begun a verify already; its first read goes out at a later tick, and lastOnceMore
        // keeps this frame out of that read's count of repeats.
        finishDownload();
        lastOnceMore = true;
    } else if (download) { // write the next user record
        const int row = std::clamp(s.rowIndex, 0, ControllerImage::UserCount - 1);
        build(LinkFrame::CommandWrite, ControllerImage::UserRecordAddress(row + 1),
              ControllerImage::RecordSize, image_.row(row).data(), ControllerImage::RecordSize);
        setProgress(selection_.percent(s.rowIndex));
    } else if (activity_ == Activity::Resetting && s.defaultArmed) { // reset the controller
        build(LinkFrame::CommandDefault, 0, 0, nullptr, 0);
    } else {
        // The idle poll, a read of length 0 at address 0, keeps asking while no transfer runs, so
        // silence is noticed then too.
        build(LinkFrame::CommandRead, 0, 0, nullptr, 0);
    }

    // The data is not compared: the address moves with each row or piece, so equal command,
    // address and length mean the same request again.
    const bool same = before.command == outgoing_.command && before.address == outgoing_.address &&
                      before.lengthByte == outgoing_.lengthByte;
    // Stays true through further repeats of a request that timed out once, and clears when the
    // request changes.
    timedOut_ = same && (timedOut_ || timeout);
    if (same && !lastOnceMore && (uploading() || downloading())) { // not a verify's count
        ++repeats_;
        emit repeatsChanged(repeats_);
    }

    sentOnce_ = !same;
    send();
    // A stopped link is not armed again, so this frame is the last.
    if (s.stopRequested || !running_) {
        emit lineActive(false);
        return;
    }
    if (const int waitMs = measuredReplyWaitMs()) {
        lastArm_ = 0;
        lastArmMs_ = waitMs;
        if (!port_->setTimerTriggerMs(pollTimer_, waitMs))
            throw AppError(messages_.MessageText(Msg::LinkCannotStart));
        return;
    }
    arm(s.defaultArmed ? TicksResetTimeout : TicksReplyTimeout);
}

// Gives 0 when the standard wait applies. Reads and writes have separate timers, and a write also
// needs acknowledgements that echo the address.
int TransferEngine::measuredReplyWaitMs() const {
    // Fast transfers on a line whose replies can be matched to their request:
    // a lost reply costs the wait this line needs, not the standard one.
    if (!port_ || answerGapMs_ < 0 || echo_ != Echo::Yes || state_.defaultArmed || !transferRunning())
        return 0;
    const bool read = outgoing_.command == LinkFrame::CommandRead;
    if (!read && (outgoing_.command != LinkFrame::CommandWrite || !writeAckEcho_))
        return 0;
    const ReplyTimer& timer = read ? readReplies_ : writeReplies_;
    if (!timer.trusted())
        return 0;
    // Eight answers of 40 ms each leave a spread of 2.67 ms, so the wait is 40 + 10.68 + 20,
    // rounded to 71 ms, with the standard wait as its ceiling.
    return timer.waitMs(TicksReplyTimeout * port_->tickLengthMs());
}

// A refused write does not throw: it is said once, its time is kept for pollTick() to give up by,
// and later ticks try again. The first write that succeeds clears the words.
void TransferEngine::send() {
    if (!port_)
        return;
    // Whatever half frame is waiting belongs to an earlier answer.
    receiver_.Reset();
    outstanding_ = true;
    sentAtMs_ = port_->nowMs();
    const bool written =
        port_->write(EncodeFrame(outgoing_.command, outgoing_.address, outgoing_.lengthByte,
                                 std::span<const uint8_t>(outgoing_.data.data(), size_t(outgoing_.count))));
    if (!written && !deviceGoneSaid_) {
        deviceGoneSaid_ = true;
        goneSinceMs_ = port_->nowMs();
        say(Msg::DeviceGone, {portDescription()});
        log(Msg::DeviceGone, {portDescription()});
    } else if (written && deviceGoneSaid_) {
        deviceGoneSaid_ = false;
        emit statusChanged(QString());
    }
}

// Moves the transfer on by one reply. A reply that does not fit the activity, such as a read
// answer while idle, changes nothing.
void TransferEngine::act(const Reply& reply) {
    auto& s = state_;
    switch (reply.command) {
    case LinkFrame::CommandDefault: {
        // Copied because armDefault() clears the flag; only the answer to an armed reset is
        // reported.
        const bool armed = s.defaultArmed;
        armDefault(false);
        if (armed) {
            emit resetAcknowledged();
            end(TransferOutcome::of(Kind::Done, Transfer::Reset));
        }
        break;
    }
    case LinkFrame::CommandRead:
        // The answer to the probe, not to an idle poll still on the line.
        if (probingEcho_ && downloading() && outgoing_.address != 0)
            probingEcho_ = false; // takesReply has learnt the echo; the writes follow
        if (reply.length != 0 && uploading()) {
            // The state is saved before the reply moves it, so the copy still points at the row or
            // piece just answered.
            beforeLast_ = s;
            canAskAgain_ = true;
            lastTaken_ = reply;
            storeReadReply(reply);
            advanceUpload();
        }
        break;
    case LinkFrame::CommandWrite:
        if (downloading() && s.downloadConfirmed) {
            beforeLast_ = s;
            canAskAgain_ = true;
            lastTaken_ = reply;
            acknowledgeWrite();
        }
        break;
    default:
        break;
    }
}

// Picks the next row while rows are left, then opens the settings phase, and from there on adds
// each acknowledged piece to the count.
void TransferEngine::acknowledgeWrite() {
    auto& s = state_;
    s.rowIndex = selection_.next(s.rowIndex);
    if (s.rowIndex < ControllerImage::UserCount || s.downloadFinished) {
        // the next tick writes the next row, or the download is over
    } else if (!s.downloadSettingsPhase && !selection_.settings()) {
        // No settings to write: the end comes as after the settings, the last frame once more.
        s.downloadSettingsPhase = true;
        // Counts the settings as done without sending any, so the next tick takes the branch that
        // finishes and repeats the last frame.
        s.settingsDone = s.settingsTotal;
    } else if (!s.downloadSettingsPhase) {
        s.downloadSettingsPhase = true;
        s.settingsOffset = 0;
        s.settingsTotal = SettingsTotal;
        s.settingsDone = 0;
        setProgress(0);
    } else if (s.settingsDone >= s.settingsTotal) {
        finishDownload();
    } else {
        // settingsDone has not moved since pollTick() sized the piece, so this gives the same
        // chunk again; it must be read before the fields change.
        const int chunk = settingsChunk();
        s.settingsOffset = uint16_t(s.settingsOffset + chunk);
        s.settingsDone = uint16_t(s.settingsDone + chunk);
        setProgress(percent(s.settingsDone, s.settingsTotal));
    }
}

QString TransferEngine::lineQuality() const {
    if (repeats_ == 0)
        return {};
    return repeats_ == 1 ? messages_.MessageText(Msg::LineQualityOne)
                         : messages_.MessageText(Msg::LineQuality, {QString::number(repeats_)});
}

void TransferEngine::logLineQuality() {
    // A bad line makes a transfer slow; the log says why it took so long.
    if (repeats_ == 1)
        log(Msg::LineQualityLogOne);
    else if (repeats_ > 1)
        log(Msg::LineQualityLog, {QString::number(repeats_)});
}

// Closes the write and, when wanted, goes straight on to a read-back. The repeats are logged and
// elapsed() is read before readBack(), which restarts the count and the clock.
void TransferEngine::finishDownload() {
    auto& s = state_;
    setProgress(0);
    s.downloadFinished = true;
    canAskAgain_ = false;
    setActivity(Activity::Idle);
    log(Msg::PanelModified);
    logLineQuality();
    // Taken out before the listeners run, so selection_ is back to its default for a later write;
    // the messages and the verify use this copy.
    const WriteSelection written = std::exchange(selection_, WriteSelection());
    if (written.everything())
        say(Msg::DownloadComplete, elapsed());
    else
        say(written.settings() ? Msg::RewrittenWithSettings : Msg::Rewritten,
            QStringList{QString::number(written.rowCount())} + elapsed());
    emit downloadCompleted();
    // What was written again is always read back.
    verifyingRewrite_ = !written.everything();
    // A rewrite is verified where it wrote: the rest was not touched.
    if ((verifyAfterWriting_ || verifyingRewrite_) && running_ &&
        readBack(ReadPurpose::Verify, verifyingRewrite_ ? written : WriteSelection())) {
        // finished() is not emitted yet: the verify ends the whole job and reports it.
        say(verifyingRewrite_ ? Msg::VerifyingRewrite : Msg::Verifying);
        return;
    }
    end(TransferOutcome::of(verifyingRewrite_ ? Kind::WrittenAgain : Kind::Done,
                            verifyingRewrite_ ? Transfer::Rewrite : Transfer::Write));
}

// Puts the bytes where readTarget() points and moves the index on. A row answer that is too long
// is cut to the record; a short one leaves the rest of the row as it was.
void TransferEngine::storeReadReply(const Reply& reply) {
    auto& s = state_;
    const uint8_t* data = reply.data.data();
    const int length = reply.length;
    if (s.uploadSettingsPhase) {
        // What does not fit into the settings block is dropped.
        auto block = readTarget().settings();
        const int room = std::max(0, int(block.size()) - int(s.settingsOffset));
        const int n = std::min({length, room, LinkFrame::MaxFrameData});
        if (n > 0)
            std::memcpy(block.data() + s.settingsOffset, data, size_t(n));
        // The full length counts even when bytes were dropped, so settingsDone still reaches
        // settingsTotal and the read can end.
        s.settingsOffset = uint16_t(s.settingsOffset + length);
        s.settingsDone = uint16_t(s.settingsDone + length);
        if (s.settingsDone >= s.settingsTotal)
            s.settingsUploaded = true;
        return;
    }
    if (s.rowIndex >= 0 && s.rowIndex < ControllerImage::UserCount)
        std::memcpy(readTarget().row(s.rowIndex).data(), data,
                    size_t(std::min<int>(length, ControllerImage::RecordSize)));
    s.rowIndex = readSelection_.next(s.rowIndex);
}

// Runs after storeReadReply() has moved the index and decides what follows: more rows, more
// settings, or the end of the read. Nothing is sent from here; the next tick acts on
// uploadSettingsPhase.
void TransferEngine::advanceUpload() {
    auto& s = state_;
    if (s.rowIndex < ControllerImage::UserCount) {
        s.uploadSettingsPhase = false;
        return;
    }
    s.uploadSettingsPhase = true;
    if (!readSelection_.settings())
        s.settingsUploaded = true; // a read-back of some slots alone
    if (!s.settingsUploaded)
        return;
    if (readPurpose_ != ReadPurpose::Image) {
        const ReadPurpose purpose = readPurpose_;
        s.rowIndex = 0;
        endReadBack();
        emit readBackCompleted(purpose, readCopy_);
        if (purpose == ReadPurpose::Compare) {
            end(TransferOutcome::of(Kind::Done, Transfer::Compare));
            return;
        }
        // The copy began as the image, so slots that were not read start out equal and a partial
        // verify is not failed by them.
        TransferOutcome verified = TransferOutcome::of(Kind::Done, Transfer::Verify);
        verified.differences = ImageComparison::compare(image_, readCopy_, AnsiCodec::site(),
                                                        words_ ? words_() : ImageComparison::identifiers());
        // Differences come first: a rewrite that still differs is reported as Differs, not as
        // WrittenAgain.
        verified.kind = !verified.differences.empty() ? Kind::Differs
                        : verifyingRewrite_           ? Kind::WrittenAgain
                                                      : Kind::Done;
        end(verified);
        return;
    }
    // The flags are set before setActivity() emits stateChanged, so listeners already see a
    // complete image.
    s.imageValid = true;
    s.imageIncomplete = false;
    s.rowsRead = ControllerImage::UserCount;
    setProgress(0);
    s.rowIndex = 0;
    setActivity(Activity::Idle);
    log(Msg::PanelRetrieved);
    logLineQuality();
    say(Msg::UploadComplete, elapsed());
    emit uploadCompleted();
    end(TransferOutcome::of(Kind::Done, Transfer::Read));
}

/*
 * Runs transfers, one at a time, between an image and the controller on a serial port. start() has
 * to open the port first; after that a transfer is either waited for in a local event loop by
 * run(), or begun by launch() and reported later through finished. Both ways use the same step
 * functions and end in finish(), which keeps the first outcome it is given. The engine does the
 * transfer itself, and its signals are turned here into outcomes, labels and verify results.
 */
#include "controller_task.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "link_settings.h"
#include "message_ids.h"
#include "message_table.h"
#include "port_opening.h"
#include "port_table.h"
#include "serial_port_adapter.h"
#include "transfer_engine.h"
#include "write_selection.h"

ControllerTask::ControllerTask(Context context, ControllerImage& image)
    : c_(std::move(context)), image_(image) {
    port_ = std::make_unique<SerialPortAdapter>(c_.ports);
    // A log line that cannot be written is said; the transfer goes on.
    const auto log = [this](const LogText& line) {
        try {
            c_.appendLog(line);
        } catch (const AppError& e) {
            emit problem(e.text());
        }
    };
    engine_ = std::make_unique<TransferEngine>(image_, c_.messages, log);
    engine_->setAsk(c_.ask);
    engine_->setComparisonWords(c_.words);
    // The engine takes milliseconds: the default of 60 seconds is passed as 60000.
    engine_->setGiveUp(deviceWaitSeconds_ * 1000);
    // An error of the link ends the transfer, not the process.
    const auto guarded = [this](const std::function<void()>& event) {
        try {
            event();
        } catch (const AppError& e) {
            emit problem(e.text());
            finish(Outcome::NoAnswer);
        }
    };
    // guarded is captured by value because the local is gone once the constructor returns. Without
    // it an AppError would be thrown through Qt's signal delivery, which does not support
    // exceptions.
    connect(port_.get(), &LinkPort::triggerTimer, engine_.get(),
            [this, guarded](int handle) { guarded([this, handle] { engine_->pollTimerFired(handle); }); });
    connect(port_.get(), &LinkPort::triggerAvail, engine_.get(),
            [this, guarded](int count) { guarded([this, count] { engine_->bytesArrived(count); }); });
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, engine_.get(), &TransferEngine::secondPassed);
    connect(engine_.get(), &TransferEngine::progressChanged, this, &ControllerTask::progressChanged);
    connect(engine_.get(), &TransferEngine::statusChanged, this, &ControllerTask::statusChanged);
    connect(engine_.get(), &TransferEngine::downloadCompleted, this, &ControllerTask::completed);
    // A verify follows a write at once: its own progress line.
    connect(engine_.get(), &TransferEngine::stateChanged, this, [this] {
        if (engine_->activity() == TransferEngine::Activity::ReadingBack)
            emit labelChanged(text(Msg::ReadingController));
    });
    connect(engine_.get(), &TransferEngine::readBackCompleted, this,
            [this](TransferEngine::ReadPurpose purpose, const ControllerImage& read) {
                // A Verify read is compared at once and only its differences are kept. A Compare
                // read is copied out to the caller, which has to happen before finish() clears
                // copy_.
                if (purpose == TransferEngine::ReadPurpose::Verify)
                    verifyIdentified = ImageComparison::compare(image_, read, AnsiCodec::site(),
                                                                ImageComparison::identifiers());
                else if (copy_)
                    *copy_ = read;
            });
    connect(engine_.get(), &TransferEngine::finished, this, [this](const TransferOutcome& outcome) {
        using Kind = TransferOutcome::Kind;
        // All three count as Done, because the transfer ran to its end. Whether anything differs
        // is for the caller to see from verified and the two lists.
        switch (outcome.kind) {
        case Kind::Done:
        case Kind::Differs:
        case Kind::WrittenAgain:
            emit completed();
            if (outcome.transfer == TransferOutcome::Transfer::Verify) {
                verified = true;
                verifyDifferences = outcome.differences;
            }
            finish(Outcome::Done);
            break;
        case Kind::Stopped:
            finish(Outcome::Stopped);
            break;
        case Kind::NoAnswer:
            finish(Outcome::NoAnswer);
            break;
        case Kind::DeviceGone:
            finish(Outcome::DeviceGone);
            break;
        }
    });
}

ControllerTask::~ControllerTask() {
    close();
}

// The engine is stopped while its port is still open. A job comes through here twice, from its
// end() and from the destructor.
void ControllerTask::close() {
    if (engine_->running())
        engine_->stop();
    clock_.stop();
    port_->close();
}

std::optional<QString> ControllerTask::start(int portNumber, bool fast, bool verify) {
    LinkSettings link;
    link.LoadCommsSettings(c_.linkStore);
    // Port 0 stands for the stored choice: with 3 stored, 0 opens port 3, while 4 opens port 4
    // whatever is stored.
    if (portNumber == 0) {
        if (link.source == LinkSettings::None || link.portNumber < 1)
            return text(Msg::NoPortChosen);
        portNumber = link.portNumber;
    }
    const PortOpening opening = PortOpening::open(*port_, portNumber, c_.messages);
    // A refusal brings its own words. Otherwise a port missing from the table is told apart from
    // one that is listed but would not open.
    if (!opening.opened()) {
        if (opening.result == PortOpening::Result::Refused)
            return opening.refusal;
        const QString device = c_.ports.devicePath(portNumber);
        if (device.isEmpty())
            return c_.messages.MessageText(Msg::PortNotInTable, {QString::number(portNumber)});
        return c_.messages.MessageText(Msg::PortCannotOpen,
                                       {QString::number(portNumber), device, port_->errorText()});
    }
    engine_->setPort(port_.get(), port_->addTimerTrigger());
    // The argument and the stored option are joined by "or" before the choice is made, so a caller
    // can turn fast transfers on but not off. The same goes for verifying on the next line.
    engine_->setAnswerGapMs(fast || c_.options.fastTransfers ? c_.options.fastGapMs : -1);
    engine_->setVerifyAfterWriting(verify || c_.options.verifyAfterWriting);
    clock_.start();
    // If the engine returns a reason, nothing here undoes the opening; the caller has to close(),
    // as the job's end() does.
    return engine_->start();
}

void ControllerTask::finish(Outcome outcome) {
    // An interrupted transfer may be reported by the engine and again by interrupt(); the second
    // report is dropped here, as is one that comes when nothing runs.
    if (outcome_ || !busy_)
        return; // the first end of a transfer is its outcome
    outcome_ = outcome;
    // The caller's copy need not live beyond the outcome, so the pointer is dropped first.
    copy_ = nullptr;
    if (loop_) {
        loop_->quit();
        return; // run() says it
    }
    // Not from inside the call that began it, nor from the engine's own signal.
    QMetaObject::invokeMethod(
        this,
        [this, outcome] {
            // busy_ is cleared before the signals because a receiver may begin the next transfer
            // from inside finished, as the job does. The outcome is captured by value since that
            // new transfer resets outcome_.
            busy_ = false;
            emit ended();
            emit finished(outcome);
        },
        Qt::QueuedConnection);
}

// Both fields are set before the transfer begins, because begin() may call finish() straight away,
// and finish() ignores an end unless busy_ is set and outcome_ is empty.
void ControllerTask::launch(const std::function<void()>& begin) {
    outcome_.reset();
    busy_ = true;
    begin();
}

// Waits in its own event loop, so timers, port events and other slots go on running meanwhile. The
// outcome is returned and finished is not emitted.
ControllerTask::Outcome ControllerTask::run(const std::function<void()>& begin) {
    QEventLoop loop;
    loop_ = &loop;
    launch(begin);
    // The transfer may already have ended inside launch(). Quitting a loop that has not started
    // has no effect, so exec() would then wait for an end that has already passed.
    if (!outcome_)
        loop.exec();
    loop_ = nullptr;
    busy_ = false;
    emit ended();
    return *outcome_;
}

void ControllerTask::setDeviceWaitSeconds(int seconds) {
    deviceWaitSeconds_ = seconds;
    engine_->setGiveUp(seconds * 1000);
}

QString ControllerTask::text(Msg::Id message) const {
    return c_.messages.MessageText(message);
}

QString ControllerTask::portDescription() const {
    return engine_->portDescription();
}

// The step functions emit their label and clear old results at once; the transfer itself waits in
// the returned function until launch() calls it.
std::function<void()> ControllerTask::uploadStep() {
    emit labelChanged(text(Msg::ReadingController));
    return [this] { engine_->upload(); };
}

std::function<void()> ControllerTask::downloadStep() {
    emit labelChanged(text(Msg::WritingController));
    verified = false;
    verifyDifferences.clear();
    verifyIdentified.clear();
    engine_->imageReplaced(true);
    return [this] {
        // A download that returns false is ended here, so that neither run() nor a receiver of
        // finished is left waiting.
        if (!engine_->download())
            finish(Outcome::Stopped);
    };
}

std::function<void()> ControllerTask::rewriteStep(const std::vector<ImageDifference>& differences) {
    emit labelChanged(text(Msg::WritingAgain));
    verified = false;
    // Has to come before the lists are cleared: the job passes this task's own verifyIdentified,
    // so differences may be the very list emptied below. The returned function keeps its own copy
    // of the selection.
    const WriteSelection selection = WriteSelection::of(differences);
    verifyDifferences.clear();
    verifyIdentified.clear();
    return [this, selection] {
        if (!engine_->rewrite(selection))
            finish(Outcome::Stopped);
    };
}

std::function<void()> ControllerTask::readBackStep(ControllerImage& copy) {
    emit labelChanged(text(Msg::ReadingController));
    // Holds a reference to the caller's image, which must therefore live until the outcome is
    // reported.
    return [this, &copy] {
        copy_ = &copy;
        if (!engine_->readBack(TransferEngine::ReadPurpose::Compare))
            finish(Outcome::Stopped);
    };
}

ControllerTask::Outcome ControllerTask::upload() {
    return run(uploadStep());
}

ControllerTask::Outcome ControllerTask::download() {
    return run(downloadStep());
}

ControllerTask::Outcome ControllerTask::rewrite(const std::vector<ImageDifference>& differences) {
    return run(rewriteStep(differences));
}

void ControllerTask::beginUpload() {
    launch(uploadStep());
}

void ControllerTask::beginDownload() {
    launch(downloadStep());
}

void ControllerTask::beginRewrite(const std::vector<ImageDifference>& differences) {
    launch(rewriteStep(differences));
}

void ControllerTask::beginReadBack(ControllerImage& copy) {
    launch(readBackStep(copy));
}

ControllerTask::Outcome ControllerTask::reset() {
    emit labelChanged(text(Msg::ResettingController));
    return run([this] {
        if (!engine_->resetToDefaults())
            finish(Outcome::Stopped);
    });
}

ControllerTask::Outcome ControllerTask::readBack(ControllerImage& copy) {
    return run(readBackStep(copy));
}

void ControllerTask::interrupt() {
    if (engine_->running())
        engine_->stop();
    // Called even when the engine was not running, so that a begun transfer still gets an outcome;
    // if one is already set, this does nothing.
    finish(Outcome::Stopped);
}

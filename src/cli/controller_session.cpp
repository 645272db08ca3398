/*
 * Runs one transfer at a time between an image and a controller, making the engine's event-driven
 * work look like a blocking call. The constructor wires port, clock and engine together; start()
 * must then open the port before a transfer is asked for. Each transfer sets a label and goes
 * through run(), which waits in a local event loop until finish() records an outcome. Results
 * beyond that outcome are left in verified, verifyDifferences and verifyIdentified.
 */
#include "controller_session.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "cli_site.h"
#include "console_presenter.h"
#include "console_progress.h"
#include "link_settings.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "port_table.h"
#include "serial_port_adapter.h"
#include "transfer_engine.h"
#include "write_selection.h"

ControllerSession::ControllerSession(CliSite& site, ConsolePresenter& presenter, ConsoleProgress& progress,
                                     ControllerImage& image)
    : site_(site), presenter_(presenter), progress_(progress), image_(image) {
    // The engine is later given a raw pointer to this port; port_ is declared before engine_, so
    // the engine is destroyed first.
    port_ = std::make_unique<SerialPortAdapter>(*site_.ports);
    // A log line that cannot be written is said; the transfer goes on.
    const auto log = [this](const LogText& line) {
        try {
            site_.appendLog(line);
        } catch (const AppError& e) {
            progress_.endLine();
            presenter_.say(e.text());
        }
    };
    engine_ = std::make_unique<TransferEngine>(image_, site_.messages, log);
    // A script has no one to answer: the console says each question, and its answer.
    engine_->setAsk([this](const TransferQuestion& question) {
        // Closes an open bar line so that the question starts on a line of its own.
        progress_.endLine();
        return presenter_.ShowMessageBoxWithDetail(question.text, site_.text(Msg::QueryCaption),
                                                   MessagePresenter::StyleYesNo,
                                                   question.detail) == MessagePresenter::ResultYes;
    });
    engine_->setComparisonWords([this] { return site_.comparisonWords(); });
    // The wait is kept in seconds and handed over in milliseconds: the default 60 becomes 60000.
    engine_->setGiveUp(deviceWaitSeconds_ * 1000);
    // An error of the link ends the transfer, not the process.
    const auto guarded = [this](const std::function<void()>& event) {
        // These handlers are called from Qt's event loop, which exceptions must not pass through;
        // the error becomes an outcome that lets run() return.
        try {
            event();
        } catch (const AppError& e) {
            progress_.endLine();
            presenter_.say(e.text());
            finish(Outcome::NoAnswer);
        }
    };
    connect(port_.get(), &LinkPort::triggerTimer, engine_.get(),
            [this, guarded](int handle) { guarded([this, handle] { engine_->pollTimerFired(handle); }); });
    connect(port_.get(), &LinkPort::triggerAvail, engine_.get(),
            [this, guarded](int count) { guarded([this, count] { engine_->bytesArrived(count); }); });
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, engine_.get(), &TransferEngine::secondPassed);
    connect(engine_.get(), &TransferEngine::progressChanged, this,
            [this](int percent) { progress_.setProgress(percent); });
    connect(engine_.get(), &TransferEngine::statusChanged, this,
            [this](const QString& text) { progress_.setStatusText(text); });
    connect(engine_.get(), &TransferEngine::downloadCompleted, this, [this] { progress_.complete(); });
    // A verify follows a write at once: its own progress line.
    connect(engine_.get(), &TransferEngine::stateChanged, this, [this] {
        // The new label also resets the progress count, so the read-back starts from 0 instead of
        // staying hidden behind the write's 100%.
        if (engine_->activity() == TransferEngine::Activity::ReadingBack)
            progress_.setLabel(site_.text(Msg::ReadingController));
    });
    connect(engine_.get(), &TransferEngine::readBackCompleted, this,
            [this](TransferEngine::ReadPurpose purpose, const ControllerImage& read) {
                // A verify read is compared with image_ by identifiers; a read for another purpose
                // is copied out only while readBack() has set copy_.
                if (purpose == TransferEngine::ReadPurpose::Verify)
                    verifyIdentified = ImageComparison::compare(image_, read, AnsiCodec::site(),
                                                                ImageComparison::identifiers());
                else if (copy_)
                    *copy_ = read;
            });
    connect(engine_.get(), &TransferEngine::finished, this, [this](const TransferOutcome& outcome) {
        using Kind = TransferOutcome::Kind;
        // Differs and WrittenAgain also end as Outcome::Done: the outcome says that the transfer
        // ran to its end, so a caller must look at verified and verifyDifferences to learn whether
        // the values match.
        switch (outcome.kind) {
        case Kind::Done:
        case Kind::Differs:
        case Kind::WrittenAgain:
            progress_.complete();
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

ControllerSession::~ControllerSession() {
    // The engine is stopped while its port is still open; the port is closed last.
    if (engine_->running())
        engine_->stop();
    clock_.stop();
    port_->close();
}

std::optional<QString> ControllerSession::start(int portNumber, bool fast, bool verify) {
    LinkSettings link;
    link.LoadCommsSettings(*site_.linkStore);
    // Port 0 falls back to the saved link settings, which must name a source and a port of at
    // least 1.
    if (portNumber == 0) {
        if (link.source == LinkSettings::None || link.portNumber < 1)
            return site_.text(Msg::NoPortChosen);
        portNumber = link.portNumber;
    }
    if (!port_->openLine(portNumber)) {
        LinkPort::OpenFailure failure = port_->openFailure();
        // The message names both the port number and the device: port 3 on device D reads "COM3
        // (D)".
        failure.device = QStringLiteral("COM%1 (%2)").arg(portNumber).arg(failure.device);
        if (failure.kind != LinkPort::OpenFailure::None)
            return failure.text(site_.messages);
        // With no specific failure known, a port without a device path is reported as not in the
        // table, and otherwise the port's own error text is given.
        const QString device = site_.ports->devicePath(portNumber);
        if (device.isEmpty())
            return site_.text(Msg::PortNotInTable, {QString::number(portNumber)});
        return site_.text(Msg::PortCannotOpen, {QString::number(portNumber), device, port_->errorText()});
    }
    engine_->setPort(port_.get(), port_->addTimerTrigger());
    // Either the argument or the site's option is enough for the fast gap; without both, -1 is
    // passed. The verify setting below combines the same way, so an argument cannot switch a site
    // option off.
    engine_->setAnswerGapMs(fast || site_.options.fastTransfers ? site_.options.fastGapMs : -1);
    engine_->setVerifyAfterWriting(verify || site_.options.verifyAfterWriting);
    clock_.start();
    return engine_->start();
}

void ControllerSession::finish(Outcome outcome) {
    // The first outcome wins: a Stopped that follows NoAnswer does not replace it.
    if (!outcome_)
        outcome_ = outcome;
    if (loop_)
        loop_->quit();
}

ControllerSession::Outcome ControllerSession::run(const std::function<void()>& begin) {
    // Clears the previous transfer's outcome, which finish() would otherwise keep.
    outcome_.reset();
    begin();
    QEventLoop loop;
    loop_ = &loop;
    // begin() may already have called finish(), when loop_ was still null and there was nothing to
    // quit; entering the loop then would wait for an end that has already passed.
    if (!outcome_)
        loop.exec();
    // The loop is a local, so a later finish() must not find a pointer to it.
    loop_ = nullptr;
    progress_.endLine();
    return *outcome_;
}

void ControllerSession::setDeviceWaitSeconds(int seconds) {
    deviceWaitSeconds_ = seconds;
    // The engine already exists and was given the old limit, so it has to be told as well.
    engine_->setGiveUp(seconds * 1000);
}

QString ControllerSession::portDescription() const {
    return engine_->portDescription();
}

ControllerSession::Outcome ControllerSession::upload() {
    progress_.setLabel(site_.text(Msg::ReadingController));
    return run([this] { engine_->upload(); });
}

ControllerSession::Outcome ControllerSession::download() {
    progress_.setLabel(site_.text(Msg::WritingController));
    engine_->imageReplaced(true);
    return run([this] {
        // A refused start is turned into an outcome here, so that run() does not wait for a
        // transfer that never began.
        if (!engine_->download())
            finish(Outcome::Stopped);
    });
}

ControllerSession::Outcome ControllerSession::rewrite(const std::vector<ImageDifference>& differences) {
    progress_.setLabel(site_.text(Msg::WritingAgain));
    verified = false;
    // Built before the lists are cleared, because differences may refer to verifyDifferences
    // itself.
    const WriteSelection selection = WriteSelection::of(differences);
    verifyDifferences.clear();
    verifyIdentified.clear();
    return run([this, selection] {
        if (!engine_->rewrite(selection))
            finish(Outcome::Stopped);
    });
}

ControllerSession::Outcome ControllerSession::reset() {
    progress_.setLabel(site_.text(Msg::ResettingController));
    return run([this] {
        if (!engine_->resetToDefaults())
            finish(Outcome::Stopped);
    });
}

ControllerSession::Outcome ControllerSession::readBack(ControllerImage& copy) {
    progress_.setLabel(site_.text(Msg::ReadingController));
    // Tells the readBackCompleted handler where to put the image; the pointer is cleared after
    // run() because the copy belongs to the caller.
    copy_ = &copy;
    const Outcome outcome = run([this] {
        if (!engine_->readBack(TransferEngine::ReadPurpose::Compare))
            finish(Outcome::Stopped);
    });
    copy_ = nullptr;
    return outcome;
}

void ControllerSession::interrupt() {
    if (engine_->running())
        engine_->stop();
    // If stopping the engine has already reported an outcome, finish() keeps that one.
    finish(Outcome::Stopped);
}

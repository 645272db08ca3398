#include "controller_session.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "cli_site.h"
#include "console_presenter.h"
#include "console_progress.h"
#include "link_settings.h"
#include "message_ids.h"
#include "port_table.h"
#include "serial_port_adapter.h"
#include "transfer_engine.h"
#include "write_selection.h"

ControllerSession::ControllerSession(CliSite& site, ConsolePresenter& presenter, ConsoleProgress& progress,
                                     ControllerImage& image)
    : site_(site), presenter_(presenter), progress_(progress), image_(image) {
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
    engine_ = std::make_unique<TransferEngine>(image_, site_.messages, presenter_, log);
    // An error of the link ends the transfer, not the process.
    const auto guarded = [this](const std::function<void()>& event) {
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

    goneWait_.setSingleShot(true);
    connect(&goneWait_, &QTimer::timeout, this, [this] {
        if (!engine_->deviceGone())
            return;                  // it came back meanwhile
        finish(Outcome::DeviceGone); // before the stop says "stopped"
        if (engine_->running())
            engine_->stop();
    });
    connect(engine_.get(), &TransferEngine::uploadCompleted, this, [this] { finish(Outcome::Done); });
    connect(engine_.get(), &TransferEngine::resetAcknowledged, this, [this] { finish(Outcome::Done); });
    connect(engine_.get(), &TransferEngine::downloadCompleted, this, [this] {
        // With Verify after Writing a read-back follows at once; the download is
        // done only when it has not begun.
        QTimer::singleShot(0, this, [this] {
            if (engine_->activity() != TransferEngine::Activity::ReadingBack)
                finish(Outcome::Done);
        });
    });
    connect(engine_.get(), &TransferEngine::readBackCompleted, this,
            [this](TransferEngine::ReadPurpose purpose, const ControllerImage& read) {
                if (purpose == TransferEngine::ReadPurpose::Verify) {
                    verified = true;
                    verifyDifferences =
                        ImageComparison::compare(image_, read, AnsiCodec::site(), site_.comparisonWords());
                    verifyIdentified = ImageComparison::compare(image_, read, AnsiCodec::site(),
                                                                ImageComparison::identifiers());
                } else if (copy_) {
                    *copy_ = read;
                }
                progress_.complete();
                finish(Outcome::Done);
            });
    connect(engine_.get(), &TransferEngine::said, this, [this](int message) {
        switch (message) {
        case Msg::UploadComplete:
        case Msg::DownloadComplete:
        case Msg::Rewritten:
        case Msg::RewrittenWithSettings:
            progress_.complete();
            break;
        case Msg::Verifying:
        case Msg::VerifyingRewrite:
            progress_.setLabel(site_.text(Msg::ReadingController));
            break;
        case Msg::NoAnswer:
            finish(Outcome::NoAnswer);
            break;
        case Msg::DeviceGone:
            goneWait_.start(deviceWaitSeconds_ * 1000);
            break;
        case Msg::UploadStopped:
        case Msg::DownloadStopped:
        case Msg::CompareStopped:
        case Msg::VerifyStopped:
            finish(Outcome::Stopped);
            break;
        default:
            break;
        }
    });
}

ControllerSession::~ControllerSession() {
    if (engine_->running())
        engine_->stop();
    clock_.stop();
    port_->close();
}

std::optional<QString> ControllerSession::start(int portNumber, bool fast, bool verify) {
    LinkSettings link;
    link.LoadCommsSettings(*site_.linkStore);
    if (portNumber == 0) {
        if (link.source == LinkSettings::None || link.portNumber < 1)
            return site_.text(Msg::NoPortChosen);
        portNumber = link.portNumber;
    }
    if (!port_->openLine(portNumber)) {
        LinkPort::OpenFailure failure = port_->openFailure();
        failure.device = QStringLiteral("COM%1 (%2)").arg(portNumber).arg(failure.device);
        if (failure.kind != LinkPort::OpenFailure::None)
            return failure.text(site_.messages);
        const QString device = site_.ports->devicePath(portNumber);
        if (device.isEmpty())
            return site_.text(Msg::PortNotInTable, {QString::number(portNumber)});
        return site_.text(Msg::PortCannotOpen, {QString::number(portNumber), device, port_->errorText()});
    }
    engine_->setPort(port_.get(), port_->addTimerTrigger());
    engine_->setAnswerGapMs(fast || site_.options.fastTransfers ? site_.options.fastGapMs : -1);
    engine_->setVerifyAfterWriting(verify || site_.options.verifyAfterWriting);
    clock_.start();
    engine_->start();
    if (!engine_->running())
        return presenter_.shown.value(presenter_.shown.size() - 1, site_.text(Msg::LinkCannotStart));
    return std::nullopt;
}

void ControllerSession::finish(Outcome outcome) {
    if (!outcome_)
        outcome_ = outcome;
    if (loop_)
        loop_->quit();
}

ControllerSession::Outcome ControllerSession::run(const std::function<void()>& begin) {
    outcome_.reset();
    begin();
    QEventLoop loop;
    loop_ = &loop;
    if (!outcome_)
        loop.exec();
    loop_ = nullptr;
    progress_.endLine();
    return *outcome_;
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
        engine_->download();
        if (engine_->activity() != TransferEngine::Activity::Downloading)
            finish(Outcome::Stopped);
    });
}

ControllerSession::Outcome ControllerSession::rewrite(const std::vector<ImageDifference>& differences) {
    progress_.setLabel(site_.text(Msg::WritingAgain));
    verified = false;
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
        engine_->resetToDefaults();
        if (engine_->activity() != TransferEngine::Activity::Resetting)
            finish(Outcome::Stopped);
    });
}

ControllerSession::Outcome ControllerSession::readBack(ControllerImage& copy) {
    progress_.setLabel(site_.text(Msg::ReadingController));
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
    finish(Outcome::Stopped);
}

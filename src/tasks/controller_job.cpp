/*
 * Carries one controller through a read, write, verify, sync or slots job without blocking.
 * start() settles which image to use, opens the port and begins the first transfer; the task's
 * finished signal then leads, by way of step_, to the handler that judges the outcome. Each
 * handler either begins a further transfer through writeAgain() or calls end(), which closes the
 * port, completes result_, logs one line and emits done. The task works on image_ by reference, so
 * an upload changes the job's own image, while a compare reads into read_ and leaves image_ alone.
 */
#include "controller_job.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "configuration_files.h"
#include "message_ids.h"
#include "message_table.h"
#include "users_filter.h"
#include "write_selection.h"

#include <QDir>
#include <QFileInfo>

ControllerJob::ControllerJob(Setup setup, Kind kind, SiteController controller,
                             std::optional<ControllerImage> image)
    : s_(std::move(setup)), kind_(kind), controller_(std::move(controller)) {
    if (image) {
        image_ = *image;
        haveImage_ = true;
    }
    result_.controller = controller_.name;
    result_.kind = kind_;
    result_.file = QDir::toNativeSeparators(imagePath());
    // The task keeps a reference to image_, so start() may still load the file into it after this.
    // It also means image_ has to outlive task_, which the order of the members ensures.
    task_ = std::make_unique<ControllerTask>(s_.task, image_);
    task_->setDeviceWaitSeconds(s_.deviceWaitSeconds);
    connect(task_.get(), &ControllerTask::labelChanged, this, &ControllerJob::labelChanged);
    connect(task_.get(), &ControllerTask::progressChanged, this, &ControllerJob::progressChanged);
    connect(task_.get(), &ControllerTask::statusChanged, this, &ControllerJob::statusChanged);
    connect(task_.get(), &ControllerTask::problem, this, &ControllerJob::problem);
    connect(task_.get(), &ControllerTask::finished, this, [this](ControllerTask::Outcome outcome) {
        result_.repeats += task_->repeats();
        // step_ is cleared before the handler runs, not after, because the handler may set it
        // again through writeAgain(). An outcome that arrives when no step is open falls to None
        // and changes nothing but the repeats.
        switch (std::exchange(step_, Step::None)) {
        case Step::Reading:
            afterRead(outcome);
            break;
        case Step::ComparingRead:
            afterCompareRead(outcome);
            break;
        case Step::Writing:
            afterWrite(outcome);
            break;
        case Step::None:
            break;
        }
    });
}

ControllerJob::~ControllerJob() = default;

// The two strings are simply joined, so configFolder has to end in '/'. An empty path means that
// the controller names no image file; start() turns that into BadFile for the kinds that need an
// image.
QString ControllerJob::imagePath() const {
    return controller_.imageFile.isEmpty() ? QString() : s_.configFolder + controller_.imageFile;
}

QString ControllerJob::backupFolder() const {
    return s_.configFolder + controller_.backups;
}

QString ControllerJob::outcomeKey(Outcome outcome) {
    switch (outcome) {
    case Outcome::Done:
        return QStringLiteral("done");
    case Outcome::Stopped:
        return QStringLiteral("stopped");
    case Outcome::NoAnswer:
        return QStringLiteral("no-answer");
    case Outcome::DeviceGone:
        return QStringLiteral("device-gone");
    case Outcome::Differs:
        return QStringLiteral("differs");
    case Outcome::PortUnavailable:
        return QStringLiteral("port-unavailable");
    case Outcome::BadFile:
        return QStringLiteral("bad-file");
    case Outcome::Failed:
        break;
    }
    return QStringLiteral("failed");
}

// The task has no outcome for differences: it reports Done when a verify found some, so
// afterWrite() has to look at the task's lists as well. Differs, PortUnavailable and BadFile are
// decided by the job itself.
ControllerJob::Outcome ControllerJob::of(ControllerTask::Outcome outcome) {
    switch (outcome) {
    case ControllerTask::Outcome::Done:
        return Outcome::Done;
    case ControllerTask::Outcome::Stopped:
        return Outcome::Stopped;
    case ControllerTask::Outcome::NoAnswer:
        return Outcome::NoAnswer;
    case ControllerTask::Outcome::DeviceGone:
        return Outcome::DeviceGone;
    }
    return Outcome::Failed;
}

// May end the job before it returns: a bad file, a port that does not open, an earlier stop() or
// an empty slot list all emit done from inside this call. Connect to done before calling it.
void ControllerJob::start() {
    clock_.start();
    const MessageTable& messages = s_.task.messages;
    if (kind_ != Kind::Read && !haveImage_) {
        // The controller's intended image is its file; without one there is nothing to compare or write.
        const QString file = imagePath();
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            end(Outcome::BadFile, messages.MessageText(Msg::NoImageFile, {controller_.name}));
            return;
        }
        // Failure comes in two ways, a result other than Read and a thrown AppError; both end as
        // BadFile, before the port is touched.
        try {
            if (s_.files.read(QDir::toNativeSeparators(file), image_) !=
                ConfigurationFiles::ReadResult::Read) {
                end(Outcome::BadFile,
                    messages.MessageText(Msg::FileUnreadable, {QDir::toNativeSeparators(file)}));
                return;
            }
        } catch (const AppError& e) {
            end(Outcome::BadFile, e.text());
            return;
        }
        haveImage_ = true;
    }
    if (kind_ == Kind::Read && QFileInfo::exists(imagePath())) {
        // The descriptions are the PC's own: a read keeps those its file has.
        try {
            // Read into a local first, so that descriptions_ is set only after a successful read.
            // afterRead() takes an empty descriptions_ to mean that there is nothing to carry
            // over.
            ControllerImage before;
            if (s_.files.read(QDir::toNativeSeparators(imagePath()), before) ==
                ConfigurationFiles::ReadResult::Read)
                descriptions_ = before;
        } catch (const AppError&) {
            // A file that cannot be read has no descriptions to keep; the read replaces it.
        }
    }
    // A stop() made before start() found no transfer to interrupt and only left its flag, which is
    // honoured here before the port is opened.
    if (stopping_) {
        end(Outcome::Stopped);
        return;
    }
    // Verifying is asked for here only for a Write, but the task also verifies when its own
    // options say so. A returned text is the reason for failure; nothing returned means the link
    // is up.
    if (const auto problem =
            task_->start(controller_.port, s_.fast, s_.verifyAfterWriting && kind_ == Kind::Write)) {
        end(Outcome::PortUnavailable, *problem);
        return;
    }
    switch (kind_) {
    case Kind::Read:
        step_ = Step::Reading;
        task_->beginUpload();
        break;
    case Kind::Write:
        step_ = Step::Writing;
        // Set as the write begins, so these figures say what the write covers.
        result_.slotsWritten = ControllerImage::UserCount;
        result_.settingsWritten = true;
        task_->beginDownload();
        break;
    case Kind::Verify:
    case Kind::Sync:
        // Verify and Sync share this read and part only in afterCompareRead(). read_ is a member
        // because the task writes to it after this call has returned.
        step_ = Step::ComparingRead;
        task_->beginReadBack(read_);
        break;
    case Kind::Slots: {
        // A rewrite takes a list of differences, so each slot becomes an entry with only its
        // number filled in: slots 3 and 17 give two entries, and slotsWritten is 2.
        std::vector<ImageDifference> named;
        for (const int slot : slots_)
            named.push_back({slot, {}, {}, {}});
        result_.slotsWritten = int(slots_.size());
        if (named.empty()) {
            end(Outcome::Done);
            return;
        }
        writeAgain(named);
        break;
    }
    }
}

// If the running transfer has already reported its end, the task ignores the interrupt and that
// outcome still arrives. The flag then keeps writeAgain() from beginning another write.
void ControllerJob::stop() {
    stopping_ = true;
    if (task_->busy())
        task_->interrupt();
}

void ControllerJob::afterRead(ControllerTask::Outcome outcome) {
    if (outcome != ControllerTask::Outcome::Done) {
        end(of(outcome));
        return;
    }
    // The upload has filled image_ from the controller. The descriptions go back in before the
    // backup and the image file are written, so that both carry them.
    if (descriptions_)
        image_.takeDescriptionsOf(*descriptions_);
    // The read stands once it is whole; a backup that cannot be written is said beside it.
    const QString port = task_->portDescription();
    const ConfigurationFiles::Kept kept =
        s_.files.keepBackup(image_, s_.backupsKept, port, s_.login, backupFolder());
    if (kept.backup) {
        result_.backup = kept.backup->fileName;
        result_.backupsRemoved = kept.backup->removed;
    } else {
        emit problem(kept.failure);
    }
    // The folder may not exist on a first read, so it is made before the file is written. Failing
    // here ends the job as Failed, whereas a failed backup above is only reported.
    try {
        QDir().mkpath(QFileInfo(imagePath()).absolutePath());
        s_.files.write(result_.file, image_);
        s_.files.logLine(Msg::ConfigurationSaved, result_.file);
    } catch (const AppError& e) {
        end(Outcome::Failed, e.text());
        return;
    }
    end(Outcome::Done);
}

void ControllerJob::afterCompareRead(ControllerTask::Outcome outcome) {
    if (outcome != ControllerTask::Outcome::Done) {
        end(of(outcome));
        return;
    }
    // The copy keeps the image's descriptions, which the controller does not hold.
    const std::vector<ImageDifference> differences =
        ImageComparison::compare(image_, read_, AnsiCodec::site(), ImageComparison::identifiers());
    // Nothing differs, so a Sync ends here as verified without writing anything.
    if (differences.empty()) {
        result_.verified = true;
        end(Outcome::Done);
        return;
    }
    if (kind_ == Kind::Verify) {
        result_.differences = differences;
        end(Outcome::Differs);
        return;
    }
    // Only a Sync comes this far. The figures come from the selection, which is what gets written,
    // and not from the number of differences. rounds stays 0, so this first write still leaves one
    // repeat in afterWrite().
    const WriteSelection selection = WriteSelection::of(differences);
    result_.slotsWritten = selection.rowCount();
    result_.settingsWritten = selection.settings();
    writeAgain(differences);
}

// Begins the first write of a Sync or Slots job as well as the repeat after a failed verify. A
// stop() that came between two transfers takes effect here.
void ControllerJob::writeAgain(const std::vector<ImageDifference>& differences) {
    if (stopping_) {
        end(Outcome::Stopped);
        return;
    }
    step_ = Step::Writing;
    task_->beginRewrite(differences);
}

void ControllerJob::afterWrite(ControllerTask::Outcome outcome) {
    if (outcome != ControllerTask::Outcome::Done) {
        end(of(outcome));
        return;
    }
    if (!task_->verified) { // written, and not read back
        end(Outcome::Done);
        return;
    }
    // verified on the task means only that the controller was read back; an empty list is what
    // shows it equal to the image.
    if (task_->verifyIdentified.empty()) {
        result_.verified = true;
        end(Outcome::Done);
        return;
    }
    // Once more what still differs; after that it is the controller's to explain.
    if (result_.rounds == 0) {
        // If 4 differences remain after the first verify, rounds goes from 0 to 1 and those 4 are
        // written again. If 1 is left after the next verify, the job ends as Differs with that one
        // in the result.
        ++result_.rounds;
        writeAgain(task_->verifyIdentified);
        return;
    }
    result_.differences = task_->verifyIdentified;
    end(Outcome::Differs);
}

void ControllerJob::end(Outcome outcome, const QString& why) {
    // The first end stands, so done is emitted once and a later call cannot change the outcome.
    if (finished_)
        return;
    finished_ = true;
    task_->close(); // the port is free for whoever comes next
    step_ = Step::None;
    result_.outcome = outcome;
    result_.why = why;
    // Milliseconds to seconds: 12345 becomes 12.345, which summary() shows as 12.3.
    result_.seconds = clock_.isValid() ? double(clock_.elapsed()) / 1000.0 : 0;
    result_.users = 0;
    for (int row = 0; row < ControllerImage::UserCount; ++row)
        result_.users += UsersFilter::isUsed(image_, row) ? 1 : 0;
    // The log names the controller and what became of it, whoever ran it.
    try {
        // Logged after the fields above are set, since summary() reads them. A log that cannot be
        // written is reported as a problem, and done still follows.
        s_.task.appendLog(s_.task.messages.logText(Msg::ControllerJobLine,
                                                   {controller_.name, summary(result_, s_.task.messages)}));
    } catch (const AppError& e) {
        emit problem(e.text());
    }
    // When a transfer led here, this runs inside the task's own finished signal, so a receiver
    // must not delete the job directly; deleteLater() is the way.
    emit done(result_);
}

QString ControllerJob::outcomeWords(Outcome outcome, const MessageTable& messages) {
    switch (outcome) {
    case Outcome::Done:
        return messages.MessageText(Msg::OutcomeDone);
    case Outcome::Stopped:
        return messages.MessageText(Msg::OutcomeStopped);
    case Outcome::NoAnswer:
        return messages.MessageText(Msg::OutcomeNoAnswer);
    case Outcome::DeviceGone:
        return messages.MessageText(Msg::OutcomeDeviceGone);
    case Outcome::Differs:
        return messages.MessageText(Msg::OutcomeDiffers);
    // Both end in start() before any transfer, so they share their words; the reason in why tells
    // them apart.
    case Outcome::PortUnavailable:
    case Outcome::BadFile:
        return messages.MessageText(Msg::OutcomeNotStarted);
    case Outcome::Failed:
        break;
    }
    return messages.MessageText(Msg::OutcomeFailed);
}

// The outcome and the seconds are always given, the rest only when there is something to say. A
// job that is Done with 2 slots written, verified, without repeats and after 12.34 s gives four
// parts: outcome, slot count, verified, 12.3 seconds.
QString ControllerJob::summary(const Result& r, const MessageTable& messages) {
    QStringList parts{outcomeWords(r.outcome, messages)};
    if (!r.why.isEmpty())
        parts << r.why;
    if (r.slotsWritten > 0)
        parts << messages.MessageText(Msg::SlotsWrittenCount, {QString::number(r.slotsWritten)});
    if (r.settingsWritten)
        parts << messages.MessageText(Msg::SettingsWrittenWord);
    if (r.verified)
        parts << messages.MessageText(Msg::VerifiedWord);
    if (!r.differences.empty())
        parts << messages.MessageText(Msg::DifferencesLeft, {QString::number(r.differences.size())});
    if (r.repeats > 0)
        parts << messages.MessageText(Msg::RepeatsCount, {QString::number(r.repeats)});
    parts << messages.MessageText(Msg::SecondsTaken, {QString::number(r.seconds, 'f', 1)});
    return parts.join(QStringLiteral(", "));
}

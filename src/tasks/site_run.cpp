/*
 * Runs a set of controller jobs side by side, passes on each result as it comes and says when the
 * last is in.
 */
#include "site_run.h"

#include <QMetaObject>

SiteRun::SiteRun(std::vector<std::unique_ptr<ControllerJob>> jobs)
    : jobs_(std::move(jobs)), left_(jobs_.size()) {
    for (size_t i = 0; i < jobs_.size(); ++i)
        connect(jobs_[i].get(), &ControllerJob::done, this, [this, i](const ControllerJob::Result& result) {
            // Sent before the count drops, so a directly connected slot for the last job still
            // sees finished() as false, and allDone comes after it.
            emit jobDone(int(i), result);
            if (--left_ == 0)
                emit allDone();
        });
}

SiteRun::~SiteRun() = default;

void SiteRun::start() {
    // A second start would queue every job again.
    if (started_)
        return;
    started_ = true;
    if (jobs_.empty()) {
        // Queued even with nothing to do, so that a caller who connects after start() still gets
        // allDone.
        QMetaObject::invokeMethod(this, &SiteRun::allDone, Qt::QueuedConnection);
        return;
    }
    // Each begins from the event loop, so that a job that cannot start at all
    // reports no sooner than its neighbours have begun.
    for (const auto& job : jobs_)
        QMetaObject::invokeMethod(job.get(), &ControllerJob::start, Qt::QueuedConnection);
}

void SiteRun::stop(const QString& controller) {
    for (const auto& job : jobs_)
        if (job->controller().name.compare(controller, Qt::CaseInsensitive) == 0)
            job->stop();
}

void SiteRun::stopAll() {
    for (const auto& job : jobs_)
        job->stop();
}

std::vector<ControllerJob::Result> SiteRun::results() const {
    std::vector<ControllerJob::Result> results;
    for (const auto& job : jobs_)
        results.push_back(job->result());
    return results;
}

#pragma once

#include "controller_job.h"

#include <QObject>
#include <memory>
#include <vector>

// The same work on several controllers of a site at once: every job starts
// together, each on its own port with its own engine, and the run ends when
// the last has a result.
class SiteRun : public QObject {
    Q_OBJECT
public:
    explicit SiteRun(std::vector<std::unique_ptr<ControllerJob>> jobs);
    ~SiteRun() override;

    void start();
    // Stops one controller's job, or all of them.
    void stop(const QString& controller);
    void stopAll();

    bool finished() const { return left_ == 0; }
    const std::vector<std::unique_ptr<ControllerJob>>& jobs() const { return jobs_; }
    // Each job's result, in the order the jobs were given.
    std::vector<ControllerJob::Result> results() const;

signals:
    void jobDone(int index, const ControllerJob::Result& result);
    void allDone();

private:
    std::vector<std::unique_ptr<ControllerJob>> jobs_;
    size_t left_ = 0;
    bool started_ = false;
};

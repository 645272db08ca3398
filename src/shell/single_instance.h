#pragma once

#include <QObject>
#include <memory>

class QLocalServer;
class QLockFile;

// One running copy per user, display and program title, decided by a lock file.
// A later copy asks the running one to come forward and then ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& title, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the first copy; false when another copy runs (it has been asked to come forward).
    bool claim();
    const QString& serverName() const { return name_; }
    // The lock that decides which copy runs.
    QString lockFilePath() const;

signals:
    void raiseRequested();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
    std::unique_ptr<QLockFile> lock_;
};

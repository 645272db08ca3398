#pragma once

#include <QObject>

class QLocalServer;

// One running copy per user, display and program title. A later copy asks the
// running one to come forward and then ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& title, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True for the first copy; false when another copy runs (it has been asked to come forward).
    bool claim();
    const QString& serverName() const { return name_; }

signals:
    void raiseRequested();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};

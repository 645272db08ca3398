#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// Maps port numbers 1-16 ("COM1" .. "COM16") to device paths, kept in the
// per-user settings under [PortTable]. Filled from the system's ports on first
// use and stable afterwards; an installer may edit it by hand.
class PortTable {
public:
    static constexpr int MaxPort = 16;

    explicit PortTable(QSettings& settings);

    QString devicePath(int number) const;
    void setDevicePath(int number, const QString& path);
    // First use only: number the ports the system lists, in a stable order.
    void initialiseFromSystem();

    // The system's ports; USB adapters by their stable /dev/serial/by-id name,
    // so a number keeps meaning the same adapter after a replug or a reboot.
    static QStringList systemPorts();
    // The name in byIdFolder that links to `device`, or `device` itself.
    static QString stableName(const QString& device,
                              const QString& byIdFolder = QStringLiteral("/dev/serial/by-id"));

private:
    QSettings& settings_; // the per-user link settings, made before the table and destroyed after it
};

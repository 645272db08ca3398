/*
 * Keeps one settings entry per port number, each naming a device path, and lists the serial
 * devices the system has. The first fill takes the list from systemPorts(), already under stable
 * names and sorted, and stores it by position. After that the stored entries alone answer lookups,
 * and a new device gets a number only through setDevicePath().
 */
#include "port_table.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSettings>
#include <algorithm>

namespace {
QString key(int number) {
    return QStringLiteral("PortTable/COM%1").arg(number);
}
} // namespace

PortTable::PortTable(QSettings& settings) : settings_(settings) {}

// An empty path stands for a number out of range as well as for one with no device.
QString PortTable::devicePath(int number) const {
    if (number < 1 || number > MaxPort)
        return {};
    return settings_.value(key(number)).toString();
}

void PortTable::setDevicePath(int number, const QString& path) {
    if (number < 1 || number > MaxPort)
        return;
    settings_.setValue(key(number), path);
    settings_.sync();
}

QStringList PortTable::systemPorts() {
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << stableName(info.systemLocation());
    // USB adapters first, then built-in ports, each in natural order.
    QCollator collator;
    // Numeric mode puts ttyUSB2 before ttyUSB10.
    collator.setNumericMode(true);
    auto rank = [](const QString& p) {
        return p.contains(QLatin1String("USB")) || p.contains(QLatin1String("ACM")) ||
                       p.contains(QLatin1String("/by-id/"))
                   ? 0
                   : 1;
    };
    std::sort(ports.begin(), ports.end(), [&](const QString& a, const QString& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return collator.compare(a, b) < 0;
    });
    return ports;
}

QString PortTable::stableName(const QString& device, const QString& byIdFolder) {
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return device;
    const QDir folder(byIdFolder);
    const QFileInfoList links =
        folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& link : links) {
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return device;
}

void PortTable::initialiseFromSystem() {
    settings_.beginGroup(QStringLiteral("PortTable"));
    const bool empty = settings_.childKeys().isEmpty();
    settings_.endGroup();
    if (!empty)
        return;
    const QStringList ports = systemPorts();
    // All sixteen keys are written; with two devices COM3 to COM16 get empty strings. The group
    // then has keys, so the next call leaves it alone.
    for (int i = 0; i < MaxPort; ++i)
        settings_.setValue(key(i + 1), i < ports.size() ? ports[i] : QString());
    settings_.sync();
}

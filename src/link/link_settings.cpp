/*
 * Moves the seven link settings between their members and a QSettings store. Loading syncs the
 * store and then goes through read(), where a value that fails its check gives way to a default,
 * so what is held afterwards may differ from what is stored. Saving writes the members as they
 * are, without checks.
 */
#include "link_settings.h"

#include "app_error.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

// Gives the fallback for a missing name and also for text that is no whole number, so "abc" under
// DataBits reads as 8.
int readInt(QSettings& store, const char* name, int fallback) {
    bool ok = false;
    const int v = store.value(QLatin1String(name), fallback).toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

void LinkSettings::read(QSettings& store) {
    source = uint8_t(readInt(store, "PortDev", 1));

    portName = store.value(QStringLiteral("ComPort"), QStringLiteral("COM1")).toString();
    // Ports 1-16 can be chosen, so all of them must read back as saved.
    static const QRegularExpression com(QStringLiteral("^COM([1-9]|1[0-6])$"));
    if (!com.match(portName).hasMatch())
        portName = QStringLiteral("COM1");

    portNumber = readInt(store, "PortID", 1);

    baud = readInt(store, "YV41_BaudRate", 300);
    // The rates stand here in tenths: 9600 is looked up as 960 and 115200 as 11520.
    static const int allowed[] = {30, 60, 120, 240, 480, 960, 1920, 3840, 5760, 11520};
    if (std::find(std::begin(allowed), std::end(allowed), baud / 10) == std::end(allowed))
        baud = 300;

    parity = uint8_t(readInt(store, "Parity", 0));
    dataBits = readInt(store, "DataBits", 8);
    if (dataBits < 5 || dataBits > 8)
        dataBits = 8;
    stopBits = readInt(store, "StopBits", 1);
    if (stopBits != 1 && stopBits != 2)
        stopBits = 1;
}

void LinkSettings::LoadCommsSettings(QSettings& store) {
    // The sync comes first so that status() speaks for the file as it is now, before a value is
    // taken from it.
    store.sync();
    if (store.status() == QSettings::NoError) {
        read(store);
        return;
    }
    SaveCommsSettings(store);
    store.sync();
    if (store.status() != QSettings::NoError)
        throw AppError(QStringLiteral("Cannot read the link settings in %1").arg(store.fileName()));
    read(store);
}

void LinkSettings::SaveCommsSettings(QSettings& store) const {
    store.setValue(QStringLiteral("PortDev"), int(source));
    store.setValue(QStringLiteral("ComPort"), portName);
    store.setValue(QStringLiteral("PortID"), portNumber);
    store.setValue(QStringLiteral("YV41_BaudRate"), baud);
    store.setValue(QStringLiteral("Parity"), int(parity));
    store.setValue(QStringLiteral("DataBits"), dataBits);
    store.setValue(QStringLiteral("StopBits"), stopBits);
    store.sync();
}

QSettings* LinkSettings::openUserStore() {
    return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Security"),
                         QStringLiteral("Port"));
}

#pragma once

#include <QString>
#include <cstdint>

class QSettings;

// The remembered link settings, stored per user under the same value names the
// controller tools have always used.
struct LinkSettings {
    enum Source : uint8_t { None = 0, Modem = 1, Direct = 2 };

    uint8_t source = Modem; // the read default
    QString portName = QStringLiteral("COM1");
    int portNumber = 1;
    int baud = 300;
    uint8_t parity = 0;
    int dataBits = 8;
    int stopBits = 1;

    // Reads the seven values with their defaults and checks; on a store error
    // writes what is held and reads once more (a second error is thrown).
    void LoadCommsSettings(QSettings& store);
    void SaveCommsSettings(QSettings& store) const;

    // The per-user store: organisation "Security", application "Port", INI format.
    static QSettings* openUserStore();

private:
    void read(QSettings& store);
};

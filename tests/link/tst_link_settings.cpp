/*
 * Checks that the link settings and the port table survive being stored, and that unusable stored
 * values are replaced on reading. The settings tests put values into an INI file in a temporary
 * directory, load them through LoadCommsSettings, or save them and read the raw keys back. The
 * port table tests cover numbered ports that map to device paths, and the choice of a lasting name
 * for a USB adapter. The files sit in one directory shared by the tests, so each test that stores
 * something uses a file name of its own.
 */
#include "link_settings.h"
#include "port_table.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestLinkSettings : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // The caller owns the returned settings object. It is destroyed at the end of its test, before
    // dir_ goes and removes the files.
    std::unique_ptr<QSettings> store(const QString& name) {
        return std::make_unique<QSettings>(dir_.filePath(name), QSettings::IniFormat);
    }

private slots:
    // The file does not exist yet, so each value compared here is what loading gives for a missing
    // key.
    void defaultsWhenNothingIsStored() {
        auto s = store(QStringLiteral("empty.ini"));
        LinkSettings link;
        link.LoadCommsSettings(*s);
        QCOMPARE(int(link.source), 1);
        QCOMPARE(link.portName, QStringLiteral("COM1"));
        QCOMPARE(link.portNumber, 1);
        QCOMPARE(link.baud, 300);
        QCOMPARE(link.dataBits, 8);
        QCOMPARE(link.stopBits, 1);
    }

    void checksOnRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("read");
        // Every port the source dialog offers reads back as saved.
        QTest::newRow("COM9") << "ComPort" << QVariant("COM9") << QVariant("COM9");
        QTest::newRow("COM12") << "ComPort" << QVariant("COM12") << QVariant("COM12");
        QTest::newRow("COM16") << "ComPort" << QVariant("COM16") << QVariant("COM16");
        // COM16 is the highest name accepted; one above it falls back to COM1, as do number 0, a
        // leading zero and a name without a number.
        QTest::newRow("COM17") << "ComPort" << QVariant("COM17") << QVariant("COM1");
        QTest::newRow("COM0") << "ComPort" << QVariant("COM0") << QVariant("COM1");
        QTest::newRow("COM012") << "ComPort" << QVariant("COM012") << QVariant("COM1");
        QTest::newRow("COMX") << "ComPort" << QVariant("COMX") << QVariant("COM1");
        QTest::newRow("COM8") << "ComPort" << QVariant("COM8") << QVariant("COM8");
        QTest::newRow("115200 stays") << "YV41_BaudRate" << QVariant(115200) << QVariant(115200);
        QTest::newRow("9600 stays") << "YV41_BaudRate" << QVariant(9600) << QVariant(9600);
        // A rate need not be an exact standard one: 9605 is kept as it is, while 1234 in the next
        // row falls back to 300.
        QTest::newRow("9605 rounds into 960") << "YV41_BaudRate" << QVariant(9605) << QVariant(9605);
        QTest::newRow("1234 becomes 300") << "YV41_BaudRate" << QVariant(1234) << QVariant(300);
        QTest::newRow("data bits 9") << "DataBits" << QVariant(9) << QVariant(8);
        QTest::newRow("data bits 5") << "DataBits" << QVariant(5) << QVariant(5);
        QTest::newRow("stop bits 0") << "StopBits" << QVariant(0) << QVariant(1);
        QTest::newRow("stop bits 2") << "StopBits" << QVariant(2) << QVariant(2);
    }
    void checksOnRead() {
        QFETCH(QString, name);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        auto s = store(QStringLiteral("checks.ini"));
        // The rows share one file, so the key stored by the row before must go, or it would be
        // loaded along with this one.
        s->clear();
        s->setValue(name, stored);
        LinkSettings link;
        link.LoadCommsSettings(*s);
        // Picks the field that belongs to the stored key. The last branch takes any other name as
        // StopBits, so a row with a new key needs a branch here too.
        const QVariant got = name == QLatin1String("ComPort")         ? QVariant(link.portName)
                             : name == QLatin1String("YV41_BaudRate") ? QVariant(link.baud)
                             : name == QLatin1String("DataBits")      ? QVariant(link.dataBits)
                                                                      : QVariant(link.stopBits);
        QCOMPARE(got.toString(), read.toString());
    }

    void saveWritesTheSevenValues() {
        auto s = store(QStringLiteral("save.ini"));
        LinkSettings link;
        link.source = LinkSettings::Direct;
        link.portName = QStringLiteral("COM3");
        link.portNumber = 3;
        link.baud = 9600;
        link.SaveCommsSettings(*s);
        // A second object on the same file reads the keys by name, independently of
        // LoadCommsSettings. QSettings objects on one file within a process share their changes,
        // so no sync is needed first.
        QSettings again(s->fileName(), QSettings::IniFormat);
        // Direct is stored as the number 2. These key names and numbers are the stored format:
        // changing one makes files already written read differently.
        QCOMPARE(again.value(QStringLiteral("PortDev")).toInt(), 2);
        QCOMPARE(again.value(QStringLiteral("ComPort")).toString(), QStringLiteral("COM3"));
        QCOMPARE(again.value(QStringLiteral("PortID")).toInt(), 3);
        QCOMPARE(again.value(QStringLiteral("YV41_BaudRate")).toInt(), 9600);
        // Parity, data bits and stop bits were not set above, so these three are the values a new
        // LinkSettings starts with.
        QCOMPARE(again.value(QStringLiteral("Parity")).toInt(), 0);
        QCOMPARE(again.value(QStringLiteral("DataBits")).toInt(), 8);
        QCOMPARE(again.value(QStringLiteral("StopBits")).toInt(), 1);
    }

    void portTableIsStable() {
        auto s = store(QStringLiteral("ports.ini"));
        PortTable table(*s);
        // Must come before initialiseFromSystem: only a table that already has an entry shows that
        // the call leaves it alone, whatever devices this machine has.
        table.setDevicePath(2, QStringLiteral("/dev/ttyUSB7"));
        table.initialiseFromSystem(); // not empty any more: left alone
        QCOMPARE(table.devicePath(2), QStringLiteral("/dev/ttyUSB7"));
        // Numbers just outside 1 to 16 give an empty path.
        QCOMPARE(table.devicePath(0), QString());
        QCOMPARE(table.devicePath(17), QString());
    }

    // A USB adapter is kept under its /dev/serial/by-id name, which stays the
    // same when the kernel's ttyUSB number changes after a replug.
    void usbAdaptersByStableName() {
        // Stands in for /dev, so the test needs no adapter. Plain empty files are enough, because
        // the name is found through the link and not by talking to a device.
        QTemporaryDir dev;
        const QString tty = dev.filePath(QStringLiteral("ttyUSB1"));
        QFile(tty).open(QIODevice::WriteOnly);
        QDir(dev.path()).mkpath(QStringLiteral("by-id"));
        const QString byId = dev.filePath(QStringLiteral("by-id/usb-FTDI_FT232R_A1B2C3-if00-port0"));
        QVERIFY(QFile::link(tty, byId));
        // The second argument is the directory searched for a link that leads to the device; the
        // link's own path is returned, not its target.
        QCOMPARE(PortTable::stableName(tty, dev.filePath(QStringLiteral("by-id"))), byId);
        const QString other = dev.filePath(QStringLiteral("ttyS0"));
        QFile(other).open(QIODevice::WriteOnly);
        // No link leads to this file, so its own path comes back unchanged. The same holds below
        // for a path that does not exist.
        QCOMPARE(PortTable::stableName(other, dev.filePath(QStringLiteral("by-id"))), other);
        QCOMPARE(
            PortTable::stableName(QStringLiteral("/dev/nothing-here"), dev.filePath(QStringLiteral("by-id"))),
            QStringLiteral("/dev/nothing-here"));
    }
};

QTEST_GUILESS_MAIN(TestLinkSettings)
#include "tst_link_settings.moc"

#include "../link/fake_link.h"
#include "../support/ask_through.h"
#include "../support/recording_presenter.h"
#include "controller_image.h"
#include "link_commands.h"
#include "message_table.h"
#include "port_lock.h"
#include "port_table.h"
#include "pty_server.h"
#include "serial_port_adapter.h"
#include "transfer_engine.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The link's port handling without the main window: a fake port, the engine, a settings file.
class TestLinkCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    MessageTable messages_;
    RecordingPresenter boxes_;
    QStringList logged_; // the system-log lines
    ControllerImage image_;
    FakeLinkPort port_;
    std::unique_ptr<QSettings> store_;
    std::unique_ptr<TransferEngine> engine_;
    std::unique_ptr<LinkCommands> link_;

private slots:
    void init() {
        store_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("link.ini")), QSettings::IniFormat);
        store_->clear();
        boxes_ = RecordingPresenter();
        port_.opened = false;
        port_.available = {1, 3};
        engine_ = std::make_unique<TransferEngine>(image_, messages_, [](const LogText&) {});
        engine_->setAsk(askThrough(boxes_, messages_));
        logged_.clear();
        link_ = std::make_unique<LinkCommands>(port_, *engine_, *store_, messages_, boxes_,
                                               [this](const LogText& line) { logged_ << line.text; });
    }

    // The stored port opens at 38400 whatever rate was remembered, and the engine can start on it.
    void storedSettingsOpenThePort() {
        store_->setValue(QStringLiteral("PortDev"), 2);
        store_->setValue(QStringLiteral("PortID"), 3);
        store_->setValue(QStringLiteral("ComPort"), QStringLiteral("COM3"));
        store_->setValue(QStringLiteral("YV41_BaudRate"), 9600);
        link_->load();
        QVERIFY(link_->open(false));
        QVERIFY(port_.isOpen());
        QCOMPARE(port_.settings().portNumber, 3);
        QCOMPARE(port_.settings().baud, 38400);
        QCOMPARE(link_->portLine(), QStringLiteral("COM3 N 8 1 38400"));
        engine_->start();
        QVERIFY(engine_->running());
        QVERIFY(boxes_.shown.isEmpty());
    }

    // A port that is not there is said, and the engine refuses to start rather than poll nothing.
    void aMissingPortIsSaid() {
        store_->setValue(QStringLiteral("PortID"), 7);
        link_->load();
        QVERIFY(!link_->open(false));
        QCOMPARE(boxes_.shown, QStringList{messages_.MessageText(Msg::ErrorCaption) + QStringLiteral(": ") +
                                           messages_.MessageText(Msg::ComPortNotFound)});
        engine_->start();
        QVERIFY(!engine_->running());
    }

    // A device another VX3 program (the command line) has open is named with who has it.
    void aDeviceInUseIsSaidWithItsHolder() {
        ControllerSimulator sim;
        PtyServer server(sim);
        QVERIFY(server.start());
        PortTable table(*store_);
        table.setDevicePath(4, server.devicePath());
        SerialPortAdapter serial(table);
        LinkCommands link(serial, *engine_, *store_, messages_, boxes_,
                          [this](const LogText& line) { logged_ << line.text; });
        store_->setValue(QStringLiteral("PortID"), 4);
        link.load();
        PortLock other;
        QVERIFY(other.lock(server.devicePath()));
        QVERIFY(!link.open(false));
        const QString holder = QCoreApplication::applicationName();
        const QString inUse = messages_.MessageText(
            Msg::DeviceInUse, {QStringLiteral("COM4 (%1)").arg(server.devicePath()), holder,
                               QString::number(QCoreApplication::applicationPid())});
        QCOMPARE(boxes_.shown,
                 QStringList{messages_.MessageText(Msg::ErrorCaption) + QStringLiteral(": ") + inUse});
        QCOMPARE(logged_, QStringList{inUse});
        // Start then says why the port is closed, not that none was chosen.
        engine_->start();
        QVERIFY(!engine_->running());
        QCOMPARE(boxes_.shown.last(),
                 messages_.MessageText(Msg::ErrorCaption) + QStringLiteral(": ") + inUse);
        other.unlock();
        QVERIFY(link.open(false)); // free again: opened, and now held by this program
        QVERIFY(PortLock::heldByOther(server.devicePath(), nullptr));
        link.close();
        QVERIFY(!PortLock::heldByOther(server.devicePath(), nullptr));
    }

    // The dialog's choice is stored for the next start and taken by the next open.
    void aChoiceIsStoredAndUsed() {
        LinkPort::Settings chosen;
        chosen.portNumber = 1;
        link_->choose(chosen, 2);
        QCOMPARE(store_->value(QStringLiteral("PortID")).toInt(), 1);
        QCOMPARE(store_->value(QStringLiteral("PortDev")).toInt(), 2);
        QVERIFY(link_->open(false));
        QCOMPARE(port_.settings().portNumber, 1);
        LinkCommands again(port_, *engine_, *store_, messages_, boxes_, {});
        again.load();
        QCOMPARE(again.settings.portNumber, 1);
    }

    // The lights follow the port's traffic only while monitoring.
    void trafficIsPassedOnWhileMonitoring() {
        QSignalSpy sent(link_.get(), &LinkCommands::sent);
        link_->setMonitoring(false);
        emit port_.sent();
        QCOMPARE(sent.size(), 0);
        link_->setMonitoring(true);
        emit port_.sent();
        QCOMPARE(sent.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLinkCommands)
#include "tst_link_commands.moc"

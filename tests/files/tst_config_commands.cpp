// Load and Save on the real main window, with the file dialogs driven as a person would.
#include "../link/fake_link.h"
#include "../support/answer_file_dialog.h"
#include "../support/event_wait.h"
#include "../support/main_window_fixture.h"
#include "../support/main_window_parts.h"
#include "../support/recording_presenter.h"
#include "../support/when_visible.h"
#include "config_file.h"
#include "controller_image.h"
#include "main_window.h"
#include "message_presenter.h"
#include "message_table.h"
#include "permissions.h"
#include "port_table.h"
#include "pty_server.h"
#include "serial_port_adapter.h"
#include "settings_page.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tedit.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "users_table_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using CI = ControllerImage;

namespace {

// Fills an image with i * 13 + salt, cut to 8 bits. With salt 1, byte 0 is 1, byte 1 is 14 and
// byte 20 is 5, since 261 wraps at 256. The pattern repeats only after 256 bytes, so bytes that
// move a short way show up, and images with the salts used here differ from each other.
ControllerImage patterned(int salt) {
    ControllerImage image;
    for (int i = 0; i < CI::Size; ++i)
        image.bytes()[size_t(i)] = uint8_t(i * 13 + salt);
    return image;
}

} // namespace

// Clicks the Load and Save buttons and checks the image, the page, the log lines and the message
// boxes. Before each test init empties the folder and makes new settings and a new window, so no
// test builds on another. All but the last stay on the fake port; that one replaces the window
// with one on a pseudo-terminal.
class TestConfigCommands : public QObject {
    Q_OBJECT

    MainWindowFixture fx_;
    // These are references into the fixture, not copies, so fx_ must stay declared above them.
    // When the fixture replaces the store or the window, the names here follow.
    QTemporaryDir& dir_ = fx_.dir;
    MessageTable& messages_ = fx_.messages;
    RecordingPresenter& answers_ = fx_.answers;
    FakeLinkPort fakePort_;
    std::unique_ptr<QSettings>& store_ = fx_.store;
    QStringList& logged_ = fx_.logged;
    std::unique_ptr<MainWindow>& form_ = fx_.form;
    void startSystemSession() { fx_.startSystemSession(); }

    // Ends in a slash, so callers can append a name such as Config directly.
    QString programFolder() const { return dir_.filePath(QStringLiteral("app/")); }

    // Builds and shows a window on the given port. The port must outlive the window, so a caller
    // with a local port has to reset form_ before it returns.
    void make(LinkPort& port) {
        QDir().mkpath(programFolder());
        fx_.make(port, MainWindowFixture::systemFlags(), programFolder());
        answers_.answer = MessagePresenter::ResultYes; // the download question
        form_->show();
    }

    // The answer is arranged before the click because the dialog opens during the click.
    // directorySeen receives the folder the dialog showed, and an empty name lets a test look at
    // that folder without using a file.
    void save(const QString& name, QString* directorySeen = nullptr) {
        answerFileDialog(name, directorySeen, QStringLiteral("SaveDialog"));
        QTest::mouseClick(ui(form_).btnSave, Qt::LeftButton);
    }
    void load(const QString& name, QString* directorySeen = nullptr) {
        answerFileDialog(name, directorySeen, QStringLiteral("OpenDialog"));
        QTest::mouseClick(ui(form_).btnLoad, Qt::LeftButton);
    }

private slots:
    void init() {
        // The fixture's folder is shared by all tests, so files from an earlier one would still be
        // there without this.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        fx_.freshStore();
        make(fakePort_);
    }
    // fakePort_ is declared after fx_ and so destroyed before it. Resetting the window here keeps
    // it from outliving its port.
    void cleanup() { form_.reset(); }

    void saveThenLoadRoundTrip() {
        form_->image() = patterned(1);
        // Save takes its values from the page, so an image set directly has to be shown on the
        // page first, or the old page values would overwrite it.
        form_->ImageToPage();
        ui(form_).edtDOT_RL1->setText(QStringLiteral("42")); // an edit only on the page
        QString first;
        save(QStringLiteral("SITE"), &first);
        QCOMPARE(first, QDir::cleanPath(programFolder() + QStringLiteral("Config")));
        const QString file = QDir::toNativeSeparators(programFolder() + QStringLiteral("Config/SITE.CYV"));
        QVERIFY(QFile::exists(file));
        const QString line = QStringLiteral("Configuration File (%1) Saved").arg(file);
        QCOMPARE(logged_, QStringList{line});
        QCOMPARE(ui(form_).StatusBar->panelText(2), line);
        QCOMPARE(ui(form_).LastConfigFolder->text(), programFolder() + QStringLiteral("Config/"));

        QTest::mouseClick(ui(form_).btnNew, Qt::LeftButton);
        // Moves the selection away from where Load must put it, so that the later check for row 0,
        // column 1 proves something.
        ui(form_).DeviceTable->setCurrentIndex(form_->usersModel()->index(40, 4));
        load(file);
        // The file holds the page's values (Save runs PageToImage first), the edit included.
        ControllerImage expected = patterned(1);
        // The expected image takes the same way through the page as the saved one, because the
        // page may write a settings byte back in another form than the raw pattern. The edited 42
        // is then put in between the two steps.
        SettingsPage page;
        ::ImageToPage(expected, page);
        page.doorOpenTimeRL1 = 42;
        ::PageToImage(page, expected);
        QCOMPARE(form_->image(), expected);
        QCOMPARE(ui(form_).edtDOT_RL1->text(), QStringLiteral("42"));
        QCOMPARE(ui(form_).DeviceTable->currentIndex(), form_->usersModel()->index(0, 1));
        QVERIFY(form_->engine().state().imageValid);
        QVERIFY(!ui(form_).btnDownload->isEnabled()); // communications are stopped
        QCOMPARE(logged_.last(), QStringLiteral("Configuration File (%1) Loaded").arg(file));

        // Page edits that were never saved are lost on Load.
        ui(form_).edtDOT_RL1->setText(QStringLiteral("7"));
        load(file);
        QCOMPARE(ui(form_).edtDOT_RL1->text(), QStringLiteral("42"));
    }

    void foldersFollowTheLastFileUsed() {
        const QString other = dir_.filePath(QStringLiteral("elsewhere"));
        QDir().mkpath(other);
        ConfigFile(programFolder())
            .WriteConfigFile(other + QStringLiteral("/B.CYV"), QString(), patterned(2).toByteArray(), 513);
        QString seen;
        // This first Load still opens at Config, as no file has been used yet. The next one opens
        // at the folder of B.CYV, and so does Save, which shares the remembered folder.
        load(other + QStringLiteral("/B.CYV"), &seen);
        QCOMPARE(seen, QDir::cleanPath(programFolder() + QStringLiteral("Config")));
        // The raw pattern comes back unchanged, because this file was written directly and not by
        // way of the page.
        QCOMPARE(form_->image(), patterned(2));
        load(QString(), &seen);
        QCOMPARE(seen, other);
        save(QString(), &seen);
        QCOMPARE(seen, other);
    }

    void wrongExtensionIsNotSaved() {
        // The extension check tells upper from lower case: .cyv is refused, while a name without
        // an extension, such as SITE above, is saved as SITE.CYV.
        save(QStringLiteral("site.cyv"));
        QCOMPARE(answers_.shown,
                 QStringList{QStringLiteral("Error: Invalid File Extension - File not Saved")});
        QVERIFY(!QFile::exists(programFolder() + QStringLiteral("Config/site.cyv")));
        QVERIFY(logged_.isEmpty());
    }

    void protectedFiles() {
        fx_.fileKey = {QStringLiteral("1A2B"), true};
        form_->image() = patterned(3);
        form_->ImageToPage();
        save(QStringLiteral("P"));
        const QString file = QDir::toNativeSeparators(programFolder() + QStringLiteral("Config/P.CYV"));
        QCOMPARE(logged_.last(),
                 QStringLiteral("Password Protected Configuration File (%1) Saved").arg(file));

        // Another site's code: said, nothing changed.
        fx_.fileKey = {QStringLiteral("FFFF"), true};
        QTest::mouseClick(ui(form_).btnNew, Qt::LeftButton);
        // Taken after New, so the image differs from the file and a load that went through by
        // mistake would show.
        const ControllerImage before = form_->image();
        load(file);
        QCOMPARE(form_->image(), before);
        QCOMPARE(answers_.shown, QStringList{QStringLiteral("Error: ") + file +
                                             QStringLiteral(" is not a configuration file of this site: its "
                                                            "format or its file key does not fit.")});
        answers_.shown.clear();
        // The one line is from the Save; a refused Load logs nothing.
        QCOMPARE(logged_.size(), 1);

        // An unprotected file loads whatever code is set.
        fx_.fileKey = {};
        save(QStringLiteral("OPEN"));
        fx_.fileKey = {QStringLiteral("FFFF"), true};
        load(QDir::toNativeSeparators(programFolder() + QStringLiteral("Config/OPEN.CYV")));
        // The wording follows the key that is set now, not the file, which was saved without one.
        QVERIFY(logged_.last().startsWith(QStringLiteral("Password Protected Configuration File (")));
    }

    void refusedFilesLeaveTheImage() {
        // The damaged file must exist before the first click on Load, so the folder is made here
        // by hand.
        QDir().mkpath(programFolder() + QStringLiteral("Config"));
        const QString damaged = programFolder() + QStringLiteral("Config/BAD.CYV");
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is no configuration file");
        f.close();
        form_->image() = patterned(4);
        const ControllerImage before = form_->image();
        load(damaged);
        QCOMPARE(answers_.shown, QStringList{QStringLiteral("Error: Invalid File Format")}); // one box only
        QCOMPARE(form_->image(), before);

        answers_.shown.clear();
        const QString old = programFolder() + QStringLiteral("Config/OLD.CYV");
        // The other files written directly here use 513 and load; with 257 Load refuses the file
        // as password protected and leaves the image alone.
        ConfigFile(programFolder()).WriteConfigFile(old, QString(), patterned(5).toByteArray(), 257);
        load(old);
        QCOMPARE(answers_.shown, QStringList{QStringLiteral("Error: Password Protected")});
        QCOMPARE(form_->image(), before);
        QVERIFY(logged_.isEmpty());
    }

    void loadAfterStartEnablesDownload() {
        fakePort_.available = {1};
        store_->setValue(QStringLiteral("PortDev"), 2);
        // The window was built before PortDev was stored, so the link has to read its settings
        // again before Start.
        form_->link().load();
        startSystemSession();
        QTest::mouseClick(ui(form_).btnStart, Qt::LeftButton);
        // Download needs both running communications and a valid image. Here Start comes first and
        // Load supplies the image; saveThenLoadRoundTrip has the opposite case, a valid image with
        // communications stopped.
        QVERIFY(!ui(form_).btnDownload->isEnabled());
        const QString file = programFolder() + QStringLiteral("Config/S.CYV");
        QDir().mkpath(programFolder() + QStringLiteral("Config"));
        ConfigFile(programFolder()).WriteConfigFile(file, QString(), patterned(6).toByteArray(), 513);
        load(file);
        QVERIFY(ui(form_).btnDownload->isEnabled());
    }

    void configFolderThatCannotBeMade() {
        QFile blocker(programFolder() + QStringLiteral("Config"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QTest::mouseClick(ui(form_).btnLoad, Qt::LeftButton);
        QCOMPARE(answers_.shown, QStringList{QStringLiteral("ERROR Cannot Create Directory Config")});
        // Dialog objects may exist as children of the window; only a visible one would mean that
        // Load went on after the error. No answer is arranged here, so nothing would close it.
        for (QFileDialog* dialog : form_->findChildren<QFileDialog*>())
            QVERIFY(!dialog->isVisible());
    }

    void uninterpretedBytesSurviveTheRoundTrip() {
        // Upload -> save -> New -> load -> download over a real pseudo-terminal.
        ControllerSimulator sim(9);
        for (int a = 0; a < ControllerSimulator::MemorySize; ++a)
            sim.memory[size_t(a)] = uint8_t(a * 29 + 5);
        // Keep the interpreted settings bytes in the form the page writes back.
        uint8_t* s = sim.memory.data() + CI::SettingsAddress;
        s[CI::Rl1Inverted] = 1;
        s[CI::Rl2Inverted] = 0;
        s[CI::ProxReadersRL1] = 0x05;
        s[CI::ProxReadersRL2] = 0x0A;
        s[CI::UserMode] = 3;
        for (int k = 0; k < 4; ++k) {
            // One digit goes in each byte: the installer code becomes 2, 3, 4, 5 and the master
            // code 0, 1, 2, 3, so swapped codes would show.
            s[CI::InstallerCode + k] = uint8_t(k + 2);
            s[CI::MasterCode + k] = uint8_t(k);
        }
        // A copy, because the simulator's own memory is reset before the download.
        const auto original = sim.memory;
        PtyServer server(sim);
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        PortTable table(*store_);
        // Gives port 2 the path of the pseudo-terminal, so that the adapter below and the PortDev
        // setting lead to the simulator.
        table.setDevicePath(2, server.devicePath());
        SerialPortAdapter port(table, 2);
        // The window that init made is tied to the fake port, so it goes before one is built on
        // the real adapter.
        form_.reset();
        make(port);
        store_->setValue(QStringLiteral("PortDev"), 2);
        store_->setValue(QStringLiteral("PortID"), 2);
        store_->setValue(QStringLiteral("ComPort"), QStringLiteral("COM2"));
        form_->link().load();
        startSystemSession();
        QVERIFY(answers_.shown.isEmpty());

        QTest::mouseClick(ui(form_).btnStart, Qt::LeftButton);
        QTest::mouseClick(ui(form_).btnUpload, Qt::LeftButton);
        // The button stays down while the transfer runs, so its release marks the end; the wait
        // gives up after 60 seconds.
        QVERIFY(waitUntil([&] { return !ui(form_).btnUpload->isDown(); }, 60000));
        save(QStringLiteral("ROUND"));
        QTest::mouseClick(ui(form_).btnNew, Qt::LeftButton);
        // New has replaced the image and this wipes the controller, so the bytes compared at the
        // end can only have come through the file.
        sim.resetToDefaults();
        load(QDir::toNativeSeparators(programFolder() + QStringLiteral("Config/ROUND.CYV")));
        QVERIFY(ui(form_).btnDownload->isEnabled());
        QTest::mouseClick(ui(form_).btnDownload, Qt::LeftButton); // the question is answered Yes
        QVERIFY(waitUntil([&] { return !ui(form_).btnDownload->isDown(); }, 60000));
        // Every byte the PC sends is back as it was read (addresses the PC never
        // touches were reset above and are left out).
        for (int slot = 1; slot <= CI::UserCount; ++slot)
            for (int i = 0; i < CI::RecordSize; ++i) {
                // Slots count from 1, which is why the outer loop includes UserCount itself.
                const size_t a = size_t(CI::UserRecordAddress(slot) + i);
                QVERIFY2(sim.memory[a] == original[a], qPrintable(QStringLiteral("address %1").arg(a)));
            }
        for (int i = 0; i < CI::SettingsSize; ++i) {
            const size_t a = size_t(CI::SettingsAddress + i);
            QVERIFY2(sim.memory[a] == original[a], qPrintable(QStringLiteral("address %1").arg(a)));
        }
        // The port, its table and the server are locals that end with this slot, while form_ would
        // last until cleanup. The link is stopped and the window destroyed while they still exist.
        form_->btnStopClick();
        form_.reset();
    }
};

QTEST_MAIN(TestConfigCommands)
#include "tst_config_commands.moc"

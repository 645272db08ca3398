// The main window's commands and the state of its controls after each event.
#include "../link/fake_link.h"
#include "../support/event_wait.h"
#include "../support/main_window_fixture.h"
#include "../support/main_window_parts.h"
#include "../support/menu_click.h"
#include "../support/recording_presenter.h"
#include "../support/when_visible.h"
#include "about_box.h"
#include "controller_image.h"
#include "login_dialog.h"
#include "login_session.h"
#include "main_window.h"
#include "message_presenter.h"
#include "message_table.h"
#include "password_manager.h"
#include "permissions.h"
#include "port_dialog.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcombobox.h"
#include "tedit.h"
#include "tlabel.h"
#include "tmenuitem.h"
#include "tovcmeter.h"
#include "tpanel.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "version_info.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <functional>
#include <set>

namespace {

// The state of the seven controls of the table, as a compact string:
// Start Stop Setup Upload Download Default New, each "1"/"0" for enabled,
// with "v" after a button that is down.
QString states(MainWindow& f) {
    // The pieces are joined as three groups with spaces between: "010 1v00 0" means Stop on, Start
    // and Setup off, Upload on and held down, Download and Default off, New off. The "v" makes a
    // string longer, so compare whole strings rather than fixed positions after the first group.
    auto e = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    auto d = [](TSpeedButton* b) { return b->isDown() ? QStringLiteral("v") : QString(); };
    return e(ui(f).btnStart->isEnabled()) + e(ui(f).btnStop->isEnabled()) + e(ui(f).Setup1->usable()) + u' ' +
           e(ui(f).btnUpload->isEnabled()) + d(ui(f).btnUpload) + e(ui(f).btnDownload->isEnabled()) +
           d(ui(f).btnDownload) + e(ui(f).btnDefault->isEnabled()) + d(ui(f).btnDefault) + u' ' +
           e(ui(f).btnNew->isEnabled());
}

} // namespace

// Drives a real MainWindow with a fake port and a simulated controller. A test calls make() with
// the permission flags it needs, mostly followed by startSystemSession() and start(), then clicks
// controls and compares states(), the status bar, the log and the boxes shown. Transfers advance
// when driver_ is stepped, so a test can stop halfway and look.
class TestMainCommands : public QObject {
    Q_OBJECT

    MainWindowFixture fx_;
    // These references are shorthand for the fixture's members. fx_ has to be declared before
    // them, since members are initialised in the order of declaration.
    MessageTable& messages_ = fx_.messages;
    RecordingPresenter& answers_ = fx_.answers;
    FakeLinkPort port_;
    QTemporaryDir& dir_ = fx_.dir;
    std::unique_ptr<QSettings>& store_ = fx_.store;
    ControllerSimulator sim_{3};
    QStringList& logged_ = fx_.logged;
    std::unique_ptr<MainWindow>& form_ = fx_.form;
    void startSystemSession() { fx_.startSystemSession(); }
    std::unique_ptr<SimDriver> driver_;

    // Builds a fresh window for the given permission flags, with source stored as PortDev. The
    // stored values come first because link().load() takes the port settings from the store, and
    // the driver comes last because it is built over the new form's engine. It can be called twice
    // in one test, as menusFollowPermissions() does.
    void make(std::set<int> flags, int source = 2) {
        fx_.freshStore();
        store_->setValue(QStringLiteral("PortDev"), source);
        store_->setValue(QStringLiteral("PortID"), 3);
        store_->setValue(QStringLiteral("ComPort"), QStringLiteral("COM3"));
        port_.available = {1, 3};
        // The port and the simulator are members that outlive the form, so what an earlier make()
        // left in them is reset by hand.
        port_.opened = false;
        port_.written.clear();
        port_.armedTicks = -1;
        sim_ = ControllerSimulator(3);
        // Backups of uploads go to the program folder's Config folder: the scratch one.
        fx_.make(port_, std::move(flags));
        // Yes is the default answer to a question; a test that wants to decline sets another one
        // after make().
        answers_.answer = MessagePresenter::ResultYes;
        form_->link().load();
        driver_ = std::make_unique<SimDriver>(port_, form_->engine(), sim_);
    }

    // Clicks Start and lets the driver take one step, so the link has begun to run when the test
    // goes on. A failed QVERIFY returns from this helper, not from the test that called it.
    void start() {
        QTest::mouseClick(ui(form_).btnStart, Qt::LeftButton);
        QVERIFY(driver_->step());
    }

    // A complete upload is kept as a backup, said in the log's second line.
    void checkBackupLine() {
        // Exactly two lines are expected, the transfer's own and the backup's, so this must be
        // called after the first upload and before anything else is logged.
        QCOMPARE(logged_.size(), 2);
        const QString prefix = QStringLiteral("Backup of the controller saved: ");
        QVERIFY2(logged_[1].startsWith(prefix), qPrintable(logged_[1]));
        QVERIFY(QFileInfo::exists(QDir::fromNativeSeparators(logged_[1].mid(prefix.size()))));
    }

private slots:
    // Destroys the window after each test, while the port and the store it was built on still
    // exist.
    void cleanup() { form_.reset(); }

    // The window before any login: Start, Setup and New are on, and the link buttons are off
    // whatever the flags would allow later.
    void designState() {
        make({});
        QCOMPARE(states(*form_), QStringLiteral("101 000 1"));
        QVERIFY(!ui(form_).btnPrint->isVisible());
        // isHidden() tells whether the button itself was hidden, while isVisible() is also false
        // when merely its parent is not shown.
        QVERIFY(ui(form_).btnWaitForCall->isHidden() && ui(form_).btnCallback->isHidden());
        QVERIFY(ui(form_).HintPauseDefault->isChecked());
    }

    // Each row logs in with one permission flag, or none, and gives the resulting control string.
    // The source column is the stored PortDev, where 0 means that no source was chosen.
    void loginRows_data() {
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no rights") << QList<int>{} << 2 << "001 000 0";
        QTest::newRow("communications") << QList<int>{1} << 2 << "111 000 0";
        // Compared with the row above, source 0 takes away Stop and leaves Start on: "111" becomes
        // "101".
        QTest::newRow("communications, no source") << QList<int>{1} << 0 << "101 000 0";
        QTest::newRow("change configuration") << QList<int>{18} << 2 << "001 001 1";
        // The flag for downloading opens New but not Download itself, which stays off after a
        // login.
        QTest::newRow("download from panel") << QList<int>{3} << 2 << "001 000 1";
        QTest::newRow("view configuration") << QList<int>{17} << 2 << "001 000 0";
        QTest::newRow("translation opens transfers; New closes download")
            << QList<int>{24} << 2 << "001 100 1";
    }
    void loginRows() {
        QFETCH(QList<int>, flags);
        QFETCH(int, source);
        QFETCH(QString, expected);
        // The flags travel as a QList, which QTest can store as a column, and become a set here
        // because make() takes one.
        make(std::set<int>(flags.begin(), flags.end()), source);
        startSystemSession();
        QCOMPARE(states(*form_), expected);
        const std::set<int> f(flags.begin(), flags.end());
        // Save follows flag 18 alone, while Load is opened by either 17 or 18: the "view
        // configuration" row has Load on and Save off.
        QCOMPARE(ui(form_).btnSave->isEnabled(), f.count(18) == 1);
        QCOMPARE(ui(form_).btnLoad->isEnabled(), f.count(17) == 1 || f.count(18) == 1);
        QCOMPARE(ui(form_).StatusBar->panelText(2), messages_.MessageText(Msg::LoggedOnSuccessfully));
        QCOMPARE(ui(form_).edtHintHidePause->text(), QStringLiteral("2500"));
    }

    // Before Start, Stop, "VX3 >> PC" and Default are enabled as the login
    // leaves them, yet can do nothing: their hint and a click say why.
    void linkCommandsBeforeStartSayWhy() {
        make({1, 18, 24});
        startSystemSession();
        QCOMPARE(states(*form_), QStringLiteral("111 101 1"));
        // Sends the tooltip event straight to the widget and reads the text back at once, so the
        // test does not depend on mouse movement or the tooltip delay.
        const auto hover = [](QWidget* w) {
            QHelpEvent help(QEvent::ToolTip, w->rect().center(), w->mapToGlobal(w->rect().center()));
            QApplication::sendEvent(w, &help);
            return QToolTip::text();
        };
        const struct {
            QWidget* button;
            Msg::Id why;
        } rows[] = {{ui(form_).btnUpload, Msg::ReadNeedsStart},
                    {ui(form_).btnDefault, Msg::ResetNeedsStart},
                    {ui(form_).btnStop, Msg::NothingToStop}}; // Stop turns Default off
        for (const auto& row : rows) {
            const QString hint = row.button->toolTip();
            const QString why = messages_.MessageText(row.why);
            // The reason is added below the button's usual hint on a line of its own; a button
            // without a hint shows the reason alone.
            QCOMPARE(hover(row.button), hint.isEmpty() ? why : hint + u'\n' + why);
            QToolTip::hideText();
            QTest::mouseClick(row.button, Qt::LeftButton);
            QCOMPARE(ui(form_).StatusBar->panelText(2), why);
        }
        // The three clicks did no more than fill the status panel: no byte went to the port and no
        // question was asked.
        QVERIFY(port_.written.isEmpty());
        QVERIFY(answers_.texts.isEmpty());

        start();
        QCOMPARE(hover(ui(form_).btnUpload), ui(form_).btnUpload->toolTip()); // it can act now
        QToolTip::hideText();
    }

    // Two logins in one test: the first holds the flags for printing, login editing and viewing
    // the log, the second holds none, so the same login entries are seen both on and off.
    void menusFollowPermissions() {
        make({20, 22, 23, 26});
        startSystemSession();
        QVERIFY(ui(form_).Print1->usable() &&
                !ui(form_).btnPrint->isEnabled()); // the button goes off at the end
        QVERIFY(ui(form_).PrinterSetup->usable());
        QVERIFY(ui(form_).PWCreateNew->usable() && ui(form_).PWEditExisting->usable() &&
                ui(form_).DeleteLogin->usable());
        QVERIFY(ui(form_).Con1->usable());
        QVERIFY(ui(form_).ViewSystemLog->usable());
        // Viewing the log does not bring the right to delete or export it; with these flags both
        // entries stay off.
        QVERIFY(!ui(form_).DeleteSystemLog->usable() && !ui(form_).ExportSystemLog->usable());
        QVERIFY(!ui(form_).Language1->isVisible());
        make({});
        startSystemSession();
        QVERIFY(!ui(form_).PWCreateNew->usable() && !ui(form_).PWEditExisting->usable() &&
                !ui(form_).DeleteLogin->usable());
        QCOMPARE(ui(form_).DeleteLogin->Tag, 2); // "Edit Existing Login" opens mode 2 despite its name
    }

    // Halfway through a read (blue) and a write (red), the percentage reads on
    // the filled part: its strongest pixel there stands out from the fill.
    void progressTextReadsOnTheFill() {
        // Relative luminance as WCAG defines it: each channel is made linear, then weighted by how
        // bright it looks. Pure blue gives 0.0722 and pure red 0.2126, with black at 0 and white
        // at 1.
        const auto luminance = [](const QColor& c) {
            const auto ch = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
        };
        // Draws the meter into an image and returns the highest contrast ratio found between a
        // pixel of the filled part and the fill colour. On blue, white text gives 1.05 / 0.1222,
        // about 8.6, and black about 2.4; on red, white gives about 4.0 and black about 5.3. One
        // text colour therefore cannot reach 4.5 on both fills.
        const auto textContrastOnFill = [&](TOvcMeter* meter) {
            const QImage drawn = meter->grab().toImage();
            const double fill = luminance(meter->usedColor());
            // 1 is the ratio of a colour to itself, so a filled part without any text returns 1
            // and fails the check.
            double best = 1;
            const QRect filled = meter->filledRect();
            for (int y = filled.top(); y <= filled.bottom(); ++y)
                for (int x = filled.left(); x <= filled.right(); ++x) {
                    const double l = luminance(drawn.pixelColor(x, y));
                    // The lighter of the two goes on top, so the ratio is at least 1 whether the
                    // text is lighter or darker than the fill.
                    best = std::max(best, (std::max(l, fill) + 0.05) / (std::min(l, fill) + 0.05));
                }
            return best;
        };
        make({1, 3, 18});
        startSystemSession();
        form_->resize(900, 620);
        start();
        TOvcMeter* meter = ui(form_).ProgressBar;
        QTest::mouseClick(ui(form_).btnUpload, Qt::LeftButton);
        QVERIFY(driver_->runUntil([&] { return meter->value() >= 50; }));
        QCOMPARE(meter->usedColor(), QColor(Qt::blue));
        const double onBlue = textContrastOnFill(meter);
        // The upload has to finish first: Download is off while it runs and needs the image it
        // brings.
        QVERIFY(driver_->runUntil([&] { return !ui(form_).btnUpload->isDown(); }));

        answers_.answer = MessagePresenter::ResultYes;
        QTest::mouseClick(ui(form_).btnDownload, Qt::LeftButton);
        QVERIFY(driver_->runUntil([&] { return meter->value() >= 50; }));
        QCOMPARE(meter->usedColor(), QColor(Qt::red));
        const double onRed = textContrastOnFill(meter);
        QVERIFY(driver_->runUntil([&] { return !ui(form_).btnDownload->isDown(); }));
        // 4.5 is the WCAG minimum for normal text. Both ratios are checked together at the end, so
        // a failure prints the two numbers side by side.
        QVERIFY2(onBlue >= 4.5 && onRed >= 4.5, qPrintable(QStringLiteral("%1 %2").arg(onBlue).arg(onRed)));
    }

    // Follows one link from login to Stop and checks the control string after each event. The
    // steps build on each other: the upload supplies the image that turns Download on, and New
    // takes it away again.
    void transferRows() {
        make({1, 3, 18});
        startSystemSession();
        // Upload is still off although the session may use the link; it comes on with Start, in
        // the next string.
        QCOMPARE(states(*form_), QStringLiteral("111 001 1"));
        QCOMPARE(ui(form_).StatusBar->panelText(0), QStringLiteral("COM3 N 8 1 38400"));

        start();
        QCOMPARE(ui(form_).StatusBar->panelText(2), QStringLiteral("Link started on COM3 (fake)"));
        QCOMPARE(states(*form_), QStringLiteral("010 101 1")); // no valid image: download stays off

        QTest::mouseClick(ui(form_).btnUpload, Qt::LeftButton); // upload begins
        // Upload stays enabled while it is down, so that it can be clicked up to stop the
        // transfer; Stop stays on too, and the rest is off until the end.
        QCOMPARE(states(*form_), QStringLiteral("010 1v00 0"));
        QCOMPARE(ui(form_).ProgressBar->usedColor(), QColor(Qt::blue));
        // The button coming up by itself is the sign that the transfer has ended, and Download is
        // on from then because there is now a valid image.
        QVERIFY(driver_->runUntil([&] { return !ui(form_).btnUpload->isDown(); }));
        QCOMPARE(states(*form_), QStringLiteral("010 111 1")); // upload complete
        QCOMPARE(logged_.value(0), QStringLiteral("Panel EEPROM Retrieved"));
        checkBackupLine();

        answers_.answer = MessagePresenter::ResultNo;
        QTest::mouseClick(ui(form_).btnDownload, Qt::LeftButton); // declined
        // The same string as before the click: a declined question leaves the button up and the
        // link running.
        QCOMPARE(states(*form_), QStringLiteral("010 111 1"));

        answers_.answer = MessagePresenter::ResultYes;
        QTest::mouseClick(ui(form_).btnDownload, Qt::LeftButton); // confirmed
        QCOMPARE(states(*form_), QStringLiteral("010 01v0 0"));
        QCOMPARE(ui(form_).ProgressBar->usedColor(), QColor(Qt::red));
        QVERIFY(driver_->runUntil([&] { return !ui(form_).btnDownload->isDown(); }));
        // Complete on the poll tick; the controller can be read or reset at once.
        QCOMPARE(states(*form_), QStringLiteral("010 111 1"));
        QCOMPARE(logged_.last(), QStringLiteral("Panel EEPROM Modified"));
        QVERIFY(ui(form_).StatusBar->panelText(2).startsWith(QStringLiteral("Download complete: 500 users")));

        QTest::mouseClick(ui(form_).btnNew, Qt::LeftButton); // New
        // New turns Download off and leaves the link running: Stop is still on, and so are Upload
        // and Default.
        QCOMPARE(states(*form_), QStringLiteral("010 101 1"));

        QTest::mouseClick(ui(form_).btnStop, Qt::LeftButton); // Stop
        // Stop does not bring back the string seen after login, "111 001 1": Upload keeps the
        // state it had, while Stop and Default go off.
        QCOMPARE(states(*form_), QStringLiteral("101 100 1"));
    }

    void downloadCompletedByAnAcknowledgement() {
        make({1, 18});
        startSystemSession();
        sim_.faults.echoAddress = false; // a controller that cannot be told apart from late replies
        start();
        // No upload came first, so the engine is told directly of a valid image and the button is
        // turned on by hand; otherwise the click would do nothing.
        form_->engine().imageReplaced(true);
        ui(form_).btnDownload->setEnabled(true);
        QTest::mouseClick(ui(form_).btnDownload, Qt::LeftButton);
        // The count reaches 145 before the transfer is over: the button is still down below, and
        // more steps are needed to finish.
        QVERIFY(driver_->runUntil([&] { return form_->engine().state().settingsDone >= 145; }));
        // A doubled acknowledgement is not taken for a write never sent: the
        // last chunk goes again, and the download completes once.
        port_.deliver(QByteArray::fromHex("CC1D6B00BA"));
        QVERIFY(ui(form_).btnDownload->isDown());
        QVERIFY(driver_->runUntil([&] { return !ui(form_).btnDownload->isDown(); }));
        QCOMPARE(states(*form_), QStringLiteral("010 111 1"));
        // Counting the line, rather than looking for it, shows that the doubled acknowledgement
        // did not complete the download twice.
        QCOMPARE(logged_.count(QStringLiteral("Panel EEPROM Modified")), 1);
    }

    // Takes Default through its cases in turn: link stopped, question declined, reset pending and
    // withdrawn, then reset acknowledged. The state to watch is defaultArmed, which is set by a
    // Yes and cleared when the button is clicked up.
    void defaultCommand() {
        make({1, 18});
        startSystemSession();
        QTest::mouseClick(ui(form_).btnDefault, Qt::LeftButton); // stopped: stays up, asks nothing
        QVERIFY(!ui(form_).btnDefault->isDown());
        QVERIFY(answers_.texts.isEmpty());

        start();
        answers_.answer = MessagePresenter::ResultNo;
        QTest::mouseClick(ui(form_).btnDefault, Qt::LeftButton);
        QVERIFY(!ui(form_).btnDefault->isDown());
        QVERIFY(!form_->engine().state().defaultArmed);
        QVERIFY(logged_.isEmpty());

        answers_.answer = MessagePresenter::ResultYes;
        // With every reply dropped the reset cannot be acknowledged, so it stays pending long
        // enough to be looked at and withdrawn.
        sim_.faults.drop = 1.0;
        QTest::mouseClick(ui(form_).btnDefault, Qt::LeftButton);
        QVERIFY(ui(form_).btnDefault->isDown());
        QVERIFY(form_->engine().state().defaultArmed);
        QCOMPARE(logged_, QStringList{QStringLiteral("EEPROM Defaulted")}); // before any answer
        QTest::mouseClick(ui(form_).btnDefault, Qt::LeftButton);            // clicked up: no longer wanted
        QVERIFY(!form_->engine().state().defaultArmed);
        QVERIFY(driver_->step());
        QCOMPARE(port_.written.last(), QByteArray::fromHex("AA000000AA")); // not down: no reset frame
        QTest::mouseClick(ui(form_).btnDefault, Qt::LeftButton);           // asked again
        // Three questions for the four clicks since Start: one declined and two accepted. Clicking
        // the button up withdrew the reset without asking.
        QCOMPARE(answers_.texts.size(), 3);
        QVERIFY(form_->engine().state().defaultArmed);
        // Replies get through again, so a single step both sends the reset frame and brings the
        // acknowledgement that lets the button up.
        sim_.faults.drop = 0;
        QVERIFY(driver_->step());
        QCOMPARE(port_.written.last(), QByteArray::fromHex("3300000033"));
        QVERIFY(!ui(form_).btnDefault->isDown()); // reset acknowledged
        QCOMPARE(states(*form_), QStringLiteral("010 101 1"));
    }

    // Every way a transfer button goes down begins its transfer like a click:
    // the mouse, the keyboard, and a screen reader's toggle action.
    void transferButtonsEveryWayTheyGoDown() {
        make({1, 3, 18});
        startSystemSession();
        start();
        // Goes through the widget's accessibility interface, as a screen reader does, and sends no
        // mouse or key event. The action is looked up by name first, so a button that does not
        // offer it fails with a clear message.
        auto toggle = [](QWidget* button) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            QVERIFY(iface && iface->actionInterface());
            QVERIFY(
                iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        };
        toggle(ui(form_).btnUpload);
        QCOMPARE(states(*form_), QStringLiteral("010 1v00 0")); // begun: Start, New, Default off
        // The total is already known right after the toggle, before the driver has taken a step.
        QCOMPARE(form_->engine().state().settingsTotal, 145);
        QVERIFY(driver_->runUntil([&] { return !ui(form_).btnUpload->isDown(); }));
        QCOMPARE(logged_.value(0), QStringLiteral("Panel EEPROM Retrieved"));
        checkBackupLine();

        answers_.answer = MessagePresenter::ResultNo;
        toggle(ui(form_).btnDownload); // asks, like a click
        QCOMPARE(answers_.texts.last(), messages_.MessageText(Msg::OverwriteQuestion));
        QVERIFY(!ui(form_).btnDownload->isDown());

        ui(form_).btnUpload->setFocus();
        QTest::keyClick(ui(form_).btnUpload, Qt::Key_Space);
        QCOMPARE(states(*form_), QStringLiteral("010 1v00 0"));
        // The same action works both ways: on a button that is down it lets it up, which ends the
        // running transfer early instead of starting another.
        toggle(ui(form_).btnUpload); // up again: the upload stops, and says so
        QVERIFY(!ui(form_).btnUpload->isDown());
        QVERIFY(ui(form_).StatusBar->panelText(2).startsWith(QStringLiteral("Upload stopped: ")));
    }

    // A missing port is said in the operator's words; the developer's short text
    // only while a trace is asked for (the "trace" marker).
    void startWithoutAPortShowsTheError_data() {
        QTest::addColumn<bool>("trace");
        QTest::newRow("no trace asked for") << false;
        QTest::newRow("trace marker") << true;
    }
    // The marker file is placed in the scratch folder, which is made the current folder until the
    // session has started. The old folder is restored before the comparisons, because a failed one
    // returns at once and would leave later tests in the wrong folder.
    void startWithoutAPortShowsTheError() {
        QFETCH(bool, trace);
        const QString home = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        QFile marker(dir_.filePath(QStringLiteral("trace")));
        if (trace)
            QVERIFY(marker.open(QIODevice::WriteOnly));
        make({1});
        // Emptied after make(), which fills in ports 1 and 3, and before the session starts, which
        // is when the missing port is reported.
        port_.available = {};
        startSystemSession();
        // Tracing was decided when the session started, so the label still shows after the file is
        // gone. In the row without a marker remove() finds no file and merely returns false.
        marker.remove();
        QDir::setCurrent(home);
        // first() is the box from the session's start and last() below is the one from clicking
        // Start, which has its own text in both rows.
        QCOMPARE(answers_.texts.first(), trace ? QStringLiteral("COM Port not found - USB? - RTFM!!!")
                                               : messages_.MessageText(Msg::ComPortNotFound));
        QCOMPARE(!ui(form_).lblTracing->isHidden(), trace);
        QTest::mouseClick(ui(form_).btnStart, Qt::LeftButton);
        QCOMPARE(answers_.texts.last(), messages_.MessageText(Msg::LinkCannotStart));
        // Start stays on after the failure, so it can be tried again.
        QVERIFY(ui(form_).btnStart->isEnabled());
    }

    void hintPauseMenu() {
        make({});
        // The entry's number of seconds is written to the field in milliseconds: 10 becomes 10000.
        ui(form_).N10Seconds->trigger();
        QCOMPARE(ui(form_).edtHintHidePause->text(), QStringLiteral("10000"));
        QVERIFY(ui(form_).N10Seconds->isChecked());
        QVERIFY(ui(form_).HintPauseDefault->isChecked()); // another radio group
        ui(form_).N5Seconds->trigger();
        QVERIFY(ui(form_).N5Seconds->isChecked() && !ui(form_).HintPauseDefault->isChecked() &&
                ui(form_).N10Seconds->isChecked());
        // Two entries are checked at this point, 5 and 10 seconds, and the one triggered last
        // decides the value.
        QCOMPARE(form_->hintHidePause(), 5000);
        ui(form_).HintPauseDefault->trigger();
        QCOMPARE(ui(form_).edtHintHidePause->text(), QStringLiteral("0"));
        QCOMPARE(form_->hintHidePause(), 0);
        QVERIFY(ui(form_).HintPauseDefault->isChecked() && !ui(form_).N5Seconds->isChecked());
    }

    // Opens the source dialog three times: a direct port is chosen, then a modem entry without the
    // right to it, then Cancel. Each handler is set up before Source1Click(), because that call
    // returns once the dialog has been closed.
    void sourceDialog() {
        make({1, 23});
        startSystemSession();
        QStringList listed;
        whenVisible(ui(form_).frmComPrtOpt, [&] {
            PortDialog* dlg = ui(form_).frmComPrtOpt;
            for (int i = 0; i < dlg->PortSel->count(); ++i)
                listed << dlg->PortSel->itemText(i);
            // The list holds None, a modem entry for each port, then a direct entry for each. With
            // ports 1 and 3, index 4 is therefore "Direct via COM3" and index 1 "Modem via COM1".
            dlg->PortSel->setCurrentIndex(4);
            // setCurrentIndex() does not send activated(), which Qt keeps for a choice by the
            // user, so it is sent by hand.
            emit dlg->PortSel->activated(4);
            QTest::mouseClick(dlg->DoneBtn, Qt::LeftButton);
        });
        form_->Source1Click();
        QCOMPARE(listed, (QStringList{"None", "Modem via COM1", "Modem via COM3", "Direct via COM1",
                                      "Direct via COM3"}));
        QSettings again(store_->fileName(), QSettings::IniFormat);
        QCOMPARE(again.value(QStringLiteral("PortDev")).toInt(), 2);
        QCOMPARE(again.value(QStringLiteral("ComPort")).toString(), QStringLiteral("COM3"));
        QCOMPARE(again.value(QStringLiteral("PortID")).toInt(), 3);
        // The stored rate and the one in use differ: 9600 is written to the file, while the status
        // bar shows the port at 38400.
        QCOMPARE(again.value(QStringLiteral("YV41_BaudRate")).toInt(), 9600);
        QCOMPARE(ui(form_).StatusBar->panelText(0), QStringLiteral("COM3 N 8 1 38400"));
        // Just Start and Stop are looked at here, the first two characters of the string.
        QCOMPARE(states(*form_).left(2), QStringLiteral("11"));
        QVERIFY(port_.dtr);

        // A modem entry without permission 30 counts as None.
        whenVisible(ui(form_).frmComPrtOpt, [&] {
            PortDialog* dlg = ui(form_).frmComPrtOpt;
            dlg->PortSel->setCurrentIndex(1);
            emit dlg->PortSel->activated(1);
            QTest::mouseClick(dlg->DoneBtn, Qt::LeftButton);
        });
        // Cleared so that the comparison below sees the boxes of this second choice alone.
        answers_.texts.clear();
        form_->Source1Click();
        QCOMPARE(QSettings(store_->fileName(), QSettings::IniFormat).value(QStringLiteral("PortDev")).toInt(),
                 0);
        // Without a source both Start and Stop are off, unlike after a login with source 0, where
        // Start stays on.
        QCOMPARE(states(*form_).left(2), QStringLiteral("00"));
        QCOMPARE(answers_.texts,
                 QStringList{messages_.MessageText(Msg::ComPortNotFound)}); // tracing is off by now

        // Cancel changes nothing.
        const QString before =
            QSettings(store_->fileName(), QSettings::IniFormat).value(QStringLiteral("PortID")).toString();
        whenVisible(ui(form_).frmComPrtOpt,
                    [&] { QTest::mouseClick(ui(form_).frmComPrtOpt->CancelBtn, Qt::LeftButton); });
        form_->Source1Click();
        QCOMPARE(
            QSettings(store_->fileName(), QSettings::IniFormat).value(QStringLiteral("PortID")).toString(),
            before);
    }

    void sourceDialogWithoutPorts() {
        make({1});
        port_.available = {};
        QStringList listed;
        whenVisible(ui(form_).frmComPrtOpt, [&] {
            for (int i = 0; i < ui(form_).frmComPrtOpt->PortSel->count(); ++i)
                listed << ui(form_).frmComPrtOpt->PortSel->itemText(i);
            QTest::mouseClick(ui(form_).frmComPrtOpt->CancelBtn, Qt::LeftButton);
        });
        form_->Source1Click();
        QCOMPARE(listed, QStringList{"None"});
    }

    // Builds its own window instead of the fixture's, because it needs a real login list, login
    // dialog and password manager. The menu entry is chosen twice: with unsaved changes, where
    // Cancel must keep the dialog away, and without them, where the login goes through.
    void changeLogin() {
        LoginList logins;
        FileKey key;
        logins.DefaultLogins({}, {}, {}, SystemLoginSettings(), key);
        LoginSession session(logins);
        session.setCurrent(1);
        store_ = std::make_unique<QSettings>(dir_.filePath(QStringLiteral("Port.ini")), QSettings::IniFormat);
        MainWindow form(
            {messages_, answers_, port_, session, *store_, [](const LogText&) {}, &session.fileKey});
        // The dialog and the password manager are built over the window and declared after it, so
        // they are destroyed first and never point to a window that is gone.
        LoginDialog login(session, messages_, &form);
        login.setMarkerFolder(dir_.path());
        PasswordManager passwords(session, messages_, answers_, SystemLoginSettings().name, &form);
        form.attachOperators(login, passwords, QStringLiteral("DODIVEV"));

        form.show();
        // The menu is operated with real clicks, which need the window to be on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Unsaved changes: Exit's question first; Cancel keeps the login and the changes.
        form.unsavedChanges = true;
        // Assigning through the reference empties the presenter that the window already holds; the
        // object stays the same, so its later boxes are still recorded here.
        answers_ = RecordingPresenter();
        answers_.answer = MessagePresenter::ResultCancel;
        QVERIFY(chooseFromMenu(form.menuBar(), ui(form).ChangeLogin1));
        QCOMPARE(answers_.texts, QStringList{messages_.MessageText(Msg::SaveFirstQuestion)});
        QVERIFY(!login.isVisible());
        QVERIFY(form.unsavedChanges);
        answers_.answer = MessagePresenter::ResultOk;
        // With no unsaved changes the entry opens the dialog directly, without the question.
        form.unsavedChanges = false;
        whenVisible(&login, [&] {
            QVERIFY(login.edtLogin->text().isEmpty());
            login.edtLogin->setFocus();
            // Typed in small letters although the name was attached in capitals: the login has to
            // match regardless of case.
            QTest::keyClicks(login.edtLogin, QStringLiteral("dodivev"));
            login.edtPassword->setFocus();
            QTest::keyClicks(login.edtPassword, QStringLiteral("wombat"));
            QTest::keyClick(login.edtPassword, Qt::Key_Return);
            QTest::mouseClick(login.btnDone, Qt::LeftButton); // translation mode waits for Done
        });
        QVERIFY(chooseFromMenu(form.menuBar(), ui(form).ChangeLogin1));
        QCOMPARE(ui(form).pnlLoggedIn->caption(), QStringLiteral("SYSTEM"));
        QCOMPARE(session.currentIndex(), 1);
    }

    void aboutBox() {
        make({});
        // Reads the version block of the built program rather than of this test, so the numbers
        // compared are those that were compiled in.
        const auto info = VersionInfo::read(QStringLiteral(VX3_PROGRAM));
        QVERIFY(info.has_value());
        QCOMPARE(info->fileVersion, QStringLiteral(VX3_FILE_VERSION)); // the build's own, from the project
        QCOMPARE(info->productVersion, QStringLiteral("1.0.0.0"));
        QCOMPARE(info->companyName, QStringLiteral("Vorantic"));
        QCOMPARE(info->productName, QStringLiteral("VX3"));

        AboutBox* about = ui(form_).frmAbout;
        about->setProgram(QStringLiteral(VX3_PROGRAM), QStringLiteral("SITEVX3"));
        QString heading, build;
        // The box holds up About1Click() until it is closed, so the zero timer runs inside its
        // event loop: it copies the labels while the box is open and then presses Done. Without
        // that click the test would hang.
        QTimer::singleShot(0, [&] {
            heading = about->HdngLab->text();
            build = about->BldLab->text();
            about->DoneBtn->click();
        });
        form_->About1Click();
        // The heading joins the name passed to setProgram() with the product version; the file
        // version appears in the build line.
        QCOMPARE(heading, QStringLiteral("SITEVX3 1.0.0.0"));
        QCOMPARE(build, QStringLiteral("Build " VX3_FILE_VERSION));

        about->setProgram(QCoreApplication::applicationFilePath(), QStringLiteral("X")); // no version block
        QTimer::singleShot(0, [&] {
            heading = about->HdngLab->text();
            build = about->BldLab->text();
            about->DoneBtn->click();
        });
        form_->About1Click();
        // Without a version block the name passed in, "X", is not shown: the heading falls back to
        // the company name and the build line says that there is no information.
        QCOMPARE(heading, QStringLiteral("Vorantic"));
        QCOMPARE(build, QStringLiteral("No Version Information"));
    }
};

// Widgets need a full QApplication, so this is QTEST_MAIN and not the guiless form.
QTEST_MAIN(TestMainCommands)
#include "tst_main_commands.moc"

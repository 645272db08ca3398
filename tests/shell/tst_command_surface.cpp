// Every menu item and button of the main window, the log window and the
// translation dialogs, reached the way a person reaches it (the menu bar, a
// click, Shift + right button), with what the person then sees; each without
// the right that enables it, and with it. A command missing from the table
// fails the test.
#include "../support/main_window_parts.h"
#include "../support/menu_click.h"
#include "change_text_dialog.h"
#include "log_window.h"
#include "login_session.h"
#include "menu_text_editor.h"
#include "message_editor.h"
#include "password_manager.h"
#include "print_text_editor.h"
#include "program_fixture.h"
#include "radio_group_text_editor.h"
#include "system_log.h"
#include "tspeedbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <set>

namespace {

// A walk step: a menu item or button of the window in front, by name;
// "translate:NAME" is Shift + right button on it.
const QString Translate = QStringLiteral("translate:");
// "down:NAME" is the Down key in it: the next item of a list.
const QString Down = QStringLiteral("down:");

// The result goes into the "opens" and "closes" texts that the table is compared with, so a window
// without an object name is listed there by its class, as in "opens QPrintDialog".
QString nameOf(QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Several passes, because a handler run in one pass may post events that only the next delivers.
// It does not wait for time to go by: a timer that is not yet due stays pending.
void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

// everyCommand() takes a row from commands(), starts the program, lets walk() play the row's path
// and looks for the row's effect among the texts collected. noCommandIsMissingFromTheTable() holds
// the same table against the widgets that exist. The effects are matched as whole strings, so a
// wording changed in changes(), walk() or modeOf() must be changed in the table too.
class TestCommandSurface : public QObject, protected ProgramFixture {
    Q_OBJECT

    // What a person can see of the program, to tell what a step changed.
    struct Snapshot {
        // A count, not the texts: boxes_ keeps what it has recorded, and changes() reads on from
        // this index to get the boxes of one step.
        int boxes = 0;
        QStringList log;
        QString pause, title;
        bool mainVisible = false, linkRunning = false, uploading = false, imageMarked = false;
        bool verify = false, fast = false;
    };

    Snapshot snapshot() {
        MainWindow* m = program_->mainForm.get();
        Snapshot s;
        s.boxes = int(boxes_.shown.size());
        program_->systemLog->LoadLog(s.log);
        s.pause = ui(m).edtHintHidePause->text();
        s.title = m->windowTitle().section(QStringLiteral(" - "), 0, 0); // the site and controller follow
        s.mainVisible = m->isVisible();
        // The link's state is read from the buttons, as a person would tell it: Stop can be
        // pressed and Start cannot. Both conditions must hold.
        s.linkRunning = ui(m).btnStop->isEnabled() && !ui(m).btnStart->isEnabled();
        s.uploading = ui(m).btnUpload->isDown();
        // startProgram() puts 0x5A in this byte, so its loss between two snapshots shows that the
        // image was cleared.
        s.imageMarked = m->image().row(0)[ControllerImage::UserValid] == 0x5A;
        s.verify = ui(m).VerifyAfterWriting1->isChecked();
        s.fast = ui(m).FastTransfers1->isChecked();
        return s;
    }

    // Turns two snapshots into the phrases used in the table's effect column. The pause, the title
    // and the two check items are reported whichever way they change; the end of an upload, or an
    // image becoming marked, gives no phrase. The order of the phrases is fixed by the code, not
    // by what happened first.
    QStringList changes(const Snapshot& a, const Snapshot& b) {
        QStringList seen;
        for (int i = a.boxes; i < boxes_.shown.size(); ++i)
            seen << QStringLiteral("asks ") + boxes_.shown[i];
        // With 4 lines before and 6 after, the new ones are b.log[0] and b.log[1]. When a step
        // empties the log the signed difference is negative and the loop does not run. section()
        // drops the first two space-separated fields of a line, leaving text that can be compared.
        for (qsizetype i = 0; i < b.log.size() - a.log.size(); ++i) // newest first
            seen << QStringLiteral("logs ") + b.log[i].section(u' ', 2);
        if (a.pause != b.pause)
            seen << QStringLiteral("pause ") + b.pause;
        if (a.title != b.title)
            seen << QStringLiteral("title ") + b.title;
        // The main window going out of sight counts as the end of the program; this is what Exit1
        // and btnExit are checked by.
        if (a.mainVisible && !b.mainVisible)
            seen << QStringLiteral("program ends");
        if (!a.linkRunning && b.linkRunning)
            seen << QStringLiteral("link starts");
        if (a.linkRunning && !b.linkRunning)
            seen << QStringLiteral("link stops");
        if (!a.uploading && b.uploading)
            seen << QStringLiteral("upload runs");
        if (a.imageMarked && !b.imageMarked)
            seen << QStringLiteral("image cleared");
        if (a.verify != b.verify)
            seen << (b.verify ? QStringLiteral("verify on") : QStringLiteral("verify off"));
        if (a.fast != b.fast)
            seen << (b.fast ? QStringLiteral("fast on") : QStringLiteral("fast off"));
        return seen;
    }

    // The windows on the screen: not menus, not tooltips.
    static QList<QWidget*> windowsShown() {
        QList<QWidget*> shown;
        // Qt also lists top-level widgets that were created but are hidden, so visibility has to
        // be tested as well as the type.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->windowType() == Qt::Dialog || w->windowType() == Qt::Window))
                shown << w;
        return shown;
    }

    // The next step of a walk is looked up in this window. A dialog has to be modal to be found
    // here; with no modal window open, the step goes to the main window.
    static QWidget* front(QWidget* main) {
        QWidget* modal = QApplication::activeModalWidget();
        return modal ? modal : main;
    }

    // As a person leaves a window: its Cancel or Close button, else the title bar.
    static void closeWindow(QWidget* w) {
        // The names are tried in this order, and the search goes on if a click leaves the window
        // open. findChildren() also reaches into dialogs parented to this window, so a button
        // counts only if its own window is this one.
        for (const char* name : {"btnCancel", "CancelBtn", "btnClose", "DoneBtn", "btnDone"})
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
                if (b->window() == w && b->isVisible() && b->isEnabled()) {
                    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                    if (!w->isVisible())
                        return;
                }
        // reject() ends a dialog's exec() as Cancel does, so the call that opened it can return.
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    }

    // Uses one control of `window` as a person does. False when it cannot be used.
    bool activate(QWidget* window, const QString& step) {
        MainWindow* m = program_->mainForm.get();
        const bool translate = step.startsWith(Translate);
        const bool key = step.startsWith(Down);
        const QString name = translate ? step.mid(Translate.size()) : key ? step.mid(Down.size()) : step;
        // Only the main window has a menu bar to go through. A name that is no menu item there
        // falls through to the search for a control, which is how btnStart and the other buttons
        // are reached.
        if (window == m && !translate) {
            if (auto* item = m->findChild<TMenuItem*>(name))
                return chooseFromMenu(m->menuBar(), item);
        }
        QWidget* control = nullptr;
        // Child dialogs may hold controls of the same name, such as btnUpdate or btnClose, so
        // matches in another window are passed over.
        for (QWidget* w : window->findChildren<QWidget*>(name))
            if (w->window() == window)
                control = w;
        if (!control && window->objectName() == name)
            control = window;
        // A name found nowhere is reported as unavailable like a disabled control; the warning
        // tells a misspelt step from one the program refuses.
        if (!control) {
            qWarning("no control %s in %s", qPrintable(name), qPrintable(nameOf(window)));
            return false;
        }
        if (!control->isVisible())
            return false;
        if (key) {
            QTest::keyClick(control, Qt::Key_Down);
            return control->isEnabled();
        }
        // Reports success whether or not the program reacts. Without the right the click is simply
        // ignored, so the walk records no window and no "unavailable" either, and everyCommand()
        // accepts that empty result.
        if (translate) {
            QTest::mousePress(control, Qt::RightButton, Qt::ShiftModifier, QPoint(3, 3));
            QTest::mouseRelease(control, Qt::RightButton, Qt::ShiftModifier, QPoint(3, 3));
            return true;
        }
        // Read before the click, since the click can change it: btnStart is disabled once the link
        // runs, and would look unusable if asked afterwards. A disabled control is clicked all the
        // same, so that any reaction to it would be recorded.
        const bool usable = control->isEnabled();
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        return usable;
    }

    // Walks `path` from step `i` in the window in front; records what the last step did.
    void walk(const QStringList& path, int i, QStringList& seen) {
        // Taken once, before the step, so that the same window can be checked at the end even if
        // the step closed it.
        QWidget* window = front(program_->mainForm.get());
        const bool last = i == path.size() - 1;
        // "opened" records that this step has brought up a window, and "busy" keeps the poll from
        // acting again while a nested walk or a closing click is processing events.
        bool opened = false, busy = false;
        int tries = 0;
        // A modal dialog runs its own event loop inside activate(), which does not return until
        // the dialog closes. The rest of the walk therefore has to be driven from a timer, which
        // still fires in that loop.
        auto* poll = new QTimer;
        QPointer<QTimer> guard(poll);
        // The first window this step opens is where the walk goes on, or what
        // the last step shows; any that follow it (a walk over several
        // groups) are closed as they come.
        const QList<QWidget*> shownBefore = windowsShown();
        // The lambda holds references to the locals of this call, so the timer must be gone before
        // walk() returns or moves on.
        QObject::connect(poll, &QTimer::timeout, [&] {
            QWidget* now = nullptr;
            for (QWidget* w : windowsShown())
                if (!shownBefore.contains(w))
                    now = w;
            // Windows that were already on the screen before the step are not counted, so a step
            // that opens nothing leaves the poll idle.
            if (busy || !now)
                return;
            // Keys and clicks reach a window once it is active, as for a person.
            if (!now->isActiveWindow() && ++tries < 200) {
                // Asked for again at each tick until it succeeds. With ticks of 5 ms, 199 of them
                // pass, about one second, before the 200th goes on with a window that never became
                // active.
                now->activateWindow();
                return;
            }
            // The next window to appear gets its full number of tries.
            tries = 0;
            busy = true;
            if (!opened) {
                // Set before the nested walk, so that later windows of this step are only closed
                // and the path is not walked a second time.
                opened = true;
                if (last)
                    seen << QStringLiteral("opens ") + nameOf(now) + modeOf(now);
                else
                    walk(path, i + 1, seen);
            }
            // The nested step may have closed the window itself, as btnClose does in the log
            // window. If not, it is closed here; otherwise a modal dialog would keep activate()
            // from returning.
            if (now->isVisible())
                closeWindow(now);
            busy = false;
        });
        // Started before activate(), because a step that opens a modal dialog would otherwise
        // block with nothing left to close it.
        poll->start(5);
        const Snapshot before = snapshot();
        const bool windowShown = window->isVisible();
        const bool usable = activate(window, path[i]);
        settle();
        // Four poll intervals, for a window that appears only after the click has been handled. A
        // step that did open one needs no wait, as the poll has already dealt with it.
        if (!opened) // a window that should open has had its chance
            QTest::qWait(20);
        // Has to come before the next step is walked: this poll would take a window opened by that
        // step for one of its own and close it.
        delete guard;
        if (!usable)
            seen << QStringLiteral("unavailable ") + path[i];
        // When a window opened, the poll has already recorded the result, either as "opens" or
        // through the nested walk, so nothing is compared here.
        if (!usable || opened)
            return;
        // No window opened, so the path goes on in the same place: in btnStart>btnStop the first
        // click starts the link and the second step takes its own snapshot. "link starts" is
        // therefore not recorded, only "link stops".
        if (!last) {
            walk(path, i + 1, seen);
            return;
        }
        seen << changes(before, snapshot());
        // The main window is left out because changes() reports its disappearance as "program
        // ends".
        if (window != program_->mainForm.get() && windowShown && !window->isVisible())
            seen << QStringLiteral("closes ") + nameOf(window);
    }

    // Three commands open the same password window, and only its mode tells them apart:
    // PWCreateNew gives "opens frmPassword in mode 0", DeleteLogin the same with mode 2. Other
    // windows add nothing.
    QString modeOf(QWidget* w) {
        if (auto* passwords = qobject_cast<PasswordManager*>(w))
            return QStringLiteral(" in mode %1").arg(passwords->mode);
        return {};
    }

    // The logged-in login's rights become the system login's, less `without`.
    void withRights(const QList<int>& without) {
        // The flags are changed on the current login's record, and applyRights() then has the main
        // window follow them. The listed rights are taken away together, since any one left would
        // still enable the command.
        LoginRecord* me = program_->session->CurrentLogin();
        for (int flag : without)
            me->set(flag, false);
        program_->mainForm->applyRights();
    }

    // The link settings and the port are prepared before the login, so the program comes up with
    // them. The image is marked afterwards, on the main window that the start created.
    void startProgram() {
        shipLanguages();
        linkStore_->setValue(QStringLiteral("PortDev"), 2); // a direct line on port 1
        linkStore_->setValue(QStringLiteral("PortID"), 1);
        port_->opened = true;
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        m->image().row(0)[ControllerImage::UserValid] = 0x5A;
        m->engine().imageReplaced(true); // as after an upload: Start then offers PC >> VX3
    }

    // The commands, the window each belongs to, the walk that reaches it, the
    // rights of which any one enables it, and what a person then sees.
    struct Command {
        // Used for the row's name and for the check that the table is complete; walk() finds its
        // windows by itself.
        const char* window;
        QStringList path;
        // Empty means that no right is needed, so there is no run without rights. {-1} marks a
        // control that nobody can use, whatever the login.
        QList<int> rights;
        // One phrase that must be among those recorded. An empty one ends everyCommand() early,
        // but the row still counts as listed in the completeness check.
        QString effect;
    };
    static QList<Command> commands() {
        const QString query = QStringLiteral("asks Query: ");
        // The translation rows all begin with this step, which opens frmNewText; the other
        // translation dialogs are reached from its buttons.
        const QString t = Translate + QStringLiteral("btnUpload");
        const auto log = [](const char* step) { return QStringList{QStringLiteral("ViewSystemLog"), step}; };
        const auto text = [&t](QStringList rest) { return QStringList{t} + rest; };
        return {
            // The main window's menu.
            {"MainForm", {"File1"}, {}, ""},
            {"MainForm", {"Load1"}, {17, 18}, "opens OpenDialog"},
            {"MainForm", {"Save1"}, {18}, "opens SaveDialog"},
            {"MainForm", {"RestoreBackup1"}, {17, 18}, "opens frmRestoreBackup"},
            {"MainForm", {"ExportUsers1"}, {18}, "opens SaveDialog"},
            {"MainForm", {"ImportUsers1"}, {17, 18}, "opens OpenDialog"},
            {"MainForm", {"PrintReport1"}, {18, 20}, "opens frmReportOptions"},
            {"MainForm", {"Compare1"}, {17, 18}, ""},
            {"MainForm", {"CompareFile1"}, {17, 18}, "opens OpenDialog"},
            {"MainForm", {"CompareTwoFiles1"}, {17, 18}, "opens OpenDialog"},
            {"MainForm",
             {"CompareController1"},
             {17, 18},
             "asks Error: The controller can be read only while the link runs: press Start first."},
            {"MainForm", {"btnStart", "CompareController1"}, {17, 18}, "upload runs"},
            {"MainForm", {"Print1"}, {-1}, ""},
            {"MainForm", {"PrinterSetup"}, {-1}, ""},
            {"MainForm", {"FaxDefeat"}, {-1}, ""},
            {"MainForm", {"HintHidePause"}, {}, ""},
            {"MainForm", {"N3Seconds"}, {}, "pause 3000"},
            {"MainForm", {"N5Seconds"}, {}, "pause 5000"},
            {"MainForm", {"N10Seconds"}, {}, "pause 10000"},
            {"MainForm", {"N5Seconds", "Default"}, {}, "pause 0"},
            {"MainForm", {"ChngNames"}, {-1}, ""},
            {"MainForm", {"ChangeLogin1"}, {}, "opens frmLogin"},
            {"MainForm", {"ChangePassword"}, {}, ""},
            {"MainForm", {"PWCreateNew"}, {22}, "opens frmPassword in mode 0"},
            {"MainForm", {"PWEditExisting"}, {22}, "opens frmPassword in mode 1"},
            {"MainForm", {"DeleteLogin"}, {22}, "opens frmPassword in mode 2"},
            {"MainForm", {"TranslationOff"}, {24}, ""},
            {"MainForm", {"ForcedComms"}, {-1}, ""},
            {"MainForm", {"ViewSystemLog"}, {26}, "opens frmLog"},
            {"MainForm", {"DeleteSystemLog"}, {27}, query + "Are you SURE you want to Clear the System Log?"},
            {"MainForm", {"ExportSystemLog"}, {27}, "opens SaveDialog"},
            {"MainForm", {"Exit1"}, {}, "program ends"},
            // Undo and Redo need an edit first: tst_main_form makes one and undoes it.
            {"MainForm", {"Edit1"}, {}, ""},
            {"MainForm", {"Undo1"}, {}, ""},
            {"MainForm", {"Redo1"}, {}, ""},
            {"MainForm", {"Language1"}, {24, 25}, ""},
            {"MainForm", {"language 1031"}, {24, 25}, "title VX3 [DEU]"},
            {"MainForm", {"Setup1"}, {}, ""},
            {"MainForm", {"Con1"}, {23}, ""},
            {"MainForm", {"Source1"}, {23}, "opens frmComPrtOpt"},
            {"MainForm", {"VerifyAfterWriting1"}, {23}, "verify on"},
            {"MainForm", {"FastTransfers1"}, {23}, "fast on"},
            {"MainForm", {"Site1"}, {}, ""},
            {"MainForm", {"SiteView1"}, {}, "opens frmSiteView"},
            {"MainForm", {"ReadAll1"}, {1, 18}, "opens frmSiteView"},
            {"MainForm", {"VerifyAll1"}, {1, 17, 18}, "opens frmSiteView"},
            {"MainForm", {"SyncAll1"}, {1, 17, 18}, "opens frmSiteView"},
            {"MainForm", {"SyncController1"}, {1, 17, 18}, "opens frmSiteView"},
            {"MainForm", {"AddController1"}, {23}, "opens frmController"},
            {"MainForm", {"RenameController1"}, {23}, "opens frmController"},
            {"MainForm",
             {"RemoveController1"},
             {23},
             "asks Error: A site keeps at least one controller: COM1 cannot be removed."},
            {"MainForm", {"ImportPeople1"}, {17, 18}, "opens OpenDialog"},
            {"MainForm", {"ExportPeople1"}, {18}, "opens SaveDialog"},
            {"MainForm", {"RevokeEverywhere1"}, {1, 17, 18}, "opens frmRevoke"},
            {"MainForm", {"PrintSiteReport1"}, {18, 20}, "opens QPrintDialog"},
            {"MainForm", {"Help1"}, {}, ""},
            {"MainForm", {"About1"}, {}, "opens frmAbout"},
            // The main window's buttons.
            {"MainForm", {"btnStart"}, {1}, "link starts"},
            {"MainForm", {"btnStart", "btnStop"}, {1}, "link stops"},
            {"MainForm", {"btnExit"}, {}, "program ends"},
            {"MainForm", {"btnStart", "btnUpload"}, {1}, "upload runs"},
            {"MainForm",
             {"btnStart", "btnDownload"},
             {1},
             query +
                 "The controller's current contents have not been read; they will be lost. Write anyway?"},
            {"MainForm", {"btnLoad"}, {17, 18}, "opens OpenDialog"},
            {"MainForm", {"btnSave"}, {18}, "opens SaveDialog"},
            {"MainForm", {"btnPrint"}, {-1}, ""},
            {"MainForm", {"btnNew"}, {3, 18}, "image cleared"},
            {"MainForm",
             {"btnStart", "btnDefault"},
             {18},
             query + "Are you sure you want to overwrite the current values?"},
            {"MainForm", {"btnWaitForCall"}, {-1}, ""},
            {"MainForm", {"btnCallback"}, {-1}, ""},
            // The log window.
            {"frmLog", log("btnPrint"), {26}, "opens QPrintDialog"},
            {"frmLog", log("btnClose"), {26}, "closes frmLog"},
            // The translation dialogs, opened with Shift + right button.
            {"frmNewText", {t}, {24}, "opens frmNewText"},
            {"frmNewText", text({"down:cmbLanguage", "btnSelect"}), {24}, "closes frmNewText"},
            {"frmNewText", text({"btnOK"}), {24}, "closes frmNewText"},
            {"frmNewText", text({"btnCancel"}), {24}, "closes frmNewText"},
            {"frmNewText", text({"btnInternalStrings"}), {24}, "opens frmIList"},
            {"frmNewText", text({"btnPrintStrings"}), {24}, "opens APrint"},
            {"frmNewText", text({"btnMainMenu"}), {24}, "opens frmMenuText"},
            {"frmNewText", text({"btnRadioGroups"}), {24}, "opens frmRadioGroup"},
            {"frmIList", text({"btnInternalStrings", "btnDone"}), {24}, "closes frmIList"},
            {"frmIList", text({"btnInternalStrings", "btnCancel"}), {24}, "closes frmIList"},
            {"frmIList", text({"btnInternalStrings", "btnUpdate"}), {24}, ""},
            {"frmIList", text({"btnInternalStrings", "btnFind"}), {24}, "opens FindDialog"},
            {"APrint", text({"btnPrintStrings", "btnUpdate"}), {24}, ""},
            {"APrint", text({"btnPrintStrings", "btnClose"}), {24}, "closes APrint"},
            {"frmMenuText", text({"btnMainMenu", "btnUpdate"}), {24}, ""},
            {"frmMenuText", text({"btnMainMenu", "btnClose"}), {24}, "closes frmMenuText"},
            {"frmRadioGroup", text({"btnRadioGroups", "btnUpdate"}), {24}, ""},
            {"frmRadioGroup", text({"btnRadioGroups", "btnNext"}), {24}, ""},
            {"frmRadioGroup", text({"btnRadioGroups", "btnClose"}), {24}, "closes frmRadioGroup"},
        };
    }

private slots:
    // Runs before each row of everyCommand(), not just once per test, so no row sees files or
    // settings left by another.
    void init() { setUpFolder(); }
    void cleanup() { tearDownFolder(); }

    void everyCommand_data() {
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<QString>("effect");
        // The row's name shows the whole path, for example "MainForm btnStart>btnStop", which
        // keeps rows ending in the same control apart.
        for (const Command& c : commands())
            QTest::newRow(qPrintable(QString::fromLatin1(c.window) + u' ' + c.path.join(u'>')))
                << c.path << c.rights << c.effect;
    }
    void everyCommand() {
        QFETCH(QStringList, path);
        QFETCH(QList<int>, rights);
        QFETCH(QString, effect);
        if (rights == QList<int>{-1}) { // shown by no one: no command
            startProgram();
            QStringList seen;
            walk(path, 0, seen);
            // An exact match: a recorded effect besides "unavailable" fails the row.
            QCOMPARE(seen, QStringList{QStringLiteral("unavailable ") + path.last()});
            return;
        }
        if (effect.isEmpty()) { // a menu that holds items, or a command with nothing to see here
            return;
        }
        const QString language = QStringLiteral("language ");
        // Worked out once, before resolve() overwrites the first step. For "language 1031" the
        // prefix is cut off and lcid is 1031; for other paths the number is not used.
        const bool byLcid = path.first().startsWith(language); // a Language item, by its LCID
        const int lcid = path.first().mid(language.size()).toInt();
        // Needs a running program, as it asks for the menu item itself. It is called after each
        // start, and the second call replaces the name found in the first program with that of the
        // new one.
        const auto resolve = [&] {
            if (byLcid)
                path.first() = languageItem(lcid)->objectName();
        };
        if (!rights.isEmpty()) {
            startProgram();
            resolve();
            withRights(rights);
            QStringList seen;
            walk(path, 0, seen);
            // Nothing happens: the control is disabled or hidden, or (Shift + right button) ignored.
            for (const QString& happened : seen)
                QVERIFY2(happened.startsWith(QStringLiteral("unavailable")), qPrintable(seen.join(u'|')));
            // The first run may have left its mark on the program and its folder, and init() and
            // cleanup() run only once per row, so the change to a fresh start is made by hand.
            tearDownFolder();
            setUpFolder();
        }
        startProgram();
        resolve();
        QStringList seen;
        walk(path, 0, seen);
        // Other phrases may be recorded too, such as a log line written by the same command; only
        // the expected one has to be there.
        QVERIFY2(seen.contains(effect), qPrintable(seen.join(u'|')));
    }

    // Every menu item and button of these windows has its row above.
    void noCommandIsMissingFromTheTable() {
        startProgram();
        std::set<QString> listed, found;
        for (const Command& c : commands()) {
            // The last step is the command a row stands for; the steps before it only lead there.
            QString name = c.path.last();
            if (name.startsWith(Translate))
                name = QStringLiteral("frmNewText");
            listed.insert(
                QString::fromLatin1(c.window) + u'/' +
                (name.startsWith(QStringLiteral("language ")) ? QStringLiteral("a language") : name));
        }
        // The row that only opens frmNewText ends in the Shift + right button step, which became
        // the window's own name above. No button is called that, so it would be reported as in the
        // table only.
        listed.erase(QStringLiteral("frmNewText/frmNewText"));
        MainWindow* m = program_->mainForm.get();
        // A std::function, because the lambda calls itself for submenus.
        const std::function<void(QMenu*)> items = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                // The languages offered are counted as one entry, "a language", so the table needs
                // one row for them and not one for each.
                const bool language = menu == ui(m).Language1->subMenu();
                found.insert(QStringLiteral("MainForm/") +
                             (language ? QStringLiteral("a language") : a->objectName()));
                if (a->menu())
                    items(a->menu());
            }
        };
        for (QAction* top : m->menuBar()->actions()) {
            found.insert(QStringLiteral("MainForm/") + top->objectName());
            if (top->menu())
                items(top->menu());
        }
        const QList<QWidget*> windows{m,
                                      program_->frmLog,
                                      program_->frmNewText,
                                      program_->frmIList,
                                      program_->frmMenuText,
                                      program_->frmRadioGroup,
                                      program_->APrint};
        // Buttons whose class name does not begin with T, such as those Qt makes inside its own
        // widgets, are not commands of the program. Check boxes and radio buttons hold a choice
        // and are left out too.
        for (QWidget* window : windows)
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                if (b->window() == window && QByteArray(b->metaObject()->className()).startsWith('T') &&
                    !qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b))
                    found.insert(window->objectName() + u'/' + b->objectName());
        // Compared both ways: "missing" finds a new control without a row, "extra" a row whose
        // control was renamed or removed.
        QStringList missing, extra;
        for (const QString& f : found)
            if (!listed.count(f))
                missing << f;
        for (const QString& l : listed)
            if (!found.count(l))
                extra << l;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the table: ") + missing.join(u' ')));
        QVERIFY2(extra.isEmpty(), qPrintable(QStringLiteral("in the table only: ") + extra.join(u' ')));
    }
};

QTEST_MAIN(TestCommandSurface)
#include "tst_command_surface.moc"

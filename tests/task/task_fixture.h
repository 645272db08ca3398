#pragma once

// The assembled program as main() makes it: its own site folder with the
// shipped language files, its per-user settings inside that folder, the real
// serial adapter and message boxes, and the controller simulator on a
// pseudo-terminal as port 1. Tests drive it only by keys, clicks and the menu
// bar, then look at the screen and at the files.
#include "../support/answer_file_dialog.h"
#include "../support/event_wait.h"
#include "../support/main_window_parts.h"
#include "../support/menu_click.h"
#include "../support/when_visible.h"
#include "backup_index.h"
#include "controller_simulator.h"
#include "ini_file.h"
#include "link_settings.h"
#include "log_window.h"
#include "login_dialog.h"
#include "login_session.h"
#include "main_window.h"
#include "password_manager.h"
#include "port_table.h"
#include "program_message_box.h"
#include "pty_server.h"
#include "site_store.h"
#include "system_log.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "tlabel.h"
#include "tmemo.h"
#include "tmenuitem.h"
#include "tovcmeter.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tpagecontrol.h"
#include "tpanel.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "ttabsheet.h"
#include "vx3_program.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>

class TaskFixture {
public:
    enum class Answer { Yes, No, Cancel, Ok };

protected:
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
    std::unique_ptr<ControllerSimulator> sim_;
    std::unique_ptr<PtyServer> server_;
    std::unique_ptr<Vx3Program> program_;
    // Message boxes nobody expected: closed after a while so a test fails instead of hanging.
    QStringList unexpected_;
    std::unique_ptr<QTimer> guard_;

    QString site() const { return dir_->path(); }
    QString path(const QString& name) const { return dir_->filePath(name); }
    QString cable() const { return path(QStringLiteral("ttyVX3")); }
    // The simulator's cable pulled out: its device is gone for good.
    void unplugSimulator() {
        server_.reset();
        QFile::remove(cable());
    }
    MainWindow* main() const { return program_->mainForm.get(); }

    // A new site folder: the shipped language files, fast transfers against
    // the simulator (an option of the Setup menu), the simulator on port 1.
    void setUpSite(bool simulator = true) {
        if (home_.isEmpty())
            home_ = QDir::currentPath();
        dir_ = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir_->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(QStringLiteral("user")));
        const QDir shipped(QStringLiteral(VX3_LANG_DIR));
        for (const QString& name : shipped.entryList({QStringLiteral("*.INI")}, QDir::Files)) {
            QFile::copy(shipped.filePath(name), path(name));
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        writeFile(QStringLiteral("REGFILE.INI"), "[Settings]\r\nFastTransfers=1\r\nFastTransferGap=0\r\n");
        unexpected_.clear();
        answers_.clear();
        answered_ = nullptr;
        if (simulator)
            plugInSimulator();
        guard_ = std::make_unique<QTimer>();
        QObject::connect(guard_.get(), &QTimer::timeout, [this] { closeUnexpectedBoxes(); });
        guard_->start(4000);
    }

    void plugInSimulator() {
        sim_ = std::make_unique<ControllerSimulator>(11);
        sim_->loadDemoUsers();
        server_ = std::make_unique<PtyServer>(*sim_);
        QString error;
        QVERIFY2(server_->start(&error), qPrintable(error));
        // The cable's own name, as a USB adapter has one: a pseudo-terminal's
        // number goes to the next program that asks once it is closed, and a
        // device that went away must stay away.
        QFile::remove(cable());
        QVERIFY(QFile::link(server_->devicePath(), cable()));
        std::unique_ptr<QSettings> store(LinkSettings::openUserStore());
        PortTable(*store).setDevicePath(1, cable());
        LinkSettings link;
        link.source = LinkSettings::Direct;
        link.portNumber = 1;
        link.portName = QStringLiteral("COM1");
        link.baud = 38400;
        link.SaveCommsSettings(*store);
    }

    // After each test: no message box came that nobody expected, then the site goes.
    void finishSite() {
        QStringList unexpected = unexpected_;
        for (const QString& file : dropPendingFileDialogAnswers())
            unexpected << QStringLiteral("no file dialog took the answer ") + file;
        tearDownSite();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    void tearDownSite() {
        dropPendingFileDialogAnswers();
        for (QTimer* t :
             qApp->findChildren<QTimer*>(QStringLiteral("pendingDialogAction"), Qt::FindDirectChildrenOnly))
            delete t;
        guard_.reset();
        answerer_.reset();
        program_.reset();
        server_.reset();
        sim_.reset();
        QDir::setCurrent(home_);
        dir_.reset();
    }

    // The program's objects, as main() makes them for this folder.
    void launch() {
        Vx3Program::Options o;
        o.paths.ProgramFolder = site() + u'/';
        o.paths.ProgramName = QStringLiteral("VX3");
        o.systemLcid = [] { return 2057; }; // the user's locale: English
        program_ = std::make_unique<Vx3Program>(o);
    }

    // Types a login into the login dialog when it shows; a translator's login
    // asks for Done a second time.
    void typeLoginWhenAsked(const QString& name, const QString& password) {
        LoginDialog* d = program_->frmLogin;
        whenVisible(d, [d, name, password] {
            QTest::keyClicks(d->edtLogin, name);
            QTest::keyClick(d->edtLogin, Qt::Key_Tab);
            QTest::keyClicks(d->edtPassword, password);
            QTest::keyClick(d->edtPassword, Qt::Key_Return);
            if (d->isVisible() && d->found)
                QTest::mouseClick(d->btnDone, Qt::LeftButton);
        });
    }

    // Launches the program and logs in at its start-up; true when it runs.
    bool startAs(const QString& name = QStringLiteral("dodivev"),
                 const QString& password = QStringLiteral("wombat")) {
        launch();
        typeLoginWhenAsked(name, password);
        return program_->start();
    }

    // File › Exit, answering the question about unsaved edits (if any) with `answer`.
    void exitProgram() {
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).Exit1));
        QVERIFY(!main()->isVisible());
        program_.reset();
    }

    // Answers the next message box (the program's own, or the system's) with
    // `answer`; its text goes to `text`. Calls queue up: each answers the next box.
    void answerBox(Answer answer, QString* text = nullptr) {
        answers_.push_back({answer, text});
        if (!answerer_) {
            answerer_ = std::make_unique<QTimer>();
            QObject::connect(answerer_.get(), &QTimer::timeout, [this] { answerNext(); });
            answerer_->start(5);
        }
    }
    void answerNext() {
        if (answered_ && !answered_->isVisible())
            answered_ = nullptr; // the same box may come again with the next message
        QWidget* box = visibleBox();
        if (answers_.empty() || !box || !box->isActiveWindow() || box == answered_)
            return;
        const auto [answer, text] = answers_.front();
        answers_.pop_front();
        answered_ = box; // until it has closed
        // The same box may come again for the next question before a tick sees it closed.
        if (auto* d = qobject_cast<QDialog*>(box))
            QObject::connect(
                d, &QDialog::finished, d, [this] { answered_ = nullptr; }, Qt::SingleShotConnection);
        if (text)
            *text = boxText(box);
        QAbstractButton* b = buttonFor(box, answer);
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
        else if (auto* d = qobject_cast<QDialog*>(box))
            d->reject();
    }
    struct Pending {
        Answer answer;
        QString* text;
    };
    std::deque<Pending> answers_;
    std::unique_ptr<QTimer> answerer_;
    QPointer<QWidget> answered_;
    QPointer<QFileDialog> lingering_; // a file dialog seen once while an answer waited

    static QWidget* visibleBox() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && (qobject_cast<ProgramMessageBox*>(w) || qobject_cast<QMessageBox*>(w)))
                return w;
        return nullptr;
    }
    static QString boxText(QWidget* box) {
        if (auto* p = qobject_cast<ProgramMessageBox*>(box))
            return p->memMessage->toPlainText();
        return static_cast<QMessageBox*>(box)->text();
    }
    static QAbstractButton* buttonFor(QWidget* box, Answer answer) {
        if (auto* p = qobject_cast<ProgramMessageBox*>(box)) {
            const auto shown = [](TButton* a, TButton* b) -> QAbstractButton* {
                return a->isVisible() ? a : (b && b->isVisible() ? b : nullptr);
            };
            switch (answer) {
            case Answer::Yes:
                return shown(p->btnYes, p->btnYes1);
            case Answer::No:
                return shown(p->btnNo, p->btnNo1);
            case Answer::Cancel:
                return shown(p->btnCancel, nullptr);
            case Answer::Ok:
                return shown(p->btnOK, nullptr);
            }
            return nullptr;
        }
        auto* m = static_cast<QMessageBox*>(box);
        const QMessageBox::StandardButton which = answer == Answer::Yes      ? QMessageBox::Yes
                                                  : answer == Answer::No     ? QMessageBox::No
                                                  : answer == Answer::Cancel ? QMessageBox::Cancel
                                                                             : QMessageBox::Ok;
        return m->button(which);
    }

    void closeUnexpectedBoxes() {
        // A file dialog nobody answers (answerFileDialog answers at once). One
        // that has just come up while an answer waits is left to that answer
        // (on a busy machine this tick can come before the answer's); still
        // there at the next tick, it was not taken.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                const bool waiting = qApp->findChild<QTimer*>(QStringLiteral("pendingFileDialogAnswer"));
                if (waiting && lingering_ != d) {
                    lingering_ = d;
                    continue;
                }
                unexpected_ << QStringLiteral("file dialog: ") + d->windowTitle() +
                                   (waiting ? QStringLiteral(" (an answer was waiting)") : QString());
                d->reject();
            }
        if (answered_ && !answered_->isVisible())
            answered_ = nullptr;
        if (!answers_.empty())
            return;
        if (QWidget* box = visibleBox(); box && box != answered_) {
            unexpected_ << boxText(box);
            if (auto* d = qobject_cast<QDialog*>(box))
                d->reject();
        }
    }

    // Acts on the next dialog of type T once it shows and is active; for a
    // dialog the window makes when first asked for. Dropped when the test ends.
    template <class T> static void whenShown(std::function<void(T*)> act) {
        auto* poll = new QTimer(qApp);
        poll->setObjectName(QStringLiteral("pendingDialogAction"));
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible() && d->isActiveWindow()) {
                    poll->stop();
                    poll->deleteLater();
                    act(d);
                    return;
                }
        });
        poll->start(5);
    }

    // The printer writes a PDF, as a print dialog set to print to that file would.
    static void printTo(const QString& pdf, std::function<bool(QPrinter&)>& runPrintDialog) {
        runPrintDialog = [pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
    }

    // Start, and wait until the link runs.
    void startLink() {
        click(ui(main()).btnStart);
        QVERIFY(
            waitFor([this] { return ui(main()).btnStop->isEnabled() && ui(main()).btnUpload->isEnabled(); }));
    }
    // VX3 >> PC, to its end.
    void upload() {
        click(ui(main()).btnUpload);
        QVERIFY(ui(main()).btnUpload->isDown());
        QVERIFY(waitFor([this] { return !ui(main()).btnUpload->isDown(); }));
        QVERIFY2(status().startsWith(QStringLiteral("Upload complete")), qPrintable(status()));
    }

    // Another controller of the site, on COM`port`, read into this folder a
    // minute after the newest backup by another program (vx3-cli --port N
    // upload): its backup beside this controller's, with no users in it.
    void keepAnotherControllersRead(int port) {
        const QString folder = path(QStringLiteral("Config/Backups/"));
        const std::vector<BackupIndex::Entry> reads = BackupIndex(folder).list();
        QVERIFY(!reads.empty());
        const QDateTime when = reads.front().when.addSecs(60);
        const QString name = when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) + QStringLiteral(".CYV");
        QVERIFY(QFile::copy(folder + reads.front().fileName, folder + name));
        BackupIndex(folder).add(
            {name, when, QStringLiteral("COM%1 (/dev/ttyUSB7)").arg(port), QStringLiteral("DODIVEV"), 0});
    }

    // Until the running link has polled the idle controller twice more: a
    // transfer the link was going to begin would have sent its first request
    // before then. How to show that something did not start, without a clock.
    void waitForIdlePolls(int count = 2) {
        const int polls = sim_->counters.polls;
        QVERIFY(waitFor([this, polls, count] { return sim_->counters.polls >= polls + count; }));
    }

    // A click on the cell, F2, the old text rubbed out, the new one typed, Enter.
    void typeIntoCell(int slot, int column, const QString& text) {
        MainWindow* m = main();
        ui(m).Page->setCurrentWidget(ui(m).TabUsers);
        QTableView* table = ui(m).DeviceTable;
        const QModelIndex index = table->model()->index(slot - 1, column);
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        QTest::keyClick(table, Qt::Key_F2);
        // A click on the cell already current opens its editor itself, after the
        // double-click time; F2 meanwhile does nothing.
        QVERIFY(waitFor([m, table] { return m->focusWidget() && m->focusWidget() != table; }, 5000));
        QWidget* editor = m->focusWidget();
        QTest::keyClick(editor, Qt::Key_End);
        for (int i = 0; i < 80; ++i)
            QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    // A click on a control, as a person makes it.
    static void click(QWidget* w) {
        QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(w->objectName()));
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    static void tick(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }
    static void type(QWidget* w, const QString& text) {
        w->setFocus();
        QTest::keyClicks(w, text);
    }

    QString status() const { return ui(main()).StatusBar->panelText(2); }

    QByteArray fileBytes(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // The site store as another program would read it now.
    LoginList storedLogins() const {
        SiteStore store(QStringLiteral("VX3"), {}, SystemLoginSettings());
        FileKey key;
        store.OpenSiteStore({}, key);
        return store.logins;
    }
    // A copy: the list it comes from is often a temporary.
    static std::optional<LoginRecord> find(const LoginList& logins, const QString& name) {
        for (const LoginRecord& e : logins.records)
            if (e.nameText().compare(name, Qt::CaseInsensitive) == 0)
                return e;
        return std::nullopt;
    }

    // The system log as the log window shows it, newest first.
    QStringList logLines() const {
        QStringList lines;
        program_->systemLog->LoadLog(lines);
        return lines;
    }
    static bool hasLine(const QStringList& lines, const QString& ending) {
        for (const QString& l : lines)
            if (l.endsWith(ending))
                return true;
        return false;
    }

    // Waits for the link to settle into what `done` says; false on timeout.
    static bool waitFor(const std::function<bool()>& done, int ms = 30000) { return waitUntil(done, ms); }
};

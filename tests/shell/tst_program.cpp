/*
 * Runs the whole program in a folder prepared for each test and works its windows as an operator
 * would. A test starts the program through ProgramFixture, clicks or types, and then reads back
 * the widgets, the files written, the questions recorded in boxes_ or the start-up trace. Modal
 * dialogs block the command that opens them, so the reply to one is queued before that command.
 * The trace is gathered by a message handler that stays installed for the whole run, while its
 * list is emptied before each test.
 */
#include "../support/event_wait.h"
#include "../support/file_bytes.h"
#include "../support/main_window_parts.h"
#include "../support/menu_click.h"
#include "../support/recording_presenter.h"
#include "../support/when_visible.h"
#include "about_box.h"
#include "ansi_codec.h"
#include "app_error.h"
#include "component_state.h"
#include "config_file.h"
#include "ini_file.h"
#include "language_switcher.h"
#include "language_table.h"
#include "login_dialog.h"
#include "login_session.h"
#include "password_manager.h"
#include "port_dialog.h"
#include "program_fixture.h"
#include "program_message_box.h"
#include "startup_splash.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tcombobox.h"
#include "tedit.h"
#include "text_store.h"
#include "tlabel.h"
#include "tmenuitem.h"
#include "tovcnumericfield.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tpagecontrol.h"
#include "tpanel.h"
#include "transfer_engine.h"
#include "tspeedbutton.h"
#include "ttabsheet.h"
#include "users_table_model.h"
#include "vx3_program.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using CI = ControllerImage;

namespace {

// A Qt message handler is a plain function without user data, so it reaches the test's list
// through this pointer. It is null until initTestCase sets it.
QStringList* startupTrace = nullptr;
// Kept both to pass on the messages that are not collected and to be put back at the end.
QtMessageHandler previousHandler = nullptr;

// Collects the lines of the category vx3.startup and swallows them. Everything else, including a
// message without a category, goes on to the handler installed before, so that ordinary warnings
// still reach the test output.
void recordStartup(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (startupTrace && context.category && QByteArray(context.category) == "vx3.startup") {
        startupTrace->append(text);
        return;
    }
    previousHandler(type, context, text);
}

} // namespace

// QObject has to be the first base for moc. ProgramFixture supplies the program, its folder, the
// port and the recorded boxes; trace_ is filled from outside by recordStartup.
class TestProgram : public QObject, protected ProgramFixture {
    Q_OBJECT
    QStringList trace_;

    // Every stored caption and hint of the main window as the language file gives it.
    void checkMainWindowTexts(const QString& code) {
        MainWindow* m = program_->mainForm.get();
        // The captions are stored in the file named after the language code, the hints in the one
        // with -H added: DEU.INI and DEU-H.INI for DEU.
        const struct {
            ComponentState* state;
            QString file;
        } parts[] = {{m->Comps, path(code + QStringLiteral(".INI"))},
                     {m->Hints, path(code + QStringLiteral("-H.INI"))}};
        int checked = 0;
        for (const auto& part : parts) {
            for (const QString& entry : part.state->storedProperties()) {
                const QString expected = fileText(part.file, QStringLiteral("TMainForm"), entry);
                // An entry that the file leaves empty or does not name says nothing about the
                // control. Item lists are passed over because the comparison below is between
                // single strings.
                if (expected.isEmpty() || entry.endsWith(QLatin1String(".Items")))
                    continue;
                QObject* control = m->findChild<QObject*>(entry.section(u'.', 0, 0));
                QVERIFY2(control, qPrintable(entry));
                // An entry has the form control.property: from "btnExit.Caption" the first part
                // finds the object and the rest names the property to read.
                QCOMPARE(control->property(entry.section(u'.', 1).toLatin1()).toString(), expected);
                ++checked;
            }
        }
        // Without this floor a missing or empty language file would skip every entry and still
        // pass. A failed check leaves only this helper; the calling test is marked as failed but
        // runs on.
        QVERIFY(checked > 70);
    }

private slots:
    void initTestCase() {
        startupTrace = &trace_;
        previousHandler = qInstallMessageHandler(recordStartup);
        // Turns on the info lines of the category that recordStartup collects; the trace checks
        // depend on them.
        QLoggingCategory::setFilterRules(QStringLiteral("vx3.startup.info=true"));
    }
    // Taken out while trace_ still exists, since startupTrace points into this object.
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void init() {
        setUpFolder();
        // The checks with contains and indexOf look through the whole list, so it must hold the
        // lines of one test only.
        trace_.clear();
    }
    void cleanup() { tearDownFolder(); }

    // The first start has to create what later ones find: the Config folder, the site store and
    // the three English language files. It must do so in the order listed, with the store open
    // before the login is asked for.
    void firstStartInAnEmptyFolder() {
        QVERIFY(startLoggedIn());
        const QStringList expected = {
            QStringLiteral("FormCreate: Config folder created"),
            QStringLiteral("FormCreate: splash shown"),
            QStringLiteral("FormShow: language ENG (2057)"),
            QStringLiteral("FormShow: communications settings read"),
            QStringLiteral("log: ------------- New CF File Created ---------------"),
            QStringLiteral("FormShow: site store open"),
            QStringLiteral("FormShow: login"),
            QStringLiteral("log: [SYSTEM] Logged In"),
            QStringLiteral("session: link port open"),
            QStringLiteral("session: hint pause 2500"),
            QStringLiteral("session: fresh image"),
        };
        qsizetype at = 0;
        for (const QString& step : expected) {
            // Each search begins at the previous hit, so the order counts but other lines may
            // stand between. It begins at the hit itself, not after it: a step listed twice in a
            // row would be satisfied by a single line.
            at = trace_.indexOf(step, at);
            QVERIFY2(at >= 0, qPrintable(step + QStringLiteral(" missing or out of order in:\n") +
                                         trace_.join(u'\n')));
        }
        QVERIFY(QFileInfo(path(QStringLiteral("Config"))).isDir());
        QVERIFY(QFileInfo::exists(path(QStringLiteral("VX3.CF"))));
        for (const char* name : {"VX3.INI", "VX3-H.INI", "VX3-P.INI"})
            QVERIFY(readAll(path(QString::fromLatin1(name))).startsWith("[LANGUAGE]\r\nLCID=2057\r\n"));
        MainWindow* m = program_->mainForm.get();
        QCOMPARE(ui(m).pnlLoggedIn->property("Caption").toString(), QStringLiteral("[SYSTEM]"));
        // The hint pause shown here is the one the trace reported, 2500.
        QVERIFY(ui(m).N3Seconds->isChecked() == false &&
                ui(m).edtHintHidePause->text() == QLatin1String("2500"));
        // No splash may be left once start has returned.
        QVERIFY(!m->splashScreen());
        QVERIFY(m->isVisible());
        QVERIFY(port_->opened);
    }

    // An installer's system password in REGFILE.INI is taken when the site
    // store is made, then removed from the file; it logs in from then on.
    void theInstallersSystemPasswordIsTakenOnce() {
        // Written before make, so that the first start finds it. The spaces around the equals sign
        // are on purpose part of the test: the value must be read without them.
        QFile reg(path(QStringLiteral("REGFILE.INI")));
        QVERIFY(reg.open(QIODevice::WriteOnly));
        reg.write("; set up by the installer\r\n[Settings]\r\nSystemLoginPassword = Site Secret 9\r\n"
                  "Other=kept\r\n");
        reg.close();
        make();
        // Typed in another case than in the file, so the login must accept the password whatever
        // its case.
        logInWhenAsked(QStringLiteral("dodivev"), QStringLiteral("site secret 9"));
        QVERIFY(program_->start());
        QVERIFY(trace_.contains(
            QStringLiteral("log: System login password taken from REGFILE.INI and removed from it")));
        const QByteArray after = readAll(path(QStringLiteral("REGFILE.INI")));
        // Neither the key nor its value may remain, while the comment, the section and the other
        // key stay as they were.
        QVERIFY(!after.contains("SystemLoginPassword") && !after.contains("Site Secret"));
        QVERIFY(after.contains("; set up by the installer\r\n[Settings]\r\n") &&
                after.contains("Other=kept"));
        // The first program is ended before the second is made, so the second can know the
        // password only from what was stored on disk.
        program_.reset();

        trace_.clear();
        make();
        logInWhenAsked(QStringLiteral("dodivev"), QStringLiteral("site secret 9"));
        QVERIFY(program_->start());
        // The login above succeeds although the key is gone, and the start does not mention the
        // file again.
        QVERIFY(!trace_.join(u'\n').contains(QStringLiteral("REGFILE.INI")));
    }

    // Cancel makes start return false without the main window ever staying up. The dialog exists
    // as soon as make has returned, so the click can be queued before start opens it.
    void cancelledLoginEndsWithoutALogLine() {
        make();
        whenVisible(program_->frmLogin, [this] { program_->frmLogin->btnCancel->click(); });
        QVERIFY(!program_->start());
        QVERIFY(!program_->mainForm->isVisible());
        QVERIFY(!trace_.join(u'\n').contains(QLatin1String("Logged In")));
    }

    void startsInTheUsersLanguage() {
        // The language files must be in place before the start, which looks for the one of the
        // user's language, here 1031.
        shipLanguages();
        QVERIFY(startLoggedIn(1031));
        MainWindow* m = program_->mainForm.get();
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Beenden"));
        QCOMPARE(program_->messages.MessageText(Msg::YesWord), QStringLiteral("Ja"));
        // The menu was hidden when it was chosen; the site and its controller follow.
        QCOMPARE(m->windowTitle().section(QStringLiteral(" - "), 0, 0), QStringLiteral("VX3"));
        QVERIFY2(m->windowTitle().endsWith(QStringLiteral(" - COM1")), qPrintable(m->windowTitle()));

        // Dialogs made later read the same texts; the password manager its per-form ones too.
        PasswordManager* passwords = program_->frmPassword;
        // The action only copies texts. A comparison failing inside it would return before the
        // click on Cancel and leave the dialog open.
        QString loginLabel, title;
        whenVisible(passwords, [&] {
            loginLabel = passwords->lblLoginName->text();
            title = passwords->windowTitle();
            passwords->btnCancel->click();
        });
        QVERIFY(chooseFromMenu(program_->mainForm->menuBar(), ui(program_->mainForm).PWCreateNew));
        QCOMPARE(loginLabel, QStringLiteral("Anmeldename"));
        QCOMPARE(title, QStringLiteral("Passwortverwaltung"));
        // The login dialog was used during the start and is not opened again; its label must have
        // been translated all the same.
        QCOMPARE(program_->frmLogin->Label2->text(), QStringLiteral("Passwort"));
    }

    void switchingEveryShippedLanguage_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("lcid");
        QTest::addColumn<QString>("yes");
        QTest::newRow("German") << "DEU" << 1031 << "Ja";
        QTest::newRow("French") << "FRA" << 1036 << "Oui";
        QTest::newRow("Russian") << "RUS" << 1049 << QStringLiteral(u"Да");
        QTest::newRow("Hebrew") << "HEB" << 1037 << QStringLiteral(u"כן");
    }
    // Switches a running program from English to one language and back. It follows the texts from
    // the language files into the main window, the message table, the message box and a dialog,
    // and checks fonts, charsets and the head of each file.
    void switchingEveryShippedLanguage() {
        QFETCH(QString, code);
        QFETCH(int, lcid);
        QFETCH(QString, yes);
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QVERIFY(ui(m).Language1->isVisible());
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Exit"));

        // The switch is complete when trigger returns: no restart and no waiting comes before the
        // checks. The title then carries the code, such as "VX3 [DEU]".
        languageItem(lcid)->trigger();
        QCOMPARE(m->windowTitle().section(QStringLiteral(" - "), 0, 0),
                 QStringLiteral("VX3 [") + code + u']');
        checkMainWindowTexts(code);
        // The result of find is dereferenced at once, so each lcid in the data rows has to be one
        // the language table knows.
        const LanguageEntry row = *LanguageTable::find(lcid);
        QCOMPARE(m->font().family(), row.FontName);
        QCOMPARE(LanguageSwitcher::charsetOf(m), int(row.Charset));
        for (const QString& suffix :
             {QStringLiteral(".INI"), QStringLiteral("-H.INI"), QStringLiteral("-P.INI")}) {
            // The three files of a language carry the same head, with its number, long name and
            // short code.
            const QString file = path(code + suffix);
            QCOMPARE(fileText(file, QStringLiteral("LANGUAGE"), QStringLiteral("LCID")),
                     QString::number(lcid));
            QCOMPARE(fileText(file, QStringLiteral("LANGUAGE"), QStringLiteral("Long")), row.Name);
            QCOMPARE(fileText(file, QStringLiteral("LANGUAGE"), QStringLiteral("Short")), code);
        }

        // The real message box shows the translated buttons.
        QString shownYes;
        ProgramMessageBox* box = program_->messageBox.get();
        whenVisible(box, [&] {
            shownYes = box->btnYes->text();
            box->btnNo->click();
        });
        // Called directly on the program's own box, because questions asked by the commands in
        // these tests are answered by boxes_ and never show a window.
        box->ShowMessageBox(QStringLiteral("?"), QStringLiteral("?"), MessagePresenter::StyleYesNoCancel);
        QCOMPARE(shownYes, yes);

        // A translator's communications dialog reads right to left in Hebrew.
        PortDialog* source = ui(m).frmComPrtOpt;
        source->show();
        // Compares two truth values, so it demands right to left for 1037 and equally forbids it
        // for the other languages.
        QCOMPARE(source->PortSel->layoutDirection() == Qt::RightToLeft, lcid == 1037);
        // In Hebrew this button has a font of its own instead of the one in the language's row.
        QCOMPARE(source->DoneBtn->font().family(),
                 lcid == 1037 ? QStringLiteral("Arial Black") : row.FontName);
        QCOMPARE(LanguageSwitcher::charsetOf(source->CancelBtn), int(row.Charset));
        source->hide();

        // And back.
        languageItem(2057)->trigger();
        // The same full check for English shows that no text of the other language stays behind.
        checkMainWindowTexts(QStringLiteral("ENG"));
        QCOMPARE(program_->messages.MessageText(Msg::YesWord), QStringLiteral("Yes"));
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Exit"));
        QCOMPARE(LanguageSwitcher::charsetOf(m), 1);
    }

    // The start-up window, which stays on top, never covers the login dialog.
    void splashGivesWayToTheLogin() {
        make();
        // Starts as true so that the test fails if the action never runs.
        bool splashSeen = true;
        // Queued before the login, which closes the dialog. The splash may be gone altogether by
        // then, so a null pointer counts as not seen.
        whenVisible(program_->frmLogin, [this, &splashSeen] {
            const QWidget* splash = program_->mainForm->splashScreen();
            splashSeen = splash && splash->isVisible();
        });
        logInWhenAsked();
        QVERIFY(program_->start());
        QVERIFY(!splashSeen);
    }

    void exitAsksBeforeLosingEdits() {
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QVERIFY(!m->unsavedChanges);
        QTest::mouseClick(ui(m).cbRL1Inverted, Qt::LeftButton);
        QVERIFY(m->unsavedChanges);

        // boxes_ gives this answer to whatever is asked and records each question as "caption:
        // text".
        boxes_.answer = MessagePresenter::ResultCancel;
        ui(m).btnExit->click();
        QCOMPARE(boxes_.shown,
                 QStringList{QStringLiteral("Warning!!: Do you want to SAVE the existing data first?")});
        QVERIFY(m->isVisible());
        // The settings file may exist for other reasons; a cancelled exit must only not have
        // written the main window's section into it.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("REGFILE.INI"))) ||
                !readAll(path(QStringLiteral("REGFILE.INI"))).contains("[TMainForm]"));

        // Yes saves first, then the program ends and remembers its settings.
        boxes_.answer = MessagePresenter::ResultYes;
        // The Save dialog opens inside the click on Exit, so its answer has to be waiting
        // beforehand.
        answerFileDialog(path(QStringLiteral("Config/site.CYV")));
        ui(m).btnExit->click();
        QVERIFY(QFileInfo::exists(path(QStringLiteral("Config/site.CYV"))));
        QVERIFY(!m->isVisible());
        const QByteArray reg = readAll(path(QStringLiteral("REGFILE.INI")));
        // The language file and its number are remembered together, which lets the next start come
        // up in the same language.
        QVERIFY(reg.contains("edtINIFile.Text=.\\ENG.INI\r\n"));
        QVERIFY(reg.contains("lblLocaleID.Caption=2057\r\n"));
        QVERIFY(reg.contains("edtHintHidePause.Text=2500\r\n"));
        QVERIFY(
            readAll(path(QStringLiteral("POSFILE.INI"))).contains("[TMainForm]\r\nFlags=0\r\nShowCmd=1\r\n"));
    }

    // New asks the Exit question before unsaved edits go: Cancel keeps them, No drops them.
    void newAsksBeforeLosingEdits() {
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // The state of a new configuration is noted rather than assumed; the click turns it over,
        // and dropping the edits must bring it back.
        const bool fresh = ui(m).cbRL1Inverted->isChecked();
        QTest::mouseClick(ui(m).cbRL1Inverted, Qt::LeftButton);
        QVERIFY(m->unsavedChanges);

        boxes_.answer = MessagePresenter::ResultCancel;
        QTest::mouseClick(ui(m).btnNew, Qt::LeftButton);
        QCOMPARE(boxes_.shown,
                 QStringList{QStringLiteral("Warning!!: Do you want to SAVE the existing data first?")});
        QCOMPARE(ui(m).cbRL1Inverted->isChecked(), !fresh);
        QVERIFY(m->unsavedChanges);

        boxes_.answer = MessagePresenter::ResultNo;
        QTest::mouseClick(ui(m).btnNew, Qt::LeftButton);
        // The recorded questions add up over the test: one from Cancel, one from No. The click
        // after that must leave the count at two.
        QCOMPARE(boxes_.shown.size(), 2);
        QCOMPARE(ui(m).cbRL1Inverted->isChecked(), fresh);
        QVERIFY(!m->unsavedChanges);

        // Nothing unsaved: nothing asked.
        QTest::mouseClick(ui(m).btnNew, Qt::LeftButton);
        QCOMPARE(boxes_.shown.size(), 2);
    }

    // The File menu's separators are plain lines: their stored caption "-" is
    // kept for the language files but not drawn.
    void menuSeparatorsAreDrawnWithoutText() {
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QMenuBar* bar = m->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(ui(m).File1).center());
        QMenu* menu = ui(m).File1->menu();
        // The menu has to be on screen before it is grabbed, or there may be nothing drawn to look
        // at.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        const QImage drawn = menu->grab().toImage();
        const QColor text = menu->palette().color(QPalette::Text);
        int separators = 0;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                continue;
            ++separators;
            // The stored caption stays readable as a property even though it is not painted.
            QCOMPARE(a->property("Caption").toString(), QStringLiteral("-"));
            const QRect row = menu->actionGeometry(a);
            // Looks at the first 20 pixels of each separator's row, where a caption would start.
            // No pixel may come within 60 of the text's lightness: with black text, each must be
            // lighter than 60.
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = row.left(); x < row.left() + 20; ++x)
                    QVERIFY2(qAbs(drawn.pixelColor(x, y).lightness() - text.lightness()) > 60,
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(a->objectName()).arg(x).arg(y)));
        }
        // A fixed count, since a menu without separators would pass the loop untested.
        QCOMPARE(separators, 4);
        menu->close();
    }

    // The log window as the menu opens it: the limits in force in its hidden
    // fields, and the heading the shipped English file gives the printout.
    void systemLogShowsItsLimitsAndHeading() {
        shipLanguages(QStringLiteral("ENG"));
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        LogWindow* log = program_->frmLog;
        // A fixed name keeps the heading the same on every machine.
        log->computerName = [] { return QStringLiteral("SITE-PC"); };
        QStringList seen;
        whenVisible(log, [&] {
            seen << log->edtLogSoftLimit->text() << log->edtLogHardLimit->text() << log->heading();
            log->btnClose->click();
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ViewSystemLog));
        // Waits up to five seconds for the action to fill the list and for the window to close;
        // compared any sooner, the list could still be empty.
        QVERIFY(QTest::qWaitFor([&] { return !seen.isEmpty() && !log->isVisible(); }, 5000));
        QCOMPARE(seen, (QStringList{QStringLiteral("2024000"), QStringLiteral("2024000"),
                                    QStringLiteral("System Log [SITE-PC]")}));
    }

    // Yes, save first; then the Save dialog is cancelled, or the file cannot
    // be written: the program stays, with the edits and their mark.
    void exitStaysWhenTheSaveDoesNotHappen_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Save dialog cancelled") << true;
        QTest::newRow("file cannot be written") << false;
    }
    void exitStaysWhenTheSaveDoesNotHappen() {
        QFETCH(bool, cancel);
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QStringList errors;
        // Errors are collected here instead of being shown, so none of them waits for an answer.
        m->showStandardError = [&errors](const QString& text) { errors << text; };
        QTest::mouseClick(ui(m).cbRL1Inverted, Qt::LeftButton);
        QDir().mkpath(path(QStringLiteral("Config/taken.CYV"))); // a folder where the file should go
        boxes_.answer = MessagePresenter::ResultYes;
        // The dialog appears only while the click on Exit is being handled, so a timer looks for
        // it. Its ticks keep coming because the dialog runs an event loop of its own.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [m, poll, cancel, this] {
            auto* dialog = m->findChild<QFileDialog*>(QStringLiteral("SaveDialog"));
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the dialog is ended, so that a later tick cannot answer it a second
            // time.
            poll->stop();
            poll->deleteLater();
            if (cancel) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path(QStringLiteral("Config/taken.CYV")));
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted); // as OK, without the folder check
        });
        poll->start(5);
        QTest::mouseClick(ui(m).btnExit, Qt::LeftButton);
        QVERIFY(m->isVisible());
        QVERIFY(m->unsavedChanges);
        // Checks both rows at once: a cancelled dialog reports no error, while a failed write must
        // report one.
        QCOMPARE(errors.isEmpty(), cancel);
    }

    // The title shows the configuration file and a mark for unsaved edits;
    // the Save dialog offers the file last loaded or saved.
    void titleShowsTheFileAndUnsavedEdits() {
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // The program, the site and the controller in view, then the file.
        const QString base = QStringLiteral("VX3 - ") + QDir(program_->mainForm->ProgramFolder).dirName() +
                             QStringLiteral(" - COM1");
        QCOMPARE(m->windowTitle(), base);
        QTest::mouseClick(ui(m).cbRL1Inverted, Qt::LeftButton);
        QCOMPARE(m->windowTitle(), base + QStringLiteral(" *"));
        QString offered;
        // One timer serves both openings of the Save dialog. While `offered` is still null it is
        // the first: the name is noted, a path typed and Return pressed. The next time the name is
        // noted and the dialog rejected. Between the two the dialog is hidden and the ticks do
        // nothing.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [m, poll, &offered, this] {
            auto* dialog = m->findChild<QFileDialog*>(QStringLiteral("SaveDialog"));
            if (!dialog || !dialog->isVisible())
                return;
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (offered.isNull()) {
                offered = edit->text();
                edit->setText(path(QStringLiteral("Config/site.CYV")));
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                offered = edit->text();
                poll->stop();
                dialog->reject();
            }
        });
        poll->start(5);
        QTest::mouseClick(ui(m).btnSave, Qt::LeftButton);
        // With no file loaded or saved yet, the placeholder name is offered.
        QCOMPARE(offered, QStringLiteral("untitled"));
        QCOMPARE(m->windowTitle(), base + QStringLiteral(" - site.CYV"));
        QTest::mouseClick(ui(m).btnNew, Qt::LeftButton);
        // New takes the file out of the title, yet the dialog below still offers the name saved
        // last, without its folder.
        QCOMPARE(m->windowTitle(), base);
        QTest::mouseClick(ui(m).btnSave, Qt::LeftButton); // cancelled
        QCOMPARE(offered, QStringLiteral("site.CYV"));
    }

    // A log line that cannot be written (a full disk, a folder in its place)
    // is shown as an error; the program goes on, the change itself is kept.
    void aLogThatCannotBeWrittenLeavesTheProgramRunning() {
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QStringList errors;
        m->showStandardError = [&errors](const QString& text) { errors << text; };
        // The start has already written this file, so it must be removed before a folder can take
        // its name. A folder cannot be opened for writing, whatever rights the user has.
        QVERIFY(QFile::remove(path(QStringLiteral("VX3.LOG"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("VX3.LOG"))));
        PasswordManager* passwords = program_->frmPassword;
        whenVisible(passwords, [passwords] {
            QTest::keyClicks(passwords->edtNewPassword, QStringLiteral("changed"));
            // The password has to be typed twice; the second field gets the focus first, as it
            // would from an operator.
            passwords->edtNewPassword1->setFocus();
            QTest::keyClicks(passwords->edtNewPassword1, QStringLiteral("changed"));
            QTest::mouseClick(passwords->btnOK, Qt::LeftButton);
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).PWCreateNew));
        // One failed line gives one error, naming the file.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("VX3.LOG")), qPrintable(errors.first()));
        QVERIFY(m->isVisible());
        // The new password holds although its log line was lost, so the change does not depend on
        // the log.
        QCOMPARE(program_->session->CurrentLogin()->passwordHash, PasswordHash(QStringLiteral("changed")));
    }

    void exitWithoutEditsAsksNothing() {
        QVERIFY(startLoggedIn());
        ui(program_->mainForm).btnExit->click();
        QVERIFY(boxes_.shown.isEmpty());
        QVERIFY(!program_->mainForm->isVisible());
    }

    void exitDuringALanguageSwitchOnlyBeeps() {
        QVERIFY(startLoggedIn());
        // Set by hand to stand in for a switch under way, which a test could not otherwise catch
        // halfway.
        program_->frmLanguage->SwitchInProgress = true;
        ui(program_->mainForm).btnExit->click();
        QVERIFY(program_->mainForm->isVisible());
        // The refused exit must turn back before it stores window positions.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("POSFILE.INI"))));
        // Put back because Exit is refused for as long as it is set.
        program_->frmLanguage->SwitchInProgress = false;
    }

    // Exit has to bring a running link to rest before the window closes. The click blocks until
    // that has happened, which makes the elapsed time a usable check.
    void exitWhileTheLinkPollsStopsItFirst() {
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        ui(m).btnStart->click();
        QVERIFY(!ui(m).Setup1->usable()); // started
        QElapsedTimer clock;
        clock.start();
        ui(m).btnExit->click();
        // The stop settles on the once-a-second timer before the window goes.
        QVERIFY(clock.elapsed() >= 1000);
        // The request has been carried out, not merely made, and the setup menu is usable again.
        QVERIFY(!m->engine().state().stopRequested);
        QVERIFY(ui(m).Setup1->usable());
        QVERIFY(!m->isVisible());
    }

    // A description typed and not yet confirmed is kept by whatever comes next.
    void anUnfinishedDescriptionSurvivesTheNextCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("File, Save") << "save";
        QTest::newRow("File, Exit") << "exit";
        QTest::newRow("the Config tab") << "page";
        QTest::newRow("Download") << "download";
    }
    void anUnfinishedDescriptionSurvivesTheNextCommand() {
        QFETCH(QString, command);
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // Download needs more preparation: the link started, an image held and something in it, as
        // the button stays disabled until then.
        if (command == QLatin1String("download")) {
            ui(m).btnStart->click();
            ui(m).btnUpload->click();
            ui(m).btnUpload->click(); // up again: a partial image, writable after a question
            // ... once it holds something: an empty one is never written.
            QVERIFY(!ui(m).btnDownload->isEnabled());
            // A single user code in row 0 is enough to make the image count as not empty. It is
            // also an edit, so in this case the unsaved mark is already set.
            QVERIFY(m->usersModel()->setData(m->usersModel()->index(0, UsersTableModel::UserCode),
                                             QStringLiteral("4711"), Qt::EditRole));
            QVERIFY(ui(m).btnDownload->isEnabled());
        }
        TOvcTable* table = ui(m).DeviceTable;
        const QModelIndex cell = m->usersModel()->index(2, UsersTableModel::Description);
        // Selects the description of row 2 with a real click, so that F2 opens the editor on that
        // cell.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        QTest::keyClick(table, Qt::Key_F2);
        QWidget* editor = nullptr;
        // The table can hold several editors of this name; the visible one is the one in use.
        for (QWidget* w : table->viewport()->findChildren<QWidget*>(QStringLiteral("tblDescription")))
            if (w->isVisible())
                editor = w;
        QVERIFY(editor);
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("Side gate"));
        // Text still being typed does not set the mark. The download case is left out because the
        // user code above has already set it.
        QVERIFY(!m->unsavedChanges || command == QLatin1String("download"));
        // Questions asked so far are dropped, so the exit case compares only its own.
        boxes_.shown.clear();
        if (command == QLatin1String("save")) {
            answerFileDialog(path(QStringLiteral("Config/site.CYV")));
            QVERIFY(chooseFromMenu(m->menuBar(), ui(m).Save1));
            ControllerImage saved;
            QByteArray stream;
            // The saved file is read back through ConfigFile, so the check covers what is on disk
            // and not what the window holds.
            QCOMPARE(ConfigFile(path(QString()))
                         .ReadConfigFile(path(QStringLiteral("Config/site.CYV")), QString(), stream, boxes_,
                                         program_->messages),
                     ConfigFile::FormatWord);
            ConfigFile::ExtractImage(stream, saved);
            // "Side gate" has nine characters; the tenth byte compared is the zero that ends it.
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(saved.row(2).data() + CI::Description), 10),
                     QByteArray("Side gate", 10));
        } else if (command == QLatin1String("exit")) {
            // Cancel keeps the window, and with it the model that is checked below.
            boxes_.answer = MessagePresenter::ResultCancel;
            QVERIFY(chooseFromMenu(m->menuBar(), ui(m).Exit1));
            QCOMPARE(boxes_.shown,
                     QStringList{QStringLiteral("Warning!!: Do you want to SAVE the existing data first?")});
            QVERIFY(m->isVisible());
        } else if (command == QLatin1String("page")) {
            QTabBar* tabs = ui(m).Page->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QCOMPARE(ui(m).Page->currentWidget(), ui(m).TabConfig);
        } else {
            boxes_.answer = MessagePresenter::ResultYes;
            QTest::mouseClick(ui(m).btnDownload, Qt::LeftButton);
            // The button stays down once the transfer has begun, which shows that the question was
            // answered with Yes and accepted.
            QVERIFY(ui(m).btnDownload->isDown());
        }
        QCOMPARE(m->usersModel()->descriptionText(2), QStringLiteral("Side gate"));
        // Only saving clears the mark; after the other commands the new description is still
        // unsaved.
        QVERIFY(m->unsavedChanges || command == QLatin1String("save"));
    }

    // A dialog ended by its button keeps where the operator put it, and opens there again.
    void dialogsOpenWhereTheyWereLeft() {
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QPoint placed, reopened;
        whenVisible(ui(m).frmAbout, [m, &placed] {
            ui(m).frmAbout->move(123, 145);
            // Read back instead of taken as 123, 145: move places the window with its frame, while
            // geometry leaves the frame out.
            placed = ui(m).frmAbout->geometry().topLeft();
            ui(m).frmAbout->DoneBtn->click();
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).About1));
        const QByteArray positions = readAll(path(QStringLiteral("POSFILE.INI")));
        // The position is in the file as soon as the dialog has closed, without waiting for the
        // program to end. Only x and y are compared; more values follow the last comma.
        QVERIFY2(positions.contains(QStringLiteral("[TfrmAbout]\r\nFlags=0\r\nShowCmd=1\r\nNormalPos=%1,%2,")
                                        .arg(placed.x())
                                        .arg(placed.y())
                                        .toLatin1()),
                 positions.constData());
        whenVisible(ui(m).frmAbout, [m, &reopened] {
            reopened = ui(m).frmAbout->geometry().topLeft();
            ui(m).frmAbout->DoneBtn->click();
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).About1));
        QCOMPARE(reopened, placed);
    }

    // Walks through what does and does not set the unsaved mark, in one sequence where each step
    // starts from the state the last one left.
    void editsOfUsersAndSettingsCountAsUnsaved() {
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        m->usersModel()->setData(m->usersModel()->index(3, UsersTableModel::Door1), true, Qt::CheckStateRole);
        QVERIFY(m->unsavedChanges);
        ui(m).btnStart->click();
        // The upload replaces the image, so the mark left by the edit above goes.
        ui(m).btnUpload->click(); // reading the controller starts afresh
        QVERIFY(!m->unsavedChanges);
        // A refresh makes the views read the model again, and that must not be taken for a change
        // by the user.
        m->usersModel()->refresh(); // not an edit
        QVERIFY(!m->unsavedChanges);
        ui(m).btnStop->click(); // a half-read image is not what any file holds
        QVERIFY(m->unsavedChanges);
        ui(m).btnNew->click();
        // Cleared by hand, so that the next check starts without the mark whatever New did about
        // it.
        m->setUnsavedChanges(false);
        // One typed digit sets the mark at once here, unlike a description, which counts only when
        // its editor is finished.
        QTest::keyClicks(ui(m).edtMaster, QStringLiteral("4"));
        QVERIFY(m->unsavedChanges);
    }
    void markersAfterTheLogin_data() {
        QTest::addColumn<QString>("traceKind"); // "", "file" or "folder"
        QTest::addColumn<QString>("debugKind");
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("trace file") << "file"
                                    << "";
        QTest::newRow("trace folder") << "folder"
                                      << "";
        QTest::newRow("debug file") << ""
                                    << "file";
        QTest::newRow("debug folder") << ""
                                      << "folder";
    }
    // A marker works only as a file: a folder of the same name leaves the feature off. The rows
    // set one marker at a time, so neither may switch on what belongs to the other.
    void markersAfterTheLogin() {
        QFETCH(QString, traceKind);
        QFETCH(QString, debugKind);
        // Makes a file, a folder or, for an empty kind, nothing. Both markers have to be there
        // before the start, which looks for them.
        const auto mark = [this](const QString& name, const QString& kind) {
            if (kind == QLatin1String("file"))
                writeAll(path(name), "anything");
            else if (kind == QLatin1String("folder"))
                QDir(dir_->path()).mkdir(name);
        };
        mark(QStringLiteral("trace"), traceKind);
        mark(QStringLiteral("debug"), debugKind);
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        const bool tracing = traceKind == QLatin1String("file");
        QCOMPARE(ui(m).lblTracing->isVisible(), tracing);
        QCOMPARE(port_->tracing, tracing);
        QCOMPARE(ui(m).ForcedComms->isVisible(), debugKind == QLatin1String("file"));
        const QByteArray debugLog = readAll(path(QStringLiteral("DEBUG.LOG")));
        if (tracing) {
            // Anchored at both ends, so the log must hold this one line, with its time stamp and
            // CR LF, and nothing else.
            static const QRegularExpression line(QStringLiteral(
                "^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - <----------- Session Start ----------->\r\n$"));
            QVERIFY2(line.match(QString::fromLatin1(debugLog)).hasMatch(), debugLog.constData());
        } else {
            // Without tracing the log must not even be created.
            QVERIFY(!QFileInfo::exists(path(QStringLiteral("DEBUG.LOG"))));
        }
    }

    void configFolderThatCannotBeMadeEndsTheStart() {
        // A file of that name keeps the folder from being made. The error comes out of make
        // already, so no login has to be queued.
        writeAll(path(QStringLiteral("Config")), "a file in the way");
        try {
            make();
            QFAIL("start-up went on without its Config folder");
        } catch (const AppError& e) {
            QCOMPARE(e.text(), QStringLiteral("Cannot Create Folder - .\\Config"));
        }
    }

    void changedTranslationsAreSavedAtExit() {
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // The switch comes first, so that the changed caption belongs to the French file and not
        // to the English one.
        languageItem(1036)->trigger();
        ui(m).btnSave->setText(QStringLiteral("Sauver"));
        // Setting the text directly does not mark it as a translation, so the flag is set by hand;
        // the save at exit is what is tested.
        program_->frmLanguage->TranslationModified = true;
        ui(m).btnExit->click();
        QVERIFY(!m->isVisible());
        QCOMPARE(fileText(path(QStringLiteral("FRA.INI")), QStringLiteral("TMainForm"),
                          QStringLiteral("btnSave.Caption")),
                 QStringLiteral("Sauver"));
        // The log line is itself in the language in force at the exit.
        QVERIFY(trace_.contains(QStringLiteral("log: Traduction mise à jour")));
        const QByteArray reg = readAll(path(QStringLiteral("REGFILE.INI")));
        QVERIFY(reg.contains("edtINIFile.Text=.\\FRA.INI\r\n"));
        QVERIFY(reg.contains("lblLocaleID.Caption=1036\r\n"));
    }

    // Pictures for the README: into VX3_SCREENSHOT_DIR when it is set, else
    // into a scratch folder. Each language gives a picture of its own.
    void screenshots() {
        // A tool for the README's pictures, not a check: it runs only when asked for.
        if (!qEnvironmentVariableIsSet("VX3_SCREENSHOT_DIR"))
            QSKIP("set VX3_SCREENSHOT_DIR to make the README's pictures");
        QTemporaryDir scratch;
        const QString out = qEnvironmentVariable("VX3_SCREENSHOT_DIR", scratch.path());
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // A fixed size makes the pictures alike from run to run.
        m->resize(885, 601);
        const struct {
            int lcid;
            const char* file;
        } shots[] = {{2057, "main-window-english.png"},
                     {1031, "main-window-german.png"},
                     {1037, "main-window-hebrew.png"}};
        QList<QImage> pictures;
        for (const auto& shot : shots) {
            languageItem(shot.lcid)->trigger();
            // Lets pending layout and paint events finish before the window is grabbed.
            QApplication::processEvents();
            pictures << m->grab().toImage();
            QVERIFY(pictures.last().save(QDir(out).absoluteFilePath(QString::fromLatin1(shot.file))));
        }
        // Equal pictures would mean that a switch of language had changed nothing on screen.
        QVERIFY(pictures[0] != pictures[1] && pictures[1] != pictures[2] && pictures[0] != pictures[2]);

        // The settings page and a message box, in English and mirrored in Hebrew.
        ui(m).Page->setCurrentWidget(ui(m).TabConfig);
        for (const auto& [lcid, code] : {std::pair{2057, "english"}, std::pair{1037, "hebrew"}}) {
            languageItem(lcid)->trigger();
            QApplication::processEvents();
            QVERIFY(m->grab().toImage().save(
                QDir(out).absoluteFilePath(QStringLiteral("settings-page-%1.png").arg(QLatin1String(code)))));
            ProgramMessageBox* box = program_->messageBox.get();
            // Queued before the call below, which blocks until Cancel is clicked. The box is the
            // timer's context, so the action is dropped if the box goes first.
            QTimer::singleShot(0, box, [box, out, code] {
                QApplication::processEvents();
                box->grab().toImage().save(QDir(out).absoluteFilePath(
                    QStringLiteral("message-box-%1.png").arg(QLatin1String(code))));
                box->btnCancel->click();
            });
            box->ShowMessageBox(program_->messages.MessageText(Msg::SaveFirstQuestion),
                                program_->messages.MessageText(Msg::WarningCaption),
                                MessagePresenter::StyleYesNoCancel);
            // The picture was saved inside the action, so its success is judged here by the file.
            QVERIFY(QFileInfo::exists(
                QDir(out).absoluteFilePath(QStringLiteral("message-box-%1.png").arg(QLatin1String(code)))));
        }
        languageItem(2057)->trigger();
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"

/*
 * Runs the whole program in a scratch folder and follows operator text from the keyboard through
 * the controller image, the configuration file and the log, comparing bytes with those of one
 * 8-bit code page. That page comes from CodePage in REGFILE.INI or else from LC_ALL, so a test
 * sets these before it starts the program. Dialogs hold up the click that opens them, hence a
 * handler is armed first and the click follows. LC_ALL belongs to the whole process, so init saves
 * it and cleanup puts it back after each test.
 */
#include "../support/file_bytes.h"
#include "../support/main_window_parts.h"
#include "../support/menu_click.h"
#include "about_box.h"
#include "buffered_cell_editor.h"
#include "change_text_dialog.h"
#include "log_window.h"
#include "program_fixture.h"
#include "raw_deflate.h"
#include "system_log.h"
#include "tbitbtn.h"
#include "tedit.h"
#include "tlabel.h"
#include "tovctable.h"
#include "tpanel.h"
#include "tstatusbar.h"
#include "users_table_model.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

using CI = ControllerImage;
using M = UsersTableModel;

// Every 8-bit text that is no language file follows the site's code page: what
// an operator types in Russian or Hebrew comes back as typed, never as "?".
class TestSiteCodePage : public QObject, protected ProgramFixture {
    Q_OBJECT

    QByteArray savedLocale_;

    MainWindow* main() { return program_->mainForm.get(); }

    // Characters as a keyboard of that language delivers them.
    static void typeText(QWidget* editor, const QString& text) {
        // Key_unknown leaves the text as the only carrier of the character, so letters without a
        // key code work too. The loop steps through UTF-16 units; one character of the basic plane
        // is one key press.
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &release);
        }
    }

    BufferedCellEditor* editDescription(int row) {
        TOvcTable* table = ui(main()).DeviceTable;
        const QModelIndex index = main()->usersModel()->index(row, M::Description);
        // A row outside the viewport has no rectangle that a click could hit, so it is scrolled
        // into view first.
        table->scrollTo(index);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
        QTest::keyClick(table, Qt::Key_F2);
        // A finished editor may still be a child of the viewport; the one wanted is visible and
        // not finished. Null means that F2 opened none, and the caller checks for it.
        for (auto* e : table->viewport()->findChildren<BufferedCellEditor*>())
            if (e->isVisible() && !e->finished) {
                e->setFocus();
                return e;
            }
        return nullptr;
    }

    QString aboutCodePage() {
        QString shown;
        AboutBox* about = ui(main()).frmAbout;
        // Armed before the menu is used: choosing About returns only after the box is closed,
        // which also keeps the reference to shown valid.
        whenVisible(about, [about, &shown] {
            shown = about->CodePageLab->text();
            about->DoneBtn->click();
        });
        chooseFromMenu(main()->menuBar(), ui(main()).About1);
        return shown;
    }

private slots:
    void init() {
        // A null array means LC_ALL was not set, and cleanup then removes it rather than leaving
        // it set to nothing.
        savedLocale_ = qgetenv("LC_ALL");
        setUpFolder();
    }
    void cleanup() {
        tearDownFolder();
        if (savedLocale_.isNull())
            qunsetenv("LC_ALL");
        else
            qputenv("LC_ALL", savedLocale_);
    }

    void textRoundTripsInTheSiteCodePage_data() {
        QTest::addColumn<QString>("regFileValue"); // empty: no setting
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("refused"); // a character this code page cannot hold
        // The locale here would give 1252, so 1251 shows that the setting outranks it.
        QTest::newRow("Russian, set in REGFILE.INI")
            << "1251"
            << "en_GB.UTF-8" << 1251 << QStringLiteral(u"Жук, кв. 3.2 — Ёлка") << QStringLiteral(u"Объект")
            << QStringLiteral(u"ש");
        QTest::newRow("Hebrew, from the locale") << ""
                                                 << "he_IL.UTF-8" << 1255 << QStringLiteral(u"שער ראשי 2")
                                                 << QStringLiteral(u"אתר") << QStringLiteral(u"Ж");
        // Letters at positions that the standard table leaves undefined: no other
        // reader could decode them.
        QTest::newRow("Hebrew refuses a letter at an undefined position")
            << "1255"
            << "en_GB.UTF-8" << 1255 << QStringLiteral(u"שער") << QStringLiteral(u"אתר")
            << QStringLiteral(u"ü");
        // ÿ is U+00FF and 0xFF is a gap in 1253, just as ü (U+00FC) meets the gap 0xFC in 1255 and
        // Ü (U+00DC) the gap 0xDC in 874. A codec that passed the number through as a byte would
        // wrongly accept them.
        QTest::newRow("Greek refuses y with diaeresis") << "1253"
                                                        << "en_GB.UTF-8" << 1253 << QStringLiteral(u"Πύλη Α")
                                                        << QStringLiteral(u"Κτίριο") << QStringLiteral(u"ÿ");
        QTest::newRow("Thai refuses capital U with diaeresis")
            << "874"
            << "en_GB.UTF-8" << 874 << QStringLiteral(u"ประตู 1") << QStringLiteral(u"อาคาร")
            << QStringLiteral(u"Ü");
        QTest::newRow("a setting that is no code page falls back to the locale")
            << "65001"
            << "ru_RU.UTF-8" << 1251 << QStringLiteral(u"Склад") << QStringLiteral(u"Склад")
            << QStringLiteral(u"ש");
    }
    void textRoundTripsInTheSiteCodePage() {
        QFETCH(QString, regFileValue);
        QFETCH(QString, locale);
        QFETCH(int, codePage);
        QFETCH(QString, description);
        QFETCH(QString, fileName);
        QFETCH(QString, refused);
        // Built from the number in the row, not from the program's choice, so the expected bytes
        // do not depend on what is tested.
        const AnsiCodec codec(codePage);
        qputenv("LC_ALL", locale.toLatin1());
        if (!regFileValue.isEmpty())
            writeAll(path(QStringLiteral("REGFILE.INI")),
                     "[Settings]\r\nCodePage=" + regFileValue.toLatin1() + "\r\n");
        QVERIFY(startLoggedIn());
        QCOMPARE(aboutCodePage(), QStringLiteral("Code page %1").arg(codePage));

        // Typed into the table: stored as the code page's bytes.
        BufferedCellEditor* editor = editDescription(4);
        QVERIFY(editor);
        typeText(editor, description);
        // Watching starts after the accepted text, so the one beep belongs to the refused
        // character.
        QSignalSpy beeped(ui(main()).DeviceTable, &TOvcTable::beeped);
        typeText(editor, refused);
        QCOMPARE(beeped.size(), 1);
        QCOMPARE(
            ui(main()).StatusBar->panelText(2),
            QStringLiteral(u"\"\u2068%1\u2069\" cannot be kept in code page %2.").arg(refused).arg(codePage));
        // Where ש is refused, the first letter of the message is Hebrew. The isolate marks U+2068
        // and U+2069 keep it from setting the direction of the English sentence.
        QVERIFY(!ui(main()).StatusBar->panelText(2).isRightToLeft());
        QCOMPARE(editor->text(), description);
        QTest::keyClick(editor, Qt::Key_Return);
        const QByteArray bytes = codec.encode(description);
        QVERIFY(!bytes.contains('?'));
        // One byte more than the text is compared, so the closing zero is checked along with it.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(main()->image().row(4).data() + CI::Description),
                            bytes.size() + 1),
                 bytes + '\0');

        // Saved, cleared, loaded: the description and the file name come back.
        const QString file = path(QStringLiteral("Config/") + fileName + QStringLiteral(".CYV"));
        answerFileDialog(file);
        QTest::mouseClick(ui(main()).btnSave, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(file));
        // Clearing the table first makes sure that the text found after the load came out of the
        // file.
        QTest::mouseClick(ui(main()).btnNew, Qt::LeftButton);
        QCOMPARE(main()->usersModel()->descriptionText(4), QString());
        answerFileDialog(file);
        QTest::mouseClick(ui(main()).btnLoad, Qt::LeftButton);
        QCOMPARE(main()->usersModel()->descriptionText(4), description);

        // The log keeps the file name in the same code page, and so does its export.
        const QByteArray logText =
            RawDeflate::inflate(readAll(path(QStringLiteral("VX3.LOG"))), 1 << 24).data;
        QVERIFY(logText.contains(codec.encode(fileName + QStringLiteral(".CYV"))));
        // Each file name has several letters outside ASCII, so a name that was lost would show as
        // at least two question marks in a row.
        QVERIFY(!logText.contains("??"));
        answerFileDialog(path(QStringLiteral("audit")));
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ExportSystemLog));
        const QByteArray exported = readAll(path(QStringLiteral("audit.LYV")));
        QVERIFY(exported.contains(codec.encode(fileName + QStringLiteral(".CYV"))));
        QVERIFY(!exported.contains("??"));
        QVERIFY(program_->systemLog->lines().join(u'\n').contains(fileName));
    }

    // A language whose texts the site's code page cannot hold: its log lines are
    // written in English, never as "?", and the log window says so.
    void logLinesKeepTheirTextInEveryLanguage_data() {
        QTest::addColumn<int>("lcid");
        QTest::newRow("Hebrew") << 1037;
        QTest::newRow("Russian") << 1049;
    }
    void logLinesKeepTheirTextInEveryLanguage() {
        QFETCH(int, lcid);
        qputenv("LC_ALL", "en_GB.UTF-8");
        shipLanguages();
        QVERIFY(startLoggedIn());
        // 1252 has neither Hebrew nor Cyrillic letters, which is what forces the log into English.
        QCOMPARE(AnsiCodec::site().codePage(), 1252);
        QVERIFY(chooseFromMenu(main()->menuBar(), languageItem(lcid)));

        const QString file = path(QStringLiteral("Config/site.CYV"));
        answerFileDialog(file);
        QTest::mouseClick(ui(main()).btnSave, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(file));

        // A translated caption, so the exit writes the translation back and logs it.
        ChangeTextDialog* d = program_->frmNewText;
        whenVisible(d, [d] {
            d->edtNewText->setText(d->edtNewText->text() + QStringLiteral("!"));
            d->btnOK->click();
        });
        QTest::mousePress(ui(main()).btnSave, Qt::RightButton, Qt::ShiftModifier, QPoint(3, 3));
        QTest::mouseRelease(ui(main()).btnSave, Qt::RightButton, Qt::ShiftModifier, QPoint(3, 3));

        QString noted;
        LogWindow* log = program_->frmLog;
        whenVisible(log, [log, &noted] {
            noted = log->StatusBar->panelText(1);
            log->btnClose->click();
        });
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ViewSystemLog));
        QVERIFY(!noted.isEmpty());
        // The expected note is taken from the message table, so it is compared in the language
        // chosen above.
        QCOMPARE(noted, program_->messages.MessageText(Msg::LogKeptInEnglish, {QStringLiteral("1252")}));

        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).Exit1));
        // The log is read only after the program is gone, so that the lines written at exit are in
        // it; pointers into the program are dead from here on.
        program_.reset();
        const QByteArray logText =
            RawDeflate::inflate(readAll(path(QStringLiteral("VX3.LOG"))), 1 << 24).data;
        QVERIFY2(logText.contains("Configuration File (" + QFile::encodeName(file) + ") Saved") ||
                     logText.contains("Configuration File (site.CYV) Saved"),
                 logText.constData());
        QVERIFY2(logText.contains(" - Translation Updated\r\n"), logText.constData());
        QVERIFY2(!logText.contains('?'), logText.constData());
    }

    // Login names and passwords are 8-bit text too: a character the code page
    // cannot hold is refused as it is typed, so no two passwords become equal.
    void loginTextsRefuseWhatTheCodePageCannotHold() {
        qputenv("LC_ALL", "en_GB.UTF-8");
        // Builds the program without running it, so the login handler can be armed before start()
        // opens the dialog.
        make();
        LoginDialog* d = program_->frmLogin;
        QString typedName;
        whenVisible(d, [d, &typedName] {
            d->edtLogin->setFocus();
            typeText(d->edtLogin, QStringLiteral(u"Жdodivev"));
            typedName = d->edtLogin->text();
            QTest::keyClick(d->edtLogin, Qt::Key_Return);
            typeText(d->edtPassword, QStringLiteral(u"womשbat"));
            QTest::keyClick(d->edtPassword, Qt::Key_Return);
            // A login that failed would leave the dialog open and start() waiting; this closes it,
            // and the checks below report the failure.
            if (d->isVisible())
                d->btnDone->click();
        });
        QVERIFY(program_->start());
        // Ж is refused and the field turns the rest into capitals.
        QCOMPARE(typedName, QStringLiteral("DODIVEV"));
        QCOMPARE(ui(main()).pnlLoggedIn->property("Caption").toString(), QStringLiteral("[SYSTEM]"));
    }
};

QTEST_MAIN(TestSiteCodePage)
#include "tst_site_code_page.moc"

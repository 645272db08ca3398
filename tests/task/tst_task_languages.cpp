// Translating inside the program and switching languages, as a translator does
// it; then the language files on disk.
#include "../support/main_window_parts.h"
#include "task_fixture.h"

#include "ansi_codec.h"
#include "change_text_dialog.h"
#include "language_switcher.h"
#include "log_window.h"
#include "menu_text_editor.h"
#include "message_editor.h"
#include "print_text_editor.h"
#include "radio_group_text_editor.h"
#include "tlistbox.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QStyle>

class TestTaskLanguages : public QObject, public TaskFixture {
    Q_OBJECT

    TMenuItem* languageItem(int lcid) const {
        for (QAction* a : ui(main()).Language1->subMenu()->actions())
            if (static_cast<TMenuItem*>(a)->Tag == lcid)
                return static_cast<TMenuItem*>(a);
        return nullptr;
    }
    // Shift + right button on `control`; `act` works in the Change Text dialog.
    void changeText(QWidget* control, const std::function<void(ChangeTextDialog*)>& act) {
        ChangeTextDialog* d = program_->frmNewText;
        bool opened = false;
        QPointer<QTimer> poll = whenVisible(d, [d, act, &opened] {
            opened = true;
            act(d);
            if (d->isVisible())
                QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        const QPoint at(control->width() / 2, control->height() / 2);
        QTest::mousePress(control, Qt::RightButton, Qt::ShiftModifier, at);
        QTest::mouseRelease(control, Qt::RightButton, Qt::ShiftModifier, at);
        delete poll;
        QVERIFY(opened);
    }
    static void replaceText(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void clickEntry(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    // What differs between two versions of a language file, as "+ line" and "- line".
    static QStringList changedLines(const QByteArray& before, const QByteArray& now, int codePage) {
        const AnsiCodec codec(codePage);
        const QList<QByteArray> a = before.split('\n');
        const QList<QByteArray> b = now.split('\n');
        QStringList out;
        for (const QByteArray& line : b)
            if (!a.contains(line))
                out << QStringLiteral("+ ") + codec.decode(line.trimmed());
        for (const QByteArray& line : a)
            if (!b.contains(line))
                out << QStringLiteral("- ") + codec.decode(line.trimmed());
        out.sort();
        return out;
    }
    QByteArray shipped(const QString& name) const {
        QFile f(QDir(QStringLiteral(VX3_LANG_DIR)).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // A user who never chose a source: the link's default is the modem, whose
    // Start and Stop read "Dial" and "Hangup".
    void init() { setUpSite(false); }
    void cleanup() { finishSite(); }

    // In German: a caption and hint, an entry of the message table and a menu
    // text, then Exit. Only those keys differ on disk; what the program sets
    // itself (Start and Stop for a modem) never becomes a translation.
    void translateThenExitChangesOnlyWhatWasEdited() {
        QVERIFY(startAs());
        MainWindow* m = main();
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1031)));

        QString editorTitles;
        changeText(ui(m).btnNew, [&](ChangeTextDialog* d) {
            editorTitles += d->windowTitle();
            replaceText(d->edtNewText, QStringLiteral("Neues Bild"));
            replaceText(d->edtNewHint, QStringLiteral("Ein leeres Bild"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QCOMPARE(ui(m).btnNew->text(), QStringLiteral("Neues Bild"));
        // After a text edit Start reads as the program sets it for a modem.
        QCOMPARE(ui(m).btnStart->text(), program_->messages.MessageText(Msg::DialWord));

        changeText(ui(m).btnNew, [&](ChangeTextDialog* d) {
            MessageEditor* list = program_->frmIList;
            whenVisible(list, [&, list] {
                editorTitles += u'|' + list->windowTitle();
                clickEntry(list->List, 98);
                replaceText(list->edtDescription, QStringLiteral("Angemeldet (Test)"));
                QTest::mouseClick(list->btnUpdate, Qt::LeftButton);
                QTest::mouseClick(list->btnDone, Qt::LeftButton);
            });
            QTest::mouseClick(d->btnInternalStrings, Qt::LeftButton);
            MenuTextEditor* menus = program_->frmMenuText;
            whenVisible(menus, [&, menus] {
                editorTitles += u'|' + menus->windowTitle();
                clickEntry(menus->ListBox, 0);
                replaceText(menus->edtDescription, QStringLiteral("&Akte"));
                QTest::mouseClick(menus->btnUpdate, Qt::LeftButton);
                QTest::mouseClick(menus->btnClose, Qt::LeftButton);
            });
            QTest::mouseClick(d->btnMainMenu, Qt::LeftButton);
            PrintTextEditor* print = program_->APrint;
            whenVisible(print, [&, print] {
                editorTitles += u'|' + print->windowTitle() + u'|' + print->PageControl1->tabText(0);
                QTest::mouseClick(print->btnClose, Qt::LeftButton);
            });
            QTest::mouseClick(d->btnPrintStrings, Qt::LeftButton);
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QCOMPARE(ui(m).File1->text(), QStringLiteral("&Akte"));
        // The translation windows speak the language in use.
        for (const char* english : {"Change Text", "Internal Strings", "Main Menu Text", "APrint", "Misc"})
            QVERIFY2(!editorTitles.split(u'|').contains(QLatin1String(english)), qPrintable(editorTitles));

        exitProgram();
        QCOMPARE(changedLines(shipped(QStringLiteral("DEU.INI")), fileBytes(QStringLiteral("DEU.INI")), 1252),
                 (QStringList{
                     QStringLiteral("+ File1.Caption=&Akte"), QStringLiteral("+ Item98=Angemeldet (Test)"),
                     QStringLiteral("+ btnNew.Caption=Neues Bild"), QStringLiteral("- File1.Caption=&Datei"),
                     QStringLiteral("- Item98=") + fileTextOf(shipped(QStringLiteral("DEU.INI")), "Item98"),
                     QStringLiteral("- btnNew.Caption=") +
                         fileTextOf(shipped(QStringLiteral("DEU.INI")), "btnNew.Caption")}));
        const QStringList hints =
            changedLines(shipped(QStringLiteral("DEU-H.INI")), fileBytes(QStringLiteral("DEU-H.INI")), 1252);
        QVERIFY2(hints.contains(QStringLiteral("+ btnNew.Hint=Ein leeres Bild")),
                 qPrintable(hints.join(u'\n')));
        QCOMPARE(hints.size(), 2);
        for (const char* other : {"DEU-P.INI", "ENG.INI", "ENG-H.INI", "FRA.INI", "HEB.INI", "RUS.INI"})
            QCOMPARE(fileBytes(QLatin1String(other)), shipped(QLatin1String(other)));
    }

    // Switching through every shipped language and Exit leave every shipped file as it was.
    void everyLanguageThenExitLeavesTheFilesAsShipped() {
        QVERIFY(startAs());
        MainWindow* m = main();
        for (int lcid : {1031, 1036, 1049, 1037, 2057})
            QVERIFY(chooseFromMenu(m->menuBar(), languageItem(lcid)));
        exitProgram();
        const QDir lang(QStringLiteral(VX3_LANG_DIR));
        for (const QString& name : lang.entryList({QStringLiteral("*.INI")}, QDir::Files))
            QVERIFY2(fileBytes(name) == shipped(name), qPrintable(name + QStringLiteral(" changed")));
    }

    // A character the language's code page cannot hold is refused as it is
    // typed in Change Text, never stored as "?".
    void changeTextRefusesWhatTheCodePageCannotHold() {
        QVERIFY(startAs());
        MainWindow* m = main();
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1031)));
        changeText(ui(m).btnSave, [](ChangeTextDialog* d) {
            replaceText(d->edtNewText, QStringLiteral("Sp"));
            // A Cyrillic letter, as a keyboard layout types it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(u"\u0416"));
            QApplication::sendEvent(d->edtNewText, &press);
            QTest::keyClicks(d->edtNewText, QStringLiteral("eichern"));
            QCOMPARE(d->edtNewText->text(), QStringLiteral("Speichern"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QCOMPARE(ui(m).btnSave->text(), QStringLiteral("Speichern"));
        exitProgram();
        QVERIFY(!fileBytes(QStringLiteral("DEU.INI")).contains("btnSave.Caption=Sp?eichern"));
    }

    // In Hebrew the log window reads right to left, its size panel too.
    void hebrewLogWindowIsMirrored() {
        QVERIFY(startAs());
        MainWindow* m = main();
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1037)));
        LogWindow* log = program_->frmLog;
        bool mirrored = false;
        whenVisible(log, [log, &mirrored] {
            QLabel* size = log->StatusBar->findChild<QLabel*>();
            // The number is drawn at the right, where a right-to-left reader starts.
            int firstInk = -1;
            if (size) {
                const QImage drawn = size->grab().toImage();
                const QRgb background = drawn.pixel(drawn.width() / 2, drawn.height() / 2);
                for (int x = 2; x < drawn.width() - 2 && firstInk < 0; ++x)
                    for (int y = 3; y < drawn.height() - 3; ++y)
                        if (drawn.pixel(x, y) != background && qGray(drawn.pixel(x, y)) < 128) {
                            firstInk = x;
                            break;
                        }
            }
            mirrored = log->isRightToLeft() && firstInk > size->width() / 2;
            if (!qEnvironmentVariableIsEmpty("VX3_SCREENSHOT_DIR"))
                log->grab().save(QDir(qEnvironmentVariable("VX3_SCREENSHOT_DIR"))
                                     .filePath(QStringLiteral("log-window-hebrew.png")));
            QTest::mouseClick(log->btnClose, Qt::LeftButton);
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).ViewSystemLog));
        QVERIFY(mirrored);
    }

private:
    static QString fileTextOf(const QByteArray& file, const char* key) {
        const QByteArray prefix = QByteArray(key) + '=';
        for (const QByteArray& line : file.split('\n'))
            if (line.startsWith(prefix))
                return AnsiCodec(1252).decode(line.mid(prefix.size()).trimmed());
        return {};
    }
};

QTEST_MAIN(TestTaskLanguages)
#include "tst_task_languages.moc"

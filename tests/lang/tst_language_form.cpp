/*
 * Tests language switching on a cut-down main window, with language files in a temporary folder.
 * Most tests write or copy a set of .INI files, build a Window, call start() with a chosen system
 * identifier, then switch with ChangeLanguage and compare menu, captions, fonts and the bytes on
 * disk. The Window wires a LanguageSwitcher to its widgets and stores and records status texts and
 * message boxes in lists, so a test can read them afterwards. The font tests skip start() and set
 * the current identifier directly.
 */
#include "../support/file_bytes.h"
#include "ansi_codec.h"
#include "component_state.h"
#include "language_switcher.h"
#include "language_table.h"
#include "system_language.h"
#include "tedit.h"
#include "text_stores.h"
#include "tlabel.h"
#include "tmenuitem.h"

#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Tests also use these bytes as the expected content of files the switcher wrote, so key order and
// the CRLF line ends matter here.
QByteArray header(int lcid, const QByteArray& name, const QByteArray& code) {
    return "[LANGUAGE]\r\nLCID=" + QByteArray::number(lcid) + "\r\nLong=" + name + "\r\nShort=" + code +
           "\r\n";
}

// A language set whose captions file names the exit button.
void writeLanguage(const QDir& dir, const QString& code, int lcid, const QByteArray& name,
                   const QByteArray& exitCaption) {
    const QByteArray head = header(lcid, name, code.toLatin1());
    writeAll(dir.filePath(code + QStringLiteral(".INI")),
             head + "[TMainForm]\r\nbtnExit.Caption=" + exitCaption + "\r\n");
    // The hint is the caption plus an exclamation mark, so "Beenden" gives "Beenden!". The
    // captions and hints files of one language therefore never have equal content.
    writeAll(dir.filePath(code + QStringLiteral("-H.INI")),
             head + "[TMainForm]\r\nbtnExit.Hint=" + exitCaption + "!\r\n");
    writeAll(dir.filePath(code + QStringLiteral("-P.INI")), head);
}

// The main window's parts that the language operations reach, and nothing else.
struct Window {
    // The lambdas below capture this, so the Window has to stay at its address for as long as the
    // switcher can call back.
    explicit Window(const QString& folder) : dmod(folder) {
        // The object name equals the section name that writeLanguage puts in the files and the
        // name handed to both ComponentState objects.
        form.setObjectName(QStringLiteral("TMainForm"));
        Language1 = new TMenuItem(QStringLiteral("Language1"), QStringLiteral("&Language"), &form);
        Language1->subMenu();
        // The menu starts hidden, and the title depends on that: startLanguageFromTheSystem
        // expects "VX3" while it is hidden and "VX3 [DEU]" after a change with it visible.
        Language1->setVisible(false);
        edtINIFile = new TEdit(QStringLiteral("edtINIFile"), &form, QStringLiteral("edtINIFile"));
        edtHINTFile = new TEdit(QStringLiteral("edtHINTFile"), &form, QStringLiteral("edtHINTFile"));
        edtPRINTFile = new TEdit(QStringLiteral("edtPRINTFile"), &form, QStringLiteral("edtPRINTFile"));
        lblLocaleID = new TLabel(QStringLiteral("lblLocaleID"), &form, QStringLiteral("lblLocaleID"));
        btnExit = new TLabel(QStringLiteral("btnExit"), &form, QStringLiteral("Exit"));
        // The stores begin on the working files, whose base name VX3 is also passed to attach and
        // ScanLanguages. A later language change moves them to files such as DEU.INI.
        dmod.captions.setFileName(QStringLiteral("VX3"));
        dmod.hints.setFileName(QStringLiteral("VX3-H"));
        dmod.printTexts.setFileName(QStringLiteral("VX3-P"));
        comps = new ComponentState(&form, dmod.captions, QStringLiteral("TMainForm"),
                                   {QStringLiteral("btnExit.Caption")});
        hints = new ComponentState(&form, dmod.hints, QStringLiteral("TMainForm"),
                                   {QStringLiteral("btnExit.Hint")});
        // Messages come back as their number, so a test can check for "message 50" without
        // depending on any wording.
        language = std::make_unique<LanguageSwitcher>(
            dmod, [](Msg::Id n) { return QStringLiteral("message %1").arg(int(n)); });
        language->attach({&form,
                          Language1,
                          edtINIFile,
                          edtHINTFile,
                          edtPRINTFile,
                          lblLocaleID,
                          comps,
                          hints,
                          QStringLiteral("VX3"),
                          [this](const QString& t) { status << t; },
                          [this](TMenuItem* item) { language->ChangeLanguage(item->Tag); },
                          {}},
                         nullptr);
        // A message box becomes a "caption: text" entry in boxes, so no dialog waits for a click
        // during the run.
        language->plainMessage = [this](const QString& text, const QString& caption) {
            boxes << caption + QStringLiteral(": ") + text;
        };
        // The font tests expect this 11 as the point size for every kind except the splash text,
        // which is 20.
        language->BaseFontSize = 11;
    }

    // Renders each entry as object name, text and Tag, for example "DEU0 German 1031". The cast is
    // unchecked, so the submenu may hold only TMenuItem actions.
    QStringList menu() const {
        QStringList out;
        for (QAction* a : Language1->subMenu()->actions()) {
            auto* item = static_cast<TMenuItem*>(a);
            out << QStringLiteral("%1 %2 %3").arg(item->objectName(), item->text()).arg(item->Tag);
        }
        return out;
    }

    // The system identifier is replaced before the two calls, so the locale of the machine running
    // the test cannot influence the start language or the menu.
    void start(int32_t systemLcid) {
        language->systemDefaultLcid = [systemLcid] { return systemLcid; };
        language->FormCreate();
        language->ScanLanguages(QStringLiteral("VX3"));
    }

    // Members are destroyed in reverse order, so the switcher goes before the stores and the form
    // it was given. Keep form and dmod declared ahead of language.
    QWidget form;
    TextStores dmod;
    TMenuItem* Language1;
    TEdit* edtINIFile;
    TEdit* edtHINTFile;
    TEdit* edtPRINTFile;
    TLabel* lblLocaleID;
    TLabel* btnExit;
    ComponentState* comps;
    ComponentState* hints;
    std::unique_ptr<LanguageSwitcher> language;
    // Texts are kept in the order they arrive, so last() is what the status panel would be
    // showing.
    QStringList status;
    QStringList boxes;
};

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every row begins
// with an empty folder of its own.
class TestLanguageForm : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    // The directory the program started in. cleanup returns to it, so the temporary folder is no
    // longer current when it is deleted.
    QString home_;

    QDir dir() const { return QDir(dir_->path()); }
    QString path(const QString& name) const { return dir_->filePath(name); }

private slots:
    void initTestCase() { home_ = QDir::currentPath(); }
    void init() {
        // Assigning the new folder deletes the previous one with its files. Making it current lets
        // relative names such as .\ENG.INI refer to this test's folder.
        dir_ = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir_->path());
    }
    void cleanup() { QDir::setCurrent(home_); }

    // The digit in an expected entry is its place in the order of codes, not in the order of
    // writing: ENG and DEU give DEU0 and ENG1. VX3 also has three letters and a valid identifier,
    // yet must not be listed because it is the working file.
    void scanListsLanguageFilesOnly_data() {
        QTest::addColumn<QStringList>("files"); // CODE:LCID
        QTest::addColumn<QStringList>("menu");
        QTest::newRow("ENG, DEU and the working file")
            << QStringList{QStringLiteral("ENG:2057"), QStringLiteral("DEU:1031"), QStringLiteral("VX3:2057")}
            << QStringList{QStringLiteral("DEU0 German 1031"), QStringLiteral("ENG1 English 2057")};
        QTest::newRow("four-letter base name is no language")
            << QStringList{QStringLiteral("ENGL:2057"), QStringLiteral("FRA:1036")}
            << QStringList{QStringLiteral("FRA0 French 1036")};
        // Entries are told apart by file, not by identifier, so both files with 1031 stay in the
        // menu.
        QTest::newRow("one identifier, two files")
            << QStringList{QStringLiteral("DEU:1031"), QStringLiteral("DES:1031")}
            << QStringList{QStringLiteral("DES0 German 1031"), QStringLiteral("DEU1 German 1031")};
        // A file with identifier 0 is left out and uses up no number, so English still becomes
        // ENG0.
        QTest::newRow("no identifier") << QStringList{QStringLiteral("XYZ:0"), QStringLiteral("ENG:2057")}
                                       << QStringList{QStringLiteral("ENG0 English 2057")};
    }
    void scanListsLanguageFilesOnly() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, menu);
        const QMap<int, QByteArray> names = {
            {2057, "English"}, {1031, "German"}, {1036, "French"}, {0, "None"}};
        for (const QString& f : files) {
            const QString code = f.section(u':', 0, 0);
            const int lcid = f.section(u':', 1).toInt();
            // This also writes the -H and -P files, which must add no entries of their own. The
            // name goes into the Long line, which is where the menu text comes from: the entry
            // reads "German", although the table's own name for 1031 is "German Standard".
            writeLanguage(dir(), code, lcid, names.value(lcid), "x");
        }
        Window w(dir_->path());
        // No row has a file for 1033, so the expected menu does not rest on a match with the
        // system language.
        w.start(1033);
        QCOMPARE(w.menu(), menu);
        QCOMPARE(w.language->LanguageCount, menu.size());
        QVERIFY(w.status.contains(QStringLiteral("ENG-H.INI")) == false);
        QCOMPARE(w.status.last(), QString()); // the scan clears the panel when done
    }

    // With no language files at all, the system's 1031 cannot be honoured. The start falls back to
    // English 2057 and creates three working files that hold nothing but the header.
    void emptyFolderGetsEnglishWorkingFiles() {
        Window w(dir_->path());
        w.start(1031);
        QVERIFY(w.menu().isEmpty());
        for (const char* name : {"VX3.INI", "VX3-H.INI", "VX3-P.INI"})
            QCOMPARE(readAll(path(QString::fromLatin1(name))), header(2057, "English", "ENG"));
        QCOMPARE(w.language->CurrentLcid, 2057);
        QCOMPARE(w.language->CurrentShortCode, QStringLiteral("ENG"));
        // The edit box names the language's own file, not the working file, even though this test
        // never wrote an ENG.INI.
        QCOMPARE(w.edtINIFile->text(), QStringLiteral(".\\ENG.INI"));
    }

    void startLanguageFromTheSystem() {
        writeLanguage(dir(), QStringLiteral("ENG"), 2057, "English", "Exit");
        writeLanguage(dir(), QStringLiteral("DEU"), 1031, "Deutsch", "Beenden");
        // Takes the font of a form whose language was never started, for the comparison at the
        // end. The lambda destroys the probe before the first real window is built.
        const QFont before = [] {
            Window probe(QDir::tempPath());
            return probe.form.font();
        }();
        {
            Window w(dir_->path());
            // The working files are compared with the German ones before ChangeLanguage is called,
            // because that call rewrites the header in DEU.INI and the two would then differ.
            w.start(1031);
            // The working files are copies of the German ones; the caption has no code while the menu is
            // hidden.
            QCOMPARE(readAll(path(QStringLiteral("VX3.INI"))), readAll(path(QStringLiteral("DEU.INI"))));
            QCOMPARE(readAll(path(QStringLiteral("VX3-H.INI"))), readAll(path(QStringLiteral("DEU-H.INI"))));
            QCOMPARE(w.form.windowTitle(), QStringLiteral("VX3"));
            QCOMPARE(w.form.font().family(), QStringLiteral("Arial"));
            QCOMPARE(w.form.font().pointSize(), 11);
            QCOMPARE(LanguageSwitcher::charsetOf(&w.form), 1);
            QCOMPARE(w.lblLocaleID->text(), QStringLiteral("1031"));
            // The first selection does not switch the stores.
            QCOMPARE(QFileInfo(w.dmod.captions.fileName()).fileName(), QStringLiteral("VX3.INI"));

            // Later, with the menu visible, a change goes to the German files themselves.
            w.Language1->setVisible(true);
            // Unlike the selection at start, this change points the stores at DEU.INI, so the
            // caption is now read from there and the header is written there.
            w.language->ChangeLanguage(1031);
            QCOMPARE(w.form.windowTitle(), QStringLiteral("VX3 [DEU]"));
            QCOMPARE(QFileInfo(w.dmod.captions.fileName()).fileName(), QStringLiteral("DEU.INI"));
            QCOMPARE(w.btnExit->text(), QStringLiteral("Beenden"));
            QCOMPARE(w.status.last(), QStringLiteral("message 50"));
            // The table's header replaces the file's own name.
            QVERIFY(readAll(path(QStringLiteral("DEU.INI"))).contains("Long=German Standard\r\n"));
            QVERIFY(readAll(path(QStringLiteral("DEU-P.INI"))).contains("Short=DEU\r\n"));
        }
        {
            // The folder still holds the working files of the first window, last checked as German
            // copies. They must not decide the start: without files for 1053 the choice is
            // English, and English leaves the form's font as it was.
            Window w(dir_->path());
            w.start(1053); // Swedish: no files
            QCOMPARE(w.language->CurrentLcid, 2057);
            QCOMPARE(w.edtHINTFile->text(), QStringLiteral(".\\ENG-H.INI"));
            QCOMPARE(w.form.font(), before);
        }
    }

    // For 1279 there is no table header to put in place of the file's own, so Long=Klingon has to
    // survive the switch, where a German file gets the table's name. The second scan must still
    // list it, as TLH1 after ENG0.
    void languageWithoutTableRowStaysListed() {
        writeLanguage(dir(), QStringLiteral("ENG"), 2057, "English", "Exit");
        writeLanguage(dir(), QStringLiteral("TLH"), 1279, "Klingon", "Qagh");
        Window w(dir_->path());
        w.start(2057);
        w.language->ChangeLanguage(1279);
        QCOMPARE(w.btnExit->text(), QStringLiteral("Qagh"));
        QVERIFY(readAll(path(QStringLiteral("TLH.INI"))).startsWith(header(1279, "Klingon", "TLH")));
        w.language->ScanLanguages(QStringLiteral("VX3"));
        QVERIFY(w.menu().contains(QStringLiteral("TLH1 Klingon 1279")));
    }

    // The file begins with "Long=Francais". Finding the table's "French (Standard)" in it
    // afterwards proves that the header was written despite the missing write permission.
    void readOnlyLanguageFileIsMadeWritable() {
        writeLanguage(dir(), QStringLiteral("ENG"), 2057, "English", "Exit");
        writeLanguage(dir(), QStringLiteral("FRA"), 1036, "Francais", "Quitter");
        QFile::setPermissions(path(QStringLiteral("FRA.INI")), QFile::ReadOwner);
        Window w(dir_->path());
        w.start(2057);
        w.language->ChangeLanguage(1036);
        QVERIFY(readAll(path(QStringLiteral("FRA.INI"))).contains("Long=French (Standard)"));
    }

    void languageFont_data() {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("controlFace");
        QTest::addColumn<int>("controlSize");
        QTest::addColumn<int>("charset");
        QTest::addColumn<bool>("formFace"); // the form gets face and size too
        QTest::newRow("Hebrew button")
            << 1037 << int(LanguageSwitcher::Button) << "Arial Black" << 11 << 177 << false;
        QTest::newRow("Hebrew combo box")
            << 1037 << int(LanguageSwitcher::ComboBox) << "Arial Black" << 11 << 177 << false;
        // 3073 has no row in the language table, yet the Arabic face and charset are still
        // expected.
        QTest::newRow("Arabic edit box")
            << 3073 << int(LanguageSwitcher::EditBox) << "Arial Black" << 11 << 178 << false;
        QTest::newRow("Greek button")
            << 1032 << int(LanguageSwitcher::Button) << "Arial" << 11 << 161 << true;
        QTest::newRow("Russian form") << 1049 << int(LanguageSwitcher::Form) << "Arial" << 11 << 204 << true;
        QTest::newRow("Thai button") << 1054 << int(LanguageSwitcher::Button) << "Tahoma" << 11 << 222
                                     << false;
        // The button changes to Arial while the form keeps its face; only its charset follows.
        QTest::newRow("other button") << 1031 << int(LanguageSwitcher::Button) << "Arial" << 11 << 1 << false;
        // Splash text takes Arial where a Hebrew button takes Arial Black, and its size of 20 does
        // not follow BaseFontSize.
        QTest::newRow("splash text, Hebrew")
            << 1037 << int(LanguageSwitcher::SplashText) << "Arial" << 20 << 177 << false;
        QTest::newRow("splash text, Thai")
            << 1054 << int(LanguageSwitcher::SplashText) << "Tahoma" << 20 << 222 << false;
    }
    void languageFont() {
        QFETCH(int, lcid);
        QFETCH(int, kind);
        QFETCH(QString, controlFace);
        QFETCH(int, controlSize);
        QFETCH(int, charset);
        QFETCH(bool, formFace);
        Window w(dir_->path());
        // Set directly, without start(), so the result depends on the identifier and the kind
        // alone and no files are needed.
        w.language->CurrentLcid = lcid;
        QWidget dialog;
        // No row expects Courier or size 7, so both a font that was wrongly changed and one that
        // was wrongly left alone show up.
        dialog.setFont(QFont(QStringLiteral("Courier"), 7));
        auto* control = new QPushButton(&dialog);
        // The target is a push button even for the combo box, edit box and splash rows: the kind
        // argument selects the font, not the widget's class.
        QWidget* target = kind == LanguageSwitcher::Form ? &dialog : control;
        w.language->ApplyLanguageFont(&dialog, target, kind);
        QCOMPARE(target->font().family(), controlFace);
        QCOMPARE(target->font().pointSize(), controlSize);
        QCOMPARE(LanguageSwitcher::charsetOf(target), charset);
        // Direction belongs to the whole application, never to one control.
        QVERIFY(!target->testAttribute(Qt::WA_SetLayoutDirection));
        // Apart from splash text, the form takes the charset even when its face stays. For the
        // Form kind the target is the dialog itself, whose face was compared above, so formFace is
        // not consulted.
        if (kind != LanguageSwitcher::SplashText) {
            QCOMPARE(LanguageSwitcher::charsetOf(&dialog), charset);
            if (kind != LanguageSwitcher::Form)
                QCOMPARE(dialog.font().family() == QLatin1String("Arial"), formFace);
        } else {
            QCOMPARE(dialog.font().family(), QStringLiteral("Courier")); // the form is not touched
        }
        QVERIFY(w.boxes.isEmpty());
    }

    // The dialog is passed as both form and target, so one font comparison shows that neither was
    // touched. A kind the switcher does not know gives exactly one message.
    void unknownFontKindIsReported() {
        Window w(dir_->path());
        QWidget dialog;
        const QFont before = dialog.font();
        w.language->ApplyLanguageFont(&dialog, &dialog, 3);
        QCOMPARE(w.boxes, QStringList{QStringLiteral("OOPS: Language Switch Error")});
        QCOMPARE(dialog.font(), before);
    }

    // An identifier holds the language in its low ten bits and the region above them: German is 1
    // * 1024 + 7 = 1031, Swiss German 2 * 1024 + 7 = 2055. Austrian German is expected to share
    // 1031, and a language without a row yields 1033, the same as US English.
    void systemLocaleToIdentifier_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("lcid");
        QTest::newRow("US English") << "en_US" << 1033;
        QTest::newRow("British English") << "en_GB" << 2057;
        QTest::newRow("German") << "de_DE" << 1031;
        QTest::newRow("Austrian German") << "de_AT" << 1031;
        QTest::newRow("Swiss German") << "de_CH" << 2055;
        QTest::newRow("Belgian French") << "fr_BE" << 2060;
        QTest::newRow("Hebrew") << "he_IL" << 1037;
        QTest::newRow("Russian") << "ru_RU" << 1049;
        QTest::newRow("Brazilian Portuguese") << "pt_BR" << 1046;
        QTest::newRow("Mexican Spanish") << "es_MX" << 2058;
        QTest::newRow("Spanish") << "es_ES" << 3082;
        QTest::newRow("Japanese, no row") << "ja_JP" << 1033;
    }
    void systemLocaleToIdentifier() {
        QFETCH(QString, locale);
        QFETCH(int, lcid);
        QCOMPARE(SystemLanguage::lcidFor(QLocale(locale)), lcid);
    }

    // Shipped translations in 8-bit code pages: switching to them and writing
    // the texts back changes no byte; an edited text is written in the code page.
    void shippedCodePagesSurviveReadEditSave_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("lcid");
        // Has to be the shipped exit caption plus one character, because the test expects the
        // saved file to grow by exactly one byte.
        QTest::addColumn<QString>("edited");
        QTest::addColumn<int>("codePage");
        QTest::newRow("Russian") << "RUS" << 1049 << QStringLiteral(u"Выход!") << 1251;
        QTest::newRow("Hebrew") << "HEB" << 1037 << QStringLiteral(u"יציאה!") << 1255;
    }
    void shippedCodePagesSurviveReadEditSave() {
        QFETCH(QString, code);
        QFETCH(int, lcid);
        QFETCH(QString, edited);
        QFETCH(int, codePage);
        // The files are copied into the temporary folder first, so switching and saving never
        // write to the shipped ones.
        const QDir shipped(QStringLiteral(VX3_LANG_DIR));
        for (const QString& name : shipped.entryList({QStringLiteral("*.INI")}, QDir::Files))
            QFile::copy(shipped.filePath(name), path(name));
        // QFile::copy carries the permissions over, so copies of read-only files would be
        // read-only as well. This makes them writable before the test begins.
        for (const QString& name : dir().entryList({QStringLiteral("*.INI")}))
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
        // Read before the window starts, so the comparison covers whatever the start, the switch
        // and the save write, the header included.
        const QByteArray original = readAll(path(code + QStringLiteral(".INI")));
        const QByteArray originalHints = readAll(path(code + QStringLiteral("-H.INI")));

        Window w(dir_->path());
        w.start(2057);
        w.language->ChangeLanguage(lcid);
        const QString exitText = w.btnExit->text();
        // The Cyrillic letter at U+0412 is byte C2 in code page 1251; read as Western text it
        // would become U+00C2 and fail here. Hebrew letters also lie above 0x400.
        QVERIFY(exitText.at(0).unicode() > 0x400); // read in the file's code page
        w.language->SaveTextStates();
        QCOMPARE(readAll(path(code + QStringLiteral(".INI"))), original);
        QCOMPARE(readAll(path(code + QStringLiteral("-H.INI"))), originalHints);

        w.btnExit->setText(edited);
        w.language->SaveTextStates();
        const QByteArray after = readAll(path(code + QStringLiteral(".INI")));
        const QByteArray expected = "btnExit.Caption=" + AnsiCodec(codePage).encode(edited) + "\r\n";
        QVERIFY(after.contains(expected));
        // Letters that the code page could not hold would be written as question marks, and the
        // caption would then end in "?!".
        QVERIFY(!after.contains("?!"));
        QCOMPARE(after.size(), original.size() + 1); // one character more, nothing else moved

        // Back to English and again: the edit is read back as it was typed.
        w.language->ChangeLanguage(2057);
        // The button now shows the English caption, so the match after switching back cannot come
        // from text left on the widget.
        QCOMPARE(w.btnExit->text(), QStringLiteral("Exit"));
        w.language->ChangeLanguage(lcid);
        QCOMPARE(w.btnExit->text(), edited);
    }
};

// Widgets need the QApplication that this macro creates. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLanguageForm)
#include "tst_language_form.moc"

/*
 * Drives the program as a translator would and checks the ways a text can be edited or change its
 * language: the Change Text dialog, the message, menu and radio group editors, and the Language
 * menu. A test puts language files into a scratch folder, starts the program, arms a handler for
 * the dialog to come, triggers it, and then compares the windows with the files. Edited texts stay
 * in memory until the program ends, so checks of file content often come after an exit and
 * program_.reset(). The last tests walk through whole windows in several languages to check
 * direction, space and leftover English.
 */
#include "../support/file_bytes.h"
#include "../support/main_window_parts.h"
#include "../support/menu_click.h"
#include "about_box.h"
#include "change_text_dialog.h"
#include "language_switcher.h"
#include "log_window.h"
#include "login_dialog.h"
#include "menu_text_editor.h"
#include "message_editor.h"
#include "password_manager.h"
#include "port_dialog.h"
#include "print_text_editor.h"
#include "program_fixture.h"
#include "program_message_box.h"
#include "radio_group_text_editor.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tcombobox.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tlistbox.h"
#include "tmenuitem.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tpagecontrol.h"
#include "tpanel.h"
#include "tradiogroup.h"
#include "tspeedbutton.h"
#include "ttabsheet.h"
#include "users_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

namespace {

// What the Change Text dialog offered when it opened.
struct Offer {
    // Stays false when the dialog never opened; the other fields then hold only their defaults.
    bool shown = false;
    QString name, text, hint;
    bool textEnabled = false, hintEnabled = false;
};

} // namespace

class TestTranslationTools : public QObject, protected ProgramFixture {
    Q_OBJECT

    // Shift + right button on `control`; `act` runs in the open dialog.
    Offer translatorClick(QWidget* control, const std::function<void(ChangeTextDialog*)>& act = {},
                          QPoint at = QPoint(3, 3), Qt::KeyboardModifiers keys = Qt::ShiftModifier) {
        // The handler writes into this local and calls act through references, so it must not fire
        // after the return; that is why the timer is deleted below. The dialog opens and closes
        // within the mouse events, which makes the offer complete as soon as they are over.
        Offer offer;
        ChangeTextDialog* d = program_->frmNewText;
        // A dialog that opens where it should not is closed again, so the
        // test fails instead of waiting in it for ever.
        QPointer<QTimer> poll = whenVisible(d, [&, d] {
            offer = {true,
                     d->Panel1->caption(),
                     d->edtNewText->text(),
                     d->edtNewHint->text(),
                     d->edtNewText->isEnabled(),
                     d->edtNewHint->isEnabled()};
            if (act)
                act(d);
            // act may already have closed the dialog with OK or Select; if not, Cancel ends it so
            // the mouse event can return.
            if (d->isVisible())
                d->btnCancel->click();
        });
        QTest::mousePress(control, Qt::RightButton, keys, at);
        QTest::mouseRelease(control, Qt::RightButton, keys, at);
        if (!offer.shown)
            QTest::qWait(50); // a dialog that should not open has had its chance
        delete poll;          // it must not answer a later click into this frame
        return offer;
    }

private slots:
    // A fresh folder for each test: several tests damage or rewrite language files, and none of
    // that may reach the next one.
    void init() { setUpFolder(); }
    void cleanup() { tearDownFolder(); }

    void onlyTranslatorsOpenTheEditor() {
        // make() only builds the program, without a login; startLoggedIn() below also signs an
        // operator in.
        make();
        Offer offer = translatorClick(ui(program_->mainForm).btnUpload);
        QVERIFY(!offer.shown); // nobody logged in: no right to translate
        program_.reset();

        QVERIFY(startLoggedIn());
        offer = translatorClick(ui(program_->mainForm).btnUpload);
        QVERIFY(offer.shown);
        QCOMPARE(offer.name, QStringLiteral("btnUpload"));
        QCOMPARE(offer.text, QStringLiteral("VX3 >> PC"));
        QCOMPARE(offer.hint, QStringLiteral("Load Configuration from Controller"));
        QVERIFY(offer.textEnabled && offer.hintEnabled);
        // A plain right click is nobody's business.
        offer = translatorClick(ui(program_->mainForm).btnUpload, {}, QPoint(3, 3), Qt::NoModifier);
        QVERIFY(!offer.shown);
    }

    void whatEachKindOffers_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("caption");
        QTest::addColumn<bool>("hint");
        QTest::newRow("group box: caption only") << "GroupBox1" << true << false;
        QTest::newRow("entry field: hint only") << "edtInstaller" << false << true;
        QTest::newRow("label: caption only") << "Label8" << true << false;
        QTest::newRow("bit button: both") << "btnExit" << true << true;
        QTest::newRow("check box: both") << "cbRL1Inverted" << true << true;
        QTest::newRow("tab sheet: both") << "TabConfig" << true << true;
    }
    void whatEachKindOffers() {
        QFETCH(QString, control);
        QFETCH(bool, caption);
        QFETCH(bool, hint);
        QVERIFY(startLoggedIn());
        auto* w = program_->mainForm->findChild<QWidget*>(control);
        QVERIFY(w);
        ui(program_->mainForm).Page->setCurrentWidget(ui(program_->mainForm).TabConfig);
        const Offer offer = translatorClick(w);
        QVERIFY(offer.shown);
        QCOMPARE(offer.textEnabled, caption);
        QCOMPARE(offer.hintEnabled, hint);
        // A side that the control lacks must be both disabled and empty, so that no text seems to
        // be on offer: for edtInstaller the caption is blank and only the tool tip appears.
        QCOMPARE(offer.text, caption ? w->property("Caption").toString() : QString());
        QCOMPARE(offer.hint, hint ? w->toolTip() : QString());
    }

    // Follows one edit through its stages: shown in the window at once, held in memory while the
    // program runs, written at exit, and then read back by a second program over the same folder.
    void anEditedCaptionReachesTheLanguageFileAtExitAndStays() {
        shipLanguages(QStringLiteral("ENG"));
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        translatorClick(ui(m).btnSave, [](ChangeTextDialog* d) {
            d->edtNewText->setText(QStringLiteral("Store"));
            d->edtNewHint->setText(QStringLiteral("Keep the configuration in a file"));
            d->btnOK->click();
        });
        QCOMPARE(ui(m).btnSave->text(), QStringLiteral("Store"));
        // An edit that waits in memory sets TranslationModified, and the Language menu is unusable
        // at that point.
        QVERIFY(program_->frmLanguage->TranslationModified);
        QVERIFY(!ui(m).Language1->usable());
        // Not yet in the file: the text state writes it when the program ends.
        QCOMPARE(fileText(path(QStringLiteral("ENG.INI")), QStringLiteral("TMainForm"),
                          QStringLiteral("btnSave.Caption")),
                 QStringLiteral("Save"));
        ui(m).btnExit->click();
        QCOMPARE(fileText(path(QStringLiteral("ENG.INI")), QStringLiteral("TMainForm"),
                          QStringLiteral("btnSave.Caption")),
                 QStringLiteral("Store"));
        // One edit ends up in two files: the caption goes to ENG.INI and the hint to ENG-H.INI,
        // under the same section.
        QCOMPARE(fileText(path(QStringLiteral("ENG-H.INI")), QStringLiteral("TMainForm"),
                          QStringLiteral("btnSave.Hint")),
                 QStringLiteral("Keep the configuration in a file"));

        // Destroying the first program leaves the files as the only carrier of the edit, so the
        // texts seen next were read from them.
        program_.reset();
        QVERIFY(startLoggedIn());
        QCOMPARE(ui(program_->mainForm).btnSave->text(), QStringLiteral("Store"));
        QCOMPARE(ui(program_->mainForm).btnSave->toolTip(),
                 QStringLiteral("Keep the configuration in a file"));
    }

    // Select on a language without files makes all three of its files from the language in use and
    // adds it to the Language menu.
    void creatingGermanFromEnglish() {
        shipLanguages(QStringLiteral("ENG"));
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QVERIFY(!languageItem(1031));
        bool blinked = false;
        int result = -1;
        // The result code tells how the dialog was closed: Select gives ResultYes, and -1 would
        // mean that it never finished.
        connect(program_->frmNewText, &QDialog::finished, this, [&](int r) { result = r; });
        translatorClick(ui(m).btnSave, [&](ChangeTextDialog* d) {
            const int german = d->cmbLanguage->findText(QStringLiteral("[1031] DEU - German Standard"));
            QVERIFY(german >= 0);
            d->cmbLanguage->setCurrentIndex(german);
            // setCurrentIndex does not emit activated, since Qt keeps that signal for a choice by
            // the user; the dialog's reaction has to be triggered by hand.
            emit d->cmbLanguage->activated(german);
            // From the pick until Select the dialog is in a pending state: OK is locked, and
            // Timer1 makes the Select button blink to point at the next step.
            QVERIFY(d->btnSelect->isEnabled());
            QVERIFY(!d->btnOK->isEnabled());
            QVERIFY(d->Timer1->isActive());
            // The blinking is a change of the button's text, so one look before the wait and one
            // after 600 ms are compared.
            const QString before = d->btnSelect->text();
            QTest::qWait(600);
            blinked = d->btnSelect->text() != before;
            d->btnSelect->click();
        });
        QVERIFY(blinked);
        QCOMPARE(result, ChangeTextDialog::ResultYes);
        // A language consists of three files, for texts, hints (-H) and print texts (-P); each has
        // its own LANGUAGE section, and all three must agree on it.
        for (const QString& suffix :
             {QStringLiteral(".INI"), QStringLiteral("-H.INI"), QStringLiteral("-P.INI")}) {
            const QString file = path(QStringLiteral("DEU") + suffix);
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            QCOMPARE(fileText(file, QStringLiteral("LANGUAGE"), QStringLiteral("LCID")),
                     QStringLiteral("1031"));
            QCOMPARE(fileText(file, QStringLiteral("LANGUAGE"), QStringLiteral("Short")),
                     QStringLiteral("DEU"));
            QCOMPARE(fileText(file, QStringLiteral("LANGUAGE"), QStringLiteral("Long")),
                     QStringLiteral("German Standard"));
        }
        // Made from English, so it says the same until it is translated.
        QCOMPARE(fileText(path(QStringLiteral("DEU.INI")), QStringLiteral("TMainForm"),
                          QStringLiteral("btnExit.Caption")),
                 QStringLiteral("Exit"));
        QVERIFY(languageItem(1031));
        QCOMPARE(languageItem(1031)->text(), QStringLiteral("German Standard"));
        QCOMPARE(ui(m).btnSave->text(), QStringLiteral("Save")); // Select applies no text
        QVERIFY(program_->frmLanguage->TranslationModified);
        QCOMPARE(program_->frmLanguage->CurrentLcid, 1031);
    }

    // Rows are those of the message table: Loading is found at 55 and again at 68. The searches
    // run against this list without the Find dialog, by calling its handler directly.
    void searchingTheMessageTable() {
        make();
        MessageEditor* e = program_->frmIList;
        e->List->setItems(program_->messages.items());
        e->show();
        const auto find = [e](const QString& text, bool down, bool matchCase = false) {
            e->FindDialogFind(text, down, matchCase);
            return e->List->currentRow();
        };
        QCOMPARE(e->List->currentRow(), 0);
        QCOMPARE(find(QStringLiteral("Loading"), true), 55);
        QCOMPARE(e->edtDescription->text(), QStringLiteral("Loading..."));
        // The same search again goes on below 55 and so reaches 68 instead of finding the shown
        // entry once more.
        QCOMPARE(find(QStringLiteral("Loading"), true), 68);
        QCOMPARE(find(QStringLiteral("Loading"), false), 68); // reversing finds the shown entry again
        QCOMPARE(find(QStringLiteral("Loading"), false), 55);
        QCOMPARE(find(QStringLiteral("Loading"), false), 55); // nothing further up: back to the entry shown
        e->hide();

        e->List->setItems(program_->messages.items());
        e->show();
        // Reset by hand because the editor is reused: a match left over from the searches above
        // would otherwise still count as shown.
        e->MatchShown = false;
        QCOMPARE(find(QStringLiteral("loading"), true, true), 0); // case counts: no match, first entry
        QCOMPARE(find(QStringLiteral("loading"), true, false), 55);
        e->List->setCurrentRow(0);
        e->MatchShown = false;
        QCOMPARE(find(QStringLiteral("untitled"), false), 0); // upward from the first entry only beeps
        e->hide();
    }

    // WalkRadioGroups opens the editor for a group and returns when the walk is over, so each
    // opening needs its handler beforehand. Here the same group opens twice: it is closed with
    // reject() the first time and left with Next the second.
    void radioGroupWalk() {
        make();
        RadioGroupTextEditor* r = program_->frmRadioGroup;
        MainWindow* m = program_->mainForm.get();
        QStringList seen;
        // Closed by its title bar: the same group again; then Next ends the walk.
        whenVisible(r, [&, r] {
            seen << r->pnlName->caption() + u'@' + r->pnlCurrentLevel->caption();
            r->edtCaption->setText(QStringLiteral("Access Mode"));
            r->reject();
            // Armed after reject() has hidden the dialog, so it answers the second opening and not
            // the first, which is still being handled.
            whenVisible(r, [&, r] {
                // The caption typed before reject() is read here again: the second entry must be
                // rgUserMode@3/Access Mode, so closing by the title bar keeps the edit.
                seen << r->pnlName->caption() + u'@' + r->pnlCurrentLevel->caption() + u'/' +
                            r->edtCaption->text();
                r->ListBox->setCurrentRow(1);
                // The click handler is called directly to bring row 1 into the edit box; Update
                // then writes back to that row, as items().at(1) shows below.
                r->ListBoxClick();
                r->edtDescription->setText(QStringLiteral("Tag Only"));
                r->btnUpdate->click();
                r->btnNext->click();
            });
        });
        r->WalkRadioGroups(m);
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("rgUserMode@3"), QStringLiteral("rgUserMode@3/Access Mode")}));
        QCOMPARE(ui(m).rgUserMode->title(), QStringLiteral("Access Mode"));
        QCOMPARE(ui(m).rgUserMode->items().at(1), QStringLiteral("Tag Only"));
        // The level is 3 while the group is open and has to be back at 0 when the walk ends.
        QCOMPARE(r->RadioGroupLevel, 0);
        QVERIFY(r->StringsModified);

        // Close ends it just as well; a group with a tag is passed over.
        seen.clear();
        whenVisible(r, [&, r] {
            seen << r->pnlName->caption();
            r->btnClose->click();
        });
        r->WalkRadioGroups(m);
        QCOMPARE(seen, QStringList{QStringLiteral("rgUserMode")});
        ui(m).rgUserMode->Tag = 1;
        // No handler is armed for this walk: with Tag set the group must not open, and a dialog
        // that did would have nobody to close it.
        r->WalkRadioGroups(m);
        QCOMPARE(r->RadioGroupLevel, 0);
    }
    // A language whose files exist but carry another identifier: picking it
    // keeps its texts instead of copying English over them.
    void pickingAnUnlistedLanguageKeepsItsFiles() {
        shipLanguages(QStringLiteral("ENG"));
        shipLanguages(QStringLiteral("DEU"));
        QByteArray deu = readAll(path(QStringLiteral("DEU.INI")));
        // Files are matched by the LCID inside them, not by their name: with 1040 written into
        // DEU.INI the menu has no entry for 1031, although the German texts are there.
        deu.replace("LCID=1031", "LCID=1040");
        writeAll(path(QStringLiteral("DEU.INI")), deu);
        QVERIFY(startLoggedIn());
        QVERIFY(!languageItem(1031));
        translatorClick(ui(program_->mainForm).btnSave, [](ChangeTextDialog* d) {
            const int german = d->cmbLanguage->findText(QStringLiteral("[1031] DEU - German Standard"));
            d->cmbLanguage->setCurrentIndex(german);
            emit d->cmbLanguage->activated(german);
            d->btnSelect->click();
        });
        // Copying from English would have left Exit here; Beenden shows that the file was adopted
        // with its own texts.
        QCOMPARE(fileText(path(QStringLiteral("DEU.INI")), QStringLiteral("TMainForm"),
                          QStringLiteral("btnExit.Caption")),
                 QStringLiteral("Beenden"));
        QVERIFY(languageItem(1031));
        QCOMPARE(ui(program_->mainForm).btnExit->text(), QStringLiteral("Beenden"));
    }

    // The lines one text has and the other lacks, for a failure message.
    static QString lineChanges(const QByteArray& was, const QByteArray& is) {
        // Lines are compared as a set: order and repeats do not count, so two texts can differ and
        // still give an empty answer. The callers decide by comparing bytes and use this only to
        // explain. Latin-1 maps each byte to one character, so a text in any encoding can be
        // printed, cut at 600 characters.
        const QList<QByteArray> before = was.split('\n');
        const QList<QByteArray> now = is.split('\n');
        QByteArrayList differing;
        for (const QByteArray& line : now)
            if (!before.contains(line))
                differing << "+ " + line;
        for (const QByteArray& line : before)
            if (!now.contains(line))
                differing << "- " + line;
        return QString::fromLatin1(differing.join(" | ").left(600));
    }

    // Chooses a language in the dialog's list with the arrow keys, as a person can.
    static void pickLanguage(ChangeTextDialog* d, const QString& entry) {
        // Each key press picks the entry it lands on, as a real choice with its signal: going from
        // index 2 to 5 passes through 3 and 4, and the dialog reacts to those languages too.
        const int target = d->cmbLanguage->findText(entry);
        // A missing entry gives -1, and without this check the loop below would press Up for ever.
        // It returns from this helper only, not from the test that called it.
        QVERIFY2(target >= 0, qPrintable(entry));
        d->cmbLanguage->setFocus();
        while (d->cmbLanguage->currentIndex() != target)
            QTest::keyClick(d->cmbLanguage,
                            d->cmbLanguage->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }

    // A language picked in Change Text and then cancelled leaves the files and
    // texts in use as they were; no later menu choice copies one language over another.
    void cancelAfterPickingALanguageKeepsEveryLanguageFile() {
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1031)));
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Beenden"));
        // Starts as true, so the check after the dialog fails if the handler never ran.
        bool okAfterPick = true;
        translatorClick(ui(m).btnSave, [&](ChangeTextDialog* d) {
            pickLanguage(d, QStringLiteral("[1036] FRA - French (Standard)"));
            okAfterPick = d->btnOK->isEnabled();
            // Picking alone shows the language in the main window behind the dialog; Cancel then
            // has to undo this preview.
            QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Quitter"));
            d->btnCancel->click();
        });
        QVERIFY(!okAfterPick); // a picked language is used only after Select
        QCOMPARE(program_->frmLanguage->CurrentLcid, 1031);
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Beenden"));
        QCOMPARE(program_->messages.MessageText(Msg::QueryCaption), QStringLiteral(u"Rückfrage"));

        // Two more switches after the cancel: a language left half switched in memory could now be
        // written into the wrong file, which the checks of DEU.INI would show.
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1036)));
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Quitter"));
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1031)));
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Beenden"));
        QCOMPARE(
            fileText(path(QStringLiteral("DEU.INI")), QStringLiteral("LANGUAGE"), QStringLiteral("LCID")),
            QStringLiteral("1031"));
        QCOMPARE(fileText(path(QStringLiteral("DEU.INI")), QStringLiteral("TMainForm"),
                          QStringLiteral("btnExit.Caption")),
                 QStringLiteral("Beenden"));
        QCOMPARE(fileText(path(QStringLiteral("DEU.INI")), QStringLiteral("TUtility.MsgList.Items"),
                          QStringLiteral("Item27")),
                 fileText(QStringLiteral(VX3_LANG_DIR "/DEU.INI"), QStringLiteral("TUtility.MsgList.Items"),
                          QStringLiteral("Item27")));
    }

    // A language picked in Change Text and then cancelled changes no file, not
    // even at exit: neither the language in use nor the one picked, and a new
    // language's files made for the pick go again.
    void aCancelledPickChangesNoFile_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("code");
        QTest::newRow("a language with files") << "[1036] FRA - French (Standard)"
                                               << "FRA";
        QTest::newRow("a new language") << "[1040] ITA - Italian (Standard)"
                                        << "ITA";
    }
    void aCancelledPickChangesNoFile() {
        QFETCH(QString, entry);
        QFETCH(QString, code);
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1031)));
        const QDir folder(path(QString()));
        // Three capitals and .INI, with or without -H or -P: DEU.INI and DEU-H.INI match,
        // REGFILE.INI does not, since the program's settings may change at exit.
        const QStringList languageFiles = {QStringLiteral("[A-Z][A-Z][A-Z].INI"),
                                           QStringLiteral("[A-Z][A-Z][A-Z]-[HP].INI")};
        QMap<QString, QByteArray> before;
        for (const QString& name : folder.entryList(languageFiles, QDir::Files))
            before.insert(name, readAll(path(name)));
        // Guards against an empty list, with which every comparison below would pass.
        QVERIFY(before.contains(QStringLiteral("DEU.INI")));

        translatorClick(ui(m).btnSave, [&](ChangeTextDialog* d) {
            pickLanguage(d, entry);
            d->btnCancel->click();
        });
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Beenden"));
        // The pick that was cancelled must not leave the new language on the menu either.
        QVERIFY(!languageItem(1040));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).Exit1));
        // Only now has all that the program keeps back for its end been written, so the second
        // snapshot is taken after it.
        program_.reset();

        QMap<QString, QByteArray> after;
        for (const QString& name : folder.entryList(languageFiles, QDir::Files))
            after.insert(name, readAll(path(name)));
        // The names come first: the loop below goes through the earlier files only, so a left-over
        // ITA.INI would go unseen there. QMap keeps its keys sorted, which makes the two lists
        // comparable.
        QCOMPARE(after.keys().join(u' '), before.keys().join(u' '));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(" changed: ") +
                                lineChanges(it.value(), after.value(it.key()))));
        // Select is the button that blinks while a pick is pending; its caption in the file must
        // be the real one and not a passing state of the blinking.
        QCOMPARE(fileText(path(QStringLiteral("DEU.INI")), QStringLiteral("TfrmNewText"),
                          QStringLiteral("btnSelect.Caption")),
                 QStringLiteral(u"Auswählen"));
    }

    // After a language is picked and selected, every window and the message table
    // show it, and the language in use can be picked without locking anything.
    void aPickedLanguageReachesEveryWindow() {
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        bool stillUsable = false;
        translatorClick(ui(m).btnSave, [&](ChangeTextDialog* d) {
            pickLanguage(d, QStringLiteral("[2057] ENG - English"));
            // OK and the internal strings unlocked and Timer1 at rest together mean that nothing
            // is pending. This is read before French is picked, since that pick locks OK.
            stillUsable =
                d->btnOK->isEnabled() && d->btnInternalStrings->isEnabled() && !d->Timer1->isActive();
            pickLanguage(d, QStringLiteral("[1036] FRA - French (Standard)"));
            d->btnSelect->click();
        });
        QVERIFY(stillUsable);
        QCOMPARE(program_->frmLanguage->CurrentLcid, 1036);
        QCOMPARE(program_->messages.MessageText(Msg::QueryCaption), QStringLiteral("Question"));
        QCOMPARE(program_->messages.MessageText(Msg::OverwriteQuestion),
                 QStringLiteral("Voulez-vous vraiment remplacer les valeurs actuelles ?"));
        // The login window is closed by now, but hidden windows must be translated as well.
        QCOMPARE(program_->frmLogin->btnCancel->text(), QStringLiteral("Annuler"));

        // At exit the French message table is not overwritten with the English one.
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).Exit1));
        program_.reset();
        // Item27 is the question checked above under OverwriteQuestion, now read from the file
        // after the exit.
        QCOMPARE(fileText(path(QStringLiteral("FRA.INI")), QStringLiteral("TUtility.MsgList.Items"),
                          QStringLiteral("Item27")),
                 QStringLiteral("Voulez-vous vraiment remplacer les valeurs actuelles ?"));
    }

    // The start language (the user's locale) reaches every window, whatever
    // language the files remembered from the last exit were in.
    void everyWindowStartsInTheStartLanguage() {
        shipLanguages();
        // The remembered file names and locale are German, while the program is started for 1036;
        // the start language has to win over all four entries. They must be in place before the
        // start.
        writeAll(path(QStringLiteral("REGFILE.INI")),
                 "[TMainForm]\r\nedtINIFile.Text=.\\DEU.INI\r\nedtHINTFile.Text=.\\DEU-H.INI\r\n"
                 "edtPRINTFile.Text=.\\DEU-P.INI\r\nlblLocaleID.Caption=1031\r\n");
        QVERIFY(startLoggedIn(1036));
        MainWindow* m = program_->mainForm.get();
        QCOMPARE(program_->frmLanguage->CurrentLcid, 1036);
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Quitter"));
        QString shown, hint;
        PasswordManager* passwords = program_->frmPassword;
        whenVisible(passwords, [passwords, &shown, &hint] {
            shown = passwords->lblLoginName->text();
            hint = passwords->btnOK->toolTip();
            passwords->btnCancel->click();
        });
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).PWCreateNew));
        QCOMPARE(shown, QStringLiteral("Identifiant"));
        // The hint is compared with the French hint file, so that the test need not repeat its
        // wording.
        QCOMPARE(hint, fileText(path(QStringLiteral("FRA-H.INI")), QStringLiteral("TfrmPassword"),
                                QStringLiteral("btnOK.Hint")));
        QCOMPARE(program_->messages.MessageText(Msg::QueryCaption), QStringLiteral("Question"));
        QCOMPARE(program_->frmLogin->btnCancel->text(), QStringLiteral("Annuler"));
    }

    // The list editors edit the entry that is current, however it became current:
    // arrow keys in the list move the edit box along, and Update writes there.
    void listEditorsFollowTheCurrentEntry() {
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // Taken before the editor opens; LoginIncorrect is the message in row 2, the row that two
        // presses of Down reach from row 0.
        const QString third = program_->messages.MessageText(Msg::LoginIncorrect);
        QString shown;
        QStringList after;
        MessageEditor* strings = program_->frmIList;
        translatorClick(ui(m).btnSave, [&](ChangeTextDialog* d) {
            // The editor opens on top of Change Text, so its handler is armed inside the outer
            // one, just before the button that opens it.
            whenVisible(strings, [&] {
                strings->List->setFocus();
                QTest::keyClick(strings->List, Qt::Key_Down);
                QTest::keyClick(strings->List, Qt::Key_Down);
                shown = strings->edtDescription->text();
                strings->edtDescription->setFocus();
                strings->edtDescription->selectAll();
                QTest::keyClicks(strings->edtDescription, QStringLiteral("Edited"));
                QTest::keyClick(strings->edtDescription, Qt::Key_Return);
                // Copied while the editor is open, since Cancel follows. Row 2 must hold the new
                // text and row 0 its old one: moving away from a row must not write to it.
                after = strings->List->Items();
                strings->btnCancel->click();
            });
            d->btnInternalStrings->click();
        });
        QCOMPARE(shown, third);
        QCOMPARE(after.at(2), QStringLiteral("Edited"));
        QCOMPARE(after.at(0), program_->messages.MessageText(Msg::Untitled));

        MenuTextEditor* menus = program_->frmMenuText;
        QString topShown, subFirst;
        translatorClick(ui(m).btnSave, [&](ChangeTextDialog* d) {
            whenVisible(menus, [&] {
                menus->ListBox->setFocus();
                menus->ListBox->setCurrentRow(0);
                QTest::keyClick(menus->ListBox, Qt::Key_Down);
                topShown = menus->edtDescription->text();
                // ListBox1 follows ListBox and lists the entries of the top menu chosen there; a
                // menu without entries gives an empty text here and in the comparison below.
                subFirst = menus->ListBox1->count() > 0 ? menus->ListBox1->item(0)->text() : QString();
                menus->btnClose->click();
            });
            d->btnMainMenu->click();
        });
        QCOMPARE(topShown, m->menuBar()->actions().at(1)->text());
        QCOMPARE(subFirst, m->menuBar()->actions().at(1)->menu()->actions().value(0)
                               ? m->menuBar()->actions().at(1)->menu()->actions().at(0)->text()
                               : QString());
    }

    // The system's own dialogs speak the program's language: the file dialog's
    // labels and buttons come from Qt's translations.
    void theFileDialogSpeaksTheLanguage_data() {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German") << 1031 << QStringLiteral("Suchen in:") << QStringLiteral("Abbrechen");
        QTest::newRow("French") << 1036 << QStringLiteral("Voir dans :") << QStringLiteral("Annuler");
        QTest::newRow("English again") << 2057 << QStringLiteral("Look in:") << QStringLiteral("Cancel");
    }
    void theFileDialogSpeaksTheLanguage() {
        QFETCH(int, lcid);
        QFETCH(QString, lookIn);
        QFETCH(QString, cancel);
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // French comes first in each row, so the German and English rows switch from one
        // translation to another and do not start from the fresh state.
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1036)));
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(lcid)));
        QString seenLookIn, seenFileName, seenCancel;
        QTimer poll;
        poll.setInterval(5);
        // The file dialog does not exist until the click on Load, so there is no window to hand to
        // whenVisible; the timer looks for it among the top-level windows and runs on inside the
        // dialog's event loop.
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    poll.stop();
                    // These are object names inside Qt's own file dialog, so the lookup works with
                    // that dialog and not with a native one of the platform.
                    seenLookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
                    seenFileName = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
                    if (auto* box = dialog->findChild<QDialogButtonBox*>())
                        seenCancel = box->button(QDialogButtonBox::Cancel)->text();
                    dialog->reject();
                }
        });
        poll.start();
        QTest::mouseClick(ui(m).btnLoad, Qt::LeftButton);
        QCOMPARE(seenLookIn, lookIn);
        QVERIFY(!seenFileName.isEmpty());
        QCOMPARE(seenCancel.remove(u'&'), cancel);
    }

    // In the main-menu editor the Language menu's entries, made at run time, are
    // greyed and cannot be picked; every other menu's entries can.
    void theMainMenuEditorGreysTheLanguageEntries() {
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        MenuTextEditor* menus = program_->frmMenuText;
        struct Seen {
            QString top;
            int entries = 0;
            bool enabled = false;
            QColor base;
        };
        QList<Seen> seen;
        QString afterClick;
        translatorClick(ui(m).btnSave, [&](ChangeTextDialog* d) {
            whenVisible(menus, [&] {
                // Each top menu is clicked in turn, since ListBox1 shows the entries of the
                // current one only; its count, state and background are noted right after the
                // click.
                for (int row = 0; row < menus->ListBox->count(); ++row) {
                    QListWidgetItem* entry = menus->ListBox->item(row);
                    QTest::mouseClick(menus->ListBox->viewport(), Qt::LeftButton, {},
                                      menus->ListBox->visualItemRect(entry).center());
                    seen.append({entry->text(), menus->ListBox1->count(), menus->ListBox1->isEnabled(),
                                 menus->ListBox1->palette().color(QPalette::Base)});
                    // For the Language menu a click on its first entry is tried too. The edit box
                    // must keep its text, and afterClick becomes picked only if it changed.
                    if (entry->text() == ui(m).Language1->text() && menus->ListBox1->count() > 0) {
                        const QString before = menus->edtDescription->text();
                        QTest::mouseClick(menus->ListBox1->viewport(), Qt::LeftButton, {},
                                          menus->ListBox1->visualItemRect(menus->ListBox1->item(0)).center());
                        afterClick =
                            menus->edtDescription->text() == before ? QString() : QStringLiteral("picked");
                    }
                }
                menus->btnClose->click();
            });
            d->btnMainMenu->click();
        });
        QCOMPARE(seen.size(), m->menuBar()->actions().size());
        for (const Seen& s : seen) {
            const bool language = s.top == ui(m).Language1->text();
            QVERIFY2(s.enabled == !language, qPrintable(s.top));
            QVERIFY2((s.base == QColor(Qt::white)) == !language, qPrintable(s.top));
            if (language)
                QVERIFY(s.entries >= 5); // the shipped languages are listed, greyed
        }
        QVERIFY(afterClick.isEmpty());
    }

    // A language file that cannot be written is said in the standard error, once,
    // and the switch completes; the program goes on.
    void aLanguageFileThatCannotBeWrittenIsSaidAndTheProgramGoesOn() {
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        QStringList errors;
        // The replacement writes into the local errors, so the program must be gone before the
        // test returns; the reset at the end sees to that.
        m->showStandardError = [&errors](const QString& text) { errors << text; };
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1031)));
        // The file is replaced by a folder: no one, root included, can write it now.
        QFile::setPermissions(path(QStringLiteral("DEU.INI")), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(QFile::remove(path(QStringLiteral("DEU.INI"))));
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("DEU.INI")));
        // This switch away from German is where DEU.INI is to be written, and the folder of that
        // name makes the write fail.
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(2057)));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("DEU.INI")), qPrintable(errors.first()));
        QCOMPARE(ui(m).btnExit->text(), QStringLiteral("Exit"));
        QVERIFY(!program_->frmLanguage->SwitchInProgress);
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).Exit1));
        QVERIFY(!m->isVisible());
        program_.reset(); // the texts at exit go where they can; nothing is thrown
    }

    // Switching languages back and forth, with no edit in the translation tools,
    // leaves every shipped language file as it was, byte for byte.
    void switchingLeavesTheLanguageFilesAsShipped() {
        shipLanguages();
        const QDir shipped(QStringLiteral(VX3_LANG_DIR));
        const QStringList names = shipped.entryList({QStringLiteral("*.INI")}, QDir::Files);
        QVERIFY(!names.isEmpty());
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // The list goes through four translations, returns to English, and ends with one more
        // round trip through German, so German is both entered and left twice.
        for (int lcid : {1031, 1036, 1049, 1037, 2057, 1031, 2057})
            QVERIFY(chooseFromMenu(m->menuBar(), languageItem(lcid)));
        QVERIFY(chooseFromMenu(m->menuBar(), ui(m).Exit1));
        program_.reset();
        for (const QString& name : names) {
            const QByteArray now = readAll(path(name));
            const QByteArray before = readAll(shipped.filePath(name));
            QVERIFY2(now == before,
                     qPrintable(name + QStringLiteral(" changed: ") + lineChanges(before, now)));
        }
    }

    // The Language menu ticks the language in use; back in English the window
    // has the font it started with.
    void theMenuTicksTheLanguageAndEnglishGetsItsFontBack_data() {
        QTest::addColumn<int>("startLcid");
        QTest::newRow("started in English") << 2057;
        QTest::newRow("started in a locale without files (en_US)") << 1033;
    }
    void theMenuTicksTheLanguageAndEnglishGetsItsFontBack() {
        QFETCH(int, startLcid);
        shipLanguages();
        QVERIFY(startLoggedIn(startLcid));
        MainWindow* m = program_->mainForm.get();
        const QFont started = m->font();
        const QFont startedButton = ui(m).btnExit->font();
        // English is ticked in both rows: a start locale without files of its own, 1033, falls
        // back to it.
        QVERIFY(languageItem(2057)->isChecked());
        for (int lcid : {1037, 1049, 1031}) {
            QVERIFY(chooseFromMenu(m->menuBar(), languageItem(lcid)));
            // Exactly the entry whose Tag is the chosen identifier may be ticked. The cast relies
            // on each entry of this menu being a TMenuItem.
            for (QAction* a : ui(m).Language1->subMenu()->actions())
                QCOMPARE(a->isChecked(), static_cast<TMenuItem*>(a)->Tag == lcid);
        }
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1037)));
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(2057)));
        QVERIFY(languageItem(2057)->isChecked());
        QCOMPARE(m->font(), started);
        QCOMPARE(ui(m).btnExit->font(), startedButton);
    }

    // Column headings, device types, File › Exit and the hint pauses are
    // translated like every other text.
    void tableHeadingsDeviceTypesAndMenusAreTranslated_data() {
        QTest::addColumn<int>("lcid");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("changeTextEntry"); // empty: picked from the Language menu
        QTest::newRow("German") << 1031 << "DEU"
                                << "";
        QTest::newRow("French") << 1036 << "FRA"
                                << "";
        QTest::newRow("Russian") << 1049 << "RUS"
                                 << "";
        QTest::newRow("Hebrew") << 1037 << "HEB"
                                << "";
        QTest::newRow("German, picked in Change Text") << 1031 << "DEU"
                                                       << "[1031] DEU - German Standard";
    }
    void tableHeadingsDeviceTypesAndMenusAreTranslated() {
        QFETCH(int, lcid);
        QFETCH(QString, code);
        QFETCH(QString, changeTextEntry);
        shipLanguages();
        // An empty file named trace has to be in the folder before the start; the tracing label,
        // whose text is compared below, is expected to show with it.
        writeAll(path(QStringLiteral("trace")), "");
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        auto row = m->image().row(0);
        // Makes row 0 a valid access tag, since the device type cell compared below needs a device
        // to name.
        row[ControllerImage::DeviceValid] = ControllerImage::ValidMarker;
        row[ControllerImage::DeviceType] = ControllerImage::DeviceAccessTag;
        if (changeTextEntry.isEmpty()) {
            QVERIFY(chooseFromMenu(m->menuBar(), languageItem(lcid)));
        } else {
            translatorClick(ui(m).btnSave, [&](ChangeTextDialog* d) {
                pickLanguage(d, changeTextEntry);
                d->btnSelect->click();
            });
            QCOMPARE(program_->frmLanguage->CurrentLcid, lcid);
        }
        QVERIFY(ui(m).lblTracing->isVisible());
        // The heading row as drawn: each column wide enough for its heading in this language.
        QHeaderView* header = ui(m).DeviceTable->horizontalHeader();
        for (int c = 0; c < UsersTableModel::ColumnCount; ++c) {
            const QString heading = m->usersModel()->headerData(c, Qt::Horizontal).toString();
            // Measured in bold, because Qt can draw the heading of a selected column that way and
            // it then needs more room.
            QFont bold = header->font();
            bold.setBold(true);
            QVERIFY2(header->sectionSize(c) >= QFontMetrics(bold).horizontalAdvance(heading),
                     qPrintable(heading));
        }
        const QString file = path(code + QStringLiteral(".INI"));
        // A message's number is also its place in the file: number 27 is stored as Item27.
        const auto message = [&](Msg::Id n) {
            return fileText(file, QStringLiteral("TUtility.MsgList.Items"),
                            QStringLiteral("Item%1").arg(int(n)));
        };
        const QString section = QStringLiteral("TMainForm");
        const struct {
            QString shown, expected, english;
        } texts[] = {
            {ui(m).DeviceTable->model()->headerData(0, Qt::Horizontal).toString(), message(Msg::SlotHeading),
             "Slot"},
            {ui(m).DeviceTable->model()->headerData(1, Qt::Horizontal).toString(),
             message(Msg::UserValidHeading), "User Valid"},
            {m->usersModel()->index(0, UsersTableModel::DeviceType).data().toString(),
             message(Msg::AccessTag), "Access Tag"},
            {ui(m).Exit1->text(), fileText(file, section, QStringLiteral("Exit1.Caption")), "E&xit"},
            {ui(m).N3Seconds->text(), fileText(file, section, QStringLiteral("N3Seconds.Caption")),
             "3 Seconds"},
            {ui(m).lblTracing->text(), message(Msg::TracingWord), "Tracing"},
        };
        // Two checks, because one is not enough: a file that held the English text would agree
        // with the window, and the second comparison catches that.
        for (const auto& t : texts) {
            QCOMPARE(t.shown, t.expected);
            QVERIFY2(t.shown != t.english, qPrintable(t.english));
        }
    }

    // Hebrew mirrors whole windows: the menu bar starts at the right, boxes sit
    // right of their text; English puts everything back.
    void hebrewMirrorsTheWindowsAndEnglishPutsThemBack() {
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // The centre of the File entry is compared with the middle of the bar: in a bar 800 wide,
        // a centre at 20 means left and one at 780 right.
        const auto fileMenuOnTheRight = [m] {
            QMenuBar* bar = m->menuBar();
            return bar->actionGeometry(ui(m).File1).center().x() > bar->width() / 2;
        };
        const auto boxRightOfText = [m] {
            QStyleOptionButton option;
            // initFrom brings the widget's size and direction into the option; the style needs
            // both to place the box.
            option.initFrom(ui(m).cbRL1Inverted);
            const QRect box = ui(m).cbRL1Inverted->style()->subElementRect(QStyle::SE_CheckBoxIndicator,
                                                                           &option, ui(m).cbRL1Inverted);
            return box.center().x() > ui(m).cbRL1Inverted->width() / 2;
        };
        QVERIFY(!fileMenuOnTheRight());
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(1037)));
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
        QVERIFY(m->isRightToLeft());
        QVERIFY(fileMenuOnTheRight());
        QVERIFY(boxRightOfText());
        // The message box is not open at this time; the direction must reach hidden windows too.
        QVERIFY(program_->messageBox->isRightToLeft());
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(2057)));
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(!fileMenuOnTheRight());
        QVERIFY(!boxRightOfText());
        QVERIFY(!program_->frmLogin->isRightToLeft());
    }

    // In every shipped language each caption of the main window fits its space and
    // overlaps no other control on either page.
    // Captions and button texts of `window` fit their space and overlap nothing.
    static void checkFits(QWidget* window, int lcid, int& checked) {
        // Only controls on screen are taken; those on a hidden page or in another window have no
        // place here to check.
        QList<QWidget*> shown;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && w->window() == window &&
                (qobject_cast<TLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
                shown << w;
        checked += int(shown.size());
        for (QWidget* w : shown) {
            const QString where =
                QStringLiteral("%1.%2 in %3").arg(window->objectName(), w->objectName()).arg(lcid);
            if (auto* label = qobject_cast<TLabel*>(w)) {
                // The & is a shortcut mark and is not drawn, so it must not count towards the
                // width.
                const QString text = label->text().remove(u'&');
                // Wrapped or multi-line labels are left out, since the width of the whole text
                // says nothing about the width of their lines.
                if (!label->wordWrap() && !text.contains(u'\n'))
                    QVERIFY2(label->fontMetrics().horizontalAdvance(text) <=
                                 label->contentsRect().width() + 1,
                             qPrintable(where + QStringLiteral(" clipped: ") + text));
            }
            // A caption keeps a little air on both sides: touching reads as running into.
            const int air = qobject_cast<TLabel*>(w) ? 2 : 0;
            // Window coordinates make controls with different parents comparable. A label at x 100
            // with width 50 covers 100 to 149 and with the air 98 to 151, so a neighbour starting
            // at 151 fails and one at 152 passes.
            const QRect mine = QRect(w->mapTo(window, QPoint(0, 0)), w->size()).adjusted(-air, 0, air, 0);
            // Each pair is met twice, once from either side, which matters because the air is
            // added only to the control under test, and only if it is a label.
            for (QWidget* other : shown) {
                // A control lies inside its own parent by design, so such pairs do not count as
                // overlapping.
                if (other == w || other->isAncestorOf(w) || w->isAncestorOf(other))
                    continue;
                const QRect theirs(other->mapTo(window, QPoint(0, 0)), other->size());
                QVERIFY2(!mine.intersects(theirs),
                         qPrintable(where + QStringLiteral(" overlaps ") + other->objectName()));
            }
        }
    }

    // In every shipped language each caption of the main window and of the
    // smaller windows fits its space and overlaps no other control.
    void captionsFitTheirSpaceInEveryLanguage() {
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        m->resize(885, 601);
        int checked = 0;
        for (int lcid : {2057, 1031, 1036, 1049, 1037}) {
            QVERIFY(chooseFromMenu(m->menuBar(), languageItem(lcid)));
            for (QWidget* page :
                 {static_cast<QWidget*>(ui(m).TabUsers), static_cast<QWidget*>(ui(m).TabConfig)}) {
                ui(m).Page->setCurrentWidget(page);
                QApplication::processEvents();
                checkFits(m, lcid, checked);
            }
            // The users table's headings fit their columns.
            QHeaderView* header = ui(m).DeviceTable->horizontalHeader();
            for (int c = 0; c < UsersTableModel::ColumnCount; ++c) {
                const QString heading = header->model()->headerData(c, Qt::Horizontal).toString();
                QFont bold = header->font();
                bold.setBold(true);
                // Four pixels are added to the text width, so a heading that only just touches the
                // edges fails too.
                const int needed = QFontMetrics(bold).horizontalAdvance(heading) + 4;
                QVERIFY2(needed <= header->sectionSize(c),
                         qPrintable(
                             QStringLiteral("heading %1 (%2) clipped in %3").arg(c).arg(heading).arg(lcid)));
            }
            for (QWidget* dialog : programWindows()) {
                if (dialog == m || dialog == program_->frmLogin)
                    continue; // the main window is checked above; the login is not shown once logged in
                // show() returns at once, unlike a modal run, so the window can be checked from
                // here and then hidden.
                dialog->show();
                QApplication::processEvents();
                checkFits(dialog, lcid, checked);
                dialog->hide();
            }
        }
        // With no controls found, the checks in checkFits would all pass; the sum over windows and
        // languages rules that out.
        QVERIFY(checked > 100); // every window, five languages
    }

    // Every text a person sees in the main window (menus, buttons, captions, tabs,
    // table headings) and in the About, Communications, Login, Password and Log
    // windows is translated in every shipped language.
    void noVisibleTextStaysEnglish_data() {
        QTest::addColumn<int>("lcid");
        QTest::newRow("German") << 1031;
        QTest::newRow("French") << 1036;
        QTest::newRow("Russian") << 1049;
        QTest::newRow("Hebrew") << 1037;
    }
    void noVisibleTextStaysEnglish() {
        QFETCH(int, lcid);
        shipLanguages();
        QVERIFY(startLoggedIn());
        MainWindow* m = program_->mainForm.get();
        // Names, numbers and codes, and the few words that one language spells as English does.
        static const QRegularExpression same(QStringLiteral(
            "^(|[-\\d .:%]*|VX3.*|VX 3|TX|RX|OK|COM\\d.*|PC >> VX3|\\[SYSTEM\\]|.*PROX.*|RL\\d.*|Vorantic|"
            "Description|Start|Communications|Build|Source)$"));
        const QList<QWidget*> windows = programWindows();
        // Takes a snapshot of the texts, keyed by object name or position. The keys do not depend
        // on the language, so the snapshots before and after the switch can be matched entry by
        // entry.
        const auto texts = [m, &windows] {
            QMap<QString, QString> out;
            for (QAction* top : m->menuBar()->actions()) {
                out.insert(QStringLiteral("menu ") + top->objectName(), top->text());
                if (top->menu())
                    for (QAction* a : top->menu()->actions())
                        if (!a->isSeparator() && a->isVisible() &&
                            top->objectName() != QLatin1String("Language1"))
                            out.insert(QStringLiteral("menu ") + a->objectName(), a->text());
            }
            for (QWidget* window : windows) {
                for (QWidget* w : window->findChildren<QWidget*>()) {
                    // isVisibleTo asks whether the control would be seen if its window were shown,
                    // so the dialogs need not be opened. For the main form, controls that belong
                    // to another window are skipped, because findChildren can reach into child
                    // windows as well.
                    if (!w->isVisibleTo(window) || (window == m && w->window() != m))
                        continue;
                    const QString key = window->objectName() + u'.' + w->objectName();
                    if (auto* b = qobject_cast<QAbstractButton*>(w))
                        out.insert(key, b->text());
                    else if (auto* l = qobject_cast<QLabel*>(w))
                        out.insert(key, l->text());
                }
            }
            for (int i = 0; i < ui(m).Page->count(); ++i)
                out.insert(QStringLiteral("tab %1").arg(i), ui(m).Page->tabText(i));
            for (int c = 0; c < UsersTableModel::ColumnCount; ++c)
                out.insert(QStringLiteral("heading %1").arg(c),
                           ui(m).DeviceTable->model()->headerData(c, Qt::Horizontal).toString());
            return out;
        };
        // Must be taken before the switch: the program starts in English, and this is the base for
        // the comparison.
        const QMap<QString, QString> english = texts();
        QVERIFY(chooseFromMenu(m->menuBar(), languageItem(lcid)));
        const QMap<QString, QString> translated = texts();
        QStringList untranslated;
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            // A text is reported only if it is unchanged and not excused by the pattern. The mark
            // & is removed first, as the pattern is anchored at both ends: &OK has to match as OK.
            const QString plain = QString(it.value()).remove(u'&');
            if (translated.value(it.key()) == it.value() && !same.match(plain).hasMatch())
                untranslated << it.key() + QStringLiteral(" \"") + it.value() + u'"';
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestTranslationTools)
#include "tst_translation_tools.moc"

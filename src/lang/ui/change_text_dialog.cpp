/*
 * A dialog that edits the caption and hint of one live control and switches the program to another
 * language. TranslateControl() loads the control, runs the dialog and acts on how it ended: OK
 * stores the texts, Select keeps a picked language, and a rejected dialog goes back to the former
 * one. The file names, the current identifier and the modified mark live in language_, which
 * FormShow() and the handlers read and change. After a pick the other editor buttons stay locked
 * until Select or the way back unlocks them.
 */
#include "change_text_dialog.h"

#include "code_page_validator.h"
#include "component_state.h"
#include "language_switcher.h"
#include "language_table.h"
#include "tbutton.h"
#include "tcombobox.h"
#include "tedit.h"
#include "text_stores.h"
#include "tlabel.h"
#include "tmenuitem.h"
#include "tpanel.h"
#include "window_colour.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace {

// The exact class counts: a subclass with its own Q_OBJECT reports its own name and falls outside
// the lists below.
QString className(const QObject* o) {
    return QString::fromLatin1(o->metaObject()->className());
}

// A window's caption is its title.
bool isForm(const QWidget* w) {
    return w->isWindow();
}

bool captionOnly(const QWidget* w, const QString& c) {
    return isForm(w) || c == QLatin1String("TEsLabel") || c == QLatin1String("TLabel");
}

// These three groups decide both which boxes LoadControlText() opens and what StoreControlText()
// writes, so a class added to one of them is covered on both sides. TGroupBox is in none and is
// tested by name in both methods.
bool hintOnly(const QString& c) {
    static const QStringList kinds = {QStringLiteral("TOvcPictureField"), QStringLiteral("TOvcSimpleField"),
                                      QStringLiteral("TOvcNumericField"), QStringLiteral("TOvcMeter"),
                                      QStringLiteral("TEdit")};
    return kinds.contains(c);
}

bool captionAndHint(const QString& c) {
    static const QStringList kinds = {QStringLiteral("TPanel"),       QStringLiteral("TCheckBox"),
                                      QStringLiteral("TPageControl"), QStringLiteral("TBitBtn"),
                                      QStringLiteral("TButton"),      QStringLiteral("TTabSheet"),
                                      QStringLiteral("TSpeedButton"), QStringLiteral("TRadioButton")};
    return kinds.contains(c);
}

// A form's caption is its title; the others are the controls' own properties.
QString captionOf(QWidget* w) {
    if (isForm(w))
        return w->windowTitle();
    // A control without the property yields an invalid variant, which reads as an empty text.
    return w->property("Caption").toString();
}

void setCaption(QWidget* w, const QString& text) {
    if (isForm(w)) {
        w->setWindowTitle(text);
        // Dialogs take their title from a hidden label that their text state stores.
        if (auto* label = w->findChild<TLabel*>(QStringLiteral("Form"), Qt::FindDirectChildrenOnly))
            label->setText(text);
        return;
    }
    // Tested first because setProperty() with an undeclared name would quietly add a dynamic
    // property to the control.
    if (w->metaObject()->indexOfProperty("Caption") >= 0)
        w->setProperty("Caption", text);
}

void setHint(QWidget* w, const QString& text) {
    if (w->metaObject()->indexOfProperty("Hint") >= 0)
        w->setProperty("Hint", text);
    else
        w->setToolTip(text);
}

void setEnabledLook(TEdit* edit, TLabel* label, bool on) {
    edit->setEnabled(on);
    label->setEnabled(on);
    // A locked box takes the button colour as its background. Both colours come from the
    // application's palette, so unlocking brings back the standard one whatever the box had.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, on ? QApplication::palette().color(QPalette::Base)
                                  : QApplication::palette().color(QPalette::Button));
    edit->setPalette(p);
}

} // namespace

ChangeTextDialog::ChangeTextDialog(LanguageSwitcher& language, TextStores& dmod, QWidget* parent)
    : QDialog(parent), language_(language), dmod_(dmod) {
    setObjectName(QStringLiteral("frmNewText"));
    Form = TLabel::formTitle(this, QStringLiteral("Change Text"));
    auto* grid = new QGridLayout(this);
    Panel1 = new TPanel(QStringLiteral("Panel1"), this);
    Panel1->setMinimumHeight(28);
    Label1 = new TLabel(QStringLiteral("Label1"), this, QStringLiteral("New Text"));
    edtNewText = new TEdit(QStringLiteral("edtNewText"), this);
    Label3 = new TLabel(QStringLiteral("Label3"), this, QStringLiteral("New Hint"));
    edtNewHint = new TEdit(QStringLiteral("edtNewHint"), this);
    Label2 = new TLabel(QStringLiteral("Label2"), this, QStringLiteral("Language"));
    cmbLanguage = new TComboBox(QStringLiteral("cmbLanguage"), this);
    Label4 = new TLabel(QStringLiteral("Label4"), this, QStringLiteral("Font"));
    cmbFont = new TComboBox(QStringLiteral("cmbFont"), this);
    Label5 = new TLabel(QStringLiteral("Label5"), this, QStringLiteral("Size"));
    cmbCharSize = new TComboBox(QStringLiteral("cmbCharSize"), this);
    // FormShow() looks the size up by its text and cmbCharSizeChange() turns the text back into a
    // number, so the entries must stay plain integers.
    cmbCharSize->addItems({QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                           QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")});
    btnSelect = new TButton(QStringLiteral("btnSelect"), this, QStringLiteral("Select"));
    QFont bold = btnSelect->font();
    bold.setBold(true);
    btnSelect->setFont(bold);
    // Enabled only by a pick in the language list, as there is nothing to select before that.
    btnSelect->setEnabled(false);
    btnOK = new TButton(QStringLiteral("btnOK"), this, QStringLiteral("OK"));
    btnCancel = new TButton(QStringLiteral("btnCancel"), this, QStringLiteral("Cancel"));
    btnInternalStrings =
        new TButton(QStringLiteral("btnInternalStrings"), this, QStringLiteral("Internal Strings"));
    btnPrintStrings = new TButton(QStringLiteral("btnPrintStrings"), this, QStringLiteral("Print Strings"));
    btnMainMenu = new TButton(QStringLiteral("btnMainMenu"), this, QStringLiteral("Main Menu Strings"));
    btnRadioGroups = new TButton(QStringLiteral("btnRadioGroups"), this, QStringLiteral("Radio Groups"));
    lblModified = new TLabel(QStringLiteral("lblModified"), this, QStringLiteral("Modified"));
    QPalette grey = lblModified->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    lblModified->setPalette(grey);
    lblModified->hide();
    // No default button: Enter in the edit boxes has its own meaning.
    for (TButton* b :
         {btnSelect, btnOK, btnCancel, btnInternalStrings, btnPrintStrings, btnMainMenu, btnRadioGroups})
        b->setAutoDefault(false);
    // Created idle; cmbLanguageChange() starts it and stopBlinking() ends it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    grid->addWidget(Panel1, 0, 0, 1, 4);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(edtNewText, 1, 1, 1, 3);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(edtNewHint, 2, 1, 1, 3);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(cmbLanguage, 3, 1, 1, 2);
    grid->addWidget(btnSelect, 3, 3);
    grid->addWidget(Label4, 4, 0);
    grid->addWidget(cmbFont, 4, 1);
    grid->addWidget(Label5, 4, 2);
    grid->addWidget(cmbCharSize, 4, 3);
    grid->addWidget(btnInternalStrings, 5, 0);
    grid->addWidget(btnPrintStrings, 5, 1);
    grid->addWidget(btnMainMenu, 5, 2);
    grid->addWidget(btnRadioGroups, 5, 3);
    grid->addWidget(lblModified, 6, 0);
    grid->addWidget(btnOK, 6, 2);
    grid->addWidget(btnCancel, 6, 3);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        // The mark is set before the dialog closes; the texts themselves are stored by
        // TranslateControl() once exec() returns.
        btnOKClick();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelect, &QPushButton::clicked, this, &ChangeTextDialog::btnSelectClick);
    connect(Timer1, &QTimer::timeout, this, &ChangeTextDialog::Timer1Timer);
    // activated comes from the user's choice alone. When FormShow() fills the list and sets its
    // index, no switch of language is started.
    connect(cmbLanguage, &QComboBox::activated, this, &ChangeTextDialog::cmbLanguageChange);
    connect(cmbCharSize, &QComboBox::activated, this, &ChangeTextDialog::cmbCharSizeChange);
    connect(btnInternalStrings, &QPushButton::clicked, this, &ChangeTextDialog::btnInternalStringsClick);
    connect(btnPrintStrings, &QPushButton::clicked, this, &ChangeTextDialog::btnPrintStringsClick);
    connect(btnMainMenu, &QPushButton::clicked, this, &ChangeTextDialog::btnMainMenuClick);
    connect(btnRadioGroups, &QPushButton::clicked, this, &ChangeTextDialog::btnRadioGroupsClick);
    edtNewText->installEventFilter(this);
    edtNewHint->installEventFilter(this);
    // Each text is kept in the code page of the file it goes to.
    edtNewText->setValidator(
        new CodePageValidator(edtNewText, [this]() -> const AnsiCodec& { return dmod_.captions.codec(); }));
    // The codec is asked for through a function because the store takes another one whenever its
    // file changes; a copy made here would go stale.
    edtNewHint->setValidator(
        new CodePageValidator(edtNewHint, [this]() -> const AnsiCodec& { return dmod_.hints.codec(); }));

    // The function holds a bare pointer to this dialog, so it must not be called after the dialog
    // is destroyed.
    language_.makeEditorSubject = [this] { LoadControlText(&language_); };
}

// Runs the dialog for one control and settles the result. A null form keeps the one from an
// earlier call for the radio group button.
void ChangeTextDialog::TranslateControl(QWidget* control, QWidget* form) {
    LoadControlText(control);
    if (form)
        RadioGroupForm = form;
    // A language picked here and then cancelled must leave the files in use as they were.
    const QString workingCaptions = language_.WorkingCaptionsFile;
    const QString workingHints = language_.WorkingHintsFile;
    const QString workingPrint = language_.WorkingPrintFile;
    // Taken before exec(), because both a pick and FormShow() can change the current identifier
    // while the dialog runs.
    const int32_t lcidBefore = language_.CurrentLcid;
    TMenuItem* languageMenu = language_.mainWindow().Language1;
    const bool menuEnabled = languageMenu && languageMenu->usable();
    // The dialog object can be run again, so what an earlier run picked or created must not count
    // for this one.
    languagePicked_ = false;
    madeForPick_.clear();
    const int result = exec();
    if (result == ResultYes) // selected: languages passed on the way there go again
        for (const QString& code : std::as_const(madeForPick_))
            if (code != language_.CurrentShortCode)
                language_.ForgetLanguage(code);
    // The flag is needed beside the comparison: FormShow() turns 1033 into 2057 by itself, which
    // would otherwise look like a pick to be undone.
    if (result == QDialog::Rejected && languagePicked_ && language_.CurrentLcid != lcidBefore) {
        // A blink may have left the button without text. The caption has to stand there again
        // before it is read into selectCaption_ further down.
        stopBlinking();
        language_.WorkingCaptionsFile = workingCaptions;
        language_.WorkingHintsFile = workingHints;
        language_.WorkingPrintFile = workingPrint;
        // Carried over the switch, so going back to the former language neither sets nor clears
        // the mark of earlier edits.
        const bool modified = language_.TranslationModified;
        language_.ChangeLanguage(lcidBefore);
        language_.TranslationModified = modified;
        if (languageMenu)
            languageMenu->setUsable(menuEnabled);
        // The pick had locked these buttons; with the former language back, editing can go on.
        setEditorButtonsEnabled(true);
        // The caption of the language in use, as its files have it.
        selectCaption_ = btnSelect->text();
        btnSelect->setEnabled(false);
        // Done after the switch back, since the last language picked was in use until then.
        for (const QString& code : std::as_const(madeForPick_))
            language_.ForgetLanguage(code);
        language_.LanguageChanged = true; // the list shows the language in use next time
        if (RefreshStartStopCaptions)
            RefreshStartStopCaptions();
        if (showLanguageTexts)
            showLanguageTexts();
    }
    // Only OK goes past this point. Select and Cancel leave the control's texts as they are.
    if (result != QDialog::Accepted)
        return;
    QWidget* main = language_.mainWindow().form;
    // No selection (the window's font is not installed here) leaves the font alone.
    if (main && cmbFont->currentIndex() >= 0 && cmbFont->currentText() != main->font().family()) {
        QFont f = main->font();
        f.setFamily(cmbFont->currentText());
        main->setFont(f);
    }
    // Sets the live control only; no file is written here.
    StoreControlText(control, edtNewText->text(), edtNewHint->text());
    if (RefreshStartStopCaptions)
        RefreshStartStopCaptions();
}

// Makes the control the current subject and fills the boxes from it. The control is remembered so
// that its texts can be loaded again after a language switch.
void ChangeTextDialog::LoadControlText(QWidget* control) {
    language_.EditedControl = control;
    edtNewText->clear();
    edtNewHint->clear();
    // Both boxes start empty and locked, and each branch opens what its class has. A null control
    // or a class in no group therefore leaves nothing to edit.
    setEnabledLook(edtNewText, Label1, false);
    setEnabledLook(edtNewHint, Label3, false);
    if (!control)
        return;
    Panel1->setCaption(control->objectName());
    const QString c = className(control);
    // Tested first because any window counts here, whatever its class name.
    if (captionOnly(control, c)) {
        edtNewText->setText(captionOf(control));
        setEnabledLook(edtNewText, Label1, true);
    } else if (hintOnly(c)) {
        edtNewHint->setText(control->toolTip());
        setEnabledLook(edtNewHint, Label3, true);
    } else if (captionAndHint(c)) {
        edtNewText->setText(captionOf(control));
        edtNewHint->setText(control->toolTip());
        setEnabledLook(edtNewText, Label1, true);
        setEnabledLook(edtNewHint, Label3, true);
    } else if (c == QLatin1String("TGroupBox")) {
        edtNewText->setText(captionOf(control));
        setEnabledLook(edtNewText, Label1, true);
    }
}

// Takes the same branches as LoadControlText(), so the text of a box that was locked is ignored
// and cannot wipe a caption or hint the control keeps.
void ChangeTextDialog::StoreControlText(QWidget* control, const QString& caption, const QString& hint) {
    if (!control)
        return;
    const QString c = className(control);
    if (captionOnly(control, c)) {
        setCaption(control, caption);
    } else if (hintOnly(c)) {
        setHint(control, hint);
    } else if (captionAndHint(c)) {
        setCaption(control, caption);
        setHint(control, hint);
    } else if (c == QLatin1String("TGroupBox")) {
        setCaption(control, caption);
    }
}

void ChangeTextDialog::showEvent(QShowEvent* event) {
    setWindowTitle(Form->text()); // in the language in use
    // Comes before the base class handles the event, so lists, font and focus are set up on each
    // showing.
    FormShow();
    QDialog::showEvent(event);
}

// Brings the dialog in line with the state in language_. The lists are rebuilt on the first
// showing and after a change of language; otherwise they keep their content and selection.
void ChangeTextDialog::FormShow() {
    const LanguageSwitcher::MainWindowParts& main = language_.mainWindow();
    applyWindowColour(this, main.form);
    lblModified->setVisible(language_.TranslationModified);
    // Once texts are modified the language must stay put: a pick restores the controls from the
    // picked files and would overwrite the edited texts.
    if (language_.TranslationModified)
        for (QWidget* w : std::initializer_list<QWidget*>{cmbLanguage, cmbFont, cmbCharSize, btnSelect})
            w->setEnabled(false);
    if (!TextListsFilled || language_.LanguageChanged) {
        language_.LanguageChanged = false;
        // Each call loads the named file anew, so anything written to these stores but not saved
        // is lost here.
        dmod_.captions.setFileName(language_.CaptionsLanguageFile);
        dmod_.hints.setFileName(language_.HintsLanguageFile);
        dmod_.printTexts.setFileName(language_.PrintLanguageFile);
        cmbLanguage->clear();
        // cmbLanguageChange() cuts the code out of this text by position, so the layout must not
        // change alone. The padding to four digits keeps the position the same for the short
        // identifier, 16, which shows as "[0016]".
        for (const LanguageEntry& row : LanguageTable::entries())
            cmbLanguage->addItem(QString::asprintf("[%04d] ", row.LCID) + row.Code + QStringLiteral(" - ") +
                                 row.Name);
        // The low byte is 9 for each English identifier. 1033 is 0x409 and has no row, so it is
        // moved to 2057, the English row, before the search.
        if ((language_.CurrentLcid & 0xFF) == 9)
            language_.CurrentLcid = LanguageTable::EnglishLcid;
        // An identifier without a row leaves the first row selected.
        int selected = 0;
        const auto& rows = LanguageTable::entries();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].LCID == language_.CurrentLcid) {
                selected = int(i);
                break;
            }
        // The box was filled in row order, so the same index serves the box here and the row's
        // font below.
        cmbLanguage->setCurrentIndex(selected);
        QFont own = font();
        own.setFamily(rows[size_t(selected)].FontName);
        setFont(own);
        cmbFont->clear();
        cmbFont->addItems(QFontDatabase::families());
        // A font that is not installed gives -1, no selection, which TranslateControl() takes as
        // leaving the main window's font alone.
        cmbFont->setCurrentIndex(cmbFont->findText(own.family()));
        // A size outside the list likewise shows no selection, and BaseFontSize keeps its value.
        cmbCharSize->setCurrentIndex(cmbCharSize->findText(QString::number(language_.BaseFontSize)));
        TextListsFilled = true;
    }
    if (edtNewText->isEnabled())
        edtNewText->setFocus();
    else if (edtNewHint->isEnabled())
        edtNewHint->setFocus();
}

// Records that texts were changed. The language menu is made unusable along with it, since a
// switch from there would meet unsaved texts.
void ChangeTextDialog::markModified() {
    if (TMenuItem* menu = language_.mainWindow().Language1)
        menu->setUsable(false);
    language_.TranslationModified = true;
    lblModified->show();
}

void ChangeTextDialog::btnOKClick() {
    markModified();
}

bool ChangeTextDialog::eventFilter(QObject* watched, QEvent* event) {
    // False lets the event go on to the box, so every key but the two Enter keys types as usual.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == edtNewText) {
        // Enter leads on to the hint if that box is open. Otherwise the mark is set as OK does,
        // but the dialog stays open.
        if (edtNewHint->isEnabled())
            edtNewHint->setFocus();
        else
            btnOKClick();
        return true;
    }
    // Only the focus moves; OK still has to be pressed. The event goes on to the box, and no
    // button answers it, as none is a default button.
    if (watched == edtNewHint)
        btnOK->setFocus();
    return false;
}

// Select and Cancel are left out on purpose of the lock: they are the two ways on after a pick.
void ChangeTextDialog::setEditorButtonsEnabled(bool enabled) {
    for (TButton* b : {btnOK, btnInternalStrings, btnPrintStrings, btnMainMenu, btnRadioGroups})
        b->setEnabled(enabled);
}

// Switches the whole program to the picked language at once, as a preview that Select keeps and a
// rejected dialog undoes. Several languages may be picked in turn before either happens.
void ChangeTextDialog::cmbLanguageChange(int index) {
    // In "[1031] DEU - German Standard" the bracketed number and the blank take seven characters,
    // so the code is the three from position 7.
    const QString code = cmbLanguage->itemText(index).mid(7, 3);
    const LanguageEntry* row = nullptr;
    for (const LanguageEntry& e : LanguageTable::entries())
        if (e.Code == code) {
            row = &e;
            break;
        }
    // The language already in use: nothing to switch, nothing to lock.
    if (!row || language_.CurrentLcid == row->LCID)
        return;
    // An earlier pick may still be blinking, perhaps with its caption hidden at this moment.
    stopBlinking();
    // Cleared before the switch, so that afterwards it tells whether this pick created the
    // language and not an earlier one.
    language_.NewLanguageCreated = false;
    setEditorButtonsEnabled(false);
    languagePicked_ = true;
    const LanguageSwitcher::MainWindowParts& main = language_.mainWindow();
    // One code names all three files: DEU gives DEU.INI, DEU-H.INI and DEU-P.INI.
    language_.WorkingCaptionsFile = code + QStringLiteral(".INI");
    language_.WorkingHintsFile = code + QStringLiteral("-H.INI");
    language_.WorkingPrintFile = code + QStringLiteral("-P.INI");
    main.edtINIFile->setText(language_.WorkingCaptionsFile);
    main.edtHINTFile->setText(language_.WorkingHintsFile);
    main.edtPRINTFile->setText(language_.WorkingPrintFile);
    language_.SwitchLanguageFiles(row->LCID);
    // Remembered so that TranslateControl() can remove languages created on the way and not kept.
    // Picking one twice lists it once.
    if (language_.NewLanguageCreated && !madeForPick_.contains(code))
        madeForPick_ << code;

    // A language the menu does not list yet (new, or its file carried another
    // identifier until the header was just written) is listed before it is
    // selected; otherwise the selection would copy English over its files.
    bool listed = false;
    // The cast relies on the language submenu holding TMenuItem entries only.
    for (QAction* a : main.Language1->subMenu()->actions())
        listed = listed || static_cast<TMenuItem*>(a)->Tag == row->LCID;
    if (language_.NewLanguageCreated || !listed)
        language_.ScanLanguages(main.ProgramName);
    language_.SelectLanguage(language_.CurrentLcid, QString());

    language_.ApplyLanguageFont(this, this, LanguageSwitcher::Form);
    language_.ApplyLanguageFont(this, edtNewText, LanguageSwitcher::EditBox);
    language_.ApplyLanguageFont(this, edtNewHint, LanguageSwitcher::EditBox);
    for (TButton* b : {btnOK, btnCancel, btnInternalStrings, btnPrintStrings})
        language_.ApplyLanguageFont(this, b, LanguageSwitcher::Button);
    LanguageSwitcher::setCharset(this, row->Charset);
    LanguageSwitcher::setCharset(main.form, row->Charset);
    if (main.Comps)
        main.Comps->restore();
    // Every other window and the message table follow as well; their texts
    // would otherwise be saved over the picked language's at exit.
    dmod_.restoreTextStates();
    // Comes after the restores, so the boxes show the control's texts in the picked language and
    // not the former ones.
    LoadControlText(language_.EditedControl);
    if (showLanguageTexts)
        showLanguageTexts();
    // The blinking and the enabled button show that the pick still waits to be confirmed.
    Timer1->start();
    btnSelect->setEnabled(true);
}

void ChangeTextDialog::Timer1Timer() {
    // Blinks between its caption, in the language in use, and nothing.
    if (!btnSelect->text().isEmpty())
        selectCaption_ = btnSelect->text();
    // With an interval of 500 ms the caption is shown for half a second and hidden for half a
    // second.
    btnSelect->setText(btnSelect->text().isEmpty() ? selectCaption() : QString());
}

void ChangeTextDialog::stopBlinking() {
    // Stopped before the caption is set, so that no later tick hides it again.
    Timer1->stop();
    btnSelect->setText(selectCaption());
}

void ChangeTextDialog::btnSelectClick() {
    stopBlinking();
    markModified();
    setEditorButtonsEnabled(true);
    // A result of its own, neither Accepted nor Rejected: TranslateControl() then keeps the
    // language and stores no text in the control.
    done(ResultYes);
}

void ChangeTextDialog::cmbCharSizeChange(int index) {
    // Only the number is recorded here; no font is changed by this handler.
    language_.BaseFontSize = cmbCharSize->itemText(index).toInt();
}

void ChangeTextDialog::btnInternalStringsClick() {
    // The mark is set only when the function is there and reports a change by returning true.
    if (!runInternalStrings || !runInternalStrings())
        return;
    markModified();
}

void ChangeTextDialog::btnPrintStringsClick() {
    if (runPrintStrings)
        runPrintStrings();
    // The function called may have set the modified mark itself, so the label is brought in line
    // with it. Its result is not asked for.
    lblModified->setVisible(language_.TranslationModified);
}

void ChangeTextDialog::btnMainMenuClick() {
    if (runMainMenu)
        runMainMenu();
    lblModified->setVisible(language_.TranslationModified);
}

void ChangeTextDialog::btnRadioGroupsClick() {
    // Does nothing until TranslateControl() has been given a form.
    if (WalkRadioGroups && RadioGroupForm)
        WalkRadioGroups(RadioGroupForm);
}

QString ChangeTextDialog::selectCaption() const {
    // Before the first tick has noted a caption, the built-in English one stands in.
    return selectCaption_.isEmpty() ? QStringLiteral("Select") : selectCaption_;
}

/*
 * Finds the language files in the current directory, offers them as menu items and switches the
 * program's texts, fonts and layout direction between them. A language is three files sharing a
 * three-letter code: captions (ENG.INI), hints (ENG-H.INI) and print texts (ENG-P.INI). attach()
 * has to come first, then FormCreate(), which settles the starting LCID, then ScanLanguages(),
 * which builds the menu and selects that LCID. Later changes go through ChangeLanguage(), which
 * saves pending edits and calls SelectLanguage(); that copies the chosen files over the working
 * ones and has SwitchLanguageFiles() point the text stores at the new files.
 */
#include "language_switcher.h"

#include "component_state.h"
#include "form_texts.h"
#include "ini_file.h"
#include "language_header.h"
#include "language_table.h"
#include "message_ids.h"
#include "saving_notice.h"
#include "system_language.h"
#include "tedit.h"
#include "text_stores.h"
#include "tlabel.h"
#include "tmenuitem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>

namespace {

// Qt widgets have no charset of their own, so it is kept as a dynamic property under this name.
const char* const CharsetProperty = "Charset";

// Overwrites `target` with `source`; a copy that cannot be made changes nothing.
void copyOver(const QString& source, const QString& target) {
    const QFileInfo from(source);
    if (!from.isFile() || from.absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = in.readAll();
    // QSaveFile writes to a temporary file and replaces the target at commit(), so returning early
    // after a failed or short write leaves the old target whole.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return;
    out.commit();
}

// Adds write permission for the owner and keeps the other bits; a file that does not exist is left
// alone.
void makeWritable(const QString& fileName) {
    QFile file(fileName);
    if (file.exists())
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// Named fonts may be missing here; metric-compatible faces stand in for them.
void installFontSubstitutes() {
    // Font substitutions belong to the whole process, so one pass is enough however many switchers
    // are made.
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(
        QStringLiteral("Arial"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
}

// Works on a copy, so attributes other than family, size and weight carry over from the font
// passed in.
QFont languageFont(QFont font, const QString& family, int pointSize) {
    font.setFamily(family);
    font.setPointSize(pointSize);
    // The substitute of a black face needs the weight said outright.
    font.setWeight(family == QLatin1String("Arial Black") ? QFont::Black : QFont::Normal);
    return font;
}

} // namespace

// The low ten bits of an LCID are the primary language and the rest is the regional variant, so a
// match covers all variants: 3073 is 0xC01, and 0xC01 & 0x3FF = 0x01, Arabic.
bool LanguageSwitcher::isRightToLeft(int32_t lcid) {
    // By primary language: Arabic, Hebrew, Farsi, Urdu.
    switch (lcid & 0x3FF) {
    case 0x01:
    case 0x0D:
    case 0x29:
    case 0x20:
        return true;
    default:
        return false;
    }
}

LanguageSwitcher::LanguageSwitcher(TextStores& dmod, std::function<QString(Msg::Id)> messageText,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), dmod_(dmod), messageText_(std::move(messageText)) {
    setObjectName(QStringLiteral("frmLanguage"));
    setWindowTitle(QStringLiteral("Language"));
    hide();
    installFontSubstitutes();
    systemDefaultLcid = [] { return SystemLanguage::systemDefault(); };
    // main_.form is read when a message is shown, so a message before attach() uses this window as
    // its parent and later ones use the main window.
    plainMessage = [this](const QString& text, const QString& caption) {
        QMessageBox::information(main_.form ? main_.form : this, caption, text);
    };
}

void LanguageSwitcher::attach(const MainWindowParts& window, ComponentState* printComps) {
    main_ = window;
    printComps_ = printComps;
}

ComponentState* LanguageSwitcher::printComps() const {
    return printComps_;
}

// A widget that was never given a charset reports the default one.
int LanguageSwitcher::charsetOf(const QWidget* widget) {
    const QVariant v = widget->property(CharsetProperty);
    return v.isValid() ? v.toInt() : LanguageTable::DefaultCharset;
}

void LanguageSwitcher::setCharset(QWidget* widget, int charset) {
    widget->setProperty(CharsetProperty, charset);
}

// Turns the names shown in the edits into real paths: ".\ENG.INI" becomes "./ENG.INI", is cleaned
// to "ENG.INI" and is joined to the current directory. An absolute path comes through as it is.
QString LanguageSwitcher::inCurrentDirectory(const QString& name) const {
    QString n = name;
    n.replace(u'\\', u'/');
    return QDir::current().filePath(QDir::cleanPath(n));
}

void LanguageSwitcher::pointStore(TextStore& store, const QString& fileName) {
    store.setFileName(fileName);
}

// Sets the [LANGUAGE] section that ScanLanguages() recognises a language by. The name and code are
// encoded in the code page belonging to the LCID, not in that of the running system.
void LanguageSwitcher::writeHeader(const QString& fileName, int32_t lcid, const QString& name,
                                   const QString& code) {
    makeWritable(fileName);
    IniFile ini(fileName);
    const AnsiCodec codec(LanguageTable::codePageForLcid(lcid));
    ini.writeValue("LANGUAGE", "LCID", QByteArray::number(lcid));
    ini.writeValue("LANGUAGE", "Long", codec.encode(name));
    ini.writeValue("LANGUAGE", "Short", codec.encode(code));
    try {
        ini.save();
    } catch (const std::exception&) {
        // A file that cannot be written keeps its old header.
    }
}

// The label doubles as the holder of the chosen LCID. A non-zero number in it wins; the design
// caption, an empty text or zero falls back to the system's language, which is then shown in the
// label.
void LanguageSwitcher::FormCreate() {
    const QString caption = main_.lblLocaleID ? main_.lblLocaleID->text() : QString();
    if (caption == QLatin1String("lblLocaleID") || caption.toInt() == 0) {
        CurrentLcid = systemDefaultLcid();
        if (main_.lblLocaleID)
            main_.lblLocaleID->setText(QString::number(CurrentLcid));
    } else {
        CurrentLcid = caption.toInt();
    }
}

void LanguageSwitcher::RestoreTextStates() {
    if (main_.Comps)
        main_.Comps->restore();
    if (main_.Hints)
        main_.Hints->restore();
}

void LanguageSwitcher::SaveTextStates() {
    if (main_.Comps)
        main_.Comps->save();
    if (main_.Hints)
        main_.Hints->save();
}

// Rebuilds the language menu from the files on disk and then selects CurrentLcid. Needs Language1
// attached and CurrentLcid already set.
void LanguageSwitcher::ScanLanguages(const QString& programName) {
    LanguageCount = 0;
    QMenu* menu = main_.Language1->subMenu();
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        // Deletion is deferred because the action may be the one whose signal is being handled
        // right now.
        old->deleteLater();
    }

    const QFileInfoList files =
        QDir::current().entryInfoList({QStringLiteral("*.INI")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // With no INI file at all, the three working files get an English header and their stores are
    // reloaded. The menu stays empty, so SelectLanguage() below takes its English fallback.
    if (files.isEmpty()) {
        const struct {
            TextStore& store;
            QString name;
        } working[] = {{dmod_.captions, programName + QStringLiteral(".INI")},
                       {dmod_.hints, programName + QStringLiteral("-H.INI")},
                       {dmod_.printTexts, programName + QStringLiteral("-P.INI")}};
        for (const auto& w : working) {
            writeHeader(inCurrentDirectory(w.name), LanguageTable::EnglishLcid, QStringLiteral("English"),
                        QStringLiteral("ENG"));
            w.store.reload();
        }
    } else {
        for (const QFileInfo& file : files) {
            // The program's own working captions file is a copy of some language, not a language
            // to offer, even if its name happens to have three letters.
            if (file.fileName().toUpper() == programName.toUpper() + QStringLiteral(".INI"))
                continue;
            // Leaves the captions files: "ENG" has three letters and passes, while "ENG-H" and
            // "ENG-P" have five and are skipped.
            if (file.completeBaseName().size() != 3)
                continue;
            if (main_.setStatusText)
                main_.setStatusText(file.fileName());
            const LanguageHeader header =
                LanguageHeader::read(IniFile(file.absoluteFilePath()), file.completeBaseName());
            // An LCID of 0 means the file does not identify a language.
            if (header.LCID == 0)
                continue;
            // The object name is the code plus a running number, such as "POL2" for the third
            // item. SelectLanguage() and ForgetLanguage() take the code back from its first three
            // letters, and the LCID goes into the item's Tag.
            TMenuItem* item = main_.Language1->addItem(header.Short + QString::number(LanguageCount),
                                                       header.Long, header.LCID);
            item->setCheckable(true); // the language in use is ticked
            connect(item, &QAction::triggered, this, [this, item] {
                if (main_.languageClick)
                    main_.languageClick(item);
            });
            ++LanguageCount;
        }
    }

    RestoreTextStates();
    if (printComps_)
        printComps_->restore();
    // Passing the program name also sets the three working file names, which later calls with an
    // empty name rely on.
    SelectLanguage(CurrentLcid, programName);
    if (main_.setStatusText)
        main_.setStatusText(QString());
}

// Removes a language's three files and its menu item. A file that is already gone is no obstacle,
// since the result of the removal is not looked at.
void LanguageSwitcher::ForgetLanguage(const QString& code) {
    for (const QString& suffix : {QStringLiteral(".INI"), QStringLiteral("-H.INI"), QStringLiteral("-P.INI")})
        QFile::remove(inCurrentDirectory(code + suffix));
    QMenu* menu = main_.Language1->subMenu();
    for (QAction* a : menu->actions())
        if (a->objectName().left(3) == code) {
            menu->removeAction(a);
            a->deleteLater();
            // Kept in step with the menu because SelectLanguage() uses the count as the limit of
            // its search.
            --LanguageCount;
        }
}

// Makes the given language current, or English when no menu item carries that LCID. An empty
// program name keeps the working file names from an earlier call, so a call with a name has to
// come first.
void LanguageSwitcher::SelectLanguage(int32_t lcid, const QString& programName) {
    if (!programName.isEmpty()) {
        WorkingCaptionsFile = programName + QStringLiteral(".INI");
        WorkingHintsFile = programName + QStringLiteral("-H.INI");
        WorkingPrintFile = programName + QStringLiteral("-P.INI");
    }
    TMenuItem* found = nullptr;
    const QList<QAction*> items = main_.Language1->subMenu()->actions();
    for (int i = 0; i < LanguageCount && i < items.size(); ++i) {
        auto* item = qobject_cast<TMenuItem*>(items[i]);
        if (item && item->Tag == lcid) {
            found = item;
            break;
        }
    }
    QString code;
    // Remembered before the first font change, so later fonts are derived from the original and
    // not from the previous language's font.
    if (!startFont_)
        startFont_ = main_.form->font();
    if (found) {
        code = found->objectName().left(3);
        const auto row = LanguageTable::find(lcid);
        // A language missing from the table still works, with the default charset and Arial.
        const int charset = row ? row->Charset : LanguageTable::DefaultCharset;
        const QString face = row ? row->FontName : QStringLiteral("Arial");
        // English keeps the font the program started with, whichever way it was reached.
        main_.form->setFont((lcid & 0x3FF) == 0x09 ? *startFont_
                                                   : languageFont(*startFont_, face, BaseFontSize));
        setCharset(main_.form, charset);
    } else {
        // The fallback replaces lcid itself, so the label, layout direction, Qt texts and menu
        // ticks below follow English and not the LCID that was asked for.
        code = QStringLiteral("ENG");
        showTitle(main_.ProgramName);
        lcid = LanguageTable::EnglishLcid;
    }
    const QString captions = QStringLiteral(".\\") + code + QStringLiteral(".INI");
    const QString hints = QStringLiteral(".\\") + code + QStringLiteral("-H.INI");
    const QString print = QStringLiteral(".\\") + code + QStringLiteral("-P.INI");

    // A source file that does not exist leaves the working file as it was. The copying comes
    // before SwitchLanguageFiles(), which checks whether the working captions file exists.
    copyOver(inCurrentDirectory(captions), inCurrentDirectory(WorkingCaptionsFile));
    copyOver(inCurrentDirectory(hints), inCurrentDirectory(WorkingHintsFile));
    copyOver(inCurrentDirectory(print), inCurrentDirectory(WorkingPrintFile));

    // SwitchLanguageFiles() takes the file names from these edits, so they have to be filled
    // before it runs.
    main_.edtINIFile->setText(captions);
    main_.edtHINTFile->setText(hints);
    main_.edtPRINTFile->setText(print);
    // Until a first selection has been made, the text stores are left pointing where they are;
    // from then on a selection moves them too.
    if (LanguageSelected)
        SwitchLanguageFiles(lcid);
    LanguageSelected = true;

    CaptionsLanguageFile = captions;
    HintsLanguageFile = hints;
    PrintLanguageFile = print;
    CurrentLcid = lcid;
    main_.lblLocaleID->setText(QString::number(lcid));
    CurrentShortCode = code;
    // A right-to-left language mirrors every window: menus, boxes, buttons, text.
    QGuiApplication::setLayoutDirection(isRightToLeft(lcid) ? Qt::RightToLeft : Qt::LeftToRight);
    translateQtDialogs(lcid);
    // lcid is by now the language really in use, so after a fallback the English item is ticked if
    // the menu has one.
    for (QAction* a : items)
        if (auto* item = qobject_cast<TMenuItem*>(a))
            item->setChecked(item->Tag == lcid);
    // The code is shown only while the language menu is visible, as in "Name [ENG]".
    showTitle(main_.Language1->isVisible() ? main_.ProgramName + QStringLiteral(" [") + code + u']'
                                           : main_.ProgramName);
}

void LanguageSwitcher::translateQtDialogs(int32_t lcid) {
    // The old translator goes first, so switching to English, or to a language Qt has no texts
    // for, does not leave the previous language in Qt's dialogs.
    if (qtTexts_) {
        QCoreApplication::removeTranslator(qtTexts_.get());
        qtTexts_.reset();
    }
    const QLocale locale = SystemLanguage::localeFor(lcid);
    if (locale.language() == QLocale::C || locale.language() == QLocale::English)
        return;
    auto texts = std::make_unique<QTranslator>();
    // Missing translations (the package is not installed) leave them in English.
    if (texts->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(texts.get());
        // Installing does not pass ownership to Qt, so the translator must be kept alive here for
        // as long as it is in use.
        qtTexts_ = std::move(texts);
    }
}

void LanguageSwitcher::showTitle(const QString& title) {
    if (main_.setTitle)
        main_.setTitle(title);
    else
        main_.form->setWindowTitle(title);
}

// Moves the three text stores to the files named in the edits. For each one the controls are
// restored from the new file before they are saved to it; saving first would put the previous
// language's texts into the new file.
void LanguageSwitcher::SwitchLanguageFiles(int32_t lcid) {
    LanguageEntry row;
    if (const auto known = LanguageTable::find(lcid)) {
        row = *known;
    } else {
        // A language the table does not know keeps the name and code its own file gives it,
        // so that the next scan still lists it.
        const IniFile own(inCurrentDirectory(main_.edtINIFile->text()));
        const AnsiCodec codec(LanguageTable::codePageForLcid(lcid));
        row.LCID = lcid;
        row.Name = codec.decode(own.readValue("LANGUAGE", "Long"));
        row.Code = codec.decode(own.readValue("LANGUAGE", "Short"));
        row.FontName = QStringLiteral("Arial");
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The stores still point at the previous language's files here, so this has to stay ahead of
    // the pointStore() calls.
    SaveTextStates();
    QCoreApplication::processEvents();

    main_.lblLocaleID->setText(QString::number(row.LCID));
    CurrentLcid = row.LCID;

    // The captions file stands for the whole set: if it is missing, all three working files are
    // started from the English ones, the edits are turned to them and NewLanguageCreated records
    // it.
    if (!QFileInfo::exists(inCurrentDirectory(WorkingCaptionsFile))) {
        copyOver(inCurrentDirectory(QStringLiteral("ENG.INI")), inCurrentDirectory(WorkingCaptionsFile));
        copyOver(inCurrentDirectory(QStringLiteral("ENG-H.INI")), inCurrentDirectory(WorkingHintsFile));
        copyOver(inCurrentDirectory(QStringLiteral("ENG-P.INI")), inCurrentDirectory(WorkingPrintFile));
        main_.edtINIFile->setText(WorkingCaptionsFile);
        main_.edtHINTFile->setText(WorkingHintsFile);
        main_.edtPRINTFile->setText(WorkingPrintFile);
        NewLanguageCreated = true;
    }
    CaptionsLanguageFile = main_.edtINIFile->text();
    HintsLanguageFile = main_.edtHINTFile->text();
    PrintLanguageFile = main_.edtPRINTFile->text();

    pointStore(dmod_.captions, CaptionsLanguageFile);
    if (main_.Comps)
        main_.Comps->restore();
    QCoreApplication::processEvents();
    writeHeader(dmod_.captions.fileName(), row.LCID, row.Name, row.Code);
    if (main_.Comps)
        main_.Comps->save();
    QCoreApplication::processEvents();

    pointStore(dmod_.hints, HintsLanguageFile);
    if (main_.Hints)
        main_.Hints->restore();
    main_.form->update();
    writeHeader(dmod_.hints.fileName(), row.LCID, row.Name, row.Code);
    if (main_.Hints)
        main_.Hints->save();

    // Print texts have their own component state, handed over separately in attach(), and follow
    // the same order: point, restore, write the header, save.
    pointStore(dmod_.printTexts, PrintLanguageFile);
    if (printComps_)
        printComps_->restore();
    writeHeader(dmod_.printTexts.fileName(), row.LCID, row.Name, row.Code);
    if (printComps_)
        printComps_->save();
    QCoreApplication::processEvents();

    RestoreTextStates();
    setCharset(this, row.Charset);
    setCharset(main_.form, row.Charset);
    if (makeEditorSubject)
        makeEditorSubject();
    QApplication::restoreOverrideCursor();
    main_.form->update();
}

// The complete change at run time, for a program already showing a language. The event loop is run
// between steps so that windows repaint; SwitchInProgress stays true meanwhile, so handlers that
// run then can tell a switch is under way.
void LanguageSwitcher::ChangeLanguage(int32_t lcid) {
    SwitchInProgress = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (main_.setStatusText)
        main_.setStatusText(messageText_(Msg::Loading));
    // Pending edits belong to the language being left, so they are written before SelectLanguage()
    // moves the stores. The notice lasts until the end of this block.
    if (TranslationModified) {
        SavingNotice saving(main_.form);
        saving.show();
        if (main_.Comps)
            main_.Comps->save();
        if (main_.Hints)
            main_.Hints->save();
        if (printComps_)
            printComps_->save();
        QCoreApplication::processEvents();
    }
    // The empty name keeps the working file names set by the scan.
    SelectLanguage(lcid, QString());
    QCoreApplication::processEvents();
    if (main_.Comps)
        main_.Comps->restore();
    QCoreApplication::processEvents();
    if (main_.Hints)
        main_.Hints->restore();
    QCoreApplication::processEvents();
    if (makeEditorSubject)
        makeEditorSubject();
    update();
    // The old language's edits were saved above and the controls now hold the new texts, so
    // nothing is pending.
    TranslationModified = false;
    ApplyFormTexts(this);
    QCoreApplication::processEvents();
    RestoreTextStates();
    // The other windows' texts and the message table follow the new language as well.
    dmod_.restoreTextStates();
    // Fetched after restoreTextStates(), so this message can already come from the new language's
    // table, while the loading message above came from the old one.
    if (main_.setStatusText)
        main_.setStatusText(messageText_(Msg::LanguageLoaded));
    QCoreApplication::processEvents();
    SwitchInProgress = false;
    LanguageChanged = true;
    QApplication::restoreOverrideCursor();
}

// Applies the files named in the edits to one form. Captions and print texts use the same loader,
// and print texts come last, so where both files have a value for a control the print text stays.
void LanguageSwitcher::ApplyFormTexts(QWidget* form) {
    const struct {
        TEdit* edit;
        void (*load)(QWidget*, const IniFile&, const AnsiCodec&);
    } parts[] = {{main_.edtINIFile, &FormTexts::LoadFormCaptions},
                 {main_.edtHINTFile, &FormTexts::LoadFormHints},
                 {main_.edtPRINTFile, &FormTexts::LoadFormCaptions}};
    for (const auto& part : parts) {
        if (!part.edit)
            continue;
        const QString path = inCurrentDirectory(part.edit->text());
        // A missing file is passed over silently and the form keeps its texts; a file that exists
        // but cannot be opened is reported.
        if (QFileInfo(path).isFile()) {
            QFile probe(path);
            if (!probe.open(QIODevice::ReadOnly)) {
                plainMessage(QStringLiteral("Error opening ") + part.edit->text(), QString());
            } else {
                probe.close();
                const IniFile ini(path);
                // The code page comes from the file itself, not from CurrentLcid, so the texts
                // decode properly whichever language the file holds.
                part.load(form, ini, AnsiCodec(TextStore::codePageOf(ini)));
            }
        }
        QCoreApplication::processEvents();
    }
    form->update();
}

// Sets font and charset for one control according to CurrentLcid, and for kinds other than
// SplashText also the charset of its form.
void LanguageSwitcher::ApplyLanguageFont(QWidget* form, QWidget* control, int kind) {
    struct Rule {
        int charset;
        QString controlFace;
        bool formFaceToo; // the form gets size and face as well, not only the charset
    };
    // Whole LCIDs are compared here, not primary languages as in isRightToLeft(): 3073 gets the
    // Arabic rule, while 1025, which has the same primary language, gets the default one.
    const auto rule = [](int32_t lcid) -> Rule {
        switch (lcid) {
        case 1032:
            return {LanguageTable::GreekCharset, QStringLiteral("Arial"), true};
        case 1037:
            return {LanguageTable::HebrewCharset, QStringLiteral("Arial Black"), false};
        case 1049:
            return {LanguageTable::CyrillicCharset, QStringLiteral("Arial"), true};
        case 1054:
            return {LanguageTable::ThaiCharset, QStringLiteral("Tahoma"), false};
        case 3073:
            return {LanguageTable::ArabicCharset, QStringLiteral("Arial Black"), false};
        default:
            return {LanguageTable::DefaultCharset, QStringLiteral("Arial"), false};
        }
    }(CurrentLcid);

    switch (kind) {
    // Splash text has its own face and a size of 20 and leaves the form's font and charset alone.
    // The face is Arial even where the rule names Arial Black.
    case SplashText:
        control->setFont(languageFont(
            control->font(), CurrentLcid == 1054 ? QStringLiteral("Tahoma") : QStringLiteral("Arial"), 20));
        setCharset(control, rule.charset);
        break;
    case Button:
    case EditBox:
    case Form:
    case ComboBox:
        // The form's font is set before the control's because Qt passes a parent's font down to
        // its children; the control's own setting then comes on top.
        if (rule.formFaceToo)
            form->setFont(languageFont(form->font(), rule.controlFace, BaseFontSize));
        setCharset(form, rule.charset);
        control->setFont(languageFont(control->font(), rule.controlFace, BaseFontSize));
        setCharset(control, rule.charset);
        // Direction is the whole application's (see SelectLanguage), never one control's.
        break;
    // An unknown kind changes no font or charset; it only brings up the message.
    default:
        plainMessage(QStringLiteral("Language Switch Error"), QStringLiteral("OOPS"));
        break;
    }
    form->update();
}

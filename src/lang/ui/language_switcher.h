#pragma once

#include "message_ids.h"

#include <QFont>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ComponentState;
class TextStores;
class TEdit;
class TLabel;
class TMenuItem;
class TextStore;

// The hidden language form: the state that language selection, switching and
// the text editors share, and the operations themselves.
class LanguageSwitcher : public QWidget {
    Q_OBJECT
public:
    enum FontKind { Button = 1, EditBox = 2, Form = 6, ComboBox = 8, SplashText = 9 };

    // What the operations reach on the main window.
    struct MainWindowParts {
        QWidget* form = nullptr;
        TMenuItem* Language1 = nullptr;
        TEdit* edtINIFile = nullptr;
        TEdit* edtHINTFile = nullptr;
        TEdit* edtPRINTFile = nullptr;
        TLabel* lblLocaleID = nullptr;
        ComponentState* Comps = nullptr;
        ComponentState* Hints = nullptr;
        QString ProgramName;
        std::function<void(const QString&)> setStatusText; // the third status panel
        std::function<void(TMenuItem*)> languageClick;     // every Language menu item's handler
        std::function<void(const QString&)> setTitle;      // the window's own title when not set
    };

    LanguageSwitcher(TextStores& dmod, std::function<QString(Msg::Id)> messageText,
                     QWidget* parent = nullptr);

    void attach(const MainWindowParts& window, ComponentState* printComps);
    const MainWindowParts& mainWindow() const { return main_; }
    ComponentState* printComps() const;

    // Decides the start language from lblLocaleID or the system's default.
    void FormCreate();

    void ScanLanguages(const QString& programName);
    // Takes away a language's three files and its Language menu entry.
    void ForgetLanguage(const QString& code);
    void SelectLanguage(int32_t lcid, const QString& programName);
    void SwitchLanguageFiles(int32_t lcid);
    void ChangeLanguage(int32_t lcid);
    void ApplyFormTexts(QWidget* form);
    void ApplyLanguageFont(QWidget* form, QWidget* control, int kind);
    void RestoreTextStates();
    void SaveTextStates();

    // Whether the language is written right to left.
    static bool isRightToLeft(int32_t lcid);
    // The character set a widget's font was given (1 when none was).
    static int charsetOf(const QWidget* widget);
    static void setCharset(QWidget* widget, int charset);

    int32_t LanguageCount = 0;
    int BaseFontSize = 8;
    bool TranslationModified = false;
    bool SwitchInProgress = false;
    bool LanguageChanged = false;
    bool NewLanguageCreated = false;

    QString WorkingCaptionsFile, WorkingHintsFile, WorkingPrintFile;
    QString CaptionsLanguageFile, HintsLanguageFile, PrintLanguageFile;
    int32_t CurrentLcid = 0;
    QString CurrentShortCode;
    bool LanguageSelected = false;
    // The control whose texts the Change Text dialog edits.
    QPointer<QWidget> EditedControl;

    // Where the start language comes from; tests give a fixed one.
    std::function<int32_t()> systemDefaultLcid;
    // A plain message box (text, caption).
    std::function<void(const QString&, const QString&)> plainMessage;
    // The Change Text dialog takes this form as its subject.
    std::function<void()> makeEditorSubject;

private:
    // Qt's own dialogs (files, printing) in the language chosen, where Qt ships it.
    void translateQtDialogs(int32_t lcid);
    std::unique_ptr<QTranslator> qtTexts_;
    void showTitle(const QString& title);
    void pointStore(TextStore& store, const QString& fileName);
    void writeHeader(const QString& fileName, int32_t lcid, const QString& name, const QString& code);
    QString inCurrentDirectory(const QString& name) const;

    TextStores& dmod_; // the program's first member
    std::function<QString(Msg::Id)> messageText_;
    MainWindowParts main_;
    QPointer<ComponentState> printComps_;
    std::optional<QFont> startFont_; // the main window's, before any language chose one
};

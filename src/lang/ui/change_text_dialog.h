#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QTimer;
class TButton;
class TComboBox;
class TextStores;
class TEdit;
class TLabel;
class TPanel;
class LanguageSwitcher;

// "Change Text": edits one control's caption and hint in the language being
// translated, picks that language (creating it from English), the font and
// size, and opens the list editors.
class ChangeTextDialog : public QDialog {
    Q_OBJECT
public:
    TLabel* Form;                       // the hidden title label
    static constexpr int ResultYes = 6; // Select closes the dialog with it

    ChangeTextDialog(LanguageSwitcher& language, TextStores& dmod, QWidget* parent = nullptr);

    // The whole edit of one control (Shift + right button).
    void TranslateControl(QWidget* control, QWidget* form);
    void LoadControlText(QWidget* control);
    static void StoreControlText(QWidget* control, const QString& caption, const QString& hint);

    void btnOKClick();
    void cmbLanguageChange(int index);
    void btnSelectClick();
    void Timer1Timer();
    void cmbCharSizeChange(int index);
    void btnInternalStringsClick();
    void btnPrintStringsClick();
    void btnMainMenuClick();
    void btnRadioGroupsClick();

    TPanel* Panel1;
    TEdit* edtNewText;
    TEdit* edtNewHint;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TComboBox* cmbLanguage;
    TComboBox* cmbFont;
    TComboBox* cmbCharSize;
    TButton* btnSelect;
    TButton* btnOK;
    TButton* btnCancel;
    TButton* btnInternalStrings;
    TButton* btnPrintStrings;
    TButton* btnMainMenu;
    TButton* btnRadioGroups;
    TLabel* lblModified;
    QTimer* Timer1;

    bool TextListsFilled = false;
    QPointer<QWidget> RadioGroupForm;

    // What the dialog reaches elsewhere.
    std::function<void()> RefreshStartStopCaptions;
    // The main window's texts from the message table, after a pick or its undoing.
    std::function<void()> showLanguageTexts;
    std::function<bool()> runInternalStrings; // true when the editor ended with OK
    std::function<void()> runPrintStrings;
    std::function<void()> runMainMenu;
    std::function<void(QWidget*)> WalkRadioGroups;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void markModified();
    void setEditorButtonsEnabled(bool enabled);
    bool languagePicked_ = false;
    // Languages whose files a pick in this showing made from English; a pick
    // that is not selected takes them away again.
    QStringList madeForPick_;
    // Stops the blinking with the caption shown, so no state saves it blank.
    void stopBlinking();
    // The Select button's caption while it blinks.
    QString selectCaption_;
    QString selectCaption() const;

    LanguageSwitcher& language_; // the program deletes this dialog before the switcher
    TextStores& dmod_;           // the program's first member
};

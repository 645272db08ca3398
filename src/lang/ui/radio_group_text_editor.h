#pragma once

#include <QDialog>

class QWidget;
class TButton;
class TEdit;
class TLabel;
class TListBox;
class TPanel;
class TStatusBar;

// "Radio Group": one radio group's caption, hint and items; Next goes on to
// the next group, Close ends the walk of its container.
class RadioGroupTextEditor : public QDialog {
    Q_OBJECT
public:
    TLabel* Form; // the hidden title label
    static constexpr int ResultNext = 200;

    explicit RadioGroupTextEditor(QWidget* parent = nullptr);

    // Walks the container's radio groups (tag 0) through this editor.
    void WalkRadioGroups(QWidget* container);
    int RadioGroupLevel = 0;
    bool StringsModified = false;
    QWidget* colourSource = nullptr; // the main window, this editor's parent

    void ListBoxClick();
    // The edit box shows the current entry.
    void showCurrent();
    void btnUpdateClick();

    TPanel* pnlName;
    TEdit* edtCaption;
    TEdit* edtHint;
    TListBox* ListBox;
    TEdit* edtDescription;
    TButton* btnUpdate;
    TButton* btnClose;
    TButton* btnNext;
    TPanel* pnlCurrentLevel;
    TLabel* lblModified;
    TStatusBar* StatusBar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

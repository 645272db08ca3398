#pragma once

#include <QDialog>

class TLabel;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class TButton;
class TEdit;
class TListBox;
class TStatusBar;

// "Internal Strings": the message table as a list, edited one entry at a
// time, with a find dialog that searches up or down without wrapping.
class MessageEditor : public QDialog {
    Q_OBJECT
public:
    TLabel* Form; // the hidden title label
    explicit MessageEditor(QWidget* parent = nullptr);

    void ListClick();
    // The edit box shows the current entry.
    void showCurrent();
    void btnUpdateClick();
    void btnFindClick();
    void FindDialogClose();
    // One "Find Next" of the find dialog.
    void FindDialogFind(const QString& text, bool down, bool matchCase);

    TListBox* List;
    TEdit* edtDescription;
    TButton* btnDone;
    TButton* btnCancel;
    TButton* btnUpdate;
    TButton* btnFind;
    TStatusBar* StatusBar;

    // The find dialog: text, match case, direction (down by default; no whole-word option).
    QDialog* FindDialog;
    QLineEdit* findText;
    QCheckBox* findMatchCase;
    QRadioButton* findUp;
    QRadioButton* findDown;

    bool StringsModified = false;
    bool MatchShown = false;
    bool LastSearchDown = false;
    bool DirectionChanged = false;
    QWidget* colourSource = nullptr; // the main window, this editor's parent

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMatch(int row);
};

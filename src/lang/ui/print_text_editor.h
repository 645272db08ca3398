#pragma once

#include <QDialog>
#include <functional>

class TLabel;
class TButton;
class TEdit;
class TListBox;
class TPageControl;
class TStatusBar;
class TTabSheet;

// The print texts: a list that is shown, edited and stored, nothing more.
class PrintTextEditor : public QDialog {
    Q_OBJECT
public:
    TLabel* Form; // the hidden title label
    explicit PrintTextEditor(QWidget* parent = nullptr);

    static const QStringList& designTexts();

    void PListClick();
    void btnUpdateClick();

    TPageControl* PageControl1;
    TTabSheet* TabMisc;
    TListBox* PList;
    TEdit* edtNewString;
    TButton* btnUpdate;
    TButton* btnClose;
    TStatusBar* StatusBar;

    // Reading and writing the stored list (and the per-form texts on show).
    std::function<void()> restoreTexts;
    std::function<void()> saveTexts;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

#pragma once

#include <QDialog>
#include <functional>

class TLabel;
class TButton;
class TEdit;
class TListBox;
class TMenuItem;
class TStatusBar;

// "Main Menu Text": the main menu's captions level by level, edited in place.
class MenuTextEditor : public QDialog {
    Q_OBJECT
public:
    TLabel* Form; // the hidden title label
    explicit MenuTextEditor(QWidget* parent = nullptr);

    // The main menu's top-level items, in order.
    std::function<QList<TMenuItem*>()> topLevelItems;
    QWidget* colourSource = nullptr; // the main window, this editor's parent

    void ListBoxClick();
    void ListBox1Click();
    void ListBox2Click();
    void btnUpdateClick();

    TListBox* ListBox;
    TListBox* ListBox1;
    TListBox* ListBox2;
    TListBox* ListBox3;
    TEdit* edtDescription;
    TButton* btnUpdate;
    TButton* btnClose;
    TStatusBar* StatusBar;
    int MenuLevel = 0;

    static QList<TMenuItem*> subItems(TMenuItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TListBox* level(int n) const;
    TMenuItem* selectedItem(int levelNumber) const;
    void fill(TListBox* list, const QList<TMenuItem*>& items);
};

/*
 * Shows a menu tree as lists side by side, each filled with the sub-items of the entry chosen in
 * the list before it. Row numbers are the link between lists and menu: selectedItem() follows the
 * current rows down from topLevelItems to find the menu item again. The click handlers set
 * MenuLevel, which tells the edit field, the Update button and the arrow keys which list they work
 * on. An update goes to both the list row and the live menu item.
 */
#include "menu_text_editor.h"

#include "tlabel.h"

#include "list_text_rows.h"
#include "tbutton.h"
#include "tedit.h"
#include "tlistbox.h"
#include "tmenuitem.h"
#include "tstatusbar.h"
#include "window_colour.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>

MenuTextEditor::MenuTextEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMenuText"));
    Form = TLabel::formTitle(this, QStringLiteral("Main Menu Text"));
    resize(720, 360);
    ListBox = new TListBox(QStringLiteral("ListBox"), this);
    ListBox1 = new TListBox(QStringLiteral("ListBox1"), this);
    ListBox2 = new TListBox(QStringLiteral("ListBox2"), this);
    ListBox3 = new TListBox(QStringLiteral("ListBox3"), this);
    edtDescription = new TEdit(QStringLiteral("edtDescription"), this);
    btnUpdate = new TButton(QStringLiteral("btnUpdate"), this, QStringLiteral("Update"));
    btnClose = new TButton(QStringLiteral("btnClose"), this, QStringLiteral("Close"));
    // QDialog hands the Return key to auto-default buttons; with this off, Return pressed in a
    // list does not trigger Update or Close.
    btnUpdate->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    StatusBar = new TStatusBar(QStringLiteral("StatusBar"), this, {60});
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i)
        grid->addWidget(level(i), 0, i);
    grid->addWidget(edtDescription, 1, 0, 1, 2);
    grid->addWidget(btnUpdate, 1, 2);
    grid->addWidget(btnClose, 1, 3);
    grid->addWidget(StatusBar, 2, 0, 1, 4);
    // A click on the row that is already current emits no currentRowChanged, so itemClicked is
    // needed too. It brings MenuLevel back, say from 1 to 0, when the user returns to the same
    // top-level entry.
    connect(ListBox, &QListWidget::itemClicked, this, &MenuTextEditor::ListBoxClick);
    connect(ListBox1, &QListWidget::itemClicked, this, &MenuTextEditor::ListBox1Click);
    connect(ListBox2, &QListWidget::itemClicked, this, &MenuTextEditor::ListBox2Click);
    // The edit box and the lists below follow the current entry, whatever moved it.
    connect(ListBox, &QListWidget::currentRowChanged, this, &MenuTextEditor::ListBoxClick);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &MenuTextEditor::ListBox1Click);
    connect(ListBox2, &QListWidget::currentRowChanged, this, &MenuTextEditor::ListBox2Click);
    connect(btnUpdate, &QPushButton::clicked, this, &MenuTextEditor::btnUpdateClick);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        // Stays disabled until showEvent() enables it for the next showing.
        btnClose->setEnabled(false);
        reject();
    });
    edtDescription->installEventFilter(this);
}

TListBox* MenuTextEditor::level(int n) const {
    switch (n) {
    case 0:
        return ListBox;
    case 1:
        return ListBox1;
    case 2:
        return ListBox2;
    default:
        return ListBox3;
    }
}

// Only TMenuItem actions count, so positions here can differ from those in the menu: with an item,
// a plain separator and another item, the second item has index 1, not 2. A null item or one
// without a submenu gives an empty list.
QList<TMenuItem*> MenuTextEditor::subItems(TMenuItem* item) {
    QList<TMenuItem*> out;
    if (item && item->menu())
        for (QAction* a : item->menu()->actions())
            if (auto* sub = qobject_cast<TMenuItem*>(a))
                out << sub;
    return out;
}

// Row n must stay the caption of items[n], because selectedItem() uses the row number as an index
// into the same sequence.
void MenuTextEditor::fill(TListBox* list, const QList<TMenuItem*>& items) {
    QStringList captions;
    for (TMenuItem* item : items)
        captions << item->text();
    list->setItems(captions);
}

// Each pass takes the current row of one list as an index, then goes down into that item's
// sub-items. With levelNumber 1 and current rows 2 and 0, it takes top-level item 2 and then its
// first sub-item. A missing row at any level on the way gives null.
TMenuItem* MenuTextEditor::selectedItem(int levelNumber) const {
    QList<TMenuItem*> items = topLevelItems ? topLevelItems() : QList<TMenuItem*>();
    TMenuItem* item = nullptr;
    for (int n = 0; n <= levelNumber; ++n) {
        const int row = level(n)->currentRow();
        // currentRow() is -1 when nothing is chosen, and a row can lie past the end if the menu
        // has become shorter since the list was filled.
        if (row < 0 || row >= items.size())
            return nullptr;
        item = items[row];
        items = subItems(item);
    }
    return item;
}

void MenuTextEditor::showEvent(QShowEvent* event) {
    setWindowTitle(Form->text()); // in the language in use
    edtDescription->clear();
    applyWindowColour(this, colourSource);
    for (int i = 0; i < 4; ++i) {
        level(i)->clear();
        level(i)->setVisible(i == 0);
    }
    MenuLevel = 0;
    // The menu is read again at each showing, so entries added or renamed since the last one
    // appear. Without a topLevelItems function the list is empty.
    fill(ListBox, topLevelItems ? topLevelItems() : QList<TMenuItem*>());
    btnClose->setEnabled(true);
    QDialog::showEvent(event);
}

void MenuTextEditor::ListBoxClick() {
    // Also reached when the current row goes away, as on clearing the list; the lower lists are
    // then left alone.
    if (!ListTextRows::show(*ListBox, *edtDescription, *StatusBar))
        return;
    MenuLevel = 0;
    // The Language menu's items are made at run time; they are shown but not edited.
    const TMenuItem* top = selectedItem(0);
    const bool languageMenu = top && top->objectName() == QLatin1String("Language1");
    ListBox1->setEnabled(!languageMenu);
    QPalette p = ListBox1->palette();
    // ListBox1 serves every top-level entry in turn, so both the enabled state and the colour have
    // to be set each time, not just for the Language menu.
    p.setColor(QPalette::Base,
               languageMenu ? QApplication::palette().color(QPalette::Button) : QColor(Qt::white));
    ListBox1->setPalette(p);
    // These rows belong to the entry chosen before and would no longer match the path that
    // selectedItem() follows.
    for (TListBox* l : {ListBox2, ListBox3}) {
        l->clear();
        l->hide();
    }
    ListBox1->clear();
    const QList<TMenuItem*> subs = subItems(selectedItem(0));
    ListBox1->setVisible(!subs.isEmpty());
    fill(ListBox1, subs);
}

void MenuTextEditor::ListBox1Click() {
    const int row = ListBox1->currentRow();
    if (row < 0)
        return;
    edtDescription->setText(ListBox1->item(row)->text());
    StatusBar->setPanelText(0, QString::number(row));
    // Set before the lower lists are rebuilt, so Update and the arrow keys now act on this list.
    MenuLevel = 1;
    ListBox2->clear();
    ListBox3->clear();
    ListBox3->hide();
    // The path runs through the current rows of both ListBox and ListBox1; a leaf entry gives no
    // sub-items and leaves the next list hidden.
    const QList<TMenuItem*> subs = subItems(selectedItem(1));
    ListBox2->setVisible(!subs.isEmpty());
    fill(ListBox2, subs);
}

void MenuTextEditor::ListBox2Click() {
    const int row = ListBox2->currentRow();
    if (row < 0)
        return;
    edtDescription->setText(ListBox2->item(row)->text());
    StatusBar->setPanelText(0, QString::number(row));
    MenuLevel = 2;
    ListBox3->clear();
    const QList<TMenuItem*> subs = subItems(selectedItem(2));
    ListBox3->setVisible(!subs.isEmpty());
    fill(ListBox3, subs);
}

void MenuTextEditor::btnUpdateClick() {
    TListBox* list = level(MenuLevel);
    const int row = list->currentRow();
    if (row < 0)
        return;
    // Looked up before anything is written, so a row without a menu item behind it leaves both the
    // list and the menu unchanged.
    TMenuItem* item = selectedItem(MenuLevel);
    if (!item)
        return;
    list->item(row)->setText(edtDescription->text());
    item->setText(edtDescription->text());
    update();
}

// Sees the field's key presses before the field does. Returning true uses the key up; other keys
// go on to the field as normal typing.
bool MenuTextEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edtDescription || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        btnUpdateClick();
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The move reaches the click handler through currentRowChanged, which loads the new
        // caption into the field. Text typed but not yet stored with Return is replaced.
        level(MenuLevel)->stepSelection(key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return false;
}

#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// Chooses `item` from the window's menu bar as a person does: a click on the
// menu's title, then on each submenu down to the item. False when the item is
// hidden, or shown but disabled (its menus are then closed, as with Escape).
namespace menu_click {

inline bool pathTo(QMenu* menu, QAction* item, QList<QAction*>& path) {
    for (QAction* a : menu->actions()) {
        path << a;
        if (a == item || (a->menu() && pathTo(a->menu(), item, path)))
            return true;
        path.removeLast();
    }
    return false;
}

} // namespace menu_click

inline bool chooseFromMenu(QMenuBar* bar, QAction* item) {
    QList<QAction*> path;
    for (QAction* top : bar->actions()) {
        path = {top};
        if (top == item || (top->menu() && menu_click::pathTo(top->menu(), item, path)))
            break;
        path.clear();
    }
    if (path.isEmpty())
        return false;
    for (QAction* a : path)
        if (!a->isVisible())
            return false;
    // As the person sees it before choosing: a command may disable itself (the last Undo).
    const bool usable = item->isEnabled();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path[0]).center());
    QMenu* menu = path[0]->menu();
    for (int i = 1; i < path.size() && menu; ++i) {
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return false;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(path[i]).center());
        menu = path[i]->menu();
    }
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    return usable;
}

/*
 * Keeps a window's geometry, show state, resolution and background colour in one section of a text
 * store, and puts the geometry back later. An event filter on the window drives it: a close
 * request saves, and a dialog also saves when the program hides it and regains its position when
 * the program shows it. restore(), which brings back size and maximised state as well, is left to
 * the caller. Saving and restoring both begin by reloading the store.
 */
#include "form_placement.h"

#include "app_error.h"
#include "component_state.h"
#include "text_store.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace {
constexpr int ShowNormal = 1;
constexpr int ShowMinimized = 2;
constexpr int ShowMaximized = 3;
} // namespace

FormPlacement::FormPlacement(QWidget* form, TextStore& store, QString section)
    : QObject(form), form_(form), store_(store), section_(std::move(section)) {
    form->installEventFilter(this);
}

bool FormPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != form_)
        return false;
    // A dialog ended by a button is hidden without a Close event; the window
    // system's own hiding and showing (minimising) is no close and no opening.
    switch (event->type()) {
    case QEvent::Close:
        // Runs before the form handles the event, so the placement is written even if the form
        // then refuses to close.
        save();
        break;
    case QEvent::Hide:
        if (!event->spontaneous() && form_->isWindow() && qobject_cast<QDialog*>(form_))
            save();
        break;
    case QEvent::Show:
        if (!event->spontaneous() && qobject_cast<QDialog*>(form_))
            restorePosition();
        break;
    default:
        break;
    }
    return false;
}

void FormPlacement::save() {
    if (!form_)
        return;
    store_.reload();
    // For a maximised or minimised window geometry() is not the size to come back to;
    // normalGeometry() is.
    const QRect normal =
        form_->isMaximized() || form_->isMinimized() ? form_->normalGeometry() : form_->geometry();
    const int show = form_->isMaximized() ? ShowMaximized : form_->isMinimized() ? ShowMinimized : ShowNormal;
    store_.writeString(section_, QStringLiteral("Flags"), QStringLiteral("0"));
    store_.writeString(section_, QStringLiteral("ShowCmd"), QString::number(show));
    // QRect::right() is left + width - 1, so 1 is added to store the outer edge: left 100 and
    // width 300 give 399, stored as 400, and restore() gets 400 - 100 = 300 back.
    store_.writeString(section_, QStringLiteral("NormalPos"),
                       QString::asprintf("%d,%d,%d,%d", normal.left(), normal.top(), normal.right() + 1,
                                         normal.bottom() + 1));
    store_.writeString(section_, QStringLiteral("PixelsPerInch"), QString::number(form_->logicalDpiY()));
    const QColor colour = form_->palette().color(QPalette::Window);
    // Stored the way the platform writes a colour: blue, green, red from high to low.
    store_.writeString(section_, QStringLiteral("Color"),
                       QString::number((colour.blue() << 16) | (colour.green() << 8) | colour.red()));
    try {
        store_.save();
    } catch (const FileError& e) {
        // With no handler installed the error goes on to the caller; otherwise the handler gets
        // its text and save() returns normally.
        if (!ComponentState::saveFailed)
            throw;
        ComponentState::saveFailed(e.text());
    }
}

void FormPlacement::restorePosition() {
    // Only where it stood: a dialog sizes itself to what it shows this time.
    store_.reload();
    const QStringList pos = store_.readString(section_, QStringLiteral("NormalPos")).split(u',');
    bool ok[2] = {};
    // An empty value splits into one piece, so a dialog with no saved position stays where it is.
    if (pos.size() != 4)
        return;
    const int l = pos[0].trimmed().toInt(&ok[0]);
    const int t = pos[1].trimmed().toInt(&ok[1]);
    if (ok[0] && ok[1])
        form_->setGeometry(l, t, form_->width(), form_->height()); // the same corner that was saved
}

void FormPlacement::restore() {
    if (!form_)
        return;
    store_.reload();
    const QStringList pos = store_.readString(section_, QStringLiteral("NormalPos")).split(u',');
    if (pos.size() == 4) {
        bool ok[4] = {};
        const int l = pos[0].trimmed().toInt(&ok[0]);
        const int t = pos[1].trimmed().toInt(&ok[1]);
        const int r = pos[2].trimmed().toInt(&ok[2]);
        const int b = pos[3].trimmed().toInt(&ok[3]);
        if (ok[0] && ok[1] && ok[2] && ok[3] && r > l && b > t)
            form_->setGeometry(l, t, r - l, b - t);
    }
    // A saved minimised state is not acted on: the window comes back normal, at its stored
    // rectangle.
    if (store_.readString(section_, QStringLiteral("ShowCmd")).trimmed().toInt() == ShowMaximized)
        form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
}

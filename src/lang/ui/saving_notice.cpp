/*
 * Builds a fixed-size frameless note with one centred label and places it over the middle of the
 * widget it is given.
 */
#include "saving_notice.h"

#include "tlabel.h"

#include <QVBoxLayout>

SavingNotice::SavingNotice(QWidget* over) : QWidget(over, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSaving"));
    setFixedSize(437, 46);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x3A, 0x6E, 0xA5)); // the desktop background colour
    setPalette(p);
    Label1 = new TLabel(QStringLiteral("Label1"), this, QStringLiteral("Saving Configuration"));
    Label1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    if (over) {
        // A window is moved in screen coordinates, hence the mapping; subtracting half the size
        // puts the note's middle there.
        const QPoint centre = over->mapToGlobal(over->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
}

/*
 * Builds a dialog with a single list and fills it with a fixed set of print texts, without any
 * editing or storing of its own.
 */
#include "taprint.h"

#include "tlistbox.h"

#include <QVBoxLayout>

TAPrint::TAPrint(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("APrint"));
    setWindowTitle(QStringLiteral("APrint"));
    PList = new TListBox(QStringLiteral("PList"), this);
    PList->setItems(designTexts());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PList);
}

// The texts are built on the first call and shared by later ones, so the reference stays valid for
// the rest of the run.
const QStringList& TAPrint::designTexts() {
    static const QStringList texts = {
        QStringLiteral("Configuration Report"),
        QStringLiteral("Site"),
        QStringLiteral("Printed"),
        QStringLiteral("Page"),
        QStringLiteral("User"),
        QStringLiteral("Code"),
        QStringLiteral("Description"),
        QStringLiteral("Door 1"),
        QStringLiteral("Door 2"),
        QStringLiteral("Door Open Time"),
        QStringLiteral("Alarm Timer"),
        QStringLiteral("Installer Code"),
        QStringLiteral("Master Code"),
        QStringLiteral("User Mode"),
        QStringLiteral("End of Report"),
    };
    return texts;
}

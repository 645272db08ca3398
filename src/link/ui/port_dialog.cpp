/*
 * Lets the user pick a communications source and keeps the pick in `scratch` and `chosenSource`.
 * RunSourceDialog fills the list and runs the dialog; showing it calls FormShow, which selects the
 * entry for the current choice, and each pick goes through PortSelChange. Picks are written at
 * once and Cancel does not undo them, so a caller should take them only when RunSourceDialog
 * returns true. Entries are built from a message and a port number, then searched for and parsed
 * again, so those places must agree on the form.
 */
#include "port_dialog.h"

#include "message_ids.h"
#include "message_table.h"
#include "permissions.h"
#include "tbitbtn.h"
#include "tcombobox.h"
#include "tlabel.h"
#include "window_colour.h"
#include "window_rights.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>

PortDialog::PortDialog(const MessageTable& messages, const Permissions& permissions, QWidget* parent)
    : QDialog(parent), messages_(messages), permissions_(permissions) {
    setObjectName(QStringLiteral("frmComPrtOpt"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(301, 117);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(15);
    setFont(arial);

    auto* layout = new QGridLayout(this);
    Label1 = new TLabel(QStringLiteral("Label1"), this, QStringLiteral("Source"));
    PortSel = new TComboBox(QStringLiteral("PortSel"), this);
    PortSel->setEditable(false);
    Label1->setBuddy(PortSel);
    DoneBtn = new TBitBtn(QStringLiteral("DoneBtn"), this, QStringLiteral("Done"));
    CancelBtn = new TBitBtn(QStringLiteral("CancelBtn"), this, QStringLiteral("Cancel"));
    // Never seen: FormShow takes the window title from its text.
    Form = new TLabel(QStringLiteral("Form"), this, QStringLiteral("Communications Source"));
    Form->hide();
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(PortSel, 0, 1, 1, 2);
    layout->addWidget(DoneBtn, 1, 1);
    layout->addWidget(CancelBtn, 1, 2);

    connect(DoneBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // `activated` fires for user picks only, so the setCurrentIndex in FormShow does not run
    // PortSelChange and overwrite the settings.
    connect(PortSel, &QComboBox::activated, this, &PortDialog::PortSelChange);
}

bool PortDialog::RunSourceDialog(const LinkPort& port) {
    PortSel->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<int> available;
    for (int n = 1; n <= 16; ++n) {
        if (port.isPortAvailable(n)) {
            available << n;
            QCoreApplication::processEvents();
        }
    }
    for (int n : available)
        PortSel->addItem(messages_.MessageText(Msg::ModemViaCom) + QString::number(n));
    for (int n : available)
        PortSel->addItem(messages_.MessageText(Msg::DirectViaCom) + QString::number(n));
    // Inserted last but at index 0, where FormShow and PortSelChange expect the entry for no port.
    PortSel->insertItem(0, messages_.MessageText(Msg::NoneWord));
    QApplication::restoreOverrideCursor();
    return exec() == QDialog::Accepted;
}

void PortDialog::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void PortDialog::FormShow() {
    setWindowTitle(Form->text());
    applyWindowColour(this, colourSource_);
    // Calling an empty std::function throws, so it is tested first.
    if (applyLanguageFont && WindowRights::of(permissions_).translatorItems)
        applyLanguageFont(this);
    // Stays -1, which leaves the box blank, when findText does not find the chosen port among
    // those listed now.
    int index = -1;
    switch (chosenSource) {
    case 0:
        index = 0;
        scratch.portNumber = 0;
        break;
    case 1:
        index =
            PortSel->findText(messages_.MessageText(Msg::ModemViaCom) + QString::number(scratch.portNumber));
        break;
    case 2:
        index =
            PortSel->findText(messages_.MessageText(Msg::DirectViaCom) + QString::number(scratch.portNumber));
        break;
    default:
        break;
    }
    PortSel->setCurrentIndex(index);
}

void PortDialog::PortSelChange(int index) {
    scratch.tapiMode = false;
    auto none = [this] {
        scratch.baud = 19200;
        scratch.portNumber = 0;
        scratch.autoOpen = false;
        chosenSource = 0;
    };
    if (index <= 0) {
        none();
        return;
    }
    const QString text = PortSel->itemText(index);
    const QString direct = messages_.MessageText(Msg::DirectViaCom);
    const QString modem = messages_.MessageText(Msg::ModemViaCom);
    if (text.contains(direct)) {
        scratch.baud = 9600;
        // The entry is the message followed by the number, so cutting off the message's length
        // leaves "3" for port 3.
        scratch.portNumber = text.mid(direct.size()).trimmed().toInt();
        scratch.autoOpen = true;
        chosenSource = 2;
    } else if (WindowRights::of(permissions_).modemSource && text.contains(modem)) {
        // Reached only with the modemSource right; without it a modem entry falls through to
        // none().
        scratch.baud = 300;
        scratch.portNumber = text.mid(modem.size()).trimmed().toInt();
        scratch.autoOpen = true;
        chosenSource = 1;
    } else {
        none();
    }
}

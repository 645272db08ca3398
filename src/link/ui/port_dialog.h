#pragma once

#include "link_port.h"

#include <QDialog>
#include <functional>

class MessageTable;
class Permissions;
class TComboBox;
class TBitBtn;
class TLabel;

// "Communications Source": picks none, a modem port or a direct port. The
// choice is held in the scratch settings until the caller takes it on Done.
class PortDialog : public QDialog {
    Q_OBJECT
public:
    PortDialog(const MessageTable& messages, const Permissions& permissions, QWidget* parent = nullptr);

    // Lists the ports that can be opened now and shows the dialog; true on Done.
    bool RunSourceDialog(const LinkPort& port);

    void setColourSource(QWidget* source) { colourSource_ = source; }

    LinkPort::Settings scratch; // the scratch port, never opened
    int chosenSource = 0;
    // The language fonts for the list, the buttons and the dialog (translators only).
    std::function<void(PortDialog*)> applyLanguageFont;

    TLabel* Label1;
    TComboBox* PortSel;
    TBitBtn* DoneBtn;
    TBitBtn* CancelBtn;
    TLabel* Form;

    void PortSelChange(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    const MessageTable& messages_;    // the program's table, made before every window
    const Permissions& permissions_;  // the program's login session, made before every window
    QWidget* colourSource_ = nullptr; // the parent main window
};

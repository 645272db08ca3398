#pragma once

#include "message_presenter.h"

#include <QDialog>
#include <QPointer>

class MessageTable;
class TButton;
class TMemo;
class TPanel;
class TStatusBar;

// The program's one message box: a centred text and up to three buttons whose
// captions come from the message table when the box is shown.
class ProgramMessageBox : public QDialog, public MessagePresenter {
    Q_OBJECT
public:
    explicit ProgramMessageBox(const MessageTable& messages, QWidget* parent = nullptr);

    int ShowMessageBox(const QString& text, const QString& caption, uint8_t style) override;
    // The detail stands in the box's status bar, which is hidden otherwise.
    int ShowMessageBoxWithDetail(const QString& text, const QString& caption, uint8_t style,
                                 const QString& detail) override;

    // The box takes the current colour of this window each time it is shown.
    void setColourSource(QWidget* source) { colourSource_ = source; }

    TButton* btnYes;
    TButton* btnNo;
    TButton* btnCancel;
    TButton* btnOK;
    TButton* btnYes1;
    TButton* btnNo1;
    TMemo* memMessage;

public slots:
    void reject() override;

private:
    TButton* buttonFor(int which) const;

    const MessageTable& messages_; // the program's table, made before this box and destroyed after it
    QPointer<QWidget> colourSource_;
    TPanel* panel1_;
    TStatusBar* statusBar1_;
    QString detail_; // of the box being shown
};

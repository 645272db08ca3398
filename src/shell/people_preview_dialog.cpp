/*
 * Shows planned changes in a modal dialog and returns whether Apply was chosen. The caller calls
 * fill() first, for the constructor sets no words, and then ask(). A tick made while ask() runs
 * goes out as removeMissingChanged, and the caller can answer it with another fill(), which
 * changes the text and whether Apply is enabled without closing the dialog.
 */
#include "people_preview_dialog.h"

#include "message_ids.h"
#include "message_table.h"
#include "tbutton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

PeoplePreviewDialog::PeoplePreviewDialog(const MessageTable& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
    setObjectName(QStringLiteral("frmPeoplePreview"));
    resize(720, 440);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    PreviewList = new QPlainTextEdit(this);
    PreviewList->setObjectName(QStringLiteral("PreviewList"));
    PreviewList->setReadOnly(true);
    cbRemoveMissing = new QCheckBox(this);
    cbRemoveMissing->setObjectName(QStringLiteral("cbRemoveMissing"));
    btnApply = new TButton(QStringLiteral("btnApply"), this);
    btnCancel = new TButton(QStringLiteral("btnCancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbRemoveMissing);
    buttons->addStretch(1);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    // Only the list has a stretch factor, so a taller dialog gives it the extra height.
    layout->addWidget(PreviewList, 1);
    layout->addLayout(buttons);
    connect(btnApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbRemoveMissing, &QCheckBox::toggled, this, &PeoplePreviewDialog::removeMissingChanged);
}

void PeoplePreviewDialog::fill(const QString& summary, const QStringList& lines, bool applicable) {
    setWindowTitle(messages_.MessageText(Msg::PeoplePreviewTitle));
    cbRemoveMissing->setText(messages_.MessageText(Msg::PeopleRemoveMissing));
    btnApply->setText(messages_.MessageText(Msg::PeopleApplyButton));
    btnCancel->setText(messages_.MessageText(Msg::CancelWord));
    lblSummary->setText(summary);
    PreviewList->setPlainText(lines.join(u'\n'));
    // Set on each fill, so a tick can turn Apply off or on again while the dialog is open.
    btnApply->setEnabled(applicable);
}

bool PeoplePreviewDialog::ask(bool removeMissing) {
    {
        // Without the blocker a change here would emit toggled, and through it
        // removeMissingChanged, and the caller would plan again.
        const QSignalBlocker quiet(cbRemoveMissing); // the caller's plan already has it
        cbRemoveMissing->setChecked(removeMissing);
    }
    return exec() == QDialog::Accepted;
}

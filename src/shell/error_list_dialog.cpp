#include "error_list_dialog.h"

#include "tbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ErrorListDialog::ErrorListDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmErrorList"));
    resize(640, 360);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    ErrorList = new QPlainTextEdit(this);
    ErrorList->setObjectName(QStringLiteral("ErrorList"));
    ErrorList->setReadOnly(true);
    ErrorList->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnClose = new TButton(QStringLiteral("btnClose"), this);
    btnClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(ErrorList, 1);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void ErrorListDialog::show(const QString& title, const QString& summary, const QStringList& errors,
                           const QString& close) {
    setWindowTitle(title);
    lblSummary->setText(summary);
    ErrorList->setPlainText(errors.join(u'\n'));
    btnClose->setText(close);
    btnClose->setFocus();
    exec();
}

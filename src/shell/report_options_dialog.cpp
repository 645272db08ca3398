/*
 * Asks for the site's name and the codes option in a modal dialog. The constructor builds the
 * widgets without words; each call of ask() sets the captions from the message table, resets the
 * fields, runs the dialog and returns the answers. The object can therefore be kept and asked
 * again.
 */
#include "report_options_dialog.h"

#include "message_ids.h"
#include "message_table.h"
#include "tbutton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ReportOptionsDialog::ReportOptionsDialog(const MessageTable& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
    setObjectName(QStringLiteral("frmReportOptions"));
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("lblSiteName"));
    edtSiteName = new QLineEdit(this);
    edtSiteName->setObjectName(QStringLiteral("edtSiteName"));
    edtSiteName->setMaxLength(120);
    edtSiteName->setMinimumWidth(360);
    label->setBuddy(edtSiteName);
    cbShowCodes = new QCheckBox(this);
    cbShowCodes->setObjectName(QStringLiteral("cbShowCodes"));
    btnOK = new TButton(QStringLiteral("btnOK"), this);
    btnCancel = new TButton(QStringLiteral("btnCancel"), this);
    btnOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(edtSiteName);
    layout->addWidget(cbShowCodes);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<ReportOptionsDialog::Choice> ReportOptionsDialog::ask(const QString& siteName) {
    setWindowTitle(messages_.MessageText(Msg::ReportTitle));
    // The label has no member of its own and is found by the object name given in the constructor,
    // so the two names must stay the same.
    findChild<QLabel*>(QStringLiteral("lblSiteName"))->setText(messages_.MessageText(Msg::ReportSiteName));
    cbShowCodes->setText(messages_.MessageText(Msg::ReportShowCodes));
    btnOK->setText(messages_.MessageText(Msg::OkWord));
    btnCancel->setText(messages_.MessageText(Msg::CancelWord));
    edtSiteName->setText(siteName);
    cbShowCodes->setChecked(false); // a copy for the customer unless asked otherwise
    // A site not named yet is asked for its name first.
    if (siteName.isEmpty())
        edtSiteName->setFocus();
    else
        btnOK->setFocus();
    // The captions have just been set, so the size is fitted to them before the dialog opens.
    adjustSize();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // simplified() trims the ends and joins runs of white space, so two spaces inside a name
    // become one.
    return Choice{edtSiteName->text().simplified(), cbShowCodes->isChecked()};
}

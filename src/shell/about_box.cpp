/*
 * Shows a small fixed-size dialog naming the running program, its build and the site's code page.
 * The constructor lays out the labels once; showEvent fills in the changing texts on each show,
 * from the executable's version information and the message table. setProgram should therefore be
 * called before the dialog is shown.
 */
#include "about_box.h"

#include "ansi_codec.h"
#include "message_ids.h"
#include "message_table.h"
#include "tbitbtn.h"
#include "tlabel.h"
#include "version_info.h"
#include "window_colour.h"

#include <QFrame>
#include <QVBoxLayout>

AboutBox::AboutBox(const MessageTable& messages, QWidget* parent) : QDialog(parent), messages_(messages) {
    setObjectName(QStringLiteral("frmAbout"));
    // CustomizeWindowHint turns off the default title-bar buttons and TitleHint brings back only
    // the title, leaving the Done button as the visible way to close.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFixedSize(340, 232);

    auto* layout = new QVBoxLayout(this);
    HdngLab = new TLabel(QStringLiteral("HdngLab"), this);
    QFont heading(QStringLiteral("Arial"));
    heading.setPixelSize(24);
    heading.setBold(true);
    HdngLab->setFont(heading);
    BldLab = new TLabel(QStringLiteral("BldLab"), this, QStringLiteral("Build"));
    MakerLab = new TLabel(QStringLiteral("MakerLab"), this, QStringLiteral("Vorantic"));
    ResLab = new TLabel(QStringLiteral("ResLab"), this, QStringLiteral("All rights reserved."));
    // The site's 8-bit code page, so that nobody wonders where a "?" in a description came from.
    CodePageLab = new TLabel(QStringLiteral("CodePageLab"), this);
    // The order of this list, not the order of creation, sets the layout from top to bottom.
    for (TLabel* l : {HdngLab, BldLab, CodePageLab, MakerLab, ResLab}) {
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);
    DoneBtn = new TBitBtn(QStringLiteral("DoneBtn"), this, QStringLiteral("Done"));
    layout->addWidget(DoneBtn, 0, Qt::AlignHCenter);
    connect(DoneBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Never displayed: it only holds the caption, which showEvent copies to the window title. A
    // changed text takes effect at the next show.
    Form = new TLabel(QStringLiteral("Form"), this, QStringLiteral("About Vorantic"));
    Form->hide();
}

// Only stores the values; a dialog already on screen does not change.
void AboutBox::setProgram(const QString& executablePath, const QString& programName) {
    executable_ = executablePath;
    programName_ = programName;
}

void AboutBox::showEvent(QShowEvent* event) {
    setWindowTitle(Form->text());
    applyWindowColour(this, colourSource_);
    const auto info = VersionInfo::read(executable_);
    // Without version information the program name is not used: the heading and build line both
    // fall back to fixed messages.
    if (info) {
        BldLab->setText(messages_.MessageText(Msg::BuildWord) + u' ' + info->fileVersion);
        HdngLab->setText(programName_ + u' ' + info->productVersion);
    } else {
        HdngLab->setText(messages_.MessageText(Msg::CompanyHeading));
        BldLab->setText(messages_.MessageText(Msg::NoVersionInformation));
    }
    CodePageLab->setText(
        messages_.MessageText(Msg::CodePage, {QString::number(AnsiCodec::site().codePage())}));
    // Called last, after the texts are in place.
    QDialog::showEvent(event);
}

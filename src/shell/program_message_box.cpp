#include "program_message_box.h"

#include <QFontMetrics>

#include "message_box_layout.h"
#include "message_table.h"
#include "tbutton.h"
#include "tmemo.h"
#include "tpanel.h"
#include "tstatusbar.h"
#include "window_colour.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kButtonTop = 56;
constexpr int kBoxHeight = 87;  // the buttons and a margin under them
constexpr int kTextHeight = 41; // two lines
constexpr int kBarHeight = 19;  // the status bar under the buttons, when a detail is shown
} // namespace

ProgramMessageBox::ProgramMessageBox(const MessageTable& messages, QWidget* parent)
    : QDialog(parent), messages_(messages) {
    setObjectName(QStringLiteral("frmMessageBox"));
    setFixedSize(444, 106);
    setModal(true);

    panel1_ = new TPanel(QStringLiteral("Panel1"), this);
    panel1_->setGeometry(0, 0, 444, 49);
    memMessage = new TMemo(QStringLiteral("memMessage"), panel1_);
    memMessage->setGeometry(4, 4, 436, 41);
    memMessage->setFrameStyle(QFrame::NoFrame);
    memMessage->setReadOnly(true);
    memMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memMessage->setStyleSheet(QStringLiteral("background: transparent;"));
    // Takes no input, yet reads in full colour.
    memMessage->setFocusPolicy(Qt::NoFocus);
    memMessage->setTextInteractionFlags(Qt::NoTextInteraction);
    panel1_->setFocusPolicy(Qt::NoFocus);

    auto makeButton = [this](const char* name, int left) {
        auto* b = new TButton(QString::fromLatin1(name), this);
        b->setGeometry(left, kButtonTop, 75, 25);
        b->setProperty("designLeft", left);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        return b;
    };
    btnYes = makeButton("btnYes", 55);
    btnNo = makeButton("btnNo", 160);
    btnCancel = makeButton("btnCancel", 265);
    btnOK = makeButton("btnOK", 160);
    btnYes1 = makeButton("btnYes1", 113);
    btnNo1 = makeButton("btnNo1", 218);
    const std::pair<TButton*, MessageBoxLayout::Button> results[] = {
        {btnYes, MessageBoxLayout::Yes},       {btnNo, MessageBoxLayout::No},
        {btnCancel, MessageBoxLayout::Cancel}, {btnOK, MessageBoxLayout::OK},
        {btnYes1, MessageBoxLayout::Yes1},     {btnNo1, MessageBoxLayout::No1}};
    for (const auto& [button, which] : results) {
        const int result = MessageBoxLayout::result(which);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    }

    // Shown only when a question names what it is about; empty, it was a stray bar under the buttons.
    statusBar1_ = new TStatusBar(QStringLiteral("StatusBar1"), this, {444});
    statusBar1_->setGeometry(0, 87, 444, 19);
    statusBar1_->hide();
    setFixedSize(444, kBoxHeight);
}

TButton* ProgramMessageBox::buttonFor(int which) const {
    switch (which) {
    case MessageBoxLayout::Yes:
        return btnYes;
    case MessageBoxLayout::No:
        return btnNo;
    case MessageBoxLayout::Cancel:
        return btnCancel;
    case MessageBoxLayout::OK:
        return btnOK;
    case MessageBoxLayout::Yes1:
        return btnYes1;
    default:
        return btnNo1;
    }
}

void ProgramMessageBox::reject() {
    done(MessagePresenter::ResultCancel);
}

int ProgramMessageBox::ShowMessageBoxWithDetail(const QString& text, const QString& caption, uint8_t style,
                                                const QString& detail) {
    detail_ = detail;
    const int result = ShowMessageBox(text, caption, style);
    detail_.clear();
    return result;
}

int ProgramMessageBox::ShowMessageBox(const QString& text, const QString& caption, uint8_t style) {
    const MessageBoxLayout layout = MessageBoxLayout::forStyle(style);
    if (!layout.supported) {
        ShowMessageBox(QStringLiteral("Response Type"), QStringLiteral("OOPS!!"), 0);
        return 0;
    }
    setWindowTitle(caption);
    // Centred lines: a plain-text layout takes its alignment from the document's text option.
    QTextOption centred = memMessage->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTextDirection(layoutDirection());
    memMessage->document()->setDefaultTextOption(centred);
    memMessage->setLines(MessageBoxLayout::splitLines(text));
    QTextCursor cursor(memMessage->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centredBlock;
    centredBlock.setAlignment(Qt::AlignHCenter);
    centredBlock.setLayoutDirection(layoutDirection()); // a right-to-left sentence ends at the left
    cursor.mergeBlockFormat(centredBlock);
    // A longer message makes the box taller instead of being cut off. The
    // plain-text layout counts its height in lines, not pixels: the wrapped
    // text is measured with the box's font in the width the memo gives it.
    const int margin = int(memMessage->document()->documentMargin());
    const QRect room(0, 0, memMessage->contentsRect().width() - 2 * margin, 1 << 20);
    const QFontMetrics metrics(memMessage->font());
    int textHeight = 2 * margin;
    for (const QString& line : MessageBoxLayout::splitLines(text))
        textHeight += line.isEmpty()
                          ? metrics.lineSpacing()
                          : metrics.boundingRect(room, Qt::TextWordWrap | Qt::AlignHCenter, line).height();
    const int extra = std::max(0, textHeight + 2 - kTextHeight);
    const int bar = detail_.isEmpty() ? 0 : kBarHeight;
    setFixedSize(444, kBoxHeight + extra + bar);
    statusBar1_->setPanelText(0, detail_);
    statusBar1_->setGeometry(0, kBoxHeight + extra, 444, kBarHeight);
    statusBar1_->setVisible(bar > 0);
    panel1_->resize(444, 49 + extra);
    memMessage->resize(436, kTextHeight + extra);

    for (TButton* b : {btnYes, btnNo, btnCancel, btnOK, btnYes1, btnNo1}) {
        b->hide();
        // Placed by hand, so mirrored by hand: Yes stands right of No in a right-to-left language.
        const int left = b->property("designLeft").toInt();
        b->move(isRightToLeft() ? width() - left - b->width() : left, kButtonTop + extra);
    }
    for (const auto& shown : layout.buttons) {
        TButton* b = buttonFor(shown.button);
        b->setText(messages_.MessageText(shown.captionMessage));
        b->show();
    }
    applyWindowColour(this, colourSource_);
    buttonFor(layout.buttons.front().button)->setFocus();
    return exec();
}

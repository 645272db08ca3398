/*
 * Builds the main window and carries the controller settings between image_ and the Config page.
 * The constructor makes the title strip, the button column and the two pages, then runs
 * btnNewClick, so the window starts with a reset image. The Users table is served by usersModel_,
 * which is built on image_, while the Config fields hold values of their own: ImageToPage fills
 * them and PageToImage writes them back. An edit on the Config page therefore reaches image_ only
 * when PageToImage runs.
 */
#include "tmain_form.h"

#include "ansi_codec.h"
#include "device_table_delegate.h"
#include "settings_page.h"
#include "tapdstatuslight.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tovcmeter.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tpagecontrol.h"
#include "tpanel.h"
#include "tradiogroup.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "ttabsheet.h"
#include "users_table_model.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Works on a copy, so the widget the font came from changes only when the caller sets the result.
QFont boldFont(QFont f) {
    f.setBold(true);
    return f;
}

void setTextColour(QWidget* w, const QColor& colour) {
    // Only the WindowText role is replaced in the copied palette; the widget's other colours stay.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace

TMainForm::TMainForm(const MessageTable& messages, MessagePresenter& presenter, QWidget* parent)
    : QMainWindow(parent), messages_(messages), presenter_(presenter) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("YV41RX"));
    resize(885, 601);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    setCentralWidget(central);

    // Creates Panel3, so it has to run before the panel is added to the layout. Panel1 depends on
    // buildButtonColumn in the same way.
    buildTitleStrip(central);
    outer->addWidget(Panel3);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    // Has to exist before buildUsersPage and buildConfigPage, which pass it to their tab sheets.
    Page = new TPageControl(QStringLiteral("Page"), central);
    middle->addWidget(Page, 1);
    buildButtonColumn(central);
    middle->addWidget(Panel1);
    outer->addLayout(middle, 1);

    ProgressBar = new TOvcMeter(QStringLiteral("ProgressBar"), central);
    outer->addWidget(ProgressBar);
    StatusBar = new TStatusBar(QStringLiteral("StatusBar"), this, {110, 50, 500});
    setStatusBar(StatusBar);

    buildUsersPage();
    buildConfigPage();
    Page->setCurrentWidget(TabUsers);

    // Must stay last: it fills the Config fields, refreshes usersModel_ and switches btnDownload
    // off, so all of these have to be built first.
    btnNewClick();
}

TMainForm::~TMainForm() = default;

void TMainForm::buildTitleStrip(QWidget* parent) {
    Panel3 = new TPanel(QStringLiteral("Panel3"), parent);
    Panel3->setFixedHeight(51);
    auto* layout = new QHBoxLayout(Panel3);
    layout->setContentsMargins(8, 0, 8, 0);

    lblFaxDefeat = new TLabel(QStringLiteral("lblFaxDefeat"), Panel3, QStringLiteral("Fax Defeat"));
    lblFaxDefeat->setFont(boldFont(lblFaxDefeat->font()));
    setTextColour(lblFaxDefeat, Qt::red);
    // A hidden widget takes no room in the layout, so the title can use the space until the label
    // is shown.
    lblFaxDefeat->hide();

    Label3 = new TLabel(QStringLiteral("Label3"), Panel3, QStringLiteral("VX3 Communications"));
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(27);
    title.setBold(true);
    title.setItalic(true);
    Label3->setFont(title);
    setTextColour(Label3, QColor(0x00, 0x00, 0x80));
    Label3->setAlignment(Qt::AlignCenter);

    lblTracing = new TLabel(QStringLiteral("lblTracing"), Panel3, QStringLiteral("Tracing"));
    QFont tracing(QStringLiteral("Arial"));
    tracing.setPixelSize(21);
    tracing.setItalic(true);
    lblTracing->setFont(tracing);
    setTextColour(lblTracing, QColor(0x00, 0xFF, 0xFF));
    lblTracing->hide();

    layout->addWidget(lblFaxDefeat);
    // The stretch gives the title all the width that the two outer labels do not need.
    layout->addWidget(Label3, 1);
    layout->addWidget(lblTracing);
}

void TMainForm::buildButtonColumn(QWidget* parent) {
    Panel1 = new TPanel(QStringLiteral("Panel1"), parent);
    Panel1->setFixedWidth(101);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(6, 4, 6, 6);
    column->setSpacing(6);

    Panel2 = new TPanel(QStringLiteral("Panel2"), Panel1);
    Panel2->setFixedHeight(53);
    auto* lights = new QGridLayout(Panel2);
    ledTX = new TApdStatusLight(QStringLiteral("ledTX"), Panel2, Qt::red);
    ledRX = new TApdStatusLight(QStringLiteral("ledRX"), Panel2, Qt::green);
    Label1 = new TLabel(QStringLiteral("Label1"), Panel2, QStringLiteral("TX"));
    Label2 = new TLabel(QStringLiteral("Label2"), Panel2, QStringLiteral("RX"));
    Label1->setFont(boldFont(Label1->font()));
    Label2->setFont(boldFont(Label2->font()));
    lights->addWidget(ledTX, 0, 0, Qt::AlignCenter);
    lights->addWidget(ledRX, 0, 1, Qt::AlignCenter);
    lights->addWidget(Label1, 1, 0, Qt::AlignCenter);
    lights->addWidget(Label2, 1, 1, Qt::AlignCenter);
    column->addWidget(Panel2);

    pnlLoggedIn = new TPanel(QStringLiteral("pnlLoggedIn"), Panel1);
    pnlLoggedIn->setFixedHeight(28);
    pnlLoggedIn->setFont(boldFont(pnlLoggedIn->font()));
    setTextColour(pnlLoggedIn, QColor(0x00, 0x80, 0x80));
    column->addWidget(pnlLoggedIn);

    const QFont bold = boldFont(font());
    // The order of the calls to add is the order of the buttons from top to bottom. A button added
    // as not visible leaves no gap.
    auto add = [&](QWidget* w, bool enabled, bool visible = true) {
        w->setFont(bold);
        w->setEnabled(enabled);
        w->setMinimumHeight(25);
        w->setVisible(visible);
        column->addWidget(w);
    };
    btnWaitForCall =
        new TSpeedButton(QStringLiteral("btnWaitForCall"), Panel1, QStringLiteral("WaitForCall"), 0, false);
    add(btnWaitForCall, false, false);
    btnCallback = new TButton(QStringLiteral("btnCallback"), Panel1, QStringLiteral("Callback"));
    add(btnCallback, false, false);
    btnStart = new TButton(QStringLiteral("btnStart"), Panel1, QStringLiteral("Start"));
    add(btnStart, false); // the link commands arrive with the serial link
    btnStop = new TButton(QStringLiteral("btnStop"), Panel1, QStringLiteral("Stop"));
    add(btnStop, false);
    btnExit = new TBitBtn(QStringLiteral("btnExit"), Panel1, QStringLiteral("Exit"));
    add(btnExit, true);
    btnUpload = new TSpeedButton(QStringLiteral("btnUpload"), Panel1, QStringLiteral("VX3 >> PC"), 1, true);
    btnUpload->setToolTip(QStringLiteral("Load Configuration from Controller"));
    add(btnUpload, false);
    btnDownload =
        new TSpeedButton(QStringLiteral("btnDownload"), Panel1, QStringLiteral("PC >> VX3"), 1, true);
    btnDownload->setToolTip(QStringLiteral("Send Configuration to Controller"));
    add(btnDownload, false);
    btnLoad = new TBitBtn(QStringLiteral("btnLoad"), Panel1, QStringLiteral("Load"));
    btnLoad->setToolTip(QStringLiteral("Load Config from Disk"));
    add(btnLoad, false); // configuration files come later
    btnSave = new TBitBtn(QStringLiteral("btnSave"), Panel1, QStringLiteral("Save"));
    btnSave->setToolTip(QStringLiteral("Save Config to Disk"));
    add(btnSave, false);
    btnPrint = new TBitBtn(QStringLiteral("btnPrint"), Panel1, QStringLiteral("Print"));
    add(btnPrint, false, false);
    btnNew = new TButton(QStringLiteral("btnNew"), Panel1, QStringLiteral("New"));
    add(btnNew, true);
    btnDefault = new TSpeedButton(QStringLiteral("btnDefault"), Panel1, QStringLiteral("Default"), 1, true);
    btnDefault->setToolTip(QStringLiteral("Set Default Controller Configuration"));
    add(btnDefault, false);
    // Hidden and not put into the column; Panel1 as its parent still deletes it.
    lblLocaleID = new TLabel(QStringLiteral("lblLocaleID"), Panel1, QStringLiteral("lblLocaleID"));
    lblLocaleID->setEnabled(false);
    lblLocaleID->hide();
    // Takes the spare height below the last button, so the buttons stay together at the top.
    column->addStretch(1);

    // close sends the window a close event, as its frame button does, so a close handler can still
    // refuse.
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(btnNew, &QPushButton::clicked, this, &TMainForm::btnNewClick);
}

void TMainForm::buildUsersPage() {
    TabUsers = new TTabSheet(QStringLiteral("TabUsers"), Page, QStringLiteral("Users"));
    auto* layout = new QVBoxLayout(TabUsers);
    layout->setContentsMargins(2, 2, 2, 2);
    DeviceTable = new TOvcTable(QStringLiteral("DeviceTable"), TabUsers);
    usersModel_ = new UsersTableModel(image_, AnsiCodec::standard(), this);
    DeviceTable->setModel(usersModel_);
    deviceDelegate_ = new DeviceTableDelegate(DeviceTable);
    DeviceTable->setItemDelegate(deviceDelegate_);
    // Typing on a selected cell starts editing as well, without a double click or the edit key
    // first.
    DeviceTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    QVector<int> widths;
    // One width for each model column, in column order, so a column added to the model is covered
    // here without a change.
    for (int c = 0; c < UsersTableModel::ColumnCount; ++c)
        widths.append(UsersTableModel::columnWidth(c));
    DeviceTable->setColumnWidths(widths);
    // The view accepts only an index of its own model, so this has to follow setModel.
    DeviceTable->setCurrentIndex(usersModel_->index(0, UsersTableModel::UserValid));
    layout->addWidget(DeviceTable);
}

void TMainForm::buildConfigPage() {
    TabConfig = new TTabSheet(QStringLiteral("TabConfig"), Page, QStringLiteral("Config"));
    auto* page = new QGridLayout(TabConfig);
    page->setContentsMargins(16, 16, 16, 16);
    page->setHorizontalSpacing(12);
    page->setVerticalSpacing(10);

    // The picture has three digits and could hold 999, so the range narrows the field to 0 to 255,
    // the values that fit in one byte.
    auto timeField = [this](const char* name) {
        auto* f = new TOvcPictureField(QString::fromLatin1(name), TabConfig, TOvcPictureField::DataType::Word,
                                       QStringLiteral("999"));
        f->setRange(0, 255);
        f->setFixedWidth(48);
        return f;
    };
    auto label = [this](const char* name, const char* caption) {
        return new TLabel(QString::fromLatin1(name), TabConfig, QString::fromLatin1(caption));
    };

    edtDOT_RL1 = timeField("edtDOT_RL1");
    edtDOT_RL2 = timeField("edtDOT_RL2");
    edtDOTL_RL1 = timeField("edtDOTL_RL1");
    edtAlarmTimer = timeField("edtAlarmTimer");
    Label8 = label("Label8", "Door Open Time RL1");
    Label9 = label("Label9", "Door Open Time RL2");
    Label10 = label("Label10", "Door Open Too Long IN1");
    Label11 = label("Label11", "Door Alarm Time (RL2)");
    Label4 = label("Label4", "Seconds");
    Label5 = label("Label5", "Seconds");
    Label6 = label("Label6", "Seconds");
    Label7 = label("Label7", "Seconds");

    auto* times = new QGridLayout;
    // Each entry is one grid row: caption, field, unit. The row counter r goes on after the loop
    // to place what follows.
    const std::tuple<TLabel*, TOvcPictureField*, TLabel*> rows[] = {{Label8, edtDOT_RL1, Label4},
                                                                    {Label9, edtDOT_RL2, Label5},
                                                                    {Label10, edtDOTL_RL1, Label6},
                                                                    {Label11, edtAlarmTimer, Label7}};
    int r = 0;
    for (const auto& [caption, field, unit] : rows) {
        times->addWidget(caption, r, 0);
        times->addWidget(field, r, 1);
        times->addWidget(unit, r, 2);
        ++r;
    }
    // Bytes 2 and 3 travel through fields nobody sees or edits.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{edtDOTL_RL1, edtAlarmTimer, Label10, Label11, Label6, Label7}) {
        // ImageToPage still fills the two hidden fields and PageToImage still reads them, so they
        // must be kept although the operator cannot reach them.
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    cbRL1Inverted = new TCheckBox(QStringLiteral("cbRL1Inverted"), TabConfig, QStringLiteral("RL1 Inverted"));
    cbRL2Inverted = new TCheckBox(QStringLiteral("cbRL2Inverted"), TabConfig, QStringLiteral("RL2 Inverted"));
    // r is 4 after the loop, so the two boxes go into rows 4 and 5, the 16 pixel gap is row 6 and
    // codesRow becomes 7.
    times->addWidget(cbRL1Inverted, r++, 0, 1, 3);
    times->addWidget(cbRL2Inverted, r++, 0, 1, 3);
    times->setRowMinimumHeight(r++, 16);
    const int codesRow = r;
    // The codes use rows 7 and 8; the empty row 9 takes the spare height and keeps the rows above
    // it together.
    times->setRowStretch(codesRow + 2, 1);
    page->addLayout(times, 0, 0, 2, 1);

    // boxes holds the addresses of the member pointers, so creating a box through it also sets the
    // member. The object name is the reader, then the relay: k = 2 with relay 2 gives cbReader32,
    // captioned "Reader 3".
    auto readerGroup = [this](const char* name, const char* caption, int relay, TCheckBox** boxes[4]) {
        auto* group = new TGroupBox(QString::fromLatin1(name), TabConfig, QString::fromLatin1(caption));
        auto* v = new QVBoxLayout(group);
        for (int k = 0; k < 4; ++k) {
            *boxes[k] = new TCheckBox(QStringLiteral("cbReader%1%2").arg(k + 1).arg(relay), group,
                                      QStringLiteral("Reader %1").arg(k + 1));
            v->addWidget(*boxes[k]);
        }
        return group;
    };
    // Index k stands for reader k + 1. ImageToPage and PageToImage list the boxes in the same
    // order, so a change here has to be made there too.
    TCheckBox** rl1[4] = {&cbReader11, &cbReader21, &cbReader31, &cbReader41};
    TCheckBox** rl2[4] = {&cbReader12, &cbReader22, &cbReader32, &cbReader42};
    GroupBox1 = readerGroup("GroupBox1", "Assign PROX to RL1", 1, rl1);
    GroupBox2 = readerGroup("GroupBox2", "Assign PROX to RL2", 2, rl2);
    page->addWidget(GroupBox1, 0, 1);
    page->addWidget(GroupBox2, 0, 2);

    rgUserMode = new TRadioGroup(QStringLiteral("rgUserMode"), TabConfig, QStringLiteral("User Mode"));
    rgUserMode->setItems({QStringLiteral("Code Only"), QStringLiteral("Tag or Radio Key Only"),
                          QStringLiteral("Code OR (Tag/Key)"), QStringLiteral("Code AND (Tag/Key)")});
    page->addWidget(rgUserMode, 1, 1, 1, 2);

    // Both code fields share one key handler. f is captured by value because the local pointer is
    // gone once codeField returns, while the handler runs on later key presses.
    auto codeField = [this](const char* name) {
        auto* f =
            new TOvcPictureField(QString::fromLatin1(name), TabConfig, TOvcPictureField::DataType::String,
                                 QString(SettingsPage::CodeFieldLength, u'X'));
        f->setFixedWidth(120);
        f->OnKeyPress = [this, f](QChar& key) { edtInstallerKeyPress(f, key); };
        return f;
    };
    edtInstaller = codeField("edtInstaller");
    edtMaster = codeField("edtMaster");
    Label12 = label("Label12", "Installer Code");
    Label13 = label("Label13", "Master Code");
    times->addWidget(Label12, codesRow, 0);
    // Spans the field and unit columns, as the 120 pixel code field is wider than the 48 pixel
    // time fields above it.
    times->addWidget(edtInstaller, codesRow, 1, 1, 2);
    times->addWidget(Label13, codesRow + 1, 0);
    times->addWidget(edtMaster, codesRow + 1, 1, 1, 2);
    // Row 2 and column 3 hold nothing; they take the extra space, so the groups stay at the top
    // left when the window grows.
    page->setRowStretch(2, 1);
    page->setColumnStretch(3, 1);
}

void TMainForm::edtInstallerKeyPress(TOvcPictureField* field, QChar& key) {
    // SettingsPage judges the key and this method carries out the verdict. key is a reference, so
    // setting it to a null QChar tells the caller that the key was swallowed; Pass changes nothing
    // here.
    switch (SettingsPage::edtInstallerKeyPress(key)) {
    case SettingsPage::KeyVerdict::Pass:
        return;
    case SettingsPage::KeyVerdict::Swallow:
        key = QChar();
        return;
    case SettingsPage::KeyVerdict::SwallowAndBeep:
        key = QChar();
        // The beep comes from the field that received the key, which is why the handler is passed
        // the field.
        field->Beep();
        return;
    }
}

void TMainForm::ImageToPage() {
    // The image is first decoded into a plain SettingsPage by the free function of the same name.
    // The leading :: is needed, since the member function would otherwise hide it.
    SettingsPage page;
    ::ImageToPage(image_, page);
    edtDOT_RL1->setAsInteger(page.doorOpenTimeRL1);
    edtDOT_RL2->setAsInteger(page.doorOpenTimeRL2);
    edtDOTL_RL1->setAsInteger(page.doorOpenTooLongIN1);
    edtAlarmTimer->setAsInteger(page.doorAlarmTimeRL2);
    cbRL1Inverted->setChecked(page.rl1Inverted);
    cbRL2Inverted->setChecked(page.rl2Inverted);
    TCheckBox* const rl1[4] = {cbReader11, cbReader21, cbReader31, cbReader41};
    TCheckBox* const rl2[4] = {cbReader12, cbReader22, cbReader32, cbReader42};
    // Entry k of both arrays belongs to reader k + 1: readersRL1[2] sets cbReader31 and
    // readersRL2[2] sets cbReader32.
    for (size_t k = 0; k < 4; ++k) {
        rl1[k]->setChecked(page.readersRL1[k]);
        rl2[k]->setChecked(page.readersRL2[k]);
    }
    rgUserMode->setItemIndex(page.userMode);
    edtInstaller->setText(page.installer);
    edtMaster->setText(page.master);
}

void TMainForm::PageToImage() {
    // Reads back each value that ImageToPage shows, and image_ is written in one call at the end.
    // A setting added to one method has to be added to the other, or its starting value in
    // SettingsPage is passed on instead of the operator's.
    SettingsPage page;
    page.doorOpenTimeRL1 = edtDOT_RL1->asInteger();
    page.doorOpenTimeRL2 = edtDOT_RL2->asInteger();
    page.doorOpenTooLongIN1 = edtDOTL_RL1->asInteger();
    page.doorAlarmTimeRL2 = edtAlarmTimer->asInteger();
    page.rl1Inverted = cbRL1Inverted->isChecked();
    page.rl2Inverted = cbRL2Inverted->isChecked();
    const TCheckBox* const rl1[4] = {cbReader11, cbReader21, cbReader31, cbReader41};
    const TCheckBox* const rl2[4] = {cbReader12, cbReader22, cbReader32, cbReader42};
    for (size_t k = 0; k < 4; ++k) {
        page.readersRL1[k] = rl1[k]->isChecked();
        page.readersRL2[k] = rl2[k]->isChecked();
    }
    page.userMode = rgUserMode->itemIndex();
    page.installer = edtInstaller->text();
    page.master = edtMaster->text();
    ::PageToImage(page, image_);
}

void TMainForm::btnNewClick() {
    // The flag and the button are cleared together, so a freshly reset image cannot be sent with
    // btnDownload until other code enables it again.
    imageValid = false;
    btnDownload->setEnabled(false);
    // The reset has to come first, as the page and the table are then brought up to date from
    // image_; in the other order they would still show the old values.
    image_.ResetImage();
    // Overwrites all Config fields, so edits not yet taken in by PageToImage are lost here without
    // a question.
    ImageToPage();
    usersModel_->refresh();
}

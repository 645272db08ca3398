#include "main_window.h"

#include "about_box.h"
#include "ansi_codec.h"
#include "app_error.h"
#include "compare_window.h"
#include "configuration_report.h"
#include "device_table_delegate.h"
#include "edit_history.h"
#include "error_list_dialog.h"
#include "file_commands.h"
#include "leave_check.h"
#include "link_commands.h"
#include "link_port.h"
#include "login_dialog.h"
#include "message_presenter.h"
#include "message_table.h"
#include "operator_commands.h"
#include "password_manager.h"
#include "permissions.h"
#include "port_dialog.h"
#include "program_paths.h"
#include "settings_page.h"
#include "startup_splash.h"
#include "tapdstatuslight.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "text_stores.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tmemo.h"
#include "tmenuitem.h"
#include "tovcmeter.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tpagecontrol.h"
#include "tpanel.h"
#include "tradiogroup.h"
#include "transfer_engine.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "ttabsheet.h"
#include "users_filter.h"
#include "users_table_model.h"
#include "window_rights.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QShortcut>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

QFont boldFont(QFont f) {
    f.setBold(true);
    return f;
}

void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace

MainWindow::MainWindow(const Services& services, QWidget* parent)
    : QMainWindow(parent), fileKey(services.fileKey ? *services.fileKey : ownKey_),
      messages_(services.messages), presenter_(services.presenter), comPort_(services.comPort),
      permissions_(services.permissions), linkStore_(services.linkStore), appendLog_(services.appendLog) {
    setObjectName(QStringLiteral("MainForm"));
    showStandardError = [this](const QString& text) {
        QMessageBox::critical(this, QApplication::applicationName(), text);
    };
    setWindowTitle(QStringLiteral("YV41RX"));
    resize(885, 601);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    setCentralWidget(central);

    buildTitleStrip(central);
    outer->addWidget(Panel3);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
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
    // Leaving the users page ends an open cell edit, keeping what was typed.
    connect(Page, &QTabWidget::currentChanged, this, [this] { finishCellEdit(); });
    Page->setCurrentWidget(TabUsers);
    buildMenu();

    edtHintHidePause =
        new TEdit(QStringLiteral("edtHintHidePause"), TabConfig, QStringLiteral("edtHintHidePause"));
    edtHintHidePause->hide();
    LastConfigFolder =
        new TEdit(QStringLiteral("LastConfigFolder"), TabConfig, QStringLiteral("LastConfigFolder"));
    LastConfigFolder->hide();
    // Design texts mean "not set".
    edtINIFile = new TEdit(QStringLiteral("edtINIFile"), TabConfig, QStringLiteral("edtINIFile"));
    edtHINTFile = new TEdit(QStringLiteral("edtHINTFile"), TabConfig, QStringLiteral("edtHINTFile"));
    edtPRINTFile = new TEdit(QStringLiteral("edtPRINTFile"), TabConfig, QStringLiteral("edtPRINTFile"));
    for (TEdit* hidden : {edtINIFile, edtHINTFile, edtPRINTFile})
        hidden->hide();
    LogMemo = new TMemo(QStringLiteral("LogMemo"), TabConfig);
    LogMemo->hide();
    ProgramFolder = services.paths.ProgramFolder;
    ProgramName = services.paths.ProgramName;

    files_ = std::make_unique<FileCommands>(messages_, presenter_, image_, fileKey, appendLog_);

    frmComPrtOpt = new PortDialog(messages_, permissions_, this);
    frmComPrtOpt->setColourSource(this);
    frmAbout = new AboutBox(messages_, this);
    frmAbout->setColourSource(this);
    frmAbout->setProgram(services.paths.Executable, services.paths.ProgramName);

    engine_ = new TransferEngine(image_, *this, messages_, presenter_, appendLog_, this);
    links_ = new LinkCommands(comPort_, *engine_, linkStore_, messages_, presenter_, appendLog_, this);
    wireLink();
    frmCompare = new CompareWindow(messages_, presenter_, this);
    frmErrorList = new ErrorListDialog(this);
    runPrintDialog = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { engine_->Timer1Timer(); });
    Timer1->start();
    qApp->installEventFilter(this);

    history_ = new EditHistory(
        image_, *usersModel_, [this] { return pageState(); },
        [this](const QVariantList& state) { setPageState(state); }, this);
    connect(usersModel_, &UsersTableModel::rowEdited, history_, &EditHistory::rowEdited);
    // Undoing back to what was last loaded or saved leaves nothing unsaved.
    connect(&history_->stack(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { setUnsavedChanges(!clean); });
    connect(&history_->stack(), &QUndoStack::canUndoChanged, Undo1, &TMenuItem::SetEnabled);
    connect(&history_->stack(), &QUndoStack::canRedoChanged, Redo1, &TMenuItem::SetEnabled);
    btnNewClick();
    watchEdits();
}

MainWindow::~MainWindow() {
    // The history's stack says it is clean as it goes, after this object is gone.
    disconnect(&history_->stack(), nullptr, nullptr, nullptr);
    // An open cell editor commits while the widgets go; this object is gone by then.
    disconnect(usersModel_, nullptr, this, nullptr);
    // The table still asks for headings while its widgets go; they are English then.
    usersModel_->translate = nullptr;
    usersModel_->descriptionHint = nullptr;
    deviceDelegate_->Say = nullptr;
    disconnect(Page, nullptr, this, nullptr); // removing its pages changes the current one
    qApp->removeEventFilter(this);
    // What refers to the image and the other members goes while they are whole:
    // an open cell editor commits into the image as the table goes.
    delete centralWidget();
    delete links_;
    delete engine_;
    delete history_;
    delete usersModel_;
    files_.reset();
}

void MainWindow::buildTitleStrip(QWidget* parent) {
    Panel3 = new TPanel(QStringLiteral("Panel3"), parent);
    Panel3->setFixedHeight(51);
    auto* layout = new QHBoxLayout(Panel3);
    layout->setContentsMargins(8, 0, 8, 0);

    lblFaxDefeat = new TLabel(QStringLiteral("lblFaxDefeat"), Panel3, QStringLiteral("Fax Defeat"));
    lblFaxDefeat->setFont(boldFont(lblFaxDefeat->font()));
    setTextColour(lblFaxDefeat, Qt::red);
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
    // Shown only while a trace is asked for (the "trace" marker, looked for after each login).
    QSizePolicy keepPlace = lblTracing->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    lblTracing->setSizePolicy(keepPlace);
    lblTracing->hide();

    layout->addWidget(lblFaxDefeat);
    layout->addWidget(Label3, 1);
    layout->addWidget(lblTracing);
}

void MainWindow::buildButtonColumn(QWidget* parent) {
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
    add(btnStart, true);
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
    add(btnLoad, true);
    btnSave = new TBitBtn(QStringLiteral("btnSave"), Panel1, QStringLiteral("Save"));
    btnSave->setToolTip(QStringLiteral("Save Config to Disk"));
    add(btnSave, true);
    btnPrint = new TBitBtn(QStringLiteral("btnPrint"), Panel1, QStringLiteral("Print"));
    add(btnPrint, false, false);
    btnNew = new TButton(QStringLiteral("btnNew"), Panel1, QStringLiteral("New"));
    add(btnNew, true);
    btnDefault = new TSpeedButton(QStringLiteral("btnDefault"), Panel1, QStringLiteral("Default"), 1, true);
    btnDefault->setToolTip(QStringLiteral("Set Default Controller Configuration"));
    add(btnDefault, false);
    lblLocaleID = new TLabel(QStringLiteral("lblLocaleID"), Panel1, QStringLiteral("lblLocaleID"));
    lblLocaleID->setEnabled(false);
    lblLocaleID->hide();
    column->addStretch(1);

    connect(btnExit, &QPushButton::clicked, this, [this] { guarded([this] { btnExitClick(); }); });
    connect(btnNew, &QPushButton::clicked, this, [this] { guarded([this] { NewClick(); }); });
    connect(btnStart, &QPushButton::clicked, this, &MainWindow::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &MainWindow::btnStopClick);
    connect(btnUpload, &QToolButton::clicked, this, &MainWindow::btnUploadClick);
    connect(btnDownload, &QToolButton::clicked, this, &MainWindow::btnDownloadClick);
    connect(btnDefault, &QToolButton::clicked, this, &MainWindow::btnDefaultClick);
    connect(btnLoad, &QPushButton::clicked, this, &MainWindow::btnLoadClick);
    connect(btnSave, &QPushButton::clicked, this, &MainWindow::btnSaveClick);
}

void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    auto top = [this, bar](const char* name, const char* caption) {
        auto* item = new TMenuItem(QString::fromLatin1(name), QString::fromLatin1(caption), this);
        item->subMenu();
        bar->addAction(item);
        return item;
    };
    File1 = top("File1", "&File");
    Load1 = File1->addItem(QStringLiteral("Load1"), QStringLiteral("&Load"));
    Save1 = File1->addItem(QStringLiteral("Save1"), QStringLiteral("&Save"));
    connect(Load1, &QAction::triggered, this, &MainWindow::btnLoadClick);
    connect(Save1, &QAction::triggered, this, &MainWindow::btnSaveClick);
    RestoreBackup1 = File1->addItem(QStringLiteral("RestoreBackup1"), QStringLiteral("Restore &Backup..."));
    Compare1 = File1->addItem(QStringLiteral("Compare1"), QStringLiteral("&Compare"));
    CompareFile1 =
        Compare1->addItem(QStringLiteral("CompareFile1"), QStringLiteral("With a Configuration &File..."));
    CompareController1 =
        Compare1->addItem(QStringLiteral("CompareController1"), QStringLiteral("With the &Controller"));
    ExportUsers1 = File1->addItem(QStringLiteral("ExportUsers1"), QStringLiteral("&Export Users..."));
    ImportUsers1 = File1->addItem(QStringLiteral("ImportUsers1"), QStringLiteral("&Import Users..."));
    PrintReport1 = File1->addItem(QStringLiteral("PrintReport1"), QStringLiteral("Print &Report..."));
    connect(PrintReport1, &QAction::triggered, this, [this] { guarded([this] { PrintReport1Click(); }); });
    connect(RestoreBackup1, &QAction::triggered, this,
            [this] { guarded([this] { RestoreBackup1Click(); }); });
    connect(ExportUsers1, &QAction::triggered, this, [this] { guarded([this] { ExportUsers1Click(); }); });
    connect(ImportUsers1, &QAction::triggered, this, [this] { guarded([this] { ImportUsers1Click(); }); });
    connect(CompareFile1, &QAction::triggered, this, [this] { guarded([this] { CompareFile1Click(); }); });
    connect(CompareController1, &QAction::triggered, this,
            [this] { guarded([this] { CompareController1Click(); }); });
    Print1 = File1->addItem(QStringLiteral("Print1"), QStringLiteral("&Print"));
    Print1->setVisible(false);
    PrinterSetup = File1->addItem(QStringLiteral("PrinterSetup"), QStringLiteral("Printer Set&up"));
    PrinterSetup->setVisible(false);
    File1->addSeparator(QStringLiteral("N4"));
    FaxDefeat = File1->addItem(QStringLiteral("FaxDefeat"), QStringLiteral("Fax Defeat"));
    FaxDefeat->setVisible(false);
    HintHidePause = File1->addItem(QStringLiteral("HintHidePause"), QStringLiteral("Hint Hide Pause"));
    Default = HintHidePause->addItem(QStringLiteral("Default"), QStringLiteral("Default"), 0);
    N3Seconds = HintHidePause->addItem(QStringLiteral("N3Seconds"), QStringLiteral("3 Seconds"), 3000);
    N5Seconds = HintHidePause->addItem(QStringLiteral("N5Seconds"), QStringLiteral("5 Seconds"), 5000);
    N10Seconds = HintHidePause->addItem(QStringLiteral("N10Seconds"), QStringLiteral("10 Seconds"), 10000);
    for (TMenuItem* item : {Default, N3Seconds, N5Seconds})
        item->setRadio(0);
    N10Seconds->setRadio(1);
    Default->Check(true);
    for (TMenuItem* item : {Default, N3Seconds, N5Seconds, N10Seconds})
        connect(item, &QAction::triggered, this,
                [this, item] { guarded([this, item] { DefaultClick(item); }); });
    File1->addSeparator(QStringLiteral("N1"));
    ChngNames = File1->addItem(QStringLiteral("ChngNames"), QStringLiteral("Change Names"));
    ChngNames->setVisible(false);
    ChangeLogin1 = File1->addItem(QStringLiteral("ChangeLogin1"), QStringLiteral("Change Login"));
    ChangePassword = File1->addItem(QStringLiteral("ChangePassword"), QStringLiteral("Change Password"));
    PWCreateNew = ChangePassword->addItem(QStringLiteral("PWCreateNew"), QStringLiteral("Edit Own"), 0);
    PWEditExisting =
        ChangePassword->addItem(QStringLiteral("PWEditExisting"), QStringLiteral("Create New Login"), 1);
    DeleteLogin =
        ChangePassword->addItem(QStringLiteral("DeleteLogin"), QStringLiteral("Edit Existing Login"), 2);
    connect(ChangeLogin1, &QAction::triggered, this, [this] { guarded([this] { ChangeLogin1Click(); }); });
    // The tag alone decides the mode; the names do not match the captions.
    for (TMenuItem* item : {PWCreateNew, PWEditExisting, DeleteLogin})
        connect(item, &QAction::triggered, this, [this, item] { PWCreateNewClick(item); });
    TranslationOff = File1->addItem(QStringLiteral("TranslationOff"), QStringLiteral("Translation Off"));
    TranslationOff->setVisible(false);
    ForcedComms = File1->addItem(QStringLiteral("ForcedComms"), QStringLiteral("Forced Comms"));
    ForcedComms->setVisible(false);
    File1->addSeparator(QStringLiteral("N3"));
    ViewSystemLog = File1->addItem(QStringLiteral("ViewSystemLog"), QStringLiteral("View System Log"));
    DeleteSystemLog = File1->addItem(QStringLiteral("DeleteSystemLog"), QStringLiteral("Delete System Log"));
    ExportSystemLog = File1->addItem(QStringLiteral("ExportSystemLog"), QStringLiteral("Export System Log"));
    File1->addSeparator(QStringLiteral("N2"));
    Exit1 = File1->addItem(QStringLiteral("Exit1"), QStringLiteral("E&xit"));
    connect(Exit1, &QAction::triggered, btnExit, &QPushButton::click);

    Edit1 = top("Edit1", "&Edit");
    Undo1 = Edit1->addItem(QStringLiteral("Undo1"), QStringLiteral("&Undo"));
    Redo1 = Edit1->addItem(QStringLiteral("Redo1"), QStringLiteral("&Redo"));
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    Undo1->SetEnabled(false);
    Redo1->SetEnabled(false);
    connect(Undo1, &QAction::triggered, this, [this] {
        guarded([this] {
            finishCellEdit();
            history_->stack().undo();
        });
    });
    connect(Redo1, &QAction::triggered, this, [this] {
        guarded([this] {
            finishCellEdit();
            history_->stack().redo();
        });
    });
    Language1 = top("Language1", "&Language");
    Language1->setVisible(false);
    Setup1 = top("Setup1", "Setup");
    Con1 = Setup1->addItem(QStringLiteral("Con1"), QStringLiteral("Communications"));
    Source1 = Con1->addItem(QStringLiteral("Source1"), QStringLiteral("Source"));
    connect(Source1, &QAction::triggered, this, [this] { guarded([this] { Source1Click(); }); });
    VerifyAfterWriting1 =
        Setup1->addItem(QStringLiteral("VerifyAfterWriting1"), QStringLiteral("&Verify after Writing"));
    FastTransfers1 = Setup1->addItem(QStringLiteral("FastTransfers1"), QStringLiteral("&Fast Transfers"));
    for (TMenuItem* item : {VerifyAfterWriting1, FastTransfers1})
        item->Check(false);
    connect(VerifyAfterWriting1, &QAction::triggered, this,
            [this] { guarded([this] { VerifyAfterWriting1Click(); }); });
    connect(FastTransfers1, &QAction::triggered, this,
            [this] { guarded([this] { FastTransfers1Click(); }); });
    Help1 = top("Help1", "&Help");
    About1 = Help1->addItem(QStringLiteral("About1"), QStringLiteral("&About"));
    connect(About1, &QAction::triggered, this, [this] { guarded([this] { About1Click(); }); });
}

void MainWindow::fitUsersColumns() {
    // The design widths in pixels, widened where a heading in this language needs more.
    static const QVector<int> widths = {37, 66, 44, 44, 69, 80, 80, 84, 244};
    static_assert(UsersTableModel::ColumnCount == 9);
    DeviceTable->setColumnWidths(widths);
}

void MainWindow::buildUsersPage() {
    TabUsers = new TTabSheet(QStringLiteral("TabUsers"), Page, QStringLiteral("Users"));
    auto* layout = new QVBoxLayout(TabUsers);
    layout->setContentsMargins(2, 2, 2, 2);
    DeviceTable = new TOvcTable(QStringLiteral("DeviceTable"), TabUsers);
    usersModel_ = new UsersTableModel(image_, AnsiCodec::site(), this);
    DeviceTable->setModel(usersModel_);
    deviceDelegate_ = new DeviceTableDelegate(DeviceTable);
    deviceDelegate_->Say = [this](int message, const QStringList& args) {
        StatusBar->setPanelText(2, messages_.MessageText(message, args));
    };
    usersModel_->descriptionHint = [this] { return messages_.MessageText(350); };
    usersModel_->translate = UsersTableModel::messageTexts(messages_);
    DeviceTable->setItemDelegate(deviceDelegate_);
    DeviceTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                 QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    fitUsersColumns();
    DeviceTable->setCurrentIndex(usersModel_->index(0, UsersTableModel::UserValid));

    // Finding a user: the rows shown follow what is typed; slots and image stay as they are.
    auto* find = new QHBoxLayout;
    lblFind = new TLabel(QStringLiteral("lblFind"), TabUsers, QStringLiteral("Find:"));
    edtFind = new TEdit(QStringLiteral("edtFind"), TabUsers);
    edtFind->setToolTip(
        QStringLiteral("Shows only the users whose code, description or device code holds this text"));
    edtFind->setClearButtonEnabled(true);
    lblFind->setBuddy(edtFind);
    cbUsedOnly = new TCheckBox(QStringLiteral("cbUsedOnly"), TabUsers, QStringLiteral("Used slots only"));
    cbUsedOnly->setToolTip(QStringLiteral("Hides the empty slots"));
    find->addWidget(lblFind);
    find->addWidget(edtFind, 1);
    find->addWidget(cbUsedOnly);
    layout->addLayout(find);
    layout->addWidget(DeviceTable);
    connect(edtFind, &QLineEdit::textChanged, this, &MainWindow::applyUsersFilter);
    connect(cbUsedOnly, &QCheckBox::toggled, this, &MainWindow::applyUsersFilter);
    // A refresh (upload, Load, New) covers every row: the filter is applied again.
    connect(usersModel_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                if (from.row() == 0 && to.row() == ControllerImage::UserCount - 1)
                    applyUsersFilter();
            });
    auto* findKey = new QShortcut(QKeySequence::Find, this);
    connect(findKey, &QShortcut::activated, this, [this] {
        Page->setCurrentWidget(TabUsers);
        edtFind->setFocus(Qt::ShortcutFocusReason);
        edtFind->selectAll();
    });
}

void MainWindow::applyUsersFilter() {
    const UsersFilter filter{edtFind->text(), cbUsedOnly->isChecked()};
    for (int row = 0; row < ControllerImage::UserCount; ++row)
        DeviceTable->setRowHidden(row, !filter.matches(image_, row, AnsiCodec::site()));
}

void MainWindow::buildConfigPage() {
    TabConfig = new TTabSheet(QStringLiteral("TabConfig"), Page, QStringLiteral("Config"));
    auto* page = new QGridLayout(TabConfig);
    page->setContentsMargins(16, 16, 16, 16);
    page->setHorizontalSpacing(12);
    page->setVerticalSpacing(10);

    auto timeField = [this](const char* name) {
        auto* f = new TOvcPictureField(QString::fromLatin1(name), TabConfig, TOvcPictureField::DataType::Word,
                                       QStringLiteral("999"));
        f->setRange(0, 255);
        f->setFixedWidth(48);
        f->RangeHint = [this](int low, int high) {
            return messages_.MessageText(352, {QString::number(low), QString::number(high)});
        };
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
    times->setHorizontalSpacing(10); // a caption never runs into its field, in either direction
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
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    cbRL1Inverted = new TCheckBox(QStringLiteral("cbRL1Inverted"), TabConfig, QStringLiteral("RL1 Inverted"));
    cbRL2Inverted = new TCheckBox(QStringLiteral("cbRL2Inverted"), TabConfig, QStringLiteral("RL2 Inverted"));
    times->addWidget(cbRL1Inverted, r++, 0, 1, 3);
    times->addWidget(cbRL2Inverted, r++, 0, 1, 3);
    times->setRowMinimumHeight(r++, 16);
    const int codesRow = r;
    times->setRowStretch(codesRow + 2, 1);
    page->addLayout(times, 0, 0, 2, 1);

    auto readerGroup = [this](const char* name, const char* caption, int relay,
                              std::array<TCheckBox*, 4>& boxes) {
        auto* group = new TGroupBox(QString::fromLatin1(name), TabConfig, QString::fromLatin1(caption));
        auto* v = new QVBoxLayout(group);
        for (size_t k = 0; k < boxes.size(); ++k) {
            boxes[k] = new TCheckBox(QStringLiteral("cbReader%1%2").arg(k + 1).arg(relay), group,
                                     QStringLiteral("Reader %1").arg(k + 1));
            v->addWidget(boxes[k]);
        }
        return group;
    };
    GroupBox1 = readerGroup("GroupBox1", "Assign PROX to RL1", 1, readersRL1);
    GroupBox2 = readerGroup("GroupBox2", "Assign PROX to RL2", 2, readersRL2);
    page->addWidget(GroupBox1, 0, 1);
    page->addWidget(GroupBox2, 0, 2);

    rgUserMode = new TRadioGroup(QStringLiteral("rgUserMode"), TabConfig, QStringLiteral("User Mode"));
    rgUserMode->setItems({QStringLiteral("Code Only"), QStringLiteral("Tag or Radio Key Only"),
                          QStringLiteral("Code OR (Tag/Key)"), QStringLiteral("Code AND (Tag/Key)")});
    page->addWidget(rgUserMode, 1, 1, 1, 2);

    auto codeField = [this](const char* name) {
        auto* f =
            new TOvcPictureField(QString::fromLatin1(name), TabConfig, TOvcPictureField::DataType::String,
                                 QString(SettingsPage::CodeFieldLength, u'X'));
        f->setFixedWidth(120);
        f->setMaxChars(ControllerImage::CodeWidth); // the digits the image holds
        f->OnKeyPress = [this, f](QChar& key) { edtInstallerKeyPress(f, key); };
        return f;
    };
    edtInstaller = codeField("edtInstaller");
    edtMaster = codeField("edtMaster");
    Label12 = label("Label12", "Installer Code");
    Label13 = label("Label13", "Master Code");
    times->addWidget(Label12, codesRow, 0);
    times->addWidget(edtInstaller, codesRow, 1, 1, 2);
    times->addWidget(Label13, codesRow + 1, 0);
    times->addWidget(edtMaster, codesRow + 1, 1, 1, 2);
    page->setRowStretch(2, 1);
    page->setColumnStretch(3, 1);
}

void MainWindow::edtInstallerKeyPress(TOvcPictureField* field, QChar& key) {
    switch (SettingsPage::edtInstallerKeyPress(key)) {
    case SettingsPage::KeyVerdict::Pass:
        return;
    case SettingsPage::KeyVerdict::Swallow:
        key = QChar();
        return;
    case SettingsPage::KeyVerdict::SwallowAndBeep:
        key = QChar();
        field->Beep();
        return;
    }
}

void MainWindow::ImageToPage() {
    SettingsPage page;
    ::ImageToPage(image_, page);
    edtDOT_RL1->setAsInteger(page.doorOpenTimeRL1);
    edtDOT_RL2->setAsInteger(page.doorOpenTimeRL2);
    edtDOTL_RL1->setAsInteger(page.doorOpenTooLongIN1);
    edtAlarmTimer->setAsInteger(page.doorAlarmTimeRL2);
    cbRL1Inverted->setChecked(page.rl1Inverted);
    cbRL2Inverted->setChecked(page.rl2Inverted);
    for (size_t k = 0; k < readersRL1.size(); ++k) {
        readersRL1[k]->setChecked(page.readersRL1[k]);
        readersRL2[k]->setChecked(page.readersRL2[k]);
    }
    rgUserMode->setItemIndex(page.userMode);
    edtInstaller->setText(page.installer);
    edtMaster->setText(page.master);
    if (history_)
        history_->pageShown();
}

bool MainWindow::checkPage() {
    const std::pair<TOvcPictureField*, TLabel*> fields[] = {{edtDOT_RL1, Label8}, {edtDOT_RL2, Label9}};
    for (const auto& [field, caption] : fields) {
        if (field->isValid())
            continue;
        Page->setCurrentWidget(TabConfig);
        field->setFocus();
        field->selectAll();
        QString name = caption->text();
        name.remove(u'&');
        presenter_.ShowMessageBox(
            messages_.MessageText(353, {name, QString::number(field->low()), QString::number(field->high())}),
            messages_.MessageText(1), MessagePresenter::StyleWarning);
        return false;
    }
    return true;
}

void MainWindow::finishCellEdit() {
    deviceDelegate_->finishOpenEditor();
}

bool MainWindow::PageToImage() {
    finishCellEdit();
    if (!checkPage())
        return false;
    SettingsPage page;
    page.doorOpenTimeRL1 = edtDOT_RL1->asInteger();
    page.doorOpenTimeRL2 = edtDOT_RL2->asInteger();
    page.doorOpenTooLongIN1 = edtDOTL_RL1->asInteger();
    page.doorAlarmTimeRL2 = edtAlarmTimer->asInteger();
    page.rl1Inverted = cbRL1Inverted->isChecked();
    page.rl2Inverted = cbRL2Inverted->isChecked();
    for (size_t k = 0; k < readersRL1.size(); ++k) {
        page.readersRL1[k] = readersRL1[k]->isChecked();
        page.readersRL2[k] = readersRL2[k]->isChecked();
    }
    page.userMode = rgUserMode->itemIndex();
    page.installer = edtInstaller->text();
    page.master = edtMaster->text();
    ::PageToImage(page, image_);
    return true;
}

void MainWindow::setUnsavedChanges(bool unsaved) {
    unsavedChanges = unsaved;
    refreshTitle();
}

void MainWindow::setBaseTitle(const QString& title) {
    baseTitle_ = title;
    refreshTitle();
}

void MainWindow::setCurrentFile(const QString& fileName) {
    currentFile_ = fileName;
    if (!fileName.isEmpty())
        lastFile_ = fileName;
    refreshTitle();
}

void MainWindow::refreshTitle() {
    QString title = baseTitle_;
    if (!currentFile_.isEmpty())
        title += QStringLiteral(" - ") + QFileInfo(QDir::fromNativeSeparators(currentFile_)).fileName();
    if (unsavedChanges)
        title += QStringLiteral(" *");
    setWindowTitle(title);
}

bool MainWindow::mayReplaceImage() {
    // Unsaved edits are not dropped without the question Exit asks.
    finishCellEdit();
    const auto save = [this] {
        btnSaveClick();
        return !unsavedChanges;
    };
    return mayLeaveUnsavedWork(unsavedChanges, presenter_, messages_, save);
}

void MainWindow::NewClick() {
    if (mayReplaceImage())
        btnNewClick();
}

void MainWindow::btnNewClick() {
    finishCellEdit();
    setCurrentFile(QString());
    engine_->imageReplaced(false);
    btnDownload->setEnabled(false);
    image_.ResetImage();
    ImageToPage();
    usersModel_->refresh();
    history_->restart(true);
}

void MainWindow::guarded(const std::function<void()>& handler) {
    // No exception may cross the event loop.
    try {
        handler();
    } catch (const AppError& e) {
        showStandardError(e.text());
    } catch (const std::exception& e) {
        showStandardError(QString::fromLocal8Bit(e.what()));
    }
}

void MainWindow::wireLink() {
    connect(engine_, &TransferEngine::uploadCompleted, this,
            [this] { guarded([this] { keepBackup(image_); }); });
    connect(engine_, &TransferEngine::readBackCompleted, this,
            [this](TransferEngine::ReadPurpose purpose, const ControllerImage& read) {
                guarded([this, purpose, &read] { readBackCompleted(purpose, read); });
            });
    // A download over contents never read asks its question in other words.
    engine_->contentsKept = [this] { return keptPorts_.contains(engine_->portDescription()); };
    connect(&comPort_, &LinkPort::triggerTimer, this,
            [this](int handle) { guarded([this, handle] { engine_->ComPortTriggerTimer(handle); }); });
    connect(&comPort_, &LinkPort::triggerAvail, this,
            [this](int count) { guarded([this, count] { engine_->ComPortTriggerAvail(count); }); });
    // The activity lights: TX while sending, RX while receiving.
    rxOff_ = new QTimer(this);
    rxOff_->setSingleShot(true);
    rxOff_->setInterval(100);
    connect(rxOff_, &QTimer::timeout, this, [this] { ledRX->setLit(false); });
    connect(links_, &LinkCommands::sent, this, [this] { ledTX->setLit(true); });
    connect(links_, &LinkCommands::received, this, [this] {
        ledRX->setLit(true);
        rxOff_->start();
    });
    connect(links_, &LinkCommands::monitoringChanged, this, [this](bool on) {
        if (!on) {
            ledTX->setLit(false);
            ledRX->setLit(false);
        }
    });
}

bool MainWindow::tracing() const {
    // The marker itself: at start-up the port opens before the label follows it.
    const QFileInfo trace(QStringLiteral("trace"));
    return trace.exists() && trace.isFile();
}

// --- controls the engine reads and sets ---

QWidget* MainWindow::buttonFor(Control control) const {
    switch (control) {
    case TransferControls::Start:
        return btnStart;
    case TransferControls::Stop:
        return btnStop;
    case TransferControls::Upload:
        return btnUpload;
    case TransferControls::Download:
        return btnDownload;
    case TransferControls::Default:
        return btnDefault;
    case TransferControls::New:
        return btnNew;
    case TransferControls::Setup:
        break; // a menu item
    }
    return nullptr;
}

bool MainWindow::isEnabled(Control control) const {
    if (control == TransferControls::Setup)
        return Setup1->Enabled();
    return buttonFor(control)->isEnabled();
}

bool MainWindow::allowed(Control control) const {
    switch (control) {
    case TransferControls::Start:
    case TransferControls::Upload:
    case TransferControls::Download:
        return permissions_.has(1); // the link and its transfers
    case TransferControls::Default:
        return permissions_.has(18); // resetting changes the controller's configuration
    case TransferControls::New:
        return WindowRights::of(permissions_).newImage || permissions_.has(24);
    case TransferControls::Stop: // whoever is logged in can stop the link
    case TransferControls::Setup:
        return true;
    }
    return true;
}

void MainWindow::setEnabled(Control control, bool enabled) {
    // What the link asks for, shown as far as the login in force may use it.
    linkWants_[size_t(control)] = enabled;
    if (control == TransferControls::Setup)
        Setup1->SetEnabled(enabled);
    else
        buttonFor(control)->setEnabled(enabled && allowed(control));
}

bool MainWindow::isDown(Control control) const {
    switch (control) {
    case TransferControls::Upload:
        return btnUpload->isDown();
    case TransferControls::Download:
        return btnDownload->isDown();
    case TransferControls::Default:
        return btnDefault->isDown();
    default:
        return false;
    }
}

void MainWindow::setDown(Control control, bool down) {
    switch (control) {
    case TransferControls::Upload:
        btnUpload->setDown(down);
        break;
    case TransferControls::Download:
        btnDownload->setDown(down);
        break;
    case TransferControls::Default:
        btnDefault->setDown(down);
        break;
    default:
        break;
    }
}

void MainWindow::setProgress(int percent) {
    ProgressBar->setPercent(percent);
}

void MainWindow::setProgressColour(ProgressColour colour) {
    ProgressBar->setUsedColor(colour == ProgressColour::Blue ? QColor(Qt::blue) : QColor(Qt::red));
}

void MainWindow::setLinkActive(bool active) {
    Panel2->setColor(active ? QColor(0x00, 0x80, 0x80) : palette().color(QPalette::Button));
}

void MainWindow::setTxLight(bool lit) {
    ledTX->setLit(lit);
}

void MainWindow::clearStatusText() {
    StatusBar->setPanelText(2, QString());
}

void MainWindow::setStatusText(const QString& text) {
    StatusBar->setPanelText(2, text);
}

void MainWindow::redrawUsers() {
    usersModel_->refresh();
    history_->restart(true); // an upload ended: a new image
}

void MainWindow::markUnsavedChanges() {
    // An image read only in part is never the clean state.
    history_->restart(false);
    setUnsavedChanges(true);
}

QVariantList MainWindow::pageState() const {
    QVariantList state{edtDOT_RL1->text(),     edtDOT_RL2->text(),         edtInstaller->text(),
                       edtMaster->text(),      cbRL1Inverted->isChecked(), cbRL2Inverted->isChecked(),
                       rgUserMode->itemIndex()};
    for (size_t k = 0; k < readersRL1.size(); ++k)
        state << readersRL1[k]->isChecked() << readersRL2[k]->isChecked();
    return state;
}

void MainWindow::setPageState(const QVariantList& state) {
    edtDOT_RL1->setText(state.value(0).toString());
    edtDOT_RL2->setText(state.value(1).toString());
    edtInstaller->setText(state.value(2).toString());
    edtMaster->setText(state.value(3).toString());
    cbRL1Inverted->setChecked(state.value(4).toBool());
    cbRL2Inverted->setChecked(state.value(5).toBool());
    rgUserMode->setItemIndex(state.value(6).toInt());
    for (size_t k = 0; k < readersRL1.size(); ++k) {
        readersRL1[k]->setChecked(state.value(7 + 2 * int(k)).toBool());
        readersRL2[k]->setChecked(state.value(8 + 2 * int(k)).toBool());
    }
    Page->setCurrentWidget(TabConfig); // an undone setting is seen where it is
}

// --- commands ---

void MainWindow::btnStartClick() {
    guarded([this] { engine_->btnStartClick(); });
}

void MainWindow::btnStopClick() {
    const int why = engine_->whyIdle(TransferControls::Stop);
    guarded([this] { engine_->btnStopClick(); });
    if (why)
        setStatusText(messages_.MessageText(why));
}

void MainWindow::btnUploadClick() {
    // Pressed down to read while the link runs: the read will replace the image.
    if (btnUpload->isDown() && engine_->whyIdle(TransferControls::Upload) == 0 && !mayReplaceImage()) {
        btnUpload->setDown(false);
        return;
    }
    guarded([this] { engine_->btnUploadClick(); });
    if (btnUpload->isDown()) // the image is to be the controller's, no longer the file's
        setCurrentFile(QString());
}

void MainWindow::btnDownloadClick() {
    guarded([this] { engine_->btnDownloadClick(); });
}

void MainWindow::btnDefaultClick() {
    guarded([this] { engine_->btnDefaultClick(); });
}

void MainWindow::DefaultClick(TMenuItem* item) {
    edtHintHidePause->setText(QString::number(item->Tag));
    item->Check(true);
    hintHidePause_ = edtHintHidePause->text().toInt();
}

QString MainWindow::idleHint(const QWidget* widget) const {
    if (!widget->isEnabled())
        return {};
    for (const Control control : {TransferControls::Stop, TransferControls::Upload,
                                  TransferControls::Download, TransferControls::Default})
        if (buttonFor(control) == widget)
            if (const int why = engine_->whyIdle(control))
                return messages_.MessageText(why);
    return {};
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && hintHidePause_ > 0) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A link command that can do nothing now says why beneath its own hint.
        QString text = widget ? widget->toolTip() : QString();
        const QString idle = widget ? idleHint(widget) : QString();
        if (!idle.isEmpty())
            text = text.isEmpty() ? idle : text + u'\n' + idle;
        if (!text.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, widget, QRect(),
                               hintHidePause_);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::About1Click() {
    frmAbout->exec();
}

const LinkSettings& MainWindow::linkSettings() const {
    return links_->settings;
}

void MainWindow::openLinkPort() {
    if (links_->open(tracing()))
        StatusBar->setPanelText(0, links_->portLine());
}

void MainWindow::Source1Click() {
    comPort_.setDTR(true);
    links_->setMonitoring(false);
    frmComPrtOpt->scratch = comPort_.settings();
    frmComPrtOpt->chosenSource = linkSettings().source;
    if (!frmComPrtOpt->RunSourceDialog(comPort_)) {
        links_->setMonitoring(true);
        return;
    }
    links_->choose(frmComPrtOpt->scratch, frmComPrtOpt->chosenSource);
    btnWaitForCall->setEnabled(false);
    btnCallback->setEnabled(false);
    lblFaxDefeat->hide();
    if (linkSettings().source != LinkSettings::None) {
        btnStart->setEnabled(permissions_.has(1));
        btnStop->setEnabled(permissions_.has(1));
    } else {
        btnStart->setEnabled(false);
        btnCallback->setEnabled(false);
        btnStop->setEnabled(false);
    }
    openLinkPort();
}

void MainWindow::applyRights() {
    const WindowRights r = WindowRights::of(permissions_);
    Print1->SetEnabled(r.print);
    PrinterSetup->SetEnabled(r.printerSetup);
    ChngNames->SetEnabled(r.changeNames);
    ChangePassword->SetEnabled(true);
    for (TMenuItem* item : {PWCreateNew, PWEditExisting, DeleteLogin})
        item->SetEnabled(r.manageLogins);
    Con1->SetEnabled(r.communications);
    VerifyAfterWriting1->SetEnabled(r.communications);
    FastTransfers1->SetEnabled(r.communications);
    Language1->setVisible(r.languageMenu);
    TranslationOff->setVisible(r.translatorItems);
    ForcedComms->setVisible(r.translatorItems);
    // The menu's Load and Save are the same commands as the buttons.
    btnLoad->setEnabled(r.load);
    Load1->SetEnabled(r.load);
    RestoreBackup1->SetEnabled(r.load);
    ImportUsers1->SetEnabled(r.load);
    ExportUsers1->SetEnabled(r.save);
    PrintReport1->SetEnabled(r.printReport);
    Compare1->SetEnabled(r.load);
    btnSave->setEnabled(r.save);
    Save1->SetEnabled(r.save);
    btnNew->setEnabled(r.newImage);
    btnDefault->setEnabled(r.resetController);
    btnPrint->setEnabled(r.print);
    btnWaitForCall->setEnabled(r.link);
    if (engine_->running()) {
        // A login changed while the link runs: the link's controls follow the new rights.
        for (const Control control :
             {TransferControls::Start, TransferControls::Stop, TransferControls::Upload,
              TransferControls::Download, TransferControls::Default, TransferControls::New})
            setEnabled(control, linkWants_[size_t(control)]);
    } else if (linkSettings().source != LinkSettings::None) {
        btnStart->setEnabled(r.link);
        btnStop->setEnabled(r.link);
    }
    StatusBar->setPanelText(2, messages_.MessageText(45));
    ViewSystemLog->SetEnabled(r.viewLog);
    DeleteSystemLog->SetEnabled(r.changeLog);
    ExportSystemLog->SetEnabled(r.changeLog);
}

void MainWindow::applyMarkers() {
    lblTracing->hide();
    ForcedComms->setVisible(false);
    comPort_.setTracing(false);
    lblFaxDefeat->setVisible(FaxDefeat->isChecked());
    const QFileInfo trace(QStringLiteral("trace"));
    if (trace.exists() && trace.isFile()) {
        lblTracing->show();
        comPort_.setTracing(true);
    }
    const QFileInfo debug(QStringLiteral("debug"));
    if (debug.exists() && debug.isFile())
        ForcedComms->setVisible(true);
    writeDebugLine(QStringLiteral("<----------- Session Start ----------->"));
    // While the link runs its controls follow the link and the rights (applyRights).
    if (permissions_.has(24) && !engine_->running()) {
        btnDownload->setEnabled(true);
        btnUpload->setEnabled(true);
        btnCallback->setEnabled(true);
        btnWaitForCall->setEnabled(true);
        lblFaxDefeat->show();
        btnNew->setEnabled(true);
    }
}

void MainWindow::startSession(const QString& loginTag) {
    if (edtHintHidePause->text() == QLatin1String("edtHintHidePause"))
        edtHintHidePause->setText(QStringLiteral("2500"));
    for (TMenuItem* item : {Default, N3Seconds, N5Seconds, N10Seconds})
        if (QString::number(item->Tag) == edtHintHidePause->text()) {
            item->Check(true);
            break;
        }
    pnlLoggedIn->setCaption(loginTag);
    splashState(75);
    openLinkPort();
    qCInfo(lcStartup, "session: link port %s", comPort_.isOpen() ? "open" : "closed");
    if (permissions_.has(1))
        btnStart->setFocus();
    hintHidePause_ = edtHintHidePause->text().toInt();
    qCInfo(lcStartup, "session: hint pause %d", hintHidePause_);
    btnCallback->setEnabled(false);
    btnWaitForCall->setEnabled(false);
    if (linkSettings().source == LinkSettings::Direct) {
        btnStart->setEnabled(permissions_.has(1));
        btnStop->setEnabled(permissions_.has(1));
    }
    delete splash_; // the start-up window lives until the login has succeeded
    pnlLoggedIn->setToolTip(messages_.MessageText(326));
    ProgressBar->setPercent(0);
    applyMarkers();
    btnPrint->setEnabled(false);
    btnNewClick();
    qCInfo(lcStartup, "session: fresh image");
}

// --- configuration files ---

FileCommands& MainWindow::files() {
    // The stored folder text is the design text until the first Load or Save.
    const QString stored = LastConfigFolder->text();
    files_->lastFolder = stored == QLatin1String("LastConfigFolder") ? QString() : stored;
    files_->programFolder = ProgramFolder;
    return *files_;
}

void MainWindow::btnLoadClick() {
    guarded([this] {
        if (!mayReplaceImage())
            return;
        const auto loaded = files().load(this, [this] {
            DeviceTable->setCurrentIndex(usersModel_->index(0, 1));
            DeviceTable->viewport()->update();
        });
        if (!loaded)
            return;
        LastConfigFolder->setText(files_->lastFolder);
        takeLoadedFile(loaded->fileName, loaded->line);
    });
}

void MainWindow::takeLoadedFile(const QString& fileName, const QString& line) {
    ImageToPage();
    StatusBar->setPanelText(2, line);
    setCurrentFile(fileName);
    writeDebugLine(QStringLiteral("- Config Loaded"));
    usersModel_->refresh();
    history_->restart(true);
    engine_->imageReplaced(true);
    if (!btnStart->isEnabled())
        btnDownload->setEnabled(true);
}

void MainWindow::RestoreBackup1Click() {
    if (!mayReplaceImage())
        return;
    const auto loaded = files().restoreBackup(this, [this] {
        DeviceTable->setCurrentIndex(usersModel_->index(0, 1));
        DeviceTable->viewport()->update();
    });
    if (loaded)
        takeLoadedFile(loaded->fileName, loaded->line);
}

// --- users as CSV ---

void MainWindow::ExportUsers1Click() {
    finishCellEdit();
    const auto done = files().exportUsers(this);
    if (done)
        StatusBar->setPanelText(2, done->line);
}

void MainWindow::ImportUsers1Click() {
    finishCellEdit();
    const QByteArray before = image_.toByteArray();
    const auto done = files().importUsers(this, [this](const QStringList& errors) {
        frmErrorList->show(messages_.MessageText(413),
                           messages_.MessageText(412, {QString::number(errors.size())}), errors,
                           messages_.MessageText(390));
    });
    if (!done)
        return;
    usersModel_->refresh();
    history_->usersReplaced(before); // one step back
    setUnsavedChanges(true);
    StatusBar->setPanelText(2, done->line);
}

void MainWindow::PrintReport1Click() {
    finishCellEdit();
    // The report shows what the page shows.
    if (!PageToImage())
        return;
    ConfigurationReport report;
    report.printTexts = printTexts ? printTexts() : QStringList();
    report.fileName = currentFile_.isEmpty() ? messages_.MessageText(0) : currentFile_;
    report.loginLabel = messages_.MessageText(29);
    report.login = loginName ? loginName() : pnlLoggedIn->caption();
    report.printed = QDateTime::currentDateTime();
    report.words = comparisonWords();
    QPrinter printer;
    if (!runPrintDialog(printer))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTextDocument document;
    document.setHtml(report.html(image_, AnsiCodec::site()));
    printer.setDocName(report.printTexts.value(0));
    document.print(&printer);
    QApplication::restoreOverrideCursor();
    const QString line = messages_.MessageText(416, {report.fileName});
    appendLog_(line);
    StatusBar->setPanelText(2, line);
}

// --- backups, compare and verify ---

ImageComparison::Words MainWindow::comparisonWords() const {
    ImageComparison::Words w;
    w.translate = usersModel_->translate;
    w.ticked = messages_.MessageText(384);
    w.notTicked = messages_.MessageText(385);
    w.hiddenRecordBytes = messages_.MessageText(387);
    w.otherSetting = [this](int offset) { return messages_.MessageText(386, {QString::number(offset)}); };
    w.userModeName = [this](int mode) {
        const QStringList items = rgUserMode->items();
        return mode < items.size() ? items[mode] : QString::number(mode);
    };
    w.settingLabel = [this](ImageComparison::SettingField field) {
        using IC = ImageComparison;
        switch (field) {
        case IC::DoorOpenTimeRL1:
            return Label8->text();
        case IC::DoorOpenTimeRL2:
            return Label9->text();
        case IC::DoorOpenTooLongIN1:
            return Label10->text();
        case IC::DoorAlarmTimeRL2:
            return Label11->text();
        case IC::Rl1Inverted:
            return cbRL1Inverted->text();
        case IC::Rl2Inverted:
            return cbRL2Inverted->text();
        case IC::UserMode:
            return rgUserMode->title();
        case IC::InstallerCode:
            return Label12->text();
        case IC::MasterCode:
            return Label13->text();
        default:
            if (field <= IC::Reader4RL1)
                return GroupBox1->title() + QStringLiteral(": ") +
                       readersRL1[size_t(field - IC::Reader1RL1)]->text();
            return GroupBox2->title() + QStringLiteral(": ") +
                   readersRL2[size_t(field - IC::Reader1RL2)]->text();
        }
    };
    return w;
}

void MainWindow::CompareFile1Click() {
    finishCellEdit();
    // The file is compared with what the page shows.
    if (!PageToImage())
        return;
    ControllerImage other;
    const auto fileName = files().readForCompare(this, other);
    if (!fileName)
        return;
    const auto differences = ImageComparison::compare(image_, other, AnsiCodec::site(), comparisonWords());
    const QString name = QFileInfo(QDir::fromNativeSeparators(*fileName)).fileName();
    frmCompare->showDifferences(name, differences);
    appendLog_(messages_.MessageText(392, {*fileName, frmCompare->lblSummary->text()}));
}

void MainWindow::CompareController1Click() {
    finishCellEdit();
    if (!engine_->running()) {
        presenter_.ShowMessageBox(messages_.MessageText(383), messages_.MessageText(1),
                                  MessagePresenter::StyleOk);
        return;
    }
    if (!PageToImage())
        return;
    if (!engine_->readBack(TransferEngine::ReadPurpose::Compare)) {
        presenter_.ShowMessageBox(messages_.MessageText(395), messages_.MessageText(1),
                                  MessagePresenter::StyleOk);
        return;
    }
    setStatusText(messages_.MessageText(393));
}

void MainWindow::keepBackup(const ControllerImage& read) {
    // The link's own words stay in view; the backup's line goes to the log.
    const QString said = StatusBar->panelText(2);
    try {
        files().backup(read, transferOptions.backupsKept, QDateTime::currentDateTime());
        keptPorts_.insert(engine_->portDescription());
    } catch (const AppError& e) {
        const QString text = messages_.MessageText(371, {e.text()});
        appendLog_(text);
        presenter_.ShowMessageBox(text, messages_.MessageText(1), MessagePresenter::StyleWarning);
    }
    setStatusText(said);
}

void MainWindow::readBackCompleted(TransferEngine::ReadPurpose purpose, const ControllerImage& read) {
    const auto differences = ImageComparison::compare(image_, read, AnsiCodec::site(), comparisonWords());
    const QString controller = messages_.MessageText(373);
    if (purpose == TransferEngine::ReadPurpose::Compare) {
        keepBackup(read);
        frmCompare->showDifferences(controller, differences);
        const QString summary = frmCompare->lblSummary->text();
        appendLog_(messages_.MessageText(392, {controller, summary}));
        setStatusText(messages_.MessageText(392, {controller, summary}));
        return;
    }
    if (differences.empty()) {
        appendLog_(messages_.MessageText(381));
        setStatusText(messages_.MessageText(381));
        return;
    }
    const QString failed = messages_.MessageText(382, {QString::number(differences.size())});
    appendLog_(failed);
    for (const ImageDifference& d : differences)
        appendLog_(
            QStringLiteral("%1, %2: %3 / %4").arg(frmCompare->where(d.slot), d.field, d.ours, d.theirs));
    setStatusText(failed);
    frmCompare->showDifferences(controller, differences);
}

void MainWindow::applyTransferOptions() {
    VerifyAfterWriting1->Check(transferOptions.verifyAfterWriting);
    FastTransfers1->Check(transferOptions.fastTransfers);
    engine_->setVerifyAfterWriting(transferOptions.verifyAfterWriting);
    engine_->setAnswerGapMs(transferOptions.answerGapMs());
}

void MainWindow::VerifyAfterWriting1Click() {
    transferOptions.verifyAfterWriting = VerifyAfterWriting1->isChecked();
    applyTransferOptions();
    transferOptions.writeSwitches(dmod_->RegFile);
}

void MainWindow::FastTransfers1Click() {
    transferOptions.fastTransfers = FastTransfers1->isChecked();
    applyTransferOptions();
    transferOptions.writeSwitches(dmod_->RegFile);
}

void MainWindow::btnSaveClick() {
    guarded([this] {
        // The file must hold what the page shows: a wrong field is said before any name is asked.
        finishCellEdit();
        if (!checkPage())
            return;
        // The file last loaded or saved, else "untitled".
        const QString offered = lastFile_.isEmpty()
                                    ? messages_.MessageText(0)
                                    : QFileInfo(QDir::fromNativeSeparators(lastFile_)).fileName();
        const auto saved = files().save(this, offered, [this] { return PageToImage(); });
        if (!saved)
            return;
        LastConfigFolder->setText(files_->lastFolder);
        StatusBar->setPanelText(2, saved->line);
        setCurrentFile(saved->fileName);
        history_->stack().setClean();
        setUnsavedChanges(false);
    });
}

void MainWindow::writeDebugLine(const QString& text) {
    if (!tracing())
        return;
    QFile file(ProgramFolder + QStringLiteral("DEBUG.LOG"));
    if (!file.open(QIODevice::Append)) {
        QMessageBox::information(this, QApplication::applicationName(),
                                 QStringLiteral("Error [%1]").arg(file.errorString()));
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QString line =
        QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d - ", now.date().day(), now.date().month(),
                          now.date().year(), now.time().hour(), now.time().minute(), now.time().second()) +
        text + QStringLiteral("\r\n");
    file.write(AnsiCodec::site().encode(line));
}

// --- operators ---

void MainWindow::attachOperators(LoginDialog& login, PasswordManager& passwords, const QString& systemName) {
    operators_ = std::make_unique<OperatorCommands>(login, passwords, systemName);
    login.applyRights = [this] { applyRights(); };
    login.showStatus = [this](const QString& text) { StatusBar->setPanelText(2, text); };
    login.exitProgram = [this] { close(); };
}

void MainWindow::ChangeLogin1Click() {
    finishCellEdit();
    if (unsavedChanges) {
        // The login that made the edits is the one that saves them.
        setStatusText(messages_.MessageText(484));
        return;
    }
    const auto caption = operators_->changeLogin();
    if (!caption)
        return;
    appendLog_(u'[' + *caption + QStringLiteral("] ") + messages_.MessageText(98));
    applyMarkers();
    pnlLoggedIn->setCaption(*caption);
}

void MainWindow::PWCreateNewClick(TMenuItem* item) {
    guarded([this, item] { operators_->openPasswordManager(item->Tag); });
}

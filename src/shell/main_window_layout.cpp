// The main window's controls: title strip, button column, menus and the two pages.
#include "main_window.h"

#include "compare_two_files_command.h"
#include "people_commands.h"
#include "site_commands.h"

#include "ansi_codec.h"
#include "device_table_delegate.h"
#include "edit_history.h"
#include "message_ids.h"
#include "settings_captions.h"
#include "settings_page.h"
#include "tapdstatuslight.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tmenuitem.h"
#include "tovcmeter.h"
#include "tovcpicturefield.h"
#include "tovctable.h"
#include "tpagecontrol.h"
#include "tpanel.h"
#include "tradiogroup.h"
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "ttabsheet.h"
#include "users_filter.h"
#include "users_table_model.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Takes the font by value, so the caller's own font stays as it was; family and size carry over
// and only the weight changes. The result still has to be handed to setFont.
QFont boldFont(QFont f) {
    f.setBold(true);
    return f;
}

// Works on a copy of the palette and sets it back, since palette() gives read-only access. No
// colour group is named, so WindowText changes for the active, inactive and disabled groups
// together.
void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace

// Builds the strip from left to right: fax label, title, tracing label, controller selector.
// Panel3 gets its parent here but is not added to any layout of that parent; placing it is left to
// the caller.
void MainWindow::buildTitleStrip(QWidget* parent) {
    Panel3 = new TPanel(QStringLiteral("Panel3"), parent);
    Panel3->setFixedHeight(51);
    auto* layout = new QHBoxLayout(Panel3);
    layout->setContentsMargins(8, 0, 8, 0);

    lblFaxDefeat = new TLabel(QStringLiteral("lblFaxDefeat"), Panel3, QStringLiteral("Fax Defeat"));
    lblFaxDefeat->setFont(boldFont(lblFaxDefeat->font()));
    setTextColour(lblFaxDefeat, Qt::red);
    // Hidden at the start and, unlike lblTracing below, without a reserved place: its width goes
    // to the title until the label is shown.
    lblFaxDefeat->hide();

    Label3 = new TLabel(QStringLiteral("Label3"), Panel3, QStringLiteral("VX3 Communications"));
    QFont title(QStringLiteral("Arial"));
    // Sized in pixels like the strip itself, so the title keeps its proportion to the fixed height
    // of 51 whatever the screen's dots per inch. A size in points would not.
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
    // A hidden widget normally gives up its room in a layout. Keeping the room means that the
    // title does not jump sideways when the label comes and goes.
    keepPlace.setRetainSizeWhenHidden(true);
    lblTracing->setSizePolicy(keepPlace);
    lblTracing->hide();

    cmbController = new QComboBox(Panel3);
    cmbController->setObjectName(QStringLiteral("ControllerSelector"));
    cmbController->setMinimumWidth(200);
    cmbController->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    layout->addWidget(lblFaxDefeat);
    // The title is the one widget with a stretch factor, 1 against 0 for the others, so spare
    // width goes to it and its text is centred in what is left.
    layout->addWidget(Label3, 1);
    layout->addWidget(lblTracing);
    layout->addWidget(cmbController);
}

// Fills the column from top to bottom in the order of the calls, so moving an add() moves the
// button. It has to run before buildMenu(), which connects the Exit menu item to btnExit. The
// enabled states given here are only the starting ones; setLinkEnabled() later changes those of
// the link's buttons.
void MainWindow::buildButtonColumn(QWidget* parent) {
    Panel1 = new TPanel(QStringLiteral("Panel1"), parent);
    // With margins of 6 pixels at each side, the width of 101 leaves 101 - 12 = 89 for a button
    // and its caption.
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
    // Row 0 holds the lights and row 1 their captions; column 0 is TX and column 1 RX. A caption
    // must share its light's column to stand beneath it.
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
    // Gives a button its common look and starting state and appends it to the column. The widget
    // must already have a parent when it gets here: setVisible(true) on one without a parent would
    // open it as a window of its own.
    auto add = [&](QWidget* w, bool enabled, bool visible = true) {
        w->setFont(bold);
        w->setEnabled(enabled);
        w->setMinimumHeight(25);
        w->setVisible(visible);
        column->addWidget(w);
    };
    btnWaitForCall =
        new TSpeedButton(QStringLiteral("btnWaitForCall"), Panel1, QStringLiteral("WaitForCall"), 0, false);
    // Disabled and hidden, but still given its place in the column: once shown, it appears above
    // Start without any change to the layout.
    add(btnWaitForCall, false, false);
    btnCallback = new TButton(QStringLiteral("btnCallback"), Panel1, QStringLiteral("Callback"));
    add(btnCallback, false, false);
    btnStart = new TButton(QStringLiteral("btnStart"), Panel1, QStringLiteral("Start"));
    add(btnStart, true);
    btnStop = new TButton(QStringLiteral("btnStop"), Panel1, QStringLiteral("Stop"));
    add(btnStop, false);
    btnExit = new TBitBtn(QStringLiteral("btnExit"), Panel1, QStringLiteral("Exit"));
    add(btnExit, true);
    // Upload and download are named from the controller's side: btnUpload reads the controller
    // into the PC's image, and btnDownload writes the image to the controller.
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
    // Takes up the spare height below the last button, so the buttons stay together at the top
    // when the window grows taller.
    column->addStretch(1);

    // Exit and New are wrapped in guarded() here. The slots for Start, Stop, Upload, Download and
    // Default are connected directly, because they make their engine or command calls inside
    // guarded() themselves.
    connect(btnExit, &QPushButton::clicked, this, [this] { guarded([this] { btnExitClick(); }); });
    connect(btnNew, &QPushButton::clicked, this, [this] { guarded([this] { newAfterAsking(); }); });
    connect(btnStart, &QPushButton::clicked, this, &MainWindow::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &MainWindow::btnStopClick);
    // The signal carries the button's checked state, which arrives as the slot's down argument:
    // true when the click pressed the button in, false when it let it out. Download and Default
    // rely on this too.
    connect(btnUpload, &QToolButton::clicked, this, &MainWindow::btnUploadClick);
    connect(btnDownload, &QToolButton::clicked, this, &MainWindow::btnDownloadClick);
    connect(btnDefault, &QToolButton::clicked, this, &MainWindow::btnDefaultClick);
    connect(btnLoad, &QPushButton::clicked, this, &MainWindow::btnLoadClick);
    connect(btnSave, &QPushButton::clicked, this, &MainWindow::btnSaveClick);
}

// Builds the menus from left to right and connects their items. btnExit must exist by now. The
// handlers reach site_, people_, history_ and the command objects through this at the moment of
// the click, so those need to exist only when an item is chosen, not while the menu is built.
void MainWindow::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // Makes one heading of the menu bar. The window is the item's parent because
    // QMenuBar::addAction() does not take ownership of the action it is given. In a caption, &
    // marks the letter used with Alt.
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
    CompareTwoFiles1 = Compare1->addItem(QStringLiteral("CompareTwoFiles1"), QStringLiteral("&Two Files..."));
    ExportUsers1 = File1->addItem(QStringLiteral("ExportUsers1"), QStringLiteral("&Export Users..."));
    ImportUsers1 = File1->addItem(QStringLiteral("ImportUsers1"), QStringLiteral("&Import Users..."));
    PrintReport1 = File1->addItem(QStringLiteral("PrintReport1"), QStringLiteral("Print &Report..."));
    connect(PrintReport1, &QAction::triggered, this, [this] { guarded([this] { PrintReport1Click(); }); });
    connect(RestoreBackup1, &QAction::triggered, this,
            [this] { guarded([this] { RestoreBackup1Click(); }); });
    connect(ExportUsers1, &QAction::triggered, this, [this] { guarded([this] { ExportUsers1Click(); }); });
    connect(ImportUsers1, &QAction::triggered, this, [this] { guarded([this] { ImportUsers1Click(); }); });
    connect(CompareFile1, &QAction::triggered, this, [this] { guarded([this] { CompareFile1Click(); }); });
    // finishCellEdit() comes first so that a value still being typed into a cell is dealt with
    // before the command starts.
    connect(CompareTwoFiles1, &QAction::triggered, this, [this] {
        guarded([this] {
            finishCellEdit();
            compareTwoFiles_->run();
        });
    });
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
    // The last argument is the item's tag. For the pauses it is a time in milliseconds: "3
    // Seconds" carries 3000 and "10 Seconds" 10000, while 0 stands for the default.
    HintPauseDefault = HintHidePause->addItem(QStringLiteral("Default"), QStringLiteral("Default"), 0);
    N3Seconds = HintHidePause->addItem(QStringLiteral("N3Seconds"), QStringLiteral("3 Seconds"), 3000);
    N5Seconds = HintHidePause->addItem(QStringLiteral("N5Seconds"), QStringLiteral("5 Seconds"), 5000);
    N10Seconds = HintHidePause->addItem(QStringLiteral("N10Seconds"), QStringLiteral("10 Seconds"), 10000);
    for (TMenuItem* item : {HintPauseDefault, N3Seconds, N5Seconds})
        item->setRadio(0);
    N10Seconds->setRadio(1);
    HintPauseDefault->Check(true);
    // The item is captured by value, so each handler keeps its own pointer. Captured by reference,
    // it would refer to a loop variable that is gone by the time the menu is used.
    for (TMenuItem* item : {HintPauseDefault, N3Seconds, N5Seconds, N10Seconds})
        connect(item, &QAction::triggered, this,
                [this, item] { guarded([this, item] { chooseHintPause(item); }); });
    File1->addSeparator(QStringLiteral("N1"));
    ChngNames = File1->addItem(QStringLiteral("ChngNames"), QStringLiteral("Change Names"));
    ChngNames->setVisible(false);
    ChangeLogin1 = File1->addItem(QStringLiteral("ChangeLogin1"), QStringLiteral("Change Login"));
    ChangePassword = File1->addItem(QStringLiteral("ChangePassword"), QStringLiteral("Change Password"));
    PWCreateNew = ChangePassword->addItem(QStringLiteral("PWCreateNew"), QStringLiteral("Edit Own"), 0);
    // The tags run 0, 1, 2 in the order the items are shown. Choosing "Create New Login" therefore
    // passes PWEditExisting with tag 1; swapping captions without their tags would open the wrong
    // mode.
    PWEditExisting =
        ChangePassword->addItem(QStringLiteral("PWEditExisting"), QStringLiteral("Create New Login"), 1);
    DeleteLogin =
        ChangePassword->addItem(QStringLiteral("DeleteLogin"), QStringLiteral("Edit Existing Login"), 2);
    connect(ChangeLogin1, &QAction::triggered, this, [this] { guarded([this] { ChangeLogin1Click(); }); });
    // The tag alone decides the mode; the names do not match the captions.
    for (TMenuItem* item : {PWCreateNew, PWEditExisting, DeleteLogin})
        connect(item, &QAction::triggered, this, [this, item] { openPasswordManager(item); });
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
    // Clicks the button instead of calling btnExitClick(), so menu and button share one path.
    // QPushButton::click() does nothing on a disabled button, so disabling btnExit also stops this
    // item.
    connect(Exit1, &QAction::triggered, btnExit, &QPushButton::click);

    Edit1 = top("Edit1", "&Edit");
    Undo1 = Edit1->addItem(QStringLiteral("Undo1"), QStringLiteral("&Undo"));
    Redo1 = Edit1->addItem(QStringLiteral("Redo1"), QStringLiteral("&Redo"));
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Redo1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    Undo1->setUsable(false);
    Redo1->setUsable(false);
    // An open cell edit is finished before the stack moves; otherwise undo could change the table
    // beneath an editor that still holds an unfinished value. Redo below keeps the same order.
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
    Site1 = top("Site1", "&Site");
    SiteView1 = Site1->addItem(QStringLiteral("SiteView1"), QStringLiteral("Site &View..."));
    ReadAll1 = Site1->addItem(QStringLiteral("ReadAll1"), QStringLiteral("&Read All"));
    VerifyAll1 = Site1->addItem(QStringLiteral("VerifyAll1"), QStringLiteral("&Verify All"));
    SyncAll1 = Site1->addItem(QStringLiteral("SyncAll1"), QStringLiteral("S&ync All"));
    SyncController1 =
        Site1->addItem(QStringLiteral("SyncController1"), QStringLiteral("Sync This &Controller"));
    Site1->addSeparator(QStringLiteral("N5"));
    AddController1 = Site1->addItem(QStringLiteral("AddController1"), QStringLiteral("&Add Controller..."));
    RenameController1 =
        Site1->addItem(QStringLiteral("RenameController1"), QStringLiteral("Re&name Controller..."));
    RemoveController1 =
        Site1->addItem(QStringLiteral("RemoveController1"), QStringLiteral("Re&move Controller..."));
    Site1->addSeparator(QStringLiteral("N6"));
    ImportPeople1 = Site1->addItem(QStringLiteral("ImportPeople1"), QStringLiteral("&Import People List..."));
    ExportPeople1 = Site1->addItem(QStringLiteral("ExportPeople1"), QStringLiteral("&Export People List..."));
    RevokeEverywhere1 =
        Site1->addItem(QStringLiteral("RevokeEverywhere1"), QStringLiteral("Revo&ke Everywhere..."));
    PrintSiteReport1 =
        Site1->addItem(QStringLiteral("PrintSiteReport1"), QStringLiteral("&Print Site Report..."));
    // Connects an item to a command of PeopleCommands given as a pointer to member, which must
    // take no arguments and return nothing. The pointer is copied into the handler, and people_ is
    // read only when the item is chosen.
    const auto peopleItem = [this](TMenuItem* item, void (PeopleCommands::*command)()) {
        connect(item, &QAction::triggered, this, [this, command] {
            guarded([this, command] {
                finishCellEdit();
                (people_.get()->*command)();
            });
        });
    };
    peopleItem(ImportPeople1, &PeopleCommands::importList);
    peopleItem(ExportPeople1, &PeopleCommands::exportList);
    peopleItem(RevokeEverywhere1, &PeopleCommands::revoke);
    peopleItem(PrintSiteReport1, &PeopleCommands::printSiteReport);
    // The counterpart of peopleItem for SiteCommands; a pointer to member is tied to its class, so
    // one helper of this form cannot serve both.
    const auto siteItem = [this](TMenuItem* item, void (SiteCommands::*command)()) {
        connect(item, &QAction::triggered, this, [this, command] {
            guarded([this, command] {
                finishCellEdit();
                (site_.get()->*command)();
            });
        });
    };
    siteItem(SiteView1, &SiteCommands::showView);
    siteItem(ReadAll1, &SiteCommands::readAll);
    siteItem(VerifyAll1, &SiteCommands::verifyAll);
    siteItem(SyncAll1, &SiteCommands::syncAll);
    siteItem(AddController1, &SiteCommands::addController);
    // syncOne() takes an argument, so it does not fit the pointer type that siteItem accepts and
    // is connected by hand.
    connect(SyncController1, &QAction::triggered, this, [this] { guarded([this] { site_->syncOne({}); }); });
    connect(RenameController1, &QAction::triggered, this,
            [this] { guarded([this] { site_->renameController(); }); });
    connect(RemoveController1, &QAction::triggered, this,
            [this] { guarded([this] { site_->removeController(); }); });
    Language1 = top("Language1", "&Language");
    Language1->setVisible(false);
    // The whole menu is switched as one: setLinkEnabled() calls setUsable() on Setup1 for
    // LinkButtons::Setup, so the link's state decides whether the port dialog under it can be
    // reached.
    Setup1 = top("Setup1", "Setup");
    Con1 = Setup1->addItem(QStringLiteral("Con1"), QStringLiteral("Communications"));
    Source1 = Con1->addItem(QStringLiteral("Source1"), QStringLiteral("Source"));
    connect(Source1, &QAction::triggered, this, [this] { guarded([this] { Source1Click(); }); });
    VerifyAfterWriting1 =
        Setup1->addItem(QStringLiteral("VerifyAfterWriting1"), QStringLiteral("&Verify after Writing"));
    FastTransfers1 = Setup1->addItem(QStringLiteral("FastTransfers1"), QStringLiteral("&Fast Transfers"));
    // Both options begin unticked. The connection in wireLink() that tells verifyAfterWriting_ of
    // a finished transfer is made whichever way the first one is set.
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

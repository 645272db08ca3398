/*
 * Gives tests typed pointers to the main window's controls, found by object name, so that
 * ui(form).btnStart is the button itself. One macro lists type, member and object name; it is
 * expanded once to declare the pointers and once to look them up. ui() keeps one set of pointers
 * for each window and runs find() on every call, which fills only those still null, so a dialog
 * made later turns up in a later call. When a window is destroyed its set is dropped. The
 * overloads for references and smart pointers all lead to the one taking a plain pointer.
 */
#pragma once

#include "main_window.h"

#include "about_box.h"
#include "compare_window.h"
#include "error_list_dialog.h"
#include "port_dialog.h"
#include "restore_backup_dialog.h"
#include "site_view.h"
#include "tapdstatuslight.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tedit.h"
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
#include "tspeedbutton.h"
#include "tstatusbar.h"
#include "ttabsheet.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

// The main window's controls, found by the object names the language files key
// on and that never change: tests reach the window as a person and a
// translation do, never through its members.
struct MainWindowParts {
// To add a control, add one X line here; the member and its lookup both follow from it. The type
// must be the control's class or a base of it, since the search goes by type as well as name: a
// wrong type or name compiles and leaves the pointer null. Member and object name are mostly alike
// but need not be: HintPauseDefault looks for "Default". Each line except the last must end in a
// backslash, or the list stops there.
#define VX3_MAIN_WINDOW_PARTS(X)                                                                             \
    X(TMenuItem, File1, "File1")                                                                             \
    X(TMenuItem, Load1, "Load1")                                                                             \
    X(TMenuItem, Save1, "Save1")                                                                             \
    X(TMenuItem, RestoreBackup1, "RestoreBackup1")                                                           \
    X(TMenuItem, ExportUsers1, "ExportUsers1")                                                               \
    X(TMenuItem, ImportUsers1, "ImportUsers1")                                                               \
    X(TMenuItem, PrintReport1, "PrintReport1")                                                               \
    X(TMenuItem, Compare1, "Compare1")                                                                       \
    X(TMenuItem, CompareFile1, "CompareFile1")                                                               \
    X(TMenuItem, CompareController1, "CompareController1")                                                   \
    X(TMenuItem, CompareTwoFiles1, "CompareTwoFiles1")                                                       \
    X(TMenuItem, Print1, "Print1")                                                                           \
    X(TMenuItem, PrinterSetup, "PrinterSetup")                                                               \
    X(TMenuItem, FaxDefeat, "FaxDefeat")                                                                     \
    X(TMenuItem, HintHidePause, "HintHidePause")                                                             \
    X(TMenuItem, HintPauseDefault, "Default")                                                                \
    X(TMenuItem, N3Seconds, "N3Seconds")                                                                     \
    X(TMenuItem, N5Seconds, "N5Seconds")                                                                     \
    X(TMenuItem, N10Seconds, "N10Seconds")                                                                   \
    X(TMenuItem, ChngNames, "ChngNames")                                                                     \
    X(TMenuItem, ChangeLogin1, "ChangeLogin1")                                                               \
    X(TMenuItem, ChangePassword, "ChangePassword")                                                           \
    X(TMenuItem, PWCreateNew, "PWCreateNew")                                                                 \
    X(TMenuItem, PWEditExisting, "PWEditExisting")                                                           \
    X(TMenuItem, DeleteLogin, "DeleteLogin")                                                                 \
    X(TMenuItem, TranslationOff, "TranslationOff")                                                           \
    X(TMenuItem, ForcedComms, "ForcedComms")                                                                 \
    X(TMenuItem, ViewSystemLog, "ViewSystemLog")                                                             \
    X(TMenuItem, DeleteSystemLog, "DeleteSystemLog")                                                         \
    X(TMenuItem, ExportSystemLog, "ExportSystemLog")                                                         \
    X(TMenuItem, Exit1, "Exit1")                                                                             \
    X(TMenuItem, Edit1, "Edit1")                                                                             \
    X(TMenuItem, Undo1, "Undo1")                                                                             \
    X(TMenuItem, Redo1, "Redo1")                                                                             \
    X(TMenuItem, Language1, "Language1")                                                                     \
    X(TMenuItem, Setup1, "Setup1")                                                                           \
    X(TMenuItem, Con1, "Con1")                                                                               \
    X(TMenuItem, Source1, "Source1")                                                                         \
    X(TMenuItem, VerifyAfterWriting1, "VerifyAfterWriting1")                                                 \
    X(TMenuItem, FastTransfers1, "FastTransfers1")                                                           \
    X(TMenuItem, Help1, "Help1")                                                                             \
    X(TMenuItem, About1, "About1")                                                                           \
    X(TEdit, edtHintHidePause, "edtHintHidePause")                                                           \
    X(TEdit, edtINIFile, "edtINIFile")                                                                       \
    X(TEdit, edtHINTFile, "edtHINTFile")                                                                     \
    X(TEdit, edtPRINTFile, "edtPRINTFile")                                                                   \
    X(TMemo, LogMemo, "LogMemo")                                                                             \
    X(TEdit, LastConfigFolder, "LastConfigFolder")                                                           \
    X(QTimer, Timer1, "Timer1")                                                                              \
    X(PortDialog, frmComPrtOpt, "frmComPrtOpt")                                                              \
    X(AboutBox, frmAbout, "frmAbout")                                                                        \
    X(TPanel, Panel3, "Panel3")                                                                              \
    X(TLabel, Label3, "Label3")                                                                              \
    X(TLabel, lblTracing, "lblTracing")                                                                      \
    X(TLabel, lblFaxDefeat, "lblFaxDefeat")                                                                  \
    X(TPanel, Panel1, "Panel1")                                                                              \
    X(TPanel, Panel2, "Panel2")                                                                              \
    X(TApdStatusLight, ledTX, "ledTX")                                                                       \
    X(TApdStatusLight, ledRX, "ledRX")                                                                       \
    X(TLabel, Label1, "Label1")                                                                              \
    X(TLabel, Label2, "Label2")                                                                              \
    X(TPanel, pnlLoggedIn, "pnlLoggedIn")                                                                    \
    X(TSpeedButton, btnWaitForCall, "btnWaitForCall")                                                        \
    X(TButton, btnCallback, "btnCallback")                                                                   \
    X(TButton, btnStart, "btnStart")                                                                         \
    X(TButton, btnStop, "btnStop")                                                                           \
    X(TBitBtn, btnExit, "btnExit")                                                                           \
    X(TSpeedButton, btnUpload, "btnUpload")                                                                  \
    X(TSpeedButton, btnDownload, "btnDownload")                                                              \
    X(TBitBtn, btnLoad, "btnLoad")                                                                           \
    X(TBitBtn, btnSave, "btnSave")                                                                           \
    X(TBitBtn, btnPrint, "btnPrint")                                                                         \
    X(TButton, btnNew, "btnNew")                                                                             \
    X(TSpeedButton, btnDefault, "btnDefault")                                                                \
    X(TLabel, lblLocaleID, "lblLocaleID")                                                                    \
    X(TPageControl, Page, "Page")                                                                            \
    X(TTabSheet, TabUsers, "TabUsers")                                                                       \
    X(TTabSheet, TabConfig, "TabConfig")                                                                     \
    X(TOvcTable, DeviceTable, "DeviceTable")                                                                 \
    X(TLabel, lblFind, "lblFind")                                                                            \
    X(TEdit, edtFind, "edtFind")                                                                             \
    X(QLabel, lblMatches, "lblMatches")                                                                      \
    X(TCheckBox, cbUsedOnly, "cbUsedOnly")                                                                   \
    X(TOvcPictureField, edtDOT_RL1, "edtDOT_RL1")                                                            \
    X(TOvcPictureField, edtDOT_RL2, "edtDOT_RL2")                                                            \
    X(TOvcPictureField, edtDOTL_RL1, "edtDOTL_RL1")                                                          \
    X(TOvcPictureField, edtAlarmTimer, "edtAlarmTimer")                                                      \
    X(TLabel, Label4, "Label4")                                                                              \
    X(TLabel, Label5, "Label5")                                                                              \
    X(TLabel, Label6, "Label6")                                                                              \
    X(TLabel, Label7, "Label7")                                                                              \
    X(TLabel, Label8, "Label8")                                                                              \
    X(TLabel, Label9, "Label9")                                                                              \
    X(TLabel, Label10, "Label10")                                                                            \
    X(TLabel, Label11, "Label11")                                                                            \
    X(TLabel, Label12, "Label12")                                                                            \
    X(TLabel, Label13, "Label13")                                                                            \
    X(TCheckBox, cbRL1Inverted, "cbRL1Inverted")                                                             \
    X(TCheckBox, cbRL2Inverted, "cbRL2Inverted")                                                             \
    X(TGroupBox, GroupBox1, "GroupBox1")                                                                     \
    X(TGroupBox, GroupBox2, "GroupBox2")                                                                     \
    X(TRadioGroup, rgUserMode, "rgUserMode")                                                                 \
    X(TOvcPictureField, edtInstaller, "edtInstaller")                                                        \
    X(TOvcPictureField, edtMaster, "edtMaster")                                                              \
    X(TOvcMeter, ProgressBar, "ProgressBar")                                                                 \
    X(TStatusBar, StatusBar, "StatusBar")                                                                    \
    X(CompareWindow, frmCompare, "frmCompare")                                                               \
    X(ErrorListDialog, frmErrorList, "frmErrorList")                                                         \
    X(ErrorListDialog, frmImportPreview, "frmImportPreview")                                                 \
    X(RestoreBackupDialog, frmRestoreBackup, "frmRestoreBackup")                                             \
    X(QComboBox, ControllerSelector, "ControllerSelector")                                                   \
    X(TMenuItem, Site1, "Site1")                                                                             \
    X(TMenuItem, SiteView1, "SiteView1")                                                                     \
    X(TMenuItem, ReadAll1, "ReadAll1")                                                                       \
    X(TMenuItem, VerifyAll1, "VerifyAll1")                                                                   \
    X(TMenuItem, SyncAll1, "SyncAll1")                                                                       \
    X(TMenuItem, SyncController1, "SyncController1")                                                         \
    X(TMenuItem, AddController1, "AddController1")                                                           \
    X(TMenuItem, RenameController1, "RenameController1")                                                     \
    X(TMenuItem, RemoveController1, "RemoveController1")                                                     \
    X(TMenuItem, ImportPeople1, "ImportPeople1")                                                             \
    X(TMenuItem, ExportPeople1, "ExportPeople1")                                                             \
    X(TMenuItem, RevokeEverywhere1, "RevokeEverywhere1")                                                     \
    X(TMenuItem, PrintSiteReport1, "PrintSiteReport1")                                                       \
    X(SiteView, frmSiteView, "frmSiteView")

// Turns each X line into a declaration, for example "TMenuItem* File1 = nullptr;". The null start
// matters, because find() takes a pointer that is not null as already found. The object name is
// not used in this expansion.
#define VX3_PART_MEMBER(Type, member, name) Type* member = nullptr;
    VX3_MAIN_WINDOW_PARTS(VX3_PART_MEMBER)
#undef VX3_PART_MEMBER
    // Readers 1-4 of each relay: cbReader11 .. cbReader41, cbReader12 .. cbReader42.
    std::array<TCheckBox*, 4> readersRL1{};
    // The index counts readers from zero, and in the name the reader comes before the relay:
    // readersRL2[2] is cbReader32. The empty braces set all four pointers to null, as find()
    // needs.
    std::array<TCheckBox*, 4> readersRL2{};

    // Finds what is not found yet (a dialog made when first asked for stays null until then).
    void find(const QObject* window) {
        // The window's own control of that name, not one of a dialog it owns (they have Label1 too).
        const auto named = [window]<class T>(T*& part, const char* name) {
            // A pointer once found is neither looked up nor checked again. This keeps repeated
            // calls cheap, and it counts on the control living as long as its window.
            if (part)
                return;
            // The search goes through the whole tree below the window, dialogs and their contents
            // included, and may give several objects of one name. All of them are looked at,
            // because the first Label1 found could belong to a dialog. With no match the loop does
            // nothing, and the pointer stays null for a later try.
            for (T* candidate : window->findChildren<T*>(QString::fromLatin1(name))) {
                // Gives null for an object that is not a widget, such as the QTimer Timer1.
                const auto* widget = qobject_cast<const QWidget*>(candidate);
                // Three kinds are accepted. An object that is no widget belongs to no window and
                // is taken by name alone. A widget is taken when the window it sits in is the main
                // window. A dialog is its own window, so it fails that test and is taken when its
                // parent is the main window. A Label1 inside frmAbout, if that is a separate
                // window, fails all three: its window is the dialog, and it is not a window
                // itself.
                if (!widget || widget->window() == window ||
                    (widget->isWindow() && widget->parent() == window)) {
                    // The first candidate that fits wins, so a name should be unique for its type
                    // among the window's own controls.
                    part = candidate;
                    // Leaves only the lambda; find() goes on with the next part.
                    return;
                }
            }
        };
// Becomes a call such as named(File1, "File1"). The lambda works out its type from the member
// passed in, so the Type column is not needed here. The member goes in by reference, which lets
// the lambda set it.
#define VX3_PART_FIND(Type, member, name) named(member, name);
        VX3_MAIN_WINDOW_PARTS(VX3_PART_FIND)
#undef VX3_PART_FIND
        for (int k = 0; k < 4; ++k) {
            // The first arg() fills %1 with the reader and the second fills %2 with the relay: k =
            // 2 gives "cbReader31". The text from qPrintable() lives only until this statement
            // ends, which is enough because the lambda copies it into a QString and keeps no
            // pointer to it.
            named(readersRL1[size_t(k)], qPrintable(QStringLiteral("cbReader%1%2").arg(k + 1).arg(1)));
            named(readersRL2[size_t(k)], qPrintable(QStringLiteral("cbReader%1%2").arg(k + 1).arg(2)));
        }
    }
};

// The parts of `window`, looked up once per window (and again for what was not there yet).
inline MainWindowParts& ui(const MainWindow* window) {
    // As a static of an inline function, this table is shared by all source files of one test
    // program. The key is the window's address, which a later window may be given again, so an
    // entry must not outlive its window.
    static QHash<const QObject*, MainWindowParts> found;
    // The function returns a reference and has nothing to refer to without a window. QVERIFY
    // cannot be used here either, since it returns without a value, so the test program is stopped
    // with a message.
    if (!window) {
        std::fputs("ui(): no main window\n", stderr);
        std::abort();
    }
    auto it = found.find(window);
    if (it == found.end()) {
        // The new entry starts with all pointers null; find() below fills it.
        it = found.insert(window, MainWindowParts());
        // Connected only when the entry is made, so there is one connection for each window. By
        // the time destroyed is emitted the MainWindow part is already gone, so the lambda uses
        // the pointer as a key and never follows it. The table needs no capture, being static.
        QObject::connect(window, &QObject::destroyed, [window] { found.remove(window); });
    }
    // Runs for old entries too, so a dialog made since the last call is found now. Parts already
    // found cost one comparison, while those still null are searched for again.
    it->find(window);
    // The reference points into the table, and adding another window may move its entries. Use it
    // at once, or call ui() again after working with a second window.
    return *it;
}
// For code that holds the window by reference, such as the one returned by make() of the fixture.
inline MainWindowParts& ui(const MainWindow& window) {
    return ui(&window);
}
// Takes the owner by reference, so ownership stays where it is. An empty pointer passes null on
// and ends in the message and abort above.
inline MainWindowParts& ui(const std::unique_ptr<MainWindow>& window) {
    return ui(window.get());
}
// A QPointer turns null when its window is destroyed, so asking for the parts of a dead window
// stops the program instead of making an entry for an old address.
inline MainWindowParts& ui(const QPointer<MainWindow>& window) {
    return ui(window.data());
}

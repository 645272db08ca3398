/*
 * Gives a test class the means to build a Vx3Program in a temporary folder, log in to it and look
 * inside it. setUpFolder comes first, then any language files or link settings the test wants,
 * then make or startLoggedIn, and tearDownFolder at the end. The program is handed plain pointers
 * to the port, the link store and the message recorder owned here, so these have to outlive it.
 * The working directory is shared by the whole process and is put back on teardown.
 */
#pragma once

// The whole program in a folder of its own, on a fake serial port, with
// message boxes recorded instead of shown.
#include "../link/fake_link.h"
#include "../support/answer_file_dialog.h"
#include "../support/main_window_parts.h"
#include "../support/recording_presenter.h"
#include "../support/when_visible.h"
#include "about_box.h"
#include "ansi_codec.h"
#include "change_text_dialog.h"
#include "compare_window.h"
#include "ini_file.h"
#include "log_window.h"
#include "login_dialog.h"
#include "menu_text_editor.h"
#include "message_editor.h"
#include "password_manager.h"
#include "port_dialog.h"
#include "print_text_editor.h"
#include "radio_group_text_editor.h"
#include "tbitbtn.h"
#include "tedit.h"
#include "text_store.h"
#include "tmenuitem.h"
#include "vx3_program.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

class ProgramFixture {
protected:
    // Members are destroyed in reverse order, so program_ goes before the objects it points to,
    // and the folder goes last.
    std::unique_ptr<QTemporaryDir> dir_;
    QString home_;
    std::unique_ptr<FakeLinkPort> port_;
    RecordingPresenter boxes_;
    std::unique_ptr<QSettings> linkStore_;
    std::unique_ptr<Vx3Program> program_;

    QString path(const QString& name) const { return dir_->filePath(name); }

    void setUpFolder() {
        // Taken once, so a second set-up without a teardown between cannot mistake a temporary
        // folder for the starting directory.
        if (home_.isEmpty())
            home_ = QDir::currentPath();
        // The previous test's folder is deleted here, not in tearDownFolder.
        dir_ = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir_->path());
        linkStore_ = std::make_unique<QSettings>(path(QStringLiteral("Port.ini")), QSettings::IniFormat);
        port_ = std::make_unique<FakeLinkPort>();
        port_->opened = false;
        port_->available = {1};
        // Clears boxes and answers left by the test before.
        boxes_ = RecordingPresenter();
    }
    void tearDownFolder() {
        // The program holds a plain pointer to the port, so it has to go first.
        program_.reset();
        port_.reset();
        QDir::setCurrent(home_);
    }

    void make(int32_t systemLcid = 2057) {
        Vx3Program::Options o;
        o.paths.ProgramFolder = dir_->path() + u'/';
        o.paths.ProgramName = QStringLiteral("VX3");
        o.port = port_.get();
        o.linkStore = linkStore_.get();
        o.presenter = &boxes_;
        // The value is captured by copy because the program may call this after make has returned.
        o.systemLcid = [systemLcid] { return systemLcid; };
        program_ = std::make_unique<Vx3Program>(o);
    }

    // Types the built-in system login; a translator's login needs Done twice.
    void logInWhenAsked(const QString& name = QStringLiteral("dodivev"),
                        const QString& password = QStringLiteral("wombat")) {
        LoginDialog* d = program_->frmLogin;
        // Registered before start(), and it captures copies, since the typing happens after this
        // function has returned.
        whenVisible(d, [d, name, password] {
            QTest::keyClicks(d->edtLogin, name);
            QTest::keyClick(d->edtLogin, Qt::Key_Return);
            QTest::keyClicks(d->edtPassword, password);
            QTest::keyClick(d->edtPassword, Qt::Key_Return);
            // Done is clicked only if Return in the password field left the dialog open.
            if (d->isVisible())
                d->btnDone->click();
        });
    }

    bool startLoggedIn(int32_t systemLcid = 2057) {
        make(systemLcid);
        logInWhenAsked();
        return program_->start();
    }

    // Every window of the program, the main window first.
    QList<QWidget*> programWindows() const {
        MainWindow* m = program_->mainForm.get();
        return {m,
                ui(m).frmAbout,
                ui(m).frmComPrtOpt,
                ui(m).frmCompare,
                program_->frmLogin,
                program_->frmPassword,
                program_->frmLog,
                program_->frmNewText,
                program_->frmIList,
                program_->frmMenuText,
                program_->frmRadioGroup,
                program_->APrint};
    }

    // The shipped language files, or only those whose names start with `prefix`.
    void shipLanguages(const QString& prefix = {}) {
        const QDir shipped(QStringLiteral(VX3_LANG_DIR));
        // The prefix "ENG" gives the pattern "ENG*.INI"; an empty one matches each INI file.
        for (const QString& name : shipped.entryList({prefix + QStringLiteral("*.INI")}, QDir::Files)) {
            QFile::copy(shipped.filePath(name), path(name));
            // QFile::copy carries over the permissions, so a copy of a read-only file has to be
            // made writable.
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    TMenuItem* languageItem(int lcid) {
        // The casts rely on the submenu holding TMenuItem actions; an unknown lcid gives a null
        // pointer.
        for (QAction* a : ui(program_->mainForm).Language1->subMenu()->actions())
            if (static_cast<TMenuItem*>(a)->Tag == lcid)
                return static_cast<TMenuItem*>(a);
        return nullptr;
    }

    // A text of a language file, decoded in the file's code page.
    static QString fileText(const QString& file, const QString& section, const QString& key) {
        const IniFile ini(file);
        const AnsiCodec codec(TextStore::codePageOf(ini));
        // Section and key are turned into the file's own bytes for the lookup, and the value found
        // is decoded the same way.
        return codec.decode(ini.readValue(codec.encode(section), codec.encode(key)));
    }
};

#pragma once

// The main window alone, made as the program makes it, with a recording message
// box, the system log kept in memory and per-user settings in a scratch folder:
// the one way the window's tests build it.
#include "main_window.h"
#include "message_table.h"
#include "permissions.h"
#include "program_paths.h"
#include "recording_presenter.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <set>

// The flags of the login a test works as.
class FlagSet : public Permissions {
public:
    std::set<int> flags;
    bool has(int flag) const override { return flags.count(flag) != 0; }
};

struct MainWindowFixture {
    MessageTable messages;
    RecordingPresenter answers;
    FlagSet permissions;
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store; // the per-user link settings
    QStringList logged;               // the system log's lines
    FileKey fileKey;                  // the login session's key, as the operators set it
    std::unique_ptr<MainWindow> form;

    static std::set<int> systemFlags() {
        std::set<int> flags;
        const SystemLoginPermissions system;
        for (int f = 0; f < 32; ++f)
            if (system.has(f))
                flags.insert(f);
        return flags;
    }

    // The settings the next window reads, made anew.
    QSettings& freshStore() {
        form.reset();
        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Port.ini")), QSettings::IniFormat);
        store->clear();
        return *store;
    }

    // A new window on `port`, working as a login with `flags`; its program folder
    // (Config, backups, DEBUG.LOG) is `programFolder`, else the scratch folder.
    // The link settings are those of freshStore() when it was called.
    MainWindow& make(LinkPort& port, std::set<int> flags = systemFlags(), const QString& programFolder = {}) {
        form.reset();
        if (!store)
            freshStore();
        permissions.flags = std::move(flags);
        logged.clear();
        answers = RecordingPresenter();
        ProgramPaths paths = ProgramPaths::fromExecutable(QCoreApplication::applicationFilePath());
        paths.ProgramFolder = programFolder.isEmpty() ? dir.path() + u'/' : programFolder;
        form = std::make_unique<MainWindow>(
            MainWindow::Services{messages, answers, port, permissions, *store,
                                 [this](const LogText& line) { logged << line.text; }, &fileKey, paths});
        form->showStandardError = [this](const QString& text) {
            answers.texts << QStringLiteral("ERROR ") + text;
            answers.shown << QStringLiteral("ERROR ") + text;
        };
        return *form;
    }

    // As after the system login: its rights, then the session.
    void startSystemSession() {
        form->applyRights();
        form->startSession(QStringLiteral("[SYSTEM]"));
    }
};

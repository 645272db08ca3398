#include "app_error.h"
#include "message_ids.h"
#include "message_table.h"
#include "program_paths.h"
#include "single_instance.h"
#include "version_info.h"
#include "vx3_program.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // Answered without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        const QString name = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName().toUpper();
        std::puts(
            qPrintable(VersionInfo::built().versionLine(name, MessageTable().MessageText(Msg::BuildWord))));
        return 0;
    }
    QApplication app(argc, argv);
    const QString executable = QCoreApplication::applicationFilePath();
    const ProgramPaths paths = ProgramPaths::fromExecutable(executable);
    // An installed program works in its user folder, filled at first start: the
    // site store, the language files and Config are found in the current folder.
    if (paths.installed() && paths.prepare())
        QDir::setCurrent(paths.ProgramFolder);
    // The title is the file's own name, as it is spelt.
    const QString title = QFileInfo(executable).fileName();

    SingleInstance instance(title);
    if (!instance.claim())
        return 255; // another copy runs and has been brought forward
    QApplication::setApplicationName(title);

    try {
        Vx3Program::Options options;
        options.paths = paths;
        Vx3Program program(options);
        QObject::connect(&instance, &SingleInstance::raiseRequested, program.mainForm.get(), [&program] {
            qCInfo(lcStartup, "raise requested by another copy");
            QWidget* front = QApplication::activeModalWidget();
            for (QWidget* w : {static_cast<QWidget*>(program.mainForm.get()), front}) {
                if (!w)
                    continue;
                if (w->isMinimized())
                    w->showNormal();
                w->raise();
                w->activateWindow();
            }
        });
        if (!program.start())
            return 0;
        app.exec();
    } catch (const AppError& e) {
        QMessageBox::critical(nullptr, title, e.text());
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, title, QString::fromLocal8Bit(e.what()));
    }
    return 0;
}

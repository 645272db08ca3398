#include "ansi_codec.h"
#include "app_error.h"
#include "link_settings.h"
#include "message_table.h"
#include "permissions.h"
#include "port_table.h"
#include "program_paths.h"
#include "serial_port_adapter.h"
#include "system_log.h"
#include "tfrm_message_box.h"
#include "tmain_form.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramPaths paths = ProgramPaths::fromExecutable(QCoreApplication::applicationFilePath());
    QApplication::setApplicationName(paths.ProgramName);

    try {
        MessageTable messages;
        TfrmMessageBox messageBox(messages);
        SystemLog systemLog(messages, messageBox, AnsiCodec::standard());
        systemLog.setPath(paths.logFile());

        std::unique_ptr<QSettings> linkStore(LinkSettings::openUserStore());
        PortTable ports(*linkStore);
        ports.initialiseFromSystem();
        SerialPortAdapter comPort(ports);
        // Until operators log in, the built-in system login's rights apply.
        SystemLoginPermissions permissions;

        TMainForm mainForm({messages, messageBox, comPort, permissions, *linkStore,
                            [&systemLog](const QString& line) { systemLog.AppendLog(line); }});
        messageBox.setColourSource(&mainForm);
        mainForm.setWindowTitle(paths.ProgramName);
        mainForm.LoadCommsSettings();
        mainForm.show();
        mainForm.startSession();
        return app.exec();
    } catch (const AppError& e) {
        QMessageBox::critical(nullptr, paths.ProgramName, e.text());
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, paths.ProgramName, QString::fromLocal8Bit(e.what()));
    }
    return 0;
}

#include "ansi_codec.h"
#include "app_error.h"
#include "link_settings.h"
#include "login_session.h"
#include "message_table.h"
#include "port_table.h"
#include "program_paths.h"
#include "serial_port_adapter.h"
#include "site_store.h"
#include "system_log.h"
#include "tedit.h"
#include "tfrm_login.h"
#include "tfrm_message_box.h"
#include "tfrm_password.h"
#include "tmain_form.h"
#include "version_info.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <memory>

namespace {

// The built-in system login; an installation may set other values in
// REGFILE.INI, section [Settings], before the site store is first created.
SystemLoginSettings systemLoginSettings(QSettings& regFile) {
    SystemLoginSettings s;
    s.name = regFile.value(QStringLiteral("Settings/SystemLoginName"), s.name).toString();
    s.password = regFile.value(QStringLiteral("Settings/SystemLoginPassword"), s.password).toString();
    return s;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramPaths paths = ProgramPaths::fromExecutable(QCoreApplication::applicationFilePath());
    QApplication::setApplicationName(paths.ProgramName);

    try {
        MessageTable messages;
        TfrmMessageBox messageBox(messages);
        SystemLog systemLog(messages, messageBox, AnsiCodec::standard());
        systemLog.setPath(paths.logFile());
        const auto appendLog = [&systemLog](const QString& line) { systemLog.AppendLog(line); };

        std::unique_ptr<QSettings> linkStore(LinkSettings::openUserStore());
        PortTable ports(*linkStore);
        ports.initialiseFromSystem();
        SerialPortAdapter comPort(ports);

        QSettings regFile(paths.ProgramFolder + QStringLiteral("REGFILE.INI"), QSettings::IniFormat);
        const SystemLoginSettings system = systemLoginSettings(regFile);
        const auto version = VersionInfo::read(QCoreApplication::applicationFilePath());
        SiteStore store(paths.ProgramName,
                        {version ? version->companyName : QString(),
                         version ? version->productName : QString(),
                         version ? version->productVersion : QString()},
                        system);
        LoginSession session(store.logins);

        TMainForm mainForm({messages, messageBox, comPort, session, *linkStore, appendLog, &session.fileKey});
        messageBox.setColourSource(&mainForm);
        mainForm.setWindowTitle(paths.ProgramName);

        TfrmLogin login(session, messages, &mainForm);
        login.setRememberedStore(&regFile);
        TfrmPassword passwords(session, messages, messageBox, system, &mainForm);
        passwords.WriteLogins = [&store] { store.WriteLogins(); };
        passwords.AppendLog = appendLog;
        mainForm.attachOperators(&login, &passwords, system.name);

        mainForm.LoadCommsSettings();
        mainForm.show();
        store.OpenSiteStore(appendLog, session.fileKey);

        // Nobody works without a login; cancelling ends the program without a log line.
        if (login.exec() != QDialog::Accepted)
            return 0;
        const QString name = login.edtLogin->text().toUpper();
        const QString tag = name == system.name.toUpper() ? QStringLiteral("[SYSTEM]") : u'[' + name + u']';
        systemLog.AppendLog(tag + u' ' + messages.MessageText(98));
        mainForm.startSession(tag);
        return app.exec();
    } catch (const AppError& e) {
        QMessageBox::critical(nullptr, paths.ProgramName, e.text());
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, paths.ProgramName, QString::fromLocal8Bit(e.what()));
    }
    return 0;
}

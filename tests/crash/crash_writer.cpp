// Writes one kind of file over and over until it is killed:
//   crash_writer config|log|store|newstore|ini FOLDER
// Every version it writes is complete and tells which version it is.
#include "../support/recording_presenter.h"
#include "ansi_codec.h"
#include "config_file.h"
#include "controller_image.h"
#include "ini_file.h"
#include "login_list.h"
#include "message_presenter.h"
#include "message_table.h"
#include "site_store.h"
#include "system_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QByteArray mode = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir::setCurrent(folder);
    std::printf("ready\n");
    std::fflush(stdout);
    for (int k = 1;; ++k) {
        if (mode == "config") {
            QByteArray image(ControllerImage::Size, char(k % 251));
            ConfigFile(folder + u'/')
                .WriteConfigFile(folder + QStringLiteral("/site.CYV"), QString(), image,
                                 ConfigFile::FormatWord);
        } else if (mode == "log") {
            static const MessageTable messages;
            static RecordingPresenter quiet; // nothing is asked while appending
            static SystemLog log(messages, quiet, AnsiCodec::standard());
            qsizetype held = log.lines().size();
            if (k == 1) {
                log.setPath(folder + QStringLiteral("/VX3.LOG"));
                QStringList lines;
                log.LoadLog(lines);
                held = lines.size();
            }
            // Numbered on from what the file holds, so a reader can see that none is missing.
            log.AppendLog(QStringLiteral("line %1").arg(held + 1));
        } else if (mode == "store") {
            static SiteStore store(QStringLiteral("VX3"), {}, SystemLoginSettings());
            static FileKey key;
            if (k == 1)
                store.OpenSiteStore({}, key);
            store.logins.records.back().setName(QStringLiteral("U%1").arg(k));
            store.WriteLogins();
        } else if (mode == "newstore") {
            // A first start over and over: each round makes the store anew.
            QFile::remove(QStringLiteral("VX3.CF"));
            SiteStore store(QStringLiteral("VX3"), {}, SystemLoginSettings());
            FileKey key;
            store.OpenSiteStore({}, key);
        } else if (mode == "ini") {
            IniFile ini(folder + QStringLiteral("/VX3.INI"));
            const QByteArray v = QByteArray::number(k);
            ini.writeValue("TMainForm", "btnSave.Caption", "Save " + v);
            ini.writeValue("TMainForm", "btnLoad.Caption", "Load " + v);
            ini.writeValue("TUtility.MsgList.Items", "Count", "1");
            ini.writeValue("TUtility.MsgList.Items", "Item0", "untitled " + v);
            ini.save();
        } else {
            return 2;
        }
    }
}

// A system log file as the program finds it at start, then one more line.
#include "../support/recording_presenter.h"
#include "ansi_codec.h"
#include "fuzz_input_file.h"
#include "message_presenter.h"
#include "message_table.h"
#include "system_log.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MessageTable messages;
    RecordingPresenter quiet;
    const QString path = writeFuzzInput(QStringLiteral("VX3.LOG"), data, size);
    SystemLog log(messages, quiet, AnsiCodec::standard());
    log.setPath(path);
    QStringList lines;
    log.LoadLog(lines);
    for (const QString& line : lines)
        FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
    // Whatever was there, the next line is written and read back first.
    log.AppendLog(QStringLiteral("fuzz line"));
    QStringList again;
    log.LoadLog(again);
    FUZZ_CHECK(!again.isEmpty() && again.first().endsWith(QLatin1String(" - fuzz line")));
    // A file that was not one whole log is kept aside as it was, said once, and
    // named by the new log's first line; anything else keeps its lines.
    const QFileInfo info(path);
    const QStringList kept =
        info.dir().entryList({info.completeBaseName() + QStringLiteral("-*.LOG")}, QDir::Files);
    FUZZ_CHECK(kept.size() <= 1);
    if (kept.isEmpty()) {
        FUZZ_CHECK(quiet.texts.isEmpty());
        FUZZ_CHECK(again.size() <= lines.size() + 1);
        return 0;
    }
    const QString keptPath = info.dir().filePath(kept.first());
    QFile keptFile(keptPath);
    FUZZ_CHECK(keptFile.open(QIODevice::ReadOnly));
    FUZZ_CHECK(keptFile.readAll() == QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    keptFile.close();
    FUZZ_CHECK(quiet.texts.size() == 1 && quiet.texts.first().contains(kept.first()));
    FUZZ_CHECK(again.size() == 2 && again.last().endsWith(quiet.texts.first()));
    QFile::setPermissions(keptPath, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(keptPath);
    return 0;
}

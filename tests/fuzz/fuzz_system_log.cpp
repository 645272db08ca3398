// A system log file as the program finds it at start, then one more line.
#include "../support/recording_presenter.h"
#include "ansi_codec.h"
#include "fuzz_input_file.h"
#include "message_presenter.h"
#include "message_table.h"
#include "system_log.h"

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
    FUZZ_CHECK(again.size() <= lines.size() + 1);
    return 0;
}

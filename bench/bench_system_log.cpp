// Cost of one system log append at the full size: every append inflates,
// re-deflates and rewrites the whole log.
//   build/bench/bench_system_log [appends]
#include "ansi_codec.h"
#include "message_presenter.h"
#include "message_table.h"
#include "raw_deflate.h"
#include "system_log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
class SilentPresenter : public MessagePresenter {
public:
    int ShowMessageBox(const QString&, const QString&, uint8_t) override { return ResultOk; }
};
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int appends = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VX3.LOG"));
    QByteArray text;
    for (int i = 0; text.size() < SystemLog::LimitChars; ++i)
        text += "13/12/2026 10:15:30 - Configuration File (SITE" + QByteArray::number(i) + ".CYV) Loaded\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(RawDeflate::deflate(text));
    f.close();

    MessageTable messages;
    SilentPresenter presenter;
    SystemLog log(messages, presenter, AnsiCodec::standard());
    log.setPath(path);

    std::vector<double> ms;
    for (int i = 0; i < appends; ++i) {
        QElapsedTimer t;
        t.start();
        log.AppendLog(QStringLiteral("[SYSTEM] Logged In"));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("log text %lld chars, file %lld bytes, %d appends\n", static_cast<long long>(log.LogLength()),
                static_cast<long long>(QFile(path).size()), appends);
    std::printf("append: min %.1f ms, median %.1f ms, max %.1f ms\n", ms.front(), ms[ms.size() / 2],
                ms.back());
    return 0;
}

// Cost of one system log append at the full size, beside the floor it is held
// to: a bare inflate and deflate of the same text plus a durable write (write,
// fsync, rename) of the same bytes, measured in the same run.
//   build/bench/bench_system_log [appends]
#include "ansi_codec.h"
#include "message_presenter.h"
#include "message_table.h"
#include "raw_deflate.h"
#include "system_log.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Answers each message box with OK at once and shows nothing, so no dialog can hold up a timed
// append.
class SilentPresenter : public MessagePresenter {
public:
    int ShowMessageBox(const QString&, const QString&, uint8_t) override { return ResultOk; }
};

// Takes a copy, so the caller's order stays. With an even count it gives the upper of the two
// middle values: index 10 of 20. The list must not be empty, which main() ensures with at least
// one append.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int appends = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VX3.LOG"));
    const QString floorPath = dir.filePath(QStringLiteral("FLOOR.LOG"));
    // Lines are added until the text reaches LimitChars, so the first append already meets a log
    // at its full size.
    QByteArray text;
    for (int i = 0; text.size() < SystemLog::LimitChars; ++i)
        text += "13/12/2026 10:15:30 - Configuration File (SITE" + QByteArray::number(i) + ".CYV) Loaded\r\n";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    // The log file is one deflate stream, the same form the floor inflates below.
    f.write(RawDeflate::deflate(text));
    f.close();

    MessageTable messages;
    SilentPresenter presenter;
    SystemLog log(messages, presenter, AnsiCodec::standard());
    log.setPath(path);

    std::vector<double> appendMs, floorMs;
    for (int i = 0; i < appends; ++i) {
        QElapsedTimer t;
        t.start();
        log.AppendLog(QStringLiteral("[SYSTEM] Logged In"));
        appendMs.push_back(msSince(t));

        // The floor, on the file just written.
        QFile current(path);
        // Opening and reading the file stay out of the floor's time, because the clock restarts
        // after them.
        if (!current.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray stream = current.readAll();
        current.close();
        t.restart();
        const QByteArray plain = RawDeflate::inflate(stream, SystemLog::MaxLoadBytes).data;
        const QByteArray again = RawDeflate::deflate(plain);
        // Written to a path of its own, so the log that the next append works on is left alone.
        // The new file takes its name at commit().
        QSaveFile out(floorPath);
        // A short write or a failed commit ends the bench, since its time would not be that of a
        // full write.
        if (!out.open(QIODevice::WriteOnly) || out.write(again) != again.size() || !out.commit())
            return 1;
        floorMs.push_back(msSince(t));
    }
    const double append = median(appendMs);
    const double floor = median(floorMs);
    std::printf("log text %lld chars, file %lld bytes, %d appends\n", static_cast<long long>(log.LogLength()),
                static_cast<long long>(QFile(path).size()), appends);
    std::printf("append: median %.1f ms (min %.1f, max %.1f)\n", append,
                *std::min_element(appendMs.begin(), appendMs.end()),
                *std::max_element(appendMs.begin(), appendMs.end()));
    std::printf("floor (inflate + deflate + durable write): median %.1f ms\n", floor);
    // A ratio of 1.00 would mean that an append costs no more than the floor.
    std::printf("ratio append / floor: %.2f\n", append / floor);
    return 0;
}

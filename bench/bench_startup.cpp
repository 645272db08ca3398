// Time from launching the program to its first window (the splash) and to the
// login dialog, over several starts of the real executable in a scratch site.
//   bench_startup [runs]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Times {
    double firstWindow = -1;
    double login = -1;
};

// Starts the program and reads its start-up steps until the login is asked for.
Times startOnce(const QString& folder) {
    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vx3.startup.info=true"));
    env.insert(QStringLiteral("HOME"), folder); // its own per-user settings
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    Times t;
    QElapsedTimer clock;
    clock.start();
    program.start(folder + QStringLiteral("/vx3"), {});
    QByteArray seen;
    while (t.login < 0 && program.state() != QProcess::NotRunning && clock.elapsed() < 20000) {
        program.waitForReadyRead(20);
        seen += program.readAllStandardError();
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (t.firstWindow < 0 && seen.contains("splash shown"))
            t.firstWindow = now;
        if (seen.contains("FormShow: login"))
            t.login = now;
    }
    program.kill();
    program.waitForFinished(5000);
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    QTemporaryDir site;
    // A portable folder: the program and its language files side by side.
    QFile::copy(QStringLiteral(VX3_PROGRAM), site.filePath(QStringLiteral("vx3")));
    QFile(site.filePath(QStringLiteral("vx3")))
        .setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    for (const QString& name :
         QDir(QStringLiteral(VX3_LANG_DIR)).entryList({QStringLiteral("*.INI")}, QDir::Files))
        QFile::copy(QStringLiteral(VX3_LANG_DIR) + u'/' + name, site.filePath(name));

    startOnce(site.path()); // the first start makes the site store: not what is timed
    std::vector<double> first, login;
    for (int i = 0; i < runs; ++i) {
        const Times t = startOnce(site.path());
        if (t.login < 0) {
            std::fprintf(stderr, "the program did not reach its login\n");
            return 1;
        }
        first.push_back(t.firstWindow);
        login.push_back(t.login);
    }
    std::printf("first window (splash): median %.0f ms, min %.0f ms\n", median(first),
                *std::min_element(first.begin(), first.end()));
    std::printf("login dialog:          median %.0f ms, min %.0f ms\n", median(login),
                *std::min_element(login.begin(), login.end()));
    return 0;
}

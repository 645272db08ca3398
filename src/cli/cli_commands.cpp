/*
 * Runs one vx3-cli command from its arguments to an exit code. The options are parsed, the site in
 * the program folder is opened, the command's words are checked and the login is made, in that
 * order; then the command's own code runs and tests the rights it needs. Work on a controller goes
 * through a ControllerTask built here, or through siteRun() when --controller names the
 * controllers. Results go to the output stream, while messages, prompts and progress go to the
 * error stream. The checks return an optional exit code, where an empty one means go on.
 */
#include "cli_commands.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "cli_json.h"
#include "cli_site.h"
#include "cli_texts.h"
#include "configuration_files.h"
#include "console_presenter.h"
#include "console_progress.h"
#include "controller_image.h"
#include "controller_task.h"
#include "difference_report.h"
#include "image_comparison.h"
#include "link_settings.h"
#include "login_attempts.h"
#include "login_record.h"
#include "login_session.h"
#include "message_ids.h"
#include "port_lock.h"
#include "port_table.h"
#include "program_paths.h"
#include "site_run.h"
#include "site_setup.h"
#include "system_log.h"
#include "transfer_options.h"
#include "users_csv.h"
#include "users_filter.h"
#include "version_info.h"
#include "window_rights.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <termios.h>
#include <unistd.h>

using namespace CliTexts;

// Presenter and progress line share the error stream, which leaves the output stream to results
// that a script may read. The site is not opened yet, so text() has to work without it.
CliCommands::CliCommands(const QStringList& arguments, Streams streams)
    : arguments_(arguments), streams_(streams), presenter_(std::make_unique<ConsolePresenter>(streams.err)),
      progress_(std::make_unique<ConsoleProgress>(streams.err, streams.terminal)) {}

// Defined here, where the headers above make the types behind the unique_ptr members complete.
CliCommands::~CliCommands() = default;

// A mistake in the options must be worded before any site is open, so until then a fresh
// MessageTable with its default words answers.
QString CliCommands::text(Msg::Id message, const QStringList& args) const {
    return site_ ? site_->text(message, args) : MessageTable().MessageText(message, args);
}

// Resolves a name against the folder the caller started in, not the current one. Started in
// /home/u, "a/../b.CYV" becomes /home/u/b.CYV, and an absolute name keeps its place. run() must
// have set startFolder_ before the first call.
QString CliCommands::path(const QString& name) const {
    return QDir::cleanPath(QDir(startFolder_).absoluteFilePath(name));
}

// The progress line is ended first, or the message would be attached to a half-drawn one.
void CliCommands::say(const QString& line) {
    progress_->endLine();
    presenter_->say(line);
}

// Indented JSON ends with a line break of its own, so none is added here as the other callers of
// print() do.
void CliCommands::printJson(const QJsonObject& object) {
    print(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

// Adds no line break; the caller supplies it. The flush hands the result over at once, so on a
// terminal it keeps its order with the messages on the error stream.
void CliCommands::print(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), streams_.out);
    std::fflush(streams_.out);
}

// Fills o and returns nothing when all is well, or says what is wrong and returns BadUse. It goes
// from the parser's own failure to blank values, then number ranges, then options that do not go
// together. The command's words are left to usage(), apart from the test for
// --rewrite-differences.
std::optional<ExitCode> CliCommands::parse(Options& o) {
    // An option without a value name is a plain switch; one with a value name takes a value.
    const auto option = [](const char* name, const char* value = nullptr) {
        return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(value));
    };
    const QCommandLineOption login = option("login", "NAME"), port = option("port", "N"),
                             folder = option("folder", "DIR"), passwordStdin = option("password-stdin"),
                             fast = option("fast"), json = option("json"), version = option("version"),
                             verify = option("verify"), backups = option("backups", "N"),
                             rewrite = option("rewrite-differences"),
                             deviceWait = option("device-wait", "SECONDS"),
                             acceptWarnings = option("accept-warnings"),
                             controller = option("controller", "NAME"), accept = option("accept"),
                             removeMissing = option("remove-missing");
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    QCommandLineParser parser;
    // "-h" and "--help" alike; no bundled single letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({login, port, folder, passwordStdin, fast, json, help, version, verify, backups,
                       rewrite, deviceWait, acceptWarnings, controller, accept, removeMissing});
    // parse() is used and not process(), which would print its own message and end the program.
    if (!parser.parse(arguments_)) {
        // The parser's own words are English only: say what went wrong in ours.
        const QStringList& a = arguments_;
        // The parser gives bare names, so the word as it was typed is looked up for the message:
        // for --colour=1 it names "colour" and the user sees --colour=1. The search starts after
        // the program's own name. The first unknown option ends the parsing.
        for (const QString& name : parser.unknownOptionNames()) {
            const auto given = std::find_if(a.begin() + 1, a.end(), [&name](const QString& w) {
                return w == u'-' + name || w == QStringLiteral("--") + name ||
                       w.startsWith(QStringLiteral("--") + name + u'=');
            });
            say(text(Msg::UnknownWord, {given != a.end() ? *given : QStringLiteral("--") + name}));
            return ExitCode::BadUse;
        }
        for (const QString& w : a.mid(1))
            if (w.startsWith(QLatin1String("--")) && w.contains(u'=')) { // a value for a switch
                say(text(Msg::UnknownWord, {w}));
                return ExitCode::BadUse;
            }
        say(text(Msg::NeedsValue, {a.last()})); // a value-taking option came last
        return ExitCode::BadUse;
    }
    // A value can be there and still be blank, as in --login= or --port " ". Refusing it here lets
    // later code take an empty string to mean that the option was not given.
    for (const QCommandLineOption* valued : {&login, &port, &folder, &backups, &deviceWait, &controller}) {
        if (parser.isSet(*valued) && parser.value(*valued).trimmed().isEmpty()) {
            say(text(Msg::NeedsValue, {QStringLiteral("--") + valued->names().first()}));
            return ExitCode::BadUse;
        }
    }
    o.login = parser.value(login).trimmed();
    o.folder = parser.value(folder);
    if (parser.isSet(port)) {
        bool ok = false;
        // toInt() takes whole numbers: 3 passes, "2.5" and "x" leave ok false, and 0 fails the
        // range test. --backups and --device-wait below are checked in the same way.
        o.port = parser.value(port).toInt(&ok);
        if (!ok || o.port < 1 || o.port > PortTable::MaxPort) {
            say(text(Msg::BadPortNumber, {parser.value(port)}));
            return ExitCode::BadUse;
        }
    }
    if (parser.isSet(backups)) {
        bool ok = false;
        o.backups = parser.value(backups).toInt(&ok);
        // 0 has to be refused, because keepBackup() takes 0 to mean "not given" and would use the
        // site's setting.
        if (!ok || o.backups < 1 || o.backups > TransferOptions::MaxBackupsKept) {
            say(text(Msg::BadBackupsNumber,
                     {QString::number(TransferOptions::MaxBackupsKept), parser.value(backups)}));
            return ExitCode::BadUse;
        }
    }
    if (parser.isSet(deviceWait)) {
        bool ok = false;
        o.deviceWait = parser.value(deviceWait).toInt(&ok);
        if (!ok || o.deviceWait < 1 || o.deviceWait > MaxDeviceWaitSeconds) {
            say(text(Msg::BadDeviceWait, {QString::number(MaxDeviceWaitSeconds), parser.value(deviceWait)}));
            return ExitCode::BadUse;
        }
    }
    o.rewriteDifferences = parser.isSet(rewrite);
    o.acceptWarnings = parser.isSet(acceptWarnings);
    o.verify = parser.isSet(verify) || o.rewriteDifferences; // what differs is found by verifying
    o.passwordStdin = parser.isSet(passwordStdin);
    o.fast = parser.isSet(fast);
    o.json = parser.isSet(json);
    o.help = parser.isSet(help);
    o.version = parser.isSet(version);
    o.words = parser.positionalArguments();
    o.controller = parser.value(controller);
    o.accept = parser.isSet(accept);
    o.removeMissing = parser.isSet(removeMissing);
    // Each of the site's controllers has its own port, so a port beside --controller would
    // contradict it. With --help the clash does not matter and the help is shown.
    if (!o.controller.isEmpty() && parser.isSet(port) && !o.help) {
        say(text(Msg::ControllerOptionNoPort));
        return ExitCode::BadUse;
    }
    // value(0) is an empty string when there are no words, so the option on its own is refused
    // too.
    if (o.rewriteDifferences && !o.help && o.words.value(0) != QLatin1String("download")) {
        say(text(Msg::RewriteOnlyWithDownload));
        return ExitCode::BadUse;
    }
    return std::nullopt;
}

// Collects the whole page and prints it in one go. Each row pairs a fixed syntax with a
// description from the message table.
void CliCommands::help() {
    QStringList lines{text(Msg::UsageText, {QStringLiteral("vx3-cli [options] command [arguments]")}),
                      QString(), text(Msg::CommandsHeading)};
    // A width of -28 pads the syntax on its right, so the descriptions line up. A longer syntax is
    // not cut; it pushes its own description to the right.
    const auto row = [&lines](const QString& syntax, const QString& what) {
        lines << QStringLiteral("  %1  %2").arg(syntax, -28).arg(what);
    };
    // Syntax and description are matched by position: entry 0 has message FirstCommandHelp, entry
    // 1 the one after it. An entry inserted in the array without its message would shift the
    // descriptions that follow. The commands after this loop have message ids of their own and are
    // added one by one.
    for (int i = 0; i < int(std::size(commandSyntax)); ++i)
        row(QString::fromLatin1(commandSyntax[i]), text(Msg::FirstCommandHelp + i));
    row(QString::fromLatin1(ControllersSyntax), text(Msg::ControllersCommandHelp));
    row(QString::fromLatin1(VerifySyntax), text(Msg::VerifyCommandHelp));
    row(QString::fromLatin1(SyncSyntax), text(Msg::SyncCommandHelp));
    row(QString::fromLatin1(PeopleSyntax), text(Msg::PeopleCommandHelp));
    row(QString::fromLatin1(RevokeSyntax), text(Msg::RevokeCommandHelp));
    lines << QString() << text(Msg::OptionsHeading);
    // The same pairing by position as for the commands: optionSyntax must stay in step with the
    // messages from FirstOptionHelp on.
    for (int i = 0; i < int(std::size(optionSyntax)); ++i)
        row(QString::fromLatin1(optionSyntax[i]), text(Msg::FirstOptionHelp + i));
    row(QStringLiteral("--verify"), text(Msg::VerifyOptionHelp));
    row(QStringLiteral("--backups N"), text(Msg::BackupsOptionHelp));
    row(QStringLiteral("--rewrite-differences"), text(Msg::RewriteOptionHelp));
    row(QStringLiteral("--device-wait SECONDS"), text(Msg::DeviceWaitOptionHelp));
    row(QStringLiteral("--accept-warnings"), text(Msg::AcceptWarningsHelp));
    row(QStringLiteral("--controller NAME|all"), text(Msg::ControllerOptionHelp));
    row(QStringLiteral("--accept"), text(Msg::AcceptOptionHelp));
    row(QStringLiteral("--remove-missing"), text(Msg::RemoveMissingOptionHelp));
    lines << QString() << text(Msg::ExitCodesHeading);
    // Takes the exit codes to run from 0 to VerifyFailed without a gap, with the words for code 3
    // at FirstExitCodeHelp + 3. A code added beyond VerifyFailed is listed only if this bound
    // moves with it.
    for (int code = 0; code <= int(ExitCode::VerifyFailed); ++code)
        row(QString::number(code), text(Msg::FirstExitCodeHelp + code));
    print(lines.join(u'\n') + u'\n');
}

// Each step relies on those before it, so their order matters: path() needs startFolder_, usage()
// needs the parsed words, and the commands need the open site and its current login. An AppError
// or other standard exception that gets this far is said and becomes Failed.
ExitCode CliCommands::run() {
    try {
        if (const auto bad = parse(options_))
            return *bad;
        // Answered before a folder is looked at, so it works where there is no site.
        if (options_.version) {
            print(VersionInfo::built().versionLine(QString::fromLatin1(CliSite::ProgramName),
                                                   text(Msg::BuildWord)) +
                  u'\n');
            return ExitCode::Success;
        }
        // File names are the caller's; the site works in the program folder.
        startFolder_ = QDir::currentPath();
        // The program's own folder rules, so both work with the same files.
        const ProgramPaths paths = ProgramPaths::fromExecutable(QCoreApplication::applicationFilePath());
        // Only the program's own folder is prepared. One given with --folder is taken as it is and
        // must already exist.
        if (options_.folder.isEmpty())
            paths.prepare();
        const QString folder = options_.folder.isEmpty() ? paths.ProgramFolder : path(options_.folder);
        if (!QFileInfo(folder).isDir()) {
            say(text(Msg::NoProgramFolder, {QDir::toNativeSeparators(folder)}));
            return ExitCode::BadUse;
        }
        // From here on text() takes its words from the site.
        site_ = std::make_unique<CliSite>(QFileInfo(folder).absoluteFilePath(), *presenter_);
        // A call without a command shows the same page as --help but counts as bad use, so a
        // script that passes no command by mistake notices.
        if (options_.help || options_.words.isEmpty()) {
            help(); // in the language in use
            return options_.help ? ExitCode::Success : ExitCode::BadUse;
        }

        if (const auto bad = usage())
            return *bad;
        const QString command = options_.words.first();
        // Answered before the login, so it needs neither a name nor a password.
        if (command == QLatin1String("ports"))
            return ports();
        const ExitCode loggedIn = login();
        if (loggedIn != ExitCode::Success)
            return loggedIn;
        if (!options_.controller.isEmpty()) {
            using Kind = ControllerJob::Kind;
            // With --controller, usage() has let through upload, download, compare, verify and
            // sync and nothing else, so the last branch stands for both compare and verify. Upload
            // and download are seen from the controller: upload reads it, download writes it.
            return siteRun(command == QLatin1String("upload")     ? Kind::Read
                           : command == QLatin1String("download") ? Kind::Write
                           : command == QLatin1String("sync")     ? Kind::Sync
                                                                  : Kind::Verify);
        }
        if (command == QLatin1String("upload"))
            return upload();
        if (command == QLatin1String("download"))
            return download();
        if (command == QLatin1String("default"))
            return reset();
        if (command == QLatin1String("compare"))
            return compare();
        if (command == QLatin1String("export-csv"))
            return exportCsv();
        if (command == QLatin1String("import-csv"))
            return importCsv();
        if (command == QLatin1String("log"))
            return logCommand();
        if (command == QLatin1String("controllers"))
            return controllers();
        if (command == QLatin1String("people"))
            return people();
        if (command == QLatin1String("revoke"))
            return revoke();
        // usage() has refused unknown commands, so what is left is "logins list". A command added
        // to the forms there needs its own branch above, or it would end up here.
        return loginsList();
    } catch (const AppError& e) {
        say(e.text());
    } catch (const std::exception& e) {
        say(QString::fromLocal8Bit(e.what()));
    }
    return ExitCode::Failed;
}

// Notes the stop and passes it to whatever is working. The flag outlasts the task: linkFailure()
// uses it to say that the transfer was stopped, and login() to tell Ctrl+C from a plain end of
// input. The pointers are tested because there may be no transfer to stop.
void CliCommands::interrupt() {
    interrupted_ = true;
    if (task_)
        task_->interrupt();
    if (siteRun_)
        siteRun_->stopAll();
}

// Reads one line, from a terminal or a pipe, and returns it without its line end. If the input
// ends before any character the result is empty; a bare Enter gives an empty password. login()
// counts the second as a failed try, but not the first.
std::optional<QString> CliCommands::readPassword(bool prompt) {
    // The echo goes off before the prompt shows, so nothing typed after it is lost.
    const int fd = fileno(streams_.in);
    termios saved{};
    // tcgetattr() fails when the input is not a terminal. Then there is no echo to hide and
    // nothing to put back.
    const bool hide = prompt && tcgetattr(fd, &saved) == 0;
    if (hide) {
        // Only the echo is cleared; line editing and Ctrl+C work as before. TCSAFLUSH also
        // discards what was typed ahead of this point.
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    if (prompt) {
        // The prompt goes to the error stream, so redirected output does not contain it.
        progress_->endLine();
        std::fputs((text(Msg::PasswordPrompt, {options_.login.toUpper()}) + QStringLiteral(": "))
                       .toLocal8Bit()
                       .constData(),
                   streams_.err);
        std::fflush(streams_.err);
    }
    QByteArray line;
    int c = 0;
    // fgetc() does not clear errno when it succeeds, so an old EINTR would be mistaken below for
    // an interrupted read.
    errno = 0;
    while ((c = std::fgetc(streams_.in)) != EOF && c != '\n')
        line += char(c);
    if (c == EOF && errno == EINTR)
        interrupted_ = true; // Ctrl+C at the prompt
    // The saved settings go back before any return, or the shell would be left without echo. The
    // user's Enter was not shown, so a line break is written for it.
    if (hide) {
        tcsetattr(fd, TCSANOW, &saved);
        std::fputc('\n', streams_.err);
    }
    // Text that ends without a line break, as from a pipe, still counts as the password.
    if (c == EOF && line.isEmpty())
        return std::nullopt;
    // With Windows line ends a \r is left before the \n. One is taken off; anything else belongs
    // to the password.
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

// Checks name and password and makes the match the session's current login, whose rights require()
// tests later. Missing input is bad use and no attempt; a wrong password is logged and counted,
// and ends in LoginRefused once the tries are used up.
ExitCode CliCommands::login() {
    if (options_.login.isEmpty()) {
        say(text(Msg::NeedsLogin));
        return ExitCode::BadUse;
    }
    const bool prompt = !options_.passwordStdin;
    // Without a terminal nobody can be asked, so a script has to choose --password-stdin.
    if (prompt && !streams_.passwordTerminal) {
        say(text(Msg::NoPassword));
        return ExitCode::BadUse;
    }
    // The session and its logins are taken from the site after this call, so it must come first.
    site_->openStore();
    LoginSession& session = *site_->session;
    const LoginList& logins = session.logins();
    // The first record's marker stands for the whole store. Another format is refused before any
    // password is asked for or compared.
    if (!logins.isEmpty() && logins.records.front().formatMarker != LoginRecord::FormatMarker) {
        say(text(Msg::SiteStoreIncompatible));
        return ExitCode::BadFile;
    }
    // The upper-case form is for the log and for spotting the system login. CheckLogin() gets the
    // name as it was given.
    const QString name = options_.login.toUpper();
    // On a terminal three tries, as at the window's login; from standard input the one given.
    LoginAttempts attempts(prompt ? LoginAttempts::Allowed : 1);
    while (!attempts.exhausted()) {
        const auto password = readPassword(prompt);
        if (!password) {
            // Nothing given at all (end of input, Ctrl+D or Ctrl+C): no attempt was made.
            if (!interrupted_)
                say(text(Msg::NoPassword));
            return interrupted_ ? ExitCode::Failed : ExitCode::BadUse;
        }
        // An empty password does not reach CheckLogin(); it counts as a wrong one, whatever is
        // stored for the name.
        const int match = password->isEmpty()
                              ? -1
                              : logins.CheckLogin(options_.login, PasswordHash(*password), session.fileKey);
        if (match >= 0) {
            // match is an index into logins.records, and the factory password warning below uses
            // it again.
            session.setCurrent(match);
            const QString tag =
                name == site_->system.name.toUpper() ? QStringLiteral("[SYSTEM]") : u'[' + name + u']';
            site_->appendLog(LogText(tag + u' ') + site_->messages.logText(Msg::LoggedIn));
            // As under the window's login: to the system login, on standard error, not mixed into the output.
            const QString warning =
                SiteSetup::factoryPasswordWarning(site_->dmod.siteSettings, logins, site_->system.name,
                                                  logins.records[size_t(match)].nameText(), site_->messages,
                                                  [this](const LogText& line) { site_->appendLog(line); });
            if (!warning.isEmpty())
                say(warning);
            return ExitCode::Success;
        }
        // failed() gives the line for the log and also counts the try, which is what ends this
        // loop through exhausted().
        site_->appendLog(attempts.failed(name, site_->messages));
        say(text(Msg::LoginIncorrect));
    }
    // The message speaks of three tries, and only the prompt allows them. From standard input the
    // one refusal above is enough.
    if (prompt) {
        site_->appendLog(LoginAttempts::givenUp(site_->messages));
        say(text(Msg::ThreeFailedLogins));
    }
    return ExitCode::LoginRefused;
}

// The rights are pointers to members of WindowRights, so a command lists what it needs and
// rights.*right reads each one. All must hold; the first missing one is said and ends the check.
// The commands below call this before they read a file or open a port.
std::optional<ExitCode> CliCommands::require(const QList<WindowRights::Right>& needed) {
    const WindowRights rights = WindowRights::of(*site_->session);
    for (const WindowRights::Right right : needed) {
        if (rights.*right)
            continue;
        QStringList flags;
        // The message names the permissions that grant the right by number, joined by a slash,
        // such as 3/7.
        for (const Permission flag : WindowRights::grantedBy(right))
            flags << QString::number(flag);
        say(text(Msg::PermissionMissing, {options_.login.toUpper(), flags.join(u'/')}));
        return ExitCode::PermissionMissing;
    }
    return std::nullopt;
}

// Returns nothing when the words fit a form, or says the right syntax and returns BadUse. In a
// form, words holds the fixed beginning and count the total: {"log export", 3} takes "log export
// out.txt" but not "log export" alone.
std::optional<ExitCode> CliCommands::usage() {
    // Each command's words, checked before any password is asked for.
    static const struct {
        const char* words; // the command and, where fixed, its next word
        int count;         // words in all
        const char* syntax;
    } forms[] = {{"upload", 2, "upload FILE.CYV"},
                 {"download", 2, "download FILE.CYV"},
                 {"default", 1, "default"},
                 {"compare", 3, "compare A B"},
                 {"export-csv", 3, "export-csv FILE.CYV OUT.csv"},
                 {"import-csv", 3, "import-csv IN.csv FILE.CYV"},
                 {"log show", 2, "log show | log export FILE"},
                 {"log export", 3, "log show | log export FILE"},
                 {"logins list", 2, "logins list"},
                 {"ports", 1, "ports"},
                 {"controllers list", 2, ControllersSyntax},
                 {"controllers add", 4, ControllersSyntax},
                 {"controllers rename", 4, ControllersSyntax},
                 {"controllers remove", 3, ControllersSyntax},
                 {"people import", 3, PeopleSyntax},
                 {"people export", 3, PeopleSyntax},
                 {"revoke", 2, RevokeSyntax}};
    const QStringList& w = options_.words;
    // On the site's named controllers each has its own file: the command alone.
    static const char* const onControllers[] = {"upload", "download", "compare", "verify", "sync"};
    const bool named = std::any_of(std::begin(onControllers), std::end(onControllers),
                                   [&w](const char* c) { return w.first() == QLatin1String(c); });
    if (!options_.controller.isEmpty()) {
        // Any other command does not work on named controllers, so the option is reported as an
        // unknown word.
        if (!named) {
            say(text(Msg::UnknownWord, {QStringLiteral("--controller")}));
            return ExitCode::BadUse;
        }
        if (w.size() == 1)
            return std::nullopt;
        say(text(Msg::UsageText, {QStringLiteral("vx3-cli --controller NAME|all ") + w.first()}));
        return ExitCode::BadUse;
    }
    // These two have no form in the table, because they work on named controllers alone. Without
    // this test they would be called unknown commands.
    if (named && (w.first() == QLatin1String("verify") || w.first() == QLatin1String("sync"))) {
        say(text(Msg::NeedsControllerOption, {w.first()}));
        return ExitCode::BadUse;
    }
    const char* syntax = nullptr;
    for (const auto& form : forms) {
        const QStringList words = QString::fromLatin1(form.words).split(u' ');
        if (w.first() != words.first())
            continue;
        // The command itself is known, so its syntax can be shown even if the rest does not fit.
        // The search goes on, since a command such as log has several forms; those share one
        // syntax text.
        syntax = form.syntax;
        if (w.mid(0, words.size()) == words && w.size() == form.count)
            return std::nullopt;
    }
    if (!syntax) {
        say(text(Msg::UnknownWord, {w.first()}));
        return ExitCode::BadUse;
    }
    say(text(Msg::UsageText, {QStringLiteral("vx3-cli ") + QString::fromLatin1(syntax)}));
    return ExitCode::BadUse;
}

// Reads a configuration into image and returns BadFile whatever went wrong, or nothing on success.
// A refused file and a FileError are said here; Said means that read() has already told the user,
// so nothing is added. compare() passes logged as false and so leaves no "loaded" line in the log.
std::optional<ExitCode> CliCommands::readFile(const QString& name, ControllerImage& image, bool logged) {
    const QString fileName = QDir::toNativeSeparators(path(name));
    if (const auto missing = checkInput(fileName))
        return missing;
    try {
        switch (site_->files->read(fileName, image)) {
        case ConfigurationFiles::ReadResult::Read:
            break;
        case ConfigurationFiles::ReadResult::Refused:
            say(text(Msg::NotThisSiteFile, {fileName}));
            return ExitCode::BadFile;
        case ConfigurationFiles::ReadResult::Said:
            return ExitCode::BadFile;
        }
    } catch (const FileError& e) {
        say(e.text());
        return ExitCode::BadFile;
    }
    if (logged)
        site_->files->logLine(Msg::ConfigurationLoaded, fileName);
    return std::nullopt;
}

// Looks without opening or creating the file, and reports the first reason that applies: a folder
// of that name, no folder to hold it, or no right to write. It is an early check; the write itself
// can still fail later.
std::optional<ExitCode> CliCommands::checkOutput(const QString& fileName) {
    // Said before the controller is read for minutes, not after.
    const QFileInfo target(fileName), folder(target.absolutePath());
    QString why;
    if (target.isDir())
        why = text(Msg::IsAFolder, {fileName});
    else if (!folder.isDir())
        why = text(Msg::FileNotFound) + u' ' + QDir::toNativeSeparators(folder.filePath());
    else if (!folder.isWritable() || (target.exists() && !target.isWritable()))
        why = QString::fromLocal8Bit(std::strerror(EACCES));
    if (why.isEmpty())
        return std::nullopt;
    say(text(Msg::CannotWrite, {fileName, why}));
    return ExitCode::Failed;
}

std::optional<ExitCode> CliCommands::checkInput(const QString& fileName) {
    // A folder is tested first to get its own message. isFile() is false for it too, and it would
    // be called not found.
    if (QFileInfo(fileName).isDir()) {
        say(text(Msg::IsAFolder, {fileName}));
        return ExitCode::BadFile;
    }
    if (!QFileInfo(fileName).isFile()) {
        say(text(Msg::FileNotFound) + u' ' + fileName);
        return ExitCode::BadFile;
    }
    return std::nullopt;
}

// "site1" becomes site1.CYV and "site1.CYV" stays, while "site1.cyv" and "site1.txt" are refused.
// The suffix is whatever follows the last dot, so "site.v2" is refused as well and not extended.
// Callers turn the empty result into BadUse.
std::optional<QString> CliCommands::outputName(const QString& name) {
    QString fileName = path(name);
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".CYV");
    // As the window's Save: only the extension .CYV, in upper case.
    if (QFileInfo(fileName).suffix() != QLatin1String("CYV")) {
        say(text(Msg::InvalidFileExtension));
        return std::nullopt;
    }
    return QDir::toNativeSeparators(fileName);
}

// Gives a task the site's messages, ports, store and options. The functions in it refer to the
// site and to this object, so a task must not outlive either.
ControllerTask::Context CliCommands::taskContext() {
    CliSite& site = *site_;
    return ControllerTask::Context{
        .messages = site.messages,
        .ports = *site.ports,
        .linkStore = *site.linkStore,
        .options = site.options,
        .appendLog = [&site](const LogText& line) { site.appendLog(line); },
        .words = [&site] { return site.comparisonWords(); },
        // A script has no one to answer: the console says each question, and its answer.
        .ask =
            [this](const TransferQuestion& question) {
                // The progress line is ended before the question shows. Anything but ResultYes
                // counts as no.
                progress_->endLine();
                return presenter_->ShowMessageBoxWithDetail(question.text, text(Msg::QueryCaption),
                                                            MessagePresenter::StyleYesNo,
                                                            question.detail) == MessagePresenter::ResultYes;
            },
    };
}

// Makes a task on image and ties its signals to the progress line and the messages. The task goes
// on using image, so callers declare the image first and it is destroyed last.
std::unique_ptr<ControllerTask> CliCommands::newTask(ControllerImage& image) {
    auto task = std::make_unique<ControllerTask>(taskContext(), image);
    ConsoleProgress& progress = *progress_;
    // The task is its own context object in these connections, so they end together with it.
    QObject::connect(task.get(), &ControllerTask::labelChanged, task.get(),
                     [&progress](const QString& label) { progress.setLabel(label); });
    QObject::connect(task.get(), &ControllerTask::progressChanged, task.get(),
                     [&progress](int percent) { progress.setProgress(percent); });
    QObject::connect(task.get(), &ControllerTask::completed, task.get(),
                     [&progress] { progress.complete(); });
    QObject::connect(task.get(), &ControllerTask::statusChanged, task.get(),
                     [&progress](const QString& status) { progress.setStatusText(status); });
    QObject::connect(task.get(), &ControllerTask::problem, task.get(),
                     [this](const QString& problem) { say(problem); });
    QObject::connect(task.get(), &ControllerTask::ended, task.get(), [&progress] { progress.endLine(); });
    // interrupt() reaches it only while it is there.
    task_ = task.get();
    // Clears the raw pointer when the command drops its task, so interrupt() and linkFailure() do
    // not follow a stale one. This allows for one task at a time: with two alive, the end of
    // either would clear the pointer.
    QObject::connect(task.get(), &QObject::destroyed, [this] { task_ = nullptr; });
    return task;
}

std::optional<ExitCode> CliCommands::startLink(ControllerTask& task) {
    // Set before start(), so that the wait for a missing device holds from the beginning of the
    // link.
    task.setDeviceWaitSeconds(options_.deviceWait);
    // A returned text is the reason the link did not start. It is said here, and the caller must
    // leave without starting a transfer.
    if (const auto problem = task.start(options_.port, options_.fast, options_.verify)) {
        say(*problem);
        return ExitCode::PortUnavailable;
    }
    return std::nullopt;
}

// Turns an outcome other than Done into an exit code. The port's description comes from task_, so
// this must be called while the command still holds its task; without one the description is
// empty. Outcomes without a branch of their own end as Failed, with a message if the user stopped
// the transfer.
ExitCode CliCommands::linkFailure(int outcome) {
    if (ControllerTask::Outcome(outcome) == ControllerTask::Outcome::NoAnswer)
        return ExitCode::NoAnswer;
    if (ControllerTask::Outcome(outcome) == ControllerTask::Outcome::DeviceGone) {
        say(text(Msg::DeviceGoneGaveUp,
                 {task_ ? task_->portDescription() : QString(), QString::number(options_.deviceWait)}));
        return ExitCode::PortUnavailable;
    }
    if (interrupted_)
        say(text(Msg::TransferStopped));
    return ExitCode::Failed;
}

// Keeps a copy of what was just read from a controller and limits how many there are. A number
// from --backups goes before the site's setting. The names of removed copies are stored in
// backupsRemoved_, which upload() and compare() put into their JSON.
void CliCommands::keepBackup(const ControllerImage& read, const QString& port) {
    const int keep = options_.backups ? options_.backups : site_->options.backupsKept;
    const ConfigurationFiles::Kept kept =
        site_->files->keepBackup(read, keep, port, options_.login.toUpper());
    if (!kept.backup) { // the read itself is complete; only its copy is missing
        say(kept.failure);
        return;
    }
    backupsRemoved_ = kept.backup->removed;
    if (!backupsRemoved_.isEmpty())
        say(text(Msg::BackupsRemoved, {QString::number(keep), backupsRemoved_.join(QStringLiteral(", "))}));
}

// Reads the controller into a file. Rights, name and target are checked before the port is opened.
// The file is written only after the outcome Done, so a stopped transfer leaves an existing file
// as it was. The backup is made before that write, so the data is kept even if the write fails.
ExitCode CliCommands::upload() {
    if (const auto no = require({&WindowRights::link, &WindowRights::save}))
        return *no;
    const auto fileName = outputName(options_.words[1]);
    if (!fileName)
        return ExitCode::BadUse;
    if (const auto cannot = checkOutput(*fileName))
        return *cannot;
    ControllerImage image;
    const auto task = newTask(image);
    if (const auto failed = startLink(*task))
        return *failed;
    const auto outcome = task->upload();
    if (outcome != ControllerTask::Outcome::Done)
        return linkFailure(int(outcome));
    keepBackup(image, task->portDescription());
    site_->files->write(*fileName, image);
    say(site_->files->logLine(Msg::ConfigurationSaved, *fileName));
    if (options_.json) {
        // Counts the rows in use, not all the rows an image has.
        int users = 0;
        for (int row = 0; row < ControllerImage::UserCount; ++row)
            users += UsersFilter::isUsed(image, row) ? 1 : 0;
        // Here backups_removed is present even when it is empty; compare() leaves it out in that
        // case.
        printJson({{QStringLiteral("file"), *fileName},
                   {QStringLiteral("users"), users},
                   {QStringLiteral("backups_removed"), QJsonArray::fromStringList(backupsRemoved_)}});
    }
    return ExitCode::Success;
}

// Writes a file to the controller and, if asked to verify, reports what reads back differently.
// The file is read before the port is opened, so a bad file does not touch the controller. The
// result is Success when nothing was verified or all matched, and VerifyFailed when differences
// remain.
ExitCode CliCommands::download() {
    if (const auto no = require({&WindowRights::link, &WindowRights::load}))
        return *no;
    ControllerImage image;
    if (const auto bad = readFile(options_.words[1], image, true))
        return *bad;
    const auto task = newTask(image);
    if (const auto failed = startLink(*task))
        return *failed;
    const auto outcome = task->download();
    if (outcome != ControllerTask::Outcome::Done)
        return linkFailure(int(outcome));
    QJsonArray rewritten;
    // Prints only with --json. It reads the task's results and the rewritten list at the moment it
    // is called, so it must come after the last verify. The counts and differences are taken from
    // verifyIdentified, while the console and the log use verifyDifferences.
    const auto summary = [&](const QString& verify) {
        if (options_.json)
            printJson({{QStringLiteral("file"), QFileInfo(options_.words[1]).fileName()},
                       {QStringLiteral("verify"), verify},
                       {QStringLiteral("count"), int(task->verifyIdentified.size())},
                       {QStringLiteral("not_compared"),
                        task->verified ? QJsonArray{QStringLiteral("description")} : QJsonArray()},
                       {QStringLiteral("differences"), CliJson::differences(task->verifyIdentified)},
                       {QStringLiteral("slots_written_again"), rewritten}});
    };
    // The write is complete but was not compared, so the command succeeds and the JSON says
    // not_run, which a script can tell from passed.
    if (!task->verified) {
        summary(QStringLiteral("not_run"));
        return ExitCode::Success;
    }
    const DifferenceReport report(site_->messages);
    // The count is said; the log has each difference too, as the window's has.
    const auto failed = [&] {
        const std::vector<LogText> lines = report.failed(task->verifyDifferences);
        say(lines.front().text);
        for (const LogText& line : lines)
            site_->appendLog(line);
    };
    if (!task->verifyDifferences.empty() && options_.rewriteDifferences) {
        // Copies, because rewrite() changes the task's own lists. They also say what to write
        // again, and are put back below if the second verify does not take place.
        const std::vector<ImageDifference> first = task->verifyDifferences;
        const std::vector<ImageDifference> firstIdentified = task->verifyIdentified;
        // A place above 0 is a user slot and goes into the JSON as its number; any other stands
        // for the settings and goes in as a word.
        for (const int slot : DifferenceReport::places(first))
            rewritten.append(slot > 0 ? QJsonValue(slot) : QJsonValue(QStringLiteral("settings")));
        // Reported before the rewrite, so the log has the first differences even if the link then
        // fails.
        failed();
        const LogText started = report.rewriteStarted(first);
        say(started.text);
        site_->appendLog(started);
        // Once: what still differs after that is the controller's to explain.
        const auto again = task->rewrite(first);
        if (again != ControllerTask::Outcome::Done)
            return linkFailure(int(again));
        // An empty list is taken as a match further down, so without the first differences the
        // command would end as passed.
        if (!task->verified) { // written but not read back: nothing is known to match
            task->verifyDifferences = first;
            task->verifyIdentified = firstIdentified;
        }
    }
    if (task->verifyDifferences.empty()) {
        say(report.verified().text);
        site_->appendLog(report.verified());
        summary(QStringLiteral("passed"));
        return ExitCode::Success;
    }
    failed();
    // The JSON takes the place of the table below, so the output holds one or the other.
    if (options_.json) {
        summary(QStringLiteral("failed"));
        return ExitCode::VerifyFailed;
    }
    // What differs is the command's result: on standard output, as compare prints it.
    QStringList lines{QStringList{text(Msg::WhereHeading), text(Msg::FieldHeading),
                                  QFileInfo(options_.words[1]).fileName(), text(Msg::ControllerWord)}
                          .join(u'\t')};
    // The four values go into one arg() call, which fills all places in a single pass. A value
    // that itself contains "%1" is therefore printed as it is.
    for (const ImageDifference& d : task->verifyDifferences)
        lines << QStringLiteral("%1\t%2\t%3\t%4").arg(report.where(d.slot), d.field, d.ours, d.theirs);
    print(lines.join(u'\n') + u'\n');
    return ExitCode::VerifyFailed;
}

// Resets the controller. No file is read or written; the image is there because a task cannot be
// made without one.
ExitCode CliCommands::reset() {
    if (const auto no = require({&WindowRights::link, &WindowRights::resetController}))
        return *no;
    ControllerImage image;
    const auto task = newTask(image);
    if (const auto failed = startLink(*task))
        return *failed;
    const auto outcome = task->reset();
    if (outcome != ControllerTask::Outcome::Done)
        return linkFailure(int(outcome));
    say(text(Msg::ResetDone));
    return ExitCode::Success;
}

// Compares two files, or a file with the controller. Finding differences has an exit code of its
// own, so a script can tell it from a file or link that failed.
ExitCode CliCommands::compare() {
    const QString a = options_.words[1], b = options_.words[2];
    if (isController(a) && isController(b)) {
        say(text(Msg::CompareNeedsFile));
        return ExitCode::BadUse;
    }
    // One side at least is a file, which needs the right to load. The right to the link is added
    // only when the controller takes part.
    QList<WindowRights::Right> rights{&WindowRights::load};
    if (isController(a) || isController(b))
        rights << &WindowRights::link;
    if (const auto no = require(rights))
        return *no;

    // The file side is read first; the controller is read into a copy of it, so
    // that descriptions, which the controller does not hold, are not counted.
    ControllerImage first, second;
    const QString fileSide = isController(a) ? b : a;
    // first stands for A and second for B whichever of them is the controller, so the columns
    // follow the command line. With the controller as A, the file goes into second and is still
    // read before it.
    ControllerImage& file = isController(a) ? second : first;
    // readFile() has already given the reason; this adds which side of the comparison it was.
    const auto unreadable = [&](const QString& name) {
        say(text(Msg::CompareFileUnreadable, {name == a ? QStringLiteral("A") : QStringLiteral("B"), name}));
    };
    if (const auto bad = readFile(fileSide, file, false)) {
        unreadable(fileSide);
        return *bad;
    }
    if (isController(a) || isController(b)) {
        ControllerImage& read = isController(a) ? first : second;
        const auto task = newTask(file);
        if (const auto failed = startLink(*task))
            return *failed;
        const auto outcome = task->readBack(read);
        if (outcome != ControllerTask::Outcome::Done)
            return linkFailure(int(outcome));
        // What was read for the comparison is kept as a backup too, as after an upload.
        keepBackup(read, task->portDescription());
    } else if (const auto bad = readFile(b, second, false)) {
        // With two files, A was read above as the file side, so B is the one that remains.
        unreadable(b);
        return *bad;
    }

    // Compared with the site's own words for people and for the log. The JSON further down
    // compares the same images once more with identifiers in their place.
    const auto differences =
        ImageComparison::compare(first, second, AnsiCodec::site(), site_->comparisonWords());
    const QString nameA = isController(a) ? text(Msg::ControllerWord) : QFileInfo(a).fileName();
    const QString nameB = isController(b) ? text(Msg::ControllerWord) : QFileInfo(b).fileName();
    const DifferenceReport report(site_->messages);
    const QString summary = report.summary(differences, isController(a) || isController(b));
    site_->appendLog(text(Msg::CompareResult, {nameA + QStringLiteral(" / ") + nameB, summary}));
    if (options_.json) {
        // Tells a script that descriptions were left out, so an empty list of differences says
        // nothing about them. Between two files they are compared.
        const bool controller = isController(a) || isController(b);
        QJsonObject result{{QStringLiteral("a"), CliJson::side(isController(a), QFileInfo(a).fileName())},
                           {QStringLiteral("b"), CliJson::side(isController(b), QFileInfo(b).fileName())},
                           {QStringLiteral("count"), int(differences.size())},
                           {QStringLiteral("not_compared"),
                            controller ? QJsonArray{QStringLiteral("description")} : QJsonArray()},
                           {QStringLiteral("differences"),
                            CliJson::differences(ImageComparison::compare(first, second, AnsiCodec::site(),
                                                                          ImageComparison::identifiers()))}};
        if (!backupsRemoved_.isEmpty())
            result.insert(QStringLiteral("backups_removed"), QJsonArray::fromStringList(backupsRemoved_));
        printJson(result);
    } else {
        // The summary comes first in any case; the headings follow only when there are rows under
        // them.
        QStringList lines{summary};
        if (!differences.empty())
            lines << QStringList{text(Msg::WhereHeading), text(Msg::FieldHeading), nameA, nameB}.join(u'\t');
        for (const ImageDifference& d : differences)
            lines << QStringList{report.where(d.slot), d.field, d.ours, d.theirs}.join(u'\t');
        print(lines.join(u'\n') + u'\n');
    }
    return differences.empty() ? ExitCode::Success : ExitCode::Differences;
}

// Writes the users of a configuration to a CSV file without a link. The output name is used as
// given, without the extension check that outputName() makes for configurations.
ExitCode CliCommands::exportCsv() {
    if (const auto no = require({&WindowRights::save}))
        return *no;
    ControllerImage image;
    if (const auto bad = readFile(options_.words[1], image, true))
        return *bad;
    const QString out = QDir::toNativeSeparators(path(options_.words[2]));
    say(site_->files->exportUsers(out, image));
    return ExitCode::Success;
}

// Brings the users of a CSV file into a configuration. The names are checked first, then the rows
// are read through without changing anything: an error refuses the whole file, and so does a
// warning unless --accept-warnings is given. The configuration is written only after the import.
ExitCode CliCommands::importCsv() {
    if (const auto no = require({&WindowRights::save}))
        return *no;
    const QString in = QDir::toNativeSeparators(path(options_.words[1]));
    const auto fileName = outputName(options_.words[2]);
    if (!fileName)
        return ExitCode::BadUse;
    if (const auto cannot = checkOutput(*fileName))
        return *cannot;
    if (const auto missing = checkInput(in))
        return *missing;
    ControllerImage image;
    image.ResetImage(); // a new configuration, as New makes it
    // An existing target replaces the blank start, so the import works on what the file already
    // holds. One that cannot be read ends the command and is not overwritten.
    if (QFileInfo::exists(*fileName)) {
        if (const auto bad = readFile(*fileName, image, true))
            return *bad;
    }
    UsersCsv::Result checked;
    try {
        // The rows are checked with the image at hand, so the target must be loaded by now. The
        // result is passed on to importUsers() below.
        checked = site_->files->readUsers(in, image);
    } catch (const FileError& e) {
        say(e.text());
        return ExitCode::BadFile;
    }
    if (!checked.errors.empty()) {
        // The number of errors comes first, then each of them, so one run shows all that has to be
        // corrected.
        say(UsersCsv::refusal(checked.errors.size(), site_->messages));
        for (const UsersCsv::Error& e : checked.errors)
            say(e.text);
        return ExitCode::BadFile;
    }
    // What the window shows before Import: on standard error, each row named.
    for (const UsersCsv::Warning& w : checked.warnings)
        say(w.text);
    const bool imported = checked.warnings.empty() || options_.acceptWarnings;
    if (!imported) {
        say(UsersCsv::warnedRefusal(checked.warnings.size(), site_->messages));
    } else {
        say(site_->files->importUsers(in, image, checked));
        site_->files->write(*fileName, image);
        say(site_->files->logLine(Msg::ConfigurationSaved, *fileName));
    }
    // The summary is given in both cases. After a refusal over warnings the JSON carries imported
    // as false, and the exit code is BadFile.
    if (options_.json)
        printJson(CliJson::importSummary(checked, imported));
    else
        say(UsersCsv::summary(checked, site_->messages));
    return imported ? ExitCode::Success : ExitCode::BadFile;
}

// Showing the log and exporting it need different rights. usage() lets through show and export
// alone, so whatever is not show is an export with its file name in words[2].
ExitCode CliCommands::logCommand() {
    const QString what = options_.words.value(1);
    if (what == QLatin1String("show")) {
        if (const auto no = require({&WindowRights::viewLog}))
            return *no;
        QStringList lines;
        site_->log->LoadLog(lines);
        // An empty log prints nothing at all rather than one blank line; as JSON it is a count of
        // 0 with an empty list.
        if (options_.json)
            printJson({{QStringLiteral("count"), int(lines.size())},
                       {QStringLiteral("lines"), QJsonArray::fromStringList(lines)}});
        else
            print(lines.isEmpty() ? QString() : lines.join(u'\n') + u'\n');
        return ExitCode::Success;
    }
    if (const auto no = require({&WindowRights::changeLog}))
        return *no;
    const QString fileName = QDir::toNativeSeparators(path(options_.words[2]));
    QStringList lines;
    site_->log->LoadLog(lines);
    const QByteArray bytes = SystemLog::exportText(lines, AnsiCodec::site());
    // QSaveFile replaces the target at commit(), so an export that fails leaves an older file
    // whole. The separators were changed for the messages and are changed back to open the file.
    QSaveFile file(QDir::fromNativeSeparators(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        say(text(Msg::LogNotExported, {fileName + QStringLiteral(" - ") + file.errorString()}));
        return ExitCode::Failed;
    }
    // This message marks its place with %s, so the name is put in here and not passed to text() as
    // an argument.
    const QString line = text(Msg::SystemLogExported).replace(QStringLiteral("%s"), fileName);
    // Logged after the lines were loaded and saved, so the exported file does not contain this
    // entry.
    site_->appendLog(line);
    say(line);
    return ExitCode::Success;
}

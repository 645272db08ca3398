#pragma once

#include <QString>

// The command line's rows of the message table, and the forms of its commands
// and options as its help shows them.
namespace CliTexts {

// Message rows of the command line.
enum Row {
    PasswordPrompt = 418,
    NoPassword = 419,
    PermissionMissing = 420,
    UnknownWord = 421,
    UsageText = 422,
    NoPort = 423,
    CannotOpen = 424,
    NotSiteFile = 425,
    PermissionsHeading = 426,
    NeedsLogin = 427,
    ResetDone = 431,
    PortHeading = 432,
    DeviceHeading = 433,
    Present = 434,
    Missing = 435,
    OtherDevices = 436,
    CompareNeedsFile = 437,
    TransferStopped = 438,
    CommandsHeading = 439,
    OptionsHeading = 440,
    ExitCodesHeading = 441,
    FirstCommandHelp = 442,
    FirstOptionHelp = 451,
    FirstExitCodeHelp = 459,
    CannotWrite = 471,
    NeedsValue = 472,
    BadPortNumber = 473,
    IsAFolder = 474,
    NoProgramFolder = 475,
    LogNotExported = 476,
    BadBackupsNumber = 502,
    VerifyOptionHelp = 503,
    BackupsOptionHelp = 504,
    CompareFileUnreadable = 505,
    StateHeading = 477,
    HeldBy = 478,
    ChosenMark = 479,
};

const char* const commandSyntax[] = {
    "upload FILE.CYV",
    "download FILE.CYV",
    "default",
    "compare A B",
    "export-csv FILE.CYV OUT.csv",
    "import-csv IN.csv FILE.CYV",
    "log show | log export FILE",
    "logins list",
    "ports",
};
const char* const optionSyntax[] = {"--login NAME", "--password-stdin", "--port N", "--fast",
                                    "--json",       "--folder DIR",     "--help",   "--version"};

// "controller" in place of a file: the controller on the port.
inline bool isController(const QString& word) {
    return word.compare(QLatin1String("controller"), Qt::CaseInsensitive) == 0;
}

} // namespace CliTexts

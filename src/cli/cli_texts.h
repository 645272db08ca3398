#pragma once

#include <QString>

// The forms of the command line's commands and options as its help shows them.
namespace CliTexts {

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
const char* const ControllersSyntax = "controllers list | add NAME PORT | rename OLD NEW | remove NAME";
const char* const VerifySyntax = "--controller NAME|all verify";
const char* const SyncSyntax = "--controller NAME|all sync";
const char* const PeopleSyntax = "people import FILE.csv | people export FILE.csv";
const char* const RevokeSyntax = "revoke CODE-OR-DESCRIPTION";
const char* const optionSyntax[] = {"--login NAME", "--password-stdin", "--port N", "--fast",
                                    "--json",       "--folder DIR",     "--help",   "--version"};

// "controller" in place of a file: the controller on the port.
inline bool isController(const QString& word) {
    return word.compare(QLatin1String("controller"), Qt::CaseInsensitive) == 0;
}

} // namespace CliTexts

// Writes the English language files (ENG.INI, ENG-H.INI, ENG-P.INI) from the
// program's built-in texts, so that the shipped set never drifts from the code.
#include "component_state.h"
#include "form_texts.h"
#include "ini_file.h"
#include "language_table.h"
#include "password_manager.h"
#include "text_stores.h"
#include "vx3_program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Goes into each of the three files before the program object is built on the same folder.
void writeHeader(const QString& path) {
    IniFile ini(path);
    ini.writeValue("LANGUAGE", "LCID", QByteArray::number(LanguageTable::EnglishLcid));
    ini.writeValue("LANGUAGE", "Long", "English");
    ini.writeValue("LANGUAGE", "Short", "ENG");
    ini.save();
}

} // namespace

int main(int argc, char* argv[]) {
    // Has to come before QApplication is constructed, which picks its platform plugin there;
    // offscreen lets the tool run with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vx3-langgen OUTPUT-FOLDER\n");
        return 2;
    }
    // Made absolute before setCurrent() below moves the process; a relative argument such as "out"
    // would otherwise be looked up inside the temporary folder.
    const QDir output(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    QTemporaryDir work;
    if (!work.isValid() || !output.exists()) {
        std::fprintf(stderr, "vx3-langgen: no folder to work in\n");
        return 1;
    }
    QDir::setCurrent(work.path());
    const QString folder = work.path() + u'/';
    const QStringList files = {QStringLiteral("ENG.INI"), QStringLiteral("ENG-H.INI"),
                               QStringLiteral("ENG-P.INI")};
    for (const QString& f : files)
        writeHeader(folder + f);
    try {
        QSettings linkStore(folder + QStringLiteral("Port.ini"), QSettings::IniFormat);
        Vx3Program::Options options;
        options.paths.ProgramFolder = folder;
        options.paths.ProgramName = QStringLiteral("ENG"); // its working files are the English set itself
        options.linkStore = &linkStore;
        // A fixed LCID keeps the language of the machine that runs the tool from influencing the
        // result.
        options.systemLcid = [] { return LanguageTable::EnglishLcid; };
        {
            // The inner block ends the life of the program and both IniFile objects before the
            // copying starts.
            Vx3Program program(options);
            program.mainForm->Comps->save();
            program.mainForm->Hints->save();
            program.dmod.saveActiveStates();

            // The order of `files` matters here: index 0 takes the captions and index 1 the hints.
            IniFile captions(folder + files[0]);
            IniFile hints(folder + files[1]);
            const AnsiCodec codec(1252);
            FormTexts::SaveFormCaptions(program.frmPassword, captions, codec);
            FormTexts::SaveFormHints(program.frmPassword, hints, codec);
            // The built-in row is its bare number; the shipped files give the printed log a heading.
            captions.writeValue("TUtility.MsgList.Items", "Item104", "System Log");
            captions.save();
            hints.save();
        }
        for (const QString& f : files) {
            // QFile::copy() refuses to overwrite, so an old file has to go first. The result of
            // remove() can be ignored: a missing file is normal, and one that cannot be removed
            // makes the copy fail. Files copied before a failure stay in the output folder.
            QFile::remove(output.filePath(f));
            if (!QFile::copy(folder + f, output.filePath(f))) {
                std::fprintf(stderr, "vx3-langgen: cannot write %s\n", qPrintable(output.filePath(f)));
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vx3-langgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

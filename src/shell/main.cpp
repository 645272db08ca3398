#include "message_table.h"
#include "program_paths.h"
#include "tfrm_message_box.h"
#include "tmain_form.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramPaths paths = ProgramPaths::fromExecutable(QCoreApplication::applicationFilePath());
    QApplication::setApplicationName(paths.ProgramName);

    MessageTable messages;
    TMainForm mainForm(messages, *new TfrmMessageBox(messages));
    mainForm.setWindowTitle(paths.ProgramName);
    mainForm.show();
    return app.exec();
}

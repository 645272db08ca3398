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
    TfrmMessageBox messageBox(messages);
    TMainForm mainForm(messages, messageBox);
    messageBox.setColourSource(&mainForm);
    mainForm.setWindowTitle(paths.ProgramName);
    mainForm.show();
    return app.exec();
}

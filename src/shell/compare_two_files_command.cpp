/*
 * Reads two files, each into a local image, and shows and logs how they differ. The loaded image
 * takes no part, so the page is not committed. When either read gives no name, the command ends
 * with nothing compared.
 */
#include "compare_two_files_command.h"

#include "ansi_codec.h"
#include "compare_window.h"
#include "controller_image.h"
#include "difference_report.h"
#include "file_commands.h"
#include "message_ids.h"
#include "message_table.h"

#include <QDir>
#include <QFileInfo>

void CompareTwoFilesCommand::run() {
    ControllerImage first, second;
    const auto a =
        c_.files().readForCompare(c_.dialogParent, first, c_.messages.MessageText(Msg::CompareFirstFile));
    if (!a)
        return;
    const auto b =
        c_.files().readForCompare(c_.dialogParent, second, c_.messages.MessageText(Msg::CompareSecondFile));
    if (!b)
        return;
    const auto name = [](const QString& file) {
        return QFileInfo(QDir::fromNativeSeparators(file)).fileName();
    };
    const auto differences = ImageComparison::compare(first, second, AnsiCodec::site(), c_.words());
    // The second file is otherName and the first firstName, so the headings match the order given
    // to compare.
    window_.showDifferences(name(*b), differences, false, false, name(*a));
    c_.appendLog(c_.messages.MessageText(
        Msg::CompareResult,
        {*a + QStringLiteral(" / ") + *b, DifferenceReport(c_.messages).summary(differences, false)}));
}

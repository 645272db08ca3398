/*
 * Compares the image with a file in two ways: run has the file chosen and shows and logs the
 * result, while differencesFrom takes a name and hands the list to its caller. Both commit the
 * page first and read into a local image, so the file's contents do not replace the loaded ones.
 */
#include "compare_file_command.h"

#include "ansi_codec.h"
#include "compare_window.h"
#include "controller_image.h"
#include "difference_report.h"
#include "file_commands.h"
#include "message_ids.h"
#include "message_table.h"

#include <QDir>
#include <QFileInfo>

void CompareFileCommand::run() {
    // The file is compared with what the page shows.
    if (!c_.commitPage())
        return;
    ControllerImage other;
    const auto fileName = c_.files().readForCompare(c_.dialogParent, other);
    if (!fileName)
        return;
    const auto differences = ImageComparison::compare(c_.image, other, AnsiCodec::site(), c_.words());
    window_.showDifferences(QFileInfo(QDir::fromNativeSeparators(*fileName)).fileName(), differences);
    c_.appendLog(c_.messages.MessageText(
        Msg::CompareResult, {*fileName, DifferenceReport(c_.messages).summary(differences, false)}));
}

// An absent result means there was no comparison; an empty list means that nothing differed.
std::optional<std::vector<ImageDifference>> CompareFileCommand::differencesFrom(const QString& fileName) {
    ControllerImage other;
    if (!c_.commitPage() || !c_.files().readNamed(QDir::toNativeSeparators(fileName), other))
        return std::nullopt;
    // A backup holds what the controller held; descriptions never left the PC.
    other.takeDescriptionsOf(c_.image);
    return ImageComparison::compare(c_.image, other, AnsiCodec::site(), c_.words());
}

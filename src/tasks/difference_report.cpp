/*
 * Puts lists of image differences into words for the operator and the log: a summary, the lines of
 * a failed verify, and the places a rewrite covers.
 */
#include "difference_report.h"

#include "message_ids.h"
#include "message_table.h"

#include <QStringList>
#include <algorithm>

// Slot numbers start at 1, so 0 stands for the settings, which belong to no slot.
QString DifferenceReport::where(int slot) const {
    return slot > 0 ? messages_.MessageText(Msg::SlotNumber, {QString::number(slot)})
                    : messages_.MessageText(Msg::SettingsWord);
}

QString DifferenceReport::summary(const std::vector<ImageDifference>& differences, bool controller) const {
    QString summary = differences.empty() ? messages_.MessageText(Msg::NoDifferences)
                                          : messages_.MessageText(Msg::DifferenceCount,
                                                                  {QString::number(differences.size())});
    if (controller)
        summary += QStringLiteral(". ") + messages_.MessageText(Msg::PcOnlyNotCompared);
    return summary;
}

// Each place once, in the order it first appears: slots 7, 0, 7, 3 give 7, 0, 3.
std::vector<int> DifferenceReport::places(const std::vector<ImageDifference>& differences) {
    std::vector<int> places;
    for (const ImageDifference& d : differences)
        if (std::find(places.cbegin(), places.cend(), d.slot) == places.cend())
            places.push_back(d.slot);
    return places;
}

std::vector<LogText> DifferenceReport::failed(const std::vector<ImageDifference>& differences) const {
    std::vector<LogText> lines{messages_.logText(Msg::VerifyFailed, {QString::number(differences.size())})};
    // All four values go into one arg() call, so a "%1" inside a field or value is left as text
    // and not replaced in a later pass.
    for (const ImageDifference& d : differences)
        lines.emplace_back(QStringLiteral("%1, %2: %3 / %4").arg(where(d.slot), d.field, d.ours, d.theirs));
    return lines;
}

LogText DifferenceReport::verified() const {
    return messages_.logText(Msg::Verified);
}

LogText DifferenceReport::rewriteStarted(const std::vector<ImageDifference>& differences) const {
    QStringList what;
    // Several differences in one slot name that slot once.
    for (const int slot : places(differences))
        what << where(slot);
    return messages_.logText(Msg::RewriteStarted, {what.join(QStringLiteral(", "))});
}

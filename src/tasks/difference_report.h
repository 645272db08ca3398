#pragma once

#include "image_comparison.h"
#include "log_text.h"

#include <QString>
#include <vector>

class MessageTable;

// What a comparison, a verify after writing and a write again say, the same
// in the window and on the command line.
class DifferenceReport {
public:
    explicit DifferenceReport(const MessageTable& messages) : messages_(messages) {}

    // "Slot 3", or "Settings" for slot 0.
    QString where(int slot) const;
    // "No differences", or how many; with the controller on one side, what was not compared.
    QString summary(const std::vector<ImageDifference>& differences, bool controller) const;
    // The places of `differences`, each once, in their order: slots 1..500, 0 for the settings.
    static std::vector<int> places(const std::vector<ImageDifference>& differences);
    // The system log's lines for a failed verify: the count, then each difference.
    std::vector<LogText> failed(const std::vector<ImageDifference>& differences) const;
    LogText verified() const;
    // The line a write again begins with: the places it writes.
    LogText rewriteStarted(const std::vector<ImageDifference>& differences) const;

private:
    const MessageTable& messages_; // the caller's table, which outlives the report it makes
};

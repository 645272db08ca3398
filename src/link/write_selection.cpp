/*
 * Holds which user rows a write covers and walks them in order. first() starts the walk and next()
 * continues it until UserCount, the end mark, while written() and percent() turn the current row
 * into progress. With `everything_` set the row list is not consulted.
 */
#include "write_selection.h"

#include "controller_image.h"
#include "image_comparison.h"

#include <algorithm>

WriteSelection::WriteSelection(std::vector<int> rows, bool settings)
    : everything_(false), settings_(settings) {
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](int r) { return r < 0 || r >= ControllerImage::UserCount; }),
               rows.end());
    // unique drops only neighbouring duplicates, and the binary searches below need sorted rows.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows_ = std::move(rows);
}

WriteSelection WriteSelection::of(const std::vector<ImageDifference>& differences) {
    std::vector<int> rows;
    bool settings = false;
    for (const ImageDifference& d : differences) {
        // Slots count from 1 and rows from 0: slot 5 is row 4, slot 0 the settings.
        if (d.slot > 0)
            rows.push_back(d.slot - 1);
        else
            settings = true;
    }
    return WriteSelection(std::move(rows), settings);
}

int WriteSelection::rowCount() const {
    return everything_ ? ControllerImage::UserCount : int(rows_.size());
}

int WriteSelection::first() const {
    return everything_ || rows_.empty() ? (everything_ ? 0 : ControllerImage::UserCount) : rows_.front();
}

int WriteSelection::next(int row) const {
    if (everything_)
        return row + 1;
    const auto after = std::upper_bound(rows_.cbegin(), rows_.cend(), row);
    return after == rows_.cend() ? ControllerImage::UserCount : *after;
}

int WriteSelection::written(int row) const {
    if (everything_)
        return std::clamp(row, 0, ControllerImage::UserCount);
    // With rows 2, 5 and 9, written(9) is 2, so percent(9) gives 200 / 3 = 66.
    return int(std::lower_bound(rows_.cbegin(), rows_.cend(), row) - rows_.cbegin());
}

int WriteSelection::percent(int row) const {
    const int total = rowCount();
    return total > 0 ? std::clamp(written(row) * 100 / total, 0, 100) : 0;
}

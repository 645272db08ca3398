#pragma once

#include <vector>

struct ImageDifference;

// What a download writes: the whole image, or only some user rows and perhaps
// the settings, as when a verify found them different and they go again.
class WriteSelection {
public:
    WriteSelection() = default; // everything
    // `rows` count from 0; those out of range are left out.
    WriteSelection(std::vector<int> rows, bool settings);
    // The slots and settings in which a read-back differs from the image.
    static WriteSelection of(const std::vector<ImageDifference>& differences);

    bool everything() const { return everything_; }
    bool settings() const { return settings_; }
    int rowCount() const;
    // The first row to write; the number of rows when there is none.
    int first() const;
    // The row to write after `row`; the number of rows when there is none.
    int next(int row) const;
    // How many of the rows are written when `row` is the next to go.
    int written(int row) const;
    // The same as a share of the rows.
    int percent(int row) const;

private:
    bool everything_ = true;
    bool settings_ = true;
    std::vector<int> rows_; // sorted, each once
};

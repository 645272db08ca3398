#pragma once

#include <algorithm>

// A list control's selected index: -1 for none, else within the list.
inline int clampItemIndex(int index, int count) {
    return std::clamp(index, -1, count - 1);
}

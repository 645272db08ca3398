#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// How long to wait for a reply before asking again, from the replies this link
// has given: the smoothed round trip plus four times its spread and a margin,
// as TCP times its retransmissions. Only replies to requests sent once count;
// an answer to a repeat could belong to either copy.
class ReplyTimer {
public:
    // Samples needed before the measured wait is trusted.
    static constexpr int MinSamples = 8;
    static constexpr int MarginMs = 20;

    void reset() { *this = ReplyTimer(); }
    void sample(int64_t ms) {
        ms = std::max<int64_t>(ms, 0);
        if (samples_ == 0) {
            smoothed_ = double(ms);
            spread_ = double(ms) / 2;
        } else {
            spread_ = 0.75 * spread_ + 0.25 * std::abs(smoothed_ - double(ms));
            smoothed_ = 0.875 * smoothed_ + 0.125 * double(ms);
        }
        ++samples_;
    }
    bool trusted() const { return samples_ >= MinSamples; }
    // Never longer than `ceilingMs`, the standard wait.
    int waitMs(int ceilingMs) const {
        const double wait = smoothed_ + std::max(4 * spread_, 10.0) + MarginMs;
        return std::clamp(int(wait + 0.5), MarginMs, ceilingMs);
    }
    int samples() const { return samples_; }

private:
    double smoothed_ = 0;
    double spread_ = 0;
    int samples_ = 0;
};

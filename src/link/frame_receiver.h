#pragma once

#include "link_frame.h"

#include <array>
#include <cstdint>
#include <span>

// Assembles incoming bytes into frames. There is no timeout: a partial frame
// waits for more bytes, and the engine's retransmission recovers from losses.
// A header that cannot be one is scanned again for the next possible start.
class FrameReceiver {
public:
    struct Event {
        bool frameInProgress = false; // a byte was stored at position 1 or later
        bool frameComplete = false;
        bool checksumOk = false;
    };

    Event PutByte(uint8_t byte);
    // The owner calls this after every complete frame, whatever the verdict.
    void Reset() { count_ = 0; }

    uint8_t byteCount() const { return count_; }
    const std::array<uint8_t, LinkFrame::MaxFrameSize>& buffer() const { return buffer_; }

    // Fields of the frame in the buffer.
    uint8_t command() const { return buffer_[0]; }
    uint16_t address() const { return uint16_t(buffer_[1] << 8 | buffer_[2]); }
    uint8_t length() const { return buffer_[3]; }
    std::span<const uint8_t> data() const;

private:
    void resynchronise();

    std::array<uint8_t, LinkFrame::MaxFrameSize> buffer_{};
    uint8_t count_ = 0;
};

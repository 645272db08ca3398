#include "frame_receiver.h"

#include <algorithm>

FrameReceiver::Event FrameReceiver::PutByte(uint8_t byte) {
    Event event;
    if (count_ == 0)
        buffer_.fill(0);
    if (count_ >= buffer_.size()) {
        // A complete frame that was never Reset: start afresh rather than overrun.
        count_ = 0;
        buffer_.fill(0);
    }
    buffer_[count_] = byte;
    ++count_;
    if (count_ == 1) {
        if (!LinkFrame::isCommand(byte))
            count_ = 0;
        return event;
    }
    event.frameInProgress = true;
    if (count_ < LinkFrame::HeaderSize)
        return event;
    const int length = buffer_[3];
    // The buffer holds 16 data bytes at most: a longer length byte is garbage.
    if (length > LinkFrame::MaxFrameData || count_ > length + 5) {
        count_ = 0;
        return event;
    }
    if (count_ < length + 5)
        return event;
    event.frameComplete = true;
    event.checksumOk = FrameChecksum(buffer_.data(), uint16_t(length + 5)) == 0;
    return event;
}

std::span<const uint8_t> FrameReceiver::data() const {
    const size_t n = std::min<size_t>(buffer_[3], LinkFrame::MaxFrameData);
    return std::span<const uint8_t>(buffer_.data() + LinkFrame::HeaderSize, n);
}

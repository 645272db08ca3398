#include "frame_receiver.h"

#include <algorithm>

FrameReceiver::Event FrameReceiver::PutByte(uint8_t byte) {
    Event event;
    if (count_ >= LinkFrame::HeaderSize && count_ >= buffer_[3] + 5)
        count_ = 0; // a complete frame that was never Reset: start afresh rather than overrun
    if (count_ == 0)
        buffer_.fill(0);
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
    // The buffer holds 16 data bytes at most: a longer length byte means this
    // was no header. The next frame may start inside it, so look there again.
    if (length > LinkFrame::MaxFrameData) {
        resynchronise();
        return event;
    }
    if (count_ < length + 5)
        return event;
    event.frameComplete = true;
    event.checksumOk = FrameChecksum(buffer_.data(), uint16_t(length + 5)) == 0;
    return event;
}

void FrameReceiver::resynchronise() {
    // Only the header's four bytes are held; three of them cannot complete a frame.
    std::array<uint8_t, LinkFrame::HeaderSize - 1> rest{};
    std::copy_n(buffer_.begin() + 1, rest.size(), rest.begin());
    count_ = 0;
    for (uint8_t b : rest)
        PutByte(b);
}

std::span<const uint8_t> FrameReceiver::data() const {
    const size_t n = std::min<size_t>(buffer_[3], LinkFrame::MaxFrameData);
    return std::span<const uint8_t>(buffer_.data() + LinkFrame::HeaderSize, n);
}

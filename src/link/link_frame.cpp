/*
 * Builds the bytes of one frame and computes the XOR that closes it.
 */
#include "link_frame.h"

uint8_t FrameChecksum(const uint8_t* bytes, uint16_t count) {
    uint8_t sum = 0;
    for (uint16_t i = 0; i < count; ++i)
        sum ^= bytes[i];
    return sum;
}

// Command 0xAA, address 0x0120 and length 0x10 without data give AA 01 20 10 9B; the XOR over all
// five bytes is 0.
QByteArray EncodeFrame(uint8_t command, uint16_t address, uint8_t lengthByte, std::span<const uint8_t> data) {
    QByteArray frame;
    frame.reserve(qsizetype(data.size()) + 5);
    frame.append(char(command));
    frame.append(char(address >> 8));
    frame.append(char(address & 0xFF));
    frame.append(char(lengthByte));
    frame.append(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    frame.append(
        char(FrameChecksum(reinterpret_cast<const uint8_t*>(frame.constData()), uint16_t(frame.size()))));
    return frame;
}

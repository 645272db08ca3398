#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

// One packet on the serial line: command, address (high byte first), length,
// data, then the XOR of everything before it.
struct LinkFrame {
    static constexpr uint8_t CommandRead = 0xAA;
    static constexpr uint8_t CommandWrite = 0xCC;
    static constexpr uint8_t CommandDefault = 0x33;
    static constexpr int MaxFrameData = 16;
    static constexpr int HeaderSize = 4;
    static constexpr int MaxFrameSize = HeaderSize + MaxFrameData + 1; // 21

    static bool isCommand(uint8_t byte) {
        return byte == CommandRead || byte == CommandWrite || byte == CommandDefault;
    }
};

uint8_t FrameChecksum(const uint8_t* bytes, uint16_t count);
inline uint8_t FrameChecksum(std::span<const uint8_t> bytes) {
    return FrameChecksum(bytes.data(), uint16_t(bytes.size()));
}

// The n + 5 bytes to send. A read request passes its wanted count as the
// length byte and no data.
QByteArray EncodeFrame(uint8_t command, uint16_t address, uint8_t lengthByte,
                       std::span<const uint8_t> data = {});

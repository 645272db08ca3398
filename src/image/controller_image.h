#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

class AnsiCodec;

// The PC's copy of the controller's configuration memory: 500 user rows of 95
// bytes followed by the 145-byte settings block. The layout is also the file
// format, so every offset here is fixed.
class ControllerImage {
public:
    static constexpr int UserCount = 500;
    static constexpr int RowSize = 95;
    static constexpr int RecordSize = 15;                      // the part of a row the controller holds
    static constexpr int SettingsOffset = UserCount * RowSize; // 47,500
    static constexpr int SettingsSize = 145;
    static constexpr int Size = SettingsOffset + SettingsSize; // 47,645

    // Row fields (offsets within a row).
    static constexpr int UserValid = 0;
    static constexpr int DoorRights = 1;
    static constexpr int UserCode = 2;
    static constexpr int UserCodeWidth = 6;
    static constexpr int DeviceValid = 8;
    static constexpr int DeviceType = 9;
    static constexpr int DeviceCode = 10;
    static constexpr int DeviceCodeWidth = 5;
    static constexpr int Description = 15;
    static constexpr int DescriptionWidth = 80;
    static constexpr int DescriptionMaxLength = 79;

    // Settings block fields (offsets within the block).
    static constexpr int DoorOpenTimeRL1 = 0;
    static constexpr int DoorOpenTimeRL2 = 1;
    static constexpr int DoorOpenTooLongIN1 = 2;
    static constexpr int DoorAlarmTimeRL2 = 3;
    static constexpr int Rl1Inverted = 6;
    static constexpr int Rl2Inverted = 7;
    static constexpr int ProxReadersRL1 = 10;
    static constexpr int ProxReadersRL2 = 11;
    static constexpr int UserMode = 12;
    static constexpr int InstallerCode = 133;
    static constexpr int MasterCode = 141;
    static constexpr int CodeWidth = 4;

    static constexpr uint8_t ValidMarker = 0x55;
    static constexpr uint8_t NoDigit = 0xFF;
    static constexpr uint8_t DeviceAccessTag = 1;
    static constexpr uint8_t DeviceRadioKey = 2;

    // Controller memory map.
    static constexpr int SettingsAddress = 7531;
    static constexpr int UserRecordAddress(int slot) { return 15 * slot; } // slot 1..500

    ControllerImage();

    void ResetImage();

    std::span<uint8_t, RowSize> row(int index);
    std::span<const uint8_t, RowSize> row(int index) const;
    std::span<uint8_t, SettingsSize> settings();
    std::span<const uint8_t, SettingsSize> settings() const;

    std::span<uint8_t, Size> bytes() { return bytes_; }
    std::span<const uint8_t, Size> bytes() const { return bytes_; }
    QByteArray toByteArray() const;
    // What the controller itself holds: a copy whose PC-only bytes (the
    // descriptions) are as a new image has them.
    ControllerImage controllerPart() const;
    // Takes the PC-only bytes (the descriptions) of `other`, slot by slot; what
    // the controller holds stays. True when that changed any of them.
    bool takeDescriptionsOf(const ControllerImage& other);
    // Whether the controller would get nothing from it that New does not give:
    // no user, no changed setting (descriptions stay on the PC).
    bool isBlank() const;

    bool operator==(const ControllerImage&) const = default;

private:
    std::array<uint8_t, Size> bytes_{};
};

// Digit-per-byte fields: one decimal digit per byte, NoDigit after the last.
void PackDigits(std::span<uint8_t> field, const QString& text, int count);
QString UnpackDigits(std::span<const uint8_t> field);
// A row's description: its bytes up to the first zero, in the site's code page.
QString DescriptionText(std::span<const uint8_t, ControllerImage::RowSize> row, const AnsiCodec& codec);
// Two upper-case hexadecimal characters per byte, high nibble first.
QString HexText(std::span<const uint8_t> bytes);

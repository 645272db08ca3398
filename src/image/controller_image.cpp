/*
 * Keeps the whole configuration in one byte array and hands out fixed-size views of its rows and
 * settings, so writing through a view changes the image itself. A freshly reset image is the
 * reference for blankness and the base of the controller-only copy. The free functions convert
 * between those bytes and text.
 */
#include "controller_image.h"

#include "ansi_codec.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

ControllerImage::ControllerImage() {
    ResetImage();
}

bool ControllerImage::isBlank() const {
    // Built once, on the first call. All bytes can be compared because controllerPart has already
    // put the descriptions back to zero.
    static const ControllerImage blank;
    return controllerPart() == blank;
}

void ControllerImage::ResetImage() {
    for (int i = 0; i < UserCount; ++i) {
        auto r = row(i);
        std::fill(r.begin(), r.end(), uint8_t{0});
        // A zero byte would read back as the digit 0, so an empty code needs NoDigit in every
        // position. This has to follow the zero fill.
        std::fill_n(r.begin() + UserCode, UserCodeWidth, NoDigit);
        std::fill_n(r.begin() + DeviceCode, DeviceCodeWidth, NoDigit);
    }
    auto s = settings();
    std::fill(s.begin(), s.end(), uint8_t{0});
    s[DoorOpenTimeRL1] = 10;
    s[DoorOpenTimeRL2] = 10;
    s[ProxReadersRL1] = 15;
    std::fill_n(s.begin() + MasterCode, CodeWidth, NoDigit);
}

std::span<uint8_t, ControllerImage::RowSize> ControllerImage::row(int index) {
    if (index < 0 || index >= UserCount)
        throw std::out_of_range("user row out of range");
    // The index counts from 0, unlike the controller's slots: row 499 is slot 500 and starts at
    // byte 47,405.
    return std::span<uint8_t, RowSize>(bytes_.data() + index * RowSize, RowSize);
}

std::span<const uint8_t, ControllerImage::RowSize> ControllerImage::row(int index) const {
    if (index < 0 || index >= UserCount)
        throw std::out_of_range("user row out of range");
    return std::span<const uint8_t, RowSize>(bytes_.data() + index * RowSize, RowSize);
}

std::span<uint8_t, ControllerImage::SettingsSize> ControllerImage::settings() {
    return std::span<uint8_t, SettingsSize>(bytes_.data() + SettingsOffset, SettingsSize);
}

std::span<const uint8_t, ControllerImage::SettingsSize> ControllerImage::settings() const {
    return std::span<const uint8_t, SettingsSize>(bytes_.data() + SettingsOffset, SettingsSize);
}

QByteArray ControllerImage::toByteArray() const {
    return QByteArray(reinterpret_cast<const char*>(bytes_.data()), Size);
}

// Keeps the low four bits of each character, so the text must already be digits: '7' (0x37)
// becomes 7. "12" in a six-byte field gives 01 02 FF FF FF FF. Characters beyond count or the
// field's width are dropped.
void PackDigits(std::span<uint8_t> field, const QString& text, int count) {
    std::fill(field.begin(), field.end(), ControllerImage::NoDigit);
    if (text.isEmpty())
        return;
    const qsizetype n = std::min<qsizetype>({qsizetype(count), qsizetype(field.size()), text.size()});
    for (qsizetype i = 0; i < n; ++i)
        field[size_t(i)] = uint8_t(text[i].unicode() & 0x0F);
}

ControllerImage ControllerImage::controllerPart() const {
    // Starts as a reset image, so whatever is not copied below has its new-image value.
    ControllerImage part;
    for (int i = 0; i < UserCount; ++i) {
        const auto from = row(i);
        std::copy_n(from.begin(), RecordSize, part.row(i).begin());
    }
    const auto s = settings();
    std::copy(s.begin(), s.end(), part.settings().begin());
    return part;
}

bool ControllerImage::takeDescriptionsOf(const ControllerImage& other) {
    bool changed = false;
    for (int i = 0; i < UserCount; ++i) {
        const auto from = other.row(i).subspan<Description, DescriptionWidth>();
        const auto to = row(i).subspan<Description, DescriptionWidth>();
        // The comparison must come before the copy, which would make both sides equal. Once
        // changed is true only the comparison is skipped; the copy still runs for each row.
        changed = changed || !std::equal(from.begin(), from.end(), to.begin());
        std::copy(from.begin(), from.end(), to.begin());
    }
    return changed;
}

QString UnpackDigits(std::span<const uint8_t> field) {
    QString text;
    for (uint8_t b : field) {
        // A code that fills its field has no NoDigit and ends with the field.
        if (b == ControllerImage::NoDigit)
            break;
        text.append(QChar(char16_t(b | 0x30)));
    }
    return text;
}

QString DescriptionText(std::span<const uint8_t, ControllerImage::RowSize> row, const AnsiCodec& codec) {
    const auto* begin = row.data() + ControllerImage::Description;
    // Without a zero the search stops at the field's end, so all 80 bytes are decoded and none of
    // the next row.
    const auto* zero = std::find(begin, begin + ControllerImage::DescriptionWidth, uint8_t{0});
    return codec.decode(reinterpret_cast<const char*>(begin), zero - begin);
}

QString HexText(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(qsizetype(bytes.size()) * 2);
    for (uint8_t b : bytes) {
        text.append(QLatin1Char(digits[b >> 4]));
        text.append(QLatin1Char(digits[b & 0x0F]));
    }
    return text;
}

/*
 * Decides whether a row of the controller image is in use and whether it meets the operator's
 * search, working on the raw row bytes; the CSV export uses the same in-use test.
 */
#include "users_filter.h"

#include "ansi_codec.h"

namespace {
using CI = ControllerImage;
} // namespace

bool UsersFilter::isUsed(const ControllerImage& image, int row) {
    const auto r = image.row(row);
    // The first byte stands for the whole field: NoDigit there means no code, zero an empty
    // description.
    return r[CI::UserValid] == CI::ValidMarker || (r[CI::DoorRights] & 0x03) != 0 ||
           r[CI::DeviceValid] == CI::ValidMarker || r[CI::UserCode] != CI::NoDigit || r[CI::Description] != 0;
}

bool UsersFilter::matches(const ControllerImage& image, int row, const AnsiCodec& codec) const {
    if (usedOnly && !isUsed(image, row))
        return false;
    // Trimmed, so text of spaces alone filters nothing.
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return true;
    const auto r = image.row(row);
    const auto has = [&wanted](const QString& field) { return field.contains(wanted, Qt::CaseInsensitive); };
    if (has(UnpackDigits(r.subspan(CI::UserCode, CI::UserCodeWidth))) || has(DescriptionText(r, codec)))
        return true;
    // The device code only as the table shows it: for a valid device.
    return r[CI::DeviceValid] == CI::ValidMarker &&
           has(HexText(r.subspan(CI::DeviceCode, CI::DeviceCodeWidth)));
}

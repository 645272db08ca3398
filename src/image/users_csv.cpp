/*
 * Turns the users of a controller image into CSV text and back, plus the sentences that report the
 * outcome. Import works in stages: decode and split the text, check the header, parse every data
 * row into a temporary list, and only when no error was collected write that list into a copy of
 * the caller's image. The caller's image is never modified, so it serves afterwards as the
 * "before" side when slots are classed as added, changed or unchanged. Warnings come last because
 * they need the finished image: a duplicate code may sit in a slot the file does not list.
 */
#include "users_csv.h"

#include "csv_text.h"

#include "ansi_codec.h"
#include "message_ids.h"
#include "message_table.h"
#include "users_filter.h"

#include <QSet>
#include <algorithm>

namespace {

using CI = ControllerImage;

using CsvText::quoted;
using CsvText::Record;
using CsvText::split;

// Accepts exactly "1" or "0". Anything else, an empty cell included, returns false and leaves
// value as it was, which in read() is the false of a zeroed Row.
bool flag(const QString& text, bool& value) {
    if (text == QLatin1String("1"))
        value = true;
    else if (text == QLatin1String("0"))
        value = false;
    else
        return false;
    return true;
}

} // namespace

// The order is a contract: write() emits its fields in this order, and read() compares the header
// with this list and then addresses cells by fixed index, f[0] to f[8]. Moving a name here means
// changing both.
const QStringList& UsersCsv::columns() {
    static const QStringList names{
        QStringLiteral("slot"),        QStringLiteral("user valid"),  QStringLiteral("door 1"),
        QStringLiteral("door 2"),      QStringLiteral("user code"),   QStringLiteral("device valid"),
        QStringLiteral("device type"), QStringLiteral("device code"), QStringLiteral("description")};
    return names;
}

// The singular has its own message without a number, so the count is passed only for the plural,
// which zero also takes.
QString UsersCsv::refusal(size_t errors, const MessageTable& messages) {
    return errors == 1 ? messages.MessageText(Msg::ImportRefusedOneError)
                       : messages.MessageText(Msg::ImportRefused, {QString::number(errors)});
}

QByteArray UsersCsv::write(const ControllerImage& image, const AnsiCodec& codec,
                           const std::function<bool(int)>& include) {
    // The header comes from the same list read() insists on, so an exported file passes the header
    // check on import. An image with no used slot gives this line alone.
    QStringList lines{columns().join(u',')};
    for (int row = 0; row < CI::UserCount; ++row) {
        if (!UsersFilter::isUsed(image, row) || (include && !include(row)))
            continue;
        const auto r = image.row(row);
        const auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
        // Slots count from 1 in the file and rows from 0 in the image. Only the description goes
        // through quoted(), since the other fields are digits or hexadecimal text and cannot hold
        // a comma.
        lines << QStringList{QString::number(row + 1),
                             bit(r[CI::UserValid] == CI::ValidMarker),
                             bit(r[CI::DoorRights] & 0x01),
                             bit(r[CI::DoorRights] & 0x02),
                             UnpackDigits(r.subspan(CI::UserCode, CI::UserCodeWidth)),
                             bit(r[CI::DeviceValid] == CI::ValidMarker),
                             QString::number(r[CI::DeviceType]),
                             HexText(r.subspan(CI::DeviceCode, CI::DeviceCodeWidth)),
                             quoted(DescriptionText(r, codec))}
                     .join(u',');
    }
    // join() puts line ends only between lines, so the last one gets its own here.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

UsersCsv::Result UsersCsv::read(const QByteArray& bytes, const ControllerImage& image, const AnsiCodec& codec,
                                const MessageTable& messages) {
    Result result;
    // Copied first, so a result returned with errors carries the image unaltered; rows are applied
    // only after the last error exit.
    result.image = image;
    // Collects an error and lets the caller go on, so one pass reports all bad cells of the file.
    // A spreadsheet hint is appended to the same message when zerosLost is set.
    const auto fail = [&](int line, Msg::Id message, const QStringList& args = {}, bool zerosLost = false) {
        QString why = messages.MessageText(message, args);
        if (zerosLost) // what a spreadsheet does to a code it took for a number
            why += QStringLiteral("; ") + messages.MessageText(Msg::CsvLeadingZerosLost);
        result.errors.push_back({line, messages.MessageText(Msg::CsvLineText, {QString::number(line), why})});
    };
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The separator is the one the header uses.
    const QChar separator = CsvText::separatorOf(text);
    // A quote that is never closed makes the record boundaries unreliable, so this stops at once
    // instead of reporting errors row by row.
    std::vector<Record> records;
    int badLine = 0;
    if (!split(text, separator, records, badLine)) {
        fail(badLine, Msg::CsvUnclosedQuote);
        return result;
    }
    QStringList names;
    if (!records.empty())
        for (const QString& name : records.front().fields)
            names << name.toLower().simplified();
    if (names != columns()) {
        fail(records.empty() ? 1 : records.front().line, Msg::CsvBadHeader,
             {columns().join(QStringLiteral(", "))});
        return result;
    }

    QHash<int, int> firstLine; // slot -> line
    // One parsed line, held back until the whole file has passed, so that a late error cannot
    // leave the image half imported.
    struct Row {
        int line;
        int slot;
        bool valid, door1, door2, deviceValid;
        QString code;
        int deviceType;
        QByteArray deviceCode;
        QByteArray description;
    };
    std::vector<Row> rows;
    for (size_t i = 1; i < records.size(); ++i) {
        const Record& rec = records[i];
        // Must come before any f[n] below, which index up to 8 without a further check. A row of
        // the wrong width gives this one error and its cells are not looked at.
        if (rec.fields.size() != columns().size()) {
            fail(rec.line, Msg::CsvBadColumnCount,
                 {QString::number(rec.fields.size()), QString::number(columns().size())});
            continue;
        }
        const QStringList& f = rec.fields;
        // Compared again at the end of the row: a row is kept only if none of its own checks added
        // an error, whatever earlier rows did.
        const size_t errorsBefore = result.errors.size();
        Row row{};
        row.line = rec.line;
        bool ok = false;
        row.slot = f[0].toInt(&ok);
        // A slot is noted even when other cells of its line are bad, so a later line naming it is
        // still reported as a duplicate. Unique slots also mean the order in which rows are
        // applied does not matter.
        if (!ok || row.slot < 1 || row.slot > CI::UserCount)
            fail(rec.line, Msg::CsvBadSlot, {f[0]});
        else if (firstLine.contains(row.slot))
            fail(rec.line, Msg::CsvDuplicateSlot, {f[0], QString::number(firstLine.value(row.slot))});
        else
            firstLine.insert(row.slot, rec.line);
        // Pairs a column index with the member it fills. Device valid is parsed here, ahead of its
        // column neighbours, because the device type and device code checks below depend on it.
        const std::pair<int, bool*> flags[] = {
            {1, &row.valid}, {2, &row.door1}, {3, &row.door2}, {5, &row.deviceValid}};
        for (const auto& [column, value] : flags)
            if (!flag(f[column], *value))
                fail(rec.line, Msg::CsvBadFlag, {columns()[column], f[column]});
        row.code = f[4];
        const bool digits =
            std::all_of(row.code.cbegin(), row.code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        // An empty code passes, as it has no character that is not a digit. A single digit is
        // refused with the lost-zeros hint: "0007" saved as a number comes back as "7".
        if (!digits || row.code.size() > CI::UserCodeWidth)
            fail(rec.line, Msg::CsvBadCode, {row.code});
        else if (row.code.size() == 1)
            fail(rec.line, Msg::CsvOneDigitCode, {row.code}, true);
        row.deviceType = f[6].toInt(&ok);
        // Every type must fit the one byte it is stored in, but only a valid device must have a
        // known type. Type 7 is therefore accepted with device valid 0 and refused with 1.
        if (!ok || row.deviceType < 0 || row.deviceType > 255)
            fail(rec.line, Msg::CsvBadDeviceType, {f[6]});
        else if (row.deviceValid && row.deviceType != CI::DeviceAccessTag &&
                 row.deviceType != CI::DeviceRadioKey)
            fail(rec.line, Msg::CsvUnknownDeviceType, {f[6]}); // a valid device of no type the controller has
        // A spreadsheet writes an empty cell of a row with no device as 0.
        const QString deviceCode = !row.deviceValid && f[7] == QLatin1String("0") ? QString() : f[7];
        // fromHex() skips characters that are not hexadecimal, so its result cannot show a bad
        // cell. The check below therefore looks at the text itself, for both alphabet and length.
        row.deviceCode = QByteArray::fromHex(deviceCode.toLatin1());
        const bool hex = std::all_of(deviceCode.cbegin(), deviceCode.cend(), [](QChar c) {
            const QChar l = c.toLower();
            return (l >= u'0' && l <= u'9') || (l >= u'a' && l <= u'f');
        });
        // Too short but purely hexadecimal earns the lost-zeros hint. With ten digits expected,
        // "12345678" gets it, while "12345678XY" is refused without it.
        if (!deviceCode.isEmpty() && (!hex || deviceCode.size() != 2 * CI::DeviceCodeWidth))
            fail(rec.line, Msg::CsvBadDeviceCode, {f[7]}, hex && deviceCode.size() < 2 * CI::DeviceCodeWidth);
        // An empty cell becomes a full-width run of NoDigit, so the copy further down overwrites
        // the whole field and leaves no byte of an earlier device.
        if (deviceCode.isEmpty())
            row.deviceCode = QByteArray(CI::DeviceCodeWidth, char(CI::NoDigit));
        const QString description = f[8];
        // A null character is refused because zero ends the stored description, and the text
        // behind it would be lost. The message names the first offending character only.
        if (description.size() > CI::DescriptionMaxLength)
            fail(rec.line, Msg::CsvDescriptionTooLong,
                 {QString::number(description.size()), QString::number(CI::DescriptionMaxLength)});
        else if (const auto bad =
                     std::find_if(description.cbegin(), description.cend(),
                                  [&codec](QChar c) { return c.unicode() == 0 || !codec.canEncode(c); });
                 bad != description.cend())
            fail(rec.line, Msg::CsvDescriptionCodePage, {QString(*bad), QString::number(codec.codePage())});
        row.description = codec.encode(description);
        if (result.errors.size() == errorsBefore)
            rows.push_back(row);
    }
    if (!result.errors.empty())
        return result;

    for (const Row& row : rows) {
        auto r = result.image.row(row.slot - 1);
        // An unticked flag keeps whatever "not valid" byte the slot has.
        if (row.valid)
            r[CI::UserValid] = CI::ValidMarker;
        else if (r[CI::UserValid] == CI::ValidMarker)
            r[CI::UserValid] = 0xFF;
        // Only the two door bits are replaced and the other six survive. With 0x81 stored, door 1
        // off and door 2 on, the byte goes to 0x80 and then 0x82.
        uint8_t rights = r[CI::DoorRights];
        rights = row.door1 ? uint8_t(rights | 0x01) : uint8_t(rights & ~0x01);
        rights = row.door2 ? uint8_t(rights | 0x02) : uint8_t(rights & ~0x02);
        r[CI::DoorRights] = rights;
        PackDigits(r.subspan(CI::UserCode, CI::UserCodeWidth), row.code, int(row.code.size()));
        if (row.deviceValid)
            r[CI::DeviceValid] = CI::ValidMarker;
        else if (r[CI::DeviceValid] == CI::ValidMarker)
            r[CI::DeviceValid] = 0xFF;
        r[CI::DeviceType] = uint8_t(row.deviceType);
        std::copy(row.deviceCode.cbegin(), row.deviceCode.cend(), r.begin() + CI::DeviceCode);
        // As the table stores a description: bytes after the terminator stay.
        auto field = r.subspan(CI::Description, CI::DescriptionWidth);
        std::copy(row.description.cbegin(), row.description.cend(), field.begin());
        field[size_t(row.description.size())] = 0;
        ++result.rows;
    }

    // Pointers into rows, valid because rows no longer grows. Sorting them gives changes in slot
    // order while rows keeps file order for the warnings.
    std::vector<const Row*> bySlot;
    for (const Row& row : rows)
        bySlot.push_back(&row);
    std::sort(bySlot.begin(), bySlot.end(), [](const Row* a, const Row* b) { return a->slot < b->slot; });
    for (const Row* row : bySlot) {
        const int r = row->slot - 1;
        SlotChange::Kind kind = SlotChange::Unchanged;
        // Added means the slot was not in use before and is now. Any other byte difference is
        // Changed, including a slot the file empties.
        if (!UsersFilter::isUsed(image, r) && UsersFilter::isUsed(result.image, r))
            kind = SlotChange::Added;
        else if (!std::ranges::equal(image.row(r), result.image.row(r)))
            kind = SlotChange::Changed;
        result.changes.push_back({row->slot, kind});
    }

    // Codes shorter than most of the file's codes: a spreadsheet took them for
    // numbers. The longer length wins a tie.
    QHash<int, int> lengths;
    for (const Row& row : rows)
        if (!row.code.isEmpty())
            ++lengths[int(row.code.size())];
    // Starts at length 0, whose count is 0 because empty codes are left out, so the first length
    // met always wins. For 4821, 5930 and 417 the counts are two of length 4 and one of length 3:
    // usual becomes 4 and 417 is warned about.
    int usual = 0;
    for (auto it = lengths.cbegin(); it != lengths.cend(); ++it)
        if (it.value() > lengths.value(usual) || (it.value() == lengths.value(usual) && it.key() > usual))
            usual = it.key();
    // Every slot holding each code, after the import.
    QHash<QString, QList<int>> holders;
    // Built from the image, not from rows, so codes in unlisted slots count too. Rows are visited
    // upwards, which leaves each list in ascending slot order.
    for (int r = 0; r < CI::UserCount; ++r)
        if (const QString code = UnpackDigits(result.image.row(r).subspan(CI::UserCode, CI::UserCodeWidth));
            !code.isEmpty())
            holders[code] << r + 1;
    const auto warn = [&](Warning w, Msg::Id message, const QStringList& args) {
        w.text = messages.MessageText(Msg::CsvLineText,
                                      {QString::number(w.line), messages.MessageText(message, args)});
        result.warnings.push_back(w);
    };
    for (const Row& row : rows) {
        const int digits = int(row.code.size());
        if (digits > 1 && digits < usual)
            warn({Warning::ShortCode, row.line, row.slot, row.code, digits, usual, 0, {}},
                 Msg::ShortCodeWarning,
                 {row.code, QString::number(row.slot), QString::number(digits), QString::number(usual)});
        if (row.code.isEmpty())
            continue;
        for (int other : holders.value(row.code))
            if (other != row.slot) {
                warn({Warning::DuplicateCode, row.line, row.slot, row.code, digits, 0, other, {}},
                     Msg::DuplicateCodeWarning,
                     {row.code, QString::number(row.slot), QString::number(other)});
                break;
            }
    }
    return result;
}

int UsersCsv::Result::count(SlotChange::Kind kind) const {
    return int(std::count_if(changes.cbegin(), changes.cend(),
                             [kind](const SlotChange& s) { return s.kind == kind; }));
}

QString UsersCsv::warnedRefusal(size_t warnings, const MessageTable& messages) {
    return warnings == 1 ? messages.MessageText(Msg::ImportWarnedOne)
                         : messages.MessageText(Msg::ImportWarned, {QString::number(warnings)});
}

QString UsersCsv::summary(const Result& result, const MessageTable& messages) {
    return messages.MessageText(Msg::ImportPreviewSummary,
                                {QString::number(result.count(SlotChange::Added)),
                                 QString::number(result.count(SlotChange::Changed)),
                                 QString::number(result.count(SlotChange::Unchanged))});
}

QStringList UsersCsv::slotLines(const Result& result, const MessageTable& messages) {
    QStringList lines;
    for (const SlotChange& s : result.changes)
        lines << messages.MessageText(s.kind == SlotChange::Added     ? Msg::SlotAdded
                                      : s.kind == SlotChange::Changed ? Msg::SlotChanged
                                                                      : Msg::SlotUnchanged,
                                      {QString::number(s.slot)});
    return lines;
}

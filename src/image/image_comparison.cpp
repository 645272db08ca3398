/*
 * Lists where two controller images differ, each entry with a slot number, a label and both values
 * as text. Users are read through the table model and settings through the settings page, so the
 * entries follow what those show; a second look at the raw bytes then reports differences that
 * they hide. The wording comes from a Words object: wordsOf fills one from the message table and
 * callbacks, identifiers returns a fixed set that needs neither. Tick fields are recognised by the
 * names in that fixed set.
 */
#include "image_comparison.h"

#include "message_table.h"

#include "message_ids.h"

#include "settings_page.h"

#include <array>

namespace {

using CI = ControllerImage;
using IC = ImageComparison;

QString settingText(const SettingsPage& page, IC::SettingField field, const IC::Words& words) {
    const auto yesNo = [&words](bool on) { return on ? words.ticked : words.notTicked; };
    switch (field) {
    case IC::DoorOpenTimeRL1:
        return QString::number(page.doorOpenTimeRL1);
    case IC::DoorOpenTimeRL2:
        return QString::number(page.doorOpenTimeRL2);
    case IC::DoorOpenTooLongIN1:
        return QString::number(page.doorOpenTooLongIN1);
    case IC::DoorAlarmTimeRL2:
        return QString::number(page.doorAlarmTimeRL2);
    case IC::Rl1Inverted:
        return yesNo(page.rl1Inverted);
    case IC::Rl2Inverted:
        return yesNo(page.rl2Inverted);
    case IC::UserMode:
        // A negative mode, or Words without a name function, gives the plain number.
        return page.userMode >= 0 && words.userModeName ? words.userModeName(page.userMode)
                                                        : QString::number(page.userMode);
    case IC::InstallerCode:
        return page.installer;
    case IC::MasterCode:
        return page.master;
    default:
        // The distance from the first reader is the array index, so the four readers of a relay
        // must stay consecutive in the enum.
        if (field >= IC::Reader1RL1 && field <= IC::Reader4RL1)
            return yesNo(page.readersRL1[size_t(field - IC::Reader1RL1)]);
        if (field >= IC::Reader1RL2 && field <= IC::Reader4RL2)
            return yesNo(page.readersRL2[size_t(field - IC::Reader1RL2)]);
        return {};
    }
}

// The settings bytes a field is kept in.
std::pair<int, int> settingBytes(IC::SettingField field) {
    switch (field) {
    case IC::DoorOpenTimeRL1:
        return {CI::DoorOpenTimeRL1, 1};
    case IC::DoorOpenTimeRL2:
        return {CI::DoorOpenTimeRL2, 1};
    case IC::DoorOpenTooLongIN1:
        return {CI::DoorOpenTooLongIN1, 1};
    case IC::DoorAlarmTimeRL2:
        return {CI::DoorAlarmTimeRL2, 1};
    case IC::Rl1Inverted:
        return {CI::Rl1Inverted, 1};
    case IC::Rl2Inverted:
        return {CI::Rl2Inverted, 1};
    case IC::UserMode:
        return {CI::UserMode, 1};
    case IC::InstallerCode:
        return {CI::InstallerCode, CI::CodeWidth};
    case IC::MasterCode:
        return {CI::MasterCode, CI::CodeWidth};
    default:
        // The four readers of a relay share one byte, so a difference in one of them marks that
        // whole byte as shown. The test relies on the relay 1 readers coming before those of relay
        // 2 in the enum.
        return {field <= IC::Reader4RL1 ? CI::ProxReadersRL1 : CI::ProxReadersRL2, 1};
    }
}

// Pads to two digits, so 10 becomes 0A.
QString hex(uint8_t byte) {
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

void compareUsers(const ControllerImage& ours, const ControllerImage& theirs, const AnsiCodec& codec,
                  const IC::Words& words, std::vector<ImageDifference>& out) {
    // The models only read; they need an image they could write to.
    ControllerImage a = ours;
    ControllerImage b = theirs;
    UsersTableModel left(a, codec);
    UsersTableModel right(b, codec);
    // Both sides get the same wording, so wording alone can never make two cells differ.
    left.translate = right.translate = words.translate;
    const auto text = [&words](const UsersTableModel& model, const QModelIndex& index) {
        // Tick columns are read through their check state and turned into words, so that they
        // compare and print like the text columns.
        if (UsersTableModel::isCheckColumn(index.column()))
            return model.data(index, Qt::CheckStateRole).toInt() == Qt::Checked ? words.ticked
                                                                                : words.notTicked;
        return model.data(index, Qt::DisplayRole).toString();
    };
    for (int row = 0; row < CI::UserCount; ++row) {
        const auto ra = ours.row(row);
        const auto rb = theirs.row(row);
        // Spares identical rows the much slower comparison cell by cell.
        if (std::equal(ra.begin(), ra.end(), rb.begin()))
            continue;
        // Raw bytes are reported only if no column differed, so a user with a changed code gets no
        // extra line of hexadecimal. That check covers the 15 record bytes; a hidden difference in
        // the description bytes adds no entry.
        bool shown = false;
        for (int column = UsersTableModel::UserValid; column < UsersTableModel::ColumnCount; ++column) {
            const QString x = text(left, left.index(row, column));
            const QString y = text(right, right.index(row, column));
            if (x == y)
                continue;
            // Slots count from 1, which leaves 0 free to mark the entries for settings.
            out.push_back({row + 1, left.headerData(column, Qt::Horizontal).toString(), x, y});
            shown = true;
        }
        // What the controller holds differs where the table shows nothing (an
        // untyped device, a marker other than the valid one).
        if (!shown && !std::equal(ra.begin(), ra.begin() + CI::RecordSize, rb.begin()))
            out.push_back({row + 1, words.hiddenRecordBytes, HexText(ra.first(CI::RecordSize)),
                           HexText(rb.first(CI::RecordSize))});
    }
}

void compareSettings(const ControllerImage& ours, const ControllerImage& theirs, const IC::Words& words,
                     std::vector<ImageDifference>& out) {
    SettingsPage left;
    SettingsPage right;
    ImageToPage(ours, left);
    ImageToPage(theirs, right);
    // One mark per settings byte, set when a field kept in that byte has been reported, so the
    // byte loop below does not report it again.
    std::array<bool, CI::SettingsSize> shown{};
    for (int f = 0; f < IC::SettingFieldCount; ++f) {
        const auto field = IC::SettingField(f);
        const QString x = settingText(left, field, words);
        const QString y = settingText(right, field, words);
        if (x == y)
            continue;
        out.push_back({0, words.settingLabel ? words.settingLabel(field) : QString::number(f), x, y});
        // The master code, for instance, gives offset 141 and width 4 and marks bytes 141 to 144,
        // the last of the block.
        const auto [offset, width] = settingBytes(field);
        for (int i = offset; i < offset + width; ++i)
            shown[size_t(i)] = true;
    }
    // Reports the bytes that no listed field accounts for. It also catches a byte that does belong
    // to a field whose two texts came out equal, since such a field marks nothing.
    const auto a = ours.settings();
    const auto b = theirs.settings();
    for (int i = 0; i < CI::SettingsSize; ++i)
        if (a[size_t(i)] != b[size_t(i)] && !shown[size_t(i)])
            out.push_back({0, words.otherSetting ? words.otherSetting(i) : QString::number(i),
                           hex(a[size_t(i)]), hex(b[size_t(i)])});
}

} // namespace

QString ImageComparison::settingText(const ControllerImage& image, SettingField field, const Words& words) {
    SettingsPage page;
    ImageToPage(image, page);
    // The leading :: selects the helper above, which takes a page. A plain settingText would find
    // this member instead, because the class scope hides the helper.
    return ::settingText(page, field, words);
}

std::vector<ImageDifference> ImageComparison::compare(const ControllerImage& ours,
                                                      const ControllerImage& theirs, const AnsiCodec& codec,
                                                      const Words& words) {
    // Users come first in slot order, then the settings fields in enum order, then the remaining
    // settings bytes. The list is empty when nothing was found to report.
    std::vector<ImageDifference> out;
    compareUsers(ours, theirs, codec, words, out);
    compareSettings(ours, theirs, words, out);
    return out;
}

ImageComparison::Words ImageComparison::wordsOf(const MessageTable& messages,
                                                std::function<QString(const QString& control)> caption,
                                                std::function<QString(int mode)> userMode) {
    Words w;
    w.translate = UsersTableModel::messageTexts(messages);
    w.ticked = messages.MessageText(Msg::Ticked);
    w.notTicked = messages.MessageText(Msg::NotTicked);
    w.hiddenRecordBytes = messages.MessageText(Msg::HiddenRecordBytes);
    // Keeps a reference to the message table, so the table must outlive the returned Words. The
    // text is looked up at each call.
    w.otherSetting = [&messages](int offset) {
        return messages.MessageText(Msg::OtherSettingByte, {QString::number(offset)});
    };
    // userMode may be empty and may return an empty name; in both cases the mode's number is used,
    // so the value is never blank.
    w.userModeName = [userMode = std::move(userMode)](int mode) {
        const QString name = userMode ? userMode(mode) : QString();
        return name.isEmpty() ? QString::number(mode) : name;
    };
    // Unlike userMode, caption is called without a check, so it must hold a function by the time a
    // label is wanted.
    w.settingLabel = [caption = std::move(caption)](SettingField field) {
        return settingLabel(field, caption);
    };
    return w;
}

const ImageComparison::Words& ImageComparison::identifiers() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const Words words = [] {
        Words w;
        w.translate = [](UsersTableModel::Text text, int column) {
            // Indexed by the model's column number: the names must stand in the model's column
            // order, and a new column needs its name at the same position.
            static const char* const columns[UsersTableModel::ColumnCount] = {
                "slot",         "user_valid",  "door_1",      "door_2",     "user_code",
                "valid_device", "device_type", "device_code", "description"};
            switch (text) {
            case UsersTableModel::Text::AccessTag:
                return QStringLiteral("access_tag");
            case UsersTableModel::Text::RadioKey:
                return QStringLiteral("radio_key");
            case UsersTableModel::Text::Heading:
                // Only headings go on to the column names below; the two device types have
                // returned already and ignore the column.
                break;
            }
            return column >= 0 && column < UsersTableModel::ColumnCount ? QString::fromLatin1(columns[column])
                                                                        : QString::number(column);
        };
        w.settingLabel = [](SettingField field) {
            switch (field) {
            case DoorOpenTimeRL1:
                return QStringLiteral("door_open_time_rl1");
            case DoorOpenTimeRL2:
                return QStringLiteral("door_open_time_rl2");
            case DoorOpenTooLongIN1:
                return QStringLiteral("door_open_too_long_in1");
            case DoorAlarmTimeRL2:
                return QStringLiteral("door_alarm_time_rl2");
            case Rl1Inverted:
                return QStringLiteral("rl1_inverted");
            case Rl2Inverted:
                return QStringLiteral("rl2_inverted");
            case UserMode:
                return QStringLiteral("user_mode");
            case InstallerCode:
                return QStringLiteral("installer_code");
            case MasterCode:
                return QStringLiteral("master_code");
            default: {
                // Reader3RL2 lies 2 after Reader1RL2, which gives reader_3_rl2.
                const bool rl1 = field <= Reader4RL1;
                return QStringLiteral("reader_%1_rl%2")
                    .arg(field - (rl1 ? Reader1RL1 : Reader1RL2) + 1)
                    .arg(rl1 ? 1 : 2);
            }
            }
        };
        w.userModeName = [](int mode) { return QString::number(mode); };
        w.ticked = QStringLiteral("true");
        // These two words are the values of the fields that isTickField recognises.
        w.notTicked = QStringLiteral("false");
        w.hiddenRecordBytes = QStringLiteral("hidden_record_bytes");
        w.otherSetting = [](int offset) { return QStringLiteral("settings_byte_%1").arg(offset); };
        return w;
    }();
    return words;
}

// Expects names from identifiers(), not translated captions. The strings repeat the ones given
// there, so a tick field that is renamed or added must be changed in both places; the prefix
// covers the readers of both relays.
bool ImageComparison::isTickField(const QString& identifier) {
    static const QStringList ticks{QStringLiteral("user_valid"),   QStringLiteral("door_1"),
                                   QStringLiteral("door_2"),       QStringLiteral("valid_device"),
                                   QStringLiteral("rl1_inverted"), QStringLiteral("rl2_inverted")};
    return ticks.contains(identifier) || identifier.startsWith(QLatin1String("reader_"));
}

// Looks each label up by the name of a control, so those names must match what caption knows.
QString ImageComparison::settingLabel(SettingField field,
                                      const std::function<QString(const QString&)>& caption) {
    switch (field) {
    case DoorOpenTimeRL1:
        return caption(QStringLiteral("Label8"));
    case DoorOpenTimeRL2:
        return caption(QStringLiteral("Label9"));
    case DoorOpenTooLongIN1:
        return caption(QStringLiteral("Label10"));
    case DoorAlarmTimeRL2:
        return caption(QStringLiteral("Label11"));
    case Rl1Inverted:
        return caption(QStringLiteral("cbRL1Inverted"));
    case Rl2Inverted:
        return caption(QStringLiteral("cbRL2Inverted"));
    case UserMode:
        return caption(QStringLiteral("rgUserMode"));
    case InstallerCode:
        return caption(QStringLiteral("Label12"));
    case MasterCode:
        return caption(QStringLiteral("Label13"));
    default: {
        // Reader 2 of relay 1 asks for GroupBox1 and cbReader21 and joins the two captions with a
        // colon, because the reader's caption comes without its relay's.
        const bool rl1 = field <= Reader4RL1;
        const int reader = field - (rl1 ? Reader1RL1 : Reader1RL2) + 1;
        const int relay = rl1 ? 1 : 2;
        return caption(QStringLiteral("GroupBox%1").arg(relay)) + QStringLiteral(": ") +
               caption(QStringLiteral("cbReader%1%2").arg(reader).arg(relay));
    }
    }
}

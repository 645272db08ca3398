/*
 * Presents the image's fixed set of slots to Qt views, decoding the row's bytes at every request,
 * so the image stays the single source of truth. An edit goes straight into those bytes, and the
 * model then signals the change together with a copy of the row as it was. Code that alters the
 * image by another path must call one of the refresh methods, or views keep showing old text.
 * Wording comes from optional callbacks, with English built in for headings and device names.
 */
#include "users_table_model.h"

#include "message_table.h"

#include "ansi_codec.h"
#include "message_ids.h"

#include <algorithm>

UsersTableModel::UsersTableModel(ControllerImage& image, const AnsiCodec& codec, QObject* parent)
    : QAbstractTableModel(parent), image_(image), codec_(codec) {}

// A table has no child items, so a valid parent must report zero rows, or views that walk trees
// would find the grid again under each cell.
int UsersTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ControllerImage::UserCount;
}

int UsersTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

bool UsersTableModel::isCheckColumn(int column) {
    return column == UserValid || column == Door1 || column == Door2 || column == ValidDevice;
}

bool UsersTableModel::isEditableColumn(int column) {
    return column != Slot && column != ValidDevice && column != DeviceType && column != DeviceCode;
}

// A validity flag is true only for the exact marker byte; any other value reads as unticked. Door
// rights are single bits of one shared byte.
bool UsersTableModel::checkState(int row, int column) const {
    const auto r = image_.row(row);
    switch (column) {
    case UserValid:
        return r[ControllerImage::UserValid] == ControllerImage::ValidMarker;
    case Door1:
        return (r[ControllerImage::DoorRights] & 0x01) != 0;
    case Door2:
        return (r[ControllerImage::DoorRights] & 0x02) != 0;
    case ValidDevice:
        return r[ControllerImage::DeviceValid] == ControllerImage::ValidMarker;
    default:
        return false;
    }
}

QString UsersTableModel::descriptionText(int row) const {
    return DescriptionText(image_.row(row), codec_);
}

QVariant UsersTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int column = index.column();
    const auto r = image_.row(row);
    const bool deviceValid = r[ControllerImage::DeviceValid] == ControllerImage::ValidMarker;

    if (role == Qt::CheckStateRole) {
        if (!isCheckColumn(column))
            return {};
        return checkState(row, column) ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::TextAlignmentRole) {
        if (column == Slot || isCheckColumn(column))
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Tick columns give a bool for editing, a form setData() takes back as it is.
    if (role == Qt::EditRole && isCheckColumn(column))
        return checkState(row, column);
    // An unset callback must be tested first, as calling an empty std::function throws.
    if (role == Qt::ToolTipRole)
        return column == Description && descriptionHint ? QVariant(descriptionHint()) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};

    switch (column) {
    case Slot:
        return row + 1;
    case UserCode:
        return UnpackDigits(r.subspan(ControllerImage::UserCode, ControllerImage::UserCodeWidth));
    case DeviceType:
        // Type and code bytes can remain in a row whose device is not valid, so both device
        // columns stay blank unless the marker is set.
        if (!deviceValid)
            return QString();
        switch (r[ControllerImage::DeviceType]) {
        case ControllerImage::DeviceAccessTag:
            return translate ? translate(Text::AccessTag, column) : QStringLiteral("Access Tag");
        case ControllerImage::DeviceRadioKey:
            return translate ? translate(Text::RadioKey, column) : QStringLiteral("Radio Key");
        default:
            return QString();
        }
    case DeviceCode:
        if (!deviceValid)
            return QString();
        return HexText(r.subspan(ControllerImage::DeviceCode, ControllerImage::DeviceCodeWidth));
    case Description:
        return descriptionText(row);
    // Tick columns end here without text; their state goes out through CheckStateRole.
    default:
        return {};
    }
}

bool UsersTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !isEditableColumn(index.column()))
        return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    auto r = image_.row(index.row());
    // A deep copy of the whole row, needed before the first write below because r points into the
    // live image. rowEdited hands it on.
    const QByteArray before(reinterpret_cast<const char*>(r.data()), ControllerImage::RowSize);
    // Takes a bool or a check state. Qt::Checked is 2, so an integer 1, Qt's partially checked,
    // counts as unticked.
    const bool ticked =
        value.typeId() == QMetaType::Bool ? value.toBool() : value.toInt() == int(Qt::Checked);
    switch (index.column()) {
    case UserValid:
        // Unticking writes 0xFF, never the 0x00 of a reset row.
        r[ControllerImage::UserValid] = ticked ? ControllerImage::ValidMarker : 0xFF;
        break;
    case Door1:
    case Door2: {
        // The doors share a byte, so only the column's own bit is set or cleared. Unticking door 1
        // on 0x03 leaves 0x02.
        const uint8_t bit = index.column() == Door1 ? 0x01 : 0x02;
        uint8_t& rights = r[ControllerImage::DoorRights];
        rights = ticked ? uint8_t(rights | bit) : uint8_t(rights & ~bit);
        break;
    }
    case UserCode: {
        const QString code = value.toString();
        // The digit count is capped at the field width, so a longer text cannot ask for more
        // digits than the field has.
        PackDigits(r.subspan(ControllerImage::UserCode, ControllerImage::UserCodeWidth), code,
                   int(std::min<qsizetype>(code.size(), ControllerImage::UserCodeWidth)));
        break;
    }
    case Description: {
        QByteArray text = codec_.encode(value.toString().left(ControllerImage::DescriptionMaxLength));
        // A zero byte would end the stored text early, so the text is cut there first: "AB", zero,
        // "CD" is stored as "AB".
        const qsizetype zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        // Bytes after the terminator are carried as they are.
        auto field = r.subspan(ControllerImage::Description, ControllerImage::DescriptionWidth);
        std::copy(text.cbegin(), text.cend(), field.begin());
        field[size_t(text.size())] = 0;
        break;
    }
    default:
        return false;
    }
    // Sent after the write, so receivers that read the model see the new value. They also go out
    // when the stored bytes came out the same as before.
    emit dataChanged(index, index);
    emit edited(index);
    emit rowEdited(index.row(), before);
    return true;
}

Qt::ItemFlags UsersTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    // The slot number can be neither selected nor edited. Device columns can be selected, for
    // instance to copy from them, but not edited.
    if (index.column() == Slot)
        return Qt::ItemIsEnabled;
    if (!isEditableColumn(index.column()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant UsersTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section == Description && descriptionHint)
        return descriptionHint();
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char* const headings[ColumnCount] = {"Slot",        "User Valid",  "Door 1",
                                                      "Door 2",      "User Code",   "Valid Device",
                                                      "Device Type", "Device Code", "Description"};
    // Guards the headings array and the translate callback, both addressed by column number.
    if (section < 0 || section >= ColumnCount)
        return {};
    return translate ? translate(Text::Heading, section) : QString::fromLatin1(headings[section]);
}

void UsersTableModel::refreshRow(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void UsersTableModel::refresh() {
    // Announces changed data rather than a model reset, so views keep selection and scroll
    // position. That suffices because the number of rows and columns never changes.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); // the language may have changed
}

std::function<QString(UsersTableModel::Text, int)>
UsersTableModel::messageTexts(const MessageTable& messages) {
    // Holds the message table by reference, so the table must outlive the returned function. Texts
    // are looked up at each call.
    return [&messages](Text text, int column) {
        switch (text) {
        case Text::AccessTag:
            return messages.MessageText(Msg::AccessTag);
        case Text::RadioKey:
            return messages.MessageText(Msg::RadioKey);
        case Text::Heading:
            break;
        }
        // Relies on the heading messages having consecutive ids in Column order: Door1 is column 2
        // and takes SlotHeading + 2. A new column needs its message at the same position.
        return messages.MessageText(Msg::SlotHeading + column); // the headings, in column order
    };
}

#pragma once

#include "controller_image.h"
#include "users_table_model.h"

#include <QString>
#include <functional>
#include <vector>

class AnsiCodec;
class MessageTable;

// One field that differs between two images, in the words the window shows.
struct ImageDifference {
    int slot = 0; // 1..500; 0 for the settings
    QString field;
    QString ours;
    QString theirs;

    bool operator==(const ImageDifference&) const = default;
};

// Compares two images field by field: each user's columns as the users table
// shows them, each setting as its page shows it. Bytes that differ without a
// visible field to show them are named by their place, so no difference is
// ever passed over.
class ImageComparison {
public:
    // The settings as the page shows them.
    enum SettingField {
        DoorOpenTimeRL1,
        DoorOpenTimeRL2,
        DoorOpenTooLongIN1,
        DoorAlarmTimeRL2,
        Rl1Inverted,
        Rl2Inverted,
        Reader1RL1,
        Reader4RL1 = Reader1RL1 + 3,
        Reader1RL2,
        Reader4RL2 = Reader1RL2 + 3,
        UserMode,
        InstallerCode,
        MasterCode,
        SettingFieldCount
    };

    struct Words {
        // The users table's headings and device types, as its model takes them.
        std::function<QString(UsersTableModel::Text text, int column)> translate;
        std::function<QString(SettingField field)> settingLabel;
        std::function<QString(int mode)> userModeName; // an item of the user mode choice
        QString ticked = QStringLiteral("Ticked");
        QString notTicked = QStringLiteral("Not ticked");
        QString hiddenRecordBytes = QStringLiteral("Hidden record bytes");
        std::function<QString(int offset)> otherSetting; // a settings byte no field shows
    };

    // A setting's label from the captions of the main window's controls that
    // name it (a reader's is its group's and its own). `caption` gives a
    // control's caption by its object name.
    static QString settingLabel(SettingField field, const std::function<QString(const QString&)>& caption);

    // The words the window and the command line show: the message table's
    // (which outlives the words), a setting's label from the captions that
    // `caption` gives by control name, a user mode as `userMode` names it.
    static Words wordsOf(const MessageTable& messages, std::function<QString(const QString& control)> caption,
                         std::function<QString(int mode)> userMode);

    // Words that no language changes, for what scripts read: fields as
    // identifiers ("user_code", "reader_2_rl1"), ticks as "true" and "false",
    // device types as "access_tag" and "radio_key", the user mode as its number.
    static const Words& identifiers();
    // Whether a field of identifiers() holds a tick.
    static bool isTickField(const QString& identifier);

    // One setting of an image as the page shows it.
    static QString settingText(const ControllerImage& image, SettingField field, const Words& words);

    static std::vector<ImageDifference> compare(const ControllerImage& ours, const ControllerImage& theirs,
                                                const AnsiCodec& codec, const Words& words);
};

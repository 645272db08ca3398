/*
 * Gives the built-in English captions of the settings controls and the user modes, from a fixed
 * table and, for the reader boxes, from the control's name itself.
 */
#include "settings_captions.h"

#include <QHash>

namespace SettingsCaptions {

// Reader boxes are not in the table: in "cbReader21" the character at index 8 is the reader,
// giving "Reader 2". The relay digit is not in the caption; the captions of GroupBox1 and
// GroupBox2 tell the relays apart.
QString design(const QString& control) {
    static const QHash<QString, QString> captions{
        {QStringLiteral("Label8"), QStringLiteral("Door Open Time RL1")},
        {QStringLiteral("Label9"), QStringLiteral("Door Open Time RL2")},
        {QStringLiteral("Label10"), QStringLiteral("Door Open Too Long IN1")},
        {QStringLiteral("Label11"), QStringLiteral("Door Alarm Time (RL2)")},
        {QStringLiteral("Label12"), QStringLiteral("Installer Code")},
        {QStringLiteral("Label13"), QStringLiteral("Master Code")},
        {QStringLiteral("cbRL1Inverted"), QStringLiteral("RL1 Inverted")},
        {QStringLiteral("cbRL2Inverted"), QStringLiteral("RL2 Inverted")},
        {QStringLiteral("rgUserMode"), QStringLiteral("User Mode")},
        {QStringLiteral("GroupBox1"), QStringLiteral("Assign PROX to RL1")},
        {QStringLiteral("GroupBox2"), QStringLiteral("Assign PROX to RL2")},
    };
    if (const auto found = captions.constFind(control); found != captions.constEnd())
        return *found;
    // cbReader<reader><relay>
    if (control.size() == 10 && control.startsWith(QLatin1String("cbReader")))
        return QStringLiteral("Reader %1").arg(control.at(8));
    return {};
}

QStringList userModes() {
    // The position is the stored mode number, so "Code Only" is 0; reordering would misname stored
    // modes.
    return {QStringLiteral("Code Only"), QStringLiteral("Tag or Radio Key Only"),
            QStringLiteral("Code OR (Tag/Key)"), QStringLiteral("Code AND (Tag/Key)")};
}

} // namespace SettingsCaptions

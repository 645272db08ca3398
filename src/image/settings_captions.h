#pragma once

#include <QString>
#include <QStringList>

// The settings page's captions as the program is built with them, in English.
// The window is made with them; where no language file is at hand (the command
// line in a bare folder) a comparison still names each setting by them.
namespace SettingsCaptions {

// The caption of a settings-page control by its object name ("Label8",
// "cbReader21", "GroupBox1", ...); empty for a control that is not there.
QString design(const QString& control);
// The four user modes, in the order the image numbers them.
QStringList userModes();

} // namespace SettingsCaptions

#pragma once

#include "controller_image.h"

#include <QString>
#include <array>

// The values the settings page's controls hold between ImageToPage and
// PageToImage, so both moves can be checked without any widget.
struct SettingsPage {
    static constexpr int CodeFieldLength = 15;
    static constexpr int UserModeCount = 4;

    int doorOpenTimeRL1 = 0;    // edtDOT_RL1
    int doorOpenTimeRL2 = 0;    // edtDOT_RL2
    int doorOpenTooLongIN1 = 0; // edtDOTL_RL1 (hidden)
    int doorAlarmTimeRL2 = 0;   // edtAlarmTimer (hidden)
    bool rl1Inverted = false;
    bool rl2Inverted = false;
    std::array<bool, 4> readersRL1{}; // cbReader11 .. cbReader41
    std::array<bool, 4> readersRL2{}; // cbReader12 .. cbReader42
    int userMode = -1;                // rgUserMode item index, -1 = none selected
    QString installer;                // edtInstaller text
    QString master;                   // edtMaster text

    enum class KeyVerdict { Pass, Swallow, SwallowAndBeep };
    // Key filter shared by the installer and master code fields.
    static KeyVerdict edtInstallerKeyPress(QChar key);
};

void ImageToPage(const ControllerImage& image, SettingsPage& page);
void PageToImage(const SettingsPage& page, ControllerImage& image);

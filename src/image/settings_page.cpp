/*
 * Copies the controller settings from an image's bytes to plain page values and back, and filters
 * the keys of the code fields. ImageToPage and PageToImage must agree on each byte and bit, and
 * bytes without a page value are left as they are.
 */
#include "settings_page.h"

#include "item_index.h"

#include <algorithm>

SettingsPage::KeyVerdict SettingsPage::edtInstallerKeyPress(QChar key) {
    if (key >= u'0' && key <= u'9')
        return KeyVerdict::Pass;
    // Backspace and "." are dropped without a beep.
    if (key.unicode() == 8 || key == u'.')
        return KeyVerdict::Swallow;
    return KeyVerdict::SwallowAndBeep;
}

void ImageToPage(const ControllerImage& image, SettingsPage& page) {
    using CI = ControllerImage;
    const auto s = image.settings();
    page.doorOpenTimeRL1 = s[CI::DoorOpenTimeRL1];
    page.doorOpenTimeRL2 = s[CI::DoorOpenTimeRL2];
    page.doorOpenTooLongIN1 = s[CI::DoorOpenTooLongIN1];
    page.doorAlarmTimeRL2 = s[CI::DoorAlarmTimeRL2];
    page.rl1Inverted = s[CI::Rl1Inverted] != 0;
    page.rl2Inverted = s[CI::Rl2Inverted] != 0;
    // Bit k belongs to reader k + 1, so 0x05 ticks readers 1 and 3.
    for (int k = 0; k < 4; ++k) {
        page.readersRL1[size_t(k)] = (s[CI::ProxReadersRL1] >> k) & 1;
        page.readersRL2[size_t(k)] = (s[CI::ProxReadersRL2] >> k) & 1;
    }
    // Read as signed, so 0xFF is -1, no selection; PageToImage turns -1 back into 0xFF.
    page.userMode = clampItemIndex(static_cast<int8_t>(s[CI::UserMode]), SettingsPage::UserModeCount);
    page.installer = UnpackDigits(s.subspan(CI::InstallerCode, CI::CodeWidth));
    page.master = UnpackDigits(s.subspan(CI::MasterCode, CI::CodeWidth));
}

void PageToImage(const SettingsPage& page, ControllerImage& image) {
    using CI = ControllerImage;
    auto s = image.settings();
    // The casts keep the low eight bits, so the times must lie in 0..255.
    s[CI::DoorOpenTimeRL1] = uint8_t(page.doorOpenTimeRL1);
    s[CI::DoorOpenTimeRL2] = uint8_t(page.doorOpenTimeRL2);
    s[CI::DoorOpenTooLongIN1] = uint8_t(page.doorOpenTooLongIN1);
    s[CI::DoorAlarmTimeRL2] = uint8_t(page.doorAlarmTimeRL2);
    s[CI::Rl1Inverted] = page.rl1Inverted ? 1 : 0;
    s[CI::Rl2Inverted] = page.rl2Inverted ? 1 : 0;
    uint8_t rl1 = 0;
    uint8_t rl2 = 0;
    for (int k = 0; k < 4; ++k) {
        if (page.readersRL1[size_t(k)])
            rl1 = uint8_t(rl1 | (1 << k));
        if (page.readersRL2[size_t(k)])
            rl2 = uint8_t(rl2 | (1 << k));
    }
    s[CI::ProxReadersRL1] = rl1;
    s[CI::ProxReadersRL2] = rl2;
    s[CI::UserMode] = uint8_t(page.userMode);

    // The installer field always has its 15 positions; a blank position stores 0.
    const QString installer = page.installer.leftJustified(SettingsPage::CodeFieldLength, u' ');
    PackDigits(s.subspan(CI::InstallerCode, CI::CodeWidth), installer, CI::CodeWidth);

    // Unlike the installer code, the master code ends at its first blank: "12 34" stores "12", and
    // only the remaining length is passed on.
    QString master = page.master;
    const qsizetype blank = master.indexOf(u' ');
    if (blank >= 0)
        master.truncate(blank);
    master.truncate(CI::CodeWidth);
    PackDigits(s.subspan(CI::MasterCode, CI::CodeWidth), master, int(master.size()));
}

#pragma once

#include "text_store.h"

#include <QList>
#include <QPointer>

class ComponentState;

// The text stores: the five INI stores every form's texts and settings live
// in, all in the program folder.
class TextStores {
public:
    explicit TextStores(const QString& programFolder);

    TextStore siteSettings;    // REGFILE.INI: main-window settings, the login dialog's remembered entries
    TextStore captions;        // CAPTIONS.INI: captions, list texts and the message table
    TextStore hints;           // HINTS.INI
    TextStore printTexts;      // PRINT.INI
    TextStore windowPositions; // POSFILE.INI

    // States that must be written back when the program ends.
    void track(ComponentState* state);
    // Saves every active state that was not saved since its last restore.
    void saveActiveStates();
    // Rereads every tracked state of the three text stores.
    void restoreTextStates();

private:
    QList<QPointer<ComponentState>> states_;
};

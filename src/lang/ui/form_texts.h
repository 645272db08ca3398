#pragma once

#include <QList>

class AnsiCodec;
class IniFile;
class QWidget;

// The per-form texts of a language file: section = a form, panel or group box
// name, key = a child control's name, value = its caption (captions and print
// texts) or hint (hints). An empty or missing value keeps the design text.
// Panels, group boxes (and, for hints, page controls) are read recursively from
// sections named after themselves.
class FormTexts {
public:
    static void LoadFormCaptions(QWidget* container, const IniFile& ini, const AnsiCodec& codec);
    static void LoadFormHints(QWidget* container, const IniFile& ini, const AnsiCodec& codec);

    // The reverse, for making a language template: every control the loaders
    // would read gets its current (non-empty) caption or hint written.
    static void SaveFormCaptions(QWidget* container, IniFile& ini, const AnsiCodec& codec);
    static void SaveFormHints(QWidget* container, IniFile& ini, const AnsiCodec& codec);

    // The controls directly inside a container as the form designer sees them:
    // a page control holds its pages, a main window what its central area holds.
    static QList<QWidget*> childControls(QWidget* container);
};

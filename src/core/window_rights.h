#pragma once

#include "permissions.h"

#include <QList>

// What the logged-in operator's rights allow in the program's windows; the
// windows only show the result. Every check of a right goes through here.
struct WindowRights {
    bool print = false;           // Print, and the Print button
    bool printReport = false;     // Print Report: a printed copy, like a saved file
    bool printerSetup = false;    // Printer Setup
    bool changeNames = false;     // Change Names
    bool manageLogins = false;    // Create New Login, Edit Existing Login, Delete Login
    bool communications = false;  // Setup › Communications
    bool languageMenu = false;    // the Language menu
    bool translatorItems = false; // Translation Off, Forced Comms, the language font, Shift + right click
    bool load = false;            // Load, button and menu
    bool newImage = false;        // New
    bool save = false;            // Save, button and menu
    bool resetController = false; // Default
    bool link = false;            // Start, Stop and Wait For Call
    bool viewLog = false;         // View System Log
    bool changeLog = false;       // Delete and Export System Log
    bool modemSource = false;     // a modem as the communications source
    bool changeEncryptionCode = false; // the SECURITY code in the password manager

    using Right = bool WindowRights::*;
    static WindowRights of(const Permissions& permissions);
    // The flags any one of which grants a right, for saying which is missing.
    static QList<Permission> grantedBy(Right right);
};

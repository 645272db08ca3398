#pragma once

class Permissions;

// What the logged-in operator's rights allow in the main window; the window
// only shows the result.
struct WindowRights {
    bool print = false;           // Print, and the Print button
    bool printReport = false;     // Print Report: a printed copy, like a saved file
    bool printerSetup = false;    // Printer Setup
    bool changeNames = false;     // Change Names
    bool manageLogins = false;    // Create New Login, Edit Existing Login, Delete Login
    bool communications = false;  // Setup › Communications
    bool languageMenu = false;    // the Language menu
    bool translatorItems = false; // Translation Off and Forced Comms
    bool load = false;            // Load, button and menu
    bool newImage = false;        // New
    bool save = false;            // Save, button and menu
    bool resetController = false; // Default
    bool link = false;            // Start, Stop and Wait For Call
    bool viewLog = false;         // View System Log
    bool changeLog = false;       // Delete and Export System Log

    static WindowRights of(const Permissions& permissions);
};

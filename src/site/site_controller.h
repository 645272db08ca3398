#pragma once

#include <QString>

// One controller of a site: the name the operator gave it, the port table
// entry it is on, and where its own image file and backups are kept.
struct SiteController {
    QString name;      // "Main entrance"; unique in the site without regard to letter case
    int port = 0;      // a port table entry, 1-16
    QString imageFile; // relative to the site's Config folder; empty until it has one
    QString backups;   // relative to the Config folder, ending in '/'
};

#pragma once

#include "image_comparison.h"
#include "printed_report.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class AnsiCodec;

// The site's configuration as a printout: the heading lines (site, controller,
// file, login, date), the settings by their labels, the used user slots as a
// table, and the lines the installer and the customer sign. A copy for the
// customer hides every code. Every text comes from the language in use.
struct ConfigurationReport {
    // The print texts, in their fixed order (Configuration Report, Site,
    // Printed, Page, User, Code, Description, ..., End of Report).
    QStringList printTexts;
    QList<QPair<QString, QString>> heading;
    bool showCodes = false;
    QString codesHidden;   // said under the heading when the codes are hidden
    QStringList signers;   // who signs at the end
    QString signatureWord; // "Signature"
    QString dateWord;      // "Date"
    ImageComparison::Words words;

    // A code as the customer's copy prints it: a dot for each character.
    static QString dots(const QString& code);

    PrintedReport document(const ControllerImage& image, const AnsiCodec& codec) const;
};

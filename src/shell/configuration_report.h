#pragma once

#include "image_comparison.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class AnsiCodec;
class QPrinter;

// The site's configuration as a printable page: a heading with the file, the
// login and the date, the settings by their labels, then the used user slots
// as a table. Every text comes from the language in use.
struct ConfigurationReport {
    // The print texts, in their fixed order (Configuration Report, Site,
    // Printed, Page, User, Code, Description, ..., End of Report).
    QStringList printTexts;
    QString fileName;
    QString loginLabel;
    QString login;
    QDateTime printed;
    ImageComparison::Words words;

    QString html(const ControllerImage& image, const AnsiCodec& codec) const;
    // The page, printed.
    void print(const ControllerImage& image, const AnsiCodec& codec, QPrinter& printer) const;
};

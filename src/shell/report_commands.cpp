/*
 * Prints the configuration report and builds the heading lines that stand under its title.
 * printReport() keeps a fixed order: page edits go into the image, the options dialog asks its
 * questions, a changed site name is stored, the report is filled, and only then is the printer
 * chosen and the report printed. What it needs from the window comes through the callbacks in the
 * context. The name is stored before heading() runs because heading() reads it back from the
 * settings.
 */
#include "report_commands.h"

#include "ansi_codec.h"
#include "backup_index.h"
#include "configuration_report.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "report_options_dialog.h"
#include "site_setup.h"
#include "text_store.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QPrinter>
#include <QUrl>

namespace {

// Positions in the list from printTexts; value() gives an empty string where the list is shorter.
// Position 0 names the print job.
enum HeadingText { Site = 1, Printed = 2 };

const QString SiteNameKey = QStringLiteral("SiteName");

} // namespace

ReportCommands::ReportCommands(Context context) : c_(std::move(context)) {}

QString ReportCommands::text(Msg::Id message, const QStringList& args) const {
    return c_.messages.MessageText(message, args);
}

QString ReportCommands::siteName() const {
    TextStore* settings = c_.siteSettings ? c_.siteSettings() : nullptr;
    // Kept as UTF-8 in percent form: the settings file's code page may not hold
    // every script a site name is written in, and quotes would be taken off.
    return settings
               ? QUrl::fromPercentEncoding(settings->readString(SiteSetup::section(), SiteNameKey).toUtf8())
               : QString();
}

QList<QPair<QString, QString>> ReportCommands::heading() const {
    const QStringList print = c_.printTexts ? c_.printTexts() : QStringList();
    const QLocale locale;
    QString lastRead = text(Msg::ReportNeverRead);
    if (c_.reads) {
        const auto reads = c_.reads();
        // The list comes newest first, so its front is the last read; an invalid time counts as
        // never read.
        if (!reads.empty() && reads.front().when.isValid()) {
            // A backup older than the list of backups has no port to name.
            lastRead = locale.toString(reads.front().when, QLocale::ShortFormat);
            if (!reads.front().port.isEmpty())
                lastRead = reads.front().port + QStringLiteral(", ") + lastRead;
        }
    }
    // With 3 unsaved changes the file's name is followed by a comma and the message holding 3; a
    // count of 1 and an unknown count, below zero, have messages of their own.
    const int unsaved = c_.unsavedChanges ? c_.unsavedChanges() : 0;
    const QString fileName = c_.fileName ? c_.fileName() : QString();
    QString file = fileName.isEmpty() ? text(Msg::ReportNotSaved) : QDir::toNativeSeparators(fileName);
    if (unsaved != 0)
        file +=
            QStringLiteral(", ") + (unsaved < 0    ? text(Msg::ReportSomeUnsaved)
                                    : unsaved == 1 ? text(Msg::ReportOneUnsaved)
                                                   : text(Msg::ReportUnsaved, {QString::number(unsaved)}));
    return {{print.value(Site), siteName()},
            {text(Msg::ReportLastRead), lastRead},
            {text(Msg::ReportFile), file},
            {text(Msg::LoginWord), c_.loginName ? c_.loginName() : QString()},
            {print.value(Printed), locale.toString(QDateTime::currentDateTime(), QLocale::ShortFormat)}};
}

void ReportCommands::printReport() {
    // The report shows what the page shows.
    if (c_.commitPage && !c_.commitPage())
        return;
    // Made at first use and kept; should its parent delete it, the QPointer turns null and a new
    // one is made.
    if (!options_)
        options_ = new ReportOptionsDialog(c_.messages, c_.dialogParent);
    const auto choice = options_->ask(siteName());
    if (!choice)
        return;
    if (TextStore* settings = c_.siteSettings ? c_.siteSettings() : nullptr;
        settings && choice->siteName != siteName()) {
        settings->reload(); // another window may have written the file since
        // The encoded text is plain ASCII, so Latin-1 loses nothing: Café becomes Caf%C3%A9, while
        // spaces and the listed signs stay readable.
        settings->writeString(SiteSetup::section(), SiteNameKey,
                              QString::fromLatin1(QUrl::toPercentEncoding(choice->siteName, " ,.-()&/'")));
        settings->save();
    }

    ConfigurationReport report;
    report.printTexts = c_.printTexts ? c_.printTexts() : QStringList();
    report.heading = heading();
    report.showCodes = choice->showCodes;
    report.codesHidden = text(Msg::ReportCodesHidden);
    report.signers = {text(Msg::ReportInstaller), text(Msg::ReportCustomer)};
    report.signatureWord = text(Msg::ReportSignature);
    report.dateWord = text(Msg::ReportDate);
    report.words = c_.words();
    QPrinter printer;
    printer.setDocName(report.printTexts.value(0));
    if (!c_.runPrintDialog(printer))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int pages = report.document(c_.image, AnsiCodec::site()).print(printer);
    QApplication::restoreOverrideCursor();
    // No pages counts as a failed print: the user is told, and neither the log nor the status bar
    // gets the success line.
    if (pages == 0) {
        c_.presenter.ShowMessageBox(text(Msg::ReportNotPrinted), text(Msg::ErrorCaption),
                                    MessagePresenter::StyleWarning);
        return;
    }
    const LogText line = c_.messages.logText(
        Msg::ReportPrinted, {c_.fileName && !c_.fileName().isEmpty() ? c_.fileName() : text(Msg::Untitled)});
    c_.appendLog(line);
    c_.setStatus(line.text);
}

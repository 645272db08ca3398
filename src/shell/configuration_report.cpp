/*
 * Builds the printed configuration: heading lines, a table of settings, a table of the users in
 * use, signatures and a closing text. All words come from members that must be filled before
 * document is called, and the finished report is returned without being printed. While showCodes
 * is off, codes in both tables turn into dots.
 */
#include "configuration_report.h"

#include "users_filter.h"
#include "users_table_model.h"

namespace {

// Positions in printTexts; a change in the order of those texts must be followed here.
enum PrintText { Title = 0, Page = 3, EndOfReport = 14 };

} // namespace

// One dot for each character, so 1234 prints as four dots, while an empty code stays empty and is
// still seen to be unset.
QString ConfigurationReport::dots(const QString& code) {
    return code.isEmpty() ? QString() : QString(code.size(), QChar(0x2022));
}

PrintedReport ConfigurationReport::document(const ControllerImage& image, const AnsiCodec& codec) const {
    const auto text = [this](int n) { return printTexts.value(n); };
    PrintedReport report(text(Title));
    report.setPageWords(text(Page) + QStringLiteral(" %1 / %2"));
    report.addLines(heading);
    if (!showCodes && !codesHidden.isEmpty())
        report.addText(codesHidden);

    PrintedReport::Table settings;
    settings.wrapColumn = 1;
    for (int f = 0; f < ImageComparison::SettingFieldCount; ++f) {
        const auto field = ImageComparison::SettingField(f);
        if (field == ImageComparison::DoorOpenTooLongIN1 || field == ImageComparison::DoorAlarmTimeRL2)
            continue; // not on the page
        const QString value = ImageComparison::settingText(image, field, words);
        const bool code = field == ImageComparison::InstallerCode || field == ImageComparison::MasterCode;
        // Without a settingLabel callback the row is labelled with the field's number.
        settings.rows << QStringList{words.settingLabel ? words.settingLabel(field) : QString::number(f),
                                     code && !showCodes ? dots(value) : value};
    }
    report.addTable(settings);

    // The model only reads; it needs an image it could write to.
    ControllerImage copy = image;
    // The copy is declared before the model, so it outlives the model that refers to it.
    UsersTableModel model(copy, codec);
    model.translate = words.translate;
    PrintedReport::Table users;
    users.wrapColumn = UsersTableModel::Description;
    for (int c = 0; c < UsersTableModel::ColumnCount; ++c)
        users.headings << model.headerData(c, Qt::Horizontal).toString();
    const QString tick(QChar(0x2713)); // a tick mark: narrow, and the same in every language
    for (int row = 0; row < ControllerImage::UserCount; ++row) {
        if (!UsersFilter::isUsed(image, row))
            continue;
        QStringList cells;
        for (int c = 0; c < UsersTableModel::ColumnCount; ++c) {
            const QModelIndex index = model.index(row, c);
            // A check column holds its value as a check state rather than as text, so it prints as
            // a tick or a blank.
            QString cell =
                UsersTableModel::isCheckColumn(c)
                    ? (model.data(index, Qt::CheckStateRole).toInt() == Qt::Checked ? tick : QString())
                    : model.data(index).toString();
            // Masked after the text is fetched, so the dots match the length of the text the model
            // gives.
            if (!showCodes && (c == UsersTableModel::UserCode || c == UsersTableModel::DeviceCode))
                cell = dots(cell);
            cells << cell;
        }
        users.rows << cells;
    }
    report.addTable(users);
    report.addSignatures(signers, signatureWord, dateWord);
    report.addText(text(EndOfReport));
    return report;
}

#include "configuration_report.h"

#include <QPrinter>
#include <QTextDocument>

#include "users_filter.h"
#include "users_table_model.h"

#include <QLocale>

namespace {

enum PrintText { Title = 0, Site = 1, Printed = 2, EndOfReport = 14 };

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

QString ConfigurationReport::html(const ControllerImage& image, const AnsiCodec& codec) const {
    const auto text = [this](int n) { return printTexts.value(n); };
    QString out = QStringLiteral("<html><body>");
    out += QStringLiteral("<h2>%1</h2>").arg(escaped(text(Title)));
    out += QStringLiteral("<p>%1: %2<br>%3: %4<br>%5: %6</p>")
               .arg(escaped(text(Site)), escaped(fileName), escaped(loginLabel), escaped(login),
                    escaped(text(Printed)), escaped(QLocale().toString(printed, QLocale::ShortFormat)));

    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    for (int f = 0; f < ImageComparison::SettingFieldCount; ++f) {
        const auto field = ImageComparison::SettingField(f);
        if (field == ImageComparison::DoorOpenTooLongIN1 || field == ImageComparison::DoorAlarmTimeRL2)
            continue; // not on the page
        out += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                   .arg(escaped(words.settingLabel ? words.settingLabel(field) : QString::number(f)),
                        escaped(ImageComparison::settingText(image, field, words)));
    }
    out += QStringLiteral("</table><p></p>");

    // The model only reads; it needs an image it could write to.
    ControllerImage copy = image;
    UsersTableModel model(copy, codec);
    model.translate = words.translate;
    // The whole page's width, codes on one line; only descriptions wrap.
    out += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (int c = 0; c < UsersTableModel::ColumnCount; ++c)
        out += QStringLiteral("<th>%1</th>").arg(escaped(model.headerData(c, Qt::Horizontal).toString()));
    out += QStringLiteral("</tr>");
    const QString tick(QChar(0x2713)); // a tick mark: narrow, and the same in every language
    for (int row = 0; row < ControllerImage::UserCount; ++row) {
        if (!UsersFilter::isUsed(image, row))
            continue;
        out += QStringLiteral("<tr>");
        for (int c = 0; c < UsersTableModel::ColumnCount; ++c) {
            const QModelIndex index = model.index(row, c);
            const QString cell =
                UsersTableModel::isCheckColumn(c)
                    ? (model.data(index, Qt::CheckStateRole).toInt() == Qt::Checked ? tick : QString())
                    : model.data(index).toString();
            out += (c == UsersTableModel::Description
                        ? QStringLiteral("<td>%1</td>")
                        : QStringLiteral("<td style=\"white-space:nowrap\">%1</td>"))
                       .arg(escaped(cell));
        }
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table><p>%1</p></body></html>").arg(escaped(text(EndOfReport)));
    return out;
}

void ConfigurationReport::print(const ControllerImage& image, const AnsiCodec& codec,
                                QPrinter& printer) const {
    QTextDocument document;
    document.setHtml(html(image, codec));
    printer.setDocName(printTexts.value(0));
    document.print(&printer);
}

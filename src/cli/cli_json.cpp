/*
 * Turns comparison results and CSV import results into the JSON that scripts read. Both builders
 * walk their input once and keep its order. Keys are fixed English identifiers, and a missing
 * number becomes null or its key is left out, so a reader has to look at the kind or the field
 * first. Nothing is kept between calls.
 */
#include "cli_json.h"

namespace {

// Gives a field's text its JSON type: "true" in a tick field becomes true, and user_mode "2"
// becomes the number 2. Text that does not fit its field's type stays a string, so an odd value is
// still shown.
QJsonValue value(const QString& field, const QString& text) {
    if (ImageComparison::isTickField(field) &&
        (text == QLatin1String("true") || text == QLatin1String("false")))
        return text == QLatin1String("true");
    if (field == QLatin1String("user_mode")) {
        bool ok = false;
        const int mode = text.toInt(&ok);
        if (ok)
            return mode;
    }
    return text;
}

} // namespace

QJsonArray CliJson::differences(const std::vector<ImageDifference>& identified) {
    QJsonArray list;
    // Only slot numbers above 0 are written; a difference in a setting has none and gets null.
    for (const ImageDifference& d : identified)
        list.append(QJsonObject{{QStringLiteral("slot"), d.slot > 0 ? QJsonValue(d.slot) : QJsonValue()},
                                {QStringLiteral("field"), d.field},
                                {QStringLiteral("a"), value(d.field, d.ours)},
                                {QStringLiteral("b"), value(d.field, d.theirs)}});
    return list;
}

QString CliJson::side(bool controller, const QString& fileName) {
    return controller ? QStringLiteral("controller") : fileName;
}

QJsonObject CliJson::importSummary(const UsersCsv::Result& checked, bool imported) {
    using C = UsersCsv::SlotChange;
    QJsonArray warnings;
    for (const UsersCsv::Warning& w : checked.warnings) {
        QJsonObject o{{QStringLiteral("kind"), w.kind == UsersCsv::Warning::ShortCode
                                                   ? QStringLiteral("short_code")
                                                   : QStringLiteral("duplicate_code")},
                      {QStringLiteral("line"), w.line},
                      {QStringLiteral("slot"), w.slot},
                      {QStringLiteral("code"), w.code}};
        // The two kinds carry different keys: a short code tells its length and the usual one, a
        // duplicate tells the other slot that has the code.
        if (w.kind == UsersCsv::Warning::ShortCode) {
            o.insert(QStringLiteral("digits"), w.digits);
            o.insert(QStringLiteral("usual_digits"), w.usualDigits);
        } else {
            o.insert(QStringLiteral("other_slot"), w.otherSlot);
        }
        warnings.append(o);
    }
    QJsonArray added, changed, unchanged;
    // Each change's slot goes to one of three lists, and whatever is neither Added nor Changed
    // counts as unchanged. The totals below are the sizes of these lists, so they cannot disagree
    // with them.
    for (const C& c : checked.changes)
        (c.kind == C::Added ? added : c.kind == C::Changed ? changed : unchanged).append(c.slot);
    return {{QStringLiteral("imported"), imported},         {QStringLiteral("added"), added.size()},
            {QStringLiteral("changed"), changed.size()},    {QStringLiteral("unchanged"), unchanged.size()},
            {QStringLiteral("slots_added"), added},         {QStringLiteral("slots_changed"), changed},
            {QStringLiteral("slots_unchanged"), unchanged}, {QStringLiteral("warnings"), warnings}};
}

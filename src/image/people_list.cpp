/*
 * Gathers the users held in several controller images into one CSV text, reads such a text back,
 * and works out what it changes in one controller's image. write takes its people from gather;
 * read gives a Parsed, which plan takes for one controller at a time and applies to its own copy
 * of the image. A controller's index in Parsed::controllers is also the index of its door pair in
 * Person::doors. gather and read know a person by the code or, without one, by the lower-cased
 * description. plan does not look at Parsed::errors, so a caller that wants only a complete list
 * applied checks them first.
 */
#include "people_list.h"

#include "ansi_codec.h"
#include "csv_text.h"
#include "message_ids.h"
#include "message_table.h"
#include "users_filter.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace {

using CI = ControllerImage;

QString codeOf(const ControllerImage& image, int row) {
    return UnpackDigits(image.row(row).subspan(CI::UserCode, CI::UserCodeWidth));
}

// Bit 0 is door 1 and bit 1 is door 2, so 0x02 gives door 2 alone. The higher bits are ignored
// here and kept by plan.
PeopleList::Doors doorsOf(const ControllerImage& image, int row) {
    const uint8_t rights = image.row(row)[CI::DoorRights];
    return {(rights & 0x01) != 0, (rights & 0x02) != 0};
}

// A slot that names someone: a code or a description to match by.
bool namesSomeone(const ControllerImage& image, int row, const AnsiCodec& codec) {
    // A used slot with neither text is left out of the list and is neither matched nor removed,
    // but plan still counts it as taken, because its search for a free slot asks isUsed.
    return UsersFilter::isUsed(image, row) &&
           (!codeOf(image, row).isEmpty() || !DescriptionText(image.row(row), codec).isEmpty());
}

// Gives "Ann (1234)", or the one part that exists, without empty brackets. Both parts go into a
// single arg call, so a "%2" inside a description stays plain text.
QString who(const QString& description, const QString& code) {
    if (code.isEmpty())
        return description;
    if (description.isEmpty())
        return code;
    return QStringLiteral("%1 (%2)").arg(description, code);
}

} // namespace

// write puts this text in the header and read compares against it. read also spells out ": door 1"
// as a suffix of its own, so the two must change together.
QString PeopleList::doorColumn(const QString& controller, int door) {
    return QStringLiteral("%1: door %2").arg(controller).arg(door);
}

// Newcomers without a free slot stand only in the plan's errors and are in none of these counts.
int PeopleList::Plan::count(SlotPlan::Kind kind) const {
    return int(
        std::count_if(entries.begin(), entries.end(), [kind](const SlotPlan& s) { return s.kind == kind; }));
}

std::vector<PeopleList::Person> PeopleList::gather(const std::vector<ControllerImage>& images,
                                                   const AnsiCodec& codec) {
    // One person for each code, or for each description without a code.
    std::map<QString, Person> people; // by a key that sorts by description
    // The sort key holds the description from the first slot met. Another image may describe the
    // same code differently, so a person is looked up by identity, not by a key built anew.
    QHash<QString, QString> keyOf;    // identity -> key
    for (size_t c = 0; c < images.size(); ++c) {
        const ControllerImage& image = images[c];
        for (int row = 0; row < CI::UserCount; ++row) {
            if (!namesSomeone(image, row, codec))
                continue;
            const QString code = codeOf(image, row);
            const QString description = DescriptionText(image.row(row), codec);
            // The "d:" prefix keeps a description that looks like a code apart from that code:
            // "1234" without a code becomes "d:1234". Someone with a code is never merged with a
            // slot that has only the same description.
            const QString identity = code.isEmpty() ? QStringLiteral("d:") + description.toLower() : code;
            QString key = keyOf.value(identity);
            if (key.isEmpty()) {
                // U+0001 sorts before printable characters, so each "ann" comes before "anna". The
                // identity after it keeps two people with the same description apart.
                key = description.toLower() + u'\x01' + identity;
                keyOf.insert(identity, key);
                // Doors start closed for every image, so a person missing from one controller
                // still has a pair there and the index c is valid.
                people[key] = Person{0, description, code, std::vector<Doors>(images.size())};
            }
            Doors& d = people[key].doors[c];
            const Doors here = doorsOf(image, row);
            // Two slots of one image with the same identity add up: door 1 in one and door 2 in
            // the other give both.
            d.door1 = d.door1 || here.door1;
            d.door2 = d.door2 || here.door2;
        }
    }
    std::vector<Person> out;
    for (auto& [key, p] : people)
        out.push_back(std::move(p));
    return out;
}

QByteArray PeopleList::write(const QStringList& controllers, const std::vector<ControllerImage>& images,
                             const AnsiCodec& codec) {
    QStringList header{QStringLiteral("description"), QStringLiteral("user code")};
    for (const QString& c : controllers)
        header << CsvText::quoted(doorColumn(c, 1)) << CsvText::quoted(doorColumn(c, 2));
    QStringList lines{header.join(u',')};
    const auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (const Person& p : gather(images, codec)) {
        QStringList fields{CsvText::quoted(p.description), p.code};
        for (const Doors& d : p.doors)
            fields << bit(d.door1) << bit(d.door2);
        lines << fields.join(u',');
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

PeopleList::Parsed PeopleList::read(const QByteArray& bytes, const QStringList& siteControllers,
                                    const AnsiCodec& codec, const MessageTable& messages) {
    // A broken quote or header ends the reading at once, and column errors end it after all
    // headings are checked. Row errors are collected to the end of the file, and only rows without
    // one enter people.
    Parsed parsed;
    const auto fail = [&](int line, Msg::Id message, const QStringList& args = {}) {
        parsed.errors.push_back(
            {line, messages.MessageText(Msg::CsvLineText,
                                        {QString::number(line), messages.MessageText(message, args)})});
    };
    QString text = QString::fromUtf8(bytes);
    // A byte order mark left at the front would become part of the first heading, which would then
    // not match "description".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    std::vector<CsvText::Record> records;
    int badLine = 0;
    if (!CsvText::split(text, CsvText::separatorOf(text), records, badLine)) {
        fail(badLine, Msg::CsvUnclosedQuote);
        return parsed;
    }
    const QStringList fixed{QStringLiteral("description"), QStringLiteral("user code")};
    // An empty file gives an empty header and so ends in the bad header error below.
    const QStringList head = records.empty() ? QStringList() : records.front().fields;
    QStringList named;
    for (const QString& f : head.mid(0, 2))
        named << f.toLower().simplified();
    // Two fixed columns and at least one door pair make 4, 6, 8 and so on; 5 is refused. Case and
    // extra spaces in the two fixed headings do not matter.
    if (named != fixed || head.size() < 4 || head.size() % 2 != 0) {
        fail(1, Msg::CsvBadHeader,
             {fixed.join(QStringLiteral(", ")) + QStringLiteral(", ") +
              doorColumn(QStringLiteral("NAME"), 1) + QStringLiteral(", ") +
              doorColumn(QStringLiteral("NAME"), 2)});
        return parsed;
    }
    for (qsizetype i = 2; i + 1 < head.size(); i += 2) {
        const QString column = head[i].simplified();
        const QString suffix = QStringLiteral(": door 1");
        const QString name =
            column.endsWith(suffix, Qt::CaseInsensitive) ? column.chopped(suffix.size()).trimmed() : column;
        // Finds the name in the site's own spelling, which is what goes into controllers: "MAIN
        // ENTRANCE: door 1" is stored as "Main entrance" if the site writes it so.
        const auto site =
            std::find_if(siteControllers.begin(), siteControllers.end(),
                         [&name](const QString& c) { return c.compare(name, Qt::CaseInsensitive) == 0; });
        if (!column.endsWith(suffix, Qt::CaseInsensitive)) {
            fail(1, Msg::PeopleBadColumn, {head[i], doorColumn(name, 1)});
        } else if (head[i + 1].simplified().compare(doorColumn(name, 2), Qt::CaseInsensitive) != 0) {
            fail(1, Msg::PeopleBadColumn, {head[i + 1], doorColumn(name, 2)});
        } else if (site == siteControllers.end()) {
            fail(1, Msg::PeopleUnknownController, {name});
        } else if (parsed.controllers.contains(*site, Qt::CaseInsensitive)) {
            // A controller named twice would have two door pairs with no rule for which one
            // counts.
            fail(1, Msg::PeopleBadColumn, {head[i], QString()});
        } else {
            parsed.controllers << *site;
        }
    }
    // Going on with a refused column pair would shift the indexes: controllers would have fewer
    // entries than each person has door pairs.
    if (!parsed.errors.empty())
        return parsed;

    QHash<QString, int> firstLine; // identity -> line
    for (size_t i = 1; i < records.size(); ++i) {
        const CsvText::Record& rec = records[i];
        // The row is skipped whole, since the code below takes its fields by the header's
        // positions.
        if (rec.fields.size() != head.size()) {
            fail(rec.line, Msg::CsvBadColumnCount,
                 {QString::number(rec.fields.size()), QString::number(head.size())});
            continue;
        }
        // One row can report several errors; it is kept only if this count has not grown by its
        // end.
        const size_t before = parsed.errors.size();
        Person p;
        p.line = rec.line;
        p.description = rec.fields[0];
        p.code = rec.fields[1];
        if (p.description.isEmpty() && p.code.isEmpty())
            fail(rec.line, Msg::PeopleNobody);
        // An empty code passes here, as all_of is true for no characters. So "" and "42" are
        // accepted, while "7" is refused as a single digit.
        const bool digits =
            std::all_of(p.code.cbegin(), p.code.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digits || p.code.size() > CI::UserCodeWidth)
            fail(rec.line, Msg::CsvBadCode, {p.code});
        else if (p.code.size() == 1)
            fail(rec.line, Msg::CsvOneDigitCode, {p.code});
        // The length is counted in UTF-16 units. A zero character is refused along with those the
        // code page lacks, because zeros are what plan pads the field with.
        if (p.description.size() > CI::DescriptionMaxLength)
            fail(rec.line, Msg::CsvDescriptionTooLong,
                 {QString::number(p.description.size()), QString::number(CI::DescriptionMaxLength)});
        else if (const auto bad =
                     std::find_if(p.description.cbegin(), p.description.cend(),
                                  [&codec](QChar c) { return c.unicode() == 0 || !codec.canEncode(c); });
                 bad != p.description.cend())
            fail(rec.line, Msg::CsvDescriptionCodePage, {QString(*bad), QString::number(codec.codePage())});
        for (qsizetype c = 2; c + 1 < rec.fields.size(); c += 2) {
            Doors d;
            for (int k = 0; k < 2; ++k) {
                // Only "1" opens a door; "0" and an empty field leave it closed, and other text is
                // an error under that column's heading.
                const QString v = rec.fields[c + k];
                bool& on = k == 0 ? d.door1 : d.door2;
                if (v == QLatin1String("1"))
                    on = true;
                else if (v != QLatin1String("0") && !v.isEmpty())
                    fail(rec.line, Msg::CsvBadFlag, {head[c + k], v});
            }
            p.doors.push_back(d);
        }
        // Built as in gather, so a person has one row. Two rows may share a description if their
        // codes differ. The first row is remembered even when it has errors, so a later repeat is
        // still reported.
        const QString identity = p.code.isEmpty() ? QStringLiteral("d:") + p.description.toLower() : p.code;
        if (firstLine.contains(identity))
            fail(rec.line, Msg::PeopleTwice,
                 {who(p.description, p.code), QString::number(firstLine.value(identity))});
        else
            firstLine.insert(identity, rec.line);
        if (parsed.errors.size() == before)
            parsed.people.push_back(p);
    }
    return parsed;
}

PeopleList::Plan PeopleList::plan(const Parsed& list, int controller, const ControllerImage& image,
                                  bool removeMissing, const AnsiCodec& codec, const MessageTable& messages) {
    Plan plan;
    // controller must be a valid index into list.controllers; the people's door pairs are taken by
    // it below without a check.
    plan.controller = list.controllers.value(controller);
    plan.image = image;
    // A row is claimed by at most one person; find passes over claimed rows and returns the lowest
    // that fits, or -1.
    std::vector<bool> matched(CI::UserCount, false);
    std::map<int, SlotPlan> entries;
    const auto find = [&](const std::function<bool(int)>& same) {
        for (int row = 0; row < CI::UserCount; ++row)
            if (!matched[size_t(row)] && namesSomeone(image, row, codec) && same(row))
                return row;
        return -1;
    };
    std::vector<const Person*> newcomers;
    for (const Person& p : list.people) {
        const Doors doors = p.doors[size_t(controller)];
        // If such a person does have a slot here, it stays unmatched and ends as Removed or
        // NotListed.
        if (!doors.any())
            continue; // not on this controller: like someone the list does not name
        // The code decides first. If the list has Ann with 1234 and the image has Ann with 999,
        // the code finds nothing, the description finds her slot, and she becomes Changed with the
        // new code.
        int row = p.code.isEmpty() ? -1 : find([&](int r) { return codeOf(image, r) == p.code; });
        if (row < 0 && !p.description.isEmpty())
            row = find([&](int r) {
                return DescriptionText(image.row(r), codec).compare(p.description, Qt::CaseInsensitive) == 0;
            });
        if (row < 0) {
            newcomers.push_back(&p);
            continue;
        }
        matched[size_t(row)] = true;
        // Matching ignores case but this test does not, so "ann" in the image and "Ann" in the
        // list give Changed.
        const bool same = codeOf(image, row) == p.code &&
                          DescriptionText(image.row(row), codec) == p.description &&
                          doorsOf(image, row) == doors && image.row(row)[CI::UserValid] == CI::ValidMarker;
        entries[row + 1] = {row + 1, same ? SlotPlan::Unchanged : SlotPlan::Changed, p.description, p.code};
    }
    // The lowest free entries, in the order the list names the newcomers.
    int next = 0;
    for (const Person* p : newcomers) {
        // Asks the image as it was before the plan, so a slot that this plan removes is not given
        // to a newcomer. next only moves up, and once it reaches the end each further newcomer
        // gets an error.
        while (next < CI::UserCount && (UsersFilter::isUsed(image, next) || matched[size_t(next)]))
            ++next;
        if (next >= CI::UserCount) {
            plan.errors.push_back(
                {p->line, messages.MessageText(Msg::PeopleNoFreeSlot,
                                               {plan.controller, who(p->description, p->code)})});
            continue;
        }
        matched[size_t(next)] = true;
        entries[next + 1] = {next + 1, SlotPlan::Added, p->description, p->code};
        ++next;
    }
    // What is left names someone whom no listed person matched.
    for (int row = 0; row < CI::UserCount; ++row)
        if (!matched[size_t(row)] && namesSomeone(image, row, codec))
            entries[row + 1] = {row + 1, removeMissing ? SlotPlan::Removed : SlotPlan::NotListed,
                                DescriptionText(image.row(row), codec), codeOf(image, row)};

    // Applied to the copy: codes, descriptions and doors; devices stay as they are.
    for (const auto& entry : entries) {
        const SlotPlan& s = entry.second; // a plain name: lambdas take it
        auto r = plan.image.row(entry.first - 1);
        if (s.kind == SlotPlan::Removed) {
            // Clears the whole record, its device included. NoDigit must be written after the
            // zeros, or they would overwrite it.
            std::fill(r.begin(), r.end(), uint8_t{0});
            std::fill_n(r.begin() + CI::UserCode, CI::UserCodeWidth, CI::NoDigit);
            std::fill_n(r.begin() + CI::DeviceCode, CI::DeviceCodeWidth, CI::NoDigit);
        } else if (s.kind == SlotPlan::Added || s.kind == SlotPlan::Changed) {
            // An Added or Changed entry carries the texts of a listed person, so the search finds
            // one, and read lets each identity in only once.
            const auto person = std::find_if(list.people.begin(), list.people.end(), [&s](const Person& p) {
                return p.code == s.code && p.description == s.description;
            });
            const Doors d = person->doors[size_t(controller)];
            r[CI::UserValid] = CI::ValidMarker;
            // Only the two door bits change: 0xF5 with door 2 alone becomes 0xF4, then 0xF6.
            r[CI::DoorRights] =
                uint8_t((r[CI::DoorRights] & ~0x03) | (d.door1 ? 0x01 : 0) | (d.door2 ? 0x02 : 0));
            PackDigits(r.subspan(CI::UserCode, CI::UserCodeWidth), s.code, CI::UserCodeWidth);
            auto field = r.subspan(CI::Description, CI::DescriptionWidth);
            // Without the zeros, "Jo" written over "Joanna" would keep the old tail.
            std::fill(field.begin(), field.end(), uint8_t{0});
            // read counted characters; this limits the encoded bytes, which are what the field has
            // to hold.
            const QByteArray bytes = codec.encode(s.description).left(CI::DescriptionMaxLength);
            std::copy(bytes.begin(), bytes.end(), field.begin());
        }
        // Unchanged and NotListed entries are reported too, though their rows are not written.
        plan.entries.push_back(s);
    }
    return plan;
}

QString PeopleList::summary(const Plan& plan, const MessageTable& messages) {
    return messages.MessageText(
        Msg::PeoplePlanSummary,
        {plan.controller, QString::number(plan.count(SlotPlan::Added)),
         QString::number(plan.count(SlotPlan::Changed)), QString::number(plan.count(SlotPlan::Removed)),
         QString::number(plan.count(SlotPlan::Unchanged)), QString::number(plan.count(SlotPlan::NotListed))});
}

QStringList PeopleList::slotLines(const Plan& plan, const MessageTable& messages) {
    QStringList lines;
    for (const SlotPlan& s : plan.entries) {
        // NotListed is the fallback, so a new Kind would take its words until it gets a branch
        // here.
        const Msg::Id what = s.kind == SlotPlan::Added       ? Msg::PeopleSlotAdded
                             : s.kind == SlotPlan::Changed   ? Msg::PeopleSlotChanged
                             : s.kind == SlotPlan::Removed   ? Msg::PeopleSlotRemoved
                             : s.kind == SlotPlan::Unchanged ? Msg::PeopleSlotUnchanged
                                                             : Msg::PeopleSlotNotListed;
        lines << messages.MessageText(what,
                                      {plan.controller, QString::number(s.slot), who(s.description, s.code)});
    }
    for (const Error& e : plan.errors)
        lines << e.text;
    return lines;
}

/*
 * Moves people between one CSV list and the images of a site's controllers, and clears a person's
 * slots on several controllers at once. Work starts from the list that of() builds; images() gives
 * one image per entry in the same order, so one index serves both. An import has two steps:
 * preview() parses and plans without writing, then apply() writes the planned images. Both need
 * the same controllers in the same order, because a plan knows its controller by index. In the
 * same way find() yields the holdings that revoke() clears and writes, controller by controller.
 */
#include "site_people.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "configuration_files.h"
#include "message_ids.h"
#include "message_table.h"
#include "site.h"
#include "users_filter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::vector<SitePeople::Controller> SitePeople::of(Site& site) {
    std::vector<Controller> out;
    for (const SiteController& given : site.controllers()) {
        site.giveImageFile(given.name); // the list goes into each controller's own file
        // Looked up again by name, so that imageFile is read after giveImageFile has run.
        const SiteController& c = *site.find(given.name);
        out.push_back({c, site.configFolder() + c.imageFile, std::nullopt});
    }
    return out;
}

SitePeople::SitePeople(const ConfigurationFiles& files, const MessageTable& messages,
                       std::function<void(const LogText&)> appendLog)
    : files_(files), messages_(messages), appendLog_(std::move(appendLog)) {}

std::vector<ControllerImage> SitePeople::images(const std::vector<Controller>& controllers) const {
    std::vector<ControllerImage> out;
    for (const Controller& c : controllers) {
        ControllerImage image;
        image.ResetImage();
        if (c.shown) {
            image = *c.shown;
        } else if (QFileInfo::exists(c.file)) {
            // A file that cannot be taken stops the whole list: its people are unknown.
            if (files_.read(QDir::toNativeSeparators(c.file), image) != ConfigurationFiles::ReadResult::Read)
                throw FileError(
                    messages_.MessageText(Msg::FileUnreadable, {QDir::toNativeSeparators(c.file)}));
        }
        // Pushed whatever the source was, so all[k] belongs to controllers[k]; export, preview and
        // revoke count on that.
        out.push_back(image);
    }
    return out;
}

QString SitePeople::exportList(const QString& csvFile, const std::vector<Controller>& controllers) const {
    QStringList names;
    for (const Controller& c : controllers)
        names << c.site.name;
    // Gathered before the CSV is opened: an image file that cannot be read throws while an earlier
    // list is still untouched.
    const std::vector<ControllerImage> all = images(controllers);
    const QByteArray csv = PeopleList::write(names, all, AnsiCodec::site());
    // QSaveFile writes beside the target and replaces it at commit(), so a failed export leaves
    // the old list in place.
    QSaveFile file(QDir::fromNativeSeparators(csvFile));
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        throw FileError(
            messages_.MessageText(Msg::ExportFailed, {csvFile + QStringLiteral(" - ") + file.errorString()}));
    // Newlines less one for the header row: 4 newlines are logged as 3 people. The lower bound of
    // 0 covers a text without any newline.
    const LogText line = messages_.logText(
        Msg::PeopleExported, {csvFile, QString::number(qMax<qsizetype>(0, csv.count('\n') - 1))});
    appendLog_(line);
    return line.text;
}

bool SitePeople::Preview::applicable() const {
    if (!list.errors.empty())
        return false;
    // With no plans all_of is true, so after a parse without errors the answer rests on the plans
    // that exist.
    return std::all_of(plans.begin(), plans.end(),
                       [](const PeopleList::Plan& p) { return p.errors.empty(); });
}

// Parse errors come first, then those of the plans in plan order. preview() makes no plans after a
// parse error, so the two kinds do not mix there.
QStringList SitePeople::Preview::errors() const {
    QStringList lines;
    for (const PeopleList::Error& e : list.errors)
        lines << e.text;
    for (const PeopleList::Plan& p : plans)
        for (const PeopleList::Error& e : p.errors)
            lines << e.text;
    return lines;
}

SitePeople::Preview SitePeople::preview(const QString& csvFile, const std::vector<Controller>& controllers,
                                        bool removeMissing) const {
    QFile file(QDir::fromNativeSeparators(csvFile));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(messages_.MessageText(Msg::FileUnreadable,
                                              {csvFile + QStringLiteral(" - ") + file.errorString()}));
    QStringList names;
    for (const Controller& c : controllers)
        names << c.site.name;
    Preview p;
    p.list = PeopleList::read(file.readAll(), names, AnsiCodec::site(), messages_);
    // Returns before any image is read; the plans stay empty and applicable() is false.
    if (!p.list.errors.empty())
        return p;
    const std::vector<ControllerImage> all = images(controllers);
    for (int k = 0; k < p.list.controllers.size(); ++k) {
        // The parsed name must be one of `names`, since a name not found would give -1 and no
        // valid index.
        const size_t index = size_t(names.indexOf(p.list.controllers[k]));
        p.plans.push_back(
            PeopleList::plan(p.list, k, all[index], removeMissing, AnsiCodec::site(), messages_));
        // Grows in step with plans: controllerOf[i] is the target of plans[i].
        p.controllerOf.push_back(index);
    }
    return p;
}

void SitePeople::apply(const QString& csvFile, const Preview& preview,
                       const std::vector<Controller>& controllers) const {
    using Kind = PeopleList::SlotPlan::Kind;
    // The caller asks applicable() first, as errors are not looked at here. Files are written one
    // after another, so an exception midway leaves the earlier controllers written and logged.
    for (size_t i = 0; i < preview.plans.size(); ++i) {
        const PeopleList::Plan& plan = preview.plans[i];
        const Controller& c = controllers[preview.controllerOf[i]];
        // The image file may be the controller's first, and its folder may not exist yet either.
        QDir().mkpath(QFileInfo(c.file).absolutePath());
        files_.write(QDir::toNativeSeparators(c.file), plan.image);
        appendLog_(messages_.logText(Msg::PeopleImported,
                                     {csvFile, c.site.name, QString::number(plan.count(Kind::Added)),
                                      QString::number(plan.count(Kind::Changed)),
                                      QString::number(plan.count(Kind::Removed))}));
    }
}

QString SitePeople::who(const QString& description, const QString& code) {
    if (code.isEmpty())
        return description;
    if (description.isEmpty())
        return code;
    return QStringLiteral("%1 (%2)").arg(description, code);
}

void SitePeople::clearSlot(ControllerImage& image, int slot) {
    using CI = ControllerImage;
    // As a new image has it: no user, no code, no device, no description.
    auto r = image.row(slot - 1);
    // The zeros go first because they cover the whole row; the two code fields are then set to
    // NoDigit over them.
    std::fill(r.begin(), r.end(), uint8_t{0});
    std::fill_n(r.begin() + CI::UserCode, CI::UserCodeWidth, CI::NoDigit);
    std::fill_n(r.begin() + CI::DeviceCode, CI::DeviceCodeWidth, CI::NoDigit);
}

std::vector<SitePeople::Revoked> SitePeople::revoke(const std::vector<Holding>& holdings,
                                                    const std::vector<Controller>& controllers) const {
    const std::vector<ControllerImage> all = images(controllers);
    std::vector<Revoked> out;
    for (size_t c = 0; c < controllers.size(); ++c) {
        Revoked r{c, {}, all[c]};
        for (const Holding& h : holdings)
            if (h.controller == c) {
                clearSlot(r.image, h.slot);
                r.cleared.push_back(h.slot);
            }
        // A controller without a holding is left out: its file is not written and it has no entry
        // in the result.
        if (r.cleared.empty())
            continue;
        QDir().mkpath(QFileInfo(controllers[c].file).absolutePath());
        files_.write(QDir::toNativeSeparators(controllers[c].file), r.image);
        // A second pass, so that a slot is logged as revoked only after the write has returned
        // without an exception.
        for (const Holding& h : holdings)
            if (h.controller == c)
                appendLog_(
                    messages_.logText(Msg::RevokedSlot, {who(h.description, h.code), controllers[c].site.name,
                                                         QString::number(h.slot)}));
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<SitePeople::Holding> SitePeople::find(const QString& codeOrDescription,
                                                  const std::vector<Controller>& controllers) const {
    using CI = ControllerImage;
    const QString wanted = codeOrDescription.trimmed();
    std::vector<Holding> byCode, byDescription;
    if (wanted.isEmpty())
        return {};
    const std::vector<ControllerImage> all = images(controllers);
    for (size_t c = 0; c < all.size(); ++c)
        for (int row = 0; row < CI::UserCount; ++row) {
            if (!UsersFilter::isUsed(all[c], row))
                continue;
            const auto r = all[c].row(row);
            const QString code = UnpackDigits(r.subspan(CI::UserCode, CI::UserCodeWidth));
            const QString description = DescriptionText(r, AnsiCodec::site());
            const Holding h{c, row + 1, description, code};
            // A row joins one list at most, and the code must match exactly while the description
            // ignores case.
            if (!code.isEmpty() && code == wanted)
                byCode.push_back(h);
            else if (!description.isEmpty() && description.compare(wanted, Qt::CaseInsensitive) == 0)
                byDescription.push_back(h);
        }
    // Descriptions count only when no code on any controller matched: for "1234", a slot described
    // as "1234" is left out once another slot has that code.
    return byCode.empty() ? byDescription : byCode;
}

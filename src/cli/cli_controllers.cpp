// The command line's controllers of the site: listed, added, renamed, removed.
#include "cli_commands.h"

#include "app_error.h"
#include "cli_site.h"
#include "link_settings.h"
#include "message_ids.h"
#include "port_table.h"
#include "site.h"
#include "window_rights.h"

#include <QJsonArray>
#include <QJsonObject>

// Each verb that is not refused falls through to the listing at the end, so add, rename and remove
// print the site as it stands after the change. For `controllers add Gate 3` the words are verb
// "add", name "Gate" and other "3".
ExitCode CliCommands::controllers() {
    const QString verb = options_.words.value(1);
    // Listing needs no right; a verb that changes the list does.
    if (verb != QLatin1String("list"))
        if (const auto no = require({&WindowRights::communications}))
            return *no;
    // openSite overwrites this when it fails; the value here only gives it a defined start.
    ExitCode failure = ExitCode::Failed;
    std::optional<Site> opened = openSite(failure);
    if (!opened)
        return failure;
    Site& site = *opened;
    // value() gives an empty string for a word that was not typed, so the name and the other word
    // need no length check here.
    const QString name = options_.words.value(2);
    const QString other = options_.words.value(3);
    std::optional<Site::Refusal> refused;
    QString subject = name; // what a refusal names
    if (verb == QLatin1String("add")) {
        // Text that is not a whole number goes in as port 0, so Site::add judges it like any other
        // port; when the port is refused, the message names what was typed, not 0.
        bool number = false;
        const int port = other.toInt(&number);
        refused = site.add(name, number ? port : 0);
        if (refused == Site::Refusal::PortOutOfRange)
            subject = other;
        else if (!refused)
            site_->appendLog(
                site_->messages.logText(Msg::ControllerAdded, {name.trimmed(), Site::portName(port)}));
    } else if (verb == QLatin1String("rename")) {
        // A refusal about the new name quotes the new name; any other, such as one about the
        // controller to rename, keeps the old one as its subject.
        refused = site.rename(name, other);
        if (refused == Site::Refusal::NameTaken || refused == Site::Refusal::NameEmpty ||
            refused == Site::Refusal::NameUnfit)
            subject = other;
        else if (!refused)
            site_->appendLog(
                site_->messages.logText(Msg::ControllerRenamed, {name.trimmed(), other.trimmed()}));
    } else if (verb == QLatin1String("remove")) {
        refused = site.remove(name);
        if (!refused)
            site_->appendLog(site_->messages.logText(Msg::ControllerRemoved, {name.trimmed()}));
    }
    // A refused change is not logged and prints no list: standard output stays empty and the exit
    // code is BadUse.
    if (refused) {
        say(text(Site::wordsOf(*refused), {subject.trimmed()}));
        return ExitCode::BadUse;
    }
    QJsonArray list;
    QStringList lines{QStringList{text(Msg::ControllerWord), text(Msg::PortHeading), text(Msg::DeviceHeading),
                                  text(Msg::ReportFile)}
                          .join(u'\t')};
    for (const SiteController& c : site.controllers()) {
        // A port without a device, or a controller without an image file, is null in the JSON and
        // "-" in the table, so the columns keep their places.
        const QString device = site_->ports->devicePath(c.port);
        const QString file = c.imageFile.isEmpty() ? QString() : site.configFolder() + c.imageFile;
        list.append(
            QJsonObject{{QStringLiteral("name"), c.name},
                        {QStringLiteral("port"), c.port},
                        {QStringLiteral("device"), device.isEmpty() ? QJsonValue() : QJsonValue(device)},
                        {QStringLiteral("file"), file.isEmpty() ? QJsonValue() : QJsonValue(file)},
                        {QStringLiteral("backups"), site.configFolder() + c.backups}});
        lines << QStringList{c.name, Site::portName(c.port), device.isEmpty() ? QStringLiteral("-") : device,
                             file.isEmpty() ? QStringLiteral("-") : file}
                     .join(u'\t');
    }
    if (options_.json)
        printJson({{QStringLiteral("count"), list.size()}, {QStringLiteral("controllers"), list}});
    else
        print(lines.join(u'\n') + u'\n');
    return ExitCode::Success;
}

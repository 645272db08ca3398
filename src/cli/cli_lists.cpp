// The command line's listings: the logins with their permissions, and the
// port table with the serial devices of this machine.
#include "cli_commands.h"

#include "cli_site.h"
#include "cli_texts.h"
#include "link_settings.h"
#include "login_record.h"
#include "login_session.h"
#include "message_ids.h"
#include "permission_captions.h"
#include "port_lock.h"
#include "port_table.h"
#include "window_rights.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace CliTexts;

// Builds the JSON array and the text lines in one pass over the session's records, then prints one
// of them, so both forms list the same logins in the same order. Without the right to manage
// logins it returns before reading any record.
ExitCode CliCommands::loginsList() {
    if (const auto no = require({&WindowRights::manageLogins}))
        return *no;
    QJsonArray list;
    QStringList lines{text(Msg::LoginWord) + u'\t' + text(Msg::PermissionsHeading)};
    for (const LoginRecord& record : site_->session->logins().records) {
        QJsonArray flags, named;
        QStringList names;
        // The flag's number is its position in this loop and is printed beside the name; scripts
        // can go by the number, as the name in the text form changes with the language.
        for (int flag = 0; flag < LoginRecord::PermissionCount; ++flag)
            if (record.has(flag)) {
                const QString name = site_->permissionName(flag);
                flags.append(flag);
                // The built-in name: the same whatever language the window last used.
                named.append(QJsonObject{{QStringLiteral("number"), flag},
                                         {QStringLiteral("name"), PermissionCaptions::design(flag)}});
                // The number is filled in first: digits hold no place marker, so a caption with a
                // percent sign cannot disturb the second step.
                names << QStringLiteral("%1 %2").arg(flag).arg(name);
            }
        // Names and permissions only: never a password's hash.
        list.append(QJsonObject{{QStringLiteral("name"), record.nameText()},
                                {QStringLiteral("permissions"), flags},
                                {QStringLiteral("permission_names"), named}});
        lines << record.nameText() + u'\t' + names.join(QStringLiteral(", "));
    }
    if (options_.json)
        printJson({{QStringLiteral("count"), list.size()}, {QStringLiteral("logins"), list}});
    else
        print(lines.join(u'\n') + u'\n');
    return ExitCode::Success;
}

// Goes through the port table from COM1 to MaxPort, then adds the system's serial devices that no
// port leads to. It asks for no right and only reports.
ExitCode CliCommands::ports() {
    LinkSettings link;
    link.LoadCommsSettings(*site_->linkStore);
    QStringList lines{
        QStringList{text(Msg::PortHeading), text(Msg::DeviceHeading), text(Msg::StateHeading)}.join(u'\t')};
    QStringList listed;
    QJsonArray table;
    for (int n = 1; n <= PortTable::MaxPort; ++n) {
        const QString device = site_->ports->devicePath(n);
        // A port number with no device assigned is left out of both forms, so the numbers shown
        // can have gaps.
        if (device.isEmpty())
            continue;
        // Compared by canonical path, so a port that reaches its device through a symbolic link
        // still counts as listing it. The path is empty when the device does not exist.
        listed << QFileInfo(device).canonicalFilePath();
        const bool present = QFileInfo::exists(device);
        QString state = present ? text(Msg::Present) : text(Msg::Missing);
        PortLock::Holder holder;
        // The lock is looked up only for a device that exists, and `holder` is read only when
        // `held` is true.
        const bool held = present && PortLock::heldByOther(device, &holder);
        if (held)
            state = text(Msg::HeldBy, {holder.program, QString::number(holder.pid)});
        // A port number counts as chosen only if the link settings came from somewhere; with
        // source None no port is marked.
        const bool chosen = link.source != LinkSettings::None && link.portNumber == n;
        // The state keys are fixed words, unlike the translated `state` of the table. Held is
        // tested before present because a held device is present too.
        QJsonObject port{{QStringLiteral("port"), n},
                         {QStringLiteral("name"), QStringLiteral("COM%1").arg(n)},
                         {QStringLiteral("device"), device},
                         {QStringLiteral("state"), held      ? QStringLiteral("held")
                                                   : present ? QStringLiteral("present")
                                                             : QStringLiteral("missing")},
                         {QStringLiteral("chosen"), chosen}};
        if (held)
            port.insert(QStringLiteral("held_by"), QJsonObject{{QStringLiteral("program"), holder.program},
                                                               {QStringLiteral("pid"), qint64(holder.pid)}});
        table.append(port);
        // The last three values go in with one call, so a percent sign in a device path is not
        // taken for a place marker. With n = 2 chosen on /dev/ttyUSB0 the line starts "COM2 *",
        // then a tab and the device.
        lines << QStringLiteral("COM%1%2\t%3\t%4")
                     .arg(n)
                     .arg(chosen ? QStringLiteral(" *") : QString(), device, state);
    }
    lines << text(Msg::ChosenMark);
    QStringList others;
    // A device that is already in the table under another path is skipped here.
    for (const QString& device : PortTable::systemPorts())
        if (!listed.contains(QFileInfo(device).canonicalFilePath()))
            others << device;
    if (options_.json) {
        printJson({{QStringLiteral("ports"), table},
                   {QStringLiteral("other_devices"), QJsonArray::fromStringList(others)}});
        return ExitCode::Success;
    }
    // The heading appears only when there are devices to list under it; the JSON has other_devices
    // even when it is empty.
    if (!others.isEmpty())
        lines << QString() << text(Msg::OtherDevices) << others;
    print(lines.join(u'\n') + u'\n');
    return ExitCode::Success;
}

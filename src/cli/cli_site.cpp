/*
 * Puts together what a command needs from the program folder: settings, texts, log, logins, ports
 * and files. The constructor works in a fixed order, since each step uses the ones before it: the
 * settings choose the language, the language fills the message table, and the log and session
 * serve the configuration files. The logins are read later, by openStore(). Captions are looked up
 * on demand through a chain of fallbacks.
 */
#include "cli_site.h"

#include "ansi_codec.h"
#include "component_state.h"
#include "configuration_files.h"
#include "link_settings.h"
#include "login_session.h"
#include "message_ids.h"
#include "permission_captions.h"
#include "port_table.h"
#include "settings_captions.h"
#include "site_parts.h"
#include "site_setup.h"
#include "site_store.h"
#include "system_log.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString mainForm = QStringLiteral("TMainForm");
}

// The initialisers rely on the order of declaration in the class: `folder` is built before `dmod`,
// which reads from it, and `messages` before `utility_`, which is given it.
CliSite::CliSite(const QString& programFolder, MessagePresenter& presenter)
    : folder(QDir::cleanPath(programFolder) + u'/'), dmod(folder), presenter_(presenter), utility_(messages) {
    // The site store and the markers are looked for in the current folder, as by the window.
    QDir::setCurrent(folder);
    AnsiCodec::setSiteCodePage(SiteSetup::codePage(dmod.siteSettings));
    options = TransferOptions::read(dmod.siteSettings);

    // The language in use is the one the window last worked in.
    const QString captions =
        dmod.siteSettings.readString(mainForm, QStringLiteral("edtINIFile.Text")).trimmed();
    // With no captions file named in the settings, the program's own name is tried; if the file
    // for either is not there, ENG is used.
    const QString working = captions.isEmpty() ? QString::fromLatin1(ProgramName) : captions;
    if (QFileInfo::exists(TextStore::resolve(folder, working)))
        dmod.captions.setFileName(working);
    else
        dmod.captions.setFileName(QStringLiteral("ENG"));
    english_ = std::make_unique<TextStore>(folder, QStringLiteral("ENG"));
    // Restores the message list through utility_, so the captions file must have been chosen
    // above.
    ComponentState(&utility_, dmod.captions, QStringLiteral("TUtility"), {QStringLiteral("MsgList.Items")},
                   false)
        .restore();

    linkStore.reset(LinkSettings::openUserStore());
    // The port table works on linkStore, which is declared before it and so is destroyed after it.
    ports = std::make_unique<PortTable>(*linkStore);
    ports->initialiseFromSystem();

    SiteParts site = SiteParts::make(folder, QString::fromLatin1(ProgramName), dmod, messages, presenter_);
    system = site.system;
    log = std::move(site.log);
    log->setMeasuresFirstAppend(true); // each command is a run of its own
    store = std::move(site.store);
    session = std::move(site.session);
    // Needs `session` in place already, for its file key.
    files = std::make_unique<ConfigurationFiles>(messages, presenter_, session->fileKey,
                                                 [this](const LogText& line) { appendLog(line); });
    files->programFolder = folder;
}

// Defined here because the header only forward-declares the types its unique_ptr members own, and
// deleting them needs the full types.
CliSite::~CliSite() = default;

void CliSite::appendLog(const LogText& line) {
    log->AppendLog(line);
}

void CliSite::openStore() {
    SiteParts::openStore(*store, *session, dmod, messages, [this](const LogText& line) { appendLog(line); });
}

// Tries the language in use, the English texts, the built-in caption and last the control's own
// name, so the result is not blank for a named control. Ampersands, which mark shortcut keys, are
// taken out: "&Port" gives "Port".
QString CliSite::caption(const QString& form, const QString& control, const QString& builtIn) const {
    const QString key = control + QStringLiteral(".Caption");
    QString value = dmod.captions.readString(form, key);
    if (value.isEmpty())
        value = english_->readString(form, key, QString());
    if (value.isEmpty()) // a folder without language files
        value = builtIn.isEmpty() ? SettingsCaptions::design(control) : builtIn;
    if (value.isEmpty())
        value = control;
    return value.remove(u'&');
}

QString CliSite::caption(const QString& control) const {
    return caption(mainForm, control);
}

QString CliSite::permissionName(int flag) const {
    return caption(PermissionCaptions::form(), PermissionCaptions::control(flag),
                   PermissionCaptions::design(flag));
}

ImageComparison::Words CliSite::comparisonWords() const {
    return ImageComparison::wordsOf(
        messages, [this](const QString& control) { return caption(control); },
        [this](int mode) {
            // Mode 1 is looked up as "Item1" in the section "TMainForm.rgUserMode.Items", then in
            // the English texts, with the built-in word as the default.
            const QString section = mainForm + QStringLiteral(".rgUserMode.Items");
            const QString key = QStringLiteral("Item%1").arg(mode);
            const QString item = dmod.captions.readString(section, key);
            return item.isEmpty()
                       ? english_->readString(section, key, SettingsCaptions::userModes().value(mode))
                       : item;
        });
}

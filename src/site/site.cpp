/*
 * Keeps a site's controllers as a vector in memory and as an ini file on disk. open() fills the
 * vector from the file or, where there is none, makes a single entry without touching the disk.
 * Every change looks its controller up or checks its input first, then alters the vector and calls
 * save(), which writes the whole list anew. A refused change comes back as a value with the vector
 * untouched, while a damaged list throws.
 */
#include "site.h"

#include "app_error.h"
#include "ini_file.h"
#include "message_ids.h"
#include "message_table.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QByteArray SiteSection = "Site";
const QByteArray CountKey = "Controllers";

// Sections count from 1 and the vector from 0, so index 0 is kept in "Controller1".
QByteArray sectionOf(size_t index) {
    return "Controller" + QByteArray::number(qulonglong(index + 1));
}

// Names and paths in any script, whatever the file's code page.
QByteArray stored(const QString& text) {
    // Space and slash stay readable; other reserved or non-ASCII characters become the %XX of
    // their UTF-8 bytes, so "Tür 1" is kept as "T%C3%BCr 1".
    return QUrl::toPercentEncoding(text, " /");
}

QString unstored(const QByteArray& bytes) {
    return QUrl::fromPercentEncoding(bytes);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString Site::listFile() const {
    return configFolder() + QStringLiteral("Controllers.ini");
}

Site Site::open(const QString& programFolder, int chosenPort, const MessageTable& messages) {
    Site site(programFolder);
    const QString file = site.listFile();
    if (!QFileInfo::exists(file)) {
        // A port outside 1-16 falls back to 1, which gives "COM1". The empty image file marks a
        // controller that has none of its own yet.
        const int port = chosenPort >= 1 && chosenPort <= MaxPort ? chosenPort : 1;
        site.controllers_.push_back({portName(port), port, {}, QStringLiteral("Backups/")});
        return site;
    }
    const IniFile ini(file);
    const int count = ini.readInteger(SiteSection, CountKey, 0);
    // A missing count reads as 0 and so as damage; the upper bound keeps a wild number from
    // driving the loop.
    bool damaged = count < 1 || count > 1000;
    for (int i = 0; !damaged && i < count; ++i) {
        const QByteArray section = sectionOf(size_t(i));
        SiteController c{unstored(ini.readValue(section, "Name")).trimmed(),
                         ini.readInteger(section, "Port", 0), unstored(ini.readValue(section, "File")),
                         unstored(ini.readValue(section, "Backups"))};
        // A path that leaves the Config folder is not one this program wrote.
        const auto inside = [](const QString& path) {
            // Only a whole ".." segment is refused: "Backups/../x" fails, "a..b/" passes. An empty
            // path passes too, as a sole controller may have no image file.
            return !path.startsWith(u'/') && !path.split(u'/').contains(QStringLiteral(".."));
        };
        // find() must run before the push_back below, or each entry would meet itself and count as
        // a duplicate.
        damaged = c.name.isEmpty() || c.port < 1 || c.port > MaxPort || !inside(c.imageFile) ||
                  !inside(c.backups) || !c.backups.endsWith(u'/') || site.find(c.name);
        site.controllers_.push_back(c);
    }
    if (damaged)
        throw FileError(messages.MessageText(Msg::ControllersDamaged, {file}));
    return site;
}

// The pointer leads into controllers_, so it holds only until an entry is added or erased.
const SiteController* Site::find(const QString& name) const {
    for (const SiteController& c : controllers_)
        if (sameName(c.name, name.trimmed()))
            return &c;
    return nullptr;
}

// Expects a name already trimmed: one made of spaces is caught only because the callers trim it to
// nothing first.
std::optional<Site::Refusal> Site::check(const QString& name) const {
    if (name.isEmpty())
        return Refusal::NameEmpty;
    // Lists print a name on one line, its fields parted by tabs.
    for (const QChar ch : name)
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator ||
            ch == QChar::ParagraphSeparator)
            return Refusal::NameUnfit;
    // "all" stands for every controller on the command line.
    if (sameName(name, QStringLiteral("all")) || find(name))
        return Refusal::NameTaken;
    return std::nullopt;
}

std::optional<Site::Refusal> Site::add(const QString& name, int port) {
    const QString wanted = name.trimmed();
    if (const auto no = check(wanted))
        return no;
    if (port < 1 || port > MaxPort)
        return Refusal::PortOutOfRange;
    // Once there are two, each has its own image file to switch to.
    for (SiteController& c : controllers_)
        if (c.imageFile.isEmpty())
            c.imageFile = fileStem(c.name) + QStringLiteral(".CYV");
    // Worked out after the loop above, so the new stem also avoids the image files just given out.
    const QString stem = fileStem(wanted);
    controllers_.push_back(
        {wanted, port, stem + QStringLiteral(".CYV"), QStringLiteral("Backups/") + stem + u'/'});
    save();
    return std::nullopt;
}

// Only the name changes. The image file and backups keep their old paths, so "COM1" renamed
// "Lobby" still uses "COM1.CYV".
std::optional<Site::Refusal> Site::rename(const QString& oldName, const QString& newName) {
    const SiteController* found = find(oldName);
    if (!found)
        return Refusal::NoSuchController;
    const QString wanted = newName.trimmed();
    // A new spelling of its own name is a rename too.
    if (!sameName(found->name, wanted))
        if (const auto no = check(wanted))
            return no;
    // find() gives a const pointer; its distance from the start of the vector is the index of the
    // entry to change.
    controllers_[size_t(found - controllers_.data())].name = wanted;
    save();
    return std::nullopt;
}

void Site::giveImageFile(const QString& name) {
    const SiteController* found = find(name);
    if (!found || !found->imageFile.isEmpty())
        return;
    const QString file = fileStem(found->name) + QStringLiteral(".CYV");
    controllers_[size_t(found - controllers_.data())].imageFile = file;
    save();
}

std::optional<Site::Refusal> Site::remove(const QString& name) {
    const SiteController* found = find(name);
    if (!found)
        return Refusal::NoSuchController;
    // open() takes a count below 1 for damage, so an empty list must never be written.
    if (controllers_.size() == 1)
        return Refusal::LastController;
    // Its image file and backups stay on disk: nothing of it is lost.
    controllers_.erase(controllers_.begin() + (found - controllers_.data()));
    save();
    return std::nullopt;
}

QString Site::fileStem(const QString& name) const {
    QString stem;
    // "Gate #2/B" becomes "Gate _2_B".
    for (const QChar ch : name)
        stem += ch.isLetterOrNumber() || ch == u'-' || ch == u'_' || ch == u' ' ? ch : u'_';
    stem = stem.trimmed().left(40);
    if (stem.isEmpty() || stem.startsWith(u'.'))
        stem.prepend(QStringLiteral("controller"));
    // A stem is taken when either its image file or its backups folder is in the list, whatever
    // the letter case, since some file systems ignore case.
    const auto taken = [this](const QString& s) {
        for (const SiteController& c : controllers_)
            if (sameName(c.imageFile, s + QStringLiteral(".CYV")) ||
                sameName(c.backups, QStringLiteral("Backups/") + s + u'/'))
                return true;
        return false;
    };
    QString unique = stem;
    // A second "Gate" becomes "Gate 2", a third "Gate 3". The number comes after the cut to 40
    // characters and may exceed it.
    for (int n = 2; taken(unique); ++n)
        unique = stem + u' ' + QString::number(n);
    return unique;
}

void Site::save() const {
    QDir().mkpath(configFolder()); // a site's first change may come before its first backup
    IniFile ini(listFile());
    // Numbers shift when a controller goes: with three cut to two, the old "Controller3" would
    // otherwise stay behind.
    for (const QByteArray& section : ini.sections())
        ini.eraseSection(section);
    ini.writeValue(SiteSection, CountKey, QByteArray::number(qulonglong(controllers_.size())));
    for (size_t i = 0; i < controllers_.size(); ++i) {
        const SiteController& c = controllers_[i];
        const QByteArray section = sectionOf(i);
        ini.writeValue(section, "Name", stored(c.name));
        ini.writeValue(section, "Port", QByteArray::number(c.port));
        ini.writeValue(section, "File", stored(c.imageFile));
        ini.writeValue(section, "Backups", stored(c.backups));
    }
    ini.save();
}

Msg::Id Site::wordsOf(Refusal refusal) {
    switch (refusal) {
    case Refusal::NameEmpty:
        return Msg::ControllerNameEmpty;
    case Refusal::NameUnfit:
        return Msg::ControllerNameUnfit;
    case Refusal::NameTaken:
        return Msg::ControllerNameTaken;
    case Refusal::NoSuchController:
        return Msg::NoSuchController;
    case Refusal::PortOutOfRange:
        return Msg::ControllerPortRange;
    case Refusal::LastController:
        return Msg::LastControllerStays;
    }
    // Reached only by a value outside the enum. Leaving out a default case lets compilers warn
    // when a new refusal has no words.
    return Msg::ControllerNameEmpty;
}

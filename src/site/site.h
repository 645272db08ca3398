#pragma once

#include "message_ids.h"
#include "site_controller.h"

#include <QString>
#include <optional>
#include <vector>

class MessageTable;

// The named controllers of a site, kept in Config/Controllers.ini of the
// program folder. A folder without that file (made before sites had several
// controllers) is a site of one controller, named after the port chosen in the
// program, with the backups it always had; nothing is written until a change.
class Site {
public:
    static constexpr int MaxPort = 16;

    // What stands in the way of a change.
    enum class Refusal { NameEmpty, NameUnfit, NameTaken, NoSuchController, PortOutOfRange, LastController };

    // The site of `programFolder` (ending in '/'); `chosenPort` is the port the
    // program works on when the folder has no list of controllers yet.
    // Throws FileError, in the operator's words, when the list is there but
    // damaged: it is left as it is, never replaced by a list of one.
    static Site open(const QString& programFolder, int chosenPort, const MessageTable& messages);

    const std::vector<SiteController>& controllers() const { return controllers_; }
    // The controller of that name, without regard to letter case.
    const SiteController* find(const QString& name) const;
    // The list's file, whether it exists yet or not.
    QString listFile() const;
    QString configFolder() const { return folder_ + QStringLiteral("Config/"); }

    // Each change is written at once; throws FileError when it cannot be.
    std::optional<Refusal> add(const QString& name, int port);
    std::optional<Refusal> rename(const QString& oldName, const QString& newName);
    std::optional<Refusal> remove(const QString& name);
    // A controller without an image file of its own (the one of a folder of
    // today) gets one, named after it, when it first needs it; written at once.
    void giveImageFile(const QString& name);

    // The words that say a refusal, its subject in %s.
    static Msg::Id wordsOf(Refusal refusal);

    // The default controller's name for a port: "COM1".
    static QString portName(int port) { return QStringLiteral("COM%1").arg(port); }

private:
    // Whether a new name may be given.
    std::optional<Refusal> check(const QString& name) const;
    explicit Site(QString folder) : folder_(std::move(folder)) {}
    void save() const;
    // A file name the name gives, safe in any file system and unique in the folder.
    QString fileStem(const QString& name) const;

    QString folder_; // the program folder, ending in '/'
    std::vector<SiteController> controllers_;
};

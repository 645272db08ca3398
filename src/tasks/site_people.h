#pragma once

#include "controller_image.h"
#include "log_text.h"
#include "people_list.h"
#include "site_controller.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class ConfigurationFiles;
class Site;
class MessageTable;

// The people of a whole site: each controller's image gathered (the window's
// for the controller in view, the others' files), the people list exported
// from them or imported into them with a preview first, and a person found
// on every controller for a revoke. The window and the command line share it.
class SitePeople {
public:
    struct Controller {
        SiteController site;
        QString file;                         // its image file, absolute; may not exist yet
        std::optional<ControllerImage> shown; // the window's image of the controller in view
    };

    // Every controller of `site` with its image file; one that had none is given one.
    // Throws FileError when the site's list cannot be written.
    static std::vector<Controller> of(Site& site);

    SitePeople(const ConfigurationFiles& files, const MessageTable& messages,
               std::function<void(const LogText&)> appendLog);

    // Each controller's image: the one shown, else its file, else a fresh one.
    // Throws FileError, in words, for a file that cannot be taken.
    std::vector<ControllerImage> images(const std::vector<Controller>& controllers) const;

    // The list to `csvFile`; returns the log line. Throws FileError.
    QString exportList(const QString& csvFile, const std::vector<Controller>& controllers) const;

    struct Preview {
        PeopleList::Parsed list;
        std::vector<PeopleList::Plan> plans; // one for each controller the file names
        std::vector<size_t> controllerOf;    // the index in the controllers given, for each plan
        bool applicable() const;
        QStringList errors() const;
    };
    // What importing `csvFile` would do; nothing changes. Throws FileError when it cannot be read.
    Preview preview(const QString& csvFile, const std::vector<Controller>& controllers,
                    bool removeMissing) const;
    // Writes each planned controller's image file and logs it. Throws FileError.
    void apply(const QString& csvFile, const Preview& preview,
               const std::vector<Controller>& controllers) const;

    struct Holding {
        size_t controller = 0; // the index in the controllers given
        int slot = 0;          // 1..500
        QString description;
        QString code;
    };
    // Every slot of every controller that holds the person with this user code
    // or, failing that, this description (without regard to letter case).
    std::vector<Holding> find(const QString& codeOrDescription,
                              const std::vector<Controller>& controllers) const;

    struct Revoked {
        size_t controller = 0;    // the index in the controllers given
        std::vector<int> cleared; // 1..500
        ControllerImage image;    // the controller's image without them, now in its file
    };
    // The holdings' slots cleared in each controller's image, each image file
    // written and every slot logged. Throws FileError.
    std::vector<Revoked> revoke(const std::vector<Holding>& holdings,
                                const std::vector<Controller>& controllers) const;
    static void clearSlot(ControllerImage& image, int slot);
    // "Anna (1234)", "Anna" or "1234".
    static QString who(const QString& description, const QString& code);

private:
    const ConfigurationFiles& files_; // the site's, which outlives this
    const MessageTable& messages_;    // the site's, which outlives this
    std::function<void(const LogText&)> appendLog_;
};

#pragma once

#include "controller_image.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class AnsiCodec;
class MessageTable;

// The site's people as one CSV: a description, a user code, and for each
// controller its two doors ("Main entrance: door 1", "Main entrance: door 2",
// 1 or 0). A person is matched to a controller's slot by user code, then by
// description; a new one takes the lowest free slot. Devices are never
// written: they stay as each controller enrolled them.
class PeopleList {
public:
    struct Doors {
        bool door1 = false;
        bool door2 = false;
        bool any() const { return door1 || door2; }
        bool operator==(const Doors&) const = default;
    };
    struct Person {
        int line = 0;
        QString description;
        QString code;
        std::vector<Doors> doors; // one for each controller the file names, in its order
    };
    struct Error {
        int line = 0;
        QString text;
    };
    struct Parsed {
        QStringList controllers; // as the site names them, in the file's order
        std::vector<Person> people;
        std::vector<Error> errors;
    };

    // Everyone in `images` (one per controller): slots with a user code or a
    // description, one a person, in the order of their descriptions.
    static std::vector<Person> gather(const std::vector<ControllerImage>& images, const AnsiCodec& codec);
    // The same as a file, with a door column pair for each of `controllers`.
    static QByteArray write(const QStringList& controllers, const std::vector<ControllerImage>& images,
                            const AnsiCodec& codec);
    // Reads and checks a file against the site's controller names.
    static Parsed read(const QByteArray& bytes, const QStringList& siteControllers, const AnsiCodec& codec,
                       const MessageTable& messages);

    struct SlotPlan {
        enum Kind { Added, Changed, Removed, Unchanged, NotListed };
        int slot = 0; // 1..500
        Kind kind = Unchanged;
        QString description;
        QString code;
    };
    struct Plan {
        QString controller;
        std::vector<SlotPlan> entries; // in slot order
        ControllerImage image;         // the image with the list applied
        std::vector<Error> errors;     // people who found no free slot
        int count(SlotPlan::Kind kind) const;
    };
    // What the list does to one controller's image. People in use there whom
    // the list does not name are removed only with `removeMissing`; a slot
    // that has neither code nor description is never touched.
    static Plan plan(const Parsed& list, int controller, const ControllerImage& image, bool removeMissing,
                     const AnsiCodec& codec, const MessageTable& messages);

    // "Main entrance: added 2, changed 1, removed 0, unchanged 40, not in the list 3."
    static QString summary(const Plan& plan, const MessageTable& messages);
    // Each slot the plan changes, or names, in words.
    static QStringList slotLines(const Plan& plan, const MessageTable& messages);

    static QString doorColumn(const QString& controller, int door);
};

/*
 * Saves chosen properties of a form's controls to a text store and puts them back. Entries have
 * the form "control.property"; the constructor keeps those whose control exists, and both
 * directions then walk that list and look each control up afresh. Plain values are keys in the
 * form's section, while string lists get a section of their own with a count and numbered items.
 * Saving also happens by itself when an active form receives a close event.
 */
#include "component_state.h"

#include "app_error.h"
#include "text_store.h"

#include <QEvent>
#include <QVariant>

// Shared by all instances. While it is empty, a failed save throws to the caller instead.
std::function<void(const QString&)> ComponentState::saveFailed;

ComponentState::ComponentState(QObject* form, TextStore& store, QString section, QStringList storedProperties,
                               bool isActive)
    : QObject(form), active(isActive), form_(form), store_(store), section_(std::move(section)) {
    // A stored property whose control the form lacks is dropped once, here.
    for (const QString& entry : storedProperties) {
        // Splits at the last dot, so a control name may itself contain dots. An entry with no dot,
        // or with nothing before it, is dropped.
        const qsizetype dot = entry.lastIndexOf(u'.');
        if (dot > 0 && control(entry.left(dot)))
            properties_ << entry;
    }
    if (form)
        form->installEventFilter(this);
}

QObject* ComponentState::control(const QString& name) const {
    if (!form_)
        return nullptr;
    // findChild() searches descendants only, so the form's own name needs this separate test.
    if (form_->objectName() == name)
        return form_;
    return form_->findChild<QObject*>(name);
}

bool ComponentState::eventFilter(QObject* watched, QEvent* event) {
    // The filter runs before the form handles the event, so values are saved even if the form then
    // declines to close. Returning false passes the event on.
    if (watched == form_ && event->type() == QEvent::Close && active)
        save();
    return false;
}

// An empty class list admits every named child; otherwise subclasses of a listed class count too.
// Only properties declared in the meta-object are found, not dynamic ones. Children sharing a name
// yield one entry.
QStringList ComponentState::propertiesOf(const QObject* form, const char* property,
                                         const QStringList& classNames) {
    QStringList out;
    for (const QObject* child : form->findChildren<QObject*>()) {
        if (child->objectName().isEmpty())
            continue;
        if (!classNames.isEmpty()) {
            bool wanted = false;
            for (const QString& c : classNames)
                wanted = wanted || child->inherits(c.toLatin1().constData());
            if (!wanted)
                continue;
        }
        if (child->metaObject()->indexOfProperty(property) < 0)
            continue;
        const QString key = child->objectName() + u'.' + QLatin1String(property);
        if (!out.contains(key))
            out << key;
    }
    return out;
}

ComponentState::Bound ComponentState::bound(const QString& entry) const {
    const qsizetype dot = entry.lastIndexOf(u'.');
    Bound b{control(entry.left(dot)), entry.mid(dot + 1).toLatin1(), {}};
    if (b.target)
        b.value = b.target->property(b.property.constData());
    return b;
}

void ComponentState::restore() {
    store_.reload();
    for (const QString& entry : properties_) {
        const Bound b = bound(entry);
        // Invalid when the control is gone or has no such property; the entry is then skipped.
        if (!b.value.isValid())
            continue;
        QObject* target = b.target;
        const QByteArray& property = b.property;
        const QVariant& current = b.value;
        // The property's present type, not the store's content, decides how the entry is read. For
        // a list, Count 2 reads Item0 and Item1.
        if (current.typeId() == QMetaType::QStringList) {
            const QString listSection = section_ + u'.' + entry;
            const int count = store_.readString(listSection, QStringLiteral("Count")).trimmed().toInt();
            if (count <= 0)
                continue; // an empty or missing list leaves the property as it is
            QStringList items;
            items.reserve(count);
            for (int i = 0; i < count; ++i)
                items << store_.readString(listSection, QStringLiteral("Item%1").arg(i));
            target->setProperty(property.constData(), items);
            continue;
        }
        if (!store_.hasKey(section_, entry))
            continue;
        target->setProperty(property.constData(), store_.readString(section_, entry).trimmed());
    }
    saved_ = false;
}

void ComponentState::save() {
    store_.reload();
    for (const QString& entry : properties_) {
        // A run-time entry is written only where the file has none yet: with its
        // design text, as a new language file needs it.
        if (runTime_.contains(entry) && store_.hasKey(section_, entry))
            continue;
        const QVariant value = bound(entry).value;
        if (!value.isValid())
            continue;
        if (value.typeId() == QMetaType::QStringList) {
            const QString listSection = section_ + u'.' + entry;
            const QStringList items = value.toStringList();
            // An empty list removes its section, so a later restore() finds no count and leaves
            // the property alone.
            if (items.isEmpty()) {
                store_.eraseSection(listSection);
                continue;
            }
            // Written in place, so an unchanged list leaves its file as it was.
            const int before = store_.readString(listSection, QStringLiteral("Count")).toInt();
            store_.writeString(listSection, QStringLiteral("Count"), QString::number(items.size()));
            for (int i = 0; i < items.size(); ++i)
                store_.writeString(listSection, QStringLiteral("Item%1").arg(i), items[i]);
            // Removes leftovers of a longer list: going from 5 items to 3 erases Item3 and Item4.
            for (int i = int(items.size()); i < before; ++i)
                store_.eraseKey(listSection, QStringLiteral("Item%1").arg(i));
            continue;
        }
        store_.writeString(section_, entry, value.toString().trimmed());
    }
    try {
        store_.save();
    } catch (const FileError& e) {
        if (!saveFailed)
            throw;
        // The failure is reported and saved_ is not set, as that happens only after a successful
        // write.
        saveFailed(e.text());
        return;
    }
    saved_ = true;
}

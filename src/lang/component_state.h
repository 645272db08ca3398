#pragma once

#include <QPointer>
#include <QStringList>

class QObject;
class TextStore;

// Binds named properties of a form's controls ("btnUpload.Caption",
// "rgUserMode.Items") to one section of a text store. A plain property is one
// key, its value trimmed; a list property has a section of its own
// ("Section.Control.Property") with Count and Item0..ItemN. A property whose
// control the form does not have is left out.
class ComponentState {
public:
    ComponentState(QObject* form, TextStore& store, QString section, QStringList storedProperties);

    bool active = true;

    void restore();
    void save();

    const QString& section() const { return section_; }

private:
    QObject* control(const QString& name) const;

    QPointer<QObject> form_;
    TextStore& store_;
    QString section_;
    QStringList properties_;
};

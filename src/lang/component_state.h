#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

class TextStore;

// Binds named properties of a form's controls ("btnUpload.Caption",
// "rgUserMode.Items") to one section of a text store. A plain property is one
// key, its value trimmed; a list property has a section of its own
// ("Section.Control.Property") with Count and Item0..ItemN. A property whose
// control the form does not have is left out. An active state saves itself
// when its form is asked to close.
class ComponentState : public QObject {
    Q_OBJECT
public:
    ComponentState(QObject* form, TextStore& store, QString section, QStringList storedProperties,
                   bool active = true);

    bool active = true;

    // Where a save that cannot be written is told (the program shows it and goes
    // on); while it is not set, the error is thrown to the caller.
    static std::function<void(const QString&)> saveFailed;

    void restore();
    void save();
    // Entries the program sets while it runs (a build number, the login shown):
    // read like the others, never saved, so no run's value becomes a translation.
    void setRunTime(const QStringList& entries) { runTime_ = entries; }
    // Whether the texts were saved after they were last restored.
    bool savedSinceRestore() const { return saved_; }

    const QString& section() const { return section_; }
    const QStringList& storedProperties() const { return properties_; }
    TextStore& store() const { return store_; }

    // Every stored property of the given kind ("Caption", "Hint") that the
    // form's controls of those classes have, control name first.
    static QStringList propertiesOf(const QObject* form, const char* property,
                                    const QStringList& classNames = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* control(const QString& name) const;
    // The control, property name and current value an entry stands for.
    struct Bound {
        QObject* target; // a control of the form, looked up anew for each restore or save
        QByteArray property;
        QVariant value; // invalid when the control or the property is missing
    };
    Bound bound(const QString& entry) const;

    QPointer<QObject> form_;
    TextStore& store_; // one of the site's text stores, made before every form and destroyed after
    QString section_;
    QStringList properties_;
    bool saved_ = false;
    QStringList runTime_;
};

/*
 * Moves captions, edit texts and hints between a tree of controls and a language file. Both
 * directions walk childControls() and look each control up by section (its container's name) and
 * key (its own name), going down into panels and group boxes, and for hints into page controls.
 * The Qt class name decides whether a control takes part. The savers fill the IniFile in memory;
 * writing it to disk is left to the caller.
 */
#include "form_texts.h"

#include "ansi_codec.h"
#include "ini_file.h"

#include <QMainWindow>
#include <QTabWidget>
#include <QWidget>

namespace {

// inherits() compares names along the class chain, so a subclass matches its base's name too and
// no control header is needed here.
bool is(const QObject* o, const char* className) {
    return o->inherits(className);
}

// The file holds bytes in its language's code page, so both names are encoded for the lookup and
// the value is decoded on the way back.
QString valueFor(const QWidget* container, const QWidget* child, const IniFile& ini, const AnsiCodec& codec) {
    return codec.decode(
        ini.readValue(codec.encode(container->objectName()), codec.encode(child->objectName())));
}

} // namespace

QList<QWidget*> FormTexts::childControls(QWidget* container) {
    QList<QWidget*> out;
    if (auto* pages = qobject_cast<QTabWidget*>(container)) {
        // A tab widget keeps its pages inside an internal stack, so children() would give that
        // stack and the tab bar instead of the pages.
        for (int i = 0; i < pages->count(); ++i)
            out << pages->widget(i);
        return out;
    }
    QWidget* inner = container;
    if (auto* main = qobject_cast<QMainWindow*>(container); main && main->centralWidget())
        inner = main->centralWidget();
    // Dialogs parented to the container are windows with texts of their own and are left out, as
    // are layouts and other objects that are not widgets.
    for (QObject* o : inner->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            out << w;
    return out;
}

void FormTexts::LoadFormCaptions(QWidget* container, const IniFile& ini, const AnsiCodec& codec) {
    for (QWidget* child : childControls(container)) {
        const QString value = valueFor(container, child, ini, codec);
        // A bit button is a button as well, so it is read twice, as the forms always were.
        if (is(child, "TBitBtn") && !value.isEmpty())
            child->setProperty("Caption", value);
        if (is(child, "TButton") && !value.isEmpty())
            child->setProperty("Caption", value);
        if (is(child, "TSpeedButton") || is(child, "TLabel")) {
            if (!value.isEmpty())
                child->setProperty("Caption", value);
        } else if (is(child, "TEdit")) {
            if (!value.isEmpty())
                child->setProperty("Text", value);
        } else if (is(child, "TPanel") || is(child, "TGroupBox")) {
            if (!value.isEmpty())
                child->setProperty("Caption", value);
            // Goes down even when the panel has no caption in the file. The section changes with
            // the level: a label inside Panel1 is looked up under [Panel1], not under the form's
            // name.
            LoadFormCaptions(child, ini, codec);
        }
    }
}

void FormTexts::LoadFormHints(QWidget* container, const IniFile& ini, const AnsiCodec& codec) {
    for (QWidget* child : childControls(container)) {
        const QString value = valueFor(container, child, ini, codec);
        if (is(child, "TSpeedButton") || is(child, "TLabel") || is(child, "TEdit") ||
            is(child, "TOvcNumericField")) {
            if (!value.isEmpty())
                child->setToolTip(value);
        } else if (is(child, "TPanel") || is(child, "TPageControl") || is(child, "TGroupBox")) {
            if (!value.isEmpty())
                child->setToolTip(value);
            // As with captions, the children are visited whether or not the container itself had a
            // hint.
            LoadFormHints(child, ini, codec);
        }
    }
}

namespace {

void writeText(QWidget* container, QWidget* child, const QString& text, IniFile& ini,
               const AnsiCodec& codec) {
    // Blank text writes nothing, so a value already in the file under that key stays.
    if (!text.trimmed().isEmpty())
        ini.writeValue(codec.encode(container->objectName()), codec.encode(child->objectName()),
                       codec.encode(text.trimmed()));
}

} // namespace

void FormTexts::SaveFormCaptions(QWidget* container, IniFile& ini, const AnsiCodec& codec) {
    for (QWidget* child : childControls(container)) {
        // Without a name there is no key to write under. For an unnamed panel this also skips what
        // it contains.
        if (child->objectName().isEmpty())
            continue;
        if (is(child, "TButton") || is(child, "TBitBtn") || is(child, "TSpeedButton") ||
            is(child, "TLabel")) {
            writeText(container, child, child->property("Caption").toString(), ini, codec);
        } else if (is(child, "TPanel") || is(child, "TGroupBox")) {
            writeText(container, child, child->property("Caption").toString(), ini, codec);
            SaveFormCaptions(child, ini, codec);
        }
    }
}

void FormTexts::SaveFormHints(QWidget* container, IniFile& ini, const AnsiCodec& codec) {
    for (QWidget* child : childControls(container)) {
        if (child->objectName().isEmpty())
            continue;
        if (is(child, "TSpeedButton") || is(child, "TLabel") || is(child, "TEdit") ||
            is(child, "TOvcNumericField")) {
            writeText(container, child, child->toolTip(), ini, codec);
        } else if (is(child, "TPanel") || is(child, "TPageControl") || is(child, "TGroupBox")) {
            writeText(container, child, child->toolTip(), ini, codec);
            // The child's own name becomes the section for the controls inside it, which is where
            // LoadFormHints() looks for them.
            SaveFormHints(child, ini, codec);
        }
    }
}

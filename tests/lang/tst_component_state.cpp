/*
 * Checks how the texts of a form's controls travel between object properties and a language file.
 * A ComponentState gets a form, a text store, a section name and a list of "control.property"
 * entries; save() puts those properties into the store's file and restore() sets them from it.
 * Between the two calls the tests also write to the same store directly, in the way a translated
 * file would differ. Further checks cover which file a name leads to and which code page the
 * stored bytes are in.
 */
#include "component_state.h"
#include "text_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A control with the properties the forms' controls have.
class Control : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QStringList Items MEMBER items)
public:
    // The object name is what an entry such as "btnUpload.Caption" refers to. The parent owns the
    // control, so the tests never delete one.
    Control(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }
    // MEMBER lets the property system read and write this field by name, without accessor
    // functions.
    QString caption;
    QStringList items;
};

// One temporary folder serves all test functions; those that save use different files in it,
// DEU.INI and RUS.INI.
class TestComponentState : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    // Only the last part of a name counts, split at either kind of slash, so no name can lead out
    // of the given folder. A name without an extension gets .INI.
    void fileNamesStayInTheProgramFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("design name") << "CAPTIONS"
                                     << "CAPTIONS.INI";
        QTest::newRow("with extension") << "VX3-H.INI"
                                        << "VX3-H.INI";
        QTest::newRow("relative dot path") << ".\\ENG.INI"
                                           << "ENG.INI";
        QTest::newRow("other folder dropped") << "C:\\Windows\\DEU.INI"
                                              << "DEU.INI";
        QTest::newRow("unix folder dropped") << "/etc/x/REGFILE"
                                             << "REGFILE.INI";
    }
    void fileNamesStayInTheProgramFolder() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(TextStore::resolve(QStringLiteral("/opt/vx3/"), name), QStringLiteral("/opt/vx3/") + file);
    }

    void restoreAndSave() {
        QObject form;
        form.setObjectName(QStringLiteral("TMainForm"));
        auto* upload = new Control(QStringLiteral("btnUpload"), &form);
        auto* mode = new Control(QStringLiteral("rgUserMode"), &form);
        upload->caption = QStringLiteral("VX3 >> PC");
        mode->items = {QStringLiteral("Code Only"), QStringLiteral("Tag or Radio Key Only")};

        TextStore store(dir_.path(), QStringLiteral("CAPTIONS"));
        // Moves the store from CAPTIONS.INI to DEU.INI, which is where the saved bytes are looked
        // for below.
        store.setFileName(QStringLiteral(".\\DEU.INI"));
        // The form has no btnGone. Both restore() and save() must pass over that entry, and the
        // saved file has no line for it.
        ComponentState state(&form, store, QStringLiteral("TMainForm"),
                             {QStringLiteral("btnUpload.Caption"), QStringLiteral("rgUserMode.Items"),
                              QStringLiteral("btnGone.Caption")});
        state.restore(); // nothing stored yet: nothing changes
        QCOMPARE(upload->caption, QStringLiteral("VX3 >> PC"));

        // The blanks around the caption do not reach the file, where the value is plain "VX3 >>
        // PC".
        upload->caption = QStringLiteral("  VX3 >> PC  ");
        state.save();
        // Read as raw bytes, so line ends and order count too. A text becomes one key in the
        // form's section, while a list gets a section of its own with Count and one key per item.
        // If the file cannot be opened, the empty array fails the comparison.
        const QByteArray file = [&] {
            QFile f(dir_.filePath(QStringLiteral("DEU.INI")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QCOMPARE(file, QByteArray("[TMainForm]\r\nbtnUpload.Caption=VX3 >> PC\r\n"
                                  "[TMainForm.rgUserMode.Items]\r\nCount=2\r\nItem0=Code Only\r\n"
                                  "Item1=Tag or Radio Key Only\r\n"));

        store.writeString(QStringLiteral("TMainForm"), QStringLiteral("btnUpload.Caption"),
                          QStringLiteral("Lesen"));
        // Count goes up to 3 but only Item0 is replaced: Item1 keeps its value from the earlier
        // save, and Item2 does not exist.
        store.writeString(QStringLiteral("TMainForm.rgUserMode.Items"), QStringLiteral("Count"),
                          QStringLiteral("3"));
        store.writeString(QStringLiteral("TMainForm.rgUserMode.Items"), QStringLiteral("Item0"),
                          QStringLiteral("Nur Code"));
        store.save();
        state.restore();
        QCOMPARE(upload->caption, QStringLiteral("Lesen"));
        // Exactly Count lines; a missing item is an empty line.
        QCOMPARE(mode->items, (QStringList{QStringLiteral("Nur Code"),
                                           QStringLiteral("Tag or Radio Key Only"), QString()}));

        // Count 0 leaves the list; saving an empty list removes its section.
        store.writeString(QStringLiteral("TMainForm.rgUserMode.Items"), QStringLiteral("Count"),
                          QStringLiteral("x"));
        // The stored Count is now "x", which is not a number and is treated as 0, so the three
        // items stay.
        store.save();
        state.restore();
        QCOMPARE(mode->items.size(), 3);
        mode->items.clear();
        state.save();
        QVERIFY(!store.ini().sectionExists("TMainForm.rgUserMode.Items"));
    }

    void codePagesAtTheEdge() {
        QObject form;
        auto* label = new Control(QStringLiteral("Label1"), &form);
        TextStore store(dir_.path(), QStringLiteral("RUS"));
        // The file's own header names the language, and so its code page.
        store.writeString(QStringLiteral("LANGUAGE"), QStringLiteral("LCID"), QStringLiteral("1049"));
        // Saving and reloading makes the store read the LCID just written, so the caption saved
        // later is encoded by it.
        store.save();
        store.reload();
        ComponentState state(&form, store, QStringLiteral("Login"), {QStringLiteral("Label1.Caption")});
        label->caption = QStringLiteral(u"\u0418\u043C\u044F"); // Cyrillic
        state.save();
        // Asks the INI layer for undecoded bytes. LCID 1049 leads to code page 1251, where the
        // three letters are one byte each: C8, EC and FF.
        QCOMPARE(store.ini().readValue("Login", "Label1.Caption"), QByteArray("\xC8\xEC\xFF"));
        // Cleared so that the last comparison can pass only if restore() decodes the stored bytes.
        label->caption.clear();
        state.restore();
        QCOMPARE(label->caption, QStringLiteral(u"\u0418\u043C\u044F"));
    }
};

QTEST_GUILESS_MAIN(TestComponentState)
#include "tst_component_state.moc"

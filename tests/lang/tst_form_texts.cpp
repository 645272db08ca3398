/*
 * Checks how form texts are taken from a language file and put on the controls. The form's object
 * name picks the section and a control's object name the key, but controls inside a panel or group
 * box are looked up in a section named after that container. LoadFormCaptions() sets the visible
 * text and LoadFormHints() the tool tip, and each passes over a different kind of control. Values
 * are decoded with the codec the caller hands in, so it has to fit the file.
 */
#include "ansi_codec.h"
#include "form_texts.h"
#include "ini_file.h"
#include "tbitbtn.h"
#include "tbutton.h"
#include "tcheckbox.h"
#include "tedit.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tpanel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFormTexts : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // IniFile takes a path, so the text has to go through a real file. Each call replaces the same
    // T.INI.
    IniFile iniOf(const QByteArray& text) {
        const QString path = dir_.filePath(QStringLiteral("T.INI"));
        QFile f(path);
        // Truncate drops the rest of a longer text left by an earlier call.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text);
        // Closing flushes the bytes to disk; without it IniFile could read a short or empty file.
        f.close();
        return IniFile(path);
    }

private slots:
    void captionsByClassKind() {
        QWidget form;
        form.setObjectName(QStringLiteral("frmPassword"));
        auto* ok = new TBitBtn(QStringLiteral("btnOK"), &form, QStringLiteral("OK"));
        auto* plain = new TButton(QStringLiteral("btnPlain"), &form, QStringLiteral("Plain"));
        auto* label = new TLabel(QStringLiteral("lblName"), &form, QStringLiteral("Name"));
        auto* edit = new TEdit(QStringLiteral("edtName"), &form, QStringLiteral("x"));
        auto* box = new TCheckBox(QStringLiteral("CheckBox1"), &form, QStringLiteral("Update Defaults"));
        auto* keep = new TLabel(QStringLiteral("lblKeep"), &form, QStringLiteral("Design"));
        auto* panel = new TPanel(QStringLiteral("Panel1"), &form);
        // The parent is the panel and not the form, which is what moves the lookup to [Panel1].
        auto* inPanel = new TLabel(QStringLiteral("lblInPanel"), panel, QStringLiteral("Inner"));
        auto* group = new TGroupBox(QStringLiteral("GroupBox1"), &form, QStringLiteral("Group"));
        auto* inGroup = new TButton(QStringLiteral("btnInGroup"), group, QStringLiteral("In"));

        // lblInPanel stands in two sections, and the value under [frmPassword] must lose.
        // CheckBox1 has an entry as well, so its unchanged text shows that check boxes are passed
        // over and not that a key was missing.
        const IniFile ini = iniOf("[frmPassword]\r\nbtnOK=Gut\r\nbtnPlain=Einfach\r\nlblName=Anmeldename\r\n"
                                  "edtName=Text\r\nCheckBox1=Vorgaben\r\nlblKeep=\r\nPanel1=Tafel\r\n"
                                  "lblInPanel=wrong section\r\nGroupBox1=Gruppe\r\n"
                                  "[Panel1]\r\nlblInPanel=Innen\r\n[GroupBox1]\r\nbtnInGroup=Drin\r\n");
        FormTexts::LoadFormCaptions(&form, ini, AnsiCodec::standard());
        QCOMPARE(ok->text(), QStringLiteral("Gut"));
        QCOMPARE(plain->text(), QStringLiteral("Einfach"));
        QCOMPARE(label->text(), QStringLiteral("Anmeldename"));
        // For an edit field the caption is its content, so the "x" is overwritten.
        QCOMPARE(edit->text(), QStringLiteral("Text"));
        QCOMPARE(box->text(), QStringLiteral("Update Defaults")); // check boxes are not touched
        QCOMPARE(keep->text(), QStringLiteral("Design"));         // an empty value keeps the design text
        QCOMPARE(panel->caption(), QStringLiteral("Tafel"));
        QCOMPARE(inPanel->text(), QStringLiteral("Innen")); // from the panel's own section
        QCOMPARE(group->title(), QStringLiteral("Gruppe"));
        QCOMPARE(inGroup->text(), QStringLiteral("Drin"));
    }

    void hintsByClassKind() {
        QWidget form;
        form.setObjectName(QStringLiteral("frmLogin"));
        auto* button = new TButton(QStringLiteral("btnDone"), &form, QStringLiteral("Done"));
        auto* label = new TLabel(QStringLiteral("Label1"), &form, QStringLiteral("Login Name"));
        auto* panel = new TPanel(QStringLiteral("Panel1"), &form);
        auto* edit = new TEdit(QStringLiteral("edtLogin"), panel);
        // btnDone has an entry here, so its empty tool tip comes from the kind of control and not
        // from a missing key.
        const IniFile ini = iniOf("[frmLogin]\r\nbtnDone=Fertig\r\nLabel1=Ihr Name\r\nPanel1=Tafel\r\n"
                                  "[Panel1]\r\nedtLogin=Gross geschrieben\r\n");
        FormTexts::LoadFormHints(&form, ini, AnsiCodec::standard());
        QCOMPARE(button->toolTip(), QString()); // buttons take no per-form hint
        QCOMPARE(label->toolTip(), QStringLiteral("Ihr Name"));
        QCOMPARE(panel->toolTip(), QStringLiteral("Tafel"));
        QCOMPARE(edit->toolTip(), QStringLiteral("Gross geschrieben"));
    }

    void codePage() {
        QWidget form;
        form.setObjectName(QStringLiteral("frmLogin"));
        auto* label = new TLabel(QStringLiteral("Label1"), &form);
        const IniFile ini = iniOf("[frmLogin]\r\nLabel1=\xF9\xED\r\n");
        // In code page 1255 the bytes F9 and ED are the Hebrew letters U+05E9 and U+05DD. Another
        // code page would give different letters without any error.
        FormTexts::LoadFormCaptions(&form, ini, AnsiCodec(1255));
        QCOMPARE(label->text(), QStringLiteral(u"\u05E9\u05DD"));
    }
};

// The form and its controls are widgets, which need a full QApplication; the guiless main used for
// tests without widgets would not do.
QTEST_MAIN(TestFormTexts)
#include "tst_form_texts.moc"

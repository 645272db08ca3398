// Any INI file: the reader, a write that must read back, and the per-form
// text loader over a small form.
#include "ansi_codec.h"
#include "form_texts.h"
#include "fuzz_input_file.h"
#include "ini_file.h"
#include "tbitbtn.h"
#include "tedit.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tpanel.h"

#include <QApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QWidget* form = [] {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("frmPassword"));
        auto* panel = new TPanel(QStringLiteral("Panel1"), w);
        new TLabel(QStringLiteral("Label1"), panel, QStringLiteral("Login Name"));
        new TBitBtn(QStringLiteral("btnOK"), panel, QStringLiteral("OK"));
        auto* group = new TGroupBox(QStringLiteral("GroupBox1"), w, QStringLiteral("Group"));
        new TEdit(QStringLiteral("edtName"), group);
        return w;
    }();
    const QString path = writeFuzzInput(QStringLiteral("texts.INI"), data, size);
    IniFile ini(path);
    for (const QByteArray& section : ini.sections())
        for (const QByteArray& key : ini.keys(section)) {
            const QByteArray value = ini.readValue(section, key);
            FUZZ_CHECK(!value.contains('\n') && !value.contains('\r'));
            FUZZ_CHECK(ini.hasKey(section, key));
        }
    const AnsiCodec codec(1252);
    FormTexts::LoadFormCaptions(form, ini, codec);
    FormTexts::LoadFormHints(form, ini, codec);

    // A written key reads back as written, and every other entry stays readable.
    const qsizetype sectionsBefore = ini.sections().size();
    ini.writeValue("Fuzz Section", "Fuzz.Key", "value = 1");
    // Into the first section, so that what follows it moves.
    if (sectionsBefore > 0)
        ini.writeValue(ini.sections().first(), "Fuzz.Added", "2");
    ini.save();
    IniFile again(path);
    FUZZ_CHECK(again.readValue("fuzz section", "FUZZ.KEY") == "value = 1");
    FUZZ_CHECK(again.sections().size() >= sectionsBefore);
    // The file as written and as it reads afresh agree on every entry.
    for (const QByteArray& section : again.sections())
        for (const QByteArray& key : again.keys(section))
            FUZZ_CHECK(ini.readValue(section, key) == again.readValue(section, key));
    return 0;
}

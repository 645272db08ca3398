/*
 * Builds the settings tab and carries its values between the controls and a SettingsPage. The
 * constructor makes and lays out the controls; show() fills them from a controller image, and
 * values() reads them back. state() and setState() keep the raw control contents instead, as a
 * list whose order the two must share. Range errors are reported in the status bar as a time is
 * typed, and firstWrong() finds them later.
 */
#include "settings_page_view.h"

#include "message_ids.h"
#include "message_table.h"
#include "settings_captions.h"
#include "tcheckbox.h"
#include "tgroupbox.h"
#include "tlabel.h"
#include "tovcpicturefield.h"
#include "tradiogroup.h"
#include "ttabsheet.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <tuple>

// The view is a child of the tab and is deleted with it. The lambdas on the fields hold the
// message table by reference, so the table must outlive the tab.
SettingsPageView::SettingsPageView(TTabSheet* tab, const MessageTable& messages,
                                   std::function<void(const QString&)> setStatus,
                                   std::function<QString()> status)
    : QObject(tab), TabConfig(tab), setStatus_(std::move(setStatus)), status_(std::move(status)) {
    auto* page = new QGridLayout(TabConfig);
    page->setContentsMargins(16, 16, 16, 16);
    page->setHorizontalSpacing(12);
    page->setVerticalSpacing(10);

    auto timeField = [this, &messages](const char* name) {
        auto* f = new TOvcPictureField(QString::fromLatin1(name), TabConfig, TOvcPictureField::DataType::Word,
                                       QStringLiteral("999"));
        f->setRange(0, 255);
        f->setFixedWidth(48);
        f->RangeHint = [&messages](int low, int high) {
            return messages.MessageText(Msg::RangeHint, {QString::number(low), QString::number(high)});
        };
        return f;
    };
    // A setting's caption is the one comparisons fall back on; others are given.
    auto label = [this](const char* name, const char* caption = nullptr) {
        // The control's name is also the key to its caption, so renaming a control that has no
        // given caption changes which caption is looked up.
        const QString control = QString::fromLatin1(name);
        return new TLabel(control, TabConfig,
                          caption ? QString::fromLatin1(caption) : SettingsCaptions::design(control));
    };

    edtDOT_RL1 = timeField("edtDOT_RL1");
    edtDOT_RL2 = timeField("edtDOT_RL2");
    edtDOTL_RL1 = timeField("edtDOTL_RL1");
    edtAlarmTimer = timeField("edtAlarmTimer");
    Label8 = label("Label8");
    Label9 = label("Label9");
    Label10 = label("Label10");
    Label11 = label("Label11");
    Label4 = label("Label4", "Seconds");
    Label5 = label("Label5", "Seconds");
    Label6 = label("Label6", "Seconds");
    Label7 = label("Label7", "Seconds");

    auto* times = new QGridLayout;
    times->setHorizontalSpacing(10); // a caption never runs into its field, in either direction
    const std::tuple<TLabel*, TOvcPictureField*, TLabel*> rows[] = {{Label8, edtDOT_RL1, Label4},
                                                                    {Label9, edtDOT_RL2, Label5},
                                                                    {Label10, edtDOTL_RL1, Label6},
                                                                    {Label11, edtAlarmTimer, Label7}};
    int r = 0;
    for (const auto& [caption, field, unit] : rows) {
        times->addWidget(caption, r, 0);
        times->addWidget(field, r, 1);
        times->addWidget(unit, r, 2);
        ++r;
        // The reason a value is red stands in the status bar too, not only in a tooltip.
        connect(field, &QLineEdit::textChanged, this, [this, &messages, field = field, caption = caption] {
            QString name = caption->text();
            name.remove(u'&');
            // Built even for a valid value, since the text is compared below to tell whether the
            // status bar still shows it.
            const QString why =
                messages.MessageText(Msg::SettingOutOfRange,
                                     {name, QString::number(field->low()), QString::number(field->high())});
            // A valid value clears the bar only if it still holds this field's message, so another
            // message put there since is left alone.
            if (!field->isValid())
                setStatus_(why);
            else if (status_() == why)
                setStatus_(QString());
        });
    }
    // Bytes 2 and 3 travel through fields nobody sees or edits.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{edtDOTL_RL1, edtAlarmTimer, Label10, Label11, Label6, Label7}) {
        // show() still fills the two hidden times and values() reads them, so they must exist;
        // state() and firstWrong() leave them out.
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    cbRL1Inverted = new TCheckBox(QStringLiteral("cbRL1Inverted"), TabConfig,
                                  SettingsCaptions::design(QStringLiteral("cbRL1Inverted")));
    cbRL2Inverted = new TCheckBox(QStringLiteral("cbRL2Inverted"), TabConfig,
                                  SettingsCaptions::design(QStringLiteral("cbRL2Inverted")));
    // The four time rows took 0 to 3, so the boxes get rows 4 and 5, row 6 is an empty gap, and
    // codesRow is 7. The codes use 7 and 8, and row 9 takes the spare height.
    times->addWidget(cbRL1Inverted, r++, 0, 1, 3);
    times->addWidget(cbRL2Inverted, r++, 0, 1, 3);
    times->setRowMinimumHeight(r++, 16);
    const int codesRow = r;
    times->setRowStretch(codesRow + 2, 1);
    page->addLayout(times, 0, 0, 2, 1);

    auto readerGroup = [this](const char* name, int relay, std::array<TCheckBox*, 4>& boxes) {
        const QString control = QString::fromLatin1(name);
        auto* group = new TGroupBox(control, TabConfig, SettingsCaptions::design(control));
        auto* v = new QVBoxLayout(group);
        for (size_t k = 0; k < boxes.size(); ++k) {
            // The reader's number comes first, then the relay's: k = 0 with relay 1 gives
            // cbReader11, k = 3 with relay 2 gives cbReader42.
            boxes[k] =
                new TCheckBox(QStringLiteral("cbReader%1%2").arg(k + 1).arg(relay), group,
                              SettingsCaptions::design(QStringLiteral("cbReader%1%2").arg(k + 1).arg(relay)));
            v->addWidget(boxes[k]);
        }
        return group;
    };
    GroupBox1 = readerGroup("GroupBox1", 1, readersRL1);
    GroupBox2 = readerGroup("GroupBox2", 2, readersRL2);
    page->addWidget(GroupBox1, 0, 1);
    page->addWidget(GroupBox2, 0, 2);

    rgUserMode = new TRadioGroup(QStringLiteral("rgUserMode"), TabConfig,
                                 SettingsCaptions::design(QStringLiteral("rgUserMode")));
    rgUserMode->setItems(SettingsCaptions::userModes());
    page->addWidget(rgUserMode, 1, 1, 1, 2);

    auto codeField = [this](const char* name) {
        auto* f =
            new TOvcPictureField(QString::fromLatin1(name), TabConfig, TOvcPictureField::DataType::String,
                                 QString(SettingsPage::CodeFieldLength, u'X'));
        f->setFixedWidth(120);
        f->setMaxChars(ControllerImage::CodeWidth); // the digits the image holds
        f->OnKeyPress = [f](QChar& key) { codeKeyPress(f, key); };
        return f;
    };
    edtInstaller = codeField("edtInstaller");
    edtMaster = codeField("edtMaster");
    Label12 = label("Label12");
    Label13 = label("Label13");
    times->addWidget(Label12, codesRow, 0);
    times->addWidget(edtInstaller, codesRow, 1, 1, 2);
    times->addWidget(Label13, codesRow + 1, 0);
    times->addWidget(edtMaster, codesRow + 1, 1, 1, 2);
    page->setRowStretch(2, 1);
    page->setColumnStretch(3, 1);
}

// Key filter of the two code fields. SettingsPage judges the key; here the verdict is carried out
// by replacing a refused key with the null character, with or without a beep.
void SettingsPageView::codeKeyPress(TOvcPictureField* field, QChar& key) {
    switch (SettingsPage::edtInstallerKeyPress(key)) {
    case SettingsPage::KeyVerdict::Pass:
        return;
    case SettingsPage::KeyVerdict::Swallow:
        key = QChar();
        return;
    case SettingsPage::KeyVerdict::SwallowAndBeep:
        key = QChar();
        field->Beep();
        return;
    }
}

// Overwrites whatever the controls held, the hidden fields included. A time whose text changes
// here emits textChanged, so its range handler runs as well.
void SettingsPageView::show(const ControllerImage& image) {
    SettingsPage page;
    ::ImageToPage(image, page);
    edtDOT_RL1->setAsInteger(page.doorOpenTimeRL1);
    edtDOT_RL2->setAsInteger(page.doorOpenTimeRL2);
    edtDOTL_RL1->setAsInteger(page.doorOpenTooLongIN1);
    edtAlarmTimer->setAsInteger(page.doorAlarmTimeRL2);
    cbRL1Inverted->setChecked(page.rl1Inverted);
    cbRL2Inverted->setChecked(page.rl2Inverted);
    for (size_t k = 0; k < readersRL1.size(); ++k) {
        readersRL1[k]->setChecked(page.readersRL1[k]);
        readersRL2[k]->setChecked(page.readersRL2[k]);
    }
    rgUserMode->setItemIndex(page.userMode);
    edtInstaller->setText(page.installer);
    edtMaster->setText(page.master);
}

// The counterpart of show(), covering the same members. Ranges are not checked here; firstWrong()
// does that for the visible times.
SettingsPage SettingsPageView::values() const {
    SettingsPage page;
    page.doorOpenTimeRL1 = edtDOT_RL1->asInteger();
    page.doorOpenTimeRL2 = edtDOT_RL2->asInteger();
    page.doorOpenTooLongIN1 = edtDOTL_RL1->asInteger();
    page.doorAlarmTimeRL2 = edtAlarmTimer->asInteger();
    page.rl1Inverted = cbRL1Inverted->isChecked();
    page.rl2Inverted = cbRL2Inverted->isChecked();
    for (size_t k = 0; k < readersRL1.size(); ++k) {
        page.readersRL1[k] = readersRL1[k]->isChecked();
        page.readersRL2[k] = readersRL2[k]->isChecked();
    }
    page.userMode = rgUserMode->itemIndex();
    page.installer = edtInstaller->text();
    page.master = edtMaster->text();
    return page;
}

// Only the two visible times are checked, in the order they stand on the page, so with both out of
// range the first is reported. The name comes without its '&'.
std::optional<SettingsPageView::Wrong> SettingsPageView::firstWrong() const {
    const std::pair<TOvcPictureField*, TLabel*> fields[] = {{edtDOT_RL1, Label8}, {edtDOT_RL2, Label9}};
    for (const auto& [field, caption] : fields) {
        if (field->isValid())
            continue;
        QString name = caption->text();
        name.remove(u'&');
        return Wrong{field, name};
    }
    return std::nullopt;
}

// Times and codes are kept as typed text, so an out-of-range or half-typed entry is kept as it
// stands.
QVariantList SettingsPageView::state() const {
    QVariantList state{edtDOT_RL1->text(),     edtDOT_RL2->text(),         edtInstaller->text(),
                       edtMaster->text(),      cbRL1Inverted->isChecked(), cbRL2Inverted->isChecked(),
                       rgUserMode->itemIndex()};
    // Pairs follow the seven entries above: index k has its RL1 box at 7 + 2k and its RL2 box at 8
    // + 2k, so k = 3 uses 13 and 14, and the list has 15 entries.
    for (size_t k = 0; k < readersRL1.size(); ++k)
        state << readersRL1[k]->isChecked() << readersRL2[k]->isChecked();
    return state;
}

// The positions must match state(). Beyond the end value() returns an invalid QVariant, so an
// empty list clears the texts, unchecks the boxes and asks for index 0.
void SettingsPageView::setState(const QVariantList& state) {
    edtDOT_RL1->setText(state.value(0).toString());
    edtDOT_RL2->setText(state.value(1).toString());
    edtInstaller->setText(state.value(2).toString());
    edtMaster->setText(state.value(3).toString());
    cbRL1Inverted->setChecked(state.value(4).toBool());
    cbRL2Inverted->setChecked(state.value(5).toBool());
    rgUserMode->setItemIndex(state.value(6).toInt());
    for (size_t k = 0; k < readersRL1.size(); ++k) {
        readersRL1[k]->setChecked(state.value(7 + 2 * int(k)).toBool());
        readersRL2[k]->setChecked(state.value(8 + 2 * int(k)).toBool());
    }
}

// An index outside the list, -1 included, gives an empty string.
QString SettingsPageView::userModeCaption(int mode) const {
    return rgUserMode->items().value(mode);
}

QList<QWidget*> SettingsPageView::controls() const {
    QList<QWidget*> all{Label4,        Label5,        Label6,        Label7,       Label8,
                        Label9,        Label10,       Label11,       Label12,      Label13,
                        cbRL1Inverted, cbRL2Inverted, GroupBox1,     GroupBox2,    edtDOT_RL1,
                        edtDOT_RL2,    edtDOTL_RL1,   edtAlarmTimer, edtInstaller, edtMaster};
    // The eight reader boxes are added from both arrays. The hidden controls are in the list too,
    // so a caller that shows or enables all of it reaches them as well.
    for (const auto* relay : {&readersRL1, &readersRL2})
        for (TCheckBox* reader : *relay)
            all << reader;
    return all;
}

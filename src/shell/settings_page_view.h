#pragma once

#include "controller_image.h"
#include "settings_page.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <optional>

class MessageTable;
class TCheckBox;
class TGroupBox;
class TLabel;
class TOvcPictureField;
class TRadioGroup;
class TTabSheet;

// The Config page: the controller's settings on their controls, shown from an
// image and taken back as values. The controls keep the object names the
// language files and stored texts key on.
class SettingsPageView : public QObject {
    Q_OBJECT
public:
    SettingsPageView(TTabSheet* tab, const MessageTable& messages,
                     std::function<void(const QString&)> setStatus, std::function<QString()> status);

    void show(const ControllerImage& image);
    // What the controls hold; the fields are valid (see firstWrong).
    SettingsPage values() const;
    // The first field that holds what the image cannot take, and its caption.
    struct Wrong {
        TOvcPictureField* field;
        QString name;
    };
    std::optional<Wrong> firstWrong() const;
    // The editable controls' values, for undo and redo.
    QVariantList state() const;
    void setState(const QVariantList& state);
    // A user mode's caption as the page shows it.
    QString userModeCaption(int mode) const;
    // Every control a translator may change, for the program's translation hook.
    QList<QWidget*> controls() const;

private:
    static void codeKeyPress(TOvcPictureField* field, QChar& key);

    TTabSheet* TabConfig; // the page these controls are on, the main window's
    std::function<void(const QString&)> setStatus_;
    std::function<QString()> status_;
    TOvcPictureField* edtDOT_RL1;
    TOvcPictureField* edtDOT_RL2;
    TOvcPictureField* edtDOTL_RL1;
    TOvcPictureField* edtAlarmTimer;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* Label10;
    TLabel* Label11;
    TLabel* Label12;
    TLabel* Label13;
    TCheckBox* cbRL1Inverted;
    TCheckBox* cbRL2Inverted;
    TGroupBox* GroupBox1;
    TGroupBox* GroupBox2;
    // Readers 1-4 assigned to each relay: cbReader11 .. cbReader41, cbReader12 .. cbReader42.
    std::array<TCheckBox*, 4> readersRL1{};
    std::array<TCheckBox*, 4> readersRL2{};
    TRadioGroup* rgUserMode;
    TOvcPictureField* edtInstaller;
    TOvcPictureField* edtMaster;
};

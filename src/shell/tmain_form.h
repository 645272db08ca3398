/*
 * Declares a main window whose controls are public pointers, so code holding the window can reach
 * them directly, while the image and the table model are reached through image() and usersModel().
 * The settings page and the image are separate copies of the settings, with one call declared for
 * each direction between them: ImageToPage and PageToImage.
 */
#pragma once

#include "controller_image.h"

#include <QMainWindow>

class DeviceTableDelegate;
class MessagePresenter;
class MessageTable;
class TApdStatusLight;
class TBitBtn;
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TOvcMeter;
class TOvcPictureField;
class TOvcTable;
class TPageControl;
class TPanel;
class TRadioGroup;
class TSpeedButton;
class TStatusBar;
class TTabSheet;
class UsersTableModel;

// The program's working window: title strip, button column, the users and
// settings pages, progress meter and status bar. It owns the controller image.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The window keeps both references for its whole life, so the message table and the presenter
    // must outlive it.
    TMainForm(const MessageTable& messages, MessagePresenter& presenter, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Hands out the member itself and not a copy, so a change made through this reference is a
    // change to the window's own image. It must not be kept longer than the window.
    ControllerImage& image() { return image_; }
    UsersTableModel* usersModel() const { return usersModel_; }

    // Settings block -> page controls, and back.
    void ImageToPage();
    void PageToImage();

    // The New command: an empty image that may not be downloaded.
    void btnNewClick();

    // A plain flag beside image_: changing the image through image() does not change it.
    bool imageValid = false;

    // Title strip
    TPanel* Panel3;
    TLabel* Label3;
    TLabel* lblTracing;
    TLabel* lblFaxDefeat;

    // Button column
    TPanel* Panel1;
    TPanel* Panel2;
    TApdStatusLight* ledTX;
    TApdStatusLight* ledRX;
    TLabel* Label1;
    TLabel* Label2;
    TPanel* pnlLoggedIn;
    TSpeedButton* btnWaitForCall;
    TButton* btnCallback;
    TButton* btnStart;
    TButton* btnStop;
    TBitBtn* btnExit;
    TSpeedButton* btnUpload;
    TSpeedButton* btnDownload;
    TBitBtn* btnLoad;
    TBitBtn* btnSave;
    TBitBtn* btnPrint;
    TButton* btnNew;
    TSpeedButton* btnDefault;
    TLabel* lblLocaleID;

    // Pages
    TPageControl* Page;
    TTabSheet* TabUsers;
    TTabSheet* TabConfig;
    TOvcTable* DeviceTable;

    // Settings page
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
    TCheckBox* cbReader11;
    TCheckBox* cbReader21;
    TCheckBox* cbReader31;
    TCheckBox* cbReader41;
    TCheckBox* cbReader12;
    TCheckBox* cbReader22;
    TCheckBox* cbReader32;
    TCheckBox* cbReader42;
    TRadioGroup* rgUserMode;
    TOvcPictureField* edtInstaller;
    TOvcPictureField* edtMaster;

    // Bottom
    TOvcMeter* ProgressBar;
    TStatusBar* StatusBar;

private:
    void buildTitleStrip(QWidget* parent);
    void buildButtonColumn(QWidget* parent);
    void buildUsersPage();
    void buildConfigPage();
    // The key comes by reference, so the handler can change the character that its caller goes on
    // with.
    void edtInstallerKeyPress(TOvcPictureField* field, QChar& key);

    const MessageTable& messages_;
    MessagePresenter& presenter_;
    // Held by value, so it is destroyed before the QMainWindow base deletes any remaining child
    // widgets.
    ControllerImage image_;
    UsersTableModel* usersModel_ = nullptr;
    DeviceTableDelegate* deviceDelegate_ = nullptr;
};

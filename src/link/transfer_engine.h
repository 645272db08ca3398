#pragma once

#include "frame_receiver.h"

#include <QObject>
#include <array>
#include <functional>

class ControllerImage;
class LinkPort;
class MessagePresenter;
class MessageTable;
class TransferControls;

// Runs uploads, downloads and resets over the serial link, strictly stop and
// wait: one frame per timer expiry, the next a few ticks after each answer, the
// same again when no answer comes in time.
class TransferEngine : public QObject {
    Q_OBJECT
public:
    struct TransferState {
        int32_t rowIndex = 0;
        uint16_t settingsOffset = 0;
        uint16_t settingsDone = 0;
        uint16_t settingsTotal = 0;
        bool uploadSettingsPhase = false;
        bool settingsUploaded = false;
        bool downloadSettingsPhase = false;
        bool downloadFinished = false;
        bool downloadConfirmed = false;
        bool defaultArmed = false;
        bool imageValid = false;
        bool stopRequested = false;
        int32_t stopCountdown = 0;
    };

    // Ticks the poll timer is armed with.
    static constexpr int TicksAfterStart = 20;
    static constexpr int TicksReplyTimeout = 36;
    static constexpr int TicksResetTimeout = 72;
    static constexpr int TicksAfterAnswerTransfer = 5;
    static constexpr int TicksAfterAnswerIdle = 11;
    static constexpr int SettingsTotal = 145;

    using LogFunction = std::function<void(const QString&)>;

    TransferEngine(ControllerImage& image, TransferControls& controls, const MessageTable& messages,
                   MessagePresenter& presenter, LogFunction appendLog, QObject* parent = nullptr);

    // The port in use and its poll timer handle; the port may be replaced or closed.
    void setPort(LinkPort* port, int pollTimer);

    // Operator commands. Start throws AppError when the port is not open.
    void btnStartClick();
    void btnStopClick();
    void btnUploadClick();
    void btnDownloadClick();
    void Timer1Timer();

    // Serial port events.
    void ComPortTriggerTimer(int handle);
    void ComPortTriggerAvail(int count);

    TransferState state;

    // The frame sent last, kept from one tick to the next.
    struct Outgoing {
        uint8_t command = 0;
        uint16_t address = 0;
        uint8_t lengthByte = 0;
        std::array<uint8_t, 16> data{};
        int count = 0;
    };
    const Outgoing& outgoing() const { return outgoing_; }

    // Whether the controller echoes request addresses in its replies; learnt from
    // the first reply of each transfer.
    enum class Echo { Unknown, Yes, No };
    Echo addressEcho() const { return echo_; }

private:
    void PollTick();
    void FrameArrived(bool checksumOk);
    void StoreReadReply();
    void AdvanceUpload();
    bool acceptReplyAddress();
    void arm(int ticks);
    void send();

    ControllerImage& image_;
    TransferControls& controls_;
    const MessageTable& messages_;
    MessagePresenter& presenter_;
    LogFunction appendLog_;
    LinkPort* port_ = nullptr;
    int pollTimer_ = -1;
    FrameReceiver receiver_;
    Outgoing outgoing_;
    Echo echo_ = Echo::Unknown;
    bool answered_ = false; // the frame sent last has had its reply
};

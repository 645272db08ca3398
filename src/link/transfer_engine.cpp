#include "transfer_engine.h"

#include "app_error.h"
#include "controller_image.h"
#include "link_port.h"
#include "message_presenter.h"
#include "message_table.h"
#include "transfer_controls.h"

#include <algorithm>
#include <cstring>

using C = TransferControls;

TransferEngine::TransferEngine(ControllerImage& image, TransferControls& controls,
                               const MessageTable& messages, MessagePresenter& presenter,
                               LogFunction appendLog, QObject* parent)
    : QObject(parent), image_(image), controls_(controls), messages_(messages), presenter_(presenter),
      appendLog_(std::move(appendLog)) {}

void TransferEngine::setPort(LinkPort* port, int pollTimer) {
    port_ = port;
    pollTimer_ = pollTimer;
}

void TransferEngine::arm(int ticks) {
    if (!port_ || !port_->setTimerTrigger(pollTimer_, ticks, true))
        throw AppError(QStringLiteral("Port not open"));
}

void TransferEngine::btnStartClick() {
    state.stopRequested = false;
    arm(TicksAfterStart); // a closed port fails here and nothing else changes
    controls_.setEnabled(C::Start, false);
    controls_.setEnabled(C::Setup, false);
    controls_.setEnabled(C::Stop, true);
    controls_.setEnabled(C::Upload, true);
    controls_.setEnabled(C::Default, true);
    controls_.setEnabled(C::New, true);
    controls_.setEnabled(C::Download, state.imageValid);
}

void TransferEngine::btnStopClick() {
    controls_.setLinkActive(false);
    state.stopRequested = true;
    controls_.setEnabled(C::Start, true);
    controls_.setEnabled(C::Setup, true);
    controls_.setEnabled(C::Stop, false);
    controls_.setDown(C::Upload, false);
    controls_.setDown(C::Download, false);
    controls_.setEnabled(C::Default, false);
    controls_.setDown(C::Default, false);
    controls_.setEnabled(C::New, true);
    state.stopCountdown = 3;
}

void TransferEngine::Timer1Timer() {
    if (state.stopCountdown != 0) {
        --state.stopCountdown;
        if (state.stopCountdown == 0)
            state.stopRequested = false;
    }
}

void TransferEngine::btnUploadClick() {
    controls_.clearStatusText();
    state.uploadSettingsPhase = false;
    state.settingsUploaded = false;
    state.downloadSettingsPhase = false;
    state.downloadFinished = false;
    state.rowIndex = 0;
    state.settingsOffset = 0;
    state.settingsTotal = SettingsTotal;
    state.settingsDone = 0;
    echo_ = Echo::Unknown;
    controls_.setEnabled(C::Start, false);
    controls_.setEnabled(C::New, false);
    controls_.setEnabled(C::Default, false);
    controls_.setProgress(0);
    controls_.setProgressColour(C::ProgressColour::Blue);
    controls_.clearUnsavedChanges();
}

void TransferEngine::btnDownloadClick() {
    controls_.clearStatusText();
    state.downloadConfirmed = false;
    if (controls_.isEnabled(C::Start))
        return; // the link is not started
    controls_.PageToImage();
    const int answer = presenter_.ShowMessageBox(messages_.MessageText(27), messages_.MessageText(28),
                                                 MessagePresenter::StyleYesNo);
    if (answer != MessagePresenter::ResultYes) {
        controls_.setDown(C::Download, false);
        return;
    }
    state.downloadConfirmed = true;
    controls_.setEnabled(C::New, false);
    controls_.setEnabled(C::Upload, false);
    controls_.setEnabled(C::Default, false);
    state.downloadFinished = false;
    state.downloadSettingsPhase = false;
    controls_.setProgress(0);
    controls_.setProgressColour(C::ProgressColour::Red);
    state.rowIndex = 0;
    state.settingsOffset = 0;
    state.settingsTotal = SettingsTotal;
    state.settingsDone = 0;
    echo_ = Echo::Unknown;
}

void TransferEngine::ComPortTriggerTimer(int handle) {
    if (handle == pollTimer_)
        PollTick();
}

void TransferEngine::PollTick() {
    auto& s = state;
    const int chunk = std::min<int>(16, s.settingsTotal - s.settingsDone);
    auto build = [this](uint8_t command, int address, int lengthByte, const uint8_t* data, int count) {
        outgoing_.command = command;
        outgoing_.address = uint16_t(address);
        outgoing_.lengthByte = uint8_t(lengthByte);
        outgoing_.count = std::clamp(count, 0, 16);
        if (data && outgoing_.count > 0)
            std::memcpy(outgoing_.data.data(), data, size_t(outgoing_.count));
    };
    const bool upload = controls_.isDown(C::Upload);
    const bool download = controls_.isDown(C::Download) && s.downloadConfirmed;

    if (upload && s.uploadSettingsPhase) { // a
        build(LinkFrame::CommandRead, ControllerImage::SettingsAddress + s.settingsOffset, chunk, nullptr, 0);
        controls_.setProgress(s.settingsDone * 100 / s.settingsTotal);
    } else if (upload) { // b
        build(LinkFrame::CommandRead, ControllerImage::UserRecordAddress(s.rowIndex + 1),
              ControllerImage::RecordSize, nullptr, 0);
        controls_.setProgress(s.rowIndex * 100 / ControllerImage::UserCount);
    } else if (download && s.downloadSettingsPhase && s.settingsDone < s.settingsTotal) { // c
        const auto block = image_.settings();
        const int n = std::clamp(chunk, 0, int(block.size()) - int(s.settingsOffset));
        build(LinkFrame::CommandWrite, ControllerImage::SettingsAddress + s.settingsOffset, n,
              block.data() + s.settingsOffset, n);
        controls_.setProgress(s.settingsDone * 100 / s.settingsTotal);
    } else if (download && s.downloadSettingsPhase) { // d: complete; the last frame goes once more
        controls_.setDown(C::Download, false);
        controls_.setEnabled(C::New, true);
        controls_.setProgress(0);
        s.downloadFinished = true;
        appendLog_(messages_.MessageText(106));
    } else if (download) { // e
        const int row = std::clamp(s.rowIndex, 0, ControllerImage::UserCount - 1);
        build(LinkFrame::CommandWrite, ControllerImage::UserRecordAddress(s.rowIndex + 1),
              ControllerImage::RecordSize, image_.row(row).data(), ControllerImage::RecordSize);
        controls_.setProgress(s.rowIndex * 100 / ControllerImage::UserCount);
    } else if (controls_.isDown(C::Default) && s.defaultArmed) { // f
        build(LinkFrame::CommandDefault, 0, 0, nullptr, 0);
    } else {
        build(LinkFrame::CommandRead, 0, 0, nullptr, 0);
    }

    send();
    if (s.stopRequested) {
        controls_.setLinkActive(false);
        return;
    }
    arm(s.defaultArmed ? TicksResetTimeout : TicksReplyTimeout);
}

void TransferEngine::send() {
    if (!port_)
        return;
    answered_ = false;
    port_->write(EncodeFrame(outgoing_.command, outgoing_.address, outgoing_.lengthByte,
                             std::span<const uint8_t>(outgoing_.data.data(), size_t(outgoing_.count))));
}

void TransferEngine::ComPortTriggerAvail(int count) {
    for (int i = 0; i < count; ++i) {
        controls_.setTxLight(false);
        if (!port_)
            return;
        const uint8_t byte = port_->readByte();
        if (!port_->carrierDetect())
            continue;
        const FrameReceiver::Event ev = receiver_.PutByte(byte);
        if (ev.frameInProgress)
            controls_.setLinkActive(true);
        if (ev.frameComplete)
            FrameArrived(ev.checksumOk);
    }
}

bool TransferEngine::acceptReplyAddress() {
    // A reply that arrives after its request was repeated (or a duplicate) would
    // otherwise be taken as the answer to the next request. Only a controller
    // that echoes request addresses lets us tell: then one reply with the
    // request's address is taken per frame sent.
    const uint16_t address = receiver_.address();
    if (echo_ == Echo::Unknown)
        echo_ = address == outgoing_.address ? Echo::Yes : Echo::No;
    if (echo_ == Echo::No)
        return true;
    if (answered_ || address != outgoing_.address)
        return false;
    answered_ = true;
    return true;
}

void TransferEngine::FrameArrived(bool checksumOk) {
    auto& s = state;
    if (checksumOk) {
        const int length = receiver_.length();
        switch (receiver_.command()) {
        case LinkFrame::CommandDefault:
            s.defaultArmed = false;
            controls_.setDown(C::Default, false);
            break;
        case LinkFrame::CommandRead:
            // Outside an upload no data is asked for: a read reply then is a late
            // or doubled answer of the finished upload and would land on row 0.
            if (length != 0 && controls_.isDown(C::Upload) && acceptReplyAddress()) {
                StoreReadReply();
                AdvanceUpload();
            }
            break;
        case LinkFrame::CommandWrite:
            if (controls_.isDown(C::Download) && s.downloadConfirmed && !acceptReplyAddress())
                break;
            ++s.rowIndex;
            if (s.rowIndex < ControllerImage::UserCount || s.downloadFinished) {
                // the next tick writes the next row, or the download is over
            } else if (!s.downloadSettingsPhase) {
                s.downloadSettingsPhase = true;
                s.settingsOffset = 0;
                s.settingsTotal = SettingsTotal;
                s.settingsDone = 0;
                controls_.setProgress(0);
            } else if (s.settingsDone >= s.settingsTotal) {
                controls_.setDown(C::Download, false);
                controls_.setDown(C::Default, false);
                controls_.setEnabled(C::Default, true);
                controls_.setProgress(0);
                s.downloadFinished = true;
                appendLog_(messages_.MessageText(106));
            } else {
                const int chunk = std::min<int>(16, s.settingsTotal - s.settingsDone);
                s.settingsOffset = uint16_t(s.settingsOffset + chunk);
                s.settingsDone = uint16_t(s.settingsDone + chunk);
                controls_.setProgress(s.settingsDone * 100 / s.settingsTotal);
            }
            break;
        default:
            break;
        }
    }
    receiver_.Reset();
    if (s.stopRequested) {
        controls_.setLinkActive(false);
        return;
    }
    const bool transfer = controls_.isDown(C::Upload) || controls_.isDown(C::Download);
    arm(transfer ? TicksAfterAnswerTransfer : TicksAfterAnswerIdle);
}

void TransferEngine::StoreReadReply() {
    auto& s = state;
    const auto& buffer = receiver_.buffer();
    const uint8_t* data = buffer.data() + LinkFrame::HeaderSize;
    const int length = receiver_.length();
    if (s.uploadSettingsPhase) {
        // What does not fit into the settings block is dropped.
        auto block = image_.settings();
        const int room = std::max(0, int(block.size()) - int(s.settingsOffset));
        const int n = std::min({length, room, LinkFrame::MaxFrameData});
        if (n > 0)
            std::memcpy(block.data() + s.settingsOffset, data, size_t(n));
        s.settingsOffset = uint16_t(s.settingsOffset + length);
        s.settingsDone = uint16_t(s.settingsDone + length);
        if (s.settingsDone >= s.settingsTotal)
            s.settingsUploaded = true;
        return;
    }
    // Fifteen bytes whatever the length said: the data, then the checksum, then zeros.
    if (s.rowIndex >= 0 && s.rowIndex < ControllerImage::UserCount)
        std::memcpy(image_.row(s.rowIndex).data(), data, ControllerImage::RecordSize);
    ++s.rowIndex;
}

void TransferEngine::AdvanceUpload() {
    auto& s = state;
    if (s.rowIndex < ControllerImage::UserCount) {
        s.uploadSettingsPhase = false;
        return;
    }
    s.uploadSettingsPhase = true;
    if (!s.settingsUploaded)
        return;
    controls_.setDown(C::Upload, false);
    controls_.setEnabled(C::Download, true);
    controls_.setEnabled(C::Default, true);
    controls_.setEnabled(C::New, true);
    s.imageValid = true;
    controls_.setProgress(0);
    s.rowIndex = 0;
    controls_.redrawUsers();
    controls_.ImageToPage();
    appendLog_(messages_.MessageText(110));
}

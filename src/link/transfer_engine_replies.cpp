// The engine's side that listens: bytes into frames, which reply belongs to
// the request on the line, and what a late or doubled answer means.
#include "transfer_engine.h"

#include "link_port.h"

#include <algorithm>

void TransferEngine::bytesArrived(int count) {
    for (int i = 0; i < count; ++i) {
        emit byteReceived();
        if (!port_)
            return;
        const uint8_t byte = port_->readByte();
        if (!port_->carrierDetect())
            continue;
        const FrameReceiver::Event ev = receiver_.PutByte(byte);
        if (ev.frameInProgress)
            emit lineActive(true);
        if (ev.frameComplete)
            frameArrived(ev.checksumOk);
    }
}

bool TransferEngine::takesReply(const Reply& reply) {
    if (reply.command != outgoing_.command)
        return false;
    const bool transferFrame = (uploading() || downloading()) &&
                               outgoing_.command != LinkFrame::CommandDefault && outgoing_.address != 0;
    if (!transferFrame)
        return true;
    // A write's acknowledgement may carry 0, an address nobody examines: one
    // that carries the request's address shows the controller echoes, and is
    // matched by it; one that carries 0 says nothing either way.
    if (outgoing_.command == LinkFrame::CommandWrite) {
        if (echo_ == Echo::Unknown && reply.address == outgoing_.address)
            echo_ = Echo::Yes;
        if (reply.address == outgoing_.address)
            writeAckEcho_ = true;
        return echo_ != Echo::Yes || reply.address == outgoing_.address || reply.address == 0;
    }
    // Only a controller that echoes request addresses lets a reply be matched
    // by address; whether it does is learnt from the first read reply, and
    // holds for the writes after it while the link runs.
    if (echo_ == Echo::Unknown)
        echo_ = reply.address == outgoing_.address ? Echo::Yes : Echo::No;
    return echo_ == Echo::No || reply.address == outgoing_.address;
}

void TransferEngine::frameArrived(bool checksumOk) {
    auto& s = state_;
    Reply reply;
    reply.command = receiver_.command();
    reply.address = receiver_.address();
    reply.length = std::min<uint8_t>(receiver_.length(), LinkFrame::MaxFrameData);
    std::copy_n(receiver_.buffer().begin() + LinkFrame::HeaderSize, reply.length + 1, reply.data.begin());
    receiver_.Reset();

    if (!outstanding_ || quiet_) {
        // Nothing was asked: a doubled or late answer to an earlier request.
        // While waiting after a repeat such answers are expected and dropped.
        if (checksumOk && !quiet_)
            lateReply(reply);
        return;
    }
    if (checksumOk && !takesReply(reply))
        return; // not the answer to this request; it may still come
    outstanding_ = false;
    silentMs_ = 0;
    // The time this line takes to answer, from requests that went once.
    if (checksumOk && sentOnce_ && port_) {
        if (reply.command == LinkFrame::CommandRead)
            readReplies_.sample(port_->nowMs() - sentAtMs_);
        else if (reply.command == LinkFrame::CommandWrite && writeAckEcho_)
            writeReplies_.sample(port_->nowMs() - sentAtMs_);
    }
    if (noAnswerSaid_) {
        noAnswerSaid_ = false;
        emit statusChanged(QString());
    }
    // A read reply must carry what was asked for; anything else is repeated
    // like a damaged frame.
    const bool usable =
        checksumOk && (reply.command != LinkFrame::CommandRead || reply.length == outgoing_.lengthByte);
    bool waitForLate = false;
    if (usable) {
        waitForLate = timedOut_ && echo_ != Echo::Yes;
        timedOut_ = false;
        act(reply);
    }
    if (s.stopRequested || !running_) {
        emit lineActive(false);
        return;
    }
    const bool transfer = transferRunning();
    if (waitForLate && transfer) {
        quiet_ = true;
        arm(TicksQuietAfterRepeat);
        return;
    }
    armAfterAnswer(transfer);
}

void TransferEngine::lateReply(const Reply& reply) {
    if (!canAskAgain_ || reply.command != lastTaken_.command)
        return;
    const bool sameData =
        reply.command == LinkFrame::CommandRead && reply.length == lastTaken_.length &&
        std::equal(reply.data.begin(), reply.data.begin() + reply.length, lastTaken_.data.begin());
    if (sameData)
        return; // a doubled answer, or the same data whoever it was for
    canAskAgain_ = false;
    const bool stillRunning = uploading() || (downloading() && state_.downloadConfirmed);
    if (!stillRunning) {
        // Too late to ask again: the operator must know the image may be wrong.
        if (!lateUnresolved_) {
            lateUnresolved_ = true;
            say(Msg::LateAnswers);
            log(Msg::LateAnswers);
        }
        return;
    }
    // The answer taken last may have been a late one for the request before it:
    // go back one request and ask again once the line is quiet.
    auto& s = state_;
    const TransferState& b = beforeLast_;
    s.rowIndex = b.rowIndex;
    s.settingsOffset = b.settingsOffset;
    s.settingsDone = b.settingsDone;
    s.settingsTotal = b.settingsTotal;
    s.uploadSettingsPhase = b.uploadSettingsPhase;
    s.settingsUploaded = b.settingsUploaded;
    s.downloadSettingsPhase = b.downloadSettingsPhase;
    s.downloadFinished = b.downloadFinished;
    if (outstanding_ || s.stopRequested || !running_)
        return; // the request now on the line is repeated after its own reply
    quiet_ = true;
    arm(TicksQuietAfterRepeat);
}

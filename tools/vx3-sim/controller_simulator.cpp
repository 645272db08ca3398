/*
 * Plays the controller's end of the link: request bytes go in, reply frames come out, and `memory`
 * carries the state between them. receive() collects bytes in pending_, cuts out the complete
 * frames and passes them to handle(), which reads or changes `memory`, builds the answer with
 * reply() and then applies the faults to it. Random choices are drawn from rng_, so the same seed
 * with the same settings and input repeats the same faults. Nothing here waits: delays are
 * returned with the replies for the caller to honour.
 */
#include "controller_simulator.h"

#include "controller_image.h"
#include "link_frame.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

ControllerSimulator::ControllerSimulator(quint32 seed) : rng_(seed) {
    resetToDefaults();
}

// Replaces the memory only. Faults, counters, the log, unread input and the busy time carry on,
// which matters because a reset frame also ends up here.
void ControllerSimulator::resetToDefaults() {
    // Factory state: the same records and settings the PC's empty image holds.
    memory.fill(0);
    const ControllerImage blank;
    // Slots count from 1 in the address calculation but rows count from 0, so slot 1 is filled
    // from row 0.
    for (int slot = 1; slot <= ControllerImage::UserCount; ++slot) {
        const auto row = blank.row(slot - 1);
        std::copy_n(row.begin(), ControllerImage::RecordSize,
                    memory.begin() + ControllerImage::UserRecordAddress(slot));
    }
    const auto settings = blank.settings();
    std::copy(settings.begin(), settings.end(), memory.begin() + ControllerImage::SettingsAddress);
}

void ControllerSimulator::loadDemoUsers() {
    resetToDefaults();
    struct Demo {
        int slot;
        uint8_t rights;
        const char* code;
        uint8_t deviceType;
        uint32_t device;
    };
    const Demo demo[] = {{1, 3, "1234", 1, 0x00A1B2C3}, {2, 1, "2580", 0, 0},
                         {3, 2, "", 2, 0x0047F00D},     {4, 3, "909090", 1, 0x00C0FFEE},
                         {7, 1, "4711", 2, 0x00BEEF01}, {12, 3, "13579", 0, 0}};
    for (const Demo& d : demo) {
        uint8_t* r = memory.data() + ControllerImage::UserRecordAddress(d.slot);
        r[ControllerImage::UserValid] = ControllerImage::ValidMarker;
        r[ControllerImage::DoorRights] = d.rights;
        // Digits are stored as values, one per byte, not as characters: "1234" becomes 1, 2, 3, 4.
        // Bytes after the last digit keep the blank record's content, as does the whole code when
        // the string is empty (slot 3).
        for (int i = 0; d.code[i]; ++i)
            r[ControllerImage::UserCode + i] = uint8_t(d.code[i] - '0');
        // Type 0 stands for a user without a device; the device fields then stay as in the blank
        // record.
        if (d.deviceType) {
            r[ControllerImage::DeviceValid] = ControllerImage::ValidMarker;
            r[ControllerImage::DeviceType] = d.deviceType;
            r[ControllerImage::DeviceCode] = 0x01;
            // Four bytes, highest first: 0x00A1B2C3 is stored as 00 A1 B2 C3 behind the leading
            // 01.
            for (int i = 0; i < 4; ++i)
                r[ControllerImage::DeviceCode + 1 + i] = uint8_t(d.device >> (24 - 8 * i));
        }
    }
    uint8_t* s = memory.data() + ControllerImage::SettingsAddress;
    s[ControllerImage::DoorOpenTimeRL1] = 5;
    s[ControllerImage::DoorOpenTimeRL2] = 8;
    s[ControllerImage::Rl2Inverted] = 1;
    s[ControllerImage::ProxReadersRL1] = 0x03;
    s[ControllerImage::ProxReadersRL2] = 0x0C;
    s[ControllerImage::UserMode] = 2;
    const uint8_t installer[] = {4, 3, 2, 1};
    std::copy(std::begin(installer), std::end(installer), s + ControllerImage::InstallerCode);
}

bool ControllerSimulator::chance(double p) {
    // A fault that is switched off draws no random number, so it does not shift the sequence the
    // other faults see. generateDouble() stays below 1, so a probability of 1 always hits.
    return p > 0 && rng_.generateDouble() < p;
}

QByteArray ControllerSimulator::reply(uint8_t command, uint16_t address, const QByteArray& data) const {
    // Turning echoAddress off zeroes the address in read and write replies alike; turning
    // ackAddress off does so for writes only.
    const bool echo = faults.echoAddress && (faults.ackAddress || command != LinkFrame::CommandWrite);
    const uint16_t echoed = echo ? address : 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    return EncodeFrame(command, echoed, uint8_t(data.size()),
                       std::span<const uint8_t>(bytes, size_t(data.size())));
}

std::vector<ControllerSimulator::Reply> ControllerSimulator::receive(const QByteArray& bytes, qint64 nowMs) {
    nowMs_ = nowMs;
    std::vector<Reply> out;
    // An incomplete frame stays in pending_ until a later call brings the rest, so one call may
    // yield no reply or several.
    pending_.append(bytes);
    qsizetype at = 0;
    for (;;) {
        // Skip anything that cannot start a frame.
        while (at < pending_.size() && !LinkFrame::isCommand(uint8_t(pending_[at]))) {
            ++at;
            ++counters.garbageBytes;
        }
        // The length is the fourth byte, after the command and two address bytes; the size of the
        // frame is unknown until it is there.
        if (pending_.size() - at < 4)
            break;
        const uint8_t command = uint8_t(pending_[at]);
        const uint8_t length = uint8_t(pending_[at + 3]);
        // Read requests and resets carry no data, whatever their length byte says.
        const int dataCount = command == LinkFrame::CommandWrite ? length : 0;
        if (dataCount > LinkFrame::MaxFrameData) {
            ++at;
            ++counters.garbageBytes;
            continue;
        }
        // Four header bytes and one checksum byte surround the data: a read request takes 5 bytes,
        // a write of 8 data bytes takes 13.
        const int size = dataCount + 5;
        if (pending_.size() - at < size)
            break;
        const QByteArray frame = pending_.mid(at, size);
        // An intact frame sums to 0 with its own checksum byte included. On a mismatch just one
        // byte is given up, because a real frame may begin inside the rejected stretch.
        if (FrameChecksum(reinterpret_cast<const uint8_t*>(frame.constData()), uint16_t(size)) != 0) {
            ++at; // resynchronise on the next byte
            ++counters.garbageBytes;
            continue;
        }
        at += size;
        // The address comes high byte first: 1D FB is 7675, the last valid one. `length` keeps the
        // raw byte, since for a read it says how many bytes to return.
        Frame f{command, uint16_t(uint8_t(frame[1]) << 8 | uint8_t(frame[2])), length,
                frame.mid(4, dataCount)};
        ++counters.frames;
        if (recordFrames)
            log.push_back(f);
        handle(f, out);
    }
    pending_.remove(0, at);
    return out;
}

void ControllerSimulator::handle(const Frame& frame, std::vector<Reply>& out) {
    // A refused frame is already in counters.frames and, if recording, in the log, but it counts
    // as neither read nor write and leaves the memory alone.
    if (nowMs_ < busyUntilMs_) {
        ++counters.refused; // still storing the last write
        return;
    }
    QByteArray bytes;
    switch (frame.command) {
    case LinkFrame::CommandRead: {
        frame.length == 0 ? ++counters.polls : ++counters.reads;
        QByteArray data;
        for (int i = 0; i < frame.length; ++i) {
            const int a = frame.address + i;
            // Addresses past the end read as 0: four bytes from 7674 give two stored bytes and two
            // zeros.
            data.append(char(a < MemorySize ? memory[size_t(a)] : 0));
        }
        bytes = reply(LinkFrame::CommandRead, frame.address, data);
        break;
    }
    case LinkFrame::CommandWrite: {
        ++counters.writes;
        // With a reply delay of 20 and a write time of 50, a write arriving at 1000 blocks frames
        // until 1070; one at 1069 is refused, one at 1070 is handled. Lost writes take the same
        // time.
        if (timing.writeTimeMs > 0)
            busyUntilMs_ = nowMs_ + timing.replyDelayMs + timing.writeTimeMs;
        // Works once and then disarms itself. The address is unsigned, so -1 can never match.
        const bool lostOnce = frame.address == faults.loseFirstWriteAt;
        if (lostOnce)
            faults.loseFirstWriteAt = -1;
        if (lostOnce || chance(faults.loseWrite)) {
            ++counters.lostWrites;
            bytes = reply(LinkFrame::CommandWrite, frame.address, {});
            break;
        }
        for (int i = 0; i < frame.data.size(); ++i) {
            const int a = frame.address + i;
            if (a < MemorySize)
                memory[size_t(a)] = uint8_t(frame.data[i]);
        }
        bytes = reply(LinkFrame::CommandWrite, frame.address, {});
        break;
    }
    case LinkFrame::CommandDefault:
        ++counters.resets;
        resetToDefaults();
        bytes = reply(LinkFrame::CommandDefault, 0, {});
        break;
    default:
        return;
    }

    // Faults come after the command has been carried out, so a dropped reply can belong to a write
    // that did change the memory.
    if (chance(faults.drop)) {
        ++counters.dropped;
        return;
    }
    if (chance(faults.corrupt)) {
        // Alter one byte after the header: a single changed byte always fails the XOR check.
        ++counters.corrupted;
        const int i = LinkFrame::HeaderSize + int(rng_.bounded(bytes.size() - LinkFrame::HeaderSize));
        // The XOR value lies between 1 and 255, never 0, so the byte is sure to change.
        bytes[i] = char(uint8_t(bytes[i]) ^ uint8_t(1 + rng_.bounded(255)));
    }
    if (chance(faults.stray)) {
        ++counters.strays;
        QByteArray noise;
        const int n = 1 + int(rng_.bounded(4));
        while (noise.size() < n) {
            const uint8_t b = uint8_t(rng_.bounded(256));
            if (!LinkFrame::isCommand(b))
                noise.append(char(b));
        }
        bytes.prepend(noise);
    }
    Reply r{bytes, timing.replyDelayMs};
    if (chance(faults.delay)) {
        ++counters.delayed;
        r.delayMs += faults.delayMs;
    }
    out.push_back(r);
    // The copy is taken last, so it carries the same corruption, noise and delay as the first.
    if (chance(faults.duplicate)) {
        ++counters.duplicated;
        out.push_back(r);
    }
}

bool ControllerSimulator::loadMemory(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Asking for one byte more than needed exposes a file that is too long without reading all of
    // it. The memory is untouched unless the size fits.
    const QByteArray data = file.read(MemorySize + 1);
    if (data.size() != MemorySize) {
        if (error)
            *error = QStringLiteral("a memory file holds exactly %1 bytes").arg(MemorySize);
        return false;
    }
    std::copy(data.cbegin(), data.cend(), memory.begin());
    return true;
}

bool ControllerSimulator::saveMemory(const QString& path, QString* error) const {
    // QSaveFile replaces the target only on commit(), so a failed save leaves the previous memory
    // file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(memory.data()), MemorySize) != MemorySize ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// A simulated controller: a configuration memory for addresses 0-7675 that
// answers read, write and reset frames with the echoed command byte. Faults can
// be injected into its replies. Timing is the server's business.
class ControllerSimulator {
public:
    static constexpr int MemorySize = 7676;

    struct Faults {
        double drop = 0;      // reply never sent
        double corrupt = 0;   // one data or checksum byte altered (the checksum always fails)
        double delay = 0;     // reply held back by delayMs
        double duplicate = 0; // reply sent twice
        double stray = 0;     // line noise (never a command byte) before the reply
        bool echoAddress = true;
        int delayMs = 2500;
        double loseWrite = 0;      // a write acknowledged but not kept
        int loseFirstWriteAt = -1; // the first write to this address is acknowledged but not kept
        bool ackAddress = true;    // a write's acknowledgement carries its address, else 0
    };

    // How long a real controller takes: every reply leaves replyDelayMs after
    // its request, and after acknowledging a write the controller spends
    // writeTimeMs storing it. A frame that arrives while it is still busy is
    // refused: it gets no answer.
    struct Timing {
        int replyDelayMs = 0;
        int writeTimeMs = 0;
    };

    struct Reply {
        QByteArray bytes;
        int delayMs = 0;
    };

    struct Frame { // a frame received from the PC
        uint8_t command;
        uint16_t address;
        uint8_t length;
        QByteArray data;
    };

    struct Counters {
        int frames = 0;
        int reads = 0;
        int writes = 0;
        int resets = 0;
        int polls = 0;
        int dropped = 0;
        int corrupted = 0;
        int delayed = 0;
        int duplicated = 0;
        int strays = 0;
        int garbageBytes = 0;
        int refused = 0;
        int lostWrites = 0;
    };

    explicit ControllerSimulator(quint32 seed = 1);

    // Bytes from the PC in; replies out, in order. `nowMs` is when they arrived,
    // on the caller's clock; only the timing model looks at it.
    std::vector<Reply> receive(const QByteArray& bytes, qint64 nowMs = 0);

    void resetToDefaults();
    // A few enrolled users, tags and radio keys, so a first upload shows something.
    void loadDemoUsers();
    bool loadMemory(const QString& path, QString* error = nullptr);
    bool saveMemory(const QString& path, QString* error = nullptr) const;

    std::array<uint8_t, MemorySize> memory{};
    Faults faults;
    Timing timing;
    Counters counters;
    std::vector<Frame> log; // every frame received, when recordFrames is set
    bool recordFrames = false;

private:
    void handle(const Frame& frame, std::vector<Reply>& out);
    QByteArray reply(uint8_t command, uint16_t address, const QByteArray& data) const;
    bool chance(double p);

    QByteArray pending_;
    QRandomGenerator rng_;
    qint64 nowMs_ = 0;
    qint64 busyUntilMs_ = 0;
};

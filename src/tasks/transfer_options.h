#pragma once

class TextStore;

// The options of transfers and backups, kept in REGFILE.INI under [Settings]:
// VerifyAfterWriting and FastTransfers (0 or 1, switched from the Setup menu),
// FastTransferGap (milliseconds between an answer and the next request when
// fast) and BackupsKept (how many backups of uploads are kept).
struct TransferOptions {
    static constexpr int DefaultFastGapMs = 20;
    static constexpr int MaxFastGapMs = 275; // the standard pacing; more would not be faster
    static constexpr int DefaultBackupsKept = 50;
    static constexpr int MaxBackupsKept = 10000;

    bool verifyAfterWriting = false;
    bool fastTransfers = false;
    int fastGapMs = DefaultFastGapMs;
    int backupsKept = DefaultBackupsKept;

    // Values out of range or unreadable are taken as their defaults.
    static TransferOptions read(TextStore& regFile);
    // Writes the two switches at once. Throws FileError when the file cannot be written.
    void writeSwitches(TextStore& regFile) const;

    // The gap the engine is given: negative for the standard pacing.
    int answerGapMs() const { return fastTransfers ? fastGapMs : -1; }
};

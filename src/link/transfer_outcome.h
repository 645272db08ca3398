#pragma once

#include "image_comparison.h"

#include <QString>
#include <vector>

// How a transfer of the engine ended, as a value: what a caller acts on
// without reading the words the link showed.
struct TransferOutcome {
    enum class Kind {
        Done,         // read, written (and verified when asked), or reset
        Stopped,      // ended before its end: `done` of `total`
        NoAnswer,     // the controller stopped answering and the caller gave up
        DeviceGone,   // the port's device went away and did not come back in time
        Differs,      // the read-back after writing differs: `differences`
        WrittenAgain, // the differing slots were written again and now match
    };
    // What ran.
    enum class Transfer { Read, Compare, Verify, Write, Rewrite, Reset };

    Kind kind = Kind::Done;
    Transfer transfer = Transfer::Read;
    int done = 0;  // rows read or slots written when it ended early
    int total = 0; // of how many
    std::vector<ImageDifference> differences;

    static TransferOutcome of(Kind kind, Transfer transfer, int done = 0, int total = 0) {
        TransferOutcome outcome;
        outcome.kind = kind;
        outcome.transfer = transfer;
        outcome.done = done;
        outcome.total = total;
        return outcome;
    }
};

// A question the engine needs answered before it goes on; the caller shows it
// and says yes or no.
struct TransferQuestion {
    enum class Kind { Write, WriteIncomplete, Reset };
    Kind kind = Kind::Write;
    QString text;
    QString detail; // where the write goes and what is written; empty for a reset
};

#pragma once

class TransferEngine;

// The Default button: pressed, it asks and then has the controller reset
// itself to its defaults; let up, it takes back a reset not yet answered.
class DefaultCommand {
public:
    explicit DefaultCommand(TransferEngine& engine) : engine_(engine) {}

    void run(bool down);

private:
    TransferEngine& engine_; // the window's engine, deleted after its commands
};

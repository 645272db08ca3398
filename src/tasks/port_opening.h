#pragma once

#include <QString>

class LinkPort;
class MessageTable;

// Opening a controller's port under the program's rules, for the window and the
// command line alike: the line at 38400 8N1 behind the device's lock, and when
// another program holds the device or this account may not open it, that in
// the operator's words, naming the port as "COM4 (/dev/ttyUSB0)".
struct PortOpening {
    enum class Result { Opened, Refused, NotOpened };

    Result result = Result::NotOpened;
    QString refusal; // for Refused

    static PortOpening open(LinkPort& port, int portNumber, const MessageTable& messages);
    bool opened() const { return result == Result::Opened; }
};

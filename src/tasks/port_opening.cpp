/*
 * Turns one attempt to open a numbered port into one of three results: opened, refused with words
 * for the operator, or not opened and without words.
 */
#include "port_opening.h"

#include "link_port.h"

PortOpening PortOpening::open(LinkPort& port, int portNumber, const MessageTable& messages) {
    if (port.isPortAvailable(portNumber) && port.openLine(portNumber))
        return {Result::Opened, {}};
    // Asked only after the attempt failed. A failure of kind None has nothing to say, so the
    // caller gets NotOpened with an empty refusal.
    LinkPort::OpenFailure failure = port.openFailure();
    if (failure.kind == LinkPort::OpenFailure::None)
        return {Result::NotOpened, {}};
    failure.device = QStringLiteral("COM%1 (%2)").arg(portNumber).arg(failure.device);
    return {Result::Refused, failure.text(messages)};
}

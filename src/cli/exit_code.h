#pragma once

// What vx3-cli ends with; the README and --help list the same.
enum class ExitCode : int {
    Success = 0,
    Differences = 1,  // compare found differences
    BadUse = 2,       // an unknown command or option, a missing argument
    LoginRefused = 3, // no password, a wrong one, or an unreadable login list
    PermissionMissing = 4,
    NoAnswer = 5,        // the controller did not answer, or its device went away
    BadFile = 6,         // a file that cannot be read, is damaged or is not the site's
    PortUnavailable = 7, // no port configured, no device, or in use by another VX3 program
    Failed = 8,          // anything else: a file that cannot be written, a stopped transfer
    VerifyFailed = 9,    // after writing, the controller holds other values
};

#pragma once

#include <QString>

// The site's configuration-file key: empty while no encryption code is set,
// otherwise the code's hash as four upper-case hexadecimal digits.
struct FileKey {
    QString text;
    bool isProtected = false;
};

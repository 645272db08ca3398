#pragma once

#include <QByteArray>

// RFC 1951 streams without a zlib or gzip wrapper.
class RawDeflate {
public:
    enum class Status {
        Complete,  // the stream ended; bytes after its end are ignored
        Truncated, // the input ran out before the end of the stream
        Corrupt,   // the input is not a valid stream
        TooLarge,  // the stream would produce more than the allowed size
    };

    struct Inflated {
        Status status = Status::Corrupt;
        QByteArray data; // what was decoded before the stream ended or failed
    };

    static QByteArray deflate(const QByteArray& data, int level = -1);
    // Never produces more than maxOutput bytes.
    static Inflated inflate(const QByteArray& stream, qsizetype maxOutput);
};

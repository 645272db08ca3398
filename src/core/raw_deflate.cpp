/*
 * Compresses and expands raw deflate data in memory through zlib; both directions use window bits
 * of -15, so the streams carry no zlib header or checksum. Compression runs in one call and throws
 * on failure, while expansion reports its outcome as a status beside the bytes it decoded. The
 * caller's limit caps how many bytes expansion returns.
 */
#include "raw_deflate.h"

#include <algorithm>
#include <stdexcept>
#include <zlib.h>

QByteArray RawDeflate::deflate(const QByteArray& data, int level) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    QByteArray out;
    // deflateBound needs the initialised stream; room for the worst case lets a single Z_FINISH
    // call reach Z_STREAM_END.
    out.resize(qsizetype(deflateBound(&zs, uLong(data.size()))));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    const int rc = ::deflate(&zs, Z_FINISH);
    const qsizetype written = qsizetype(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    out.truncate(written);
    return out;
}

RawDeflate::Inflated RawDeflate::inflate(const QByteArray& stream, qsizetype maxOutput) {
    Inflated result;
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK)
        return result;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    zs.avail_in = uInt(stream.size());

    // Grow the output in steps, never past maxOutput + 1 so an oversize stream is seen.
    const qsizetype limit = maxOutput + 1;
    // With a 100-byte stream and maxOutput 10000, capacity goes 4096, 8192, 10001.
    qsizetype capacity = std::min<qsizetype>(limit, std::max<qsizetype>(4096, stream.size() * 4));
    result.data.resize(capacity);
    int rc = Z_OK;
    for (;;) {
        // The resize below can move the buffer, so the pointer is rebuilt from total_out on each
        // pass.
        zs.next_out = reinterpret_cast<Bytef*>(result.data.data() + zs.total_out);
        zs.avail_out = uInt(capacity - qsizetype(zs.total_out));
        rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR))
            break;
        if (zs.avail_out != 0)
            break; // all input used and the stream has not ended
        if (capacity >= limit)
            break; // output full at the limit: too large
        capacity = std::min(limit, capacity * 2);
        result.data.resize(capacity);
    }
    const qsizetype produced = qsizetype(zs.total_out);
    inflateEnd(&zs);
    result.data.truncate(std::min(produced, maxOutput));
    // Size is tested before rc: a stream that ends properly at maxOutput + 1 bytes is still
    // TooLarge.
    if (produced > maxOutput)
        result.status = Status::TooLarge;
    else if (rc == Z_STREAM_END)
        result.status = Status::Complete;
    else if (rc == Z_OK || rc == Z_BUF_ERROR)
        result.status = Status::Truncated;
    else
        result.status = Status::Corrupt;
    return result;
}

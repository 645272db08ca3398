/*
 * Writes a configuration as one payload that is deflated, reversed and committed to the target
 * file in a single step. Reading undoes this in the opposite order, then checks format word, key
 * length and key text before it hands over the remaining bytes. Those bytes still have to go
 * through ExtractImage to become an image. Both directions also dump the plain payload into the
 * program folder while the marker file exists.
 */
#include "config_file.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "controller_image.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "raw_deflate.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

QByteArray ConfigFile::ReverseBytes(const QByteArray& source) {
    QByteArray out(source.size(), Qt::Uninitialized);
    std::reverse_copy(source.cbegin(), source.cend(), out.begin());
    return out;
}

// Bytes 0-1 hold the format word, bytes 2-5 the key length, both little-endian; key and image
// follow. Format word 513 with a 3-byte key starts 01 02 03 00 00 00.
QByteArray ConfigFile::buildPayload(const QByteArray& keyText, const QByteArray& image, uint16_t formatWord) {
    QByteArray payload;
    payload.reserve(6 + keyText.size() + image.size());
    char word[2];
    qToLittleEndian<quint16>(formatWord, word);
    payload.append(word, 2);
    char length[4];
    qToLittleEndian<qint32>(qint32(keyText.size()), length);
    payload.append(length, 4);
    payload.append(keyText);
    payload.append(image);
    return payload;
}

// The name is appended without a separator, so programFolder_ must already end in one. A directory
// called debug does not count.
bool ConfigFile::debugMarker() const {
    const QFileInfo marker(programFolder_ + QStringLiteral("debug"));
    return marker.exists() && marker.isFile();
}

void ConfigFile::dump(const char* name, const QByteArray& payload) const {
    // Dumps are for developers: a failure to write one is not reported.
    QFile file(programFolder_ + QString::fromLatin1(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(payload);
}

void ConfigFile::WriteConfigFile(const QString& fileName, const QString& keyText, const QByteArray& image,
                                 uint16_t formatWord) const {
    // The data goes to a temporary file that replaces the target only in commit(); an exception
    // before that leaves the target alone.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray payload = buildPayload(AnsiCodec::site().encode(keyText), image, formatWord);
    if (debugMarker())
        dump("CFGO.dmp", payload);
    const QByteArray stored = ReverseBytes(RawDeflate::deflate(payload));
    if (file.write(stored) != stored.size() || !file.commit())
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

uint16_t ConfigFile::ReadConfigFile(const QString& fileName, const QString& expectedKeyText,
                                    QByteArray& destination, MessagePresenter& presenter,
                                    const MessageTable& messages) const {
    // Cleared before anything can fail, so no bytes of an earlier read survive a refusal or an
    // exception.
    destination.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // The stream starts at the file's end. A valid stream is never much longer than
    // its payload (stored blocks cost 5 bytes per 64 KiB), so only that much is read.
    const qint64 bound = MaxPayload * 2 + 1024;
    const qint64 size = file.size();
    // With MaxPayload at 47,910 the bound is 96,844 bytes, so a file of 100,000 bytes is read from
    // offset 3,156.
    if (size > bound)
        file.seek(size - bound);
    const QByteArray stored = file.read(bound);
    file.close();

    // After the reversal the stream comes first, and extra bytes from the front of the file land
    // behind its end, where inflate ignores them. A payload above MaxPayload also ends up as
    // Undecodable.
    const RawDeflate::Inflated inflated = RawDeflate::inflate(ReverseBytes(stored), MaxPayload);
    if (inflated.status != RawDeflate::Status::Complete) {
        presenter.ShowMessageBox(messages.MessageText(Msg::InvalidFileFormat),
                                 messages.MessageText(Msg::ErrorCaption), MessagePresenter::StyleOk);
        return Undecodable;
    }
    const QByteArray& payload = inflated.data;
    if (debugMarker())
        dump("CFGI.dmp", payload);

    if (payload.size() < 2)
        return Refused;
    const uint16_t word = qFromLittleEndian<quint16>(payload.constData());
    if (word != FormatWord && word != OldFormatWord)
        return Refused;
    if (payload.size() < 6)
        return Refused;
    const qint32 length = qFromLittleEndian<qint32>(payload.constData() + 2);
    if (length > MaxKeyLength)
        return Refused;
    // The length is signed: a negative one counts as no key, and one beyond the payload is cut to
    // what is there. A length of 200 in a 50-byte payload gives 44 key bytes and an empty
    // destination. The size check above keeps the upper limit from going below zero.
    const qsizetype keyBytes = std::clamp<qsizetype>(length, 0, payload.size() - 6);
    QByteArray stored_key = payload.mid(6, keyBytes);
    // Only the text compared ends at the zero; keyBytes keeps the full field width, because the
    // image starts after the whole field.
    const qsizetype zero = stored_key.indexOf('\0');
    if (zero >= 0)
        stored_key.truncate(zero);
    const QString storedKey = AnsiCodec::site().decode(stored_key);
    if (!storedKey.isEmpty() && storedKey != expectedKeyText)
        return Refused;
    destination = payload.mid(6 + keyBytes);
    return word;
}

void ConfigFile::ExtractImage(const QByteArray& stream, ControllerImage& image) {
    qsizetype at = 0;
    if (stream.size() >= 4 && stream.startsWith("ZNH"))
        at = 4;
    // Rows come first, then settings. A stream of 47,600 bytes fills all rows and 100 settings
    // bytes; the other 45 keep what the image held before, so the caller decides what they are.
    const qsizetype rows = std::min<qsizetype>(ControllerImage::SettingsOffset, stream.size() - at);
    if (rows > 0)
        std::memcpy(image.bytes().data(), stream.constData() + at, size_t(rows));
    at += std::max<qsizetype>(rows, 0);
    const qsizetype settings = std::min<qsizetype>(ControllerImage::SettingsSize, stream.size() - at);
    if (settings > 0)
        std::memcpy(image.settings().data(), stream.constData() + at, size_t(settings));
}

#pragma once

#include "file_key.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class ControllerImage;
class MessagePresenter;
class MessageTable;

// Configuration files (.CYV): a payload of format word, key text and image,
// raw-deflated and stored with its bytes reversed.
class ConfigFile {
public:
    static constexpr uint16_t FormatWord = 513;
    static constexpr uint16_t OldFormatWord = 257;
    static constexpr uint16_t Refused = 0;
    static constexpr uint16_t Undecodable = 65535;
    static constexpr int MaxKeyLength = 255;
    // The largest payload that can be valid: word, length, key, the old "ZNH" block, image.
    static constexpr qsizetype MaxPayload = 2 + 4 + MaxKeyLength + 4 + 47645;

    // The folder where a file named "debug" switches the payload dumps on.
    explicit ConfigFile(const QString& programFolder) : programFolder_(programFolder) {}

    static QByteArray ReverseBytes(const QByteArray& source);
    static QByteArray buildPayload(const QByteArray& keyText, const QByteArray& image, uint16_t formatWord);

    // Writes the whole file or nothing: an existing file stays as it was when
    // writing fails. Throws FileError when the file cannot be written.
    void WriteConfigFile(const QString& fileName, const QString& keyText, const QByteArray& image,
                         uint16_t formatWord) const;

    // The format word of an accepted file with `destination` holding every
    // payload byte after the key text; Refused; or Undecodable after the
    // "Invalid File Format" box. Throws FileError when the file cannot be opened.
    uint16_t ReadConfigFile(const QString& fileName, const QString& expectedKeyText, QByteArray& destination,
                            MessagePresenter& presenter, const MessageTable& messages) const;

    // Fills the image from what ReadConfigFile returned: an old "ZNH" block is
    // skipped; a short stream fills only what it holds.
    static void ExtractImage(const QByteArray& stream, ControllerImage& image);

private:
    bool debugMarker() const;
    void dump(const char* name, const QByteArray& payload) const;

    QString programFolder_;
};

// A whole configuration file, as Load reads it, into the image.
#include "../support/recording_presenter.h"
#include "config_file.h"
#include "controller_image.h"
#include "fuzz_input_file.h"
#include "message_presenter.h"
#include "message_table.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MessageTable messages;
    RecordingPresenter quiet;
    const QString path = writeFuzzInput(QStringLiteral("site.CYV"), data, size);
    // Left over from an earlier read: a refused file must not leave it behind.
    QByteArray stream(64, '\x5A');
    const uint16_t result =
        ConfigFile(QDir::tempPath() + u'/').ReadConfigFile(path, QString(), stream, quiet, messages);
    FUZZ_CHECK(result == ConfigFile::FormatWord || result == ConfigFile::OldFormatWord ||
               result == ConfigFile::Refused || result == ConfigFile::Undecodable);
    if (result == ConfigFile::FormatWord || result == ConfigFile::OldFormatWord) {
        FUZZ_CHECK(stream.size() <= ConfigFile::MaxPayload);
        ControllerImage image;
        ConfigFile::ExtractImage(stream, image);
        FUZZ_CHECK(image.toByteArray().size() == ControllerImage::Size);
    } else {
        FUZZ_CHECK(stream.isEmpty()); // nothing of a refused file reaches the image
    }
    return 0;
}

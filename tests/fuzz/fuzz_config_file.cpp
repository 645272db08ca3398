// A whole configuration file, as Load reads it, into the image.
#include "../support/recording_presenter.h"
#include "config_file.h"
#include "controller_image.h"
#include "fuzz_check.h"
#include "message_presenter.h"
#include "message_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const MessageTable messages;
    RecordingPresenter quiet;
    static const QString path =
        QDir::tempPath() + QStringLiteral("/vx3-fuzz-%1.CYV").arg(QCoreApplication::applicationPid());
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    ControllerImage image;
    image.ResetImage();
    const QByteArray before = image.toByteArray();
    QByteArray stream;
    const uint16_t result =
        ConfigFile(QDir::tempPath() + u'/').ReadConfigFile(path, QString(), stream, quiet, messages);
    FUZZ_CHECK(result == ConfigFile::FormatWord || result == ConfigFile::OldFormatWord ||
               result == ConfigFile::Refused || result == ConfigFile::Undecodable);
    if (result == ConfigFile::FormatWord || result == ConfigFile::OldFormatWord) {
        FUZZ_CHECK(stream.size() <= ConfigFile::MaxPayload);
        ConfigFile::ExtractImage(stream, image);
        FUZZ_CHECK(image.toByteArray().size() == ControllerImage::Size);
    } else {
        FUZZ_CHECK(stream.isEmpty() || result != ConfigFile::Undecodable);
        FUZZ_CHECK(image.toByteArray() == before); // a refused file changes nothing
    }
    return 0;
}

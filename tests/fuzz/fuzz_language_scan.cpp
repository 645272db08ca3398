// The header of a file the language scan finds: whatever it holds, the menu
// gets an identifier, a name and a code it can name files with.
#include "fuzz_check.h"
#include "ini_file.h"
#include "language_header.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path =
        QDir::tempPath() + QStringLiteral("/vx3-fuzz-%1-XYZ.INI").arg(QCoreApplication::applicationPid());
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const LanguageHeader h = LanguageHeader::read(IniFile(path), QStringLiteral("XYZ"));
    if (h.LCID != 0) {
        FUZZ_CHECK(!h.Short.isEmpty());
        FUZZ_CHECK(h.Short[0].isLetter() || h.Short[0] == u'_');
        FUZZ_CHECK(!h.Long.contains(u'\n') && !h.Short.contains(u'\n'));
    } else {
        FUZZ_CHECK(h.Long.isEmpty() && h.Short.isEmpty());
    }
    return 0;
}

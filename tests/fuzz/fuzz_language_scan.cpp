// The header of a file the language scan finds: whatever it holds, the menu
// gets an identifier, a name and a code it can name files with.
#include "fuzz_input_file.h"
#include "ini_file.h"
#include "language_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = writeFuzzInput(QStringLiteral("XYZ.INI"), data, size);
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

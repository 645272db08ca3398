#include "language_header.h"

#include "ansi_codec.h"
#include "ini_file.h"
#include "language_table.h"

LanguageHeader LanguageHeader::read(const IniFile& ini, const QString& baseName) {
    LanguageHeader h;
    h.LCID = ini.readInteger("LANGUAGE", "LCID", 0);
    if (h.LCID == 0)
        return h;
    const AnsiCodec codec(LanguageTable::codePageForLcid(h.LCID));
    h.Long = codec.decode(ini.readValue("LANGUAGE", "Long"));
    h.Short = codec.decode(ini.readValue("LANGUAGE", "Short"));
    // Without a usable code the menu item could not name the files; the file names them.
    if (h.Short.isEmpty() || !(h.Short[0].isLetter() || h.Short[0] == u'_'))
        h.Short = baseName.toUpper();
    return h;
}

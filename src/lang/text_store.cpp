/*
 * Puts text conversion around one IniFile: names and values are encoded on the way in, and values
 * are decoded on the way out. The codec belongs to the loaded file, so setFileName() and reload()
 * both take it anew after the lines are read.
 */
#include "text_store.h"

#include "language_table.h"

#include <QFileInfo>

TextStore::TextStore(QString programFolder, const QString& designName)
    : programFolder_(std::move(programFolder)) {
    setFileName(designName);
}

// Backslashes are turned first so that QFileInfo sees them as separators on every platform. With
// the folder "/p", "old\DEU" becomes "/p/DEU.INI".
QString TextStore::resolve(const QString& programFolder, const QString& name) {
    QString base = name;
    base.replace(u'\\', u'/');
    base = QFileInfo(base).fileName();
    if (!base.contains(u'.'))
        base += QStringLiteral(".INI");
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + base;
}

int TextStore::codePageOf(const IniFile& ini) {
    return LanguageTable::codePageForLcid(ini.readInteger("LANGUAGE", "LCID", 0));
}

void TextStore::setFileName(const QString& name) {
    // The former IniFile goes with its unsaved edits, and references got from ini() end with it.
    ini_ = std::make_unique<IniFile>(resolve(programFolder_, name));
    codec_ = AnsiCodec(codePageOf(*ini_));
}

void TextStore::reload() {
    ini_->reload();
    codec_ = AnsiCodec(codePageOf(*ini_));
}

QString TextStore::readString(const QString& section, const QString& key, const QString& fallback) const {
    // Asked first, so a key with an empty value gives an empty text and the fallback never passes
    // through the codec.
    if (!ini_->hasKey(bytes(section), bytes(key)))
        return fallback;
    return codec_.decode(ini_->readValue(bytes(section), bytes(key)));
}

bool TextStore::hasKey(const QString& section, const QString& key) const {
    return ini_->hasKey(bytes(section), bytes(key));
}

void TextStore::writeString(const QString& section, const QString& key, const QString& value) {
    ini_->writeValue(bytes(section), bytes(key), bytes(value));
}

void TextStore::eraseKey(const QString& section, const QString& key) {
    ini_->eraseKey(bytes(section), bytes(key));
}

void TextStore::eraseSection(const QString& section) {
    ini_->eraseSection(bytes(section));
}

#pragma once

#include "ansi_codec.h"
#include "ini_file.h"

#include <memory>

// One INI-file store of the text stores. Its file always lies in the program
// folder: a directory part of the name is dropped and a name without a dot
// gets ".INI". Texts are converted at the edge with the code page of the
// language named in the file's own [LANGUAGE] header (1252 without one), so a
// file written on a system with another code page still reads right.
class TextStore {
public:
    TextStore(QString programFolder, const QString& designName);

    // Points the store at another file: close, set the name, open.
    void setFileName(const QString& name);
    QString fileName() const { return ini_->fileName(); }
    static QString resolve(const QString& programFolder, const QString& name);
    const QString& programFolder() const { return programFolder_; }

    // Rereads the file, so that what another writer put there is seen, and
    // takes the code page from its header.
    void reload();

    const AnsiCodec& codec() const { return codec_; }

    IniFile& ini() { return *ini_; }
    const IniFile& ini() const { return *ini_; }

    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    bool hasKey(const QString& section, const QString& key) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void eraseSection(const QString& section);
    void eraseKey(const QString& section, const QString& key);
    void save() const { ini_->save(); }

    // The code page for a file's texts, from its [LANGUAGE] LCID.
    static int codePageOf(const IniFile& ini);

private:
    QByteArray bytes(const QString& text) const { return codec_.encode(text); }

    QString programFolder_;
    std::unique_ptr<IniFile> ini_;
    AnsiCodec codec_;
};

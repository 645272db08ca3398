#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Converts between the program's Unicode strings and the 8-bit Windows code-page
// bytes that every stored text (image descriptions, log, INI files) is kept in.
class AnsiCodec {
public:
    explicit AnsiCodec(int codePage = 1252);

    int codePage() const { return codePage_; }

    // Characters the code page cannot hold become '?'.
    QByteArray encode(const QString& text) const;
    // Whether the code page defines this character (one byte). A byte that the
    // code page leaves undefined decodes to a stand-in that encode() writes back
    // as it was, but that canEncode() refuses.
    bool canEncode(QChar c) const;
    bool canEncode(const QString& text) const;
    QString decode(const QByteArray& bytes) const;
    QString decode(const char* bytes, qsizetype length) const;

    // Code pages that iconv knows under "WINDOWS-<n>".
    static bool isSupported(int codePage);

    // Code page 1252, for texts that are not the site's (language files choose their own).
    static const AnsiCodec& standard();

    // The site's code page: every 8-bit text that is not a language file
    // (descriptions, the log and its export, login names, the file key, debug lines).
    static const AnsiCodec& site();
    // Set once at start-up, before any such text is read or written.
    static void setSiteCodePage(int codePage);
    // The single-byte code page the operating system would give a program of this
    // locale ("ru_RU.UTF-8" -> 1251); 1252 for anything else.
    static int codePageForLocale(const QString& localeName);
    // The locale that 8-bit text follows here: LC_ALL, else LC_CTYPE, else LANG.
    static QString environmentLocale();
    // The single-byte code pages a site can choose.
    static bool isSiteCodePage(int codePage);
    static QList<int> siteCodePages();

private:
    int codePage_;
};

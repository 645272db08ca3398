#pragma once

#include <QByteArray>
#include <QString>

// Converts between the program's Unicode strings and the 8-bit Windows code-page
// bytes that every stored text (image descriptions, log, INI files) is kept in.
class AnsiCodec {
public:
    explicit AnsiCodec(int codePage = 1252);

    int codePage() const { return codePage_; }

    // Characters the code page cannot hold become '?'.
    QByteArray encode(const QString& text) const;
    QString decode(const QByteArray& bytes) const;
    QString decode(const char* bytes, qsizetype length) const;

    // Code pages that iconv knows under "WINDOWS-<n>".
    static bool isSupported(int codePage);

    // The code page used where no language has chosen another.
    static const AnsiCodec& standard();

private:
    int codePage_;
};

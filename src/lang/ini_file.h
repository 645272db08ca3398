#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An INI file as the Windows private-profile functions see it: section and key
// names compare without regard to ASCII letter case, blanks around names and
// values are ignored, a value in matching quotes loses them, the first matching
// section and key win, ';' starts a comment line. Bytes are 8-bit and kept as
// they are. Writing changes only the line concerned; everything else, comments
// and order included, stays.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    const QString& fileName() const { return fileName_; }
    // Rereads the file; a missing file is an empty one.
    void reload();
    // Writes the whole file through a temporary copy. Throws FileError on failure.
    void save() const;

    bool sectionExists(const QByteArray& section) const;
    QList<QByteArray> sections() const;
    QList<QByteArray> keys(const QByteArray& section) const;
    QByteArray readValue(const QByteArray& section, const QByteArray& key,
                         const QByteArray& fallback = {}) const;
    bool hasKey(const QByteArray& section, const QByteArray& key) const;
    int readInteger(const QByteArray& section, const QByteArray& key, int fallback) const;

    // Replaces the first match in place, or adds "key=value" at the end of the
    // section, or the section at the end of the file. Call save() to write.
    void writeValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);
    void eraseSection(const QByteArray& section);
    // Removes every line of `key` in the section, so no later duplicate takes its place.
    void eraseKey(const QByteArray& section, const QByteArray& key);

    // Raw lines, without line ends.
    const QList<QByteArray>& lines() const { return lines_; }

private:
    struct SectionRange {
        qsizetype header = -1; // line of "[name]"
        qsizetype end = -1;    // first line after the section
    };
    SectionRange findSection(const QByteArray& section) const;
    qsizetype findKey(const SectionRange& range, const QByteArray& key) const;

    QString fileName_;
    QList<QByteArray> lines_;
};

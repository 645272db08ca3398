#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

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
    // Where the first section of each name and the first line of each of its keys
    // stand, by upper-case name. The captions and hints are read key by key at
    // every start, so a scan per lookup made the start quadratic in the file.
    struct Index {
        QHash<QByteArray, SectionRange> sections;
        QHash<QByteArray, QHash<QByteArray, qsizetype>> keys;
    };
    const Index& index() const;
    SectionRange findSection(const QByteArray& section) const;
    qsizetype findKey(const QByteArray& section, const QByteArray& key) const;
    // A line put in at `at`: what stood there and after it moves one down.
    void lineInserted(qsizetype at);

    QString fileName_;
    QList<QByteArray> lines_;
    mutable std::optional<Index> index_; // made on demand; dropped when lines come or go otherwise
};

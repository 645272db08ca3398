/*
 * Keeps an INI file in memory as raw lines and answers lookups through an index of line numbers.
 * index() scans the lines once, on the first lookup, and findSection() and findKey() then go by
 * upper-case name. Edits change lines_ and must either move the stored numbers with lineInserted()
 * or drop the index, or later lookups land on wrong lines. Nothing reaches the disk before save(),
 * and reload() throws unsaved edits away.
 */
#include "ini_file.h"

#include "app_error.h"
#include "text_lines.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray trimBlanks(const QByteArray& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Names compare without regard to ASCII letter case only.
QByteArray upperName(const QByteArray& name) {
    // Bytes above 127 pass unchanged, so two names that differ in the case of an accented letter
    // are two names.
    QByteArray upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return upper;
}

// The name of a section header line, or nothing.
bool sectionName(const QByteArray& line, QByteArray* name) {
    const QByteArray t = trimBlanks(line);
    if (!t.startsWith('['))
        return false;
    // The first ']' ends the name: "[A] x" names "A" and the rest is ignored. A line that opens
    // with '[' but has no ']' is no header and stays part of the section above it.
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return false;
    *name = trimBlanks(t.mid(1, close - 1));
    return true;
}

// Key and value of a "key=value" line (comments and lines without '=' are none).
bool keyValue(const QByteArray& line, QByteArray* key, QByteArray* value) {
    const QByteArray t = trimBlanks(line);
    if (t.isEmpty() || t.startsWith(';'))
        return false;
    // The first '=' divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return false;
    *key = trimBlanks(t.left(eq));
    if (value)
        *value = trimBlanks(t.mid(eq + 1));
    return true;
}

} // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName) {
    reload();
}

void IniFile::reload() {
    // Cleared before the open, so a file that cannot be opened leaves no lines and no index of the
    // former content.
    lines_.clear();
    index_.reset();
    QFile file(fileName_);
    if (file.open(QIODevice::ReadOnly))
        lines_ = splitTextLines(file.readAll());
}

void IniFile::save() const {
    QByteArray text;
    for (const QByteArray& line : lines_) {
        text += line;
        text += "\r\n";
    }
    // The tests stop at the first failure, so commit() runs only after a full write and the file
    // on disk keeps its old content otherwise.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw FileError(QStringLiteral("%1: %2").arg(fileName_, file.errorString()));
}

const IniFile::Index& IniFile::index() const {
    if (index_)
        return *index_;
    Index& ix = index_.emplace();
    QByteArray name, key;
    // Null before the first header and inside a repeated section, so keys found there are not
    // indexed.
    QHash<QByteArray, qsizetype>* keys = nullptr; // of the first section of its name, while in it
    SectionRange* open = nullptr;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        if (sectionName(lines_[i], &name)) {
            // The running section is closed before the insert below, because a growing hash may
            // move its entries and leave this pointer dangling. For the lines "[A]", "x=1", "[B]"
            // the ranges become A 0 to 2 and B 2 to 3.
            if (open)
                open->end = i;
            open = nullptr;
            keys = nullptr;
            const QByteArray upper = upperName(name);
            if (!ix.sections.contains(upper)) {
                open = &ix.sections.insert(upper, SectionRange{i, -1}).value();
                keys = &ix.keys[upper];
            }
            continue;
        }
        if (keys && keyValue(lines_[i], &key, nullptr)) {
            const QByteArray upperKey = upperName(key);
            if (!keys->contains(upperKey)) // the first of a name wins
                keys->insert(upperKey, i);
        }
    }
    if (open)
        open->end = lines_.size();
    return ix;
}

// An unknown name gives the default range, whose header is -1; callers test that before they use
// the end.
IniFile::SectionRange IniFile::findSection(const QByteArray& section) const {
    return index().sections.value(upperName(trimBlanks(section)));
}

qsizetype IniFile::findKey(const QByteArray& section, const QByteArray& key) const {
    const Index& ix = index();
    const auto keys = ix.keys.constFind(upperName(trimBlanks(section)));
    return keys == ix.keys.cend() ? -1 : keys->value(upperName(trimBlanks(key)), -1);
}

// Keeps the index in step without a new scan. With a line put in at 3, a section from 0 to 3 now
// ends at 4 and a header at 3 moves to 4. The end counts as moved when it equals `at`, since the
// new line belongs to the section before it.
void IniFile::lineInserted(qsizetype at) {
    if (!index_)
        return;
    for (SectionRange& range : index_->sections) {
        if (range.header >= at)
            ++range.header;
        if (range.end >= at)
            ++range.end;
    }
    for (QHash<QByteArray, qsizetype>& keys : index_->keys)
        for (qsizetype& line : keys)
            if (line >= at)
                ++line;
}

bool IniFile::sectionExists(const QByteArray& section) const {
    return findSection(section).header >= 0;
}

// Read from the lines, not the index, so a repeated section is listed each time, in the file's
// spelling and order.
QList<QByteArray> IniFile::sections() const {
    QList<QByteArray> out;
    QByteArray name;
    for (const QByteArray& line : lines_)
        if (sectionName(line, &name))
            out.append(name);
    return out;
}

QList<QByteArray> IniFile::keys(const QByteArray& section) const {
    QList<QByteArray> out;
    const SectionRange range = findSection(section);
    if (range.header < 0)
        return out;
    QByteArray k;
    for (qsizetype i = range.header + 1; i < range.end; ++i)
        if (keyValue(lines_[i], &k, nullptr))
            out.append(k);
    return out;
}

bool IniFile::hasKey(const QByteArray& section, const QByteArray& key) const {
    return findKey(section, key) >= 0;
}

QByteArray IniFile::readValue(const QByteArray& section, const QByteArray& key,
                              const QByteArray& fallback) const {
    const qsizetype line = findKey(section, key);
    if (line < 0)
        return fallback;
    QByteArray k;
    QByteArray value;
    keyValue(lines_[line], &k, &value);
    // One matching pair is taken off, and blanks inside it stay. The size test keeps a lone quote
    // character from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

int IniFile::readInteger(const QByteArray& section, const QByteArray& key, int fallback) const {
    if (!hasKey(section, key))
        return fallback;
    // Like the platform: leading digits count, anything else reads as 0.
    const QByteArray v = readValue(section, key);
    qsizetype n = 0;
    if (n < v.size() && (v[n] == '-' || v[n] == '+'))
        ++n;
    while (n < v.size() && v[n] >= '0' && v[n] <= '9')
        ++n;
    // A number beyond the range of int fails the conversion and gives 0, as an empty value does.
    // The fallback serves a missing key alone.
    bool ok = false;
    const int value = v.left(n).toInt(&ok);
    return ok ? value : 0;
}

void IniFile::writeValue(const QByteArray& section, const QByteArray& key, const QByteArray& value) {
    const QByteArray entry = trimBlanks(key) + '=' + value;
    SectionRange range = findSection(section);
    if (range.header < 0) {
        lines_.append('[' + trimBlanks(section) + ']');
        lines_.append(entry);
        index_.reset();
        return;
    }
    const qsizetype line = findKey(section, key);
    if (line >= 0) {
        // A value that reads the same already stands: the line keeps its own spelling.
        QByteArray k, current;
        if (keyValue(lines_[line], &k, &current) && current == trimBlanks(value))
            return;
        // Replacing a line moves no other, so the index stays valid as it is.
        lines_[line] = entry;
        return;
    }
    // After the last non-blank line of the section.
    qsizetype at = range.end;
    // Blank lines that part two sections stay below the new entry. With the header at 4, a key at
    // 5, a blank at 6 and the end at 7, the entry goes in at 6. The bound keeps it below the
    // header even when the section holds only blanks.
    while (at > range.header + 1 && trimBlanks(lines_[at - 1]).isEmpty())
        --at;
    lines_.insert(at, entry);
    lineInserted(at);
    // Indexed as a scan would read the line back.
    QByteArray written;
    QHash<QByteArray, qsizetype>& keys = index_->keys[upperName(trimBlanks(section))];
    // A key given as "a=b" reads back as "a"; if the section has an "a" already, that earlier line
    // stays the indexed one.
    if (keyValue(entry, &written, nullptr) && !keys.contains(upperName(written)))
        keys.insert(upperName(written), at);
}

void IniFile::eraseKey(const QByteArray& section, const QByteArray& key) {
    for (;;) {
        const qsizetype line = findKey(section, key);
        if (line < 0)
            return;
        lines_.remove(line);
        // Dropped after each removal, so the next findKey() scans anew and finds the next
        // duplicate.
        index_.reset();
    }
}

// Takes out the first section of the name with its comments and blank lines. A later section of
// the same name is then the one lookups find.
void IniFile::eraseSection(const QByteArray& section) {
    const SectionRange range = findSection(section);
    if (range.header < 0)
        return;
    lines_.remove(range.header, range.end - range.header);
    index_.reset();
}

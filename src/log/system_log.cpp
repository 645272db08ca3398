#include "system_log.h"

#include "ansi_codec.h"
#include "app_error.h"
#include "message_ids.h"
#include "message_presenter.h"
#include "message_table.h"
#include "raw_deflate.h"
#include "text_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

constexpr QFile::Permissions kReadOnly =
    QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kReadWrite = kReadOnly | QFile::WriteOwner | QFile::WriteUser;

// The locale's long time format, without the time zone Qt adds to it.
QString longTimeFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    format.replace(zone, QString());
    return format.trimmed();
}

} // namespace

SystemLog::SystemLog(const MessageTable& messages, MessagePresenter& presenter, const AnsiCodec& codec,
                     Clock clock, const QLocale& locale)
    : messages_(messages), presenter_(presenter), codec_(codec), clock_(std::move(clock)),
      dateFormat_(locale.dateFormat(QLocale::ShortFormat)), timeFormat_(longTimeFormat(locale)),
      locale_(locale) {}

QString SystemLog::formatLine(const QDateTime& when, const QString& text) const {
    return locale_.toString(when.date(), dateFormat_) + u' ' + locale_.toString(when.time(), timeFormat_) +
           QStringLiteral(" - ") + text;
}

QString SystemLog::joinLines(const QStringList& lines) {
    qsizetype total = 0;
    for (const QString& line : lines)
        total += line.size() + 2;
    QString text;
    text.reserve(total);
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

void SystemLog::LoadLog(QStringList& lines) const {
    lines.clear();
    QFile file(path_);
    if (!file.exists()) {
        // A missing log is created empty.
        if (file.open(QIODevice::WriteOnly))
            file.close();
        return;
    }
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray stream = file.readAll();
    file.close();
    if (stream.isEmpty())
        return;
    // Whatever was decoded before an error stays; trailing bytes after the stream are ignored.
    const RawDeflate::Inflated inflated = RawDeflate::inflate(stream, MaxLoadBytes);
    for (const QByteArray& line : splitTextLines(inflated.data))
        lines.append(codec_.decode(line));
}

std::optional<QString> SystemLog::keepDamaged() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray stream = file.readAll();
    file.close();
    if (stream.isEmpty())
        return std::nullopt;
    const RawDeflate::Status status = RawDeflate::inflate(stream, MaxLoadBytes).status;
    if (status == RawDeflate::Status::Complete)
        return std::nullopt;
    // Another program's text, a cut or a damaged stream: kept whole beside the
    // log under a dated name, never decoded into lines or thrown away.
    const QFileInfo info(path_);
    const QString stamp = clock_().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString keptName = info.completeBaseName() + u'-' + stamp + u'.' + info.suffix();
    for (int n = 2; QFileInfo::exists(info.dir().filePath(keptName)); ++n)
        keptName = info.completeBaseName() + u'-' + stamp + u'-' + QString::number(n) + u'.' + info.suffix();
    QFile moved(path_);
    if (!moved.rename(info.dir().filePath(keptName)))
        throw FileError(path_ + QStringLiteral(": ") + moved.errorString());
    const Msg::Id why = status == RawDeflate::Status::Truncated  ? Msg::LogCutShort
                        : status == RawDeflate::Status::TooLarge ? Msg::LogTooLarge
                                                                 : Msg::LogNotCompressed;
    const QString said =
        messages_.MessageText(Msg::LogKeptAside, {info.fileName(), messages_.MessageText(why), keptName});
    presenter_.ShowMessageBox(said, messages_.MessageText(Msg::WarningCaption),
                              MessagePresenter::StyleWarning);
    return said;
}

bool SystemLog::unchangedSinceOurWrite() const {
    if (writtenSize_ < 0 || path_ != writtenPath_)
        return false;
    const QFileInfo info(path_);
    return info.exists() && info.size() == writtenSize_ && info.lastModified() == writtenTime_ &&
           info.fileTime(QFileDevice::FileMetadataChangeTime) == writtenChange_;
}

QString SystemLog::heldText(const LogText& line) {
    if (codec_.canEncode(line.text))
        return line.text;
    keptInEnglish_ = true;
    const QString english = line.inEnglish();
    if (codec_.canEncode(english))
        return english;
    // A name typed in a script the code page lacks: spelled out, never "?".
    QString out;
    for (qsizetype i = 0; i < english.size(); ++i) {
        const QChar c = english.at(i);
        if (codec_.canEncode(c) || c == u'\r' || c == u'\n') {
            out += c;
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < english.size() && english.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, english.at(++i));
        out += QStringLiteral("<U+%1>").arg(
            QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0'));
    }
    return out;
}

void SystemLog::AppendLog(const LogText& given) {
    const QString text = heldText(given);
    softLimit_ = LimitChars;
    hardLimit_ = LimitChars;
    // The window and the command line may append at the same moment: one at a
    // time, each on top of what the other wrote. A lock left by a process that
    // died is taken over.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        throw FileError(path_ + QStringLiteral(": ") + messages_.MessageText(Msg::LogBusy));
    if (!unchangedSinceOurWrite()) {
        if (const std::optional<QString> kept = keepDamaged()) {
            // The new log begins by naming where the old one went.
            lines_.clear();
            text_.clear();
            for (const QByteArray& line : splitTextLines(codec_.encode(formatLine(clock_(), *kept))))
                text_ += line + "\r\n";
            for (const QByteArray& line : splitTextLines(text_))
                lines_.append(codec_.decode(line));
        } else {
            LoadLog(lines_);
            text_ = codec_.encode(joinLines(lines_));
        }
        // A run of a single append (the command line) measures what it found,
        // or a log written only by such runs would grow without end.
        if (measuresFirstAppend_)
            logLength_ = text_.size();
    }
    // A line with a line break in it reads back as several lines: keep it so here too.
    const QList<QByteArray> added = splitTextLines(codec_.encode(formatLine(clock_(), text)));
    QByteArray head;
    for (const QByteArray& line : added)
        head += line + "\r\n";
    for (auto it = added.crbegin(); it != added.crend(); ++it)
        lines_.prepend(codec_.decode(*it));
    text_.prepend(head);

    if (logLength_ < softLimit_) {
        approaching_ = false;
    } else {
        approaching_ = true;
        if (logLength_ >= hardLimit_ && lines_.size() > 1) {
            lines_.removeLast(); // at most the one oldest line per append
            const qsizetype end = text_.lastIndexOf("\r\n", text_.size() - 3);
            text_.truncate(end < 0 ? 0 : end + 2);
        }
    }

    // Until this write has succeeded, the next append reads the file again.
    writtenSize_ = -1;
    QFile::setPermissions(path_, kReadWrite);
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(path_ + QStringLiteral(": ") + file.errorString());
    const QByteArray stream = RawDeflate::deflate(text_);
    if (file.write(stream) != stream.size() || !file.commit())
        throw FileError(path_ + QStringLiteral(": ") + file.errorString());

    logLength_ = text_.size(); // one byte per character
    QFile::setPermissions(path_, kReadOnly);
    const QFileInfo written(path_);
    writtenPath_ = path_;
    writtenSize_ = written.size();
    writtenTime_ = written.lastModified();
    writtenChange_ = written.fileTime(QFileDevice::FileMetadataChangeTime);

    if (approaching_ && !warned_) {
        warned_ = true;
        presenter_.ShowMessageBox(messages_.MessageText(Msg::LogApproachingLimit),
                                  messages_.MessageText(Msg::WarningCaption), MessagePresenter::StyleWarning);
    }
}

QByteArray SystemLog::exportText(const QStringList& lines, const AnsiCodec& codec) {
    QByteArray text;
    for (const QString& line : lines)
        text += codec.encode(line) + "\r\n";
    return text;
}

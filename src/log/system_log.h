#pragma once

#include "log_text.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <functional>
#include <optional>

class AnsiCodec;
class MessagePresenter;
class MessageTable;

// The compressed audit log: one raw deflate stream of CR LF lines, newest first,
// read-only between writes. Every append rewrites the whole file; it reads the
// file first only when someone else has changed it since our own last write.
class SystemLog {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr qsizetype LimitChars = 2024000;
    // Inflating stops here; a larger stream is damaged and loads what fits.
    static constexpr qsizetype MaxLoadBytes = 8 * LimitChars;
    // How long an append waits for another program's append to end.
    static constexpr int LockWaitMs = 30000;

    SystemLog(const MessageTable& messages, MessagePresenter& presenter, const AnsiCodec& codec,
              Clock clock = &QDateTime::currentDateTime, const QLocale& locale = QLocale::system());

    void setPath(const QString& path) { path_ = path; }
    const QString& path() const { return path_; }

    // Replaces `lines` with the log's lines; a missing file is created empty,
    // a damaged one yields what could be decoded.
    void LoadLog(QStringList& lines) const;
    // Adds one time-stamped line as the first line and rewrites the file. A
    // damaged or foreign file is kept aside first, and said once.
    // Throws FileError when the file cannot be written.
    // A line the site's code page cannot hold is written in English.
    void AppendLog(const LogText& line);
    // Some line of this run was written in English for want of its letters.
    bool keptInEnglish() const { return keptInEnglish_; }

    // The first append of a run counts the length it reads from the file
    // instead of 0, so it trims and warns as the window does from its second.
    void setMeasuresFirstAppend(bool on) { measuresFirstAppend_ = on; }

    QString formatLine(const QDateTime& when, const QString& text) const;

    // The window's list: after every append it holds exactly the file's text.
    const QStringList& lines() const { return lines_; }

    qsizetype LogLength() const { return logLength_; }
    bool approaching() const { return approaching_; }
    qsizetype logSoftLimit() const { return softLimit_; }
    qsizetype logHardLimit() const { return hardLimit_; }

    static QString joinLines(const QStringList& lines);
    // The lines as an exported log file holds them: code-page bytes, CR LF after each.
    static QByteArray exportText(const QStringList& lines, const AnsiCodec& codec);

private:
    const MessageTable& messages_; // the owner's table, declared before the log
    MessagePresenter& presenter_;  // the owner's box or console, declared before the log
    const AnsiCodec& codec_;       // a code page kept for the whole run
    Clock clock_;
    QString dateFormat_;
    QString timeFormat_;
    QLocale locale_;
    QString path_;
    QStringList lines_;
    // The file's text as we last wrote it, and how the file looked then.
    QByteArray text_;
    QString writtenPath_;
    qint64 writtenSize_ = -1;
    QDateTime writtenTime_;
    QDateTime writtenChange_;
    bool unchangedSinceOurWrite() const;
    // A log that is not one whole stream of ours is moved aside and said; the
    // words for the new log's first line, or nothing when the log is sound.
    std::optional<QString> keepDamaged();
    qsizetype logLength_ = 0;
    bool keptInEnglish_ = false;
    QString heldText(const LogText& line);
    qsizetype softLimit_ = LimitChars;
    qsizetype hardLimit_ = LimitChars;
    bool approaching_ = false;
    bool warned_ = false;
    bool measuresFirstAppend_ = false;
};

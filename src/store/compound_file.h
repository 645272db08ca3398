#pragma once

#include "app_error.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct sqlite3;

// A store problem the caller did not expect: a missing directory or inner
// file, a file that is no store, a failed write.
class StoreError : public AppError {
public:
    using AppError::AppError;
};

// One host file holding a tree of directories with named inner files, kept in
// an SQLite database so every change is one transaction: a crash leaves the
// store as it was before or after it, never half.
class CompoundFile {
public:
    // Creates a new store whose root directory is named after the volume label,
    // lets `fill` add its first contents, and only then puts it in place under
    // `fileName`: a creation cut short leaves no file there, never a half-made one.
    static CompoundFile Create(const QString& fileName, const QString& volumeLabel, int blockSize,
                               const std::function<void(CompoundFile&)>& fill = {});
    // True for a file that holds nothing of a store yet: empty, or a database
    // without tables (what a creation cut short by an older build left).
    static bool holdsNothing(const QString& fileName);
    // Opens an existing store; throws StoreError when the file is not one.
    static CompoundFile Open(const QString& fileName);

    CompoundFile(CompoundFile&& other) noexcept;
    CompoundFile& operator=(CompoundFile&& other) noexcept;
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;
    ~CompoundFile();

    QString volumeLabel() const;
    // "\NAME\SUB": later names are resolved there. A path that does not exist is an error.
    void SetCurrentDirectory(const QString& path);
    QByteArray OpenFile(const QString& name) const;
    void DeleteFile(const QString& name);
    void AddFile(const QString& name, const QByteArray& data);
    bool fileExists(const QString& name) const;

    // Runs `work` as one transaction: all of its changes land, or none.
    void transaction(const std::function<void()>& work);

private:
    explicit CompoundFile(sqlite3* db, QString fileName);
    void exec(const char* sql) const;
    [[noreturn]] void fail(const QString& what) const;

    sqlite3* db_ = nullptr;
    QString fileName_;
    qint64 currentDirectory_ = 0;
};

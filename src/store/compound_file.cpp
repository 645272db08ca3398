/*
 * Keeps a tree of directories and the files in them inside one SQLite database, whose connection
 * each CompoundFile object owns. Create builds a new store under a temporary name and renames it
 * into place, then hands over to Open, which accepts only a file carrying the format mark.
 * SetCurrentDirectory picks the directory that the file calls work in, so it comes before them.
 * Most failures leave as a StoreError naming the store, and transaction() makes several calls
 * stand or fall together.
 */
#include "compound_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <sqlite3.h>

namespace {

constexpr const char* kMagic = "VX3 compound file 1";

// A prepared statement that finalises itself.
class Statement {
public:
    // A failed prepare leaves stmt_ null. Binding to null only returns an error code and
    // finalising it does nothing, so callers may bind first and test the statement just before
    // step().
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    void bind(int i, qint64 v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, const QString& s) {
        const QByteArray u = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; u is gone when this returns,
        // before the statement runs.
        sqlite3_bind_text(stmt_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, const QByteArray& b) {
        sqlite3_bind_blob(stmt_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    int step() { return sqlite3_step(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

// Takes over the connection: the destructor closes it.
CompoundFile::CompoundFile(sqlite3* db, QString fileName) : db_(db), fileName_(std::move(fileName)) {}

CompoundFile::CompoundFile(CompoundFile&& other) noexcept
    : db_(other.db_), fileName_(std::move(other.fileName_)), currentDirectory_(other.currentDirectory_) {
    // Exactly one object may close the connection, so the source gives it up.
    other.db_ = nullptr;
}

CompoundFile& CompoundFile::operator=(CompoundFile&& other) noexcept {
    // Without this test, assigning an object to itself would close the connection it goes on
    // using.
    if (this != &other) {
        if (db_)
            sqlite3_close(db_);
        db_ = other.db_;
        fileName_ = std::move(other.fileName_);
        currentDirectory_ = other.currentDirectory_;
        other.db_ = nullptr;
    }
    return *this;
}

CompoundFile::~CompoundFile() {
    if (db_)
        sqlite3_close(db_);
}

// Never returns. Callers rely on that and read result columns straight after a check that ends in
// fail().
void CompoundFile::fail(const QString& what) const {
    throw StoreError(QStringLiteral("%1: %2").arg(fileName_, what));
}

void CompoundFile::exec(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before being freed, and freed before
        // fail() throws.
        const QString text = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        fail(text);
    }
}

namespace {

sqlite3* openDatabase(const QString& fileName, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails: it holds the error text and
        // still has to be closed. A null handle means there was no memory for one.
        const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        throw StoreError(QStringLiteral("%1: %2").arg(fileName, text));
    }
    return db;
}

} // namespace

CompoundFile CompoundFile::Create(const QString& fileName, const QString& volumeLabel, int blockSize,
                                  const std::function<void(CompoundFile&)>& fill) {
    if (QFileInfo::exists(fileName))
        throw StoreError(QStringLiteral("%1: the file exists already").arg(fileName));
    // Built beside its final place, so the rename below cannot cross file systems.
    const QFileInfo target(fileName);
    // For "site.db" the working files are named like ".site.db.new-a1B2c3"; the search below also
    // matches their "-journal" companions.
    const QString pattern = QStringLiteral(".") + target.fileName() + QStringLiteral(".new-");
    // What a creation cut short left; one still running was touched a moment ago.
    const QDir folder = target.absoluteDir();
    for (const QFileInfo& left : folder.entryInfoList({pattern + u'*'}, QDir::Files | QDir::Hidden))
        if (left.lastModified().secsTo(QDateTime::currentDateTime()) > 60)
            QFile::remove(left.absoluteFilePath());
    QString building;
    {
        // Creating the file reserves its name. It must outlive this object, hence no auto-removal,
        // and the block closes it before SQLite opens it. SQLite takes an empty file for a new
        // database, so no create flag is needed.
        QTemporaryFile reserve(folder.filePath(pattern + QStringLiteral("XXXXXX")));
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw StoreError(QStringLiteral("%1: %2").arg(fileName, reserve.errorString()));
        building = reserve.fileName();
    }
    const auto discard = [&building] {
        QFile::remove(building);
        QFile::remove(building + QStringLiteral("-journal"));
    };
    try {
        {
            CompoundFile store(openDatabase(building, SQLITE_OPEN_READWRITE), building);
            store.transaction([&] {
                // UNIQUE(parent, name) lets a path lead to one directory at most, and the key of
                // files makes a second file of the same name in a directory fail.
                store.exec(
                    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
                    "CREATE TABLE directories(id INTEGER PRIMARY KEY, parent INTEGER, name TEXT NOT NULL,"
                    " UNIQUE(parent, name));"
                    "CREATE TABLE files(directory INTEGER NOT NULL, name TEXT NOT NULL, data BLOB NOT NULL,"
                    " PRIMARY KEY(directory, name));");
                Statement meta(store.db_,
                               "INSERT INTO meta(key, value) VALUES ('format', ?1), ('blockSize', ?2)");
                meta.bind(1, QString::fromLatin1(kMagic));
                meta.bind(2, qint64(blockSize));
                if (meta.step() != SQLITE_DONE)
                    store.fail(QString::fromUtf8(sqlite3_errmsg(store.db_)));
                // The root has id 1 under parent 0 and bears the volume label, so every path
                // starts with the label.
                Statement root(store.db_, "INSERT INTO directories(id, parent, name) VALUES (1, 0, ?1)");
                root.bind(1, volumeLabel);
                if (root.step() != SQLITE_DONE)
                    store.fail(QString::fromUtf8(sqlite3_errmsg(store.db_)));
            });
            // Runs after the commit above, so fill may call transaction() itself; SQLite does not
            // allow one BEGIN inside another.
            if (fill)
                fill(store);
        } // closed: no journal is left beside it
        // rename() refuses to replace a store another program made meanwhile.
        if (!QFile::rename(building, fileName))
            throw StoreError(
                QStringLiteral("%1: the new site store could not be put in place").arg(fileName));
    } catch (...) {
        // Unwinding has already destroyed store and closed the database, so its files can go even
        // where open files are locked.
        discard();
        throw;
    }
    // The first connection was closed before the rename, so the store is opened afresh under its
    // final name.
    return Open(fileName);
}

// True for a file of no length or a database without tables; false for a missing file, a folder or
// a file SQLite cannot read.
bool CompoundFile::holdsNothing(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.isFile())
        return false;
    if (info.size() == 0)
        return true;
    sqlite3* db = nullptr;
    // Read-write, because undoing an interrupted transaction has to write to the file.
    if (sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // Opening rolls back a transaction that was cut short; then count what is left.
    bool empty = false;
    {
        // The inner block finalises the statement first: sqlite3_close refuses to close a
        // connection with statements left.
        Statement q(db, "SELECT count(*) FROM sqlite_master");
        empty = q && q.step() == SQLITE_ROW && sqlite3_column_int64(q.get(), 0) == 0;
    }
    sqlite3_close(db);
    return empty;
}

CompoundFile CompoundFile::Open(const QString& fileName) {
    sqlite3* db = nullptr;
    // When the file is missing, SQLite is not called and db stays null, which sqlite3_close
    // accepts.
    if (!QFileInfo(fileName).isFile() || sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db,
                                                         SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw StoreError(QStringLiteral("%1: cannot open the site store").arg(fileName));
    }
    // From here store owns db, so the throw below closes it. check is declared later and thus
    // finalised earlier, as closing needs.
    CompoundFile store(db, fileName);
    Statement check(db, "SELECT value FROM meta WHERE key = 'format'");
    if (!check || check.step() != SQLITE_ROW ||
        QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) != kMagic)
        throw StoreError(QStringLiteral("%1: not a site store").arg(fileName));
    return store;
}

// A failed query gives an empty label and no exception.
QString CompoundFile::volumeLabel() const {
    Statement q(db_, "SELECT name FROM directories WHERE id = 1");
    if (!q || q.step() != SQLITE_ROW)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)));
}

// Paths always start at the top, never at the current directory. With the label "VX", the path
// "VX\Data" finds "VX" under parent 0, then "Data" under id 1. Letter case counts.
void CompoundFile::SetCurrentDirectory(const QString& path) {
    const QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        fail(QStringLiteral("invalid directory \"%1\"").arg(path));
    qint64 id = 0;
    for (const QString& part : parts) {
        Statement q(db_, "SELECT id FROM directories WHERE parent = ?1 AND name = ?2");
        q.bind(1, id);
        q.bind(2, part);
        if (!q || q.step() != SQLITE_ROW)
            fail(QStringLiteral("directory \"%1\" not found").arg(path));
        id = sqlite3_column_int64(q.get(), 0);
    }
    // Set only once every part is found, so a bad path leaves the former directory current.
    currentDirectory_ = id;
}

QByteArray CompoundFile::OpenFile(const QString& name) const {
    Statement q(db_, "SELECT data FROM files WHERE directory = ?1 AND name = ?2");
    q.bind(1, currentDirectory_);
    q.bind(2, name);
    if (!q || q.step() != SQLITE_ROW)
        fail(QStringLiteral("inner file \"%1\" not found").arg(name));
    const auto* data = static_cast<const char*>(sqlite3_column_blob(q.get(), 0));
    // Copies the bytes, since SQLite's pointer dies with the statement. An empty file gives a null
    // pointer and size 0, which make an empty array.
    return QByteArray(data, sqlite3_column_bytes(q.get(), 0));
}

// A query that fails also answers false.
bool CompoundFile::fileExists(const QString& name) const {
    Statement q(db_, "SELECT 1 FROM files WHERE directory = ?1 AND name = ?2");
    q.bind(1, currentDirectory_);
    q.bind(2, name);
    return q && q.step() == SQLITE_ROW;
}

void CompoundFile::DeleteFile(const QString& name) {
    Statement q(db_, "DELETE FROM files WHERE directory = ?1 AND name = ?2");
    q.bind(1, currentDirectory_);
    q.bind(2, name);
    if (!q || q.step() != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(db_)));
    // Deleting a row that is not there succeeds in SQL, so only the count of changed rows shows a
    // missing file.
    if (sqlite3_changes(db_) == 0)
        fail(QStringLiteral("inner file \"%1\" not found").arg(name));
}

void CompoundFile::AddFile(const QString& name, const QByteArray& data) {
    // No directory has id 0, yet the table has no foreign key and would accept the row.
    if (currentDirectory_ == 0)
        fail(QStringLiteral("no current directory"));
    Statement q(db_, "INSERT INTO files(directory, name, data) VALUES (?1, ?2, ?3)");
    q.bind(1, currentDirectory_);
    q.bind(2, name);
    q.bind(3, data);
    if (!q || q.step() != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(db_)));
}

// IMMEDIATE takes the write lock before work() runs, so a competing writer shows up here and not
// halfway through.
void CompoundFile::transaction(const std::function<void()>& work) {
    exec("BEGIN IMMEDIATE");
    try {
        work();
    } catch (...) {
        // Called directly and its result ignored: exec() could throw here and hide the exception
        // that ended the work.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    exec("COMMIT");
}

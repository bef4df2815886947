#include "standin/db/sqlitedb.h"
#include "platform/rtl/log.h"
#include "standin/core/standinlog.h"

#include <sqlite3.h>

#include <QByteArray>

namespace standin {

namespace {

// Reads the connection's latest error message, so it has to be called before anything else runs on
// db.
[[noreturn]] void Fail(sqlite3* db, const char* what)
{
    throw EDatabaseError(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

// SQL side of KATLA: NULL stays NULL, and any other value is read as UTF-8 text and folded.
// SQLITE_TRANSIENT makes SQLite copy the result before r goes away.
void KatlaSql(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QByteArray r = Katla(QString::fromUtf8(t)).toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// Maps a column's declared type to a field type by substring, first match winning: "BIGINT" gives
// Integer, "NUMERIC(10,2)" gives Float and "VARCHAR(20)" gives String. A null declaration, as for
// expression columns, gives String with known false, so Table can fall back to the value's own
// type.
dbx::TFieldType FromDecl(const char* decl, bool& known)
{
    known = decl != nullptr;
    if (!decl) return dbx::TFieldType::String;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("DATE")) return dbx::TFieldType::DateTime;
    if (d.contains("INT")) return dbx::TFieldType::Integer;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM"))
        return dbx::TFieldType::Float;
    if (d.contains("BLOB")) return dbx::TFieldType::Blob;
    if (d.contains("MEMO")) return dbx::TFieldType::Memo;
    return dbx::TFieldType::String;
}

}  // namespace

// Folds text for comparison: Turkish and circumflexed letters become their plain ASCII capitals,
// ASCII letters are upper-cased, and other characters go through QChar::toUpper. For example, "çiğ
// kaşar" becomes "CIG KASAR". Each character in gives one character out, so the length is kept.
QString Katla(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar ch : s) {
        switch (ch.unicode()) {
        case 0x00E7: case 0x00C7: r += QLatin1Char('C'); break;   // ç Ç
        case 0x011F: case 0x011E: r += QLatin1Char('G'); break;   // ğ Ğ
        case 0x0131: case 0x0130: r += QLatin1Char('I'); break;   // ı İ
        case 0x00F6: case 0x00D6: r += QLatin1Char('O'); break;   // ö Ö
        case 0x015F: case 0x015E: r += QLatin1Char('S'); break;   // ş Ş
        case 0x00FC: case 0x00DC: r += QLatin1Char('U'); break;   // ü Ü
        case 0x00E2: case 0x00C2: r += QLatin1Char('A'); break;   // â Â
        case 0x00EE: case 0x00CE: r += QLatin1Char('I'); break;   // î Î
        case 0x00FB: case 0x00DB: r += QLatin1Char('U'); break;   // û Û
        default:
            // Only ASCII a–z are shifted by 32 to A–Z; other ASCII characters pass unchanged.
            if (ch.unicode() < 128) r += QChar(ch.toLatin1() >= 'a' && ch.toLatin1() <= 'z' ? ch.toLatin1() - 32 : ch.toLatin1());
            else r += ch.toUpper();
        }
    }
    return r;
}

// ---- Statement -------------------------------------------------------------------------

Statement::~Statement()
{
    // An owned statement was prepared outside the cache and dies here. A cached one is only reset
    // and its bindings cleared, so it stays ready for the next Prepare of the same text.
    if (FOwned) {
        sqlite3_finalize(FSt);
        return;
    }
    sqlite3_reset(FSt);
    sqlite3_clear_bindings(FSt);
}

// The index is 1-based, as SQLite expects. Null or invalid variants bind NULL; bools and integer
// kinds bind as 64-bit integers, floats as doubles, QByteArray as a blob, and any other kind as
// its toString UTF-8 text. SQLITE_TRANSIENT makes SQLite copy the bytes, so the local buffers may
// die at once.
void Statement::Bind(int index, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(FSt, index);
    } else {
        switch (v.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
            rc = sqlite3_bind_int64(FSt, index, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(FSt, index, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(FSt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(FSt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK) Fail(FDb, "bind");
}

// Binds the values to parameters 1, 2, ... in list order.
void Statement::BindAll(const Binds& binds)
{
    int i = 1;
    for (const auto& v : binds) Bind(i++, v);
}

// Returns true while a row is available and false once the statement is done; any other result
// code throws.
bool Statement::Step()
{
    const int rc = sqlite3_step(FSt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(FDb, "step");
}

int Statement::Columns() const { return sqlite3_column_count(FSt); }
bool Statement::IsNull(int c) const { return sqlite3_column_type(FSt, c) == SQLITE_NULL; }
qint64 Statement::Int(int c) const { return sqlite3_column_int64(FSt, c); }
double Statement::Real(int c) const { return sqlite3_column_double(FSt, c); }
// Returns a null QString for a NULL column. The byte count is read after the text call, so the
// length matches the UTF-8 text.
QString Statement::Text(int c) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(FSt, c));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(FSt, c)) : QString();
}
QByteArray Statement::Blob(int c) const
{
    const void* p = sqlite3_column_blob(FSt, c);
    return p ? QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(FSt, c)) : QByteArray();
}

// ---- Session ---------------------------------------------------------------------------

Session::~Session()
{
    // Cached statements have to be finalized before the connection closes.
    for (auto& [k, st] : FCache) sqlite3_finalize(st);
    sqlite3_close_v2(FDb);
}

void Session::Exec(const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "?");
        sqlite3_free(err);
        throw EDatabaseError(msg);
    }
}

// Statements are cached by their exact SQL text. Once the cache holds kCacheMax entries, new texts
// are prepared without the persistent flag and returned as owned, so they are finalized when the
// Statement dies instead of growing the cache.
Statement Session::Prepare(const QString& sql)
{
    const std::string key = sql.toStdString();
    auto it = FCache.find(key);
    if (it != FCache.end()) return Statement(FDb, it->second);
    const bool kept = FCache.size() < kCacheMax;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(FDb, key.c_str(), int(key.size()), kept ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr)
        != SQLITE_OK) {
        // A failed prepare may still leave a statement behind, and finalizing a null one is
        // harmless.
        sqlite3_finalize(st);
        Fail(FDb, "prepare");
    }
    if (!kept) return Statement(FDb, st, true);
    FCache.emplace(key, st);
    return Statement(FDb, st);
}

// Runs the statement to completion and returns sqlite3_changes, the row count of the most recent
// completed INSERT, UPDATE or DELETE on this connection.
int Session::Run(const QString& sql, const Binds& binds)
{
    Statement st = Prepare(sql);
    st.BindAll(binds);
    while (st.Step()) {
    }
    return sqlite3_changes(FDb);
}

qint64 Session::LastId() const { return sqlite3_last_insert_rowid(FDb); }

// Reads column 0 of the first row; def comes back when there is no row or the value is NULL. Real,
// Text and Blob below keep the same rule, with Blob returning an empty array.
qint64 Session::Int(const QString& sql, const Binds& binds, qint64 def)
{
    Statement st = Prepare(sql);
    st.BindAll(binds);
    if (!st.Step() || st.IsNull(0)) return def;
    return st.Int(0);
}

double Session::Real(const QString& sql, const Binds& binds, double def)
{
    Statement st = Prepare(sql);
    st.BindAll(binds);
    if (!st.Step() || st.IsNull(0)) return def;
    return st.Real(0);
}

QString Session::Text(const QString& sql, const Binds& binds, const QString& def)
{
    Statement st = Prepare(sql);
    st.BindAll(binds);
    if (!st.Step() || st.IsNull(0)) return def;
    return st.Text(0);
}

QByteArray Session::Blob(const QString& sql, const Binds& binds)
{
    Statement st = Prepare(sql);
    st.BindAll(binds);
    if (!st.Step() || st.IsNull(0)) return {};
    return st.Blob(0);
}

// Materializes the result into a TDBXTable. A column's type comes from its declared type,
// overridden by any hint whose name matches case-insensitively (the last match wins). If neither
// is known, the storage class of the first row's value decides: "SELECT count(*) AS N" has no
// declared type, so a first value of 42 makes N an Integer. With no rows such a column is a
// String. String columns get width 100.
dbx::TDBXTable Session::Table(const QString& sql, const Binds& binds, TypeHints hints)
{
    Statement st = Prepare(sql);
    st.BindAll(binds);
    sqlite3_stmt* raw = st.Raw();
    const int n = st.Columns();

    // The columns are made when the first row is there (or at the end, for no rows): an
    // expression column without a hint takes the kind of its first value.
    dbx::TDBXTable t;
    bool built = false;
    auto build = [&](bool row) {
        for (int c = 0; c < n; ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(raw, c));
            bool known = false;
            dbx::TFieldType type = FromDecl(sqlite3_column_decltype(raw, c), known);
            for (const auto& [hn, ht] : hints)
                if (name.compare(QLatin1String(hn), Qt::CaseInsensitive) == 0) {
                    type = ht;
                    known = true;
                }
            if (!known && row) {
                switch (sqlite3_column_type(raw, c)) {
                case SQLITE_INTEGER: type = dbx::TFieldType::Integer; break;
                case SQLITE_FLOAT: type = dbx::TFieldType::Float; break;
                case SQLITE_BLOB: type = dbx::TFieldType::Blob; break;
                default: type = dbx::TFieldType::String;
                }
            }
            t.AddColumn(name, type, type == dbx::TFieldType::String ? 100 : 0);
        }
        built = true;
    };
    // Column types are fixed by the first row, so later rows are read through those types whatever
    // their own storage class.
    while (st.Step()) {
        if (!built) build(true);
        const qsizetype i = t.AppendRow();
        for (int c = 0; c < n; ++c) {
            // NULL values are not set, leaving the cell as AppendRow made it.
            if (sqlite3_column_type(raw, c) == SQLITE_NULL) continue;
            switch (t.Column(c).Type) {
            case dbx::TFieldType::Integer:
            case dbx::TFieldType::LargeInt:
            case dbx::TFieldType::Boolean: t.SetInteger(i, c, st.Int(c)); break;
            case dbx::TFieldType::Float:
            case dbx::TFieldType::Currency:
            case dbx::TFieldType::DateTime: t.SetFloat(i, c, st.Real(c)); break;
            case dbx::TFieldType::Blob: t.SetBytes(i, c, st.Blob(c)); break;
            default: t.SetString(i, c, st.Text(c));
            }
        }
    }
    if (!built) build(false);
    return t;
}

// Returns every row as QVariants by each value's own storage class: integers as qint64, reals as
// double, text as QString and blobs as QByteArray. NULL stays an invalid QVariant.
std::vector<std::vector<QVariant>> Session::Rows(const QString& sql, const Binds& binds)
{
    Statement st = Prepare(sql);
    st.BindAll(binds);
    sqlite3_stmt* raw = st.Raw();
    const int n = st.Columns();
    std::vector<std::vector<QVariant>> rows;
    while (st.Step()) {
        std::vector<QVariant> row(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(raw, c)) {
            case SQLITE_INTEGER: row[size_t(c)] = QVariant(qint64(st.Int(c))); break;
            case SQLITE_FLOAT: row[size_t(c)] = QVariant(st.Real(c)); break;
            case SQLITE_TEXT: row[size_t(c)] = QVariant(st.Text(c)); break;
            case SQLITE_BLOB: row[size_t(c)] = QVariant(st.Blob(c)); break;
            default: break;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// ---- Database --------------------------------------------------------------------------

sqlite3* Database::OpenConnection()
{
    // NOMUTEX drops SQLite's per-connection locking, so each connection must be used by one thread
    // at a time.
    sqlite3* db = nullptr;
    const QByteArray p = FPath.toUtf8();
    if (sqlite3_open_v2(p.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        throw EDatabaseError(QStringLiteral("Veritabanı açılamadı (%1): %2").arg(FPath, msg));
    }
    // Waits up to 10 seconds on a locked database before failing with busy.
    sqlite3_busy_timeout(db, 10000);
    // The catalogue is scanned by every search: map the file and keep its pages cached
    // rather than copying them in through read() each time.
    sqlite3_exec(db, "PRAGMA mmap_size=268435456; PRAGMA cache_size=-32768;", nullptr, nullptr, nullptr);
    // KATLA is registered on every connection because SQLite functions belong to one connection.
    // Being deterministic lets it be used in index expressions.
    sqlite3_create_function_v2(db, "KATLA", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, KatlaSql, nullptr, nullptr,
                               nullptr);
    return db;
}

// Opens the writer and switches to WAL, so readers on pooled connections can run while it writes.
Database::Database(const QString& path, const std::function<void(Session&)>& onCreate) : FPath(path)
{
    FWriter = std::make_unique<Session>(OpenConnection());
    FWriter->Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    // The AYAR table marks a seeded database; a file lacking it, including a brand-new one, gets
    // onCreate run through Write.
    const bool empty = FWriter->Int(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='AYAR'")) == 0;
    if (empty) Write([&](Session& s) { onCreate(s); });
}

// Free pointers go first, then the owned pool sessions, then the writer. Every Lease has to have
// ended before this runs.
Database::~Database()
{
    FFree.clear();
    FAll.clear();
    FWriter.reset();
}

// IMMEDIATE takes the write lock at once, so a busy database shows up here rather than at the
// first write.
void Database::Begin() { FWriter->Exec("BEGIN IMMEDIATE"); }
void Database::Commit() { FWriter->Exec("COMMIT"); }
// Errors are logged and swallowed, so a rollback on an error path does not throw over the original
// exception.
void Database::Rollback()
{
    try {
        FWriter->Exec("ROLLBACK");
    } catch (...) {
        // the transaction may already be gone (SQLite rolls back by itself on some errors)
        rtl::LogSwallowed(lcStandin(), "Database::Rollback", std::current_exception());
    }
}

// Takes a free pooled session if there is one. Otherwise it opens a new connection outside the
// lock, makes it read-only with query_only, and adds it to FAll, which owns it. The pool never
// shrinks: every session opened stays until the Database dies.
Database::Lease::Lease(Database& d) : db(d), session(nullptr)
{
    {
        std::lock_guard lock(d.FPoolLock);
        if (!d.FFree.empty()) {
            session = d.FFree.back();
            d.FFree.pop_back();
            return;
        }
    }
    auto s = std::make_unique<Session>(d.OpenConnection());
    s->Exec("PRAGMA query_only=ON;");
    session = s.get();
    std::lock_guard lock(d.FPoolLock);
    d.FAll.push_back(std::move(s));
}

// Gives the session back to the free list for the next Lease.
Database::Lease::~Lease()
{
    std::lock_guard lock(db.FPoolLock);
    db.FFree.push_back(session);
}

}  // namespace standin

#pragma once
// The stand-in's storage: one SQLite file in WAL mode. Writes go through one connection
// under a lock, each in its own transaction that rolls back when the work throws; reads
// take a connection of their own from a small pool, so searches of many clients run side
// by side while a basket change commits.
#include "platform/dbx/dbxtable.h"
#include "platform/rtl/exception.h"

#include <QString>
#include <QVariant>

#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace standin {

ZELVO_EXCEPTION(EStandinError, Exception)       // a server method refuses its input
ZELVO_EXCEPTION(EDatabaseError, EStandinError)  // SQLite reported an error

using Binds = std::vector<QVariant>;
// Column kinds the caller wants in a result where SQLite cannot tell them (expressions).
using TypeHints = std::initializer_list<std::pair<const char*, dbx::TFieldType>>;

class Statement {
public:
    // `owned`: a statement outside the cache, finalized with this object.
    Statement(sqlite3* db, sqlite3_stmt* st, bool owned = false) : FDb(db), FSt(st), FOwned(owned) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();  // resets, keeps the prepared statement in its cache

    void Bind(int index, const QVariant& v);  // 1-based
    void BindAll(const Binds& binds);
    bool Step();  // true while a row is there
    int Columns() const;
    bool IsNull(int c) const;
    qint64 Int(int c) const;
    double Real(int c) const;
    QString Text(int c) const;
    QByteArray Blob(int c) const;

    sqlite3_stmt* Raw() const { return FSt; }

private:
    sqlite3* FDb;
    sqlite3_stmt* FSt;
    bool FOwned;
};

// One connection with its statement cache. Used by one thread at a time.
class Session {
public:
    explicit Session(sqlite3* db) : FDb(db) {}
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Exec(const char* sql);
    Statement Prepare(const QString& sql);
    // Runs an update and returns the number of changed rows.
    int Run(const QString& sql, const Binds& binds = {});
    qint64 LastId() const;
    // First column of the first row, or `def` when there is no row or it is null.
    qint64 Int(const QString& sql, const Binds& binds = {}, qint64 def = 0);
    double Real(const QString& sql, const Binds& binds = {}, double def = 0);
    QString Text(const QString& sql, const Binds& binds = {}, const QString& def = {});
    QByteArray Blob(const QString& sql, const Binds& binds = {});
    // A whole result as a typed table. Column kinds: the hint, else the declared type of a
    // table column, else the storage class of the first row's value, else text.
    dbx::TDBXTable Table(const QString& sql, const Binds& binds = {}, TypeHints hints = {});
    // Rows as variant lists, for code that walks a result.
    std::vector<std::vector<QVariant>> Rows(const QString& sql, const Binds& binds = {});

    sqlite3* Raw() const { return FDb; }

    // Statements kept prepared per connection. Texts that carry values of a request (a
    // group name, a stock number) would otherwise grow the cache without end.
    static constexpr size_t kCacheMax = 256;

private:
    sqlite3* FDb;
    std::unordered_map<std::string, sqlite3_stmt*> FCache;
};

class Database {
public:
    // Opens (creating) the file. `onCreate` runs once in a write transaction when the file
    // holds no schema yet: it creates the tables and seeds them.
    Database(const QString& path, const std::function<void(Session&)>& onCreate);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& Path() const { return FPath; }

    template <class F>
    auto Read(F&& f) -> decltype(f(std::declval<Session&>()))
    {
        Lease lease(*this);
        return f(*lease.session);
    }

    // Runs `f` in an immediate transaction: committed when it returns, rolled back when it
    // throws (the exception travels on).
    template <class F>
    auto Write(F&& f) -> decltype(f(std::declval<Session&>()))
    {
        std::lock_guard lock(FWriteLock);
        Begin();
        try {
            if constexpr (std::is_void_v<decltype(f(*FWriter))>) {
                f(*FWriter);
                Commit();
            } else {
                auto r = f(*FWriter);
                Commit();
                return r;
            }
        } catch (...) {
            Rollback();
            throw;
        }
    }

private:
    struct Lease {
        explicit Lease(Database& d);
        ~Lease();
        Database& db;
        Session* session;
    };
    sqlite3* OpenConnection();
    void Begin();
    void Commit();
    void Rollback();

    QString FPath;
    std::mutex FWriteLock;
    std::unique_ptr<Session> FWriter;
    std::mutex FPoolLock;
    std::vector<std::unique_ptr<Session>> FAll;
    std::vector<Session*> FFree;
};

// Case and Turkish-letter insensitive form of a text: upper-case ASCII, with ç ğ ı i ö ş ü
// (and their capitals, dotted İ included) folded to C G I I O S U. Searches compare these.
QString Katla(const QString& s);

}  // namespace standin

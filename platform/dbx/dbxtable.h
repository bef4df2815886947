#pragma once
// A table of typed columns: the one in-memory form of everything tabular that the server
// sends. A table reader walks one, a data packet carries one, and a client dataset keeps
// its records in one. Storage is by column so that tens of thousands of rows stay compact
// and a packet can be handed to a dataset without copying.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace dbx {

// An allocator whose resize leaves new elements of trivial types unset: a decoder that
// writes every element of a column anyway is spared the fill of megabytes that it would
// overwrite at once. Growing with a value (resize(n, v), assign, insert) sets them as
// always; a plain resize(n) does not, so the table never uses one on these stores.
template <class T>
struct TUnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = TUnsetAllocator<U>;
    };
    TUnsetAllocator() = default;
    template <class U>
    TUnsetAllocator(const TUnsetAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a)
    {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
template <class T>
using TColumnVector = std::vector<T, TUnsetAllocator<T>>;

enum class TFieldType : quint8 {
    String,    // text (fixed or variable width)
    Integer,   // 32-bit signed
    LargeInt,  // 64-bit signed
    Float,     // Double
    Currency,  // Double shown as money (a float field, but not a TFloatField)
    DateTime,  // Double: days since 30 December 1899, time of day as the fraction
    Boolean,
    Memo,      // long text
    Blob,      // bytes
};

const char* FieldTypeName(TFieldType t);          // "String", "Integer", ... (wire names)
bool FieldTypeFromName(const QString& name, TFieldType& out);

struct TColumnInfo {
    QString Name;
    TFieldType Type = TFieldType::String;
    int Size = 0;  // width of a text column as the server declared it; 0 when not given
};

class TDBXTable {
public:
    TDBXTable() = default;
    TDBXTable(const TDBXTable&) = default;
    TDBXTable(TDBXTable&&) noexcept = default;
    TDBXTable& operator=(const TDBXTable&) = default;
    TDBXTable& operator=(TDBXTable&&) noexcept = default;

    // Structure
    int ColumnCount() const { return int(FCols.size()); }
    const TColumnInfo& Column(int c) const { return FCols[size_t(c)].Info; }
    int AddColumn(const QString& name, TFieldType type, int size = 0);
    int IndexOf(const QString& name) const;  // case-insensitive, -1 when absent
    void ClearAll();                           // no columns, no rows

    // Rows
    qsizetype RowCount() const { return FRows; }
    qsizetype AppendRow();                     // a row of nulls; returns its index
    void InsertRow(qsizetype at);              // a row of nulls at position `at`
    void RemoveRow(qsizetype row);
    void ClearRows();
    void Reserve(qsizetype rows);
    void ResizeRows(qsizetype rows);           // appends null rows or drops rows at the end
    // As ResizeRows, but the columns marked in `later` are left as they are: each must
    // then be handed over whole (TakeColumn) or given its null rows (FillColumn) before
    // anything reads it. A decoder thus spares the fill of columns it reads whole.
    void ResizeRowsLeaving(qsizetype rows, const std::vector<bool>& later);
    void FillColumn(int col);  // RowCount() null rows

    // Values. Reading a null gives the type's empty value (0, "", false).
    bool IsNull(qsizetype row, int col) const;
    QString AsString(qsizetype row, int col) const;   // numbers in C-locale text
    qint64 AsInteger(qsizetype row, int col) const;   // converts text/floats; bad text -> EConvertError
    double AsFloat(qsizetype row, int col) const;     // converts text/integers; bad text -> EConvertError
    bool AsBoolean(qsizetype row, int col) const;
    QByteArray AsBytes(qsizetype row, int col) const;
    QVariant Value(qsizetype row, int col) const;     // invalid QVariant for null

    void SetNull(qsizetype row, int col);
    void SetString(qsizetype row, int col, const QString& v);
    void SetInteger(qsizetype row, int col, qint64 v);
    void SetFloat(qsizetype row, int col, double v);
    void SetBoolean(qsizetype row, int col, bool v);
    void SetBytes(qsizetype row, int col, const QByteArray& v);
    void SetValue(qsizetype row, int col, const QVariant& v);  // null for an invalid variant
    // A text column's value from UTF-8 as it came from the wire; read back as
    // QString::fromUtf8 of these bytes would give it. Other columns: as SetString.
    void SetText(qsizetype row, int col, const char* utf8, size_t length);

    // The whole storage of one column, filled by a decoder apart from the table and handed
    // over in one step (see dbxwire.cpp). Null holds RowCount() flags; the store that the
    // column's type uses holds RowCount() values, the others stay empty. Texts: the UTF-8
    // of all of them one after the other in Text, text i from TextStart[i] to
    // TextStart[i + 1] (RowCount() + 1 offsets; a null is an empty text).
    struct TColumnData {
        TColumnVector<quint8> Null;
        TColumnVector<qint64> Ints;
        TColumnVector<double> Reals;
        TColumnVector<char> Text;
        TColumnVector<quint32> TextStart;
    };
    void TakeColumn(int col, TColumnData&& data);

    // Row copy between tables of the same structure (used by edits and filters).
    void CopyRow(qsizetype row, TDBXTable& target, qsizetype targetRow) const;

private:
    // The texts of one column in one byte pool: a QString per cell would cost several
    // times the text itself (header, allocation, pointer), and a list of tens of thousands
    // of rows lives in memory as long as its tab. Texts are kept in UTF-8, as they arrive:
    // the wire's bytes are copied once and turned into a QString only when a cell is read
    // (a grid reads the rows it shows), and Turkish texts take about half the room of
    // UTF-16. A QString that has no UTF-8 form (a lone surrogate) is kept as its UTF-16
    // code units instead, marked in its length, so every text reads back as it was set.
    // A column handed over whole keeps its texts packed, one after the other, with one
    // offset per text and no lengths; the first change unpacks it.
    class TextPool {
    public:
        size_t size() const { return FPacked ? FStart.size() - 1 : FStart.size(); }
        QString Get(size_t i) const;
        void Set(size_t i, const QString& s);
        void SetUtf8(size_t i, const char* s, size_t n);
        void Take(TColumnVector<char>&& pool, TColumnVector<quint32>&& offsets);
        void Assign(size_t n);
        void PushBack();
        void Insert(size_t at);
        void Erase(size_t at);
        void ClearAll();
        void Reserve(size_t n);
        void Resize(size_t n);

    private:
        static constexpr quint32 kUtf16 = 0x80000000u;  // in FLen: the bytes are UTF-16
        static size_t Bytes(quint32 len) { return len & ~kUtf16; }
        void Store(size_t i, const char* bytes, size_t n, quint32 flag);
        void Compact();
        void Unpack();
        TColumnVector<char> FPool;
        TColumnVector<quint32> FStart;  // packed: size() + 1 offsets
        std::vector<quint32> FLen;    // packed: empty
        size_t FGarbage = 0;
        bool FPacked = false;
    };
    struct Col {
        TColumnInfo Info;
        TColumnVector<quint8> Null;     // 1 = null
        TColumnVector<qint64> Ints;     // Integer, LargeInt, Boolean
        TColumnVector<double> Reals;    // Float, Currency, DateTime
        TextPool Texts;                 // String, Memo
        std::vector<QByteArray> Bytes;  // Blob
    };
    enum class Store { Int, Real, Text, Bytes };
    static Store StoreOf(TFieldType t);
    static void AllNull(Col& c, size_t n);  // n null rows of the column's store
    Col& col(int c) { return FCols[size_t(c)]; }
    const Col& col(int c) const { return FCols[size_t(c)]; }

    std::vector<Col> FCols;
    qsizetype FRows = 0;
};

// A client-dataset data packet as the caller receives it: a value of its own, cheap to
// move. Null when the server sent no packet.
class TDataPacket {
public:
    TDataPacket() = default;
    explicit TDataPacket(TDBXTable table) : FTable(std::make_shared<TDBXTable>(std::move(table))) {}
    bool IsNull() const { return !FTable; }
    const TDBXTable& Table() const { return *FTable; }
    // Gives the table away when this packet is its only holder, else a copy.
    TDBXTable TakeTable();

private:
    std::shared_ptr<TDBXTable> FTable;
};

}  // namespace dbx

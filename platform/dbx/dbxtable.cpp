/*
 * Implements the column store of TDBXTable, its typed reads and writes, and the text pool that
 * holds string cells. Each column keeps a null flag per row plus one of four stores chosen by
 * StoreOf, and every row operation walks all columns so that each store keeps exactly FRows
 * entries. Reads convert across stores, and bad text raises EConvertError. A write converts the
 * value into the column's store before it clears the null flag, so a failed conversion leaves the
 * cell as it was. Text cells live in TextPool, which starts packed when a decoder hands a column
 * over and unpacks on the first change.
 */
#include "platform/dbx/dbxtable.h"

#include "platform/rtl/exception.h"

#include <QLocale>

#include <cmath>

namespace dbx {

namespace {
struct TypeName {
    TFieldType type;
    const char* name;
};
constexpr TypeName kTypeNames[] = {
    {TFieldType::String, "String"},     {TFieldType::Integer, "Integer"},
    {TFieldType::LargeInt, "LargeInt"}, {TFieldType::Float, "Float"},
    {TFieldType::Currency, "Currency"}, {TFieldType::DateTime, "DateTime"},
    {TFieldType::Boolean, "Boolean"},   {TFieldType::Memo, "Memo"},
    {TFieldType::Blob, "Blob"},
};

[[noreturn]] void ThrowNotNumber(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}
[[noreturn]] void ThrowNotInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// A float as a 64-bit integer, cut towards zero. NaN, infinities and values beyond the
// 64-bit range have no integer: converting them would be undefined, so they raise.
qint64 TruncToInteger(double v)
{
    // 2^63 is exact as a double; every double below it in magnitude fits after truncation.
    constexpr double kLimit = 9223372036854775808.0;
    // 2^63 itself is rejected and -2^63 is accepted, which matches the qint64 range; for example
    // 9.3e18 raises, while -2.7 gives -2.
    if (!std::isfinite(v) || v >= kLimit || v < -kLimit) ThrowNotInteger(QString::number(v, 'g', 17));
    return qint64(v);
}

// Number text in C-locale form; anything else (letters, empty, NaN or infinity, out of
// range) is no floating point value.
double TextToFloat(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) ThrowNotNumber(text);
    return v;
}
}  // namespace

const char* FieldTypeName(TFieldType t)
{
    for (const auto& n : kTypeNames)
        if (n.type == t) return n.name;
    // A value that is not in the table falls back to the name of the default type.
    return "String";
}

bool FieldTypeFromName(const QString& name, TFieldType& out)
{
    // The match ignores case, so "integer" and "INTEGER" both give Integer; on no match, out is
    // left untouched.
    for (const auto& n : kTypeNames)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            out = n.type;
            return true;
        }
    return false;
}

// ---- text pool

QString TDBXTable::TextPool::Get(size_t i) const
{
    // A packed pool has no lengths, so the length is the gap to the next offset. For offsets
    // {0,3,3,8}, text 1 has length 0 and text 2 has length 5.
    const quint32 len = FPacked ? FStart[i + 1] - FStart[i] : FLen[i];
    // An empty text and a null cell both read back as a null QString.
    if (len == 0) return QString();
    const char* p = FPool.data() + FStart[i];
    // The length carries the flag, so Bytes strips it; 8 bytes give 4 UTF-16 code units.
    if (len & kUtf16) return QString(reinterpret_cast<const QChar*>(p), qsizetype(Bytes(len) / 2));
    return QString::fromUtf8(p, qsizetype(len));
}

void TDBXTable::TextPool::Unpack()
{
    if (!FPacked) return;
    // n texts use n + 1 offsets. Offsets {0,3,3,8} become lengths {3,0,5}, and the last offset is
    // dropped, which leaves starts {0,3,3}.
    const size_t n = FStart.size() - 1;
    FLen.resize(n);
    for (size_t i = 0; i < n; ++i) FLen[i] = FStart[i + 1] - FStart[i];
    FStart.pop_back();
    FPacked = false;
}

void TDBXTable::TextPool::Store(size_t i, const char* bytes, size_t n, quint32 flag)
{
    Unpack();
    // The old bytes stay in the pool and only count as garbage. A new value is always appended,
    // never written in place.
    FGarbage += Bytes(FLen[i]);
    if (n == 0) {
        // An empty text takes no pool bytes, and Compact skips it.
        FStart[i] = 0;
        FLen[i] = 0;
    } else {
        FStart[i] = quint32(FPool.size());
        FLen[i] = quint32(n) | flag;
        FPool.insert(FPool.end(), bytes, bytes + n);
    }
    // Rewritten texts leave their old bytes behind: compact when they are the most.
    if (FGarbage > 4096 && FGarbage * 2 > FPool.size()) Compact();
}

void TDBXTable::TextPool::Set(size_t i, const QString& s)
{
    // A lone surrogate has no UTF-8 form, and toUtf8 would not keep it. Such a string is stored as
    // its raw UTF-16 units, tagged with kUtf16, so that Get can rebuild it exactly.
    if (QStringView(s).isValidUtf16()) {
        const QByteArray u = s.toUtf8();
        Store(i, u.constData(), size_t(u.size()), 0);
    } else {
        Store(i, reinterpret_cast<const char*>(s.utf16()), size_t(s.size()) * 2, kUtf16);
    }
}

void TDBXTable::TextPool::SetUtf8(size_t i, const char* s, size_t n) { Store(i, s, n, 0); }

void TDBXTable::TextPool::Take(TColumnVector<char>&& pool, TColumnVector<quint32>&& offsets)
{
    FPool = std::move(pool);
    FStart = std::move(offsets);
    FLen.clear();
    // Packed mode keeps no lengths, so the vector's memory is released rather than just emptied.
    FLen.shrink_to_fit();
    FGarbage = 0;
    FPacked = true;
}

// Only called from Store after Unpack, so FLen holds one length per text. Live texts are copied in
// row order into a fresh pool; each start is rewritten, and each length, flag included, is kept.
void TDBXTable::TextPool::Compact()
{
    TColumnVector<char> pool;
    pool.reserve(FPool.size() - FGarbage);
    for (size_t i = 0; i < FStart.size(); ++i) {
        if (FLen[i] == 0) continue;
        const quint32 start = quint32(pool.size());
        const auto from = FPool.begin() + qsizetype(FStart[i]);
        pool.insert(pool.end(), from, from + qsizetype(Bytes(FLen[i])));
        FStart[i] = start;
    }
    FPool = std::move(pool);
    FGarbage = 0;
}

void TDBXTable::TextPool::Assign(size_t n)
{
    // ClearAll also clears FPacked, so the n starts and n lengths form a valid unpacked pool of n
    // empty texts.
    ClearAll();
    FStart.assign(n, 0);
    FLen.assign(n, 0);
}

void TDBXTable::TextPool::PushBack()
{
    Unpack();
    FStart.push_back(0);
    FLen.push_back(0);
}

void TDBXTable::TextPool::Insert(size_t at)
{
    Unpack();
    FStart.insert(FStart.begin() + qsizetype(at), 0);
    FLen.insert(FLen.begin() + qsizetype(at), 0);
}

void TDBXTable::TextPool::Erase(size_t at)
{
    Unpack();
    // The erased text's bytes become garbage, but compaction waits for the next Store.
    FGarbage += Bytes(FLen[at]);
    FStart.erase(FStart.begin() + qsizetype(at));
    FLen.erase(FLen.begin() + qsizetype(at));
}

void TDBXTable::TextPool::ClearAll()
{
    FPool.clear();
    FStart.clear();
    FLen.clear();
    FGarbage = 0;
    // This leaves the pool unpacked; a packed pool with no offsets would give size() an
    // underflowing FStart.size() - 1.
    FPacked = false;
}

void TDBXTable::TextPool::Reserve(size_t n)
{
    Unpack();
    FStart.reserve(n);
    FLen.reserve(n);
}

void TDBXTable::TextPool::Resize(size_t n)
{
    // The early return keeps a packed column packed when the size does not change.
    if (n == size()) return;
    Unpack();
    // Texts past the new end are dropped, and their bytes are counted as garbage.
    for (size_t i = n; i < FLen.size(); ++i) FGarbage += Bytes(FLen[i]);
    FStart.resize(n, 0);
    FLen.resize(n, 0);
}

TDBXTable::Store TDBXTable::StoreOf(TFieldType t)
{
    // Every enumerator maps to a store; String and Memo, and any value outside the enum, fall
    // through to Text.
    switch (t) {
    case TFieldType::Integer:
    case TFieldType::LargeInt:
    case TFieldType::Boolean: return Store::Int;
    case TFieldType::Float:
    case TFieldType::Currency:
    case TFieldType::DateTime: return Store::Real;
    case TFieldType::Blob: return Store::Bytes;
    case TFieldType::String:
    case TFieldType::Memo: break;
    }
    return Store::Text;
}

int TDBXTable::AddColumn(const QString& name, TFieldType type, int size)
{
    Col c;
    c.Info = TColumnInfo{name, type, size};
    // A new column gets a null cell for each existing row, so all columns keep the same length.
    AllNull(c, size_t(FRows));
    FCols.push_back(std::move(c));
    return int(FCols.size()) - 1;
}

int TDBXTable::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < FCols.size(); ++i)
        if (FCols[i].Info.Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

void TDBXTable::ClearAll()
{
    FCols.clear();
    FRows = 0;
}

qsizetype TDBXTable::AppendRow()
{
    for (auto& c : FCols) {
        c.Null.push_back(1);
        switch (StoreOf(c.Info.Type)) {
        case Store::Int: c.Ints.push_back(0); break;
        case Store::Real: c.Reals.push_back(0.0); break;
        case Store::Text: c.Texts.PushBack(); break;
        case Store::Bytes: c.Bytes.emplace_back(); break;
        }
    }
    // Returns the old count, which is the new row's index, then counts the row.
    return FRows++;
}

void TDBXTable::InsertRow(qsizetype at)
{
    const auto i = size_t(at);
    for (auto& c : FCols) {
        c.Null.insert(c.Null.begin() + i, 1);
        switch (StoreOf(c.Info.Type)) {
        case Store::Int: c.Ints.insert(c.Ints.begin() + i, 0); break;
        case Store::Real: c.Reals.insert(c.Reals.begin() + i, 0.0); break;
        case Store::Text: c.Texts.Insert(i); break;
        case Store::Bytes: c.Bytes.insert(c.Bytes.begin() + i, QByteArray()); break;
        }
    }
    ++FRows;
}

void TDBXTable::RemoveRow(qsizetype row)
{
    const auto i = size_t(row);
    for (auto& c : FCols) {
        c.Null.erase(c.Null.begin() + i);
        switch (StoreOf(c.Info.Type)) {
        case Store::Int: c.Ints.erase(c.Ints.begin() + i); break;
        case Store::Real: c.Reals.erase(c.Reals.begin() + i); break;
        case Store::Text: c.Texts.Erase(i); break;
        case Store::Bytes: c.Bytes.erase(c.Bytes.begin() + i); break;
        }
    }
    --FRows;
}

void TDBXTable::ClearRows()
{
    for (auto& c : FCols) {
        c.Null.clear();
        c.Ints.clear();
        c.Reals.clear();
        c.Texts.ClearAll();
        c.Bytes.clear();
    }
    FRows = 0;
}

void TDBXTable::Reserve(qsizetype rows)
{
    const auto n = size_t(rows);
    for (auto& c : FCols) {
        c.Null.reserve(n);
        switch (StoreOf(c.Info.Type)) {
        case Store::Int: c.Ints.reserve(n); break;
        case Store::Real: c.Reals.reserve(n); break;
        case Store::Text: c.Texts.Reserve(n); break;
        case Store::Bytes: c.Bytes.reserve(n); break;
        }
    }
}

void TDBXTable::ResizeRows(qsizetype rows) { ResizeRowsLeaving(rows, {}); }

void TDBXTable::ResizeRowsLeaving(qsizetype rows, const std::vector<bool>& later)
{
    const auto n = size_t(rows);
    for (size_t k = 0; k < FCols.size(); ++k) {
        // A later vector shorter than the column list leaves the remaining columns to be resized
        // as usual. FRows is set either way, so skipped columns are stale until TakeColumn or
        // FillColumn.
        if (k < later.size() && later[k]) continue;
        Col& c = FCols[k];
        c.Null.resize(n, 1);
        switch (StoreOf(c.Info.Type)) {
        case Store::Int: c.Ints.resize(n, 0); break;
        case Store::Real: c.Reals.resize(n, 0.0); break;
        case Store::Text: c.Texts.Resize(n); break;
        case Store::Bytes: c.Bytes.resize(n); break;
        }
    }
    FRows = rows;
}

void TDBXTable::FillColumn(int col) { AllNull(this->col(col), size_t(FRows)); }

void TDBXTable::AllNull(Col& c, size_t n)
{
    c.Null.assign(n, 1);
    switch (StoreOf(c.Info.Type)) {
    case Store::Int: c.Ints.assign(n, 0); break;
    case Store::Real: c.Reals.assign(n, 0.0); break;
    case Store::Text: c.Texts.Assign(n); break;
    case Store::Bytes: c.Bytes.assign(n, QByteArray()); break;
    }
}

bool TDBXTable::IsNull(qsizetype row, int c) const { return col(c).Null[size_t(row)] != 0; }

QString TDBXTable::AsString(qsizetype row, int c) const
{
    const Col& k = col(c);
    const auto i = size_t(row);
    if (k.Null[i]) return QString();
    switch (StoreOf(k.Info.Type)) {
    case Store::Int:
        // Booleans give "True"/"False". This text is what SetString on a Boolean column takes
        // back, because that comparison ignores case.
        if (k.Info.Type == TFieldType::Boolean) return k.Ints[i] ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(k.Ints[i]);
    // 15 significant digits, so 0.1 gives "0.1" and not its full binary expansion.
    case Store::Real: return QString::number(k.Reals[i], 'g', 15);
    case Store::Text: return k.Texts.Get(i);
    case Store::Bytes: return QString::fromUtf8(k.Bytes[i]);
    }
    return QString();
}

qint64 TDBXTable::AsInteger(qsizetype row, int c) const
{
    const Col& k = col(c);
    const auto i = size_t(row);
    if (k.Null[i]) return 0;
    switch (StoreOf(k.Info.Type)) {
    case Store::Int: return k.Ints[i];
    // The value is cut towards zero (-2.7 gives -2); NaN, infinities and values beyond 64 bits
    // raise.
    case Store::Real: return TruncToInteger(k.Reals[i]);
    case Store::Text: {
        bool ok = false;
        const QString text = k.Texts.Get(i);
        // Surrounding blanks are allowed (" 42 " gives 42), but a fraction such as "4.5" raises.
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok) ThrowNotInteger(text);
        return v;
    }
    case Store::Bytes: ThrowNotInteger(QStringLiteral("(BLOB)"));
    }
    // Reached only for a store value outside the four handled ones, since the Bytes case throws.
    return 0;
}

double TDBXTable::AsFloat(qsizetype row, int c) const
{
    const Col& k = col(c);
    const auto i = size_t(row);
    if (k.Null[i]) return 0.0;
    switch (StoreOf(k.Info.Type)) {
    case Store::Int: return double(k.Ints[i]);
    case Store::Real: return k.Reals[i];
    case Store::Text: return TextToFloat(k.Texts.Get(i));
    case Store::Bytes: ThrowNotNumber(QStringLiteral("(BLOB)"));
    }
    return 0.0;
}

bool TDBXTable::AsBoolean(qsizetype row, int c) const
{
    const Col& k = col(c);
    const auto i = size_t(row);
    if (k.Null[i]) return false;
    switch (StoreOf(k.Info.Type)) {
    case Store::Int: return k.Ints[i] != 0;
    case Store::Real: return k.Reals[i] != 0.0;
    case Store::Text: {
        const QString t = k.Texts.Get(i).trimmed();
        // Only "true" in any case or "1" counts, after trimming; "yes" and "2" give false.
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
    }
    // A blob is true when it has any bytes.
    case Store::Bytes: return !k.Bytes[i].isEmpty();
    }
    return false;
}

QByteArray TDBXTable::AsBytes(qsizetype row, int c) const
{
    const Col& k = col(c);
    const auto i = size_t(row);
    if (k.Null[i]) return QByteArray();
    if (StoreOf(k.Info.Type) == Store::Bytes) return k.Bytes[i];
    // Non-blob columns give the UTF-8 of their AsString text, so a Boolean gives "True" or
    // "False".
    return AsString(row, c).toUtf8();
}

QVariant TDBXTable::Value(qsizetype row, int c) const
{
    const Col& k = col(c);
    const auto i = size_t(row);
    if (k.Null[i]) return QVariant();
    switch (k.Info.Type) {
    // An Integer column is narrowed to int in the variant, and a LargeInt stays 64-bit.
    case TFieldType::Integer: return QVariant(int(k.Ints[i]));
    case TFieldType::LargeInt: return QVariant(qlonglong(k.Ints[i]));
    case TFieldType::Boolean: return QVariant(k.Ints[i] != 0);
    case TFieldType::Float:
    case TFieldType::Currency:
    case TFieldType::DateTime: return QVariant(k.Reals[i]);
    case TFieldType::Blob: return QVariant(k.Bytes[i]);
    case TFieldType::String:
    case TFieldType::Memo: return QVariant(k.Texts.Get(i));
    }
    return QVariant();
}

void TDBXTable::SetNull(qsizetype row, int c)
{
    Col& k = col(c);
    const auto i = size_t(row);
    k.Null[i] = 1;
    switch (StoreOf(k.Info.Type)) {
    case Store::Int: k.Ints[i] = 0; break;
    case Store::Real: k.Reals[i] = 0.0; break;
    // The text is replaced with an empty one, so the old bytes are counted as garbage in the pool.
    case Store::Text: k.Texts.Set(i, QString()); break;
    case Store::Bytes: k.Bytes[i] = QByteArray(); break;
    }
}

void TDBXTable::SetString(qsizetype row, int c, const QString& v)
{
    Col& k = col(c);
    const auto i = size_t(row);
    switch (StoreOf(k.Info.Type)) {
    case Store::Text: k.Texts.Set(i, v); break;
    case Store::Bytes: k.Bytes[i] = v.toUtf8(); break;
    case Store::Int: {
        if (k.Info.Type == TFieldType::Boolean) {
            // Unlike AsBoolean, this text is not trimmed: "true" in any case or "1" gives 1, and
            // anything else gives 0.
            k.Ints[i] = (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1"));
            break;
        }
        bool ok = false;
        const qint64 n = v.trimmed().toLongLong(&ok);
        // The throw comes before any store is touched, so the cell keeps its old value and null
        // flag.
        if (!ok) ThrowNotInteger(v);
        k.Ints[i] = n;
        break;
    }
    case Store::Real: k.Reals[i] = TextToFloat(v); break;
    }
    // The null flag is cleared only after the conversion above has succeeded.
    k.Null[i] = 0;
}

void TDBXTable::SetInteger(qsizetype row, int c, qint64 v)
{
    Col& k = col(c);
    const auto i = size_t(row);
    switch (StoreOf(k.Info.Type)) {
    // A Boolean column stores only 0 or 1, so 5 is stored as 1.
    case Store::Int: k.Ints[i] = (k.Info.Type == TFieldType::Boolean) ? (v != 0) : v; break;
    case Store::Real: k.Reals[i] = double(v); break;
    case Store::Text: k.Texts.Set(i, QString::number(v)); break;
    case Store::Bytes: k.Bytes[i] = QByteArray::number(v); break;
    }
    k.Null[i] = 0;
}

void TDBXTable::SetFloat(qsizetype row, int c, double v)
{
    Col& k = col(c);
    const auto i = size_t(row);
    switch (StoreOf(k.Info.Type)) {
    // A non-zero double, NaN included, sets a Boolean to 1; for other integer columns, truncation
    // raises beyond the 64-bit range (for example 1e19).
    case Store::Int: k.Ints[i] = (k.Info.Type == TFieldType::Boolean) ? (v != 0.0) : TruncToInteger(v); break;
    case Store::Real: k.Reals[i] = v; break;
    case Store::Text: k.Texts.Set(i, QString::number(v, 'g', 15)); break;
    case Store::Bytes: k.Bytes[i] = QByteArray::number(v, 'g', 15); break;
    }
    k.Null[i] = 0;
}

void TDBXTable::SetBoolean(qsizetype row, int c, bool v) { SetInteger(row, c, v ? 1 : 0); }

void TDBXTable::SetBytes(qsizetype row, int c, const QByteArray& v)
{
    Col& k = col(c);
    if (StoreOf(k.Info.Type) == Store::Bytes) {
        k.Bytes[size_t(row)] = v;
        k.Null[size_t(row)] = 0;
        return;
    }
    SetString(row, c, QString::fromUtf8(v));
}

void TDBXTable::SetValue(qsizetype row, int c, const QVariant& v)
{
    // Both an invalid variant and a typed null variant clear the cell.
    if (!v.isValid() || v.isNull()) {
        SetNull(row, c);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: SetBoolean(row, c, v.toBool()); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long: SetInteger(row, c, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: SetFloat(row, c, v.toDouble()); return;
    case QMetaType::QByteArray: SetBytes(row, c, v.toByteArray()); return;
    // Every other type, QString and date types among them, goes through its toString text and the
    // column's parsing.
    default: SetString(row, c, v.toString()); return;
    }
}

void TDBXTable::SetText(qsizetype row, int c, const char* utf8, size_t length)
{
    Col& k = col(c);
    // Non-text columns decode the bytes and parse them as SetString would, so bad text raises.
    if (StoreOf(k.Info.Type) != Store::Text) {
        SetString(row, c, QString::fromUtf8(utf8, qsizetype(length)));
        return;
    }
    k.Texts.SetUtf8(size_t(row), utf8, length);
    k.Null[size_t(row)] = 0;
}

void TDBXTable::TakeColumn(int c, TColumnData&& d)
{
    Col& k = col(c);
    // The null flags are taken first, whatever the store; the store's own data follows by type.
    k.Null = std::move(d.Null);
    switch (StoreOf(k.Info.Type)) {
    case Store::Int: k.Ints = std::move(d.Ints); break;
    case Store::Real: k.Reals = std::move(d.Reals); break;
    case Store::Text: k.Texts.Take(std::move(d.Text), std::move(d.TextStart)); break;
    case Store::Bytes: break;
    }
}

void TDBXTable::CopyRow(qsizetype row, TDBXTable& target, qsizetype targetRow) const
{
    // Columns are matched by position, not name, and only the columns both tables have are copied.
    // Each value passes through a QVariant, so a null stays null.
    const int n = std::min(ColumnCount(), target.ColumnCount());
    for (int c = 0; c < n; ++c) target.SetValue(targetRow, c, Value(row, c));
}

TDBXTable TDataPacket::TakeTable()
{
    if (!FTable) return TDBXTable();
    // The sole holder gets the table moved out; when other holders share it, a copy is returned so
    // their table stays intact.
    TDBXTable out = (FTable.use_count() == 1) ? std::move(*FTable) : *FTable;
    // Either way the packet is null afterwards.
    FTable.reset();
    return out;
}

}  // namespace dbx

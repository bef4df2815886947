// Reads a JSON table of an answer into a TDBXTable: from the parsed document, or from the
// column arrays split off a large answer, several columns at a time.
#include "platform/dbx/dbxcolumnreaders.h"
#include "platform/dbx/dbxfastcolumn.h"
#include "platform/dbx/dbxwire.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <thread>

namespace dbx::wire {

namespace {
using TRegion = TDetachedColumns::TRegion;

std::atomic<bool> gColumnShortCut{true};

[[noreturn]] void BadTable(const QString& what, const QString& why)
{
    throw EDBXProtocolError(QStringLiteral("Malformed table in %1: %2").arg(what, why));
}

TDetachedColumns::TPrepared* Prepared(TDetachedColumns& d, const TRegion* r)
{
    const size_t k = size_t(r - d.Regions.data());
    return k < d.Prepared.size() ? d.Prepared[k].get() : nullptr;
}

}  // namespace

namespace {

// Reads one column array of a JSON table into its column: values must be of the column's
// kind (or null); numbers arrive as their text and are converted exactly.
struct TColumnSink : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TColumnSink> {
    TColumnSink(TDBXTable& table, int column, quint64 rows)
        : T(table), C(column), Type(table.Column(column).Type), Rows(qsizetype(rows))
    {
    }
    TDBXTable& T;
    int C;
    TFieldType Type;
    qsizetype Rows;
    qsizetype Row = 0;
    int Depth = 0;
    QString Error;

    bool Slot(const char* kind)
    {
        if (Depth != 1) return Fail(kind);
        if (Row >= Rows) {
            Error = QStringLiteral("column %1 does not hold %2 values").arg(T.Column(C).Name).arg(Rows);
            return false;
        }
        return true;
    }
    bool Fail(const char* kind)
    {
        Error = QStringLiteral("value %1 of column %2 is %3, not %4")
                    .arg(Row)
                    .arg(T.Column(C).Name, QLatin1String(kind), QLatin1String(FieldTypeName(Type)));
        return false;
    }
    bool Null()
    {
        if (!Slot("null")) return false;
        ++Row;
        return true;
    }
    bool Bool(bool b)
    {
        if (!Slot("boolean")) return false;
        if (Type != TFieldType::Boolean) return Fail("boolean");
        T.SetBoolean(Row++, C, b);
        return true;
    }
    bool RawNumber(const char* s, rapidjson::SizeType len, bool)
    {
        if (!Slot("number")) return false;
        const char* end = s + len;
        switch (Type) {
        case TFieldType::Integer:
        case TFieldType::LargeInt: {
            qint64 v = 0;
            const auto [p, ec] = std::from_chars(s, end, v);
            if (ec != std::errc() || p != end) return Fail("number");
            if (Type == TFieldType::Integer && (v < INT32_MIN || v > INT32_MAX)) return Fail("number");
            T.SetInteger(Row++, C, v);
            return true;
        }
        case TFieldType::Float:
        case TFieldType::Currency:
        case TFieldType::DateTime: {
            double v = 0;
            const auto [p, ec] = std::from_chars(s, end, v);
            if (p != end || ec != std::errc()) return Fail("number");  // also beyond the range of a double
            T.SetFloat(Row++, C, v);
            return true;
        }
        default: return Fail("number");
        }
    }
    bool String(const char* s, rapidjson::SizeType len, bool)
    {
        if (!Slot("string")) return false;
        if (Type == TFieldType::String || Type == TFieldType::Memo) {
            T.SetText(Row++, C, s, len);
            return true;
        }
        if (Type == TFieldType::Blob) {
            auto b = QByteArray::fromBase64Encoding(QByteArray::fromRawData(s, qsizetype(len)),
                                                    QByteArray::AbortOnBase64DecodingErrors);
            if (!b) {
                Error = QStringLiteral("value %1 of column %2 is not valid base64 text").arg(Row).arg(T.Column(C).Name);
                return false;
            }
            T.SetBytes(Row++, C, *b);
            return true;
        }
        return Fail("string");
    }
    bool StartArray()
    {
        if (Depth == 0) {
            Depth = 1;
            return true;
        }
        return Fail("array");
    }
    bool EndArray(rapidjson::SizeType) { return --Depth == 0; }
    bool StartObject() { return Fail("object"); }
    bool Default() { return Fail("value"); }
};

}  // namespace

void SetColumnShortCut(bool on) { gColumnShortCut = on; }

TDBXTable ReadTable(const rapidjson::Value& v, const QString& what, TDetachedColumns* detached)
{
    if (!v.IsObject()) BadTable(what, QStringLiteral("expected a JSON table object, got %1").arg(JsonKindName(v)));
    const auto cols = v.FindMember("columns");
    const auto rc = v.FindMember("rowCount");
    const auto data = v.FindMember("data");
    if (cols == v.MemberEnd() || !cols->value.IsArray()) BadTable(what, QStringLiteral("no \"columns\" array"));
    if (rc == v.MemberEnd() || !rc->value.IsUint64()) BadTable(what, QStringLiteral("no \"rowCount\" number"));
    if (data == v.MemberEnd() || !data->value.IsArray()) BadTable(what, QStringLiteral("no \"data\" array"));
    const auto& cv = cols->value;
    const auto& dvRaw = data->value;
    if (dvRaw.Size() != cv.Size())
        BadTable(what, QStringLiteral("%1 columns declared but %2 data arrays").arg(cv.Size()).arg(dvRaw.Size()));
    const quint64 rows = rc->value.GetUint64();
    // A count that the table cannot hold is refused before anything is allocated or
    // copied: rows without a column would hold nothing and cost every loop over the rows
    // all the same; with columns, each is checked against its text below.
    if (cv.Size() == 0 && rows != 0)
        BadTable(what, QStringLiteral("\"rowCount\" is %1 but there are no columns").arg(rows));
    // A column split off a large answer stands here as its index; it is parsed by the
    // thread that converts it.
    std::vector<const rapidjson::Value*> dv(dvRaw.Size());
    std::vector<const TRegion*> region(dvRaw.Size(), nullptr);
    for (rapidjson::SizeType c = 0; c < dvRaw.Size(); ++c) {
        const auto& x = dvRaw[c];
        dv[c] = &x;
        if (x.IsUint64() && detached) {
            const quint64 k = x.GetUint64();
            if (k >= detached->Regions.size() || detached->Used[size_t(k)])
                BadTable(what, QStringLiteral("column %1 is not an array").arg(c));
            detached->Used[size_t(k)] = true;
            region[c] = &detached->Regions[size_t(k)];
        }
    }

    TDBXTable t;
    for (rapidjson::SizeType c = 0; c < cv.Size(); ++c) {
        const auto& ci = cv[c];
        if (!ci.IsObject()) BadTable(what, QStringLiteral("column %1 is not an object").arg(c));
        const auto n = ci.FindMember("name");
        const auto ty = ci.FindMember("type");
        if (n == ci.MemberEnd() || !n->value.IsString()) BadTable(what, QStringLiteral("column %1 has no name").arg(c));
        TFieldType ft = TFieldType::String;
        if (ty == ci.MemberEnd() || !ty->value.IsString() || !FieldTypeFromName(ToQString(ty->value), ft))
            BadTable(what, QStringLiteral("column %1 has no known type").arg(c));
        int size = 0;
        const auto sz = ci.FindMember("size");
        if (sz != ci.MemberEnd() && sz->value.IsInt()) size = sz->value.GetInt();
        // The row count must be matched by every column before anything is allocated.
        // Every value takes at least one character and a comma: a row count that the
        // column's text cannot hold is refused before anything is allocated.
        if (region[c] ? (region[c]->End - region[c]->Begin + 1) / 2 < rows : (!dv[c]->IsArray() || dv[c]->Size() != rows))
            BadTable(what, QStringLiteral("column %1 does not hold %2 values").arg(ToQString(n->value)).arg(rows));
        t.AddColumn(ToQString(n->value), ft, size);
    }
    // A dataset counts its rows in an int.
    if (rows > quint64(kMaxTableRows))
        BadTable(what, QStringLiteral("\"rowCount\" %1 is more rows than a table holds (%2)").arg(rows).arg(kMaxTableRows));
    // Columns read while the answer arrived are handed over whole, before the table makes
    // room for the rows of the others.
    const bool shortCuts = gColumnShortCut.load(std::memory_order_relaxed);
    std::vector<bool> taken(cv.Size(), false);
    for (rapidjson::SizeType c = 0; c < cv.Size(); ++c) {
        TDetachedColumns::TPrepared* pre = (region[c] && shortCuts) ? Prepared(*detached, region[c]) : nullptr;
        if (pre && pre->Ok && pre->Type == t.Column(int(c)).Type && pre->Rows == rows) {
            t.TakeColumn(int(c), std::move(pre->Data));
            taken[c] = true;
        }
    }
    // A detached column goes straight from its text into the table by the one-pass
    // reader where it can (read already while the answer arrived, or now): its rows are
    // not filled beforehand, only if that reader gives up.
    std::vector<bool> shortCut(cv.Size(), false);
    for (rapidjson::SizeType c = 0; c < cv.Size(); ++c) {
        if (!region[c] || taken[c] || !shortCuts || !FastColumnHandles(t.Column(int(c)).Type)) continue;
        const TDetachedColumns::TPrepared* pre = Prepared(*detached, region[c]);
        shortCut[c] = !(pre && pre->Type == t.Column(int(c)).Type && pre->Rows == rows);  // else it gave up on this very text
    }
    t.ResizeRowsLeaving(qsizetype(rows), shortCut);

    // Columns are independent: a big table is converted by several threads, each taking
    // whole columns. The JSON document is only read here, and every thread writes its own
    // columns' storage.
    auto convert = [&](int c) {
        if (const TRegion* r = region[size_t(c)]) {
            if (taken[size_t(c)]) return;
            if (shortCut[size_t(c)]) {
                TDBXTable::TColumnData data;
                if (ReadColumnFast(detached->Base + r->Begin, r->End - r->Begin + 1, t.Column(c).Type, size_t(rows), data)) {
                    t.TakeColumn(c, std::move(data));
                    return;
                }
                t.FillColumn(c);
            }
            TColumnSink sink(t, c, rows);
            rapidjson::GenericInsituStringStream<rapidjson::UTF8<>> in(detached->Base + r->Begin);
            rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>> reader;
            constexpr unsigned flags = rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag |
                                       rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag |
                                       rapidjson::kParseNanAndInfFlag;
            const rapidjson::ParseResult ok = reader.Parse<flags>(in, sink);
            if (!sink.Error.isEmpty()) BadTable(what, sink.Error);
            if (!ok || in.Tell() != r->End - r->Begin + 1)
                throw EDBXProtocolError(QStringLiteral("Malformed answer from %1: not valid JSON (at byte %2)")
                                            .arg(detached->Who)
                                            .arg(r->Begin + (!ok ? ok.Offset() : in.Tell())));
            if (sink.Row != qsizetype(rows))
                BadTable(what, QStringLiteral("column %1 does not hold %2 values").arg(t.Column(c).Name).arg(rows));
            return;
        }
        const auto& col = *dv[size_t(c)];
        const TFieldType ft = t.Column(c).Type;
        auto bad = [&](qsizetype r, const rapidjson::Value& x) {
            BadTable(what, QStringLiteral("value %1 of column %2 is %3, not %4")
                               .arg(r)
                               .arg(t.Column(c).Name, JsonKindName(x), FieldTypeName(ft)));
        };
        for (qsizetype r = 0; r < qsizetype(rows); ++r) {
            const auto& x = col[rapidjson::SizeType(r)];
            if (x.IsNull()) continue;
            switch (ft) {
            case TFieldType::Integer:
            case TFieldType::LargeInt:
                if (!x.IsInt64()) bad(r, x);
                if (ft == TFieldType::Integer && !x.IsInt()) bad(r, x);
                t.SetInteger(r, c, x.GetInt64());
                break;
            case TFieldType::Float:
            case TFieldType::Currency:
            case TFieldType::DateTime:
                if (!x.IsNumber()) bad(r, x);
                t.SetFloat(r, c, x.GetDouble());
                break;
            case TFieldType::Boolean:
                if (!x.IsBool()) bad(r, x);
                t.SetBoolean(r, c, x.GetBool());
                break;
            case TFieldType::Blob: t.SetBytes(r, c, ReadBytes(x, what)); break;
            case TFieldType::String:
            case TFieldType::Memo:
                if (!x.IsString()) bad(r, x);
                t.SetText(r, c, x.GetString(), x.GetStringLength());
                break;
            }
        }
    };
    const int nc = t.ColumnCount();
    quint64 cells = 0;  // still to read
    for (size_t c = 0; c < taken.size(); ++c) cells += taken[c] ? 0 : rows;
    bool anyDetached = false;
    for (size_t c = 0; c < region.size(); ++c) anyDetached |= region[c] != nullptr && !taken[c];
    const int threads = (cells < 100000 && !anyDetached) ? 1 : std::min({nc, 4, std::max(1, int(std::thread::hardware_concurrency()))});
    if (threads <= 1) {
        for (int c = 0; c < nc; ++c) convert(c);
        return t;
    }
    ForEachParallel(size_t(nc), size_t(threads), [&](size_t c) { convert(int(c)); });
    return t;
}

}  // namespace dbx::wire

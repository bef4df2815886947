#include "platform/dbx/dbxwire.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

namespace dbx::wire {

void WriteString(TWriter& w, const QString& s)
{
    const QByteArray u = s.toUtf8();
    w.String(u.constData(), rapidjson::SizeType(u.size()));
}

void WriteBytes(TWriter& w, const QByteArray& bytes)
{
    const QByteArray b = bytes.toBase64();
    w.String(b.constData(), rapidjson::SizeType(b.size()));
}

void WriteTable(TWriter& w, const TDBXTable& t)
{
    const int nc = t.ColumnCount();
    const qsizetype nr = t.RowCount();
    w.StartObject();
    w.Key("columns");
    w.StartArray();
    for (int c = 0; c < nc; ++c) {
        const TColumnInfo& ci = t.Column(c);
        w.StartObject();
        w.Key("name");
        WriteString(w, ci.Name);
        w.Key("type");
        w.String(FieldTypeName(ci.Type));
        w.Key("size");
        w.Int(ci.Size);
        w.EndObject();
    }
    w.EndArray();
    w.Key("rowCount");
    w.Int64(nr);
    w.Key("data");
    w.StartArray();
    for (int c = 0; c < nc; ++c) {
        const TFieldType ft = t.Column(c).Type;
        w.StartArray();
        for (qsizetype r = 0; r < nr; ++r) {
            if (t.IsNull(r, c)) {
                w.Null();
                continue;
            }
            switch (ft) {
            case TFieldType::Integer:
            case TFieldType::LargeInt: w.Int64(t.AsInteger(r, c)); break;
            case TFieldType::Float:
            case TFieldType::Currency:
            case TFieldType::DateTime: w.Double(t.AsFloat(r, c)); break;
            case TFieldType::Boolean: w.Bool(t.AsBoolean(r, c)); break;
            case TFieldType::Blob: WriteBytes(w, t.AsBytes(r, c)); break;
            case TFieldType::String:
            case TFieldType::Memo: WriteString(w, t.AsString(r, c)); break;
            }
        }
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
}

std::string EncodeTable(const TDBXTable& table)
{
    rapidjson::StringBuffer sb;
    TWriter w(sb);
    WriteTable(w, table);
    return std::string(sb.GetString(), sb.GetSize());
}

QString ToQString(const rapidjson::Value& s)
{
    return QString::fromUtf8(s.GetString(), qsizetype(s.GetStringLength()));
}

const char* JsonKindName(const rapidjson::Value& v)
{
    switch (v.GetType()) {
    case rapidjson::kNullType: return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType: return "boolean";
    case rapidjson::kObjectType: return "object";
    case rapidjson::kArrayType: return "array";
    case rapidjson::kStringType: return "string";
    case rapidjson::kNumberType: return "number";
    }
    return "value";
}

QByteArray ReadBytes(const rapidjson::Value& v, const QString& what)
{
    if (!v.IsString())
        throw EDBXProtocolError(QStringLiteral("Malformed answer: %1 must be base64 text, not %2").arg(what, JsonKindName(v)));
    auto r = QByteArray::fromBase64Encoding(QByteArray::fromRawData(v.GetString(), qsizetype(v.GetStringLength())),
                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!r) throw EDBXProtocolError(QStringLiteral("Malformed answer: %1 is not valid base64 text").arg(what));
    return std::move(*r);
}

namespace {
[[noreturn]] void BadTable(const QString& what, const QString& why)
{
    throw EDBXProtocolError(QStringLiteral("Malformed table in %1: %2").arg(what, why));
}
}  // namespace

TDBXTable ReadTable(const rapidjson::Value& v, const QString& what)
{
    if (!v.IsObject()) BadTable(what, QStringLiteral("expected a JSON table object, got %1").arg(JsonKindName(v)));
    const auto cols = v.FindMember("columns");
    const auto rc = v.FindMember("rowCount");
    const auto data = v.FindMember("data");
    if (cols == v.MemberEnd() || !cols->value.IsArray()) BadTable(what, QStringLiteral("no \"columns\" array"));
    if (rc == v.MemberEnd() || !rc->value.IsUint64()) BadTable(what, QStringLiteral("no \"rowCount\" number"));
    if (data == v.MemberEnd() || !data->value.IsArray()) BadTable(what, QStringLiteral("no \"data\" array"));
    const auto& cv = cols->value;
    const auto& dv = data->value;
    if (dv.Size() != cv.Size())
        BadTable(what, QStringLiteral("%1 columns declared but %2 data arrays").arg(cv.Size()).arg(dv.Size()));
    const quint64 rows = rc->value.GetUint64();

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
        if (!dv[c].IsArray() || dv[c].Size() != rows)
            BadTable(what, QStringLiteral("column %1 does not hold %2 values").arg(ToQString(n->value)).arg(rows));
        t.AddColumn(ToQString(n->value), ft, size);
    }
    t.ResizeRows(qsizetype(rows));

    // Columns are independent: a big table is converted by several threads, each taking
    // whole columns. The JSON document is only read here, and every thread writes its own
    // columns' storage.
    auto convert = [&](int c) {
        const auto& col = dv[rapidjson::SizeType(c)];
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
                t.SetString(r, c, ToQString(x));
                break;
            }
        }
    };
    const int nc = t.ColumnCount();
    const quint64 cells = rows * quint64(nc);
    const int threads = cells < 100000 ? 1 : std::min({nc, 4, std::max(1, int(std::thread::hardware_concurrency()))});
    if (threads <= 1) {
        for (int c = 0; c < nc; ++c) convert(c);
        return t;
    }
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        for (int c = next++; c < nc; c = next++) {
            try {
                convert(c);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                next = nc;
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();
    if (failure) std::rethrow_exception(failure);
    return t;
}

}  // namespace dbx::wire

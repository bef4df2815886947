// The JSON encoding of single values and of tables as they go out, and the reading of
// the simplest values back. Reading the tables of an answer: dbxtableread.cpp; the
// parse of whole texts: dbxjsonparse.cpp.
#include "platform/dbx/dbxwire.h"

namespace dbx::wire {

// Passes the UTF-8 byte count explicitly, so a text that holds U+0000 is written in full rather
// than stopping at the first zero byte.
void WriteString(TWriter& w, const QString& s)
{
    const QByteArray u = s.toUtf8();
    w.String(u.constData(), rapidjson::SizeType(u.size()));
}

void WriteBytes(TWriter& w, const QByteArray& bytes)
{
    // Binary data travels as base64 text in a JSON string; ReadBytes below reverses this and
    // rejects any character that is not base64.
    const QByteArray b = bytes.toBase64();
    w.String(b.constData(), rapidjson::SizeType(b.size()));
}

// The table is written column-major: "columns" lists each column's name, type name and size, then
// "rowCount", then "data" with one array per column. For example, 2 columns and 3 rows give data
// [[a,b,c],[x,y,z]].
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
            // A null cell is written as JSON null whatever the column type, so every column array
            // holds exactly nr entries.
            if (t.IsNull(r, c)) {
                w.Null();
                continue;
            }
            switch (ft) {
            case TFieldType::Integer:
            case TFieldType::LargeInt: w.Int64(t.AsInteger(r, c)); break;
            case TFieldType::Float:
            case TFieldType::Currency:
            // Currency and DateTime values go out as plain doubles taken from AsFloat; TWriter's
            // kWriteNanAndInfFlag lets non-finite values through.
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
    // The precondition is that s is a string. The length is passed explicitly, so embedded NUL
    // characters are kept.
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
    // Reached only when GetType returns a value outside the seven listed kinds.
    return "value";
}

QByteArray ReadBytes(const rapidjson::Value& v, const QString& what)
{
    if (!v.IsString())
        throw EDBXProtocolError(QStringLiteral("Malformed answer: %1 must be base64 text, not %2").arg(what, JsonKindName(v)));
    // fromRawData wraps the JSON string's bytes without copying them. AbortOnBase64DecodingErrors
    // makes any invalid character fail the decode instead of being skipped.
    auto r = QByteArray::fromBase64Encoding(QByteArray::fromRawData(v.GetString(), qsizetype(v.GetStringLength())),
                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!r) throw EDBXProtocolError(QStringLiteral("Malformed answer: %1 is not valid base64 text").arg(what));
    // The decoded bytes are moved out of the successful result.
    return std::move(*r);
}

}  // namespace dbx::wire

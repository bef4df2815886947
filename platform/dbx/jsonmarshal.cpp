/*
 * Converts object graphs to and from JSON using each class's field descriptions. ObjectWriter
 * walks an object depth-first and gives each object a numeric id the first time it sees it; when
 * it meets the same object again it writes only a {"type","ref"} stub, so shared or enclosing
 * objects are written once. ObjectReader reverses this. It creates objects by registered class
 * name, records their ids so that refs resolve to objects already made, and fills fields by kind.
 * Before calling Loaded on each object and handing back the root, it checks that every other
 * object it made is held by exactly one owning field. JSON text is parsed through ParseWith and
 * TDocumentBuilder, in place when the text holds no embedded NUL, and every failure surfaces as
 * EJSONException.
 */
#include "platform/dbx/jsonmarshal.h"

#include "platform/dbx/jsondocumentbuilder.h"

#include "platform/rtl/floattext.h"

#include <rapidjson/error/en.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// Class and field names are turned into error text byte by byte as Latin-1.
QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString Utf8(const char* text, size_t length)
{
    return QString::fromUtf8(text, qsizetype(length));
}

// Raised by the writer for a class with no qualified name, a non-finite double, an enum ordinal
// out of range, nesting beyond MaxDepth, or a writer left incomplete.
[[noreturn]] void ConversionFailed()
{
    throw EJSONException(QStringLiteral("Internal: Conversion failed, converted object is most likely incomplete"));
}

// --- writing --------------------------------------------------------------------------

class ObjectWriter {
public:
    // A new ObjectWriter is made for each Marshal call, so ids restart at 1 and the seen-object
    // table covers one graph only.
    explicit ObjectWriter(rapidjson::Writer<rapidjson::StringBuffer>& writer) : FWriter(writer) {}

    void Write(const TObject* obj)
    {
        // A null pointer is written as JSON null. This covers the root, an empty object field and
        // a null element of an object array.
        if (!obj) {
            FWriter.Null();
            return;
        }
        const TClassInfo& cls = obj->ClassInfo();
        const std::string_view type = cls.QualifiedName();
        if (type.empty())
            ConversionFailed();  // a class that travels by no name could never be read back
        // try_emplace stores FNextId only for an object not yet seen; isNew false means it was
        // written earlier or is an enclosing object still being written. For example, if A holds B
        // twice, A gets id 1, B gets id 2, and the second B becomes {"type":...,"ref":2}.
        const auto [it, isNew] = FIds.try_emplace(obj, FNextId);
        FWriter.StartObject();
        FWriter.Key("type", 4);
        FWriter.String(type.data(), rapidjson::SizeType(type.size()));
        if (!isNew) {
            FWriter.Key("ref", 3);
            FWriter.Int(it->second);
            FWriter.EndObject();
            return;
        }
        // The counter moves only for new objects, so ids run 1, 2, 3 in order of first appearance.
        ++FNextId;
        // The root counts as depth 1, just as the reader starts it, so any graph written within
        // MaxDepth can also be read back.
        if (++FDepth > TJSONUnMarshal::MaxDepth)
            ConversionFailed();
        FWriter.Key("id", 2);
        FWriter.Int(it->second);
        FWriter.Key("fields", 6);
        FWriter.StartObject();
        for (const TFieldInfo* field : cls.Fields())
            WriteField(obj, *field);
        FWriter.EndObject();
        FWriter.EndObject();
        // Decremented after the fields, so FDepth measures the current nesting, not the number of
        // objects written.
        --FDepth;
    }

private:
    void WriteText(const QString& text)
    {
        // requiredSpace gives an upper bound on the UTF-8 size. The scratch buffer is reused
        // across texts, and the real length comes from the end pointer that appendToBuffer
        // returns.
        FUtf8.resize(size_t(FEncoder.requiredSpace(text.size())));
        char* end = FEncoder.appendToBuffer(FUtf8.data(), text);
        FWriter.String(FUtf8.data(), rapidjson::SizeType(end - FUtf8.data()));
    }

    void WriteDouble(double value)
    {
        if (!std::isfinite(value))
            ConversionFailed();  // JSON has no number for it
        // RawValue writes the text unchanged, so the number's form is DoubleToWireText's, not the
        // writer's own double formatting.
        const std::string text = rtl::DoubleToWireText(value);
        FWriter.RawValue(text.data(), text.size(), rapidjson::kNumberType);
    }

    void WriteField(const TObject* obj, const TFieldInfo& field)
    {
        FWriter.Key(field.Name);
        switch (field.Kind) {
        case TFieldKind::Text:
            WriteText(field.GetText(obj));
            break;
        case TFieldKind::Int32:
            FWriter.Int(field.GetInt32(obj));
            break;
        case TFieldKind::Int64:
            FWriter.Int64(field.GetInt64(obj));
            break;
        case TFieldKind::Double:
        case TFieldKind::Date:
            WriteDouble(field.GetDouble(obj));
            break;
        case TFieldKind::Boolean:
            FWriter.Bool(field.GetBoolean(obj));
            break;
        case TFieldKind::Enum: {
            const int ordinal = field.GetOrdinal(obj);
            // The ordinal is checked against EnumCount before it indexes EnumNames. Enums travel
            // by name, not by number.
            if (ordinal < 0 || ordinal >= field.EnumCount)
                ConversionFailed();
            FWriter.String(field.EnumNames[ordinal]);
            break;
        }
        case TFieldKind::Object:
            // Nested objects recurse through Write, so an object already written becomes a ref
            // here too.
            Write(field.GetObject(obj));
            break;
        case TFieldKind::ObjectArray: {
            FWriter.StartArray();
            // Each element goes through Write, so null elements appear as null and repeated ones
            // as refs.
            const qsizetype count = field.Count(obj);
            for (qsizetype i = 0; i < count; ++i)
                Write(field.At(obj, i));
            FWriter.EndArray();
            break;
        }
        }
    }

    rapidjson::Writer<rapidjson::StringBuffer>& FWriter;
    // Maps each object met so far to the id it was given; it is looked up again for every later
    // occurrence.
    std::unordered_map<const TObject*, int> FIds;
    int FNextId = 1;
    int FDepth = 0;
    // Stateless: a lone surrogate at the end of one text must not reach into the next.
    QStringEncoder FEncoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    // A UTF-8 scratch buffer shared by all texts of one write, to avoid a new allocation per
    // field.
    std::string FUtf8;
};

// --- reading --------------------------------------------------------------------------

// A JSON value as text for an error message, kept short: the value comes from the network
// and may be megabytes long or nested thousands deep.
void Describe(const rapidjson::Value& v, std::string& out, int depth)
{
    // Once out is longer than Limit nothing more is added. Strings and names are cut at Limit+1
    // bytes, so a long one always pushes out past 200 and DescribeValue then adds the ellipsis.
    constexpr size_t Limit = 200;
    if (out.size() > Limit)
        return;
    switch (v.GetType()) {
    case rapidjson::kNullType:
        out += "null";
        break;
    case rapidjson::kFalseType:
        out += "false";
        break;
    case rapidjson::kTrueType:
        out += "true";
        break;
    case rapidjson::kStringType:
        out.append(v.GetString(), std::min<size_t>(v.GetStringLength(), Limit + 1));
        break;
    case rapidjson::kNumberType:
        // Integers are shown exactly; other numbers use the same wire text the writer uses.
        if (v.IsInt64())
            out += std::to_string(v.GetInt64());
        else if (v.IsUint64())
            out += std::to_string(v.GetUint64());
        else
            out += rtl::DoubleToWireText(v.GetDouble());
        break;
    case rapidjson::kArrayType:
        // depth starts at 0 for the value itself, so arrays and objects at depth 5 and deeper are
        // shown only as [...] or {...}.
        if (depth > 4) {
            out += "[...]";
            break;
        }
        out += '[';
        // The loop stops as soon as the limit is passed, so a huge array costs only a few
        // elements.
        for (rapidjson::SizeType i = 0; i < v.Size() && out.size() <= Limit; ++i) {
            if (i)
                out += ',';
            Describe(v[i], out, depth + 1);
        }
        out += ']';
        break;
    case rapidjson::kObjectType:
        if (depth > 4) {
            out += "{...}";
            break;
        }
        out += '{';
        for (auto m = v.MemberBegin(); m != v.MemberEnd() && out.size() <= Limit; ++m) {
            if (m != v.MemberBegin())
                out += ',';
            out += '"';
            out.append(m->name.GetString(), std::min<size_t>(m->name.GetStringLength(), Limit + 1));
            out += "\":";
            // Object members whose value is a string get quotes around it.
            if (m->value.IsString())
                out += '"';
            Describe(m->value, out, depth + 1);
            if (m->value.IsString())
                out += '"';
        }
        out += '}';
        break;
    }
}

QString DescribeValue(const rapidjson::Value& v)
{
    std::string out;
    Describe(v, out, 0);
    if (out.size() > 200) {
        // After cutting to 200 bytes, trailing continuation bytes (10xxxxxx) are dropped, then one
        // lead byte (11xxxxxx) if one is left. For example, a cut leaving C3 at the end removes
        // it, so no partial UTF-8 sequence reaches fromUtf8.
        out.resize(200);
        // do not cut a UTF-8 sequence in half
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
            out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0)
            out.pop_back();
        out += "...";
    }
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

QString ShortText(const char* text, size_t length)
{
    // Names longer than 200 bytes are cut at byte 200 and given an ellipsis.
    if (length <= 200)
        return Utf8(text, length);
    return QString::fromUtf8(text, 200) + QStringLiteral("...");
}

bool ParseInt64(std::string_view text, qint64& value)
{
    // decimal digits with an optional sign; from_chars itself takes a minus but no plus
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    // The first character must be a digit or '-', which rules out leading spaces that from_chars
    // would reject anyway and empty text.
    if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '-'))
        return false;
    long long result = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The whole text must be consumed and fit in a long long. For example, "+42" gives 42, "42x"
    // fails, and "99999999999999999999" fails as out of range.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return false;
    value = result;
    return true;
}

std::string_view View(const rapidjson::Value& v)
{
    // The precondition is that v is a string; the view points into the document and lives only as
    // long as it does.
    return {v.GetString(), v.GetStringLength()};
}

class ObjectReader {
public:
    // A new ObjectReader is made for each Unmarshal call, so ids, made objects and assignments
    // belong to one document only.
    std::unique_ptr<TObject> Read(const rapidjson::Value& value)
    {
        try {
            TObject* root = ReadObject(value, 1);
            CheckOwnership(root);
            // Loaded runs only after the whole graph is built and its ownership checked, in the
            // order the objects were created.
            for (auto& obj : FMade)
                obj->Loaded();
            std::unique_ptr<TObject> result;
            // Every object but the root is now held by exactly one owning field, as CheckOwnership
            // proved, so its unique_ptr gives up ownership to that field.
            for (auto& obj : FMade) {
                if (obj.get() == root)
                    result = std::move(obj);
                else
                    (void)obj.release();  // held by its owner's field now
            }
            FMade.clear();
            return result;
        } catch (...) {
            // Empty every field this read filled, so that freeing the objects frees each once.
            for (const Assignment& a : FAssigned)
                a.Field->Release(a.Owner);
            // FMade still owns every object made, so clearing it frees each of them once the
            // fields no longer hold them.
            FMade.clear();
            throw;
        }
    }

private:
    struct Assignment {
        TObject* Owner;
        const TFieldInfo* Field;
    };

    [[noreturn]] static void NotAnObject()
    {
        throw EJSONException(QStringLiteral("The input value is not a valid Object"));
    }

    [[noreturn]] static void CannotConvert(const rapidjson::Value& value, const TFieldInfo& field,
                                           const TClassInfo& cls)
    {
        // The offending value is shown through DescribeValue, so it stays at about 200 bytes
        // however large it is.
        throw EJSONException(QStringLiteral("Internal: Value %1 cannot be converted to be assigned to field %2 in type %3")
                                 .arg(DescribeValue(value), Latin1(field.Name), Latin1(cls.QualifiedName())));
    }

    static QString IdText(const rapidjson::Value& v) { return DescribeValue(v); }

    // Ids are whole numbers; a string of digits is taken as well.
    static bool IdOf(const rapidjson::Value& v, qint64& id)
    {
        // Integers that fit in int64 are taken directly. A fraction such as 1.5 is not an id.
        if (v.IsInt64()) {
            id = v.GetInt64();
            return true;
        }
        if (v.IsString())
            return ParseInt64(View(v), id);
        return false;
    }

    TObject* ReadObject(const rapidjson::Value& value, int depth)
    {
        if (!value.IsObject())
            NotAnObject();
        if (depth > TJSONUnMarshal::MaxDepth)
            throw EJSONException(QStringLiteral("Internal: Objects are nested deeper than %1 levels")
                                     .arg(TJSONUnMarshal::MaxDepth));

        const auto typeMember = value.FindMember("type");
        const bool hasType = typeMember != value.MemberEnd();
        const auto idMember = value.FindMember("id");
        // "id" is checked before "ref", so an object carrying both is read as a new object.
        if (idMember != value.MemberEnd())
            return ReadNew(value, hasType ? &typeMember->value : nullptr, idMember->value, depth);

        const auto refMember = value.FindMember("ref");
        // A ref resolves only to an id already read earlier in the text; a forward ref or an
        // unknown id raises the "not found" error.
        if (refMember != value.MemberEnd()) {
            qint64 id = 0;
            if (IdOf(refMember->value, id)) {
                const auto found = FIds.find(id);
                if (found != FIds.end())
                    return found->second;
            }
            throw EJSONException(QStringLiteral("Internal: Object type %1 not found for id: %2")
                                     .arg(hasType ? DescribeValue(typeMember->value) : QString(),
                                          IdText(refMember->value)));
        }

        // The error names the first member other than "type", or nothing when "type" is the only
        // member.
        QString pairName;
        for (auto m = value.MemberBegin(); m != value.MemberEnd(); ++m) {
            if (View(m->name) != "type") {
                pairName = ShortText(m->name.GetString(), m->name.GetStringLength());
                break;
            }
        }
        throw EJSONException(QStringLiteral("Internal: Invalid pair name %1: expected %2 or %3")
                                 .arg(pairName, QStringLiteral("id"), QStringLiteral("ref")));
    }

    TObject* ReadNew(const rapidjson::Value& value, const rapidjson::Value* type, const rapidjson::Value& idValue,
                     int depth)
    {
        const TClassInfo* cls = nullptr;
        // type must be a string naming a class that FindClass knows and that CanCreate allows;
        // otherwise the text cannot be read.
        if (type && type->IsString())
            cls = rtl::FindClass(View(*type));
        if (!cls || !cls->CanCreate())
            throw EJSONException(QStringLiteral("Internal: Cannot instantiate type %1")
                                     .arg(type ? DescribeValue(*type) : QString()));
        qint64 id = 0;
        if (!IdOf(idValue, id))
            throw EJSONException(QStringLiteral("Internal: Invalid id %1 in type %2")
                                     .arg(IdText(idValue), Latin1(cls->QualifiedName())));

        // The object is kept in FMade before its fields are read, so it is freed if a field fails.
        // It is also entered in FIds first, so a ref inside its own fields finds it, which
        // CheckOwnership later rejects when an owning field holds it.
        FMade.push_back(cls->Create());
        TObject* obj = FMade.back().get();
        FIds[id] = obj;  // a later object with the same id takes its place, as in the table it replaces

        const auto fieldsMember = value.FindMember("fields");
        // With no "fields" member the object keeps the values Create gave it.
        if (fieldsMember == value.MemberEnd())
            return obj;
        const rapidjson::Value& fields = fieldsMember->value;
        if (!fields.IsObject())
            NotAnObject();

        const auto& all = cls->Fields();
        // For class fields a, b, c and wire order a, b, c, each name matches by one comparison.
        // For wire order c, a, the name c is found by FieldIndex (index 2, expected becomes 3),
        // and a is then looked up again.
        size_t expected = 0;  // the wire normally follows the class order: try that first
        for (auto m = fields.MemberBegin(); m != fields.MemberEnd(); ++m) {
            const std::string_view name = View(m->name);
            const TFieldInfo* field = nullptr;
            if (expected < all.size() && name == all[expected]->Name) {
                field = all[expected++];
            } else {
                const int index = cls->FieldIndex(name);
                // An unknown field name fails the whole read; nothing is skipped.
                if (index < 0)
                    throw EJSONException(QStringLiteral("Internal: Field %1 cannot be found in type %2")
                                             .arg(ShortText(m->name.GetString(), m->name.GetStringLength()),
                                                  Latin1(cls->QualifiedName())));
                field = all[size_t(index)];
                expected = size_t(index) + 1;
            }
            Apply(obj, *cls, *field, m->value, depth);
        }
        return obj;
    }

    TObject* ReadItem(const rapidjson::Value& value, const TFieldInfo& field, const TClassInfo& cls, int depth)
    {
        // Elements must be JSON objects, either new ones or refs; anything else cannot go into an
        // object field.
        if (!value.IsObject())
            CannotConvert(value, field, cls);
        TObject* item = ReadObject(value, depth + 1);
        // Checked after reading, because a ref only shows its class once resolved; the item must
        // be of the field's item class or derive from it.
        if (!item->ClassInfo().InheritsFrom(*field.ItemClass()))
            CannotConvert(value, field, cls);
        return item;
    }

    // Before a field that this read has filled is filled again (a name twice in "fields"),
    // it lets go of what it holds: those objects stay in FMade and are caught as unowned.
    void PrepareObjectField(TObject* obj, const TFieldInfo& field)
    {
        // The first fill of an (object, field) pair is recorded for ownership and rollback. A
        // repeat releases what the field holds; those objects then stay unowned and fail the
        // ownership check.
        if (!FAssignedSet.insert({obj, &field}).second) {
            field.Release(obj);
            return;
        }
        FAssigned.push_back({obj, &field});
    }

    void Apply(TObject* obj, const TClassInfo& cls, const TFieldInfo& field, const rapidjson::Value& value,
               int depth)
    {
        // Dispatches on the JSON kind. Null resets a field of any kind to its empty value, zero,
        // false or ordinal 0.
        switch (value.GetType()) {
        case rapidjson::kNullType:
            switch (field.Kind) {
            case TFieldKind::Text:
                field.SetText(obj, QString());
                break;
            case TFieldKind::Int32:
                field.SetInt32(obj, 0);
                break;
            case TFieldKind::Int64:
                field.SetInt64(obj, 0);
                break;
            case TFieldKind::Double:
            case TFieldKind::Date:
                field.SetDouble(obj, 0);
                break;
            case TFieldKind::Boolean:
                field.SetBoolean(obj, false);
                break;
            case TFieldKind::Enum:
                field.SetOrdinal(obj, 0);
                break;
            case TFieldKind::Object:
                PrepareObjectField(obj, field);
                field.SetObject(obj, nullptr);
                break;
            case TFieldKind::ObjectArray:
                PrepareObjectField(obj, field);
                field.Assign(obj, {});
                break;
            }
            return;
        case rapidjson::kFalseType:
        case rapidjson::kTrueType:
            // true and false are accepted only by Boolean fields; there is no conversion from
            // numbers or strings to booleans.
            if (field.Kind != TFieldKind::Boolean)
                CannotConvert(value, field, cls);
            field.SetBoolean(obj, value.GetBool());
            return;
        case rapidjson::kNumberType:
            ApplyNumber(obj, cls, field, value);
            return;
        case rapidjson::kStringType:
            ApplyString(obj, cls, field, value);
            return;
        case rapidjson::kObjectType: {
            if (field.Kind != TFieldKind::Object)
                CannotConvert(value, field, cls);
            // The item is read before the field is recorded, so if reading it fails the field was
            // never filled and needs no rollback.
            TObject* item = ReadItem(value, field, cls, depth);
            PrepareObjectField(obj, field);
            field.SetObject(obj, item);
            return;
        }
        case rapidjson::kArrayType: {
            if (field.Kind != TFieldKind::ObjectArray)
                CannotConvert(value, field, cls);
            // All elements are read first and the field is assigned once, so a failing element
            // leaves the array field untouched.
            std::vector<TObject*> items;
            items.reserve(value.Size());
            for (const auto& element : value.GetArray())
                items.push_back(ReadItem(element, field, cls, depth));
            PrepareObjectField(obj, field);
            field.Assign(obj, std::move(items));
            return;
        }
        }
    }

    void ApplyNumber(TObject* obj, const TClassInfo& cls, const TFieldInfo& field, const rapidjson::Value& value)
    {
        switch (field.Kind) {
        // A number sent to a text field is stored as its text, so 42 becomes "42" and 1.5 becomes
        // the wire text of 1.5.
        case TFieldKind::Text: {
            std::string text;
            Describe(value, text, 0);
            field.SetText(obj, QString::fromLatin1(text.data(), qsizetype(text.size())));
            return;
        }
        case TFieldKind::Int32:
            // Int32 accepts only values that fit in int, and Int64 only those that fit in int64;
            // for example 3000000000 fails for Int32.
            if (!value.IsInt())
                CannotConvert(value, field, cls);
            field.SetInt32(obj, value.GetInt());
            return;
        case TFieldKind::Int64:
            if (!value.IsInt64())
                CannotConvert(value, field, cls);
            field.SetInt64(obj, value.GetInt64());
            return;
        case TFieldKind::Double:
        case TFieldKind::Date:
            // Double and Date fields accept every number, integer or not.
            field.SetDouble(obj, value.GetDouble());
            return;
        default:
            CannotConvert(value, field, cls);
        }
    }

    void ApplyString(TObject* obj, const TClassInfo& cls, const TFieldInfo& field, const rapidjson::Value& value)
    {
        // Strings convert to every scalar kind except Boolean. Object and array fields never take
        // a string.
        const std::string_view text = View(value);
        switch (field.Kind) {
        case TFieldKind::Text:
            field.SetText(obj, Utf8(text.data(), text.size()));
            return;
        case TFieldKind::Int32: {
            qint64 v = 0;
            // The text is parsed as 64-bit and then range-checked. For example, "2147483648" fails
            // for Int32, while "-2147483648" passes.
            if (!ParseInt64(text, v) || v < INT32_MIN || v > INT32_MAX)
                CannotConvert(value, field, cls);
            field.SetInt32(obj, int32_t(v));
            return;
        }
        case TFieldKind::Int64: {
            qint64 v = 0;
            if (!ParseInt64(text, v))
                CannotConvert(value, field, cls);
            field.SetInt64(obj, v);
            return;
        }
        case TFieldKind::Double:
        case TFieldKind::Date: {
            double v = 0;
            // Double and Date texts use the same conversion as the wire's number text, so what
            // WriteDouble writes as text reads back alike.
            if (!rtl::TryWireTextToDouble(text, v))
                CannotConvert(value, field, cls);
            field.SetDouble(obj, v);
            return;
        }
        case TFieldKind::Enum:
            // The name must be one of the field's enum names; an unknown name fails.
            if (!field.SetEnumName(obj, text))
                CannotConvert(value, field, cls);
            return;
        default:
            CannotConvert(value, field, cls);
        }
    }

    // Each object this read made must end up held by exactly one owning field, the
    // outermost by none; otherwise freeing the result would free an object twice or
    // never. Only a malformed text (a ref to an enclosing object, one object in two
    // owning places, a field named twice) gets here.
    void CheckOwnership(TObject* root)
    {
        if (FAssigned.empty())
            return;  // one object, no object fields filled
        std::vector<TObject*> claimed;
        claimed.reserve(FMade.size());
        std::vector<TObject*> held;
        for (const Assignment& a : FAssigned) {
            // Non-owning fields may point at any object and are ignored here.
            if (!a.Field->Owning)
                continue;
            if (a.Field->Kind == TFieldKind::Object) {
                if (TObject* item = a.Field->GetObject(a.Owner))
                    claimed.push_back(item);
                continue;
            }
            const qsizetype count = a.Field->Count(a.Owner);
            held.clear();
            for (qsizetype i = 0; i < count; ++i)
                held.push_back(a.Field->At(a.Owner, i));
            // An object repeated inside one array counts once, so "twice" marks one object held by
            // two different owning fields or owners.
            std::sort(held.begin(), held.end());
            held.erase(std::unique(held.begin(), held.end()), held.end());
            claimed.insert(claimed.end(), held.begin(), held.end());
        }
        std::sort(claimed.begin(), claimed.end());
        const bool twice = std::adjacent_find(claimed.begin(), claimed.end()) != claimed.end();
        const bool rootHeld = std::binary_search(claimed.begin(), claimed.end(), root);
        // For a root plus three other objects, claimed must hold exactly those three, each once
        // and the root not at all. An object reachable only through a non-owning field leaves
        // claimed at two and fails.
        if (twice || rootHeld || claimed.size() != FMade.size() - 1)
            throw EJSONException(QStringLiteral("Internal: Objects of type %1 do not form a tree: an object is "
                                                "held by more than one owner, by none, or by itself")
                                     .arg(root->QualifiedClassName()));
    }

    // Maps wire id to object; a repeated id overwrites the earlier entry.
    std::unordered_map<qint64, TObject*> FIds;
    // Owns every object made, in creation order, until Read hands them over or frees them.
    std::vector<std::unique_ptr<TObject>> FMade;
    // Each (owner, field) pair filled, in order: used for the ownership check and to empty the
    // fields again when a read fails.
    std::vector<Assignment> FAssigned;
    // Detects a field filled twice on the same object.
    std::set<std::pair<TObject*, const TFieldInfo*>> FAssignedSet;
};

}  // namespace

std::string TJSONMarshal::Marshal(const TObject* obj)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    Marshal(obj, writer);
    // The text is returned only when the writer holds exactly one complete top-level value.
    if (!writer.IsComplete())
        ConversionFailed();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void TJSONMarshal::Marshal(const TObject* obj, rapidjson::Writer<rapidjson::StringBuffer>& writer)
{
    ObjectWriter(writer).Write(obj);
}

std::unique_ptr<TObject> TJSONUnMarshal::Unmarshal(const rapidjson::Value& value)
{
    return ObjectReader().Read(value);
}

namespace {
template <unsigned Flags, class Stream>
void ParseWith(Stream& stream, rapidjson::Document& document);
}

std::unique_ptr<TObject> TJSONUnMarshal::Unmarshal(std::string_view jsonText)
{
    // Parsed in place in a copy of its own: the document's texts point into the copy
    // instead of being copied one by one.
    std::string buffer;
    // The copy keeps the terminating '\0' that stops the in-place stream. It is declared before
    // the document, so it outlives the strings that point into it.
    buffer.reserve(jsonText.size() + 1);
    buffer.append(jsonText);
    rapidjson::Document document;
    rapidjson::InsituStringStream stream(buffer.data());
    // An embedded NUL would end an in-place parse early; the copying parse reports it.
    if (buffer.size() != std::strlen(buffer.c_str()))
        ParseJSON(jsonText, document);
    else
        ParseWith<rapidjson::kParseInsituFlag>(stream, document);
    // Parse errors have already been thrown here, so only well-formed JSON reaches the object
    // reader.
    return Unmarshal(document);
}

namespace {

template <unsigned Flags, class Stream>
void ParseWith(Stream& stream, rapidjson::Document& document)
{
    // Numbers reach the document through our own conversion and nesting is bounded, by
    // the handler that every JSON text of the program is parsed with.
    rapidjson::Reader reader;
    // Every value passes through TDocumentBuilder, which applies the nesting bound and reads
    // numbers from their text.
    dbx::json::TDocumentBuilder handler(document);
    rapidjson::ParseResult result;
    // Populate hands over the document, but the lambda drives the builder instead. It keeps the
    // parser's result for the error message and reports failure by returning false.
    auto generate = [&](rapidjson::Document&) {
        result = reader.Parse<Flags | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag>(
            stream, handler);
        return !result.IsError();
    };
    document.Populate(generate);
    if (result.IsError()) {
        // A depth refusal is named first. Otherwise a number refused by the builder replaces the
        // parser's own code, and in every case the offset comes from the parser.
        const QString what =
            handler.TooDeep()
                ? QStringLiteral("nested deeper than %1 levels").arg(dbx::json::kMaxNestingDepth)
                : QString::fromLatin1(rapidjson::GetParseError_En(
                      handler.NumberTooBig() ? rapidjson::kParseErrorNumberTooBig : result.Code()));
        // The document is left null, so it never holds a half-built tree after an error.
        document.SetNull();
        throw EJSONException(QStringLiteral("Invalid JSON text: %1 (at offset %2)").arg(what).arg(result.Offset()));
    }
}

}  // namespace

void ParseJSON(std::string_view jsonText, rapidjson::Document& document)
{
    // The stream is bounded by length, so jsonText need not end in a NUL and is only read, never
    // written to.
    rapidjson::MemoryStream bytes(jsonText.data(), jsonText.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    ParseWith<rapidjson::kParseDefaultFlags>(stream, document);
}

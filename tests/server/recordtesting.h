#pragma once
// Helpers shared by the record tests: the field table as a compact text, a filler that
// gives every scalar field a distinct value, and a comparison over the table.
#include "platform/dbx/jsonmarshal.h"
#include "platform/rtl/tobject.h"

#include <QStringList>

namespace recordtesting {

inline QString KindCode(TFieldKind kind)
{
    switch (kind) {
    case TFieldKind::Text: return QStringLiteral("text");
    case TFieldKind::Int32: return QStringLiteral("int");
    case TFieldKind::Int64: return QStringLiteral("int64");
    case TFieldKind::Double: return QStringLiteral("double");
    case TFieldKind::Date: return QStringLiteral("date");
    case TFieldKind::Boolean: return QStringLiteral("bool");
    case TFieldKind::Enum: return QStringLiteral("enum");
    case TFieldKind::Object: return QStringLiteral("object");
    case TFieldKind::ObjectArray: return QStringLiteral("array");
    }
    return {};
}

// "FName:kind" for every field in wire order.
inline QStringList FieldTable(const TClassInfo& cls)
{
    QStringList out;
    for (const TFieldInfo* f : cls.Fields())
        out << QString::fromLatin1(f->Name) + u':' + KindCode(f->Kind);
    return out;
}

// Gives each scalar field a value that differs from its default and from the other fields.
inline void Fill(TObject* obj, int seed)
{
    int i = seed;
    for (const TFieldInfo* f : obj->ClassInfo().Fields()) {
        ++i;
        switch (f->Kind) {
        case TFieldKind::Text: f->SetText(obj, QStringLiteral("değer %1 \"ş\"").arg(i)); break;
        case TFieldKind::Int32: f->SetInt32(obj, -1000 * i - 7); break;
        case TFieldKind::Int64: f->SetInt64(obj, 5000000000LL + i); break;
        case TFieldKind::Double: f->SetDouble(obj, i + 0.125); break;
        case TFieldKind::Date: f->SetDouble(obj, 45366.75 + i); break;
        case TFieldKind::Boolean: f->SetBoolean(obj, !f->GetBoolean(obj)); break;
        default: break;
        }
    }
}

// Names of the scalar fields whose values differ.
inline QStringList Differences(const TObject* a, const TObject* b)
{
    QStringList out;
    for (const TFieldInfo* f : a->ClassInfo().Fields()) {
        bool same = true;
        switch (f->Kind) {
        case TFieldKind::Text: same = f->GetText(a) == f->GetText(b); break;
        case TFieldKind::Int32: same = f->GetInt32(a) == f->GetInt32(b); break;
        case TFieldKind::Int64: same = f->GetInt64(a) == f->GetInt64(b); break;
        case TFieldKind::Double:
        case TFieldKind::Date: same = f->GetDouble(a) == f->GetDouble(b); break;
        case TFieldKind::Boolean: same = f->GetBoolean(a) == f->GetBoolean(b); break;
        default: break;
        }
        if (!same)
            out << QString::fromLatin1(f->Name);
    }
    return out;
}

inline QString Write(const TObject* obj)
{
    return QString::fromStdString(TJSONMarshal().Marshal(obj));
}

inline std::unique_ptr<TObject> Read(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return TJSONUnMarshal().Unmarshal(std::string_view(utf8.constData(), size_t(utf8.size())));
}

template <class T>
std::unique_ptr<T> ReadAs(const QString& text)
{
    rapidjson::Document doc;
    const QByteArray utf8 = text.toUtf8();
    ParseJSON(std::string_view(utf8.constData(), size_t(utf8.size())), doc);
    return TJSONUnMarshal().UnmarshalAs<T>(doc);
}

}  // namespace recordtesting

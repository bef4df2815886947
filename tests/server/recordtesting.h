#pragma once
// Helpers shared by the record tests: the field table as a compact text, a filler that
// gives every scalar field a distinct value, and a comparison over the table.
#include "platform/dbx/jsonmarshal.h"
#include "platform/rtl/tobject.h"

#include <QStringList>
#include <QTest>

#include <vector>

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

// ---- The shared table and bodies of the record tests ------------------------------------
// Every record class of the two units, with its unit: the round trip and the copy run over
// this one table (each test program takes the rows of its unit).
struct TRecordRow {
    const char* Unit;
    const char* Name;
    bool HasKopyala;  // the class has its own copy routine
};
inline const std::vector<TRecordRow>& RecordRows()
{
    static const std::vector<TRecordRow> rows{
        {"baglantiu", "TSonucBilgisi", true},
        {"baglantiu", "TSiparisDipAyrinti", true},
        {"baglantiu", "TTusSonuclari", true},
        {"mobilstokunit", "TMobilStok", true},
        {"mobilstokunit", "TMobilSepet", true},
        {"mobilstokunit", "TMobilCariBilgisi", true},
        {"mobilstokunit", "TAcilisEkran", false},
        {"mobilstokunit", "TMobilStoklar", false},
        {"mobilstokunit", "TMobilSepetler", false},
        {"mobilstokunit", "TAcilisEkranlar", false},
        {"mobilstokunit", "TAcilisEkranlariki", false},
    };
    return rows;
}

// Adds a "type" column with the qualified class names of `unit` (those with a copy
// routine only, when `kopyala`).
inline void AddRecordRows(const char* unit, bool kopyala)
{
    QTest::addColumn<QString>("type");
    for (const TRecordRow& r : RecordRows()) {
        if (qstrcmp(r.Unit, unit) != 0 || (kopyala && !r.HasKopyala))
            continue;
        QTest::newRow(r.Name) << QString::fromLatin1(r.Unit) + u'.' + QString::fromLatin1(r.Name);
    }
}

// A record with every scalar field filled; lists and holders get two filled items (owned
// by the record, so that they are freed with it).
inline std::unique_ptr<TObject> Filled(const TClassInfo* cls, int seed)
{
    auto obj = cls->Create();
    Fill(obj.get(), seed);
    if (const TFieldInfo* owns = cls->FindField("FOwnsObjects"))
        owns->SetBoolean(obj.get(), true);
    for (const TFieldInfo* f : cls->Fields()) {
        if (f->Kind != TFieldKind::ObjectArray)
            continue;
        std::vector<TObject*> items;
        for (int i = 0; i < 2; ++i) {
            auto item = f->ItemClass()->Create();
            Fill(item.get(), seed + 10 * i);
            items.push_back(item.release());  // the record's own from here
        }
        f->Assign(obj.get(), std::move(items));
    }
    return obj;
}

// The round trip through the JSON object form: written, read back as the same class with
// the same values, and written again to the same text.
inline void CheckRoundTrip(const QString& type)
{
    const TClassInfo* cls = rtl::FindClass(type.toStdString());
    QVERIFY2(cls, qPrintable(type));
    auto original = Filled(cls, 0);
    const QString text = Write(original.get());
    auto back = Read(text);
    QVERIFY(back);
    QCOMPARE(&back->ClassInfo(), cls);
    QCOMPARE(Differences(back.get(), original.get()), QStringList());
    QCOMPARE(Write(back.get()), text);
}

// Kopyala of the class among `Ts` that `type` names: every field is taken from the
// source, the source stays as it was, and the copy writes the same text.
template <class... Ts>
void CheckKopyala(const QString& type)
{
    const TClassInfo* cls = rtl::FindClass(type.toStdString());
    QVERIFY2(cls, qPrintable(type));
    auto source = cls->Create();
    auto target = cls->Create();
    auto before = cls->Create();
    Fill(source.get(), 0);
    Fill(before.get(), 0);
    Fill(target.get(), 100);
    const bool copied = ([&] {
        auto* s = dynamic_cast<Ts*>(source.get());
        if (s)
            static_cast<Ts*>(target.get())->Kopyala(*s);
        return s != nullptr;
    }() || ...);
    QVERIFY2(copied, qPrintable(type));
    QCOMPARE(Differences(target.get(), source.get()), QStringList());
    QCOMPARE(Differences(source.get(), before.get()), QStringList());
    QCOMPARE(Write(target.get()), Write(source.get()));
}

}  // namespace recordtesting

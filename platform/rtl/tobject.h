#pragma once
// Root object class and the run-time description of the record classes.
//
// Every record that travels in the JSON object form derives from TObject and describes
// itself with a field table: its qualified class name ("baglantiu.TSonucBilgisi"), its
// fields in declaration order (name with the leading F, kind, accessors) and a factory
// that makes an instance with the constructor's defaults. The JSON writer and reader walk
// these tables; a registry finds a class by its qualified name.
//
// Declaring a class:
//
//   // header
//   class TTusSonuclari : public TObject {
//       ZELVO_OBJECT(TTusSonuclari)        // first in the body; leaves access private
//   public: ...
//   private:
//       int32_t FAlindi = 0;
//   };
//
//   // source
//   ZELVO_CLASS_BEGIN(TTusSonuclari, "baglantiu", TObject)
//       ZELVO_FIELD(FAlindi),
//   ZELVO_CLASS_END(TTusSonuclari)
//
// The kind of a field follows from its C++ type: QString text, int32_t, qint64, double,
// bool, an enum (ZELVO_ENUM_FIELD with its value names), std::unique_ptr<T> (an object
// the record owns), T* (an object the record only refers to) and QList<T*> (an array of
// objects the record owns). A double that holds a date is declared with ZELVO_DATE_FIELD.
//
// The class table of a unit is registered when the unit's object file is linked; any use
// of one of its classes (constructing one, dynamic_cast to it) links it.
#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

class TObject;
class TClassInfo;

enum class TFieldKind { Text, Int32, Int64, Double, Date, Boolean, Enum, Object, ObjectArray };

// One field of a class: name (with the leading F), kind and accessors. The accessors of a
// kind are valid only for fields of that kind.
class TFieldInfo {
public:
    using AddressFn = void* (*)(TObject*);
    using GetObjectFn = TObject* (*)(const TObject*);
    using SetObjectFn = void (*)(TObject*, TObject*);
    using CountFn = qsizetype (*)(const TObject*);
    using AtFn = TObject* (*)(const TObject*, qsizetype);
    using AssignFn = void (*)(TObject*, std::vector<TObject*>&&);
    using ReleaseFn = void (*)(TObject*);
    using GetOrdinalFn = int (*)(const TObject*);
    using SetOrdinalFn = void (*)(TObject*, int);

    const char* Name = nullptr;
    TFieldKind Kind = TFieldKind::Text;

    // Text, Int32, Int64, Double, Date, Boolean: the address of the value
    // (QString, int32_t, qint64, double, double, bool).
    AddressFn Address = nullptr;

    // Enum: value names by ordinal.
    const char* const* EnumNames = nullptr;
    int EnumCount = 0;
    GetOrdinalFn GetOrdinal = nullptr;
    SetOrdinalFn SetOrdinal = nullptr;

    // Object and ObjectArray: the class every held object must be or derive from, and
    // whether the record frees what the field holds.
    const TClassInfo* (*ItemClass)() = nullptr;
    bool Owning = false;
    GetObjectFn GetObject = nullptr;  // Object
    SetObjectFn SetObject = nullptr;  // Object: an owning field frees its previous object
    CountFn Count = nullptr;          // ObjectArray
    AtFn At = nullptr;                // ObjectArray
    AssignFn Assign = nullptr;        // ObjectArray: replaces the items; an owning field frees
                                      // previous items that are not among the new ones
    ReleaseFn Release = nullptr;      // Object, ObjectArray: empties the field, frees nothing

    // Typed access for callers that walk the table.
    QString GetText(const TObject* obj) const;
    void SetText(TObject* obj, const QString& value) const;
    int32_t GetInt32(const TObject* obj) const;
    void SetInt32(TObject* obj, int32_t value) const;
    qint64 GetInt64(const TObject* obj) const;
    void SetInt64(TObject* obj, qint64 value) const;
    double GetDouble(const TObject* obj) const;  // Double and Date
    void SetDouble(TObject* obj, double value) const;
    bool GetBoolean(const TObject* obj) const;
    void SetBoolean(TObject* obj, bool value) const;
    QString GetEnumName(const TObject* obj) const;           // empty when out of range
    bool SetEnumName(TObject* obj, std::string_view name) const;  // false for an unknown name
    bool IsObjectKind() const { return Kind == TFieldKind::Object || Kind == TFieldKind::ObjectArray; }
};

// A class: qualified name, base class, own fields, factory.
class TClassInfo {
public:
    using CreateFn = TObject* (*)();

    TClassInfo(const char* qualifiedName, const TClassInfo* parent, std::vector<TFieldInfo> fields,
               CreateFn create);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    // "unit.TName"; empty for classes that never travel by name (the root, generic lists).
    std::string_view QualifiedName() const { return FQualifiedName; }
    // The class name without the unit ("TSonucBilgisi").
    std::string_view ClassName() const;
    const TClassInfo* Parent() const { return FParent; }
    const std::vector<TFieldInfo>& OwnFields() const { return FOwnFields; }
    // Every field in wire order: own fields first, then those of the bases, nearest first.
    const std::vector<const TFieldInfo*>& Fields() const { return FAllFields; }
    // The field of that name, the nearest class's first; nullptr when there is none.
    const TFieldInfo* FindField(std::string_view name) const;
    // Index in Fields(), or -1.
    int FieldIndex(std::string_view name) const;
    bool InheritsFrom(const TClassInfo& other) const;
    bool CanCreate() const { return FCreate != nullptr; }
    // A new instance with the defaults of its constructor; nullptr when the class has no
    // parameterless constructor.
    std::unique_ptr<TObject> Create() const;

private:
    const char* FQualifiedName;
    const TClassInfo* FParent;
    std::vector<TFieldInfo> FOwnFields;
    std::vector<const TFieldInfo*> FAllFields;
    std::unordered_map<std::string_view, int> FIndex;
    CreateFn FCreate;
};

class TObject {
public:
    TObject() = default;
    virtual ~TObject();
    // Objects are identities (written once, referred to afterwards); copy with Kopyala.
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
    QString ClassName() const;
    QString QualifiedClassName() const;

    // Called by the JSON reader on each object it made, once the whole read has succeeded.
    virtual void Loaded() {}
};

namespace rtl {

// Registry of the classes that travel by name.
void RegisterClass(const TClassInfo& info);
const TClassInfo* FindClass(std::string_view qualifiedName);

struct TClassRegistration {
    explicit TClassRegistration(const TClassInfo& info) { RegisterClass(info); }
};

// Frees each distinct object of a list once (a list may hold one instance twice).
template <class T>
void FreeDistinct(const QList<T*>& items)
{
    std::vector<T*> distinct(items.begin(), items.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (T* item : distinct)
        delete item;
}

namespace detail {

template <class M>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
    using Class = C;
    using Type = T;
};

template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {
    using Item = T;
};
template <class T>
struct IsObjectList : std::false_type {};
template <class T>
struct IsObjectList<QList<T*>> : std::true_type {
    using Item = T;
};

template <auto M>
using OwnerOf = typename MemberTraits<decltype(M)>::Class;
template <auto M>
using TypeOf = typename MemberTraits<decltype(M)>::Type;

template <auto M>
void* AddressOf(TObject* obj)
{
    return &(static_cast<OwnerOf<M>*>(obj)->*M);
}
template <auto M>
TypeOf<M>& Ref(TObject* obj)
{
    return static_cast<OwnerOf<M>*>(obj)->*M;
}
template <auto M>
const TypeOf<M>& Ref(const TObject* obj)
{
    return static_cast<const OwnerOf<M>*>(obj)->*M;
}

template <class T>
const TClassInfo* ClassOf()
{
    return &T::StaticClassInfo();
}

template <auto M>
TFieldInfo MakeField(const char* name, bool isDate = false)
{
    using T = TypeOf<M>;
    TFieldInfo f;
    f.Name = name;
    if constexpr (std::is_same_v<T, QString>) {
        f.Kind = TFieldKind::Text;
        f.Address = &AddressOf<M>;
    } else if constexpr (std::is_same_v<T, bool>) {
        f.Kind = TFieldKind::Boolean;
        f.Address = &AddressOf<M>;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        f.Kind = TFieldKind::Int32;
        f.Address = &AddressOf<M>;
    } else if constexpr (std::is_same_v<T, qint64>) {
        f.Kind = TFieldKind::Int64;
        f.Address = &AddressOf<M>;
    } else if constexpr (std::is_same_v<T, double>) {
        f.Kind = isDate ? TFieldKind::Date : TFieldKind::Double;
        f.Address = &AddressOf<M>;
    } else if constexpr (IsUniquePtr<T>::value) {
        using Item = typename IsUniquePtr<T>::Item;
        static_assert(std::is_base_of_v<TObject, Item>);
        f.Kind = TFieldKind::Object;
        f.Owning = true;
        f.ItemClass = &ClassOf<Item>;
        f.GetObject = [](const TObject* o) -> TObject* { return Ref<M>(o).get(); };
        f.SetObject = [](TObject* o, TObject* v) {
            auto& p = Ref<M>(o);
            if (p.get() != v)
                p.reset(static_cast<Item*>(v));
        };
        f.Release = [](TObject* o) { (void)Ref<M>(o).release(); };
    } else if constexpr (std::is_pointer_v<T>) {
        using Item = std::remove_pointer_t<T>;
        static_assert(std::is_base_of_v<TObject, Item>);
        f.Kind = TFieldKind::Object;
        f.Owning = false;
        f.ItemClass = &ClassOf<Item>;
        f.GetObject = [](const TObject* o) -> TObject* { return Ref<M>(o); };
        f.SetObject = [](TObject* o, TObject* v) { Ref<M>(o) = static_cast<Item*>(v); };
        f.Release = [](TObject* o) { Ref<M>(o) = nullptr; };
    } else if constexpr (IsObjectList<T>::value) {
        using Item = typename IsObjectList<T>::Item;
        static_assert(std::is_base_of_v<TObject, Item>);
        f.Kind = TFieldKind::ObjectArray;
        f.Owning = true;
        f.ItemClass = &ClassOf<Item>;
        f.Count = [](const TObject* o) -> qsizetype { return Ref<M>(o).size(); };
        f.At = [](const TObject* o, qsizetype i) -> TObject* { return Ref<M>(o).at(i); };
        f.Assign = [](TObject* o, std::vector<TObject*>&& items) {
            auto& list = Ref<M>(o);
            QList<Item*> fresh;
            fresh.reserve(qsizetype(items.size()));
            for (TObject* item : items)
                fresh.append(static_cast<Item*>(item));
            std::vector<Item*> kept(fresh.begin(), fresh.end());
            std::sort(kept.begin(), kept.end());
            QList<Item*> old;
            for (Item* item : list)
                if (!std::binary_search(kept.begin(), kept.end(), item))
                    old.append(item);
            list = std::move(fresh);
            FreeDistinct(old);
        };
        f.Release = [](TObject* o) { Ref<M>(o).clear(); };
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == 0, "declare enum fields with ZELVO_ENUM_FIELD");
    } else {
        static_assert(sizeof(T) == 0, "field type has no JSON kind");
    }
    return f;
}

template <auto M>
TFieldInfo MakeEnumField(const char* name, const char* const* names, int count)
{
    using T = TypeOf<M>;
    static_assert(std::is_enum_v<T>);
    TFieldInfo f;
    f.Name = name;
    f.Kind = TFieldKind::Enum;
    f.EnumNames = names;
    f.EnumCount = count;
    f.GetOrdinal = [](const TObject* o) { return int(Ref<M>(o)); };
    f.SetOrdinal = [](TObject* o, int v) { Ref<M>(o) = T(v); };
    return f;
}

template <class T>
TObject* Construct()
{
    return new T;
}

// The factory of a class, or none when it has no parameterless constructor.
template <class T>
constexpr TClassInfo::CreateFn CreatorOf()
{
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        return &Construct<T>;
    else
        return nullptr;
}

}  // namespace detail
}  // namespace rtl

#define ZELVO_OBJECT(Cls)                                                                   \
public:                                                                                     \
    static const TClassInfo& StaticClassInfo();                                             \
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }              \
                                                                                            \
private:

#define ZELVO_CLASS_BEGIN(Cls, Unit, Base)                                                  \
    const TClassInfo& Cls::StaticClassInfo()                                                \
    {                                                                                       \
        using Self [[maybe_unused]] = Cls;                                                  \
        static const TClassInfo info(Unit "." #Cls, &Base::StaticClassInfo(),               \
                                     std::vector<TFieldInfo>{

#define ZELVO_FIELD(Name) ::rtl::detail::MakeField<&Self::Name>(#Name)
#define ZELVO_DATE_FIELD(Name) ::rtl::detail::MakeField<&Self::Name>(#Name, true)
#define ZELVO_ENUM_FIELD(Name, NamesArray)                                                  \
    ::rtl::detail::MakeEnumField<&Self::Name>(#Name, NamesArray, int(std::size(NamesArray)))

#define ZELVO_CLASS_END(Cls)                                                                \
                                     },                                                     \
                                     ::rtl::detail::CreatorOf<Self>());                      \
        return info;                                                                        \
    }                                                                                       \
    static const ::rtl::TClassRegistration zelvo_registration_##Cls(Cls::StaticClassInfo());

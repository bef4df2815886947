/*
 * Implements the run-time class tables and a name-to-class registry. Each typed accessor casts the
 * pointer from the field's Address function to its kind's C++ type. A TClassInfo flattens its own
 * fields and its base's already flattened list into one ordered vector, with a name index into it.
 * Classes with a qualified name go into a process-wide map behind a mutex, which FindClass
 * searches.
 */
#include "platform/rtl/tobject.h"

#include <map>
#include <mutex>
#include <string>

// --- TFieldInfo -----------------------------------------------------------------------

QString TFieldInfo::GetText(const TObject* obj) const
{
    // Address takes a non-const object, so the const is cast away; the value is only read.
    return *static_cast<const QString*>(Address(const_cast<TObject*>(obj)));
}
void TFieldInfo::SetText(TObject* obj, const QString& value) const { *static_cast<QString*>(Address(obj)) = value; }
int32_t TFieldInfo::GetInt32(const TObject* obj) const
{
    return *static_cast<const int32_t*>(Address(const_cast<TObject*>(obj)));
}
void TFieldInfo::SetInt32(TObject* obj, int32_t value) const { *static_cast<int32_t*>(Address(obj)) = value; }
qint64 TFieldInfo::GetInt64(const TObject* obj) const
{
    return *static_cast<const qint64*>(Address(const_cast<TObject*>(obj)));
}
void TFieldInfo::SetInt64(TObject* obj, qint64 value) const { *static_cast<qint64*>(Address(obj)) = value; }
double TFieldInfo::GetDouble(const TObject* obj) const
{
    return *static_cast<const double*>(Address(const_cast<TObject*>(obj)));
}
void TFieldInfo::SetDouble(TObject* obj, double value) const { *static_cast<double*>(Address(obj)) = value; }
bool TFieldInfo::GetBoolean(const TObject* obj) const
{
    return *static_cast<const bool*>(Address(const_cast<TObject*>(obj)));
}
void TFieldInfo::SetBoolean(TObject* obj, bool value) const { *static_cast<bool*>(Address(obj)) = value; }

QString TFieldInfo::GetEnumName(const TObject* obj) const
{
    const int ordinal = GetOrdinal(obj);
    // An ordinal outside 0..EnumCount-1 gives an empty text instead of indexing past EnumNames;
    // with three names, ordinal 3 returns empty.
    if (ordinal < 0 || ordinal >= EnumCount)
        return {};
    return QString::fromLatin1(EnumNames[ordinal]);
}

bool TFieldInfo::SetEnumName(TObject* obj, std::string_view name) const
{
    // Exact, case-sensitive comparison in order; the first match sets ordinal i, and an unknown
    // name leaves the field as it was.
    for (int i = 0; i < EnumCount; ++i) {
        if (name == EnumNames[i]) {
            SetOrdinal(obj, i);
            return true;
        }
    }
    return false;
}

// --- TClassInfo -----------------------------------------------------------------------

TClassInfo::TClassInfo(const char* qualifiedName, const TClassInfo* parent, std::vector<TFieldInfo> fields,
                       CreateFn create)
    : FQualifiedName(qualifiedName ? qualifiedName : ""), FParent(parent), FOwnFields(std::move(fields)),
      FCreate(create)
{
    // These pointers into FOwnFields stay valid because the vector is never changed after
    // construction.
    for (const TFieldInfo& f : FOwnFields)
        FAllFields.push_back(&f);
    if (FParent)
        FAllFields.insert(FAllFields.end(), FParent->Fields().begin(), FParent->Fields().end());
    FIndex.reserve(FAllFields.size());
    for (int i = 0; i < int(FAllFields.size()); ++i)
        FIndex.emplace(std::string_view(FAllFields[size_t(i)]->Name), i);  // first (nearest) wins
}

std::string_view TClassInfo::ClassName() const
{
    std::string_view name(FQualifiedName);
    const auto dot = name.rfind('.');
    // "baglantiu.TSonucBilgisi" gives "TSonucBilgisi"; a name without a dot is returned whole.
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

int TClassInfo::FieldIndex(std::string_view name) const
{
    const auto it = FIndex.find(name);
    return it == FIndex.end() ? -1 : it->second;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const
{
    const int i = FieldIndex(name);
    return i < 0 ? nullptr : FAllFields[size_t(i)];
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    // Compares identities up the parent chain, so a class counts as inheriting from itself.
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &other)
            return true;
    return false;
}

std::unique_ptr<TObject> TClassInfo::Create() const
{
    // A class without a factory yields an empty pointer.
    return std::unique_ptr<TObject>(FCreate ? FCreate() : nullptr);
}

// --- TObject --------------------------------------------------------------------------

TObject::~TObject() = default;

const TClassInfo& TObject::StaticClassInfo()
{
    // The root has an empty name, so RegisterClass skips it and FindClass never returns it.
    static const TClassInfo info("", nullptr, {}, nullptr);
    return info;
}

QString TObject::ClassName() const
{
    const std::string_view name = ClassInfo().ClassName();
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString TObject::QualifiedClassName() const
{
    const std::string_view name = ClassInfo().QualifiedName();
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// --- registry -------------------------------------------------------------------------

namespace {
// Filled while the program's static objects are made; only read afterwards, but a lock
// keeps late registrations (a library loaded later) safe as well.
struct Registry {
    std::mutex lock;
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, const TClassInfo*, std::less<>> classes;
};
Registry& registry()
{
    static Registry r;
    return r;
}
}  // namespace

namespace rtl {

void RegisterClass(const TClassInfo& info)
{
    if (info.QualifiedName().empty())
        return;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // A second registration under the same name replaces the first.
    r.classes[std::string(info.QualifiedName())] = &info;
}

const TClassInfo* FindClass(std::string_view qualifiedName)
{
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const auto it = r.classes.find(qualifiedName);
    return it == r.classes.end() ? nullptr : it->second;
}

}  // namespace rtl

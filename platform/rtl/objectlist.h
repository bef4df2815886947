#pragma once
// Owning list of objects of one class. On the wire its fields are "FOwnsObjects" (whether
// the list frees its items) and "FListHelper" (the items in list order).
#include "platform/rtl/tobject.h"

template <class T>
class TObjectList : public TObject {
public:
    static_assert(std::is_base_of_v<TObject, T>);

    TObjectList() = default;
    explicit TObjectList(bool ownsObjects) : FOwnsObjects(ownsObjects) {}
    ~TObjectList() override
    {
        if (FOwnsObjects || FOwnsReadItems)
            rtl::FreeDistinct(FListHelper);
    }

    static const TClassInfo& StaticClassInfo()
    {
        using Self = TObjectList<T>;
        static const TClassInfo info(nullptr, &TObject::StaticClassInfo(),
                                     std::vector<TFieldInfo>{
                                         ZELVO_FIELD(FOwnsObjects),
                                         ZELVO_FIELD(FListHelper),
                                     },
                                     nullptr);
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool value) { FOwnsObjects = value; }

    qsizetype Count() const { return FListHelper.size(); }
    T* Items(qsizetype index) const { return FListHelper.at(index); }
    T* operator[](qsizetype index) const { return FListHelper.at(index); }
    T* First() const { return FListHelper.first(); }
    T* Last() const { return FListHelper.last(); }
    qsizetype IndexOf(const T* item) const { return FListHelper.indexOf(const_cast<T*>(item)); }
    const QList<T*>& List() const { return FListHelper; }
    auto begin() const { return FListHelper.cbegin(); }
    auto end() const { return FListHelper.cend(); }

    qsizetype Add(T* item)
    {
        FListHelper.append(item);
        return FListHelper.size() - 1;
    }
    void Insert(qsizetype index, T* item) { FListHelper.insert(index, item); }
    // Removes the item at index and frees it when the list owns it and holds it nowhere else.
    void Delete(qsizetype index)
    {
        T* item = FListHelper.takeAt(index);
        if (Owns() && !FListHelper.contains(item))
            delete item;
    }
    // Removes the first occurrence of item (freed as by Delete); returns its index or -1.
    qsizetype Remove(T* item)
    {
        const qsizetype index = FListHelper.indexOf(item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    // Takes the first occurrence of item out of the list without freeing it.
    T* Extract(T* item)
    {
        const qsizetype index = FListHelper.indexOf(item);
        if (index < 0)
            return nullptr;
        return FListHelper.takeAt(index);
    }
    void Clear()
    {
        QList<T*> items;
        items.swap(FListHelper);
        if (Owns())
            rtl::FreeDistinct(items);
    }

    // Items that the JSON reader made belong to the list even when the wire said the list
    // does not own its items: nobody else holds them.
    void Loaded() override
    {
        if (!FListHelper.isEmpty())
            FOwnsReadItems = true;
    }

private:
    bool Owns() const { return FOwnsObjects || FOwnsReadItems; }

    bool FOwnsObjects = true;
    QList<T*> FListHelper;
    bool FOwnsReadItems = false;
};

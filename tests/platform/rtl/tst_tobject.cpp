// Class tables, registry and the owning list.
#include "platform/rtl/objectlist.h"
#include "platform/rtl/tobject.h"

#include <QtTest>

namespace {
// Counts TTestDerived destructions so the list tests can see which items were freed; each test
// resets it first.
int g_freed = 0;
}

class TTestBase : public TObject {
    ZELVO_OBJECT(TTestBase)
public:
    int32_t BaseValue() const { return FBaseValue; }

private:
    int32_t FBaseValue = 7;
};

enum class TRenk { Kirmizi, Yesil, Mavi };
// Names in the order of TRenk's values: the enum field maps a value to the name at its index, as
// the default Yesil shows.
static const char* const RenkNames[] = {"Kirmizi", "Yesil", "Mavi"};

class TTestDerived : public TTestBase {
    ZELVO_OBJECT(TTestDerived)
public:
    // Counted so the ownership tests can tell freed items from kept ones.
    ~TTestDerived() override { ++g_freed; }

private:
    QString FAd{QStringLiteral("x")};
    qint64 FBuyuk = 0;
    double FTarih = 0;
    bool FVar = true;
    TRenk FRenk = TRenk::Yesil;
};

class TNoDefault : public TObject {
    ZELVO_OBJECT(TNoDefault)
public:
    // With no default constructor the class can be found in the registry but not created by it.
    explicit TNoDefault(int) {}
};

class TTestList : public TObjectList<TTestDerived> {
    ZELVO_OBJECT(TTestList)
};

// Each class is registered under "unit.Name" with its base class named here; InheritsFrom follows
// that link, and the listed fields make up the class table.
ZELVO_CLASS_BEGIN(TTestBase, "testunit", TObject)
    ZELVO_FIELD(FBaseValue),
ZELVO_CLASS_END(TTestBase)

ZELVO_CLASS_BEGIN(TTestDerived, "testunit", TTestBase)
    ZELVO_FIELD(FAd),
    ZELVO_FIELD(FBuyuk),
    ZELVO_DATE_FIELD(FTarih),
    ZELVO_FIELD(FVar),
    ZELVO_ENUM_FIELD(FRenk, RenkNames),
ZELVO_CLASS_END(TTestDerived)

ZELVO_CLASS_BEGIN(TNoDefault, "testunit", TObject)
ZELVO_CLASS_END(TNoDefault)

ZELVO_CLASS_BEGIN(TTestList, "testunit", TObjectList<TTestDerived>)
ZELVO_CLASS_END(TTestList)

class TstTObject : public QObject {
    Q_OBJECT
private slots:
    void classNames();
    void fieldOrderOwnFirstThenBases();
    void fieldAccessors();
    void registryMakesInstancesWithDefaults();
    void listFieldsAndOwnership();
    void listWithOneItemTwiceFreesItOnce();
    void listNotOwning();
};

void TstTObject::classNames()
{
    TTestDerived d;
    QCOMPARE(d.QualifiedClassName(), QStringLiteral("testunit.TTestDerived"));
    QCOMPARE(d.ClassName(), QStringLiteral("TTestDerived"));
    const TObject& asBase = d;
    // Through a base reference, ClassInfo still returns the derived class's own table, the same
    // object as StaticClassInfo.
    QCOMPARE(&asBase.ClassInfo(), &TTestDerived::StaticClassInfo());
    QVERIFY(d.ClassInfo().InheritsFrom(TTestBase::StaticClassInfo()));
    QVERIFY(d.ClassInfo().InheritsFrom(TObject::StaticClassInfo()));
    // InheritsFrom follows base links upward only.
    QVERIFY(!TTestBase::StaticClassInfo().InheritsFrom(TTestDerived::StaticClassInfo()));
}

void TstTObject::fieldOrderOwnFirstThenBases()
{
    QStringList names;
    QList<TFieldKind> kinds;
    // Fields lists the class's own fields in declaration order and then the base class's, so
    // FBaseValue comes last, at index 5.
    for (const TFieldInfo* f : TTestDerived::StaticClassInfo().Fields()) {
        names << QString::fromLatin1(f->Name);
        kinds << f->Kind;
    }
    QCOMPARE(names, (QStringList{"FAd", "FBuyuk", "FTarih", "FVar", "FRenk", "FBaseValue"}));
    // The kinds follow the member types (QString Text, qint64 Int64, bool Boolean, int32_t Int32),
    // while Date and Enum come from the special field macros.
    QCOMPARE(kinds, (QList<TFieldKind>{TFieldKind::Text, TFieldKind::Int64, TFieldKind::Date, TFieldKind::Boolean,
                                       TFieldKind::Enum, TFieldKind::Int32}));
    QCOMPARE(TTestDerived::StaticClassInfo().FieldIndex("FBaseValue"), 5);
    QVERIFY(!TTestDerived::StaticClassInfo().FindField("FYok"));
    QVERIFY(!TTestDerived::StaticClassInfo().FindField("fad"));  // names are case-sensitive
}

void TstTObject::fieldAccessors()
{
    TTestDerived d;
    const TClassInfo& c = d.ClassInfo();
    QCOMPARE(c.FindField("FAd")->GetText(&d), QStringLiteral("x"));
    // The accessors take the object pointer and reach the member through its class-table entry,
    // including a field inherited from the base.
    c.FindField("FAd")->SetText(&d, QStringLiteral("Çağrı"));
    QCOMPARE(c.FindField("FAd")->GetText(&d), QStringLiteral("Çağrı"));
    c.FindField("FBuyuk")->SetInt64(&d, 5000000000LL);
    QCOMPARE(c.FindField("FBuyuk")->GetInt64(&d), 5000000000LL);
    QCOMPARE(c.FindField("FBaseValue")->GetInt32(&d), 7);
    QCOMPARE(d.BaseValue(), 7);
    QCOMPARE(c.FindField("FVar")->GetBoolean(&d), true);
    const TFieldInfo* renk = c.FindField("FRenk");
    QCOMPARE(renk->GetEnumName(&d), QStringLiteral("Yesil"));
    QVERIFY(renk->SetEnumName(&d, "Mavi"));
    QCOMPARE(renk->GetEnumName(&d), QStringLiteral("Mavi"));
    // A name outside RenkNames is refused and leaves the current value unchanged.
    QVERIFY(!renk->SetEnumName(&d, "Mor"));
    QCOMPARE(renk->GetEnumName(&d), QStringLiteral("Mavi"));
}

void TstTObject::registryMakesInstancesWithDefaults()
{
    const TClassInfo* c = rtl::FindClass("testunit.TTestDerived");
    QVERIFY(c);
    // Create builds a default-constructed instance, so its fields start at their initializers.
    std::unique_ptr<TObject> obj = c->Create();
    QVERIFY(obj);
    QCOMPARE(&obj->ClassInfo(), c);
    QCOMPARE(c->FindField("FAd")->GetText(obj.get()), QStringLiteral("x"));
    // Lookup needs the full qualified name and is case-sensitive.
    QVERIFY(!rtl::FindClass("testunit.ttestderived"));
    QVERIFY(!rtl::FindClass("TTestDerived"));
    const TClassInfo* noDefault = rtl::FindClass("testunit.TNoDefault");
    QVERIFY(noDefault);
    QVERIFY(!noDefault->CanCreate());
    // For a class without a default constructor, Create returns null, and CanCreate reports this
    // beforehand.
    QVERIFY(!noDefault->Create());
}

void TstTObject::listFieldsAndOwnership()
{
    QStringList names;
    for (const TFieldInfo* f : TTestList::StaticClassInfo().Fields())
        names << QString::fromLatin1(f->Name);
    // TObjectList's own fields appear through the derived list's table, and the derived list adds
    // none.
    QCOMPARE(names, (QStringList{"FOwnsObjects", "FListHelper"}));
    g_freed = 0;
    {
        TTestList list;
        // A new list owns its items by default.
        QVERIFY(list.OwnsObjects());
        list.Add(new TTestDerived);
        list.Add(new TTestDerived);
        list.Add(new TTestDerived);
        QCOMPARE(list.Count(), 3);
        // Deleting from an owning list frees the removed item.
        list.Delete(0);
        QCOMPARE(g_freed, 1);
        // Extract removes the item without freeing it, so the caller now owns it and must delete
        // it.
        TTestDerived* kept = list.Extract(list[0]);
        QCOMPARE(g_freed, 1);
        delete kept;
        QCOMPARE(list.Count(), 1);
    }
    // One item freed by Delete, one deleted by hand after Extract, and the last freed by the
    // list's destructor make 3.
    QCOMPARE(g_freed, 3);
}

void TstTObject::listWithOneItemTwiceFreesItOnce()
{
    g_freed = 0;
    {
        TTestList list;
        auto* item = new TTestDerived;
        list.Add(item);
        list.Add(item);
        list.Delete(0);  // still in the list: not freed
        QCOMPARE(g_freed, 0);
        // The item is in the list twice again, yet the destructor frees it only once.
        list.Add(item);
    }
    QCOMPARE(g_freed, 1);
}

void TstTObject::listNotOwning()
{
    g_freed = 0;
    TTestDerived a, b;
    {
        TTestList list;
        // With ownership off, neither Clear nor the destructor frees anything; a and b live on the
        // stack and are destroyed only at the end of the function.
        list.SetOwnsObjects(false);
        list.Add(&a);
        list.Add(&b);
        list.Clear();
        list.Add(&a);
    }
    QCOMPARE(g_freed, 0);
}

QTEST_GUILESS_MAIN(TstTObject)
#include "tst_tobject.moc"

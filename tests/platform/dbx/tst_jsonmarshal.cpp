// The JSON object form on classes of the test's own: every field kind, ids and refs,
// nesting, and every failure of the reader with nothing left behind.
#include "platform/dbx/jsonmarshal.h"
#include "platform/rtl/objectlist.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {
// Counts the TItem, TPair and TNode objects alive; their constructors add one and their
// destructors take one away. init resets it and cleanup requires zero, so every test also proves
// that each object it or the reader made was freed, even when an exception was thrown.
int g_live = 0;  // test objects alive
}

// Enumerators are read and written by name through RenkNames, and the renk column of readValues
// holds their integer values: Kirmizi 0, Yesil 1, Mavi 2.
enum class TRenk { Kirmizi, Yesil, Mavi };
// The order must match TRenk, since the enum field is registered with this table: TRenk::Mavi,
// value 2, is written as "Mavi". TRenk(7) has no entry, and writing it throws.
static const char* const RenkNames[] = {"Kirmizi", "Yesil", "Mavi"};

// Holds one member of each kind the marshaller handles: text, 32-bit and 64-bit integers, double,
// date, Boolean, enum and an owning list of nested items.
class TItem : public TObject {
    ZELVO_OBJECT(TItem)
public:
    TItem() { ++g_live; }
    ~TItem() override
    {
        --g_live;
        // FAltlar may hold one pointer twice; the third failureFreesEverything row reads such a
        // list, and the count must still reach zero.
        rtl::FreeDistinct(FAltlar);
    }
    QString Ad() const { return FAd; }
    void SetAd(const QString& v) { FAd = v; }
    int32_t Sayi() const { return FSayi; }
    void SetSayi(int32_t v) { FSayi = v; }
    qint64 Buyuk() const { return FBuyuk; }
    void SetBuyuk(qint64 v) { FBuyuk = v; }
    double Oran() const { return FOran; }
    void SetOran(double v) { FOran = v; }
    double Tarih() const { return FTarih; }
    void SetTarih(double v) { FTarih = v; }
    bool Var() const { return FVar; }
    void SetVar(bool v) { FVar = v; }
    TRenk Renk() const { return FRenk; }
    void SetRenk(TRenk v) { FRenk = v; }
    const QList<TItem*>& Altlar() const { return FAltlar; }
    // Takes the pointers as they are; the destructor frees them, so the item owns every child
    // placed here.
    void SetAltlar(const QList<TItem*>& v) { FAltlar = v; }

private:
    QString FAd;
    // The default of 5 tells an absent field from a null one: readValues leaves 5 when FSayi is
    // missing but reads 0 for "FSayi":null.
    int32_t FSayi = 5;
    qint64 FBuyuk = 0;
    double FOran = 0;
    double FTarih = 0;
    bool FVar = false;
    // The default is written as "Yesil" in ItemFields and reads back as 1 when the field is
    // absent.
    TRenk FRenk = TRenk::Yesil;
    // Written as a JSON array of full objects, or refs, numbered in the same depth-first order as
    // other nested objects.
    QList<TItem*> FAltlar;
};

// Two owning object fields and one that only refers.
class TPair : public TObject {
    ZELVO_OBJECT(TPair)
public:
    TPair() { ++g_live; }
    ~TPair() override { --g_live; }
    TItem* Sahip() const { return FSahip.get(); }
    // Takes ownership through the unique_ptr and deletes any object held before.
    void SetSahip(TItem* v) { FSahip.reset(v); }
    TItem* Ikinci() const { return FIkinci.get(); }
    void SetIkinci(TItem* v) { FIkinci.reset(v); }
    TItem* Diger() const { return FDiger; }
    // Only points at an object owned elsewhere. When read, its target must also be held by an
    // owning field, or the reader reports that the objects do not form a tree.
    void SetDiger(TItem* v) { FDiger = v; }

private:
    // Declaration order FSahip, FDiger, FIkinci is the order the fields are registered and
    // written. With both owners set and FDiger null, FSahip gets id 2, its child in FAltlar gets 3
    // and FIkinci gets 4.
    std::unique_ptr<TItem> FSahip;
    TItem* FDiger = nullptr;
    std::unique_ptr<TItem> FIkinci;
};

// A node owns at most one child, so a chain of any depth can be built for the nesting limits.
class TNode : public TObject {
    ZELVO_OBJECT(TNode)
public:
    TNode() { ++g_live; }
    ~TNode() override { --g_live; }
    TNode* Alt() const { return FAlt.get(); }
    void SetAlt(TNode* v) { FAlt.reset(v); }

private:
    std::unique_ptr<TNode> FAlt;
};

// Has no parameterless constructor, so the reader cannot create it and reports "Cannot instantiate
// type testunit.TNoDefault".
class TNoDefault : public TObject {
    ZELVO_OBJECT(TNoDefault)
public:
    explicit TNoDefault(int) {}
};

// Adds no fields of its own. Its text form carries FOwnsObjects and FListHelper from the list
// base, as listReadFromWireOwnsItsItems shows.
class TItems : public TObjectList<TItem> {
    ZELVO_OBJECT(TItems)
};

// Registers TItem under "testunit", so its type is written as "testunit.TItem". The field list
// sets the written order, the date field is written as its plain number, and the enum field uses
// RenkNames.
ZELVO_CLASS_BEGIN(TItem, "testunit", TObject)
    ZELVO_FIELD(FAd),
    ZELVO_FIELD(FSayi),
    ZELVO_FIELD(FBuyuk),
    ZELVO_FIELD(FOran),
    ZELVO_DATE_FIELD(FTarih),
    ZELVO_FIELD(FVar),
    ZELVO_ENUM_FIELD(FRenk, RenkNames),
    ZELVO_FIELD(FAltlar),
ZELVO_CLASS_END(TItem)

ZELVO_CLASS_BEGIN(TPair, "testunit", TObject)
    ZELVO_FIELD(FSahip),
    ZELVO_FIELD(FDiger),
    ZELVO_FIELD(FIkinci),
ZELVO_CLASS_END(TPair)

ZELVO_CLASS_BEGIN(TNode, "testunit", TObject)
    ZELVO_FIELD(FAlt),
ZELVO_CLASS_END(TNode)

ZELVO_CLASS_BEGIN(TNoDefault, "testunit", TObject)
ZELVO_CLASS_END(TNoDefault)

ZELVO_CLASS_BEGIN(TItems, "testunit", TObjectList<TItem>)
ZELVO_CLASS_END(TItems)

static QString Write(const TObject* obj)
{
    // A fresh marshaller for each call, so ids start again at 1. fromStdString reads the result as
    // UTF-8, which keeps non-ASCII text comparable.
    return QString::fromStdString(TJSONMarshal().Marshal(obj));
}

static std::unique_ptr<TObject> Read(const QString& text)
{
    // The bytes must outlive the Unmarshal call, because the string_view passed to it only points
    // into them.
    const QByteArray utf8 = text.toUtf8();
    return TJSONUnMarshal().Unmarshal(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// Returns only the message of an EJSONException; any other exception passes through. An object
// read by mistake is freed at the end of the statement, and "<no error>" makes such a row fail
// with a readable mismatch.
static QString ReadError(const QString& text)
{
    try {
        Read(text);
    } catch (const EJSONException& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// The fields of a default TItem in registration order, with FSayi at its member default of 5 and
// FRenk written by name; expected texts are built from it.
static const QString ItemFields = QStringLiteral(
    R"("FAd":"","FSayi":5,"FBuyuk":0,"FOran":0,"FTarih":0,"FVar":false,"FRenk":"Yesil","FAltlar":[])");

class TstJSONMarshal : public QObject {
    Q_OBJECT
private slots:
    // Qt calls init before each test function, and again before each row of a data-driven one.
    void init() { g_live = 0; }
    void cleanup() { QCOMPARE(g_live, 0); }

    void nullWritesNull();
    void everyKindWritten();
    void nestedObjectsNumberedDepthFirst();
    void sharedInstanceWrittenOnceThenRef();
    void sharedInstanceReadAsOne();
    void writeRefusesWhatJSONCannotHold();
    void writeIntoLargerText();
    void readValues_data();
    void readValues();
    void readOutOfOrderAndNull();
    void failures_data();
    void failures();
    void failureFreesEverything_data();
    void failureFreesEverything();
    void deepNesting();
    void deepTextRefused();
    void hugeStringsGiveShortMessages();
    void listReadFromWireOwnsItsItems();
    void unmarshalAs();
    void malformedText_data();
    void malformedText();
    void numbersWithManyDigits_data();
    void numbersWithManyDigits();
};

void TstJSONMarshal::nullWritesNull()
{
    // A null pointer becomes the JSON literal null, not an object with fields.
    QCOMPARE(Write(nullptr), QStringLiteral("null"));
}

void TstJSONMarshal::everyKindWritten()
{
    TItem item;
    // The quote and newline must come out escaped as \" and \n, while the non-ASCII letters must
    // stay as UTF-8 characters.
    item.SetAd(QStringLiteral("Çağrı \"x\"\n"));
    item.SetSayi(-42);
    // This value lies outside the 32-bit range, so the 64-bit field must be written without
    // narrowing.
    item.SetBuyuk(-9000000000LL);
    item.SetOran(12.5);
    // The date field is expected as its raw double, 45366.75, not as formatted text.
    item.SetTarih(45366.75);
    item.SetVar(true);
    item.SetRenk(TRenk::Mavi);
    // The top object is numbered first, so it always carries id 1.
    QCOMPARE(Write(&item),
             QStringLiteral(R"({"type":"testunit.TItem","id":1,"fields":{"FAd":"Çağrı \"x\"\n","FSayi":-42,)"
                            R"("FBuyuk":-9000000000,"FOran":12.5,"FTarih":45366.75,"FVar":true,"FRenk":"Mavi",)"
                            R"("FAltlar":[]}})"));
}

void TstJSONMarshal::nestedObjectsNumberedDepthFirst()
{
    TPair pair;
    pair.SetSahip(new TItem);
    pair.Sahip()->SetAltlar({new TItem});
    pair.SetIkinci(new TItem);
    // The empty FAltlar inside the first ItemFields is replaced by an array holding one full item
    // with id 3, so the nested item's fields stand inside its owner's.
    const QString expected =
        QStringLiteral(R"({"type":"testunit.TPair","id":1,"fields":{)"
                       R"("FSahip":{"type":"testunit.TItem","id":2,"fields":{)")
        + QString(ItemFields).replace(QStringLiteral(R"("FAltlar":[])"),
                                      QStringLiteral(R"("FAltlar":[{"type":"testunit.TItem","id":3,"fields":{)")
                                          + ItemFields + QStringLiteral("}}]"))
        + QStringLiteral(R"(}},"FDiger":null,"FIkinci":{"type":"testunit.TItem","id":4,"fields":{)") + ItemFields
        + QStringLiteral("}}}}");
    QCOMPARE(Write(&pair), expected);
}

void TstJSONMarshal::sharedInstanceWrittenOnceThenRef()
{
    TPair pair;
    pair.SetSahip(new TItem);
    pair.SetDiger(pair.Sahip());
    // The first time the instance is met, it is written in full with id 2; the later plain
    // reference carries only its type and "ref":2, with no fields.
    QCOMPARE(Write(&pair),
             QStringLiteral(R"({"type":"testunit.TPair","id":1,"fields":{"FSahip":{"type":"testunit.TItem","id":2,)"
                            R"("fields":{)")
                 + ItemFields
                 + QStringLiteral(R"(}},"FDiger":{"type":"testunit.TItem","ref":2},"FIkinci":null}})"));
}

void TstJSONMarshal::sharedInstanceReadAsOne()
{
    TPair pair;
    pair.SetSahip(new TItem);
    pair.Sahip()->SetAd(QStringLiteral("ortak"));
    pair.SetDiger(pair.Sahip());
    const QString text = Write(&pair);
    auto back = Read(text);
    auto* p = dynamic_cast<TPair*>(back.get());
    QVERIFY(p);
    QVERIFY(p->Sahip());
    // Both fields must point at one object, so the ref was resolved to the instance made for id 2
    // and no copy was made.
    QCOMPARE(p->Diger(), p->Sahip());
    QCOMPARE(p->Sahip()->Ad(), QStringLiteral("ortak"));
    // The read pair shares one item between FSahip and FDiger, so reading adds two objects, not
    // three.
    QCOMPARE(g_live, 4);  // the original pair and item, one pair and one item read back
    // Writing the result again gives the same text, so ids and refs are given out the same way on
    // the way back.
    QCOMPARE(Write(p), text);
}

void TstJSONMarshal::writeRefusesWhatJSONCannotHold()
{
    const QString failed = QStringLiteral("Internal: Conversion failed, converted object is most likely incomplete");
    // JSON has no number for NaN or infinity, so each of these must make Write throw the generic
    // conversion message; each iteration's item is freed at the end of its loop.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        TItem item;
        item.SetOran(bad);
        try {
            Write(&item);
            QFAIL("no exception");
        } catch (const EJSONException& e) {
            QCOMPARE(e.Message(), failed);
        }
    }
    TItem item;
    // The enum value 7 has no name in RenkNames, so it cannot be written.
    item.SetRenk(TRenk(7));
    QVERIFY_THROWS_EXCEPTION(EJSONException, Write(&item));
}

void TstJSONMarshal::writeIntoLargerText()
{
    TNode node;
    rapidjson::StringBuffer buffer;
    // Marshal can write into a writer the caller opened, so one object can sit inside a larger
    // document.
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("_parameters");
    writer.StartArray();
    TJSONMarshal().Marshal(&node, writer);
    // Null given to the writer overload writes null as an array element.
    TJSONMarshal().Marshal(nullptr, writer);
    writer.EndArray();
    writer.EndObject();
    QCOMPARE(QString::fromUtf8(buffer.GetString()),
             QStringLiteral(R"({"_parameters":[{"type":"testunit.TNode","id":1,"fields":{"FAlt":null}},null]})"));
}

void TstJSONMarshal::readValues_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("ad");
    QTest::addColumn<int>("sayi");
    QTest::addColumn<qint64>("buyuk");
    QTest::addColumn<double>("oran");
    QTest::addColumn<bool>("var");
    QTest::addColumn<int>("renk");
    // An empty "fields" leaves constructor defaults: FSayi 5 and FRenk Yesil, value 1.
    QTest::newRow("nothing: constructor defaults") << "" << "" << 5 << qint64(0) << 0.0 << false << 1;
    // Boundary values: INT_MIN fits the 32-bit field and the largest qint64 fits the 64-bit one.
    QTest::newRow("numbers") << R"("FSayi":-2147483648,"FBuyuk":9223372036854775807,"FOran":0.1)" << "" << INT_MIN
                             << std::numeric_limits<qint64>::max() << 0.1 << false << 1;
    // Numbers in JSON strings are converted too, including a leading '+' and exponent notation.
    QTest::newRow("numbers as strings") << R"("FSayi":"+17","FBuyuk":"-5","FOran":"1.5E-7")" << "" << 17
                                        << qint64(-5) << 1.5e-7 << false << 1;
    QTest::newRow("whole number into Double") << R"("FOran":20)" << "" << 5 << qint64(0) << 20.0 << false << 1;
    // A number given to the text field is stored as its text, 12.5 becoming "12.5".
    QTest::newRow("number into text") << R"("FAd":12.5)" << "12.5" << 5 << qint64(0) << 0.0 << false << 1;
    QTest::newRow("unicode text") << R"("FAd":"\u0130stanbul \ud83d\ude97 ş")" << "İstanbul 🚗 ş" << 5 << qint64(0)
                                  << 0.0 << false << 1;
    QTest::newRow("Boolean and enum") << R"("FVar":true,"FRenk":"Kirmizi")" << "" << 5 << qint64(0) << 0.0 << true
                                      << 0;
    // null is assigned, not skipped: FSayi becomes 0 rather than its default of 5, and text
    // becomes empty.
    QTest::newRow("null empties") << R"("FAd":null,"FSayi":null,"FVar":null)" << "" << 0 << qint64(0) << 0.0 << false
                                  << 1;
}

void TstJSONMarshal::readValues()
{
    QFETCH(QString, fields);
    // Wraps the row's pairs in a TItem object with id 1 before reading.
    auto obj = Read(QStringLiteral(R"({"type":"testunit.TItem","id":1,"fields":{)") + fields + "}}");
    auto* item = dynamic_cast<TItem*>(obj.get());
    QVERIFY(item);
    QTEST(item->Ad(), "ad");
    QTEST(int(item->Sayi()), "sayi");
    QTEST(item->Buyuk(), "buyuk");
    QTEST(item->Oran(), "oran");
    QTEST(item->Var(), "var");
    QTEST(int(item->Renk()), "renk");
}

void TstJSONMarshal::readOutOfOrderAndNull()
{
    // Pairs apply in the order they stand, whatever the class order; "id" may follow "fields".
    auto obj = Read(QStringLiteral(
        R"({"fields":{"FSahip":null,"FIkinci":{"type":"testunit.TItem","id":7,"fields":{"FAltlar":null}},)"
        R"("FDiger":{"ref":7}},"id":3,"type":"testunit.TPair"})"));
    auto* pair = dynamic_cast<TPair*>(obj.get());
    QVERIFY(pair);
    // null in an owning field leaves it empty, and no object is made.
    QVERIFY(!pair->Sahip());
    QVERIFY(pair->Ikinci());
    // A ref pair without "type" is accepted and resolves to item 7, defined earlier in the same
    // text.
    QCOMPARE(pair->Diger(), pair->Ikinci());
    // null for the list gives an empty list, though null inside the list is refused.
    QVERIFY(pair->Ikinci()->Altlar().isEmpty());
}

void TstJSONMarshal::failures_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("message");
    // Reported both for a top value that is not an object and for "fields" that is not an object.
    const QString notObject = QStringLiteral("The input value is not a valid Object");
    const auto item = [](const QString& fields) {
        return QStringLiteral(R"({"type":"testunit.TItem","id":1,"fields":{)") + fields + "}}";
    };
    // The value appears as text in the message; the type defaults to testunit.TItem, and rows
    // about TPair fields pass it explicitly.
    const auto conv = [](const QString& value, const QString& field, const QString& type = "testunit.TItem") {
        return QStringLiteral("Internal: Value %1 cannot be converted to be assigned to field %2 in type %3")
            .arg(value, field, type);
    };
    QTest::newRow("array") << "[]" << notObject;
    QTest::newRow("number") << "5" << notObject;
    QTest::newRow("string") << R"("x")" << notObject;
    QTest::newRow("null") << "null" << notObject;
    QTest::newRow("fields not an object") << R"({"type":"testunit.TItem","id":1,"fields":[]})" << notObject;
    QTest::newRow("unknown class") << R"({"type":"testunit.TYok","id":1,"fields":{}})"
                                   << "Internal: Cannot instantiate type testunit.TYok";
    // Class lookup is case-sensitive.
    QTest::newRow("class name in wrong case") << R"({"type":"testunit.titem","id":1,"fields":{}})"
                                              << "Internal: Cannot instantiate type testunit.titem";
    QTest::newRow("no parameterless constructor") << R"({"type":"testunit.TNoDefault","id":1,"fields":{}})"
                                                  << "Internal: Cannot instantiate type testunit.TNoDefault";
    // With "type" missing the message names an empty type; a number there is shown as its text, 5.
    QTest::newRow("type missing") << R"({"id":1,"fields":{}})" << "Internal: Cannot instantiate type ";
    QTest::newRow("type not a string") << R"({"type":5,"id":1,"fields":{}})" << "Internal: Cannot instantiate type 5";
    QTest::newRow("unknown field") << item(R"("FAd":"a","FYok":1)")
                                   << "Internal: Field FYok cannot be found in type testunit.TItem";
    // Field names must match the registered member names exactly, F included.
    QTest::newRow("field without its F") << item(R"("Ad":"a")")
                                         << "Internal: Field Ad cannot be found in type testunit.TItem";
    QTest::newRow("text into integer") << item(R"("FSayi":"abc")") << conv("abc", "FSayi");
    // 3000000000 is above the 32-bit maximum of 2147483647, so it is refused, not wrapped.
    QTest::newRow("integer above 32 bits") << item(R"("FSayi":3000000000)") << conv("3000000000", "FSayi");
    // 2147483648 is one above the 32-bit maximum; in a string it is refused the same way.
    QTest::newRow("integer text above 32 bits") << item(R"("FSayi":"2147483648")") << conv("2147483648", "FSayi");
    // A fraction is refused, not truncated to 2.
    QTest::newRow("fraction into integer") << item(R"("FSayi":2.5)") << conv("2.5", "FSayi");
    QTest::newRow("Boolean into integer") << item(R"("FSayi":true)") << conv("true", "FSayi");
    // 18446744073709551615 is the largest unsigned 64-bit value and does not fit qint64.
    QTest::newRow("above 64 bits") << item(R"("FBuyuk":18446744073709551615)")
                                   << conv("18446744073709551615", "FBuyuk");
    // Numeric text must use a decimal point; a comma is refused.
    QTest::newRow("decimal comma") << item(R"("FOran":"1,5")") << conv("1,5", "FOran");
    // Boolean and number or text never convert into each other in either direction, though a
    // number does convert into text.
    QTest::newRow("number into Boolean") << item(R"("FVar":1)") << conv("1", "FVar");
    QTest::newRow("text into Boolean") << item(R"("FVar":"true")") << conv("true", "FVar");
    QTest::newRow("Boolean into text") << item(R"("FAd":false)") << conv("false", "FAd");
    QTest::newRow("unknown enum name") << item(R"("FRenk":"Mor")") << conv("Mor", "FRenk");
    // Enum fields accept only a name from the table, never the integer value.
    QTest::newRow("number into enum") << item(R"("FRenk":1)") << conv("1", "FRenk");
    QTest::newRow("object into text") << item(R"("FAd":{"a":1})") << conv(R"({"a":1})", "FAd");
    // The array is echoed with its string element unquoted, as [1,x].
    QTest::newRow("array into text") << item(R"("FAd":[1,"x"])") << conv(R"([1,x])", "FAd");
    QTest::newRow("number in object array") << item(R"("FAltlar":[1])") << conv("1", "FAltlar");
    // A list may be null as a whole, but each element must be an object.
    QTest::newRow("null in object array") << item(R"("FAltlar":[null])") << conv("null", "FAltlar");
    QTest::newRow("array into object field") << R"({"type":"testunit.TPair","id":1,"fields":{"FSahip":[]}})"
                                             << conv("[]", "FSahip", "testunit.TPair");
    // A nested object must be of the field's class, or it is refused even though it parsed.
    QTest::newRow("object of another class")
        << R"({"type":"testunit.TPair","id":1,"fields":{"FSahip":{"type":"testunit.TNode","id":2,"fields":{}}}})"
        << conv(R"({"type":"testunit.TNode","id":2,"fields":{}})", "FSahip", "testunit.TPair");
    // After "type" the reader expects "id" or "ref", and the message names the pair found instead:
    // "fields" here, and an empty name for {}.
    QTest::newRow("neither id nor ref") << R"({"type":"testunit.TItem","fields":{}})"
                                        << "Internal: Invalid pair name fields: expected id or ref";
    QTest::newRow("empty object") << "{}" << "Internal: Invalid pair name : expected id or ref";
    QTest::newRow("nested neither id nor ref")
        << R"({"type":"testunit.TPair","id":1,"fields":{"FSahip":{"type":"testunit.TItem","idx":2}}})"
        << "Internal: Invalid pair name idx: expected id or ref";
    QTest::newRow("ref to an unknown id")
        << R"({"type":"testunit.TPair","id":1,"fields":{"FDiger":{"type":"testunit.TItem","ref":9}}})"
        << "Internal: Object type testunit.TItem not found for id: 9";
    // At the top there is no earlier object for a ref to point at.
    QTest::newRow("ref at the top") << R"({"type":"testunit.TItem","ref":1})"
                                    << "Internal: Object type testunit.TItem not found for id: 1";
    // A ref resolves only to an object already read earlier in the text, so here id 2 is still
    // unknown.
    QTest::newRow("ref before its object")
        << R"({"type":"testunit.TPair","id":1,"fields":{"FDiger":{"type":"testunit.TItem","ref":2},)"
           R"("FSahip":{"type":"testunit.TItem","id":2,"fields":{}}}})"
        << "Internal: Object type testunit.TItem not found for id: 2";
    QTest::newRow("id not a number") << R"({"type":"testunit.TItem","id":"x","fields":{}})"
                                     << "Internal: Invalid id x in type testunit.TItem";
    // Owning fields must form a tree: each object read in full needs exactly one owner and may not
    // hold itself.
    const QString notTree =
        QStringLiteral("Internal: Objects of type %1 do not form a tree: an object is held by more than one owner, "
                       "by none, or by itself");
    // The ref points at node 1 from inside node 1's own field.
    QTest::newRow("object inside itself") << R"({"type":"testunit.TNode","id":1,"fields":{"FAlt":{"ref":1}}})"
                                          << notTree.arg("testunit.TNode");
    QTest::newRow("one object in two owning fields")
        << R"({"type":"testunit.TPair","id":1,"fields":{"FSahip":{"type":"testunit.TItem","id":2,"fields":{}},)"
           R"("FIkinci":{"type":"testunit.TItem","ref":2}}})"
        << notTree.arg("testunit.TPair");
    // Naming an owning field twice is refused the same way as two different owners.
    QTest::newRow("object field named twice")
        << R"({"type":"testunit.TPair","id":1,"fields":{"FSahip":{"type":"testunit.TItem","id":2,"fields":{}},)"
           R"("FSahip":{"type":"testunit.TItem","id":3,"fields":{}}}})"
        << notTree.arg("testunit.TPair");
    // The only object read in full sits in a field that does not own, so nothing owns it.
    QTest::newRow("held only by a plain reference")
        << R"({"type":"testunit.TPair","id":1,"fields":{"FDiger":{"type":"testunit.TItem","id":2,"fields":{}}}})"
        << notTree.arg("testunit.TPair");
    // Item 2 lists itself in its own FAltlar.
    QTest::newRow("item that holds an ancestor")
        << R"({"type":"testunit.TItem","id":1,"fields":{"FAltlar":[{"type":"testunit.TItem","id":2,)"
           R"("fields":{"FAltlar":[{"ref":2}]}}]}})"
        << notTree.arg("testunit.TItem");
}

void TstJSONMarshal::failures()
{
    QFETCH(QString, json);
    QFETCH(QString, message);
    QCOMPARE(ReadError(json), message);
}

void TstJSONMarshal::failureFreesEverything_data()
{
    QTest::addColumn<QString>("json");
    // The failure comes at FIkinci after item 2, its child item 3 and a ref to item 2 have been
    // built, and all of them must be freed.
    QTest::newRow("bad field after a nested object")
        << R"({"type":"testunit.TPair","id":1,"fields":{"FSahip":{"type":"testunit.TItem","id":2,"fields":{)"
           R"("FAltlar":[{"type":"testunit.TItem","id":3,"fields":{}}]}},"FDiger":{"ref":2},"FIkinci":5}})";
    // The second array element fails after the first was built; the third is never reached.
    QTest::newRow("bad item in the middle of an array")
        << R"({"type":"testunit.TItem","id":1,"fields":{"FAltlar":[{"type":"testunit.TItem","id":2,"fields":{}},)"
           R"({"type":"testunit.TItem","id":3,"fields":{"FSayi":"x"}},{"type":"testunit.TItem","id":4}]}})";
    // FAltlar holds item 2 twice through the ref before the unknown field fails, so a shared item
    // must still be freed exactly once.
    QTest::newRow("array holding one item twice, then a failure")
        << R"({"type":"testunit.TItem","id":1,"fields":{"FAltlar":[{"type":"testunit.TItem","id":2,"fields":{}},)"
           R"({"ref":2}],"FYok":0}})";
}

void TstJSONMarshal::failureFreesEverything()
{
    QFETCH(QString, json);
    QVERIFY_THROWS_EXCEPTION(EJSONException, Read(json));
    // Checked right after the throw, so nothing the reader made may outlive the exception.
    QCOMPARE(g_live, 0);
}

void TstJSONMarshal::deepNesting()
{
    // Builds a chain of `levels` nested TNode objects with ids 1 to levels in nesting order; the
    // innermost FAlt is null.
    const auto chain = [](int levels) {
        QString text;
        for (int i = 1; i <= levels; ++i)
            text += QStringLiteral(R"({"type":"testunit.TNode","id":%1,"fields":{"FAlt":)").arg(i);
        text += "null";
        for (int i = 0; i < levels; ++i)
            text += "}}";
        return text;
    };
    // Exactly MaxDepth levels are accepted, and writing them gives the same text back.
    auto ok = Read(chain(TJSONUnMarshal::MaxDepth));
    QVERIFY(ok);
    QCOMPARE(Write(ok.get()), chain(TJSONUnMarshal::MaxDepth));
    // Frees the chain before the next reads, so the live count stays meaningful.
    ok.reset();
    // One level more is refused with the object-depth message.
    QCOMPARE(ReadError(chain(TJSONUnMarshal::MaxDepth + 1)),
             QStringLiteral("Internal: Objects are nested deeper than %1 levels").arg(TJSONUnMarshal::MaxDepth));
    // Two levels of text per object: 100 objects are within what the text may nest.
    QCOMPARE(ReadError(chain(100)),
             QStringLiteral("Internal: Objects are nested deeper than %1 levels").arg(TJSONUnMarshal::MaxDepth));
    // Text nested beyond the parser's limit is refused as text before any object is made.
    QVERIFY2(ReadError(chain(5000)).startsWith(QStringLiteral("Invalid JSON text: nested deeper than 256 levels")),
             qPrintable(ReadError(chain(5000))));

    // Writing as deep a chain is refused the same way instead of running off the stack.
    TNode root;
    // Builds MaxDepth + 5 nodes below root, each owned by its parent's unique_ptr; root frees them
    // all when it goes out of scope.
    TNode* last = &root;
    for (int i = 0; i < TJSONUnMarshal::MaxDepth + 5; ++i) {
        last->SetAlt(new TNode);
        last = last->Alt();
    }
    QVERIFY_THROWS_EXCEPTION(EJSONException, Write(&root));
}

void TstJSONMarshal::deepTextRefused()
{
    // A hundred thousand open brackets, or as many objects in a field: parsed without
    // recursion, refused with a clear text at the parser's nesting limit, with the same
    // handler and limit as the wire's answers.
    const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
    // The parser reports its fixed limit of 256 and the byte offset where the limit was passed.
    const QString tooDeep = QStringLiteral("Invalid JSON text: nested deeper than %1 levels (at offset %2)");
    try {
        TJSONUnMarshal().Unmarshal(std::string_view(deepArray));
        QFAIL("no exception");
    } catch (const EJSONException& e) {
        // Brackets 1 to 256 are allowed; the 257th starts at zero-based offset 256, so both
        // numbers are 256.
        QCOMPARE(e.Message(), tooDeep.arg(256).arg(256));
    }
    // Within the limit, the brackets are no object.
    const std::string arrays = std::string(256, '[') + std::string(256, ']');
    // 256 nested arrays pass the parser, then fail only because the top value is not an object.
    try {
        TJSONUnMarshal().Unmarshal(std::string_view(arrays));
        QFAIL("no exception");
    } catch (const EJSONException& e) {
        QCOMPARE(e.Message(), QStringLiteral("The input value is not a valid Object"));
    }
    // Nests `levels` objects as the value of FAd. The outer object and "fields" add two more
    // levels, so 250 levels make a text 252 deep, within 256.
    const auto deepField = [](int levels) {
        std::string text = R"({"type":"testunit.TItem","id":1,"fields":{"FAd":)";
        for (int i = 0; i < levels; ++i)
            text += R"({"a":)";
        text += "1";
        text += std::string(size_t(levels), '}');
        return text + "}}";
    };
    try {
        TJSONUnMarshal().Unmarshal(std::string_view(deepField(100000)));
        QFAIL("no exception");
    } catch (const EJSONException& e) {
        // Only the part before the offset is compared, because the offset depends on where the
        // limit is passed in this text.
        QVERIFY2(e.Message().startsWith(tooDeep.arg(256).section(u'(', 0, 0)), qPrintable(e.Message()));
    }
    // A deep value within the limit in a text field: a short message that shows its start.
    try {
        TJSONUnMarshal().Unmarshal(std::string_view(deepField(250)));
        QFAIL("no exception");
    } catch (const EJSONException& e) {
        // The deep value cannot become text, and the message shows only its start, kept under 400
        // characters.
        QVERIFY2(e.Message().startsWith(QStringLiteral("Internal: Value {\"a\":{")), qPrintable(e.Message()));
        QVERIFY(e.Message().size() < 400);
    }
}

void TstJSONMarshal::hugeStringsGiveShortMessages()
{
    // Four million digits, far more than any field or type name needs.
    const QString big(4 * 1024 * 1024, QLatin1Char('9'));
    // The digit string is too large for the 32-bit field, and the message echoes only its start.
    QString message = ReadError(QStringLiteral(R"({"type":"testunit.TItem","id":1,"fields":{"FSayi":")") + big + "\"}}");
    QVERIFY(message.startsWith(QStringLiteral("Internal: Value 999")));
    QVERIFY(message.size() < 400);
    // A huge type name is shortened in the message in the same way.
    message = ReadError(QStringLiteral(R"({"type":")") + big + R"(","id":1})");
    QVERIFY(message.startsWith(QStringLiteral("Internal: Cannot instantiate type 999")));
    QVERIFY(message.size() < 400);
    // A huge field name also gives a short message.
    message = ReadError(QStringLiteral(R"({"type":"testunit.TItem","id":1,"fields":{")") + big + "\":1}}");
    QVERIFY(message.size() < 400);

    // A text field takes a long text whole.
    auto obj = Read(QStringLiteral(R"({"type":"testunit.TItem","id":1,"fields":{"FAd":")") + big + "\"}}");
    // static_cast holds because the text named testunit.TItem and the read succeeded.
    QCOMPARE(static_cast<TItem*>(obj.get())->Ad().size(), big.size());
}

void TstJSONMarshal::listReadFromWireOwnsItsItems()
{
    // The wire may say the list does not own its items; the items the reader made are
    // freed with the list all the same (the cleanup check counts them).
    auto obj = Read(QStringLiteral(
        R"({"type":"testunit.TItems","id":1,"fields":{"FOwnsObjects":false,"FListHelper":[)"
        R"({"type":"testunit.TItem","id":2,"fields":{"FSayi":1}},{"type":"testunit.TItem","id":3,"fields":{"FSayi":2}},)"
        R"({"type":"testunit.TItem","ref":2}]}})"));
    auto* list = dynamic_cast<TItems*>(obj.get());
    QVERIFY(list);
    // The wire's false is kept as read, yet the check at cleanup shows the items are freed with
    // the list.
    QVERIFY(!list->OwnsObjects());
    QCOMPARE(list->Count(), 3);
    // The ref makes the first and third entries the same item, not a copy.
    QCOMPARE(list->Items(0), list->Items(2));
    QCOMPARE(list->Items(1)->Sayi(), 2);
    // Three entries but only two objects, since a ref makes no new object.
    QCOMPARE(g_live, 2);
}

void TstJSONMarshal::unmarshalAs()
{
    rapidjson::Document doc;
    // Parses into a Document first, so UnmarshalAs works on the already parsed tree.
    ParseJSON(R"({"type":"testunit.TNode","id":1,"fields":{}})", doc);
    auto node = TJSONUnMarshal().UnmarshalAs<TNode>(doc);
    QVERIFY(node);
    try {
        // The TNode is built, then refused because it is not a TItem; the cleanup count shows it
        // was freed.
        TJSONUnMarshal().UnmarshalAs<TItem>(doc);
        QFAIL("no exception");
    } catch (const EJSONException& e) {
        QCOMPARE(e.Message(), QStringLiteral("Internal: Object of type testunit.TNode is not of type testunit.TItem"));
    }
}

void TstJSONMarshal::malformedText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    // Parse errors carry the parser's own text and the byte offset; an empty text fails at 0.
    QTest::newRow("empty") << QByteArray() << "Invalid JSON text: The document is empty. (at offset 0)";
    QTest::newRow("cut off") << QByteArray(R"({"type":)")
                             << "Invalid JSON text: Invalid value. (at offset 8)";
    QTest::newRow("trailing garbage") << QByteArray(R"({"type":"a","ref":1} x)")
                                      << "Invalid JSON text: The document root must not be followed by other values. (at offset 21)";
    QTest::newRow("NaN") << QByteArray(R"({"type":"a","id":1,"fields":{"FOran":NaN}})")
                         << "Invalid JSON text: Invalid value. (at offset 37)";
    QTest::newRow("number too big") << QByteArray(R"({"type":"testunit.TItem","id":1,"fields":{"FOran":1e400}})")
                                    << "Invalid JSON text: Number too big to be stored in double. (at offset 50)";
}

void TstJSONMarshal::malformedText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        TJSONUnMarshal().Unmarshal(std::string_view(text.constData(), size_t(text.size())));
        QFAIL("no exception");
    } catch (const EJSONException& e) {
        QCOMPARE(e.Message(), message);
    }
}

void TstJSONMarshal::numbersWithManyDigits_data()
{
    // Texts that RapidJSON's own full-precision conversion reads out of bounds on.
    QTest::addColumn<QString>("number");
    QTest::addColumn<double>("value");
    // 1 × 10^-401 is below the smallest double, so it reads as 0.0.
    QTest::newRow("400 zeros after the point") << "0." + QString(400, '0') + "1" << 0.0;
    QTest::newRow("long fraction") << "0." + QString(100000, '0') + "1" << 0.0;
    QTest::newRow("negative, tiny") << "-0." + QString(400, '0') + "1" << 0.0;
    // 1 followed by 300 zeros is 10^300; times 10^-298 that gives 100.
    QTest::newRow("long mantissa, small exponent") << "1" + QString(300, '0') + "e-298" << 100.0;
    // 300 threes round to the same double as 1.0 / 3.0.
    QTest::newRow("many significant digits") << "0." + QString(300, '3') << 1.0 / 3.0;
    // Twenty digits exceed qint64 but must still read into the double field as the nearest double.
    QTest::newRow("20-digit integer") << "12345678901234567890" << 12345678901234567890.0;
}

void TstJSONMarshal::numbersWithManyDigits()
{
    QFETCH(QString, number);
    QFETCH(double, value);
    auto obj = Read(QStringLiteral(R"({"type":"testunit.TItem","id":1,"fields":{"FOran":)") + number + "}}");
    QCOMPARE(static_cast<TItem*>(obj.get())->Oran(), value);
    // 1 followed by 400 zeros is 10^400, beyond the largest double, and it starts at the same
    // offset 50.
    QCOMPARE(ReadError(QStringLiteral(R"({"type":"testunit.TItem","id":1,"fields":{"FOran":1)") + QString(400, '0')
                       + "}}"),
             QStringLiteral("Invalid JSON text: Number too big to be stored in double. (at offset 50)"));
}

// The tests need no GUI, so the runner starts without one.
QTEST_GUILESS_MAIN(TstJSONMarshal)
#include "tst_jsonmarshal.moc"

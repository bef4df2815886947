// The whole server contract through the proxy and the stand-in: every one of the 120
// methods is called with a distinct value at each input ordinal and answered with a
// distinct value at each output ordinal, so a parameter sent or read at the wrong
// ordinal, of the wrong kind, or a result of the wrong kind shows up.
#include "server/proxim.h"
#include "tests/standin/core/standinfixture.h"

#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// Scans m.Params in order and returns the zero-based position of the parameter whose Name equals
// name, or -1 when none matches; the In_ helpers turn that position into the sample value, so a
// name missing from the table would yield the sample for ordinal -1.
int Ord(const dbx::TDBXMethodInfo& m, const char* name)
{
    for (size_t i = 0; i < m.Params.size(); ++i)
        if (std::string_view(m.Params[i].Name) == name) return int(i);
    return -1;
}

// Input samples by ordinal.
QString InText(int o) { return QStringLiteral("giriş-%1").arg(o); }
// Each input sample is unique to its ordinal (ordinal 2 gives text "giriş-2", int 21, real 2.25,
// flag true), so a value sent at the wrong ordinal fails the comparison in
// everyMethodThroughProxyAndStandin.
int InInt(int o) { return o * 10 + 1; }
double InReal(int o) { return o + 0.25; }
// Flags only alternate, even ordinals true, so a flag is caught by value only when it lands an odd
// number of ordinals away.
bool InFlag(int o) { return o % 2 == 0; }
// One shared callback object: every callback parameter gets its address, and the received value is
// checked against this same text rather than against an ordinal.
TDBXCallback gCallback(QStringLiteral("geri-cb"));

// Named by kind so ZT_IN can paste the contract's kind token onto In_; each looks up the
// parameter's ordinal by name and returns that ordinal's sample.
QString In_TEXT(const dbx::TDBXMethodInfo& m, const char* n) { return InText(Ord(m, n)); }
int In_INT(const dbx::TDBXMethodInfo& m, const char* n) { return InInt(Ord(m, n)); }
double In_REAL(const dbx::TDBXMethodInfo& m, const char* n) { return InReal(Ord(m, n)); }
bool In_FLAG(const dbx::TDBXMethodInfo& m, const char* n) { return InFlag(Ord(m, n)); }
// Ignores method and name, since callback inputs are checked by text alone.
TDBXCallback* In_CALLBACK(const dbx::TDBXMethodInfo&, const char*) { return &gCallback; }
// The record carries its own ordinal in CARINO, which the check later finds in the serialized JSON
// as "FCARINO":<ordinal>,; the returned unique_ptr lives until the end of the proxy call
// expression in the invoker.
std::unique_ptr<TSonucBilgisi> In_TSonucBilgisi(const dbx::TDBXMethodInfo& m, const char* n)
{
    auto b = std::make_unique<TSonucBilgisi>();
    b->SetCARINO(Ord(m, n));
    return b;
}
// TObject-typed inputs get a TSonucBilgisi too, so they pass the same type-tag and CARINO checks.
std::unique_ptr<TObject> In_TObject(const dbx::TDBXMethodInfo& m, const char* n) { return In_TSonucBilgisi(m, n); }

// Output samples by ordinal, as the stand-in sets them.
QString OutText(int o) { return QStringLiteral("çıkış-%1").arg(o); }
// Output samples differ from input samples (100+o against o*10+1), so an out parameter that merely
// echoes an input is caught.
int OutInt(int o) { return 100 + o; }
// Adds 2^40 so a size cut to 32 bits loses the high part; ordinal 3 gives 1099511627779.
qint64 OutSize(int o) { return (qint64(1) << 40) + o; }
// Halves here against quarters for inputs, again so an echoed input cannot pass.
double OutReal(int o) { return o + 0.5; }

// Holds the variables the proxy writes out parameters into, keyed by parameter name; the accessors
// are named by kind for ZT_OUT. operator[] creates each entry when the invoker binds it, so the
// later .at() finds it, and the returned references stay valid because std::map does not move
// nodes on insertion.
struct Outs {
    std::map<std::string, QString> Texts;
    std::map<std::string, int> Ints;
    std::map<std::string, qint64> Sizes;
    std::map<std::string, double> Reals;
    std::map<std::string, bool> Flags;
    QString& TEXT(const char* n) { return Texts[n]; }
    int& INT(const char* n) { return Ints[n]; }
    qint64& SIZE(const char* n) { return Sizes[n]; }
    double& REAL(const char* n) { return Reals[n]; }
    bool& FLAG(const char* n) { return Flags[n]; }
};

// What a method returned, reduced to what the test checks.
struct Got {
    // Records which Of overload was picked, i.e. the C++ type the proxy returned; the test
    // compares it with the contract's result type. Void results keep Unknown.
    dbx::TDBXDataType Kind = dbx::TDBXDataType::Unknown;
    QString Text;
    qint64 Number = 0;
    double Real = 0;
    bool Flag = false;
    QByteArray Bytes;
    QString ClassName;
    // Set only by the pointer and packet overloads; the test requires false for every method,
    // which void results meet by default.
    bool Null = false;

    static Got Of(const QString& v) { Got g; g.Kind = dbx::TDBXDataType::WideString; g.Text = v; return g; }
    static Got Of(int v) { Got g; g.Kind = dbx::TDBXDataType::Int32; g.Number = v; return g; }
    static Got Of(double v) { Got g; g.Kind = dbx::TDBXDataType::Double; g.Real = v; return g; }
    static Got Of(bool v) { Got g; g.Kind = dbx::TDBXDataType::Boolean; g.Flag = v; return g; }
    static Got Of(TDBXReader* r)
    {
        Got g;
        g.Kind = dbx::TDBXDataType::Table;
        g.Null = !r;
        // Only the NUMARA column of the first row is read; with no rows Number stays 0, which
        // never equals a method number since numbers start at 1.
        if (r && r->Next()) g.Number = r->GetInt64(QStringLiteral("NUMARA"));
        return g;
    }
    static Got Of(const dbx::TDataPacket& p)
    {
        Got g;
        g.Kind = dbx::TDBXDataType::DataPacket;
        g.Null = p.IsNull();
        if (!p.IsNull() && p.Table().RowCount() == 1) g.Number = p.Table().AsInteger(0, 0);
        return g;
    }
    static Got Of(TStream* s)
    {
        Got g;
        g.Kind = dbx::TDBXDataType::BinaryBlob;
        g.Null = !s;
        if (s) {
            // Rewinds before reading so the whole stream is captured regardless of where the proxy
            // left the position.
            s->SetPosition(0);
            g.Bytes.resize(s->Size());
            s->Read(g.Bytes.data(), s->Size());
        }
        return g;
    }
    static Got Of(TJSONArray* a)
    {
        Got g;
        g.Kind = dbx::TDBXDataType::JsonArray;
        g.Null = !a;
        if (a && a->Count() > 0 && a->Get(0).IsInt()) g.Number = a->Get(0).GetInt();
        return g;
    }
    // Catches every other object result. The non-template overloads win on an exact pointer match,
    // and the static_assert rejects non-TObject pointers at compile time.
    template <class T>
    static Got Of(T* obj)
    {
        static_assert(std::is_base_of_v<TObject, T>);
        Got g;
        g.Kind = dbx::TDBXDataType::JsonValue;
        g.Null = !obj;
        // The runtime class name, compared with the contract's class name.
        if (obj) g.ClassName = obj->QualifiedClassName();
        return g;
    }
};

using Invoker = std::function<Got(TServerMethods1Client&, const dbx::TDBXMethodInfo&, Outs&)>;

// ZT_IN becomes In_<kind>(m, "name") using the lambda's m; ZT_OUT becomes outs.<kind>("name"), a
// reference the proxy writes through. ZT_ARG picks one by pasting the IN or OUT direction token.
#define ZT_IN(kind, name) In_##kind(m, #name)
#define ZT_OUT(kind, name) outs.kind(#name)
#define ZT_ARG(dir, kind, name) ZT_##dir(kind, name)
// For void results the comma operator makes the call, then yields a default Got, whose Unknown
// kind matches the contract.
#define ZT_RESULT_VOID(x) (x, Got{})
// All other results go through Got::Of, whose overload is chosen by the proxy's return type, so a
// C++ type that disagrees with the contract's kind shows up as a Kind mismatch.
#define ZT_RESULT_TEXT(x) Got::Of(x)
#define ZT_RESULT_INT(x) Got::Of(x)
#define ZT_RESULT_REAL(x) Got::Of(x)
#define ZT_RESULT_FLAG(x) Got::Of(x)
#define ZT_RESULT_READER(x) Got::Of(x)
#define ZT_RESULT_PACKET(x) Got::Of(x)
#define ZT_RESULT_STREAM(x) Got::Of(x)
#define ZT_RESULT_JSONARRAY(x) Got::Of(x)
#define ZT_RESULT_TSonucBilgisi(x) Got::Of(x)
#define ZT_RESULT_TSiparisDipAyrinti(x) Got::Of(x)
#define ZT_RESULT_TTusSonuclari(x) Got::Of(x)
#define ZT_RESULT_TMobilStok(x) Got::Of(x)
#define ZT_RESULT_TMobilStoklar(x) Got::Of(x)
#define ZT_RESULT_TMobilSepetler(x) Got::Of(x)
#define ZT_RESULT_TMobilCariBilgisi(x) Got::Of(x)
#define ZT_RESULT_TAcilisEkran(x) Got::Of(x)
#define ZT_RESULT_TAcilisEkranlar(x) Got::Of(x)
#define ZT_RESULT_TAcilisEkranlariki(x) Got::Of(x)

// Built once, on first use, as a function-local static, from servercontract.def: each ZC_METHOD
// entry becomes name → lambda calling the same-named proxy method with arguments in the .def's
// order. The (void) casts cover methods with no inputs or no outputs.
const std::map<std::string, Invoker>& Invokers()
{
#define ZC_METHOD(number, name, result, ...)                                                    \
    {#name, [](TServerMethods1Client& p, const dbx::TDBXMethodInfo& m, Outs& outs) -> Got {    \
         (void)m;                                                                               \
         (void)outs;                                                                            \
         return ZT_RESULT_##result(p.name(ZC_FOR_EACH(ZT_ARG, __VA_ARGS__)));                   \
     }},
    static const std::map<std::string, Invoker> map = {
#include "server/servercontract.def"
    };
#undef ZC_METHOD
    return map;
}

// The stand-in's answer: a distinct value at every output ordinal.
void AnswerEverything(standin::TCall& c)
{
    const auto& m = c.Method();
    for (size_t i = 0; i < m.Params.size(); ++i) {
        const auto& p = m.Params[i];
        if (!p.Out) continue;
        const int o = int(i);
        switch (p.Type) {
        case dbx::TDBXDataType::WideString: c.SetText(o, OutText(o)); break;
        case dbx::TDBXDataType::Int32: c.SetInt(o, OutInt(o)); break;
        case dbx::TDBXDataType::Int64: c.SetSize(o, OutSize(o)); break;
        case dbx::TDBXDataType::Double: c.SetReal(o, OutReal(o)); break;
        // A single bool cannot differ by ordinal, so flags are always true and the check only
        // catches a flag left unwritten.
        case dbx::TDBXDataType::Boolean: c.SetFlag(o, true); break;
        default: QFAIL("out parameter of an unexpected kind");
        }
    }
    switch (m.Result.Type) {
    case dbx::TDBXDataType::Unknown: break;
    // Results carry the method number, so a reply routed to another method fails; method 7 with a
    // Double result answers 7.75.
    case dbx::TDBXDataType::WideString: c.ResultText(QStringLiteral("sonuç-%1").arg(m.Number)); break;
    case dbx::TDBXDataType::Int32: c.ResultInt(m.Number); break;
    case dbx::TDBXDataType::Double: c.ResultReal(m.Number + 0.75); break;
    case dbx::TDBXDataType::Boolean: c.ResultFlag(true); break;
    case dbx::TDBXDataType::Table:
    // Tables and packets share one row with one NUMARA column set to the method number, read back
    // by the reader and packet overloads of Got::Of.
    case dbx::TDBXDataType::DataPacket: {
        dbx::TDBXTable t;
        t.AddColumn(QStringLiteral("NUMARA"), dbx::TFieldType::Integer);
        t.AppendRow();
        t.SetInteger(0, 0, m.Number);
        c.ResultTable(t);
        break;
    }
    case dbx::TDBXDataType::BinaryBlob: c.ResultStream(QByteArray("akım-") + QByteArray::number(m.Number)); break;
    // Method 12 answers [12,"x"]; the leading int is what Got::Of(TJSONArray*) reads.
    case dbx::TDBXDataType::JsonArray: c.ResultJsonArray("[" + std::to_string(m.Number) + ",\"x\"]"); break;
    case dbx::TDBXDataType::JsonValue: {
        // The class is looked up by the contract's class name, and the test fails here if it is
        // not registered.
        const TClassInfo* ci = rtl::FindClass(m.Result.ClassName);
        QVERIFY(ci);
        auto obj = ci->Create();
        c.ResultObject(obj.get());
        break;
    }
    default: QFAIL("result of an unexpected kind");
    }
}

}  // namespace

class TstServerContract : public QObject {
    Q_OBJECT
private slots:
    // Each total is compared with a fixed count, so a change to the table's result types or
    // parameters moves at least one of them.
    void tableHasTheContractsShape()
    {
        const auto& ms = contract::Methods();
        QCOMPARE(ms.size(), size_t(120));
        std::map<dbx::TDBXDataType, int> results;
        int sonuc = 0, withOuts = 0, callbacks = 0, streamsWithSize = 0, plain = 0;
        for (size_t i = 0; i < ms.size(); ++i) {
            const auto& m = ms[i];
            // Numbers are 1-based in table order, and Find must return this very entry, so a
            // duplicate name fails on its second occurrence.
            QCOMPARE(m.Number, int(i) + 1);
            QCOMPARE(contract::Find(m.Name), &m);
            ++results[m.Result.Type];
            bool outs = false, takesSonuc = false, size = false;
            for (const auto& p : m.Params) {
                outs |= p.Out;
                // An Int32 or Int64 out parameter; counted only for blob results, where 9 of the
                // 10 carry one.
                size |= p.Out && (p.Type == dbx::TDBXDataType::Int64 || p.Type == dbx::TDBXDataType::Int32);
                takesSonuc |= !p.Out && p.ClassName && std::string_view(p.ClassName) == "baglantiu.TSonucBilgisi";
                callbacks += p.Type == dbx::TDBXDataType::Callback;
                if (p.Type == dbx::TDBXDataType::Int64) QVERIFY2(p.Out, m.Name);  // sizes only come back
            }
            withOuts += outs;
            sonuc += takesSonuc;
            streamsWithSize += m.Result.Type == dbx::TDBXDataType::BinaryBlob && size;
            const auto t = m.Result.Type;
            // Scalar results; the result totals add up to the whole table: 41+18+10+11+2+33+5 =
            // 120.
            plain += t == dbx::TDBXDataType::WideString || t == dbx::TDBXDataType::Int32 || t == dbx::TDBXDataType::Boolean ||
                     t == dbx::TDBXDataType::Double;
        }
        QCOMPARE(results[dbx::TDBXDataType::Table], 41);
        QCOMPARE(results[dbx::TDBXDataType::DataPacket], 18);
        QCOMPARE(results[dbx::TDBXDataType::BinaryBlob], 10);
        QCOMPARE(streamsWithSize, 9);
        QCOMPARE(results[dbx::TDBXDataType::JsonValue], 11);
        QCOMPARE(results[dbx::TDBXDataType::JsonArray], 2);
        QCOMPARE(plain, 33);
        QCOMPARE(results[dbx::TDBXDataType::Unknown], 5);
        QCOMPARE(sonuc, 40);
        QCOMPARE(withOuts, 15);
        QCOMPARE(callbacks, 1);
        QVERIFY(!contract::Find("AcilisReklamVer"));  // names are exact, letter case included
        QVERIFY(contract::Find("AcilisREklamVer"));
    }

    void everyMethodThroughProxyAndStandin_data()
    {
        QTest::addColumn<QString>("method");
        // One data row per method, named after it, so a failure names the method.
        for (const auto& m : contract::Methods()) QTest::newRow(m.Name) << QString::fromLatin1(m.Name);
    }

    void everyMethodThroughProxyAndStandin()
    {
        QFETCH(QString, method);
        const std::string name = method.toStdString();
        const dbx::TDBXMethodInfo& m = *contract::Find(name);
        // A fresh fixture per row, so CallsOf sees only this call.
        TStandinFixture f;
        f.Server.Handle(name, &AnswerEverything);
        TServerMethods1Client p(f.Con->DBXConnection());
        Outs outs;
        const auto it = Invokers().find(name);
        QVERIFY(it != Invokers().end());
        const Got got = it->second(p, m, outs);

        // Inputs arrived at their ordinals, of their kinds.
        const auto calls = f.Server.CallsOf(name);
        QCOMPARE(calls.size(), size_t(1));
        const auto& rec = calls[0];
        QCOMPARE(rec.Params.size(), m.Params.size());
        for (size_t i = 0; i < m.Params.size(); ++i) {
            const auto& p = m.Params[i];
            const auto& v = rec.Params[i];
            const int o = int(i);
            // Name and direction must match the table at each ordinal before values are compared.
            QCOMPARE(v.Name, QString::fromLatin1(p.Name));
            QCOMPARE(v.Out, p.Out);
            if (p.Out) continue;
            switch (p.Type) {
            case dbx::TDBXDataType::WideString: QCOMPARE(v.Value.toString(), InText(o)); break;
            case dbx::TDBXDataType::Int32: QCOMPARE(v.Value.toInt(), InInt(o)); break;
            case dbx::TDBXDataType::Double: QCOMPARE(v.Value.toDouble(), InReal(o)); break;
            case dbx::TDBXDataType::Boolean: QCOMPARE(v.Value.toBool(), InFlag(o)); break;
            case dbx::TDBXDataType::Callback: QCOMPARE(v.Value.toString(), QStringLiteral("geri-cb")); break;
            case dbx::TDBXDataType::JsonValue:
                // The record's JSON must carry the type tag and FCARINO equal to this ordinal,
                // followed by a comma so ordinal 1 cannot match 12.
                QVERIFY2(v.Json.find("\"type\":\"baglantiu.TSonucBilgisi\"") != std::string::npos, v.Json.c_str());
                QVERIFY2(v.Json.find("\"FCARINO\":" + std::to_string(o) + ",") != std::string::npos, v.Json.c_str());
                break;
            default: QFAIL("input of an unexpected kind");
            }
        }
        // Out parameters were read from their own ordinals.
        for (size_t i = 0; i < m.Params.size(); ++i) {
            const auto& p = m.Params[i];
            if (!p.Out) continue;
            const int o = int(i);
            switch (p.Type) {
            // .at throws if the proxy never bound this out parameter, since entries are created
            // only through the accessors.
            case dbx::TDBXDataType::WideString: QCOMPARE(outs.Texts.at(p.Name), OutText(o)); break;
            case dbx::TDBXDataType::Int32: QCOMPARE(outs.Ints.at(p.Name), OutInt(o)); break;
            case dbx::TDBXDataType::Int64: QCOMPARE(outs.Sizes.at(p.Name), OutSize(o)); break;
            case dbx::TDBXDataType::Double: QCOMPARE(outs.Reals.at(p.Name), OutReal(o)); break;
            case dbx::TDBXDataType::Boolean: QCOMPARE(outs.Flags.at(p.Name), true); break;
            default: QFAIL("out parameter of an unexpected kind");
            }
        }
        // The result is of the contract's kind and carries the method's own value.
        QCOMPARE(int(got.Kind), int(m.Result.Type));
        // Passes for void results too, where Null keeps its default.
        QVERIFY(!got.Null);
        switch (m.Result.Type) {
        case dbx::TDBXDataType::WideString: QCOMPARE(got.Text, QStringLiteral("sonuç-%1").arg(m.Number)); break;
        case dbx::TDBXDataType::Int32: QCOMPARE(got.Number, qint64(m.Number)); break;
        case dbx::TDBXDataType::Double: QCOMPARE(got.Real, m.Number + 0.75); break;
        case dbx::TDBXDataType::Boolean: QVERIFY(got.Flag); break;
        case dbx::TDBXDataType::Table:
        case dbx::TDBXDataType::DataPacket:
        case dbx::TDBXDataType::JsonArray: QCOMPARE(got.Number, qint64(m.Number)); break;
        case dbx::TDBXDataType::BinaryBlob: QCOMPARE(got.Bytes, QByteArray("akım-") + QByteArray::number(m.Number)); break;
        case dbx::TDBXDataType::JsonValue: QCOMPARE(got.ClassName, QString::fromLatin1(m.Result.ClassName)); break;
        // Void results need nothing beyond the kind check.
        default: break;
        }
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TstServerContract)
#include "tst_servercontract.moc"

// The client proxy against the stand-in over loopback HTTP: the call template, ownership
// of arguments and results, out parameters and ordinals, and every kind of broken answer.
#include "platform/dbx/dbxwire.h"
#include "platform/dbx/jsonmarshal.h"
#include "server/proxim.h"
#include "tests/standin/core/standinfixture.h"

#include <QTest>

#include <atomic>
#include <cmath>
#include <limits>

namespace {
// Counts destroyed TSayacliSonuc objects. init resets it before every test function, so each count
// below is relative to that test.
std::atomic<int> gFreed{0};
}

// A login record that counts its destruction, so the tests see when the proxy frees.
class TSayacliSonuc : public TSonucBilgisi {
    ZELVO_OBJECT(TSayacliSonuc)
public:
    ~TSayacliSonuc() override { ++gFreed; }
};
// Registered under "testunit" with TSonucBilgisi as parent, so a record typed
// "testunit.TSayacliSonuc" reads into this class wherever a TSonucBilgisi result or argument is
// expected.
ZELVO_CLASS_BEGIN(TSayacliSonuc, "testunit", TSonucBilgisi)
ZELVO_CLASS_END(TSayacliSonuc)

namespace {

// A result body built from this record makes the proxy hold a counting object, so gFreed shows
// when the proxy frees it.
const char* kCountedRecord = R"({"type":"testunit.TSayacliSonuc","id":1,"fields":{"FADI":"ahmet","FCARINO":77}})";

// Rewinds to the start, then reads 1024 bytes at a time until a read comes back short. A stream of
// exactly 2048 bytes takes a third read that returns 0 and adds nothing.
QByteArray StreamBytes(TStream* s)
{
    QByteArray out;
    s->SetPosition(0);
    char buf[1024];
    for (;;) {
        const qint64 n = s->Read(buf, sizeof buf);
        out.append(buf, n);
        if (n < qint64(sizeof buf)) break;
    }
    return out;
}

// Row r holds 100 + r, a name ending in Ğ and r, and 12.5 * r; row 4, for example, gives 104,
// "FREN BALATASI Ğ4" and 50.0.
dbx::TDBXTable SampleTable(int rows)
{
    dbx::TDBXTable t;
    t.AddColumn(QStringLiteral("STOKNO"), dbx::TFieldType::Integer);
    t.AddColumn(QStringLiteral("STOKADI"), dbx::TFieldType::String, 60);
    t.AddColumn(QStringLiteral("FIYAT"), dbx::TFieldType::Float);
    for (int r = 0; r < rows; ++r) {
        t.AppendRow();
        t.SetInteger(r, 0, 100 + r);
        t.SetString(r, 1, QStringLiteral("FREN BALATASI Ğ%1").arg(r));
        t.SetFloat(r, 2, 12.5 * r);
    }
    return t;
}

}  // namespace

class TstProxim : public QObject {
    Q_OBJECT
private slots:
    void init() { gFreed = 0; }

    // The fixture built with false leaves the connection unopened, so building the proxy throws
    // before any request reaches the server.
    void proxyOnClosedConnectionFailsAndSendsNothing()
    {
        TStandinFixture f(false);
        try {
            TServerMethods1Client p(f.Con->DBXConnection());
            QFAIL("a proxy was made on a closed connection");
        } catch (const EDBXError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
        }
        QCOMPARE(f.Server.Calls().size(), size_t(0));
    }

    // The proxy creates a command for a method the first time it is called and reuses it
    // afterwards: two AcilisReklamAdet calls add one command but reach the server twice.
    // CommandsCreated is read before the calls so that commands the fixture made are not counted.
    void commandMadeOncePerMethodAndTextsExact()
    {
        TStandinFixture f;
        f.Server.Handle("AcilisReklamAdet", [](standin::TCall& c) { c.ResultInt(3); });
        TServerMethods1Client p(f.Con->DBXConnection());
        const int before = f.Con->DBXConnection()->CommandsCreated();
        QCOMPARE(p.AcilisReklamAdet(), 3);
        QCOMPARE(p.AcilisReklamAdet(), 3);
        QCOMPARE(f.Con->DBXConnection()->CommandsCreated() - before, 1);
        QCOMPARE(f.Server.CallCount("AcilisReklamAdet"), 2);
        // The method name travels letter for letter.
        delete p.AcilisREklamVer(1);
        // The server registered the call under the name with its capital E, not under a
        // case-folded form.
        QCOMPARE(f.Server.CallCount("AcilisREklamVer"), 1);
        QCOMPARE(f.Con->DBXConnection()->CommandsCreated() - before, 2);
    }

    // The command is built by hand, without the proxy, and Prepare already consults the server,
    // which rejects the name.
    void unknownMethodIsAServerError()
    {
        TStandinFixture f;
        TDBXCommand* c = f.Con->DBXConnection()->CreateCommand();
        c->CommandType = QStringLiteral("DataSnap.ServerMethod");
        c->Text = QStringLiteral("TServerMethods1.AcilisReklamVer");  // wrong letter case
        QVERIFY_THROWS_EXCEPTION(EDBXError, c->Prepare());
        delete c;
    }

    // With the default proxy, each method keeps its last object result and frees it when that
    // method returns a new one or when the proxy is deleted; results of other methods leave it
    // alone. TTusSonuclari is not counted, so gFreed follows only the BuyukGetir records.
    void objectResultLivesUntilSameMethodRunsAgain()
    {
        TStandinFixture f;
        f.Server.SetCannedBody("BuyukGetir", std::string(R"({"result":[)") + kCountedRecord + "]}");
        f.Server.Handle("TusSonuclariVer", [](standin::TCall& c) {
            TTusSonuclari t;
            t.SetOnaylandi(3);
            c.ResultObject(&t);
        });
        auto* p = new TServerMethods1Client(f.Con->DBXConnection());
        TSonucBilgisi* first = p->BuyukGetir(QStringLiteral("ID1"));
        QVERIFY(first);
        QCOMPARE(first->ADI(), QStringLiteral("ahmet"));
        QCOMPARE(first->CARINO(), 77);
        // Another method leaves it alone.
        TTusSonuclari* t = p->TusSonuclariVer(std::make_unique<TSonucBilgisi>());
        QCOMPARE(t->Onaylandi(), 3);
        QCOMPARE(gFreed.load(), 0);
        QCOMPARE(first->ADI(), QStringLiteral("ahmet"));
        // The same method again releases the first result.
        TSonucBilgisi* second = p->BuyukGetir(QStringLiteral("ID1"));
        QCOMPARE(gFreed.load(), 1);
        QVERIFY(second);
        delete p;  // releases the second one
        QCOMPARE(gFreed.load(), 2);
    }

    // An unhandled method and an explicit null in the result array both give nullptr, and nothing
    // is held for the proxy to free later.
    void nullObjectResultIsNoneAndNothingRegistered()
    {
        TStandinFixture f;  // BuyukGetir without handler answers null
        TServerMethods1Client p(f.Con->DBXConnection());
        QCOMPARE(p.BuyukGetir(QStringLiteral("YOK")), nullptr);
        f.Server.SetCannedBody("BuyukGetir", R"({"result":[null]})");
        QCOMPARE(p.BuyukGetir(QStringLiteral("YOK")), nullptr);
    }

    // Record arguments are passed as unique_ptr, and the call disposes of them on success, on a
    // server error, and when the connection was closed before sending. Each case adds one to
    // gFreed.
    void objectArgumentsAreFreedWhateverHappens()
    {
        TStandinFixture f;
        {
            TServerMethods1Client p(f.Con->DBXConnection());
            p.SepetHepsiniSil(std::make_unique<TSayacliSonuc>());
            QCOMPARE(gFreed.load(), 1);
            f.Server.SetFault("SepetHepsiniSil", {standin::TFault::Kind::Error, 0, QStringLiteral("Sepet kilitli")});
            QVERIFY_THROWS_EXCEPTION(EDBXError, p.SepetHepsiniSil(std::make_unique<TSayacliSonuc>()));
            QCOMPARE(gFreed.load(), 2);
        }
        // Even when the call cannot be sent at all.
        TServerMethods1Client p(f.Con->DBXConnection());
        f.Con->Close();
        QVERIFY_THROWS_EXCEPTION(EDBXError, p.CikisGonder(std::make_unique<TSayacliSonuc>()));
        QCOMPARE(gFreed.load(), 3);
    }

    // The null record is still sent as the second parameter, after the search text, flagged IsNull
    // and with the JSON text null.
    void nullObjectArgumentIsSentAsNull()
    {
        TStandinFixture f;
        TServerMethods1Client p(f.Con->DBXConnection());
        p.StokAraGetir(QStringLiteral("FREN"), nullptr);
        const auto calls = f.Server.CallsOf("StokAraGetir");
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].Params[0].Value.toString(), QStringLiteral("FREN"));
        QVERIFY(calls[0].Params[1].IsNull);
        QCOMPARE(calls[0].Params[1].Json, std::string("null"));
    }

    // The handler reads the parameter named "bil" back into a TSonucBilgisi and answers with its
    // CARINO, so 4711 coming back shows that the record reached the server as JSON. keep holds
    // that server-side copy, so its ADI can be checked after the call, Turkish letters included.
    void objectArgumentTravelsInItsJsonForm()
    {
        TStandinFixture f;
        TSonucBilgisi* got = nullptr;
        std::unique_ptr<TSonucBilgisi> keep;
        f.Server.Handle("SepetSayisi", [&](standin::TCall& c) {
            keep = c.ObjectAs<TSonucBilgisi>("bil");
            c.ResultInt(keep ? keep->CARINO() : -1);
        });
        TServerMethods1Client p(f.Con->DBXConnection());
        auto b = std::make_unique<TSonucBilgisi>();
        b->SetCARINO(4711);
        b->SetADI(QStringLiteral("Şükrü"));
        QCOMPARE(p.SepetSayisi(std::move(b)), 4711);
        got = keep.get();
        QVERIFY(got);
        QCOMPARE(got->ADI(), QStringLiteral("Şükrü"));
    }

    void withoutInstanceOwnerTheCallerKeepsTheResults()
    {
        // The flag concerns what comes back; a record argument is the call's either way.
        TStandinFixture f;
        f.Server.SetCannedBody("BuyukGetir", std::string(R"({"result":[)") + kCountedRecord + "]}");
        f.Server.Handle("KargoVer", [](standin::TCall& c) { c.ResultTable(SampleTable(2)); });
        TSonucBilgisi* res = nullptr;
        TDBXReader* r = nullptr;
        {
            // The false second argument turns off holding of results: a second BuyukGetir leaves
            // the first alive, and res and the reader outlive the proxy until they are deleted
            // here. The argument record is still freed by the call.
            TServerMethods1Client p(f.Con->DBXConnection(), false);
            p.SepetHepsiniSil(std::make_unique<TSayacliSonuc>());
            QCOMPARE(gFreed.load(), 1);
            res = p.BuyukGetir(QStringLiteral("X"));
            r = p.KargoVer();
            TSonucBilgisi* again = p.BuyukGetir(QStringLiteral("X"));  // does not free the first
            QCOMPARE(gFreed.load(), 1);
            delete again;
        }
        QCOMPARE(gFreed.load(), 2);  // res is still ours after the proxy is gone
        QCOMPARE(res->CARINO(), 77);
        QVERIFY(r->Next());
        QCOMPARE(r->GetInt32(QStringLiteral("STOKNO")), 100);
        delete r;
        delete res;
        QCOMPARE(gFreed.load(), 3);
    }

    // BelgeIndir2 takes an int, two out parameters and a record at ordinal 3. The handler names
    // the file from the record's CARINO and streams "%PDF-1.4 " followed by the first argument.
    void belgeIndir2OrdinalsAndOuts()
    {
        TStandinFixture f;
        f.Server.Handle("BelgeIndir2", [](standin::TCall& c) {
            QCOMPARE(c.Ordinal("bilgi"), 3);
            auto b = c.ObjectAs<TSonucBilgisi>(3);
            c.SetText(2, QStringLiteral("fatura_%1.pdf").arg(b->CARINO()));
            c.ResultStream(QByteArray("%PDF-1.4 ") + QByteArray::number(c.Int(0)));
        });
        TServerMethods1Client p(f.Con->DBXConnection());
        auto b = std::make_unique<TSonucBilgisi>();
        b->SetCARINO(12);
        qint64 size = -1;
        QString adi;
        TStream* s = p.BelgeIndir2(7, size, adi, std::move(b));
        QCOMPARE(adi, QStringLiteral("fatura_12.pdf"));
        // The size out is the stream length: nine bytes of prefix plus the digit 7.
        QCOMPARE(size, qint64(10));
        QCOMPARE(StreamBytes(s), QByteArray("%PDF-1.4 7"));
        const auto calls = f.Server.CallsOf("BelgeIndir2");
        QCOMPARE(calls[0].Params.size(), size_t(4));
        QCOMPARE(calls[0].Params[0].Value.toInt(), 7);
        // The outs travel in the request too, marked Out, so four parameters reach the server.
        QVERIFY(calls[0].Params[1].Out && calls[0].Params[2].Out);
        QVERIFY(calls[0].Params[3].Json.find("\"FCARINO\":12") != std::string::npos);
    }

    // KayanYaziGetir and TeslimVer take no arguments; BannerResimVer's only argument is its size
    // out, which receives the stream length 3000.
    void methodsWithoutParametersAndOutOnly()
    {
        TStandinFixture f;
        f.Server.Handle("KayanYaziGetir", [](standin::TCall& c) { c.ResultText(QStringLiteral("Hoş geldiniz")); });
        f.Server.Handle("TeslimVer", [](standin::TCall& c) { c.ResultTable(SampleTable(3)); });
        f.Server.Handle("BannerResimVer", [](standin::TCall& c) { c.ResultStream(QByteArray(3000, 'x')); });
        TServerMethods1Client p(f.Con->DBXConnection());
        QCOMPARE(p.KayanYaziGetir(), QStringLiteral("Hoş geldiniz"));
        TDBXReader* r = p.TeslimVer();
        int n = 0;
        while (r->Next()) ++n;
        QCOMPARE(n, 3);
        qint64 size = 0;
        TStream* s = p.BannerResimVer(size);
        QCOMPARE(size, qint64(3000));
        QCOMPARE(StreamBytes(s), QByteArray(3000, 'x'));
        // Nothing is sent for a method without inputs.
        QCOMPARE(f.Server.CallsOf("KayanYaziGetir")[0].Params.size(), size_t(0));
    }

    // None of these four methods returns a result, so an answer carrying one value is refused as a
    // protocol error instead of being ignored.
    void voidMethodsReadNothing()
    {
        TStandinFixture f;
        TServerMethods1Client p(f.Con->DBXConnection());
        p.SepetSecimGuncelle(5, 1);
        p.HttpResimVer(9);
        p.AramaGonderAl(nullptr, QStringLiteral("x"), 2);
        p.DSServerModuleCreate(nullptr);
        QCOMPARE(f.Server.CallsOf("SepetSecimGuncelle")[0].Params[1].Value.toInt(), 1);
        // A value where none is due is a broken answer.
        f.Server.SetCannedBody("SepetSecimGuncelle", R"({"result":[1]})");
        QVERIFY_THROWS_EXCEPTION(EDBXProtocolError, p.SepetSecimGuncelle(5, 1));
    }

    // Ordinals count from zero across all fourteen parameters, with the record at 0, so ind1 at 8
    // is the argument 5.0 and ind4 at 13 is 0.1.
    void sepetEkle2SendsFourteenParameters()
    {
        TStandinFixture f;
        f.Server.Handle("SepetEkle2", [](standin::TCall& c) {
            QCOMPARE(c.Ordinal("ind1"), 8);
            QCOMPARE(c.Ordinal("ind4"), 13);
            c.ResultInt(1);
        });
        TServerMethods1Client p(f.Con->DBXConnection());
        QCOMPARE(p.SepetEkle2(std::make_unique<TSonucBilgisi>(), 10, 20, QStringLiteral("BRK"), QStringLiteral("YAĞ FİLTRESİ"), 2.0, 20.0, 99.9, 5.0, 3, 0,
                              6.5, 7.25, 0.1),
                 1);
        const auto rec = f.Server.CallsOf("SepetEkle2")[0];
        QCOMPARE(rec.Params.size(), size_t(14));
        QCOMPARE(rec.Params[3].Value.toString(), QStringLiteral("BRK"));
        QCOMPARE(rec.Params[4].Value.toString(), QStringLiteral("YAĞ FİLTRESİ"));
        QCOMPARE(rec.Params[8].Value.toDouble(), 5.0);
        QCOMPARE(rec.Params[11].Value.toDouble(), 6.5);
        QCOMPARE(rec.Params[12].Value.toDouble(), 7.25);
        QCOMPARE(rec.Params[13].Value.toDouble(), 0.1);  // exact round trip of the double
        QCOMPARE(rec.Params[9].Value.toInt(), 3);
    }

    // The outs are filled in two ways. BalonGetir2's handler writes o * 11 to ordinals 1 to 6, so
    // a to g get 11 to 66 in order, while the other handlers set outs by name next to an int,
    // object or text result.
    void outParametersOfManyKinds()
    {
        TStandinFixture f;
        f.Server.Handle("BalonGetir2", [](standin::TCall& c) {
            for (int o = 1; o <= 6; ++o) c.SetInt(o, o * 11);
            c.ResultInt(c.Int("carino"));
        });
        f.Server.Handle("KurlariAl", [](standin::TCall& c) {
            c.SetReal("usd", 32.1234);
            c.SetReal("eur", 35.5);
            c.ResultInt(1);
        });
        f.Server.Handle("MobilStokaraAdimli", [](standin::TCall& c) {
            c.SetFlag("kalan", true);
            c.SetInt("toplam", 812);
            TMobilStoklar list;
            c.ResultObject(&list);
        });
        f.Server.Handle("BuyukResimVer", [](standin::TCall& c) {
            c.SetInt("boy", 4);
            c.ResultText(QStringLiteral("FFD8"));
        });
        TServerMethods1Client p(f.Con->DBXConnection());
        int a = 0, b = 0, c = 0, d = 0, e = 0, g = 0;
        QCOMPARE(p.BalonGetir2(9, a, b, c, d, e, g), 9);
        QCOMPARE(QList<int>({a, b, c, d, e, g}), QList<int>({11, 22, 33, 44, 55, 66}));
        double usd = 0, eur = 0;
        QCOMPARE(p.KurlariAl(usd, eur), 1);
        QCOMPARE(usd, 32.1234);
        QCOMPARE(eur, 35.5);
        bool kalan = false;
        int toplam = 0;
        TMobilStoklar* list = p.MobilStokaraAdimli(QStringLiteral("a"), std::make_unique<TSonucBilgisi>(), 0, 10, 0, 10, kalan, toplam);
        QVERIFY(list);
        QVERIFY(kalan);
        QCOMPARE(toplam, 812);
        int boy = 0;
        QCOMPARE(p.BuyukResimVer(1, boy), QStringLiteral("FFD8"));
        QCOMPARE(boy, 4);
    }

    // The packet returned is the caller's own value: it outlives the proxy, a second call of the
    // same method and the closed connection, unlike the object results the proxy holds.
    void dataPacketBelongsToTheCaller()
    {
        TStandinFixture f;
        f.Server.Handle("StokAraGetir", [](standin::TCall& c) { c.ResultTable(SampleTable(5)); });
        dbx::TDataPacket packet;
        {
            TServerMethods1Client p(f.Con->DBXConnection());
            packet = p.StokAraGetir(QStringLiteral("x"), std::make_unique<TSonucBilgisi>());
            p.StokAraGetir(QStringLiteral("x"), std::make_unique<TSonucBilgisi>());
        }
        f.Con->Close();
        QVERIFY(!packet.IsNull());
        // Row 4 of SampleTable: its name ends in Ğ4 and its price is 12.5 * 4 = 50.
        QCOMPARE(packet.Table().RowCount(), qsizetype(5));
        QCOMPARE(packet.Table().AsString(4, 1), QStringLiteral("FREN BALATASI Ğ4"));
        QCOMPARE(packet.Table().AsFloat(4, 2), 50.0);
        // A packet that the server does not send is a null packet.
        TStandinFixture g;
        g.Server.Handle("SepetVer2", [](standin::TCall& c) { c.ResultNullPacket(); });
        TServerMethods1Client q(g.Con->DBXConnection());
        QVERIFY(q.SepetVer2(1).IsNull());
    }

    // An empty stream gives size 0. The StreamSizeMismatch fault adds 7 to the announced size
    // only, so boy reads 2500 + 7 = 2507 while the stream holds the 2500 bytes sent.
    void streamSizesAsCallersUseThem()
    {
        TStandinFixture f;
        f.Server.Handle("ResimVer5", [](standin::TCall& c) {
            if (c.Int("stokno") == 0) c.ResultStream(QByteArray());
            else c.ResultStream(QByteArray(2500, char(0xD8)));
        });
        TServerMethods1Client p(f.Con->DBXConnection());
        qint64 boy = -1;
        TStream* s = p.ResimVer5(0, boy);
        QCOMPARE(boy, qint64(0));
        QCOMPARE(s->Size(), qint64(0));
        s = p.ResimVer5(1, boy);
        QCOMPARE(boy, qint64(2500));
        QCOMPARE(StreamBytes(s).size(), 2500);
        // The announced size may differ from the bytes: the caller sees both as they are.
        f.Server.SetFault("ResimVer5", {standin::TFault::Kind::StreamSizeMismatch, 0, {}, 7});
        s = p.ResimVer5(1, boy);
        QCOMPARE(boy, qint64(2507));
        QCOMPARE(s->Size(), qint64(2500));
    }

    // Closing the connection frees the held BuyukGetir record once. The closed proxy's commands
    // then refuse to run, and deleting the proxy later frees nothing more, so gFreed stays 1. Only
    // the record is counted; the reader and the stream are not measured here.
    void closingTheConnectionFirstReleasesOnce()
    {
        TStandinFixture f;
        f.Server.SetCannedBody("BuyukGetir", std::string(R"({"result":[)") + kCountedRecord + "]}");
        f.Server.Handle("KargoVer", [](standin::TCall& c) { c.ResultTable(SampleTable(2)); });
        f.Server.Handle("BannerResimVer", [](standin::TCall& c) { c.ResultStream("abc"); });
        auto* p = new TServerMethods1Client(f.Con->DBXConnection());
        p->BuyukGetir(QStringLiteral("X"));
        p->KargoVer();
        qint64 size = 0;
        p->BannerResimVer(size);
        f.Con->Close();
        QCOMPARE(gFreed.load(), 1);
        try {
            p->BuyukGetir(QStringLiteral("X"));
            QFAIL("a closed command executed");
        } catch (const EDBXError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Operation failed.  Connection was closed"));
        }
        delete p;
        QCOMPARE(gFreed.load(), 1);
        // Reopened, the connection serves new proxies.
        f.Con->Open();
        TServerMethods1Client q(f.Con->DBXConnection());
        QVERIFY(q.KargoVer()->Next());
    }

    // Destroying the cloned connection frees the result the proxy held, so gFreed is 1 before the
    // proxy itself is destroyed after its connection.
    void freeingTheConnectionBeforeTheProxy()
    {
        TStandinFixture f;
        f.Server.SetCannedBody("BuyukGetir", std::string(R"({"result":[)") + kCountedRecord + "]}");
        std::unique_ptr<TSQLConnection> clone = f.Con->CloneConnection();
        QVERIFY(clone->Connected());
        auto p = std::make_unique<TServerMethods1Client>(clone->DBXConnection());
        p->BuyukGetir(QStringLiteral("X"));
        clone.reset();
        QCOMPARE(gFreed.load(), 1);
        p.reset();
    }

    // All rows are canned answers to ResimVer5, whose answer must hold two values, the size out
    // 'boy' and the stream, so the value counts are checked against 2. Each row names the expected
    // exception class and a part of its message.
    void serverErrorsAndBrokenAnswers_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("exceptionClass");
        QTest::addColumn<QString>("text");
        QTest::newRow("error answer") << R"({"error":"Stok kartı bulunamadı"})" << "EDBXError" << "Stok kartı bulunamadı";
        QTest::newRow("truncated") << R"({"result":[1,)" << "EDBXProtocolError" << "not valid JSON";
        QTest::newRow("not json") << "<html>ok</html>" << "EDBXProtocolError" << "not valid JSON";
        QTest::newRow("not an object") << "[1,2]" << "EDBXProtocolError" << "expected a JSON object";
        QTest::newRow("no result") << R"({"resultx":[]})" << "EDBXProtocolError" << "no \"result\" array";
        QTest::newRow("missing value") << R"({"result":[]})" << "EDBXProtocolError" << "0 result values where 2 were expected";
        QTest::newRow("extra value") << R"({"result":[1,"",3]})" << "EDBXProtocolError" << "3 result values where 2 were expected";
        QTest::newRow("size as text") << R"({"result":["12",""]})" << "EDBXProtocolError" << "'boy' of TServerMethods1.ResimVer5 must be size, not string";
        QTest::newRow("stream as number") << R"({"result":[1,5]})" << "EDBXProtocolError" << "must be stream, not number";
        QTest::newRow("null stream") << R"({"result":[0,null]})" << "EDBXProtocolError" << "must be stream, not null";
        QTest::newRow("bad base64") << R"({"result":[3,"@@@@"]})" << "EDBXProtocolError" << "not valid base64";
        // A hundred thousand open brackets after the first value must end as a protocol error with
        // the same text as a truncated body.
        QTest::newRow("deep nesting") << QString(R"({"result":[1,)") + QString(100000, '[') << "EDBXProtocolError" << "not valid JSON";
    }

    void serverErrorsAndBrokenAnswers()
    {
        QFETCH(QString, body);
        QFETCH(QString, exceptionClass);
        QFETCH(QString, text);
        TStandinFixture f;
        f.Server.SetCannedBody("ResimVer5", body.toStdString());
        TServerMethods1Client p(f.Con->DBXConnection());
        qint64 boy = 0;
        try {
            p.ResimVer5(1, boy);
            QFAIL("no exception");
        } catch (const Exception& e) {
            // The class is compared by name, so a subclass of the expected exception does not
            // pass.
            QCOMPARE(e.ClassName(), exceptionClass);
            QVERIFY2(e.Message().contains(text), qPrintable(e.Message()));
        }
        // The proxy stays usable after a broken answer.
        f.Server.ClearCanned("ResimVer5");
        QVERIFY(p.ResimVer5(1, boy));
    }

    // Each row answers a method with a result of the wrong shape. Problems inside a record surface
    // as EJSONException from the JSON reader, and all other shapes as EDBXProtocolError.
    void wrongKindsOfResults_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("exceptionClass");
        QTest::newRow("reader as null") << "KargoVer" << R"({"result":[null]})" << "EDBXProtocolError";
        QTest::newRow("reader as text") << "KargoVer" << R"({"result":["x"]})" << "EDBXProtocolError";
        QTest::newRow("table without rows") << "KargoVer" << R"({"result":[{"columns":[]}]})" << "EDBXProtocolError";
        QTest::newRow("table short column")
            << "KargoVer" << R"({"result":[{"columns":[{"name":"A","type":"Integer"}],"rowCount":2,"data":[[1]]}]})"
            << "EDBXProtocolError";
        QTest::newRow("table wrong cell")
            << "KargoVer" << R"({"result":[{"columns":[{"name":"A","type":"Integer"}],"rowCount":1,"data":[["1"]]}]})"
            << "EDBXProtocolError";
        QTest::newRow("table unknown type")
            << "KargoVer" << R"({"result":[{"columns":[{"name":"A","type":"Money"}],"rowCount":0,"data":[[]]}]})"
            << "EDBXProtocolError";
        QTest::newRow("record as text") << "BuyukGetir" << R"({"result":["ahmet"]})" << "EDBXProtocolError";
        QTest::newRow("record of another class")
            << "BuyukGetir" << R"({"result":[{"type":"baglantiu.TTusSonuclari","id":1,"fields":{}}]})" << "EJSONException";
        QTest::newRow("record of unknown class")
            << "BuyukGetir" << R"({"result":[{"type":"baglantiu.TYok","id":1,"fields":{}}]})" << "EJSONException";
        QTest::newRow("record with unknown field")
            << "BuyukGetir" << R"({"result":[{"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FYok":1}}]})"
            << "EJSONException";
        QTest::newRow("integer as real") << "AcilisReklamAdet" << R"({"result":[1.5]})" << "EDBXProtocolError";
        // 4294967296 is 2^32, one past the range of an unsigned 32-bit value.
        QTest::newRow("integer too big") << "AcilisReklamAdet" << R"({"result":[4294967296]})" << "EDBXProtocolError";
        QTest::newRow("flag as number") << "SiparisKaydet" << R"({"result":[1]})" << "EDBXProtocolError";
        QTest::newRow("array as object") << "CarileriVer" << R"({"result":[{}]})" << "EDBXProtocolError";
    }

    void wrongKindsOfResults()
    {
        QFETCH(QString, method);
        QFETCH(QString, body);
        QFETCH(QString, exceptionClass);
        TStandinFixture f;
        f.Server.SetCannedBody(method.toStdString(), body.toStdString());
        TServerMethods1Client p(f.Con->DBXConnection());
        try {
            // The methods have different signatures, so each is called by name; a method not
            // listed here would fall through to QFAIL.
            if (method == "KargoVer") p.KargoVer();
            else if (method == "BuyukGetir") p.BuyukGetir(QStringLiteral("X"));
            else if (method == "AcilisReklamAdet") p.AcilisReklamAdet();
            else if (method == "SiparisKaydet") p.SiparisKaydet(std::make_unique<TSonucBilgisi>(), 1, 1, 1, QString(), 1, 1);
            else if (method == "CarileriVer") p.CarileriVer();
            QFAIL("no exception");
        } catch (const Exception& e) {
            QCOMPARE(e.ClassName(), exceptionClass);
        }
    }

    void injectedFaults_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("exceptionClass");
        QTest::addColumn<QString>("text");
        using K = standin::TFault::Kind;
        QTest::newRow("refuse") << int(K::Refuse) << "ETransportError" << "Connection closed by the server";
        QTest::newRow("drop body") << int(K::DropBody) << "ETransportError" << "before the answer was complete";
        QTest::newRow("malformed json") << int(K::MalformedJson) << "EDBXProtocolError" << "not valid JSON";
        QTest::newRow("error") << int(K::Error) << "EDBXError" << "Veritabanı meşgul";
        // The Delay fault waits 30000 ms against a CommunicationTimeout of 1000 ms, so the client
        // gives up after one second.
        QTest::newRow("never answers") << int(K::Delay) << "ETransportError" << "did not answer within 1 seconds";
    }

    void injectedFaults()
    {
        QFETCH(int, kind);
        QFETCH(QString, exceptionClass);
        QFETCH(QString, text);
        TStandinFixture f(false);
        // Set before Open so that the opened connection uses the one-second timeout.
        f.Con->Params()[QStringLiteral("CommunicationTimeout")] = QStringLiteral("1000");
        f.Con->Open();
        f.Server.Handle("StokAraGetir", [](standin::TCall& c) { c.ResultTable(SampleTable(200)); });
        standin::TFault fault;
        fault.kind = standin::TFault::Kind(kind);
        fault.DelayMs = 30000;
        fault.ErrorText = QStringLiteral("Veritabanı meşgul");
        // Times 1 applies the fault to one call only, which lets the follow-up call below succeed.
        fault.Times = 1;
        f.Server.SetFault("StokAraGetir", fault);
        TServerMethods1Client p(f.Con->DBXConnection());
        try {
            p.StokAraGetir(QStringLiteral("x"), std::make_unique<TSayacliSonuc>());
            QFAIL("no exception");
        } catch (const Exception& e) {
            QCOMPARE(e.ClassName(), exceptionClass);
            QVERIFY2(e.Message().contains(text), qPrintable(e.Message()));
        }
        // The record argument is freed whichever fault was injected.
        QCOMPARE(gFreed.load(), 1);
        // The next call on the same proxy and connection works again.
        QCOMPARE(p.StokAraGetir(QStringLiteral("x"), std::make_unique<TSonucBilgisi>()).Table().RowCount(), qsizetype(200));
    }

    // Every seventh row (r % 7 == 0) leaves ADI unset, and KUCUK is set only on row 5. The cell
    // comparison skips row 9 of FIYAT because NaN never equals itself; isnan checks that cell
    // instead.
    void largeTablesDecodeExactly()
    {
        // Big enough for the column-parallel decoder, with texts that look like structure.
        dbx::TDBXTable t;
        t.AddColumn(QStringLiteral("STOKNO"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("ADI"), dbx::TFieldType::String, 80);
        t.AddColumn(QStringLiteral("FIYAT"), dbx::TFieldType::Float);
        t.AddColumn(QStringLiteral("VAR"), dbx::TFieldType::Boolean);
        t.AddColumn(QStringLiteral("NOT"), dbx::TFieldType::Memo);
        t.AddColumn(QStringLiteral("KUCUK"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("BUYUK"), dbx::TFieldType::LargeInt);
        t.AddColumn(QStringLiteral("TARIH"), dbx::TFieldType::DateTime);
        t.AddColumn(QStringLiteral("RESIM"), dbx::TFieldType::Blob);
        const QString tricky[] = {QStringLiteral("ön \"fren\" [balata] {x}"), QStringLiteral("\\\"data\":[[1,2]],"),
                                  QStringLiteral("satır\nsonu\t\\"), QStringLiteral("]]]}}}\"")};
        const int rows = 30000;
        t.ResizeRows(rows);
        for (int r = 0; r < rows; ++r) {
            t.SetInteger(r, 0, r);
            if (r % 7) t.SetString(r, 1, tricky[r % 4] + QString::number(r));
            t.SetFloat(r, 2, r / 3.0);
            t.SetBoolean(r, 3, r % 2);
            t.SetString(r, 4, QStringLiteral("Açıklama %1 \\\" ğüşiöç").arg(r));
            // Rows not divisible by 3 hold the largest qint64 minus r and the others the smallest
            // plus r, so both ends of the range pass through.
            t.SetInteger(r, 6, r % 3 ? std::numeric_limits<qint64>::max() - r : std::numeric_limits<qint64>::min() + r);
            // Four of five rows hold 45000 days plus r seconds as a fraction of a day. Every fifth
            // row holds either the smallest positive subnormal or the most negative finite double,
            // depending on the parity of r.
            t.SetFloat(r, 7, r % 5 ? 45000.0 + r / 86400.0 : (r % 2 ? 5e-324 : -1.7976931348623157e308));
            // Every eleventh row gets the digits of r repeated r % 4 times, so some blobs are
            // empty: row 0 gets none, and row 11 gets "11" three times.
            if (r % 11 == 0) t.SetBytes(r, 8, QByteArray::number(r).repeated(r % 4));
        }
        // A NaN on row 9 and an infinity on row 10 of FIYAT check that non-finite doubles survive
        // the wire.
        t.SetFloat(9, 2, std::numeric_limits<double>::quiet_NaN());
        t.SetFloat(10, 2, std::numeric_limits<double>::infinity());
        t.SetInteger(5, 5, 42);  // a short column stays inline
        TStandinFixture f;
        f.Server.Handle("StokHareketVer", [&](standin::TCall& c) { c.ResultTable(t); });
        f.Server.Handle("StokAraTolvu", [&](standin::TCall& c) { c.ResultTable(t); });
        TServerMethods1Client p(f.Con->DBXConnection());
        // Pass 0 takes the table out of the packet returned by StokHareketVer; pass 1 copies it
        // from the object result of StokAraTolvu, so the same table is decoded through both result
        // paths.
        for (int pass = 0; pass < 2; ++pass) {
            const dbx::TDBXTable u = pass == 0 ? p.StokHareketVer(1, 2).TakeTable()
                                               : dbx::TDBXTable(p.StokAraTolvu(QStringLiteral("x"), nullptr)->Table());
            QCOMPARE(u.RowCount(), qsizetype(rows));
            QCOMPARE(u.ColumnCount(), t.ColumnCount());
            QVERIFY(std::isnan(u.AsFloat(9, 2)));
            QCOMPARE(u.AsFloat(10, 2), std::numeric_limits<double>::infinity());
            for (int c = 0; c < t.ColumnCount(); ++c)
                for (qsizetype r = 0; r < rows; ++r)
                    if ((c != 2 || r != 9) && u.Value(r, c) != t.Value(r, c))
                        QFAIL(qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(u.AsString(r, c))));
        }
    }

    void largeBrokenTables_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("text");
        QTest::newRow("column cut short") << "cut" << "does not hold";
        QTest::newRow("garbage in a column") << "garbage" << "not valid JSON";
        QTest::newRow("row count beyond the text") << "rows" << "does not hold";
        QTest::newRow("index in place of a column") << "index" << "not an array";
    }

    void largeBrokenTables()
    {
        QFETCH(QString, damage);
        QFETCH(QString, text);
        dbx::TDBXTable t;
        t.AddColumn(QStringLiteral("A"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("B"), dbx::TFieldType::String);
        t.ResizeRows(100000);
        for (int r = 0; r < 100000; ++r) {
            t.SetInteger(r, 0, r);
            t.SetString(r, 1, QStringLiteral("değer %1").arg(r));
        }
        // The body is the encoder's own output for 100000 rows, and then one edit per row damages
        // it.
        std::string body = R"({"result":[)" + dbx::wire::EncodeTable(t) + "]}";
        if (damage == "cut") {
            // The data is written per column, so ",99999]" closes column A. Erasing six characters
            // drops its last value and leaves 99999 values against a row count of 100000.
            const size_t at = body.find(",99999]");
            body.erase(at, 6);  // the last value of column A goes
        } else if (damage == "garbage") {
            const std::string v = "\"değer 500\"";
            // The closing quote of one string becomes a comma, so that string runs on into the
            // rest of the body.
            body.replace(body.find(v), v.size(), "\"değer 500,");  // an unterminated text
        } else if (damage == "rows") {
            // 17 is the length of "rowCount":100000; the new count is far beyond the values
            // present.
            body.replace(body.find("\"rowCount\":100000"), 17, "\"rowCount\":900000000000");
        } else if (damage == "index") {
            // Adding 8 skips past "data":[ so that 0, becomes the first entry. The columns list
            // gets a third column C so the column count matches the entries, leaving a number
            // where the first column's array belongs.
            const size_t at = body.find("\"data\":[") + 8;
            body.insert(at, "0,");  // a number where a column array belongs, and one too many
            body.replace(body.find("\"columns\":["), 11, "\"columns\":[{\"name\":\"C\",\"type\":\"Integer\"},");
        }
        TStandinFixture f;
        f.Server.SetCannedBody("StokHareketVer", body);
        TServerMethods1Client p(f.Con->DBXConnection());
        try {
            p.StokHareketVer(1, 2);
            QFAIL("no exception");
        } catch (const EDBXProtocolError& e) {
            QVERIFY2(e.Message().contains(text), qPrintable(e.Message()));
        }
    }

    // MaxAnswerSize caps the answer at 100000 bytes, and a 200000-byte stream exceeds it and fails
    // as a transport error. Like the timeout above, the limit is set before Open.
    void answerLargerThanTheLimitIsRefused()
    {
        TStandinFixture f(false);
        f.Con->Params()[QStringLiteral("MaxAnswerSize")] = QStringLiteral("100000");
        f.Con->Open();
        f.Server.Handle("SarvolenVer", [](standin::TCall& c) { c.ResultStream(QByteArray(200000, 'z')); });
        TServerMethods1Client p(f.Con->DBXConnection());
        try {
            p.SarvolenVer();
            QFAIL("no exception");
        } catch (const ETransportError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("larger than 100000 bytes")), qPrintable(e.Message()));
        }
    }
};

QTEST_GUILESS_MAIN(TstProxim)
#include "tst_proxim.moc"

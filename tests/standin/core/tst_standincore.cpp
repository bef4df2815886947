// The stand-in's protocol core seen from the wire: how it checks requests, answers by
// default, records calls, and applies canned answers and faults.
#include "platform/dbx/dbxtransport.h"
#include "platform/rtl/exception.h"
#include "server/baglantiu.h"
#include "tests/standin/core/standinfixture.h"

#include <QTest>

#include <QElapsedTimer>
#include <atomic>
#include <httplib.h>
#include <thread>

namespace {

// Talks HTTP straight to a server port without the proxy, so tests see raw status codes and
// bodies; each request gives up after 5000 ms.
struct TRaw {
    dbx::THttpTransport Http;
    explicit TRaw(int port)
    {
        dbx::TTransportSettings s;
        s.Host = QStringLiteral("127.0.0.1");
        s.Port = port;
        s.CommunicationTimeoutMs = 5000;
        Http.Configure(s);
    }
    // Adds the method name to the TServerMethods1 REST path, returns the HTTP status and leaves
    // the body in answer.
    long Post(const std::string& method, const std::string& body, std::string& answer)
    {
        return Http.Post("/datasnap/rest/TServerMethods1/" + method, body, answer);
    }
};

}  // namespace

class TstStandinCore : public QObject {
    Q_OBJECT
private slots:
    // Rows give a method, a raw JSON body, and the expected status and exact answer. Method names
    // match by case, so "acilisreklamadet" gets 404 like an unknown name. Bodies that are not
    // JSON, have the wrong input count or kind, or send null for text get 500 with a message
    // naming the method or parameter. An out value sent to ResimVer5 counts as an extra input. A
    // null record is accepted. With no handler, results are defaults: 0 and empty strings, an
    // empty table, or an empty array for a void method.
    void requestsAreCheckedAgainstTheContract_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::newRow("good") << "EchoString" << R"({"_parameters":["x"]})" << 200 << R"({"result":[""]})";
        QTest::newRow("unknown method") << "Yok" << R"({"_parameters":[]})" << 404
                                        << R"({"error":"Server method TServerMethods1.Yok not found"})";
        QTest::newRow("letter case") << "acilisreklamadet" << R"({"_parameters":[]})" << 404
                                     << R"({"error":"Server method TServerMethods1.acilisreklamadet not found"})";
        QTest::newRow("not json") << "EchoString" << "x" << 500
                                  << R"({"error":"the request of TServerMethods1.EchoString is not a JSON object"})";
        QTest::newRow("too few") << "SepetSecimGuncelle" << R"({"_parameters":[1]})" << 500
                                 << R"({"error":"TServerMethods1.SepetSecimGuncelle takes 2 input values, the request has 1"})";
        QTest::newRow("out sent") << "ResimVer5" << R"({"_parameters":[1,0]})" << 500
                                  << R"({"error":"TServerMethods1.ResimVer5 takes 1 input values, the request has 2"})";
        QTest::newRow("wrong kind") << "SepetSecimGuncelle" << R"({"_parameters":[1,"1"]})" << 500
                                    << R"({"error":"parameter 'secim' of TServerMethods1.SepetSecimGuncelle must be integer, not string"})";
        QTest::newRow("null text") << "EchoString" << R"({"_parameters":[null]})" << 500
                                   << R"({"error":"parameter 'Value' of TServerMethods1.EchoString must be text, not null"})";
        QTest::newRow("null record") << "SepetSayisi" << R"({"_parameters":[null]})" << 200 << R"({"result":[0]})";
        QTest::newRow("defaults") << "BelgeIndir" << R"({"_parameters":[3]})" << 200 << R"({"result":[0,"",""]})";
        QTest::newRow("default table") << "TeslimVer" << R"({"_parameters":[]})" << 200
                                       << R"({"result":[{"columns":[],"rowCount":0,"data":[]}]})";
        QTest::newRow("void") << "HttpResimVer" << R"({"_parameters":[3]})" << 200 << R"({"result":[]})";
    }

    // A fresh server with no handlers serves each row, so the answers are the server's own checks
    // and defaults.
    void requestsAreCheckedAgainstTheContract()
    {
        QFETCH(QString, method);
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, answer);
        standin::TStandinServer srv;
        srv.Start();
        TRaw raw(srv.Port());
        std::string got;
        QCOMPARE(int(raw.Post(method.toStdString(), body.toStdString(), got)), status);
        QCOMPARE(QString::fromStdString(got), answer);
    }

    // Handlers read inputs by name (ObjectAs, Real) or by position. Int(2) reads the third input,
    // 2, so with FCARINO 40 the result is 40 + 2 = 42. The second body differs only in the sixth
    // value, 0, so miktar is zero. The handler throws, and its text becomes the error of a 500.
    // The EchoString handler gives an integer for a text result and is refused with 500.
    void handlersReadInputsAndFailWithTheirText()
    {
        standin::TStandinServer srv;
        srv.Handle("SepetEkle2", [](standin::TCall& c) {
            auto b = c.ObjectAs<TSonucBilgisi>("bilgim");
            if (c.Real("miktar") <= 0) throw Exception(QStringLiteral("Miktar sıfırdan büyük olmalı"));
            c.ResultInt(b->CARINO() + c.Int(2));
        });
        srv.Handle("EchoString", [](standin::TCall& c) { c.ResultInt(1); });  // wrong kind of result
        srv.Start();
        TRaw raw(srv.Port());
        std::string got;
        // A record goes over the wire as its type, an id and a fields object; FCARINO here is what
        // the handler reads through CARINO().
        const std::string rec = R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FCARINO":40}})";
        QCOMPARE(raw.Post("SepetEkle2", R"({"_parameters":[)" + rec + R"(,1,2,"b","s",1,0,0,0,0,0,0,0,0]})", got), 200L);
        QCOMPARE(got, std::string(R"({"result":[42]})"));
        QCOMPARE(raw.Post("SepetEkle2", R"({"_parameters":[)" + rec + R"(,1,2,"b","s",0,0,0,0,0,0,0,0,0]})", got), 500L);
        QCOMPARE(QString::fromStdString(got), QStringLiteral(R"({"error":"Miktar sıfırdan büyük olmalı"})"));
        QCOMPARE(raw.Post("EchoString", R"({"_parameters":["a"]})", got), 500L);
        QVERIFY(QString::fromStdString(got).contains(QStringLiteral("is text, not integer")));
    }

    // A canned body is returned verbatim in place of the handler's answer. The fault makes the
    // next two AcilisReklamAdet calls fail with 500, and the third gets 200.
    void recordingCannedAnswersAndFaultCounts()
    {
        TStandinFixture f;
        f.Server.SetCannedBody("KayanYaziGetir", R"({"result":["konserve"]})");
        f.Server.SetFault("AcilisReklamAdet", {standin::TFault::Kind::Error, 0, QStringLiteral("bir kez"), 0, 2});
        TRaw raw(f.Server.Port());
        std::string got;
        raw.Post("KayanYaziGetir", R"({"_parameters":[]})", got);
        QCOMPARE(got, std::string(R"({"result":["konserve"]})"));
        QCOMPARE(raw.Post("AcilisReklamAdet", R"({"_parameters":[]})", got), 500L);
        QCOMPARE(raw.Post("AcilisReklamAdet", R"({"_parameters":[]})", got), 500L);
        QCOMPARE(raw.Post("AcilisReklamAdet", R"({"_parameters":[]})", got), 200L);
        raw.Post("SepetSecimGuncelle", R"({"_parameters":[5,"x"]})", got);  // refused calls are recorded too
        const auto calls = f.Server.Calls();
        // One canned call, three AcilisReklamAdet calls and the refused SepetSecimGuncelle make
        // five records.
        QCOMPARE(calls.size(), size_t(5));
        QCOMPARE(calls[0].Method, QStringLiteral("KayanYaziGetir"));
        // A recorded parameter keeps both its decoded Value and its raw JSON text, so the refused
        // string "x" is still visible as sent.
        QCOMPARE(calls[4].Params[0].Value.toInt(), 5);
        QCOMPARE(calls[4].Params[1].Json, std::string("\"x\""));
        // Failed calls count too: two faulted calls plus the one that succeeded make 3.
        QCOMPARE(f.Server.CallCount("AcilisReklamAdet"), 3);
        f.Server.ClearCalls();
        QCOMPARE(f.Server.Calls().size(), size_t(0));
    }

    // While refusing, a request fails at the transport as ETransportError, not as an HTTP error.
    // After the refusal is lifted the port is unchanged, so a client set up earlier works again.
    void refusingAndReopeningKeepsThePort()
    {
        standin::TStandinServer srv;
        srv.Start();
        const int port = srv.Port();
        srv.SetRefuseConnections(true);
        TRaw raw(port);
        std::string got;
        QVERIFY_THROWS_EXCEPTION(ETransportError, raw.Post("AcilisReklamAdet", R"({"_parameters":[]})", got));
        srv.SetRefuseConnections(false);
        QCOMPARE(srv.Port(), port);
        QCOMPARE(raw.Post("AcilisReklamAdet", R"({"_parameters":[]})", got), 200L);
    }

    // The call is delayed by a minute. The thread swallows the error it may get when the server
    // goes away, since only the time to stop is checked.
    void stoppingEndsDelayedAnswers()
    {
        auto srv = std::make_unique<standin::TStandinServer>();
        srv->SetFault("KayanYaziGetir", {standin::TFault::Kind::Delay, 60000});
        srv->Start();
        std::thread t([port = srv->Port()] {
            TRaw raw(port);
            std::string got;
            try {
                raw.Post("KayanYaziGetir", R"({"_parameters":[]})", got);
            } catch (const Exception&) {
            }
        });
        // Waiting until the call is recorded makes sure the reset happens while the answer is
        // still pending.
        QTRY_COMPARE(srv->CallCount("KayanYaziGetir"), 1);  // the call waits in the server
        QElapsedTimer timer;
        timer.start();
        srv.reset();  // must not wait out the minute
        t.join();
        QVERIFY(timer.elapsed() < 20000);
    }

    // A held call stays at the server until the test lets it go: by a release made before
    // or after it arrived, or by stopping the server; a hold set after a release holds again.
    void heldAnswersWaitForTheRelease_data()
    {
        QTest::addColumn<QString>("method");  // GetPlatformName: the handshake
        QTest::addColumn<bool>("releaseFirst");
        QTest::addColumn<bool>("holdAgain");
        QTest::addColumn<bool>("byStop");
        QTest::newRow("released while held") << "KayanYaziGetir" << false << false << false;
        QTest::newRow("the handshake") << "GetPlatformName" << false << false << false;
        QTest::newRow("released before the call") << "KayanYaziGetir" << true << false << false;
        QTest::newRow("held again after a release") << "KayanYaziGetir" << true << true << false;
        QTest::newRow("the server stops") << "KayanYaziGetir" << false << false << true;
    }

    // The hold is set after Start. It is released at once when releaseFirst is set, and set again
    // when holdAgain is set. held works out that the call should wait: "released before the call"
    // gives false, and the call passes straight through.
    void heldAnswersWaitForTheRelease()
    {
        QFETCH(QString, method);
        QFETCH(bool, releaseFirst);
        QFETCH(bool, holdAgain);
        QFETCH(bool, byStop);
        const std::string m = method.toStdString();
        const bool handshake = m == "GetPlatformName";
        auto srv = std::make_unique<standin::TStandinServer>();
        srv->Start();
        srv->SetFault(m, {.kind = standin::TFault::Kind::Hold});
        if (releaseFirst) srv->ReleaseHeld();
        if (holdAgain) srv->SetFault(m, {.kind = standin::TFault::Kind::Hold});
        const bool held = !releaseFirst || holdAgain;

        // 0 means no answer yet and -1 an exception; any other value is the HTTP status.
        std::atomic<long> status{0};  // -1: the call failed
        std::thread t([&status, handshake, m, port = srv->Port()] {
            TRaw raw(port);
            std::string got;
            try {
                status = handshake ? raw.Http.Get("/datasnap/rest/DSAdmin/GetPlatformName", got)
                                   : raw.Post(m, R"({"_parameters":[]})", got);
            } catch (const Exception&) {
                status = -1;
            }
        });
        // Qt's failing checks return from the slot. This guard's destructor then releases any held
        // call and joins the thread before status and srv go away. A std::thread destroyed while
        // still joinable would call std::terminate.
        struct TJoin {
            std::thread& T;
            std::unique_ptr<standin::TStandinServer>& S;
            ~TJoin()
            {
                if (S) S->ReleaseHeld();  // a failed check must not leave the call held
                T.join();
            }
        } join{t, srv};

        if (held) {
            // The handshake is counted apart from the method calls, so the counter to wait on
            // depends on the row.
            QTRY_COMPARE(handshake ? srv->HandshakeCount() : srv->CallCount(m), 1);
            // Still 0 after the server has seen the call proves that the answer is being held
            // back.
            QCOMPARE(status.load(), 0L);  // still in flight
            if (byStop)
                srv.reset();
            else
                srv->ReleaseHeld();
        }
        // Stopping the server may end the call with an error or a status, so only an answer of
        // some kind is required; after a release it must be 200.
        QTRY_VERIFY(status.load() != 0);
        if (!byStop)
            QCOMPARE(status.load(), 200L);
    }

    // Routes added through SetExtraRoutes before Start are served on the same port as the REST
    // methods.
    void extraRoutesShareTheServer()
    {
        standin::TStandinServer srv;
        srv.SetExtraRoutes([](httplib::Server& s) {
            s.Get("/iletisim.html", [](const httplib::Request&, httplib::Response& r) { r.set_content("<p>İletişim</p>", "text/html"); });
        });
        srv.Start();
        TRaw raw(srv.Port());
        std::string got;
        QCOMPARE(raw.Http.Get("/iletisim.html", got), 200L);
        QCOMPARE(got, std::string("<p>İletişim</p>"));
    }

    // httplib's own answers (no route, body over the limit) keep the protocol's error form
    // whatever routes a caller adds.
    void answersOfTheHttpLayerAreProtocolErrors()
    {
        // Unmatched paths and oversized bodies are answered by httplib, yet they come back in the
        // protocol's JSON error form.
        standin::TStandinServer srv;
        srv.SetExtraRoutes([](httplib::Server& s) {
            s.Get("/x", [](const httplib::Request&, httplib::Response& r) { r.set_content("x", "text/plain"); });
        });
        srv.Start();
        TRaw raw(srv.Port());
        std::string got;
        QCOMPARE(raw.Http.Get("/yok.html", got), 404L);
        QCOMPARE(got, std::string(R"({"error":"Not found: GET /yok.html"})"));
        // (64 << 20) + 1 is 67,108,865 bytes, one past 64 MiB, and gets 413.
        QCOMPARE(raw.Post("EchoString", std::string((size_t(64) << 20) + 1, ' '), got), 413L);
        QCOMPARE(got, std::string(R"({"error":"Request too large"})"));
        // The methods are still served on the same server (no handler: the empty text).
        QCOMPARE(raw.Post("EchoString", R"({"_parameters":["a"]})", got), 200L);
        QCOMPARE(got, std::string(R"({"result":[""]})"));
    }
};

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstStandinCore)
#include "tst_standincore.moc"

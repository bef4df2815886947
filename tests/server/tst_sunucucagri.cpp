// The one way the screens call the server: the connection opened by BaglantiKur, the
// proxy handed to the call, the connection closed whichever way the call ends.
#include "server/sunucucagri.h"

#include "platform/dbx/sqlconnection.h"
#include "tests/platform/gui/recordingpresenter.h"
#include "standin/core/standinserver.h"

#include <QTest>

#include <stdexcept>

using gui::TRecordingPresenter;

// Lets TAcilis be used as a QTest data column.
Q_DECLARE_METATYPE(TAcilis)

namespace {

void PointAt(TSQLConnection& con, int port)
{
    con.Params()["HostName"] = QStringLiteral("127.0.0.1");
    con.Params()["Port"] = QString::number(port);
    con.Params()["ConnectTimeout"] = QStringLiteral("2000");
}

}  // namespace

class TstSunucuCagri : public QObject {
    Q_OBJECT
private slots:
    // The pause between attempts is not the subject here: tries and messages are.
    void initTestCase() { BaglantiBeklemesiAyarla(0); }
    // Restores the default wait that initTestCase turned off.
    void cleanupTestCase() { BaglantiBeklemesiAyarla(kBaglantiBeklemeMs); }
    void theCallRunsOnAFreshConnectionAndItIsClosedAfter_data();
    void theCallRunsOnAFreshConnectionAndItIsClosedAfter();
    void noServerMeansEveryAttemptAndNoCall_data();
    void noServerMeansEveryAttemptAndNoCall();
    void theRecordCopyIsTheCallersOwn();
};

// Covers each way the call can end against the opening modes.
void TstSunucuCagri::theCallRunsOnAFreshConnectionAndItIsClosedAfter_data()
{
    QTest::addColumn<QString>("how");  // how the call ends
    QTest::addColumn<TAcilis>("acilis");
    QTest::newRow("value") << "value" << TAcilis::Raporlu;
    QTest::newRow("nothing") << "nothing" << TAcilis::Sessiz;
    QTest::newRow("own error") << "throw" << TAcilis::Raporlu;
    QTest::newRow("server error") << "server" << TAcilis::Sessiz;
    QTest::newRow("one attempt, value") << "value" << TAcilis::TekDeneme;
    QTest::newRow("one attempt, server error") << "server" << TAcilis::TekDeneme;
}

void TstSunucuCagri::theCallRunsOnAFreshConnectionAndItIsClosedAfter()
{
    QFETCH(QString, how);
    QFETCH(TAcilis, acilis);
    standin::TStandinServer srv;
    // The input "hata" makes the handler throw, as a server-side error; any other input is echoed
    // with "!" appended.
    srv.Handle("EchoString", [](standin::TCall& c) {
        if (c.Text("Value") == QLatin1String("hata"))
            throw std::runtime_error("Sunucu hatası");
        c.ResultText(c.Text("Value") + QStringLiteral("!"));
    });
    srv.Start();
    TRecordingPresenter rec;
    TSQLConnection con;
    PointAt(con, srv.Port());
    con.Open();
    // The explicit Open accounts for one handshake, so a second handshake later means SunucuCagir
    // reopened the connection.
    QCOMPARE(srv.HandshakeCount(), 1);

    bool connectedInside = false;
    bool thrown = false;
    try {
        if (how == QLatin1String("value")) {
            // Proves the connection was open while the callback ran.
            const std::optional<QString> r = SunucuCagir(&con, acilis, [&](TServerMethods1Client& px) {
                connectedInside = con.Connected();
                return px.EchoString(QStringLiteral("merhaba"));
            });
            QCOMPARE(r, std::optional<QString>(QStringLiteral("merhaba!")));
        } else if (how == QLatin1String("nothing")) {
            const bool ran = SunucuCagir(&con, acilis, [&](TServerMethods1Client& px) {
                connectedInside = con.Connected();
                px.EchoString(QStringLiteral("merhaba"));
            });
            QVERIFY(ran);
        } else if (how == QLatin1String("throw")) {
            (void)SunucuCagir(&con, acilis, [&](TServerMethods1Client&) -> int {
                connectedInside = con.Connected();
                throw std::runtime_error("ekranın hatası");
            });
        } else {
            (void)SunucuCagir(&con, acilis, [&](TServerMethods1Client& px) {
                connectedInside = con.Connected();
                return px.EchoString(QStringLiteral("hata"));
            });
        }
    } catch (const std::exception&) {
        thrown = true;
    }
    QVERIFY(connectedInside);
    QCOMPARE(thrown, how == QLatin1String("throw") || how == QLatin1String("server"));
    QVERIFY2(!con.Connected(), "closed on every path");
    // BaglantiKur opens an open connection anew; one Open keeps it as it is.
    QCOMPARE(srv.HandshakeCount(), acilis == TAcilis::TekDeneme ? 1 : 2);
    // The callback's own error comes before EchoString, so the server sees no call.
    QCOMPARE(srv.CallCount("EchoString"), how == QLatin1String("throw") ? 0 : 1);
    QCOMPARE(rec.Count(), 0);  // a call's error is the caller's to show
}

void TstSunucuCagri::noServerMeansEveryAttemptAndNoCall_data()
{
    QTest::addColumn<TAcilis>("acilis");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<bool>("raises");
    // Reported shows one message more than the attempt count, checked below to be the
    // connection-failure text; silent shows exactly the attempt count; one attempt shows none and
    // throws instead.
    QTest::newRow("reported") << TAcilis::Raporlu << kBaglantiDenemeSayisi + 1 << false;
    QTest::newRow("silent") << TAcilis::Sessiz << kBaglantiDenemeSayisi << false;
    QTest::newRow("one attempt") << TAcilis::TekDeneme << 0 << true;
}

void TstSunucuCagri::noServerMeansEveryAttemptAndNoCall()
{
    QFETCH(TAcilis, acilis);
    QFETCH(int, boxes);
    QFETCH(bool, raises);
    standin::TStandinServer srv;
    srv.Start();
    // Every connection attempt is refused, so all retries fail.
    srv.SetRefuseConnections(true);
    TRecordingPresenter rec;
    TSQLConnection con;
    PointAt(con, srv.Port());
    int calls = 0;
    bool raised = false;
    try {
        // On failure the callback never runs and the result is an empty optional.
        const std::optional<int> r = SunucuCagir(&con, acilis, [&](TServerMethods1Client&) { return ++calls; });
        QVERIFY(!r.has_value());
    } catch (const std::exception&) {
        raised = true;  // one attempt: the failure is the caller's to show
    }
    QCOMPARE(raised, raises);
    QCOMPARE(calls, 0);
    QVERIFY(!con.Connected());
    QCOMPARE(rec.Count(), boxes);
    QCOMPARE(rec.Texts().contains(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")), acilis == TAcilis::Raporlu);
    QCOMPARE(kBaglantiKurulamiyor, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));

    // A null connection returns false without running the callback or throwing.
    const bool ran = SunucuCagir(nullptr, TAcilis::Sessiz, [&](TServerMethods1Client&) { ++calls; });
    QVERIFY(!ran);
    QCOMPARE(calls, 0);
}

void TstSunucuCagri::theRecordCopyIsTheCallersOwn()
{
    TSonucBilgisi source;
    source.SetCARINO(42);
    source.SetADI(QStringLiteral("Şahin Oto"));
    source.SetBILGISAYARID(QStringLiteral("WD-1"));
    // The copy must be a distinct object whose fields do not follow later changes to the source.
    const std::unique_ptr<TSonucBilgisi> copy = SonucKopyasi(&source);
    QVERIFY(copy);
    QVERIFY(copy.get() != &source);
    QCOMPARE(copy->CARINO(), 42);
    QCOMPARE(copy->ADI(), QStringLiteral("Şahin Oto"));
    QCOMPARE(copy->BILGISAYARID(), QStringLiteral("WD-1"));
    source.SetADI(QStringLiteral("değişti"));
    QCOMPARE(copy->ADI(), QStringLiteral("Şahin Oto"));
    QVERIFY(!SonucKopyasi(nullptr));  // no record: sent as null
}

// Runs the tests with a full application object.
QTEST_MAIN(TstSunucuCagri)
#include "tst_sunucucagri.moc"

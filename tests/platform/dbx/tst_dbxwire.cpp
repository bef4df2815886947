// Numbers with hundreds of digits crash RapidJSON 1.1.0's exact conversion; text from the
// network is checked before it reaches the parser, on the client and on the stand-in.
#include "platform/dbx/dbxwire.h"
#include "platform/dbx/dbxtransport.h"
#include "server/proxim.h"
#include "tests/standin/core/standinfixture.h"

#include <QTest>

namespace {
std::string LongFraction(int zeros) { return "0." + std::string(size_t(zeros), '0') + "1"; }
}  // namespace

class TstDbxWire : public QObject {
    Q_OBJECT
private slots:
    void overlongNumbersAreFound_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain values") << QByteArray("{\"result\":[12.5,-3,1E20,1.5E-7,true,null]}") << true;
        QTest::newRow("100 digits") << QByteArray("[" + QByteArray(100, '7') + "]") << true;
        QTest::newRow("101 digits") << QByteArray("[" + QByteArray(101, '7') + "]") << false;
        QTest::newRow("400 zeros after the point") << QByteArray(("[" + LongFraction(400) + "]").c_str()) << false;
        QTest::newRow("digits inside a string") << QByteArray("[\"" + QByteArray(500, '9') + "\"]") << true;
        QTest::newRow("escaped quote keeps the string open")
            << QByteArray("[\"a\\\"" + QByteArray(500, '9') + "\"]") << true;
        QTest::newRow("separated numbers") << QByteArray("[" + QByteArray(90, '1') + "," + QByteArray(90, '2') + "]")
                                           << true;
    }
    void overlongNumbersAreFound()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, safe);
        QCOMPARE(dbx::wire::NumbersAreSafe(text.constData(), size_t(text.size())), safe);
        rapidjson::Document doc;
        dbx::wire::Parse(doc, text.constData(), size_t(text.size()));
        QCOMPARE(!doc.HasParseError(), safe);
    }

    void answerWithAnOverlongNumberIsAProtocolError()
    {
        TStandinFixture f;
        f.Server.SetCannedBody("AcilisReklamAdet", "{\"result\":[" + LongFraction(400) + "]}");
        TServerMethods1Client p(f.Con->DBXConnection());
        QVERIFY_THROWS_EXCEPTION(EDBXProtocolError, p.AcilisReklamAdet());
    }

    void requestWithAnOverlongNumberIsRefusedAndTheServerGoesOn()
    {
        TStandinFixture f;
        f.Server.Handle("SepetSecimGuncelle", [](standin::TCall&) {});
        dbx::THttpTransport http;
        dbx::TTransportSettings s;
        s.Host = QStringLiteral("127.0.0.1");
        s.Port = f.Server.Port();
        s.CommunicationTimeoutMs = 5000;
        http.Configure(s);
        std::string answer;
        const long status = http.Post("/datasnap/rest/TServerMethods1/SepetSecimGuncelle",
                                      "{\"_parameters\":[" + LongFraction(400) + ",1]}", answer);
        QVERIFY(status != 200);
        QVERIFY(answer.find("\"error\"") != std::string::npos);
        TServerMethods1Client p(f.Con->DBXConnection());
        p.SepetSecimGuncelle(5, 1);  // the server still serves well-formed calls
    }
};

QTEST_GUILESS_MAIN(TstDbxWire)
#include "tst_dbxwire.moc"

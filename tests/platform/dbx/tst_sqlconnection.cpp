// The DBX layer on its own: opening and closing connections against the stand-in, clones,
// commands and parameters, table readers, memory streams and the JSON table codec.
#include "platform/dbx/dbxcommand.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/rtl/exception.h"
#include "server/proxim.h"
#include "tests/standin/core/standinfixture.h"

#include <QTest>

#include <cfloat>
#include <cmath>
#include <limits>

// Each private slot is one Qt Test case; a slot with a _data twin runs once per row added there,
// and each run reads that row's columns with QFETCH.
class TstSqlConnection : public QObject {
    Q_OBJECT
private slots:
    // Open is idempotent and Close is repeatable, and the DBX connection object exists only while
    // the connection is open.
    void openCloseAndTheDbxConnection()
    {
        // Built with false, the fixture hands over a connection that is not yet open, as the first
        // check confirms.
        TStandinFixture f(false);
        QVERIFY(!f.Con->Connected());
        QCOMPARE(f.Con->DBXConnection(), nullptr);
        QCOMPARE(f.Con->ConnectionName, QStringLiteral("DataSnapCONNECTION"));
        QCOMPARE(f.Con->DriverName, QStringLiteral("DataSnap"));
        f.Con->Open();
        QVERIFY(f.Con->Connected());
        QVERIFY(f.Con->DBXConnection());
        // One Open costs exactly one handshake with the server, which is what the repeated Open
        // below is measured against.
        QCOMPARE(f.Server.HandshakeCount(), 1);
        f.Con->Open();  // already open: no second handshake
        QCOMPARE(f.Server.HandshakeCount(), 1);
        f.Con->Close();
        QVERIFY(!f.Con->Connected());
        QCOMPARE(f.Con->DBXConnection(), nullptr);
        // A second Close on an already closed connection is expected to return quietly rather than
        // throw.
        f.Con->Close();
    }

    // how picks the failure: 0 refuses TCP connections, and 1 to 3 make the GetPlatformName call
    // made during Open answer with an error, stay silent or close without answering; text only has
    // to be contained in the message.
    void failedOpenRaisesAndStaysClosed_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("exceptionClass");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 0 << "ETransportError" << "Connection refused: no server answers at 127.0.0.1:";
        QTest::newRow("error answer") << 1 << "EDBXError" << "Bakımdayız";
        // The 1 second comes from the ConnectTimeout of 1000 ms set in the test, well under the
        // fault's 20000 ms delay.
        QTest::newRow("silent server") << 2 << "ETransportError" << "did not answer within 1 seconds";
        QTest::newRow("closed without answer") << 3 << "ETransportError" << "Connection closed by the server";
    }

    void failedOpenRaisesAndStaysClosed()
    {
        QFETCH(int, how);
        QFETCH(QString, exceptionClass);
        QFETCH(QString, text);
        TStandinFixture f(false);
        // The 1000 ms ConnectTimeout makes the silent row fail after one second instead of waiting
        // out the 20 s delay.
        f.Con->Params()[QStringLiteral("ConnectTimeout")] = QStringLiteral("1000");
        standin::TFault fault;
        fault.ErrorText = QStringLiteral("Bakımdayız");
        fault.DelayMs = 20000;
        // Times = 1 limits the fault to a single call, so in rows 1 to 3 the retry at the end
        // meets a normal answer without clearing the fault.
        fault.Times = 1;
        if (how == 0) f.Server.SetRefuseConnections(true);
        if (how == 1) fault.kind = standin::TFault::Kind::Error;
        if (how == 2) fault.kind = standin::TFault::Kind::Delay;
        if (how == 3) fault.kind = standin::TFault::Kind::Refuse;
        f.Server.SetFault("GetPlatformName", fault);
        try {
            f.Con->Open();
            // QFAIL records a failure and returns from the test, so reaching it means Open did not
            // throw.
            QFAIL("Open succeeded");
        } catch (const Exception& e) {
            // ClassName is the thrown exception's own class name, so each row pins both the class
            // and a fragment of the message.
            QCOMPARE(e.ClassName(), exceptionClass);
            QVERIFY2(e.Message().contains(text), qPrintable(e.Message()));
        }
        // A failed Open leaves no half-open state: neither connected nor holding a DBX connection.
        QVERIFY(!f.Con->Connected());
        QCOMPARE(f.Con->DBXConnection(), nullptr);
        // The next attempt succeeds once the server answers again.
        if (how == 0) f.Server.SetRefuseConnections(false);
        // The retry shows that the failure left nothing behind that blocks a new Open.
        f.Con->Open();
        QVERIFY(f.Con->Connected());
    }

    // The communication time-out is a limit on silence, not on the transfer: an answer
    // whose bytes keep coming is read whole however long it takes, one that stops coming
    // ends the call. A byte every 1.2 s under a 2 s limit was cut as too slow on average.
    void silenceLimitCutsOnlySilence_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("answered");
        // Bytes arrive with 1.2 s gaps, each gap under the 2 s limit, so the whole answer must be
        // read however long it takes in total.
        QTest::newRow("a byte every 1.2 s") << int(standin::TFault::Kind::Trickle) << 1200 << true;
        // 6000 ms of silence before any byte against a 2000 ms limit must end the call.
        QTest::newRow("silent before the answer") << int(standin::TFault::Kind::Delay) << 6000 << false;
        QTest::newRow("silent after the first byte") << int(standin::TFault::Kind::Trickle) << 6000 << false;
    }
    void silenceLimitCutsOnlySilence()
    {
        QFETCH(int, kind);
        QFETCH(int, ms);
        QFETCH(bool, answered);
        TStandinFixture f;
        // The fixture opens its connection by default; it is closed and reopened so the new
        // CommunicationTimeout is in the parameters when the connection is opened.
        f.Con->Close();
        f.Con->Params()[QStringLiteral("CommunicationTimeout")] = QStringLiteral("2000");
        f.Con->Open();
        // An empty handler gives the method an ordinary answer, so only the fault decides how the
        // first call ends.
        f.Server.Handle("SepetSecimGuncelle", [](standin::TCall&) {});
        // The row's int is cast back to the fault kind it was made from in the data function.
        standin::TFault fault{standin::TFault::Kind(kind)};
        fault.DelayMs = ms;
        fault.Times = 1;
        f.Server.SetFault("SepetSecimGuncelle", fault);
        TServerMethods1Client p(f.Con->DBXConnection());
        try {
            p.SepetSecimGuncelle(5, 1);
            // Reached only when the call returned; rows that expect a cut fail here.
            QVERIFY2(answered, "the call was answered");
        } catch (const ETransportError& e) {
            QVERIFY2(!answered, qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(QStringLiteral("did not answer within 2 seconds")), qPrintable(e.Message()));
        }
        // The fault covered one call only, so this call must succeed on the same connection, and
        // the count of 2 shows both calls reached the server.
        p.SepetSecimGuncelle(5, 1);  // the connection goes on
        QCOMPARE(f.Server.CallCount("SepetSecimGuncelle"), 2);
    }

    // Cloning an open connection yields an open, independent one with equal Params but LoginPrompt
    // false, at the cost of one more handshake; cloning a closed one stays closed.
    void cloneCopiesParametersAndState()
    {
        TStandinFixture f;
        // LoginPrompt is set true only to show that the clone does not take it over.
        f.Con->LoginPrompt = true;
        f.Con->Params()[QStringLiteral("DSProxyPort")] = QStringLiteral("8888");
        std::unique_ptr<TSQLConnection> open(f.Con->CloneConnection());
        QVERIFY(open->Connected());
        QCOMPARE(open->Params(), f.Con->Params());
        QCOMPARE(open->LoginPrompt, false);
        QCOMPARE(f.Server.HandshakeCount(), 2);
        open->Close();  // a clone is a connection of its own
        QVERIFY(f.Con->Connected());
        f.Con->Close();
        // The handshake count stays at 2, so a closed connection is cloned without contacting the
        // server.
        std::unique_ptr<TSQLConnection> closed(f.Con->CloneConnection());
        QVERIFY(!closed->Connected());
        QCOMPARE(f.Server.HandshakeCount(), 2);
    }

    // A connection closed after a good call serves the next one opened to the same server
    // (the same TCP connection, as the server sees it); one in use is never shared, and
    // one whose call failed is dropped, never handed on.
    void healthyClosedConnectionsServeTheNextOpen()
    {
        // The client port the server saw on the latest EchoString call tells which TCP connection
        // carried it.
        TStandinFixture f(false);
        auto echo = [&](TSQLConnection& c) {
            TServerMethods1Client p(c.DBXConnection());
            (void)p.EchoString(QStringLiteral("merhaba"));
        };
        // back() needs at least one recorded EchoString call, so lastPort is only called after an
        // echo.
        auto lastPort = [&] { return f.Server.CallsOf("EchoString").back().ClientPort; };
        // a and b are separate connections given the fixture's parameters, so both reach the same
        // server.
        TSQLConnection a, b;
        a.Params() = f.Con->Params();
        b.Params() = f.Con->Params();
        a.Open();
        echo(a);
        const int first = lastPort();
        QVERIFY(first > 0);
        a.Close();
        b.Open();
        echo(b);
        // b reuses the TCP connection that a released after a good call.
        QCOMPARE(lastPort(), first);
        a.Open();  // while b holds it, a gets a connection of its own
        echo(a);
        const int second = lastPort();
        QVERIFY(second != first);
        b.Close();
        a.Close();

        // An answer over the size limit fails the call: that connection goes.
        TSQLConnection small;
        small.Params() = f.Con->Params();
        // The canned body below is 12 + 400 + 3 = 415 bytes, over this 100-byte limit.
        small.Params()[QStringLiteral("MaxAnswerSize")] = QStringLiteral("100");  // the handshake fits
        small.Open();
        f.Server.SetCannedBody("EchoString", "{\"result\":[\"" + std::string(400, 'x') + "\"]}");
        // The oversized answer makes the call throw, which marks this connection as failed.
        QVERIFY_THROWS_EXCEPTION(Exception, echo(small));
        const int failed = lastPort();
        small.Close();
        f.Server.ClearCanned("EchoString");
        // Two healthy connections were released above; reopening both must draw from those or new
        // ones, never the failed one.
        for (TSQLConnection* c : {&a, &b}) c->Open();
        echo(a);
        QVERIFY(lastPort() != failed);
        echo(b);
        QVERIFY(lastPort() != failed);
        a.Close();
        b.Close();
    }

    // Closing the TSQLConnection closes every command made on its DBX connection, and that DBX
    // connection refuses new commands; reopening creates a fresh one.
    void closingClosesCommands()
    {
        TStandinFixture f;
        std::unique_ptr<TDBXCommand> c(f.Con->DBXConnection()->CreateCommand());
        c->CommandType = QStringLiteral("DataSnap.ServerMethod");
        c->Text = QStringLiteral("TServerMethods1.EchoString");
        c->Prepare();
        // EchoString prepares with two parameters: the input at index 0 and the result at index 1.
        QCOMPARE(c->Parameters().Count(), 2);
        c->Parameters()[0]->Value().SetWideString(QStringLiteral("merhaba"));
        c->ExecuteUpdate();
        QCOMPARE(c->Parameters()[1]->Value().GetWideString(), QString());
        // The pointer is kept so the old DBX connection can be asked for a command after Close.
        TDBXConnection* dbx = f.Con->DBXConnection();
        f.Con->Close();
        QVERIFY(c->IsClosed());
        QVERIFY_THROWS_EXCEPTION(EDBXError, c->ExecuteUpdate());
        QVERIFY_THROWS_EXCEPTION(EDBXError, dbx->CreateCommand());
        f.Con->Open();  // reopening does not revive old commands
        QVERIFY_THROWS_EXCEPTION(EDBXError, c->ExecuteUpdate());
    }

    // Prepare fills in the method's parameters with names, directions and types; indexing past the
    // end and setting or reading a value of the wrong type throw EDBXError.
    void parametersAreTypedAndBounded()
    {
        TStandinFixture f;
        std::unique_ptr<TDBXCommand> c(f.Con->DBXConnection()->CreateCommand());
        c->CommandType = QStringLiteral("DataSnap.ServerMethod");
        c->Text = QStringLiteral("TServerMethods1.ResimVer5");
        c->Prepare();
        QCOMPARE(c->Parameters().Count(), 3);
        QCOMPARE(c->Parameters()[1]->Name(), QStringLiteral("boy"));
        QVERIFY(c->Parameters()[1]->IsOutput());
        QVERIFY(c->Parameters()[2]->DataType() == dbx::TDBXDataType::BinaryBlob);
        // Index 3 is one past the last of the three parameters.
        QVERIFY_THROWS_EXCEPTION(EDBXError, c->Parameters()[3]);
        // A string does not fit parameter 0, which takes the SetInt32 below.
        QVERIFY_THROWS_EXCEPTION(EDBXError, c->Parameters()[0]->Value().SetWideString(QStringLiteral("x")));
        c->Parameters()[0]->Value().SetInt32(1);
        c->ExecuteUpdate();
        // A BinaryBlob result cannot be read as a wide string.
        QVERIFY_THROWS_EXCEPTION(EDBXError, c->Parameters()[2]->Value().GetWideString());
        QCOMPARE(c->Parameters()[1]->Value().GetInt64(), qint64(0));
        // Unsupported command types and unknown methods fail at Prepare.
        std::unique_ptr<TDBXCommand> d(f.Con->DBXConnection()->CreateCommand());
        d->CommandType = QStringLiteral("Dbx.SQL");
        d->Text = QStringLiteral("TServerMethods1.EchoString");
        QVERIFY_THROWS_EXCEPTION(EDBXError, d->Prepare());
        d->CommandType = QStringLiteral("DataSnap.ServerMethod");
        // Only the class part differs from a text that prepares, so the class name is part of the
        // method lookup.
        d->Text = QStringLiteral("TServerMethods2.EchoString");
        QVERIFY_THROWS_EXCEPTION(EDBXError, d->Prepare());
    }

    // The reader takes the table by move and walks forward only: values are readable only while
    // Next has placed it on a row, and once Next returns false it keeps returning false.
    void readerWalksForwardByOrdinalAndName()
    {
        dbx::TDBXTable t;
        t.AddColumn(QStringLiteral("KOD"), dbx::TFieldType::String, 20);
        t.AddColumn(QStringLiteral("ADET"), dbx::TFieldType::Integer);
        t.AppendRow();
        t.SetString(0, 0, QStringLiteral("A-1"));
        t.SetInteger(0, 1, 4);
        // The second row is appended but never set, so both of its cells are null.
        t.AppendRow();
        TDBXReader r(std::move(t));
        QCOMPARE(r.ColumnCount(), 2);
        QCOMPARE(r.ColumnName(1), QStringLiteral("ADET"));
        QVERIFY(r.ColumnType(1) == dbx::TFieldType::Integer);
        QCOMPARE(r.ColumnSize(0), 20);
        QVERIFY_THROWS_EXCEPTION(EDBXError, r.GetString(0));  // before the first row
        QVERIFY(r.Next());
        // "kod" finds the column named KOD, so lookup by name ignores case.
        QCOMPARE(r.GetString(QStringLiteral("kod")), QStringLiteral("A-1"));
        QCOMPARE(r.GetInt32(1), 4);
        QVERIFY(r.Next());
        QVERIFY(r.IsNull(0));
        // A null integer reads as 0 rather than throwing.
        QCOMPARE(r.GetInt32(QStringLiteral("ADET")), 0);
        QVERIFY(!r.Next());
        QVERIFY(!r.Next());
        QVERIFY_THROWS_EXCEPTION(EDBXError, r.GetString(0));
        // An unknown column name throws instead of yielding an ordinal.
        QVERIFY_THROWS_EXCEPTION(EDBXError, r.GetOrdinal(QStringLiteral("YOK")));
    }

    void memoryStreamInBlocks()
    {
        QByteArray data(2600, Qt::Uninitialized);
        // Each byte depends on its index, so a byte copied to the wrong place changes the
        // comparison.
        for (int i = 0; i < data.size(); ++i) data[i] = char(i * 7);
        TMemoryStream s(data);
        TMemoryStream copy;
        char buf[1024];
        qint64 n;
        QList<qint64> blocks;
        do {
            n = s.Read(buf, sizeof buf);
            blocks << n;
            copy.Write(buf, n);
        } while (n == qint64(sizeof buf));
        QCOMPARE(blocks, QList<qint64>({1024, 1024, 552}));
        QCOMPARE(copy.Size(), qint64(2600));
        QCOMPARE(copy.Bytes(), data);
        copy.SetPosition(10);
        QCOMPARE(copy.Position(), qint64(10));
        // Five bytes before the end is position 2595, so a 100-byte read returns only 5.
        copy.Seek(-5, TSeekOrigin::soEnd);
        QCOMPARE(copy.Read(buf, 100), qint64(5));
        // The read left the position at 2600; shrinking to 3 bytes pulls the position back to the
        // new end, so nothing more can be read.
        copy.SetSize(3);
        QCOMPARE(copy.Position(), qint64(3));
        QCOMPARE(copy.Read(buf, 10), qint64(0));
    }

    // Every field type goes through EncodeTable, Parse and ReadTable and must come back with the
    // same columns, sizes, nulls and values.
    void jsonTableRoundTrip()
    {
        dbx::TDBXTable t;
        t.AddColumn(QStringLiteral("S"), dbx::TFieldType::String, 30);
        t.AddColumn(QStringLiteral("I"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("L"), dbx::TFieldType::LargeInt);
        t.AddColumn(QStringLiteral("F"), dbx::TFieldType::Float);
        t.AddColumn(QStringLiteral("C"), dbx::TFieldType::Currency);
        t.AddColumn(QStringLiteral("D"), dbx::TFieldType::DateTime);
        t.AddColumn(QStringLiteral("B"), dbx::TFieldType::Boolean);
        t.AddColumn(QStringLiteral("M"), dbx::TFieldType::Memo);
        t.AddColumn(QStringLiteral("X"), dbx::TFieldType::Blob);
        // Values at the edges of double: a tiny negative, DBL_MAX and NaN, next to plain
        // fractions.
        const double reals[] = {0.1, -1e-300, DBL_MAX, 45000.75, std::numeric_limits<double>::quiet_NaN()};
        for (int r = 0; r < 5; ++r) {
            t.AppendRow();
            if (r == 4) continue;  // a row of nulls
            // Row 0's string holds non-ASCII letters, quotes, a backslash and a newline, all of
            // which need escaping in JSON.
            t.SetString(r, 0, r == 0 ? QStringLiteral("çğıöşü \"tırnak\" \\ \n") : QStringLiteral("x%1").arg(r));
            t.SetInteger(r, 1, r == 1 ? INT_MIN : r);
            // Rows 1 and 2 carry INT_MIN and the largest qint64, the extremes of their integer
            // columns.
            t.SetInteger(r, 2, r == 2 ? std::numeric_limits<qint64>::max() : -r);
            t.SetFloat(r, 3, reals[r]);
            // Currency and DateTime cells are filled through SetFloat.
            t.SetFloat(r, 4, 1234.5 * r);
            t.SetFloat(r, 5, 46000.5 + r);
            t.SetBoolean(r, 6, r % 2);
            // 5000 copies of U+20AC give a long memo made wholly of non-Latin-1 characters.
            t.SetString(r, 7, QString(5000, QChar(0x20AC)));
            // repeated(r) makes row 0's blob empty but not null, and row 3's nine bytes including
            // zero and 0xff bytes.
            t.SetBytes(r, 8, QByteArray("\x00\xff\x10", 3).repeated(r));
        }
        // Row 3's float becomes NaN, so a NaN travels in a cell that is not null.
        t.SetFloat(3, 3, std::numeric_limits<double>::quiet_NaN());
        const std::string json = dbx::wire::EncodeTable(t);
        rapidjson::Document doc;
        dbx::wire::Parse(doc, json.data(), json.size());  // as an answer from the network
        QVERIFY(!doc.HasParseError());
        const dbx::TDBXTable u = dbx::wire::ReadTable(doc, QStringLiteral("test"));
        QCOMPARE(u.ColumnCount(), t.ColumnCount());
        QCOMPARE(u.RowCount(), t.RowCount());
        for (int c = 0; c < t.ColumnCount(); ++c) {
            QCOMPARE(u.Column(c).Name, t.Column(c).Name);
            QVERIFY(u.Column(c).Type == t.Column(c).Type);
            QCOMPARE(u.Column(c).Size, t.Column(c).Size);
            for (qsizetype r = 0; r < t.RowCount(); ++r) {
                QCOMPARE(u.IsNull(r, c), t.IsNull(r, c));
                // NaN never compares equal to itself, so NaN cells are checked with isnan instead
                // of QCOMPARE.
                if (t.Column(c).Type == dbx::TFieldType::Float && std::isnan(t.AsFloat(r, c)))
                    QVERIFY(std::isnan(u.AsFloat(r, c)));
                else
                    QCOMPARE(u.Value(r, c), t.Value(r, c));
            }
        }
    }
};

// Runs the test object under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstSqlConnection)
#include "tst_sqlconnection.moc"

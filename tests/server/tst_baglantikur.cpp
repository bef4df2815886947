/*
 * Tests BaglantiKur, which retries a TSQLConnection and presents a box per failure, and the global
 * pause between its attempts. A standin::TStandinServer on a loopback port is made to refuse
 * connections, stop, or fail one named call, and PointAt aims the connection at it. A
 * TRecordingPresenter captures each box with its time and whether it appeared on the main thread.
 * BaglantiKur runs either on a pool thread, to show its boxes still reach the main thread, or
 * directly on the main thread. TPause sets the pause for one test and resets it on scope exit.
 */
#include "server/utils.h"

#include "platform/dbx/sqlconnection.h"
#include "standin/core/standinserver.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

using gui::TRecordingPresenter;

namespace {

// Aims the connection at the given loopback port; every test that connects calls it before
// BaglantiKur.
void PointAt(TSQLConnection& con, int port)
{
    con.Params()["HostName"] = QStringLiteral("127.0.0.1");
    con.Params()["Port"] = QString::number(port);
    con.Params()["ConnectTimeout"] = QStringLiteral("2000");
}

// Expected text of the last box when the final report is asked for.
const QString kFinal = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// The pause between attempts for one test, the program's own again afterwards.
struct TPause {
    explicit TPause(int ms) { BaglantiBeklemesiAyarla(ms); }
    // Resets to the program's pause, not to the value in force before, so it assumes no other
    // TPause is alive.
    ~TPause() { BaglantiBeklemesiAyarla(kBaglantiBeklemeMs); }
};

}  // namespace

class TstBaglantiKur : public QObject {
    Q_OBJECT
private slots:
    // The program's pause, and the shortened one of the tests whose subject is not the
    // pause: the same attempts and boxes either way.
    void nothingListensOnAPoolThread_data()
    {
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("the program's pause") << kBaglantiBeklemeMs;
        QTest::newRow("shortened") << 0;
    }

    void nothingListensOnAPoolThread()
    {
        QFETCH(int, pauseMs);
        // Also shows that the previous test's TPause was undone.
        QCOMPARE(BaglantiBeklemesi(), kBaglantiBeklemeMs);  // what the program runs with
        const TPause pause(pauseMs);
        standin::TStandinServer srv;
        srv.Start();
        srv.SetRefuseConnections(true);
        TRecordingPresenter rec;
        TSQLConnection con;
        PointAt(con, srv.Port());

        // The second argument 1 asks for the final box. Running on a pool thread shows that boxes
        // still appear on the main thread.
        QFuture<bool> f = QtConcurrent::run([&] { return BaglantiKur(&con, 1); });
        // With the program's pause, the eleven waits add up, hence the long timeout.
        QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 60000);
        QVERIFY(!f.result());
        QVERIFY(!con.Connected());

        const auto boxes = rec.Entries();
        // Eleven failed attempts each give a box, and the final box makes twelve.
        QCOMPARE(boxes.size(), std::size_t(12));
        for (std::size_t i = 0; i < 11; ++i) {
            QCOMPARE(boxes[i].Box.Origin, TMessageBox::TOrigin::PlainMessage);
            QVERIFY(!boxes[i].Box.Text.isEmpty());  // the failure's own text
            QVERIFY(boxes[i].Box.CentredOnScreen);
            QVERIFY(boxes[i].OnMainThread);
            // The 10 ms tolerance allows for timer granularity. With the pause at 0 the bound is
            // -10 and always met.
            if (i > 0)
                QVERIFY2(boxes[i].AtMs - boxes[i - 1].AtMs >= pauseMs - 10, "the pause between two attempts");
        }
        const TMessageBox last = boxes[11].Box;
        QCOMPARE(last.Origin, TMessageBox::TOrigin::MessageDialog);
        QCOMPARE(last.Text, kFinal);
        QCOMPARE(last.Title, QString("Hata"));
        QCOMPARE(last.Buttons.size(), std::size_t(1));
        QCOMPARE(last.Buttons[0].Caption, QString("Tamam"));
        QVERIFY(boxes[11].OnMainThread);
        QVERIFY(boxes[11].AtMs - boxes[10].AtMs >= pauseMs - 10);  // the wait follows the last failure too
    }

    // A negative pause is stored as 0.
    void aNegativePauseIsNone()
    {
        const TPause pause(-5);
        QCOMPARE(BaglantiBeklemesi(), 0);
    }

    // A stopped server leaves a port nobody listens on. With the flag at 0, the same eleven boxes
    // appear but not the final one.
    void noFinalMessageWithoutTheReportFlag()
    {
        const TPause pause(0);
        standin::TStandinServer srv;
        srv.Start();
        const int port = srv.Port();
        srv.Stop();
        TRecordingPresenter rec;
        TSQLConnection con;
        PointAt(con, port);
        QVERIFY(!BaglantiKur(&con, 0));  // on the main thread itself
        QCOMPARE(rec.Count(), 11);
        QVERIFY(!rec.Texts().contains(kFinal));
    }

    void thirdAttemptSucceeds()
    {
        const TPause pause(0);
        standin::TStandinServer srv;
        srv.Start();
        srv.SetRefuseConnections(true);
        TRecordingPresenter rec;
        // The callback sees each box with its index. While the second box (index 1) is up, the
        // server starts accepting, so the third attempt connects after two boxes and with one
        // handshake.
        rec.OnPresent = [&](const TMessageBox&, int index) {
            if (index == 1)
                srv.SetRefuseConnections(false);  // the server comes up while the second box is open
            return -1;
        };
        TSQLConnection con;
        PointAt(con, srv.Port());
        QFuture<bool> f = QtConcurrent::run([&] { return BaglantiKur(&con, 1); });
        QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 30000);
        QVERIFY(f.result());
        QVERIFY(con.Connected());
        QCOMPARE(rec.Count(), 2);
        QCOMPARE(srv.HandshakeCount(), 1);
    }

    // No TPause here, so the program's pause is in force. The callback's 300 ms sleep holds each
    // box open, and the bounds allow 10 ms of slack.
    void theAttemptWaitsForTheUserThenHalfASecond()
    {
        standin::TStandinServer srv;
        srv.Start();
        srv.SetRefuseConnections(true);
        TRecordingPresenter rec;
        QElapsedTimer clock;
        qint64 firstClosed = 0, secondClosed = 0;
        rec.OnPresent = [&](const TMessageBox&, int index) {
            QThread::msleep(300);  // the user reads the box
            if (index == 0)
                firstClosed = clock.elapsed();
            if (index == 1) {
                srv.SetRefuseConnections(false);
                secondClosed = clock.elapsed();
            }
            return -1;
        };
        TSQLConnection con;
        PointAt(con, srv.Port());
        clock.start();
        QFuture<bool> f = QtConcurrent::run([&] { return BaglantiKur(&con, 0); });
        QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 30000);
        const qint64 connectedAt = clock.elapsed();
        QVERIFY(f.result());
        QCOMPARE(rec.Count(), 2);
        const auto boxes = rec.Entries();
        // The pool thread stays in its attempt while the box is open, then waits 500 ms.
        QVERIFY2(boxes[1].AtMs - boxes[0].AtMs >= 300 + 490, "next attempt after the box and the wait");
        QVERIFY(firstClosed > 0 && secondClosed > firstClosed);
        QVERIFY2(connectedAt - secondClosed >= 490, "no attempt before the wait is over");
        QCOMPARE(srv.HandshakeCount(), 1);
    }

    // The fault makes GetPlatformName fail once with its text. The first attempt shows exactly
    // that text and the second succeeds.
    void eachFailureShowsItsOwnText()
    {
        const TPause pause(0);
        standin::TStandinServer srv;
        srv.Start();
        standin::TFault busy;
        busy.kind = standin::TFault::Kind::Error;
        busy.ErrorText = QStringLiteral("Sunucu meşgul");
        busy.Times = 1;
        srv.SetFault("GetPlatformName", busy);
        TRecordingPresenter rec;
        TSQLConnection con;
        PointAt(con, srv.Port());
        QVERIFY(BaglantiKur(&con, 1));
        QCOMPARE(rec.Texts(), QStringList{"Sunucu meşgul"});
    }

    void anOpenConnectionIsClosedAndOpenedAgain()
    {
        standin::TStandinServer srv;
        srv.Start();
        TRecordingPresenter rec;
        TSQLConnection con;
        PointAt(con, srv.Port());
        // Opened before the call. BaglantiKur closes and reopens it, so a second handshake is
        // counted and no box appears.
        con.Open();
        QCOMPARE(srv.HandshakeCount(), 1);
        QVERIFY(BaglantiKur(&con, 1));
        QCOMPARE(srv.HandshakeCount(), 2);
        QCOMPARE(rec.Count(), 0);
        // A null connection is answered with false.
        QVERIFY(!BaglantiKur(nullptr, 1));
    }
};

QTEST_MAIN(TstBaglantiKur)
#include "tst_baglantikur.moc"

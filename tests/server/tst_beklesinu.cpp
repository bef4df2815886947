#include "server/beklesinu.h"

#include "platform/gui/mainthread.h"
#include "platform/gui/recordingpresenter.h"
#include "platform/rtl/exception.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

using gui::TRecordingPresenter;

class TstBeklesinu : public QObject {
    Q_OBJECT
private slots:
    void completionSeesTheWorkResultOnTheMainThread()
    {
        auto result = std::make_shared<int>(0);
        std::atomic<bool> workOnMain{true};
        bool doneOnMain = false;
        bool done = false;
        AsyncGorev([result, &workOnMain] {
            workOnMain = gui::IsMainThread();
            *result = 42;
        }).Await([result, &done, &doneOnMain] {
            doneOnMain = gui::IsMainThread();
            done = *result == 42;
        });
        QTRY_VERIFY(done);
        QVERIFY(!workOnMain);
        QVERIFY(doneOnMain);
    }

    void awaitReturnsBeforeTheWorkStarts()
    {
        QSemaphore gate;
        std::atomic<bool> workStarted{false};
        bool afterStatement = false;
        bool sawAfterStatement = false;
        bool done = false;
        AsyncGorev([&] {
            gate.acquire();  // the work cannot start its real part before Await has returned
            workStarted = true;
        }).Await([&] {
            sawAfterStatement = afterStatement;
            done = true;
        });
        QVERIFY(!workStarted);
        afterStatement = true;
        gate.release();
        QTRY_VERIFY(done);
        QVERIFY(sawAfterStatement);
    }

    void eachCompletionFollowsItsOwnWork()
    {
        QStringList log;
        std::atomic<bool> slowDone{false}, fastDone{false};
        bool slowSeen = false, fastSeen = false;
        AsyncGorev([&] {
            QThread::msleep(300);
            slowDone = true;
        }).Await([&] {
            slowSeen = slowDone;
            log << "yavaş";
        });
        AsyncGorev([&] {
            QThread::msleep(10);
            fastDone = true;
        }).Await([&] {
            fastSeen = fastDone;
            log << "hızlı";
        });
        QTRY_COMPARE(log.size(), 2);
        QCOMPARE(log, (QStringList{"hızlı", "yavaş"}));
        QVERIFY(slowSeen && fastSeen);
    }

    void workErrorIsShownAfterTheCompletion()
    {
        TRecordingPresenter rec;
        QStringList log;
        rec.OnPresent = [&](const TMessageBox& b, int) {
            log << "kutu: " + b.Text;
            return -1;
        };
        bool windowAlive = false;
        QTimer::singleShot(50, [&] { windowAlive = true; });  // the event loop runs during the work
        AsyncGorev([] {
            QThread::msleep(150);
            throw EDBXError(QStringLiteral("Sunucuya ulaşılamadı"));
        }).Await([&] { log << "tamamlandı"; });
        QTRY_COMPARE(log.size(), 2);
        QCOMPARE(log, (QStringList{"tamamlandı", "kutu: Sunucuya ulaşılamadı"}));
        QVERIFY(windowAlive);
        QCOMPARE(rec.Entries()[0].Box.Origin, TMessageBox::TOrigin::ErrorDisplay);
        QVERIFY(rec.Entries()[0].OnMainThread);
    }

    void completionErrorReachesTheErrorDisplay()
    {
        TRecordingPresenter rec;
        AsyncGorev([] {}).Await([] { throw Exception(QStringLiteral("tamamlamada hata")); });
        QTRY_COMPARE(rec.Texts(), QStringList{"tamamlamada hata"});
    }

    void bothErrorsAreShownInOrder()
    {
        TRecordingPresenter rec;
        AsyncGorev([] { throw Exception(QStringLiteral("iş")); }).Await([] { throw Exception(QStringLiteral("tamamlama")); });
        QTRY_COMPARE(rec.Texts(), (QStringList{"tamamlama", "iş"}));
    }

    void theTaskOutlivesTheReference()
    {
        bool done = false;
        {
            TAwaitRef ref = AsyncGorev([] { QThread::msleep(50); });
            ref->Await([&] { done = true; });
        }
        QTRY_VERIFY(done);
    }
};

QTEST_MAIN(TstBeklesinu)
#include "tst_beklesinu.moc"

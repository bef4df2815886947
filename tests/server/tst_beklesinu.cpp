#include "server/beklesinu.h"

#include "platform/gui/mainthread.h"
#include "platform/rtl/exception.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QFuture>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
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
        }).Await(this, [result, &done, &doneOnMain] {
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
        }).Await(this, [&] {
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
        // The slow task is held until the fast one has completed: the order is forced by
        // the semaphore, not by timing, so it holds on one core too.
        QStringList log;
        QSemaphore slowGate;
        std::atomic<bool> slowDone{false}, fastDone{false};
        bool slowSeen = false, fastSeen = false;
        AsyncGorev([&] {
            slowGate.acquire();
            slowDone = true;
        }).Await(this, [&] {
            slowSeen = slowDone;
            log << "yavaş";
        });
        AsyncGorev([&] { fastDone = true; }).Await(this, [&] {
            fastSeen = fastDone;
            log << "hızlı";
            slowGate.release();
        });
        QTRY_COMPARE(log.size(), 2);
        QCOMPARE(log, (QStringList{"hızlı", "yavaş"}));
        QVERIFY(slowSeen && fastSeen);
    }

    void aCompletionOfADestroyedReceiverNeverRuns()
    {
        QSemaphore gate;
        bool ran = false;
        auto result = std::make_shared<int>(7);
        std::weak_ptr<int> watch = result;
        auto receiver = std::make_unique<QObject>();
        AsyncGorev([&gate] { gate.acquire(); }).Await(receiver.get(), [&ran, result] { ran = *result == 7; });
        result.reset();
        receiver.reset();  // the window closes while the work runs
        gate.release();
        QTRY_VERIFY(GorevlerBitti());
        QVERIFY(!ran);
        QVERIFY(watch.expired());  // what the work left for the completion is freed all the same
    }

    void aWorkErrorOfADestroyedReceiverShowsNoBox()
    {
        TRecordingPresenter rec;
        QSemaphore gate;
        auto receiver = std::make_unique<QObject>();
        AsyncGorev([&gate] {
            gate.acquire();
            throw Exception(QStringLiteral("kapalı pencerenin hatası"));
        }).Await(receiver.get(), [] {});
        receiver.reset();
        gate.release();
        QTRY_VERIFY(GorevlerBitti());
        QVERIFY(rec.Texts().isEmpty());
    }

    void qtsOwnPoolBusyNeverStallsTheTasks()
    {
        // Every thread Qt's global pool has, and more, parked in a hand-over to the main
        // thread; then the main thread waits on the global pool, as Qt's smooth image
        // scaling does. Both must go through.
        const int n = QThreadPool::globalInstance()->maxThreadCount() + 2;
        QSemaphore started;
        std::atomic<int> handed{0};
        int done = 0;
        for (int i = 0; i < n; ++i) {
            AsyncGorev([&] {
                started.release();
                gui::Synchronize([&] { ++handed; });
            }).Await(this, [&] { ++done; });
        }
        QVERIFY2(started.tryAcquire(n, 10000), "every task started while the others wait on the main thread");
        QFuture<int> f = QtConcurrent::run([] { return 1; });
        QCOMPARE(f.result(), 1);
        QTRY_COMPARE(done, n);
        QCOMPARE(handed.load(), n);
        QVERIFY(GorevHavuzu() != QThreadPool::globalInstance());
    }

    void workErrorIsShownAfterTheCompletion()
    {
        TRecordingPresenter rec;
        QStringList log;
        rec.OnPresent = [&](const TMessageBox& b, int) {
            log << "kutu: " + b.Text;
            return -1;
        };
        // The work cannot end before the event loop has run a timer: the window stays alive
        // while the work runs.
        bool windowAlive = false;
        QSemaphore gate;
        QTimer::singleShot(0, [&] {
            windowAlive = true;
            gate.release();
        });
        AsyncGorev([&gate] {
            gate.acquire();
            throw EDBXError(QStringLiteral("Sunucuya ulaşılamadı"));
        }).Await(this, [&] { log << "tamamlandı"; });
        QTRY_COMPARE(log.size(), 2);
        QCOMPARE(log, (QStringList{"tamamlandı", "kutu: Sunucuya ulaşılamadı"}));
        QVERIFY(windowAlive);
        QCOMPARE(rec.Entries()[0].Box.Origin, TMessageBox::TOrigin::ErrorDisplay);
        QVERIFY(rec.Entries()[0].OnMainThread);
    }

    void completionErrorReachesTheErrorDisplay()
    {
        TRecordingPresenter rec;
        AsyncGorev([] {}).Await(this, [] { throw Exception(QStringLiteral("tamamlamada hata")); });
        QTRY_COMPARE(rec.Texts(), QStringList{"tamamlamada hata"});
    }

    void bothErrorsAreShownInOrder()
    {
        TRecordingPresenter rec;
        AsyncGorev([] { throw Exception(QStringLiteral("iş")); }).Await(this, [] { throw Exception(QStringLiteral("tamamlama")); });
        QTRY_COMPARE(rec.Texts(), (QStringList{"tamamlama", "iş"}));
    }

    void theTaskOutlivesTheReference()
    {
        bool done = false;
        QSemaphore gate;
        {
            TAwaitRef ref = AsyncGorev([&gate] { gate.acquire(); });
            ref.Await(this, [&] { done = true; });
        }
        gate.release();  // the work ends only after the reference is gone
        QTRY_VERIFY(done);
    }
};

QTEST_MAIN(TstBeklesinu)
#include "tst_beklesinu.moc"

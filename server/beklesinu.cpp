#include "server/beklesinu.h"

#include "platform/gui/guard.h"
#include "platform/rtl/log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <exception>

namespace {
std::atomic<int> gBekleyen{0};

// Deleted with the last completion it delivers, on the main thread.
struct TBitis {
    TProc Tamamlama;
    QPointer<const QObject> Alici;
    bool AliciVardi = false;
    std::exception_ptr Hata;
};

void Tamamla(TBitis& b)
{
    if (b.AliciVardi && !b.Alici) {
        // The window or object the completion belongs to is gone: nothing of it runs.
        if (b.Hata) rtl::LogSwallowed("AsyncGorev (alıcısı kapanmış görev)", b.Hata);
        b.Tamamlama = nullptr;
        return;
    }
    gui::Guard([&] {
        if (b.Tamamlama) b.Tamamlama();
    });
    b.Tamamlama = nullptr;
    if (b.Hata) gui::ShowException(b.Hata);
}
}  // namespace

QThreadPool* GorevHavuzu()
{
    static QThreadPool* havuz = [] {
        auto* p = new QThreadPool;  // lives to the end of the process: pool threads may still
                                    // be finishing when static destructors run
        p->setMaxThreadCount(512);
        p->setExpiryTimeout(30000);
        p->setObjectName(QStringLiteral("GorevHavuzu"));
        return p;
    }();
    return havuz;
}

int BekleyenGorevSayisi() { return gBekleyen.load(); }

TAwait::TAwait(TProc async) : FAsync(std::move(async)) {}

void TAwait::Await(const QObject* receiver, TProc proc)
{
    auto bitis = std::make_shared<TBitis>();
    bitis->Tamamlama = std::move(proc);
    bitis->Alici = receiver;
    bitis->AliciVardi = receiver != nullptr;
    ++gBekleyen;
    // The task keeps the work part and the completion alive until it has completed, also
    // when the caller has let go of this object.
    TProc work = FAsync;
    GorevHavuzu()->start([work = std::move(work), bitis]() mutable {
        try {
            if (work) work();
        } catch (...) {
            bitis->Hata = std::current_exception();
        }
        work = nullptr;  // captured values go on the pool thread, as they would have
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) {
            --gBekleyen;
            return;
        }
        // Posted to the application object, which outlives every window; whether the
        // receiver still exists is asked on the main thread, where it is destroyed.
        QMetaObject::invokeMethod(
            app,
            [bitis] {
                Tamamla(*bitis);
                --gBekleyen;
            },
            Qt::QueuedConnection);
    });
}

TAwaitRef AsyncGorev(TProc async) { return TAwaitRef(std::make_shared<TAwait>(std::move(async))); }

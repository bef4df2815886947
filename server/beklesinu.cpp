#include "server/beklesinu.h"

#include "platform/gui/guard.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>
#include <exception>

TAwait::TAwait(TProc async) : FAsync(std::move(async)) {}

void TAwait::Await(TProc proc)
{
    // The task keeps the work part and the completion alive until it has completed, also
    // when the caller has let go of this object.
    TProc work = FAsync;
    QThreadPool::globalInstance()->start([work = std::move(work), proc = std::move(proc)]() mutable {
        std::exception_ptr error;
        try {
            if (work)
                work();
        } catch (...) {
            error = std::current_exception();
        }
        work = nullptr;  // captured values go on the pool thread, as they would have
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [proc = std::move(proc), error] {
                gui::Guard([&] {
                    if (proc)
                        proc();
                });
                if (error)
                    gui::ShowException(error);
            },
            Qt::QueuedConnection);
    });
}

TAwaitRef AsyncGorev(TProc async) { return TAwaitRef(std::make_shared<TAwait>(std::move(async))); }

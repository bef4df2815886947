/*
 * Hands work to the application object's thread: Synchronize runs fn there and blocks until it
 * returns, raising its exception again on the caller; Queue posts fn to a receiver and returns at
 * once.
 */
#include "platform/gui/mainthread.h"

#include "platform/gui/guard.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <exception>

namespace gui {

bool IsMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object every thread counts as main, so Synchronize then calls fn
    // directly.
    return !app || QThread::currentThread() == app->thread();
}

void Synchronize(const std::function<void()>& fn)
{
    if (IsMainThread()) {
        fn();
        return;
    }
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                fn();
            } catch (...) {
                // The exception is kept and raised again on the calling thread, as it cannot cross
                // the queued call.
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

void Queue(const QObject* receiver, std::function<void()> fn)
{
    if (!receiver || !QCoreApplication::instance())
        return;
    // Qt drops what is posted to an object that is destroyed before it runs.
    QMetaObject::invokeMethod(const_cast<QObject*>(receiver), [fn = std::move(fn)] { Guard(fn); },
                              Qt::QueuedConnection);
}

}  // namespace gui

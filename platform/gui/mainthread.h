#pragma once
// Hand-over of work to the main (GUI) thread, which owns every window and control.
#include <functional>

class QObject;

namespace gui {

// True on the thread of the application object (or when there is none).
bool IsMainThread();

// Runs fn on the main thread and waits until it has returned; a direct call when already
// there. An exception that escapes fn is raised again on the calling thread.
// The main thread must be running its event loop (a pool thread waiting here while the
// main thread waits for that pool thread would never return).
void Synchronize(const std::function<void()>& fn);

// Same, handing back fn's result.
template <class F>
auto SynchronizeResult(F&& fn) -> decltype(fn())
{
    using R = decltype(fn());
    if constexpr (std::is_void_v<R>) {
        Synchronize(std::forward<F>(fn));
    } else {
        R result{};
        Synchronize([&] { result = fn(); });
        return result;
    }
}

// Queues fn to `receiver` (a window, a control: an object of the main thread) and returns
// at once; fn runs on the main thread inside the exception guard, and not at all when the
// receiver is gone by then.
void Queue(const QObject* receiver, std::function<void()> fn);

}  // namespace gui

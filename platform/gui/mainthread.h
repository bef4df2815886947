#pragma once
// Hand-over of work to the main (GUI) thread, which owns every window and control.
#include <functional>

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

// Queues fn to the main thread and returns at once; fn runs inside the exception guard.
void Queue(std::function<void()> fn);

}  // namespace gui

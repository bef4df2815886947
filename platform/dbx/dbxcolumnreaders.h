#pragma once
// The threads that read the columns of large answers: the wire unit's own pool, kept for
// the life of the program (docs/background-work.md says why it is not the project's
// task pool). Part of the wire unit, not for other callers.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace dbx::wire {

// Starting and ending a thread cost here about what reading a whole column does, and an
// answer would start and end several: the threads stay, waiting for the next answer.
// Their tasks only read column text into column storage; none waits on another thread.
class TColumnReaders {
public:
    static TColumnReaders& Get();

    // Runs `task` (which must not throw) on one of the threads, starting one where none is
    // free. Throws where no thread runs at all and none can be started.
    void Post(std::function<void()> task);

    // How many threads there may be: all cores but one (for the receiving or the window's
    // thread), at most 7.
    static size_t Most();

    // Whether a reader may watch for work instead of sleeping: where the process may run
    // on four cores or more (the readers, the receiving thread and the window's).
    static bool Watching();

private:
    void Loop();

    std::mutex FM;
    std::condition_variable FCv;
    std::deque<std::function<void()>> FTasks;
    size_t FIdle = 0, FThreads = 0;
};

// Calls f(0) ... f(count - 1), on the calling thread and on up to `workers` - 1 of the
// readers; returns when all calls have returned, raising the first exception one of them
// raised (the calls not started by then are not made). Readers busy with other answers
// are not waited for: the calling thread then makes their share of the calls itself.
void ForEachParallel(size_t count, size_t workers, const std::function<void(size_t)>& f);

}  // namespace dbx::wire

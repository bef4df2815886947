/*
 * Runs a pool of detached threads that lives for the whole program, all taking tasks from one
 * queue under one mutex. Post queues a task and starts a thread only while queued tasks outnumber
 * waiting threads. Loop is each thread's body and never returns. ForEachParallel shares one round
 * of index calls between the calling thread and posted reader tasks: all of them claim indexes
 * from one atomic counter, and the caller then waits until every reader that joined has left.
 */
#include "platform/dbx/dbxcolumnreaders.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

namespace dbx::wire {

TColumnReaders& TColumnReaders::Get()
{
    static auto* readers = new TColumnReaders;  // never destroyed: its threads wait on it at exit
    return *readers;
}

void TColumnReaders::Post(std::function<void()> task)
{
    std::unique_lock lock(FM);
    FTasks.push_back(std::move(task));
    // A thread is started only when waiting threads cannot cover the queue. For example, with 2
    // tasks queued, 1 thread idle and 3 of 7 running, a fourth thread starts.
    if (FTasks.size() > FIdle && FThreads < Most()) {
        try {
            std::thread([this] { Loop(); }).detach();
            ++FThreads;
        } catch (...) {
            // With other threads running, the task stays queued for them. With none it would never
            // run, so it is taken back and the error passed on.
            if (FThreads == 0) {
                FTasks.pop_back();
                throw;
            }
        }
    }
    lock.unlock();
    FCv.notify_one();
}

// For example, 8 cores give 7, 2 cores give 1, 16 give 7, and an unknown count (0) gives 1.
size_t TColumnReaders::Most() { return size_t(std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 7)); }

bool TColumnReaders::Watching()
{
    static const bool watching = [] {
#if defined(__linux__)
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) >= 4;
#endif
        return std::thread::hardware_concurrency() >= 4;
    }();
    return watching;
}

void TColumnReaders::Loop()
{
    std::unique_lock lock(FM);
    for (;;) {
        ++FIdle;
        FCv.wait(lock, [&] { return !FTasks.empty(); });
        --FIdle;
        std::function<void()> task = std::move(FTasks.front());
        FTasks.pop_front();
        // The lock is released while the task runs, so Post and the other threads are not held up.
        lock.unlock();
        task();
        lock.lock();
    }
}

void ForEachParallel(size_t count, size_t workers, const std::function<void(size_t)>& f)
{
    // Shared with the readers called in. A reader that starts after the calling thread has
    // closed the round leaves without touching `f`, which may be gone by then.
    struct TRound {
        const std::function<void(size_t)>* F = nullptr;
        size_t Count = 0;
        std::atomic<size_t> Next{0};
        std::mutex M;
        std::condition_variable Cv;
        size_t Active = 0;
        bool Closed = false;
        std::exception_ptr Failure;

        void Work()
        {
            for (size_t k = Next++; k < Count; k = Next++) {
                try {
                    (*F)(k);
                } catch (...) {
                    std::lock_guard lock(M);
                    if (!Failure) Failure = std::current_exception();
                    // Setting Next to Count ends every worker's loop at its next claim, so
                    // unclaimed indexes are never called.
                    Next = Count;
                }
            }
        }
    };
    auto round = std::make_shared<TRound>();
    round->F = &f;
    round->Count = count;
    for (size_t i = 1; i < workers; ++i) {
        try {
            TColumnReaders::Get().Post([round] {
                {
                    std::lock_guard lock(round->M);
                    // Joining under the lock means the caller, once it has set Closed, waits for
                    // every reader that got in, and any later reader returns without using F.
                    if (round->Closed) return;
                    ++round->Active;
                }
                round->Work();
                std::lock_guard lock(round->M);
                if (--round->Active == 0) round->Cv.notify_all();
            });
        } catch (...) {
            break;  // no reader to be had: this thread reads on alone
        }
    }
    round->Work();
    std::unique_lock lock(round->M);
    // From here no new reader can join.
    round->Closed = true;
    round->Cv.wait(lock, [&] { return round->Active == 0; });
    if (round->Failure) std::rethrow_exception(round->Failure);
}

}  // namespace dbx::wire

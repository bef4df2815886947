#pragma once
// Background tasks: AsyncGorev(work).Await(receiver, completion).
//
// Decisions taken here:
// - The work part runs on the project's own pool (GorevHavuzu), never on Qt's global pool:
//   Qt waits on its global pool from the main thread (smooth image scaling, effects), and a
//   work part parked in a hand-over to the main thread would then freeze the window for good.
// - The pool grows on demand (threads are cheap next to a frozen window), so a task that
//   waits on the main thread never keeps another task from starting.
// - The completion belongs to a receiver (the form, dialog or object it touches). When the
//   receiver is gone by the time the work has ended, the completion is dropped; the
//   closures and whatever the work returned are still freed, on the main thread. An error
//   of the work part then goes to the log instead of an error box of a closed window.
// - The main thread never waits for the pool. Tests wait for GorevlerBitti() with the event
//   loop running.
#include <functional>
#include <memory>

class QObject;
class QThreadPool;

using TProc = std::function<void()>;

class IAwait {
public:
    virtual ~IAwait() = default;
    // Starts the work part on a pool thread and arranges for proc to run on the main
    // thread when it has ended, provided `receiver` still exists then; returns at once.
    virtual void Await(const QObject* receiver, TProc proc) = 0;
};

class TAwait final : public IAwait {
public:
    explicit TAwait(TProc async);
    void Await(const QObject* receiver, TProc proc) override;

private:
    TProc FAsync;
};

// What AsyncGorev hands back: a reference to the task's IAwait, used in the same statement
// (AsyncGorev(work).Await(this, done)) and then let go.
class TAwaitRef {
public:
    explicit TAwaitRef(std::shared_ptr<IAwait> intf) : FIntf(std::move(intf)) {}
    void Await(const QObject* receiver, TProc proc) const { FIntf->Await(receiver, std::move(proc)); }

private:
    std::shared_ptr<IAwait> FIntf;
};

TAwaitRef AsyncGorev(TProc async);

// The pool of the project's background work (created on first use).
QThreadPool* GorevHavuzu();

// Tasks started and not yet completed or dropped on the main thread. Tests wait for 0
// (with the event loop running) instead of sleeping before teardown.
int BekleyenGorevSayisi();
inline bool GorevlerBitti() { return BekleyenGorevSayisi() == 0; }

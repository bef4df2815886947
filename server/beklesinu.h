#pragma once
// Background tasks: AsyncGorev(work).Await(completion). The work part runs on a thread of
// Qt's global pool; the completion part runs on the main thread once the work part has
// ended; an error that escaped the work part is then raised on the main thread, into the
// default error display. The caller goes on at once; nothing waits for the work.
#include <functional>
#include <memory>

using TProc = std::function<void()>;

class IAwait {
public:
    virtual ~IAwait() = default;
    // Starts the work part on a pool thread and arranges for proc to run on the main
    // thread when it has ended; returns at once.
    virtual void Await(TProc proc) = 0;
};

class TAwait final : public IAwait {
public:
    explicit TAwait(TProc async);
    void Await(TProc proc) override;

private:
    TProc FAsync;
};

// What AsyncGorev hands back: a reference to the task's IAwait, used in the same statement
// (AsyncGorev(work).Await(done)) and then let go.
class TAwaitRef {
public:
    explicit TAwaitRef(std::shared_ptr<IAwait> intf) : FIntf(std::move(intf)) {}
    void Await(TProc proc) const { FIntf->Await(std::move(proc)); }
    IAwait* operator->() const { return FIntf.get(); }
    const std::shared_ptr<IAwait>& Interface() const { return FIntf; }

private:
    std::shared_ptr<IAwait> FIntf;
};

TAwaitRef AsyncGorev(TProc async);

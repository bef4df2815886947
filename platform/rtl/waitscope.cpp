#include "platform/rtl/waitscope.h"

#include <atomic>

namespace rtl {

namespace {
std::atomic<TWaitObserver> gObserver{nullptr};
}

TWaitObserver SetWaitObserver(TWaitObserver observer) noexcept { return gObserver.exchange(observer); }

// The observer that saw the opening also sees the closing, so its counts stay balanced
// when another one is installed in between.
TWaitScope::TWaitScope() noexcept : FObserver(gObserver.load())
{
    if (FObserver) FObserver(true);
}

TWaitScope::~TWaitScope()
{
    if (FObserver) FObserver(false);
}

}  // namespace rtl

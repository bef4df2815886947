/*
 * Ends the process at once with an exit code, unless an installed hook takes the call; the hook is
 * copied under the lock and run outside it.
 */
#include "platform/gui/processend.h"

#include <QMutex>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace gui {

namespace {
QMutex gLock;
TProcessEndHook gHook;
}  // namespace

void ProcessEnd(int code)
{
    TProcessEndHook hook;
    {
        QMutexLocker l(&gLock);
        hook = gHook;
    }
    if (hook) {
        hook(code);
        return;
    }
    // Buffered C output is written out before the immediate exit.
    std::fflush(nullptr);
#ifdef Q_OS_WIN
    ::ExitProcess(static_cast<UINT>(code));
#else
    std::_Exit(code);
#endif
}

TProcessEndHook SetProcessEndHook(TProcessEndHook hook)
{
    QMutexLocker l(&gLock);
    std::swap(hook, gHook);
    return hook;
}

}  // namespace gui

#include "platform/os/beep.h"

#include <QMutex>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#elif defined(ZELVO_OS_WIDGETS)
#include <QApplication>
#endif

namespace os {

namespace {
QMutex gLock;
TBeepHook gHook;
}  // namespace

void MessageBeep(unsigned sound)
{
    TBeepHook hook;
    {
        QMutexLocker l(&gLock);
        hook = gHook;
    }
    if (hook) {
        hook(sound);
        return;
    }
#ifdef Q_OS_WIN
    ::MessageBeep(sound);
#elif defined(ZELVO_OS_WIDGETS)
    // The desktop has one bell; which sound was asked for is not told apart here.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
#else
    Q_UNUSED(sound);
#endif
}

TBeepHook SetBeepHook(TBeepHook hook)
{
    QMutexLocker l(&gLock);
    std::swap(hook, gHook);
    return hook;
}

}  // namespace os

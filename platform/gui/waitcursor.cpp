#include "platform/gui/waitcursor.h"

#include "platform/rtl/waitscope.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace gui {

namespace {
// The override cursors form a stack: nested calls (a message box's call inside another
// call's handler) each put one on and take theirs off.
void Observe(bool waiting)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    if (waiting)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}
}  // namespace

void InstallWaitCursor() noexcept { rtl::SetWaitObserver(&Observe); }

}  // namespace gui

#include "platform/gui/waitcursor.h"

#include "platform/gui/heldinput.h"
#include "platform/rtl/waitscope.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <vector>

namespace gui {

namespace {
// The override cursors form a stack: nested calls (a message box's call inside another
// call's handler) each put one on and take theirs off.
void Observe(bool waiting)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    // When each scope began; scopes close in the reverse order of their opening.
    static std::vector<qint64> starts;
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    if (waiting) {
        starts.push_back(clock.elapsed());
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::restoreOverrideCursor();
        if (starts.empty()) return;
        const qint64 held = clock.elapsed() - starts.back();
        starts.pop_back();
        ForegroundCallEnded(held);
    }
}
}  // namespace

void InstallWaitCursor() noexcept { rtl::SetWaitObserver(&Observe); }

}  // namespace gui

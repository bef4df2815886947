/*
 * Turns an escaped exception into user text and shows it; Guard and the application's notify both
 * catch everything and hand it to ShowException, which logs instead of throwing when the display
 * itself fails.
 */
#include "platform/gui/guard.h"

#include "platform/gui/messagedialog.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/log.h"

namespace gui {

QString ExceptionText(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        // Rethrowing is the only way to learn the type inside an exception_ptr; the Exception
        // handler is tried first.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Beklenmeyen bir hata oluştu");
    }
}

void ShowException(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    try {
        ShowMessageBox(CreateErrorBox(ExceptionText(error)));
    } catch (...) {
        // the display itself failed: nothing better is left to do than the log
        rtl::LogSwallowed("ShowException", std::current_exception());
        rtl::LogSwallowed("ShowException (the error to show)", error);
    }
}

void Guard(const std::function<void()>& fn) noexcept
{
    try {
        fn();
    } catch (...) {
        ShowException(std::current_exception());
    }
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        // Reports the event as handled, so Qt goes on with the next event.
        return true;
    }
}

}  // namespace gui

/*
 * Writes swallowed exceptions and cut texts as warnings. The two shorter LogSwallowed overloads
 * lead to the one that takes a category, which rethrows the kept exception to learn its type.
 */
#include "platform/rtl/log.h"

#include "platform/rtl/exception.h"

Q_LOGGING_CATEGORY(lcZelvo, "zelvo.client")

namespace rtl {

void LogSwallowed(const char* where) noexcept
{
    // Outside a catch block current_exception is null, which gives the plain "failure swallowed"
    // line.
    LogSwallowed(where, std::current_exception());
}

void LogSwallowed(const char* where, std::exception_ptr error) noexcept { LogSwallowed(lcZelvo(), where, error); }

void LogSwallowed(const QLoggingCategory& category, const char* where, std::exception_ptr error) noexcept
{
    try {
        if (!category.isWarningEnabled()) return;
        if (!error) {
            qCWarning(category, "%s: failure swallowed", where);
            return;
        }
        try {
            // Rethrowing is the only way to look inside an exception_ptr. Exception is caught
            // before std::exception, which it derives from, so its class name is shown.
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            qCWarning(category).noquote().nospace() << where << ": swallowed " << e.ClassName() << ": " << e.Message();
        } catch (const std::exception& e) {
            qCWarning(category, "%s: swallowed std::exception: %s", where, e.what());
        } catch (...) {
            qCWarning(category, "%s: swallowed unknown exception", where);
        }
    } catch (...) {
    }
}

void LogCut(const char* where, const QString& whole) noexcept
{
    try {
        qCWarning(lcZelvo).noquote().nospace() << where << ": shown cut; the whole text:\n" << whole;
    } catch (...) {
    }
}

}  // namespace rtl

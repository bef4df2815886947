#include "platform/rtl/log.h"

#include "platform/rtl/exception.h"

Q_LOGGING_CATEGORY(lcZelvo, "zelvo.client")

namespace rtl {

void LogSwallowed(const char* where) noexcept
{
    LogSwallowed(where, std::current_exception());
}

void LogSwallowed(const char* where, std::exception_ptr error) noexcept
{
    try {
        if (!error) {
            qCWarning(lcZelvo, "%s: failure swallowed", where);
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const Exception& e) {
            qCWarning(lcZelvo).noquote() << where << ": swallowed" << e.ClassName() << ":" << e.Message();
        } catch (const std::exception& e) {
            qCWarning(lcZelvo, "%s: swallowed std::exception: %s", where, e.what());
        } catch (...) {
            qCWarning(lcZelvo, "%s: swallowed unknown exception", where);
        }
    } catch (...) {
    }
}

}  // namespace rtl

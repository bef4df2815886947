#pragma once
// The client's log. Failures that the program deliberately swallows (the user sees
// nothing, as the forms want) still leave a trace here: where, which error class, and its
// text. Enable with QT_LOGGING_RULES="zelvo.*=true" (warnings are on by default).
#include <QLoggingCategory>
#include <QString>
#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcZelvo)

namespace rtl {

// Logs the exception being handled (call inside a catch block) as swallowed at `where`.
void LogSwallowed(const char* where) noexcept;
// Logs a kept exception as swallowed at `where`.
void LogSwallowed(const char* where, std::exception_ptr error) noexcept;
// The same in another program's category (the stand-in server has its own).
void LogSwallowed(const QLoggingCategory& category, const char* where, std::exception_ptr error) noexcept;
// Logs the whole of a text that `where` could show only in part (a message too long for
// the screen), so that what the user did not see can still be read.
void LogCut(const char* where, const QString& whole) noexcept;

}  // namespace rtl

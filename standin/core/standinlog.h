#pragma once
// The stand-in server's log. What it swallows on purpose (a rollback after a failed
// statement, ...) still leaves a trace here, apart from the client's own category.
// Enable more with QT_LOGGING_RULES="zelvo.standin*=true" (warnings are on by default).
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStandin)

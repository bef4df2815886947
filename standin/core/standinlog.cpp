#include "standin/core/standinlog.h"

Q_LOGGING_CATEGORY(lcStandin, "zelvo.standin")

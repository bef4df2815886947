#pragma once
// Number texts of the dataset's display formats: the client's one number formatter.
#include "platform/rtl/formatfloat.h"

#include <QString>

inline QString ZFormatFloat(const QString& format, double value) { return FormatFloat(format, value); }
// FloatToStr: the general form with up to 15 significant digits and the locale's separator.
inline QString ZFloatToStr(double value) { return FormatFloat(QString(), value); }

#pragma once
// Number texts of the dataset's display formats: the platform's FormatFloat rules
// (sections "positive;negative;zero", '0' and '#' digits, ',' grouping, '.' decimal point,
// quoted and plain literals) with the separators of QLocale().
#include <QString>

QString ZFormatFloat(const QString& format, double value);
// FloatToStr: up to 15 significant digits, the locale's decimal separator, no grouping.
QString ZFloatToStr(double value);

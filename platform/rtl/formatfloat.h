#pragma once
// The one number formatter of the client. Every amount on a label, in a grid cell or in a
// currency edit is written by FormatFloat, with the rules of the Windows platform the
// dealers are used to:
//   - up to three sections separated by ';': positive, negative, zero. A negative value
//     written through the positive section gets a leading '-'; through its own section it
//     gets none (the section carries its own sign text).
//   - '0' is a digit that is always written, '#' a digit written only when significant,
//     the first '.' the place of the decimal separator, a ',' anywhere in the section asks
//     for thousands grouping of the integer digits; text in '...' or "..." and any other
//     character is copied as it stands (" TL").
//   - the value is taken at the exact decimal value of the Double, cut to 18 significant
//     digits, then to the decimals of the section, a half going away from zero
//     (0.125 -> 0.13, 2.675 -> 2.67 because that Double lies just below 2.675).
//   - the decimal and thousands separators are the locale's (QLocale() unless given).
// An empty format writes the value in the general form with 15 significant digits.
#include <QLocale>
#include <QString>

QString FormatFloat(const QString& format, double value);
QString FormatFloat(const QString& format, double value, const QLocale& locale);
QString FormatFloat(const QString& format, double value, const QString& decimalSeparator,
                    const QString& thousandSeparator);

namespace rtl {

// The exact decimal digits of |value|: value = 0.<Digits> x 10^IntLen, Digits without
// leading or trailing zeros (empty for zero). Used by the formatter and its tests.
struct TExactDecimal {
    std::string Digits;
    int IntLen = 0;
    bool Negative = false;
};
TExactDecimal ExactDecimal(double value);

}  // namespace rtl

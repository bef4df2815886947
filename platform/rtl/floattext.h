#pragma once
// Double <-> text as the wire writes them: whatever the workstation's regional settings,
// a full stop separates the decimals.
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace rtl {

// The shortest general text with up to 15 significant digits: 20 -> "20", 12.5 -> "12.5",
// 0.1 -> "0.1". Values with more than 15 digits before the point, or of magnitude below
// 0.00001, take exponent form: 1E20, 1.5E-7, -2.5E15. Not-finite values give "NAN", "INF"
// and "-INF" (texts that are no JSON number).
std::string DoubleToWireText(double value);
QString DoubleToText(double value);

// Decimal text with a full stop: optional sign, digits, optional fraction and exponent
// ("12.5", "-3", "1E20", "1.5e-7", ".5"). No spaces, no grouping, no hexadecimal; the
// value must be finite.
bool TryWireTextToDouble(std::string_view text, double& value);
bool TryTextToDouble(QStringView text, double& value);
// Same; throws EConvertError "'<text>' is not a valid floating point value".
double TextToDouble(QStringView text);

}  // namespace rtl

#include "platform/rtl/floattext.h"

#include "platform/rtl/exception.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rtl {

std::string DoubleToWireText(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";  // -0 as well

    // The digits and decimal exponent of |value| rounded to 15 significant digits.
    // Fast path: the shortest text that reads back as the same double. When it has no
    // more than 15 digits it is also the value rounded to 15 digits (the double lies
    // within half a unit of its last place of it, far less than half a 15-digit step).
    // Subnormal values have fewer bits than that and take the slow path.
    char buf[40];
    std::string digits;
    digits.reserve(17);
    int exponent = 0;
    if (std::fabs(value) >= std::numeric_limits<double>::min()) {
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
        const char* p = buf;
        for (; p < res.ptr && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9')
                digits.push_back(*p);
        *res.ptr = '\0';  // the buffer is far larger than any such text
        exponent = std::atoi(p + 1);
    }
    if (digits.empty() || digits.size() > 15) {
        // Correct rounding to 15 digits by the C library; only its digits are taken, so
        // the locale's decimal separator does not matter.
        digits.clear();
        const int len = std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
        int i = 0;
        for (; i < len && buf[i] != 'e'; ++i)
            if (buf[i] >= '0' && buf[i] <= '9')
                digits.push_back(buf[i]);
        exponent = std::atoi(buf + i + 1);
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int n = int(digits.size());

    std::string out;
    out.reserve(24);
    if (value < 0)
        out.push_back('-');
    if (exponent >= 15 || exponent < -5) {
        out.push_back(digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        if (exponent < 0)
            out.push_back('-');
        out.append(std::to_string(std::abs(exponent)));
    } else if (exponent >= 0) {
        const int intDigits = exponent + 1;
        if (n <= intDigits) {
            out.append(digits);
            out.append(size_t(intDigits - n), '0');
        } else {
            out.append(digits, 0, size_t(intDigits));
            out.push_back('.');
            out.append(digits, size_t(intDigits), std::string::npos);
        }
    } else {
        out.append("0.");
        out.append(size_t(-exponent - 1), '0');
        out.append(digits);
    }
    return out;
}

QString DoubleToText(double value)
{
    return QString::fromLatin1(DoubleToWireText(value));
}

bool TryWireTextToDouble(std::string_view text, double& value)
{
    // Check the grammar first: from_chars alone would accept "inf", "nan" and hex forms.
    size_t i = 0;
    const size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const size_t start = i;
    size_t mantissaDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;

    std::string_view body = text.substr(start);
    std::string buffer;
    if (!body.empty() && body.front() == '.') {
        // from_chars wants a digit before the point
        buffer.reserve(body.size() + 1);
        buffer.push_back('0');
        buffer.append(body);
        body = buffer;
    }
    double result = 0;
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), result);
    if (ec != std::errc() || ptr != body.data() + body.size() || !std::isfinite(result))
        return false;
    value = negative ? -result : result;
    return true;
}

bool TryTextToDouble(QStringView text, double& value)
{
    // Only ASCII can be part of a number; anything else fails the grammar.
    std::string ascii;
    ascii.reserve(size_t(text.size()));
    for (QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
        ascii.push_back(char(c.unicode()));
    }
    return TryWireTextToDouble(ascii, value);
}

double TextToDouble(QStringView text)
{
    double value = 0;
    if (!TryTextToDouble(text, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text.toString()));
    return value;
}

}  // namespace rtl

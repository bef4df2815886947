/*
 * Formats doubles with numeric format strings of up to three ';'-separated sections: positive,
 * negative and zero. Each section is parsed into a literal prefix and suffix, digit counts and a
 * grouping flag. ZFormatFloat picks a section and rounds the absolute value into a plain digit
 * string through RoundedDigits. It then trims or pads the integer and fraction parts, inserts the
 * locale's group separator and adds a minus sign only when the first section serves a negative
 * value. An empty format falls back to ZFloatToStr, which gives up to 15 significant digits.
 */
#include "platform/data/displayformat.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

namespace {

struct Section {
    QString prefix, suffix;
    int minInt = 0;       // '0' digits before the decimal point
    int minFrac = 0;      // '0' digits after it
    int maxFrac = 0;      // '0' and '#' digits after it
    bool grouping = false;
    bool hasDigits = false;
};

// Once a literal follows the digits, any later digit characters become suffix text. For example,
// "#,##0.00 kg" gives grouping, minInt 1, minFrac 2, maxFrac 2 and the suffix " kg".
Section ParseSection(const QString& s)
{
    Section out;
    bool inDigits = false, afterDigits = false, afterPoint = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const int end = s.indexOf(c, i + 1);
            const QString lit = s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
            (inDigits || afterDigits ? out.suffix : out.prefix) += lit;
            if (inDigits) afterDigits = true, inDigits = false;
            // An unclosed quote takes the rest of the section as its literal.
            i = end < 0 ? int(s.size()) : end;
            continue;
        }
        const bool digitChar = (c == u'0' || c == u'#' || c == u',' || c == u'.');
        if (digitChar && !afterDigits) {
            inDigits = true;
            out.hasDigits = true;
            if (c == u'.') afterPoint = true;
            else if (c == u',') out.grouping = out.grouping || !afterPoint;
            else if (afterPoint) {
                ++out.maxFrac;
                // minFrac is the position of the last '0', so "0.#0" gives minFrac 2 and maxFrac
                // 2.
                if (c == u'0') out.minFrac = out.maxFrac;
            } else if (c == u'0')
                ++out.minInt;
            continue;
        }
        if (inDigits) afterDigits = true, inDigits = false;
        (afterDigits ? out.suffix : out.prefix) += c;
    }
    return out;
}

// A ';' inside quotes stays in its section, and so do the quote characters, which ParseSection
// reads later. "a;" yields "a" and an empty section.
QStringList SplitSections(const QString& format)
{
    QStringList parts;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    parts << cur;
    return parts;
}

// Decimal digits of |v| rounded half away from zero at `decimals`, from its exact value.
QString RoundedDigits(double v, int decimals)
{
    char buf[512];
    // 40 extra digits reach the exact binary value of any double that matters here.
    std::snprintf(buf, sizeof buf, "%.*f", std::min(decimals + 40, 340), std::fabs(v));
    QString s = QString::fromLatin1(buf);
    const int point = s.indexOf(u'.');
    QString intPart = point < 0 ? s : s.left(point);
    QString frac = point < 0 ? QString() : s.mid(point + 1);
    const bool up = frac.size() > decimals && frac[decimals] >= u'5';
    frac = frac.left(decimals);
    QString digits = intPart + frac;
    if (up) {
        int i = int(digits.size()) - 1;
        while (i >= 0) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
                --i;
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        // A carry through all nines adds a digit: 9.99 at 1 decimal becomes "99", then "100",
        // which reads as 10.0.
        if (i < 0) digits.prepend(u'1');
    }
    return digits;  // the last `decimals` characters are the fraction
}

}  // namespace

QString ZFormatFloat(const QString& format, double value)
{
    if (format.isEmpty()) return ZFloatToStr(value);
    const QStringList sections = SplitSections(format);
    const QLocale loc;
    Section sec = ParseSection(sections[0]);
    bool negativeSection = false;
    // An empty or missing negative section leaves the first section in use, and the minus sign is
    // added at the end.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        sec = ParseSection(sections[1]);
        negativeSection = true;
    }
    QString digits = RoundedDigits(value, sec.maxFrac);
    // Zero is judged after rounding, so -0.004 with "0.00" counts as zero and gets no minus sign.
    const bool isZero = digits.count(u'0') == digits.size();
    if (isZero && sections.size() > 2 && !sections[2].isEmpty()) {
        sec = ParseSection(sections[2]);
        negativeSection = true;  // the zero section carries its own sign, if any
        digits = RoundedDigits(0.0, sec.maxFrac);
    }
    if (!sec.hasDigits) return sec.prefix + sec.suffix;
    QString intPart = digits.left(digits.size() - sec.maxFrac);
    QString frac = digits.right(sec.maxFrac);
    while (frac.size() > sec.minFrac && frac.endsWith(u'0')) frac.chop(1);
    while (intPart.size() > 1 && intPart.startsWith(u'0')) intPart.remove(0, 1);
    // With no '0' before the point, a lone zero is dropped: 0.5 with "#.##" gives ".5".
    if (intPart == QLatin1String("0") && sec.minInt == 0) intPart.clear();
    while (intPart.size() < sec.minInt) intPart.prepend(u'0');
    if (sec.grouping && intPart.size() > 3) {
        const QString sep = loc.groupSeparator();
        QString grouped;
        const int n = int(intPart.size());
        for (int i = 0; i < n; ++i) {
            // A separator goes before each group of three digits counted from the right: "1234567"
            // becomes 1,234,567 with the locale's separator.
            if (i > 0 && (n - i) % 3 == 0) grouped += sep;
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    QString text = intPart;
    if (!frac.isEmpty()) text += loc.decimalPoint() + frac;
    // A negative or zero section supplies its own sign through its literals.
    const bool showMinus = value < 0 && !negativeSection && !isZero;
    return sec.prefix + (showMinus ? QStringLiteral("-") : QString()) + text + sec.suffix;
}

QString ZFloatToStr(double value)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Up to 15 significant digits in 'g' form, with group separators turned off above.
    return loc.toString(value, 'g', 15);
}

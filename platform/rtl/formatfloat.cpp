/*
 * Formats a double through a section format. ExactDecimal builds the exact decimal digits of the
 * double with TBigDecimal. FormatFloat rounds them to 18 significant digits and picks the
 * positive, negative or zero section by the sign and by whether the section's decimals leave
 * anything; Scan reads that section's placeholders into a TLayout. Split cuts the digits into
 * integer and fraction parts, and one pass over the section writes them together with its literal
 * text. An empty format, or more than 18 integer digits, goes to GeneralFormat instead.
 */
#include "platform/rtl/formatfloat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace rtl {

namespace {
// Little-endian base-1e9 big integer, just enough to write m x 2^e or m x 5^k in decimal.
class TBigDecimal {
public:
    explicit TBigDecimal(std::uint64_t v)
    {
        FLimbs.reserve(8);
        do {
            FLimbs.push_back(static_cast<std::uint32_t>(v % kBase));
            v /= kBase;
        } while (v != 0);
    }
    // A limb below 1e9 times a 32-bit factor, plus the carry, stays below 2^64, so no step
    // overflows; any carry left past the top limb becomes new limbs.
    void Multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (auto& limb : FLimbs) {
            const std::uint64_t p = std::uint64_t(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(p % kBase);
            carry = p / kBase;
        }
        while (carry != 0) {
            FLimbs.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }
    // The top limb is written without leading zeros and each lower limb as exactly nine digits:
    // limbs {5, 12} give "12" then "000000005", that is "12000000005".
    std::string Digits() const
    {
        std::string s = std::to_string(FLimbs.back());
        const std::size_t head = s.size();
        s.resize(head + 9 * (FLimbs.size() - 1));
        char* out = s.data() + head;
        for (std::size_t i = FLimbs.size() - 1; i-- > 0; out += 9) {
            std::uint32_t limb = FLimbs[i];
            for (int d = 8; d >= 0; --d) {
                out[d] = static_cast<char>('0' + limb % 10);
                limb /= 10;
            }
        }
        return s;
    }

private:
    static constexpr std::uint64_t kBase = 1000000000u;
    std::vector<std::uint32_t> FLimbs;
};

}  // namespace

static void StripTrailingZeros(std::string& s)
{
    while (!s.empty() && s.back() == '0')
        s.pop_back();
}

// Keeps the first `keep` digits of d, rounding half away from zero on the next digit.
// keep may be 0 or negative (everything goes; a 5 right at the cut still rounds up).
static void RoundDigits(TExactDecimal& d, int keep)
{
    if (static_cast<int>(d.Digits.size()) <= keep)
        return;
    if (keep < 0) {
        d.Digits.clear();
        d.IntLen = 0;
        return;
    }
    const bool up = d.Digits[static_cast<std::size_t>(keep)] >= '5';
    d.Digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        // A carry through nines turns them to zeros, and past the first digit it adds a leading 1
        // and one integer place: "995" with IntLen 1 (9.95) kept to 2 digits becomes "1" with
        // IntLen 2, that is 10.
        while (i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9') {
            d.Digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.Digits[static_cast<std::size_t>(i)];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.IntLen;
        }
    }
    StripTrailingZeros(d.Digits);
    // Nothing left means zero, for example "4" with IntLen -2 (0.004) kept to 0 digits; IntLen is
    // reset so that zero has one form.
    if (d.Digits.empty())
        d.IntLen = 0;
}

TExactDecimal ExactDecimal(double value)
{
    TExactDecimal r;
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    r.Negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent;
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= std::uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    if (mantissa == 0 || biased == 0x7FF)
        return r;  // zero; infinities and NaN are the caller's business
    // Dropping trailing zero bits keeps the later multiplications few; 10.0 ends as mantissa 5
    // with exponent 1.
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++exponent;
    }
    TBigDecimal big(mantissa);
    if (exponent >= 0) {
        int e = exponent;
        // The power of two is applied 29 bits at a time so that each factor fits the 32-bit
        // Multiply; 10.0 gives "10" with IntLen 2, later stripped to "1".
        for (; e >= 29; e -= 29)
            big.Multiply(1u << 29);
        if (e > 0)
            big.Multiply(1u << e);
        r.Digits = big.Digits();
        r.IntLen = static_cast<int>(r.Digits.size());
    } else {
        // m x 2^-k = m x 5^k / 10^k
        int k = -exponent;
        // 5^13 is the largest power of five below 2^32, so 5^k is applied in such steps and then
        // as one factor 5^(k mod 13).
        for (int i = k; i >= 13; i -= 13)
            big.Multiply(1220703125u);  // 5^13
        std::uint32_t rest = 1;
        for (int i = 0; i < k % 13; ++i)
            rest *= 5;
        big.Multiply(rest);
        r.Digits = big.Digits();
        // Dividing by 10^k moves the point k places left, so IntLen may be zero or negative:
        // 0.0625 is 1 x 2^-4, which gives 625 with IntLen 3 - 4 = -1.
        r.IntLen = static_cast<int>(r.Digits.size()) - k;
    }
    StripTrailingZeros(r.Digits);
    return r;
}

}  // namespace rtl

namespace {

using rtl::TExactDecimal;
using rtl::RoundDigits;
using rtl::StripTrailingZeros;

constexpr int kPrecision = 18;  // significant digits the platform formats a value with

struct TSection {
    int Begin = 0;
    int End = 0;  // exclusive
    bool Empty() const { return End <= Begin; }
};

// Splits the format into its sections; ';' inside quotes belongs to the text.
std::vector<TSection> Sections(const QString& f)
{
    std::vector<TSection> out;
    int begin = 0;
    QChar quote;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out.push_back({begin, i});
            begin = i + 1;
        }
    }
    out.push_back({begin, static_cast<int>(f.size())});
    if (out.size() > 3)
        out.resize(3);  // a fourth section is never read
    return out;
}

// For "#,##0.00#" the layout has 7 placeholders, DecimalIndex 4, FirstZero 3 and LastZero 6: at
// most 3 and at least 2 decimals, and at least one integer digit.
struct TLayout {
    int DigitCount = 0;
    int DecimalIndex = -1;  // placeholders before the decimal point
    int FirstZero = -1;     // index of the first '0' placeholder
    int LastZero = 0;       // 1 + index of the last '0' placeholder
    bool ThousandSep = false;
    bool HasDecimalPoint = false;

    int IntPlaceholders() const { return DecimalIndex; }
    int MaxDecimals() const { return DigitCount - DecimalIndex; }
    int MinDecimals() const { return std::max(0, LastZero - DecimalIndex); }
    int MinIntDigits() const { return FirstZero < 0 ? 0 : std::max(0, DecimalIndex - FirstZero); }
};

TLayout Scan(const QString& f, TSection s)
{
    TLayout l;
    QChar quote;
    for (int i = s.Begin; i < s.End; ++i) {
        const QChar c = f[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            if (c == u'0') {
                if (l.FirstZero < 0)
                    l.FirstZero = l.DigitCount;
                l.LastZero = l.DigitCount + 1;
            }
            ++l.DigitCount;
        } else if (c == u'.') {
            if (l.DecimalIndex < 0) {
                l.DecimalIndex = l.DigitCount;
                l.HasDecimalPoint = true;
            }
        } else if (c == u',') {
            l.ThousandSep = true;
        }
    }
    if (l.DecimalIndex < 0)
        l.DecimalIndex = l.DigitCount;
    return l;
}

// Digits of the absolute value cut to `decimals`: integer part (no leading zeros, may be
// empty) and exactly `decimals` fraction digits.
void Split(const TExactDecimal& d, int decimals, std::string& intPart, std::string& frac)
{
    intPart.clear();
    frac.clear();
    if (d.Digits.empty()) {
        frac.assign(static_cast<std::size_t>(decimals), '0');
        return;
    }
    const int n = static_cast<int>(d.Digits.size());
    // Examples: "125" with IntLen 1 and 3 decimals gives "1" and "250"; "5" with IntLen 3 gives
    // "500" and no fraction; "625" with IntLen -1 gives the fraction "0625".
    if (d.IntLen > 0) {
        intPart = d.Digits.substr(0, static_cast<std::size_t>(std::min(n, d.IntLen)));
        intPart.append(static_cast<std::size_t>(std::max(0, d.IntLen - n)), '0');
        if (n > d.IntLen)
            frac = d.Digits.substr(static_cast<std::size_t>(d.IntLen));
    } else {
        frac.assign(static_cast<std::size_t>(-d.IntLen), '0');
        frac += d.Digits;
    }
    frac.resize(static_cast<std::size_t>(decimals), '0');
}


QString Latin(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// The general form of an empty format: 15 significant digits, no trailing zeros,
// scientific ("1,5E20") for very large or very small values.
QString GeneralFormat(TExactDecimal d, const QString& decSep)
{
    // Rounding can add an integer place: a value with fifteen 9s before the point and a 9 after it
    // becomes "1" with IntLen 16 and is written 1E15.
    RoundDigits(d, 15);
    if (d.Digits.empty())
        return QStringLiteral("0");
    QString out;
    if (d.Negative)
        out += u'-';
    const int n = static_cast<int>(d.Digits.size());
    // IntLen below -4 means the value is under 0.00001. The exponent is IntLen - 1 because Digits
    // reads as 0.d x 10^IntLen, so "15" with IntLen -6 gives 1.5E-7.
    if (d.IntLen > 15 || d.IntLen < -4) {
        out += QChar::fromLatin1(d.Digits[0]);
        if (n > 1) {
            out += decSep;
            out += Latin(d.Digits.substr(1));
        }
        out += u'E';
        out += QString::number(d.IntLen - 1);
        return out;
    }
    std::string ip, fr;
    // n - IntLen is exactly the number of fraction digits: 12.5 ("125", IntLen 2) gives "12" and
    // "5".
    Split(d, std::max(0, n - d.IntLen), ip, fr);
    StripTrailingZeros(fr);
    out += ip.empty() ? QStringLiteral("0") : Latin(ip);
    if (!fr.empty()) {
        out += decSep;
        out += Latin(fr);
    }
    return out;
}

}  // namespace

QString FormatFloat(const QString& format, double value, const QString& decSep, const QString& thousandSep)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    TExactDecimal exact = rtl::ExactDecimal(value);
    RoundDigits(exact, kPrecision);
    // Beyond 18 integer digits the format is ignored: 1E20 through "0.00" still gives 1E20.
    if (format.isEmpty() || exact.IntLen > kPrecision)
        return GeneralFormat(exact, decSep);

    const std::vector<TSection> sections = Sections(format);
    auto sectionOr0 = [&](std::size_t i) {
        return (i < sections.size() && !sections[i].Empty()) ? sections[i] : sections[0];
    };

    // The sign decides the section; a value that the section's decimals turn into zero is
    // written through the zero section (or the positive one) without a sign.
    bool negative = exact.Negative && !exact.Digits.empty();
    TSection section = negative ? sectionOr0(1) : (exact.Digits.empty() ? sectionOr0(2) : sections[0]);
    TLayout layout = Scan(format, section);
    TExactDecimal rounded = exact;
    // keep is IntLen plus the section's decimals: 0.004 through "0.00" keeps 0 digits, the 4
    // rounds down, and the value then counts as zero.
    RoundDigits(rounded, rounded.IntLen + layout.MaxDecimals());
    if (rounded.Digits.empty() && !exact.Digits.empty()) {
        negative = false;
        section = sectionOr0(2);
        // The zero section is scanned again and the value is replaced by a plain zero, so -0.004
        // through "0.00" is written 0.00 with no sign.
        layout = Scan(format, section);
        rounded = TExactDecimal{};
    }
    // With its own negative section, the sign comes only from that section's text: -1.5 through
    // "0.00;(0.00)" gives (1.50).
    const bool autoSign = negative && (sections.size() < 2 || sections[1].Empty());

    std::string intDigits, frac;
    Split(rounded, layout.MaxDecimals(), intDigits, frac);
    if (intDigits.empty() && layout.MinIntDigits() > 0)
        intDigits.push_back('0');  // (assigning "0" trips GCC 12's false -Wrestrict)
    if (static_cast<int>(intDigits.size()) < layout.MinIntDigits())
        intDigits.insert(0, static_cast<std::size_t>(layout.MinIntDigits()) - intDigits.size(), '0');
    // Trailing zeros past the last '0' placeholder are dropped: 1.5 through "0.0#" gives 1.5, and
    // 1 gives 1.0.
    while (static_cast<int>(frac.size()) > layout.MinDecimals() && frac.back() == '0')
        frac.pop_back();

    const int L = static_cast<int>(intDigits.size());
    const int intSlots = layout.IntPlaceholders();
    QString out;
    out.reserve(format.size() + L + 8);
    bool started = false;
    bool decimalWritten = false;
    int slot = 0;

    auto putInt = [&](int p) {
        out += QChar::fromLatin1(intDigits[static_cast<std::size_t>(p)]);
        const int left = L - 1 - p;
        if (layout.ThousandSep && left > 0 && left % 3 == 0)
            out += thousandSep;
    };
    // Before the first digit: the sign, then the integer digits that have no place of
    // their own in the format (1234567 through "#,##0" still shows every digit).
    auto start = [&] {
        if (started)
            return;
        started = true;
        if (autoSign)
            out += u'-';
        for (int p = 0; p < L - intSlots; ++p)
            putInt(p);
    };

    QChar quote;
    for (int i = section.Begin; i < section.End; ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        switch (c.unicode()) {
        case u'"':
        case u'\'':
            quote = c;
            break;
        case u'0':
        case u'#':
            start();
            if (slot < intSlots) {
                // Slots are aligned to the integer digits from the right; a slot with p < 0 lies
                // to the left of the value's digits and writes nothing.
                const int p = slot - intSlots + L;
                if (p >= 0)
                    putInt(p);
            } else {
                const int j = slot - intSlots;
                if (j < static_cast<int>(frac.size())) {
                    // The separator is written only before the first fraction digit, so 2 through
                    // "0.##" gives 2 with no separator.
                    if (!decimalWritten) {
                        out += decSep;
                        decimalWritten = true;
                    }
                    out += QChar::fromLatin1(frac[static_cast<std::size_t>(j)]);
                }
            }
            ++slot;
            break;
        case u'.':
            if (slot == intSlots)
                start();
            break;
        case u',':
            break;
        default:
            out += c;
            break;
        }
    }
    // A section with no placeholder and no point never calls start, so it writes only its text and
    // no sign.
    return out;
}

QString FormatFloat(const QString& format, double value, const QLocale& locale)
{
    return FormatFloat(format, value, locale.decimalPoint(), locale.groupSeparator());
}

QString FormatFloat(const QString& format, double value)
{
    return FormatFloat(format, value, QLocale());
}

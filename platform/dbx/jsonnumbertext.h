#pragma once
// Numbers of JSON text read by our own conversion. The parser hands over a number's text
// (kParseNumbersAsStringsFlag) and this turns it into the document's value with
// from_chars, correctly rounded: RapidJSON 1.1.0's own exact conversion reads outside its
// buffers for numbers of many digits, and text from the network may hold such numbers.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>

namespace dbx::json {

// Whether the decimal exponent of the number's leading digit is positive: a number out of
// the double's range is then too big, else too small (it reads as zero).
inline bool LeadingExponentPositive(const char* p, const char* end)
{
    long long lead = 0;
    bool found = false;
    long long intDigits = 0;
    const char* q = p;
    for (; q < end && *q >= '0' && *q <= '9'; ++q, ++intDigits)
        if (!found && *q != '0') {
            found = true;
            lead = -intDigits;
        }
    if (found) lead += intDigits - 1;
    if (q < end && *q == '.') {
        long long j = 0;
        for (++q; q < end && *q >= '0' && *q <= '9'; ++q, ++j)
            if (!found && *q != '0') {
                found = true;
                lead = -(j + 1);
            }
    }
    long long exp = 0;
    if (q < end && (*q == 'e' || *q == 'E')) {
        ++q;
        const bool minus = q < end && *q == '-';
        if (q < end && (*q == '-' || *q == '+')) ++q;
        for (; q < end; ++q) exp = std::min<long long>(exp * 10 + (*q - '0'), 1000000000LL);  // saturates
        if (minus) exp = -exp;
    }
    return lead + exp > 0;
}

// `str` has the grammar of a JSON number, or is NaN, Infinity or -Infinity. Integers that
// fit become Int64/Uint64 events of `sink` (a rapidjson::Document or handler), everything
// else a Double. Returns false, with tooBig set, for a number beyond the double's range.
template <class Sink>
bool ReadNumberText(const char* str, std::size_t length, Sink& sink, bool& tooBig)
{
    const char* end = str + length;
    const bool integral =
        std::find_if(str, end, [](char c) { return c == '.' || c == 'e' || c == 'E' || c == 'N' || c == 'I'; }) == end;
    if (integral) {
        long long i = 0;
        if (auto r = std::from_chars(str, end, i); r.ec == std::errc() && r.ptr == end) return sink.Int64(i);
        unsigned long long u = 0;
        if (auto r = std::from_chars(str, end, u); r.ec == std::errc() && r.ptr == end) return sink.Uint64(u);
    }
    const bool negative = *str == '-';
    const char* body = negative ? str + 1 : str;
    double d = 0;
    const auto r = std::from_chars(body, end, d);
    if (r.ec == std::errc() && r.ptr == end) return sink.Double(negative ? -d : d);
    if (r.ec == std::errc::result_out_of_range && r.ptr == end && !LeadingExponentPositive(body, end))
        return sink.Double(negative ? -0.0 : 0.0);  // below the smallest double
    tooBig = true;
    return false;
}

}  // namespace dbx::json

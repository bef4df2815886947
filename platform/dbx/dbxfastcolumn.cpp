#include "platform/dbx/dbxfastcolumn.h"

#include "platform/dbx/jsonnumbertext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace dbx::wire {
namespace {

// The common case of a detached column, read in one pass from its text straight into
// column storage: plain numbers, texts, true/false and nulls, each of the column's kind,
// without a parser's events or a QString per cell. It only takes what the general reader
// (TColumnSink, dbxtableread.cpp) takes the same way for certain; on anything else
// (another kind, NaN or Infinity, a long number or exponent, a surrogate escape, a control
// character, a wrong count, broken text) it gives up and the column is read again by the
// general reader, which yields the values or the error exactly as it always has.
class TFastColumnReader {
public:
    TFastColumnReader(const char* text, size_t length, TFieldType type, size_t rows, TDBXTable::TColumnData& out)
        : P(text), End(text + length), Type(type), Rows(rows), D(out)
    {
    }

    static bool Handles(TFieldType t) { return t != TFieldType::Blob; }

    bool Read()
    {
        // The stores are not filled beforehand: every row is written once, as a value or
        // as a null, before the column is taken (a column given up on is dropped whole).
        D.Null.resize(Rows);
        switch (Type) {
        case TFieldType::Integer:
        case TFieldType::LargeInt:
        case TFieldType::Boolean: D.Ints.resize(Rows); break;
        case TFieldType::Float:
        case TFieldType::Currency:
        case TFieldType::DateTime: D.Reals.resize(Rows); break;
        case TFieldType::String:
        case TFieldType::Memo:
            D.TextStart.resize(Rows + 1);
            // Every value takes at least three bytes that are not text (two quotes and a
            // comma, or a null) and escapes never grow, so a column of Rows values has room
            // enough here; for texts without escapes it is the very size they take. A
            // column with fewer values than stated may not fit: it is refused as it would
            // be anyway.
            D.Text.resize(size_t(End - P) > 3 * Rows ? size_t(End - P) - 3 * Rows + 2 : size_t(End - P));
            Out = OutBase = D.Text.data();
            OutEnd = OutBase + D.Text.size();
            break;
        case TFieldType::Blob: return false;
        }
        Ws();
        if (P == End || *P != '[') return false;
        ++P;
        Ws();
        size_t row = 0;
        if (P < End && *P == ']') {
            ++P;
        } else {
            bool ok = false;
            switch (Type) {
            case TFieldType::Integer:
            case TFieldType::LargeInt: ok = Values<kInts>(row); break;
            case TFieldType::Float:
            case TFieldType::Currency:
            case TFieldType::DateTime: ok = Values<kReals>(row); break;
            case TFieldType::String:
            case TFieldType::Memo: ok = Values<kTexts>(row); break;
            default: ok = Values<kOther>(row); break;
            }
            if (!ok) return false;
        }
        if (row != Rows || P != End) return false;
        if (!D.TextStart.empty()) {
            if (size_t(Out - OutBase) > 0x7fffffffu) return false;  // beyond what a pool's offsets address
            D.TextStart[Rows] = quint32(Out - OutBase);
            D.Text.resize(size_t(Out - OutBase));
            // Escapes left room unused: give it back when that is worth a copy.
            if (D.Text.capacity() - D.Text.size() > D.Text.size() / 4) D.Text.shrink_to_fit();
        }
        return true;
    }

private:
    enum TKind { kInts, kReals, kTexts, kOther };

    // The values of a column up to its closing bracket. A value in the plainest form (a
    // short number or a text without escapes, followed by a comma or the bracket) is
    // taken by a short cut on whole words of the text; anything else, and the last bytes
    // of the column, by the value readers below, so that both take exactly the same.
    // The short cuts work on local copies of the cursors: a store of a byte (a null
    // flag, a text's bytes) may alias anything, so members would be read again after
    // every one.
    template <TKind K>
    bool Values(size_t& row)
    {
        const char* p = P;
        char* out = Out;
        const char* const end = End;
        char* const outEnd = OutEnd;
        char* const outBase = OutBase;
        quint8* const nulls = D.Null.data();
        qint64* const ints = D.Ints.data();
        double* const reals = D.Reals.data();
        quint32* const starts = D.TextStart.data();
        const size_t rows = Rows;
        size_t r = row;
        bool ok = false;
        // A short-cut number with a fraction is its digits first, divided by the power of
        // ten of its fraction's length in a second pass: divisions in a row of their own
        // overlap, each in the midst of the reading held it up.
        std::vector<quint8> fractions(K == kReals ? rows : 0);
        const char* indexFrom = p;  // where the comma index may be tried (again)
        for (;;) {
            if (r >= rows) {
                P = p;
                Out = out;
                break;
            }
#ifdef __SSE2__
            if constexpr (K == kInts || K == kReals) {
                if (p >= indexFrom && end - p >= kIndexRoom) {
                    if (!IndexedNumbers<K>(p, r, indexFrom, nulls, ints, reals, fractions.data())) {
                        P = p;
                        break;
                    }
                    continue;
                }
            }
            if constexpr (K == kTexts) {
                if (p >= indexFrom && end - p >= kIndexRoom) {
                    IndexedTexts(p, out, r, indexFrom, nulls, starts);
                    continue;
                }
            }
#endif
            if constexpr (K == kTexts) starts[r] = quint32(out - outBase);
            if (end - p >= kQuickRoom) {
                bool quick = false;
                if constexpr (K == kInts) quick = QuickInteger(p, ints[r]);
                else if constexpr (K == kReals) quick = QuickReal(p, reals[r], fractions[r]);
                else if constexpr (K == kTexts) quick = QuickText(p, out, end, outEnd);
                if (quick) {
                    // Followed by ',' or ']' for certain.
                    nulls[r++] = 0;
                    if (*p++ == ']') {
                        P = p;
                        Out = out;
                        ok = true;
                        break;
                    }
                    if (static_cast<unsigned char>(*p) <= ' ') {
                        P = p;
                        Ws();
                        p = P;
                    }
                    continue;
                }
            }
            P = p;
            Out = out;
            if (P == End || !Value(r)) break;
            ++r;
            Ws();
            if (P == End) break;
            if (*P == ',') {
                ++P;
                Ws();
                p = P;
                out = Out;
                continue;
            }
            if (*P == ']') {
                ++P;
                ok = true;
            }
            break;
        }
        if constexpr (K == kReals) {
            if (ok)
                for (size_t k = 0; k < rows; ++k)
                    if (fractions[k]) reals[k] /= kPow10[fractions[k]];
        }
        row = r;
        return ok;
    }

    // What the short cuts may read ahead of a value: two words and a text's first block.
    static constexpr ptrdiff_t kQuickRoom = 40;
    // What the comma index needs ahead of a block: the block and the words of a value
    // that ends at its last byte.
    static constexpr ptrdiff_t kIndexRoom = 64 + 24;

#ifdef __SSE2__
    // A column of numbers read value by value waits, for each value, on the end of the one
    // before. Where a stretch of its text holds nothing but digits, '.', '-', commas and
    // the letters of null, the commas are found 64 bytes at a time, so that every value's
    // bounds are known beforehand and the readings of several values overlap. Each value
    // is taken in the short cuts' plainest form or by the value reader, and must end at
    // its comma; otherwise the column is given up (false), as it would be read by one.
    // Stops at a byte of any other kind (`from` then lies past it: the caller reads on
    // value by value up to there), at a full column or near the column's end; p stays at
    // the start of a value, rows read counted in r.
    template <TKind K>
    bool IndexedNumbers(const char*& p, size_t& r, const char*& from, quint8* nulls, qint64* ints, double* reals,
                        quint8* fractions)
    {
        const __m128i first = _mm_set1_epi8(0x2C), span = _mm_set1_epi8(0x39 - 0x2C);
        const __m128i slash = _mm_set1_epi8('/'), comma = _mm_set1_epi8(',');
        const __m128i n = _mm_set1_epi8('n'), u = _mm_set1_epi8('u'), l = _mm_set1_epi8('l');
        const char* s = p;  // the value under way
        const char* b = p;
        while (End - b >= kIndexRoom) {
            // A block of 32 one-digit values (flags and states, mostly) that starts with
            // the first of them is read at once.
            if (s == b && Rows - r >= 32 && OneDigitValues(b)) {
                for (int k = 0; k < 32; ++k) {
                    const int digit = b[2 * k] - '0';
                    if constexpr (K == kInts) {
                        ints[r + size_t(k)] = digit;
                    } else {
                        reals[r + size_t(k)] = double(digit);
                        fractions[r + size_t(k)] = 0;
                    }
                }
                std::memset(nulls + r, 0, 32);
                r += 32;
                s = b += 64;
                continue;
            }
            quint64 commas = 0, other = 0;
            for (int k = 0; k < 4; ++k) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * k));
                const __m128i d = _mm_sub_epi8(x, first);
                // ',' '-' '.' and the digits are 0x2C..0x39, '/' among them is not a number's.
                __m128i ok = _mm_andnot_si128(_mm_cmpeq_epi8(x, slash), _mm_cmpeq_epi8(_mm_min_epu8(d, span), d));
                ok = _mm_or_si128(ok, _mm_or_si128(_mm_cmpeq_epi8(x, n), _mm_or_si128(_mm_cmpeq_epi8(x, u), _mm_cmpeq_epi8(x, l))));
                other |= quint64(unsigned(_mm_movemask_epi8(ok)) ^ 0xFFFFu) << (16 * k);
                commas |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, comma)))) << (16 * k);
            }
            if (other) commas &= (other & (0 - other)) - 1;  // the commas before that byte
            for (; commas; commas &= commas - 1) {
                if (r >= Rows) {
                    p = s;
                    return true;
                }
                const char* e = b + __builtin_ctzll(commas);
                if (!IndexedValue<K>(s, e, r, nulls, ints, reals, fractions)) return false;
                ++r;
                s = e + 1;
            }
            if (other) {
                from = b + __builtin_ctzll(other) + 1;
                break;
            }
            b += 64;
        }
        // Near the end (or a value longer than the room left): value by value from here.
        if (End - b < kIndexRoom) from = End;
        // The next value, past the spaces that may come before it.
        P = s;
        Ws();
        p = P;
        return true;
    }

    // Whether the 64 bytes at b are 32 values of one digit each, each followed by a comma.
    static bool OneDigitValues(const char* b)
    {
        const __m128i zero = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), comma = _mm_set1_epi8(',');
        quint64 digits = 0, commas = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * k));
            const __m128i d = _mm_sub_epi8(x, zero);
            digits |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, nine), d)))) << (16 * k);
            commas |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, comma)))) << (16 * k);
        }
        return digits == 0x5555555555555555ull && commas == 0xAAAAAAAAAAAAAAAAull;
    }

    // The texts of a column by the same index: its quotes, found 64 bytes at a time, give
    // each text's bounds, so that copying one need not wait on finding the end of the one
    // before. Takes texts without escapes or control characters and nulls, each followed
    // by a bare comma; stops at anything else (`from` past the byte that stopped it, where
    // that byte is one of a text's), at a full column, where the room for texts runs
    // short, or near the column's end, with p at the start of a value.
    void IndexedTexts(const char*& p, char*& out, size_t& r, const char*& from, quint8* nulls, quint32* starts)
    {
        const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), control = _mm_set1_epi8(0x1f);
        const char* s = p;           // where the next value starts, outside a text
        const char* open = nullptr;  // the opening quote of the text under way
        const char* b = p;
        char* o = out;
        size_t row = r;
        const char* stop = nullptr;
        const char* next = nullptr;  // where the index may be tried again
        while (!stop && End - b >= kIndexRoom) {
            quint64 quotes = 0, other = 0;
            for (int k = 0; k < 4; ++k) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * k));
                quotes |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, quote)))) << (16 * k);
                other |= quint64(unsigned(_mm_movemask_epi8(_mm_or_si128(
                             _mm_cmpeq_epi8(x, backslash), _mm_cmpeq_epi8(_mm_min_epu8(x, control), x)))))
                         << (16 * k);
            }
            if (other) quotes &= (other & (0 - other)) - 1;  // the quotes before that byte
            const char* const blockEnd = b + 64;
            for (;;) {
                if (!open) {
                    if (s >= blockEnd) break;
                    if (row >= Rows) {
                        stop = s;
                        break;
                    }
                    if (*s == '"' && quotes && b + __builtin_ctzll(quotes) == s) {
                        open = s;
                        quotes &= quotes - 1;
                        continue;
                    }
                    if (std::memcmp(s, "null,", 5) == 0) {
                        starts[row] = quint32(o - OutBase);
                        nulls[row++] = 1;
                        s += 5;
                        continue;
                    }
                    stop = s;
                    next = s + 1;
                    break;
                }
                if (!quotes) break;  // the text goes on in the next block
                const char* c = b + __builtin_ctzll(quotes);
                quotes &= quotes - 1;
                const ptrdiff_t n = c - open - 1;
                if (c[1] != ',' || OutEnd - o < n + 16) {  // the last value, spaces after it, or no room
                    stop = open;
                    next = c + 1;
                    break;
                }
                starts[row] = quint32(o - OutBase);
                for (ptrdiff_t k = 0; k < n; k += 16)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(open + 1 + k)));
                o += n;
                nulls[row++] = 0;
                open = nullptr;
                s = c + 2;
            }
            if (!stop && other) {
                // A text with an escape or a control character, or such a byte between
                // values: value by value from the value that holds it.
                stop = open ? open : s;
                next = b + __builtin_ctzll(other) + 1;
            }
            b += 64;
        }
        if (!stop) {
            stop = open ? open : s;
            next = End;
        }
        from = std::max(next, stop + 1);
        out = o;
        r = row;
        P = stop;
        Ws();
        p = P;
    }

    // One value that runs from s to the comma at e.
    template <TKind K>
    bool IndexedValue(const char* s, const char* e, size_t r, quint8* nulls, qint64* ints, double* reals,
                      quint8* fractions)
    {
        const bool negative = *s == '-';
        const char* q = s + negative;
        quint64 v;
        if constexpr (K == kReals) {
            // A number of at most eight bytes with a point in it (a price, mostly): the
            // point is taken out of its word and the digits on both sides read at once.
            const ptrdiff_t length = e - q;
            if (length >= 3 && length <= 8) {
                quint64 x;
                std::memcpy(&x, q, 8);
                const quint64 t = x ^ 0x2E2E2E2E2E2E2E2Eull;
                const quint64 points = (t - 0x0101010101010101ull) & ~t & 0x8080808080808080ull;
                const int d = points ? __builtin_ctzll(points) >> 3 : 8;  // the first '.'
                if (d >= 1 && d <= length - 2 && (d == 1 || *q != '0')) {
                    const quint64 before = (quint64(1) << (8 * d)) - 1;
                    const int n = int(length) - 1;
                    if (LeadingDigitsOf((x & before) | ((x >> 8) & ~before), v) >= n) {
                        const double m = double(DigitsValue(v, n));
                        reals[r] = negative ? -m : m;
                        fractions[r] = quint8(n - d);
                        nulls[r] = 0;
                        return true;
                    }
                }
            }
        }
        const int n = LeadingDigits(q, v);
        if (n >= 1 && n <= 7 && (n == 1 || *q != '0')) {
            if (q + n == e) {
                const quint64 m = DigitsValue(v, n);
                if constexpr (K == kInts) {
                    ints[r] = negative ? -qint64(m) : qint64(m);
                } else {
                    reals[r] = negative ? -double(m) : double(m);
                    fractions[r] = 0;
                }
                nulls[r] = 0;
                return true;
            }
            if constexpr (K == kReals) {
                if (q[n] == '.') {
                    quint64 w;
                    const int f = LeadingDigits(q + n + 1, w);
                    if (f >= 1 && f <= 7 && q + n + 1 + f == e) {
                        const double m = double(DigitsValue(v, n) * kPow10Int[f] + DigitsValue(w, f));
                        reals[r] = negative ? -m : m;
                        fractions[r] = quint8(f);
                        nulls[r] = 0;
                        return true;
                    }
                }
            }
        }
        P = s;
        return Value(r) && P == e;
    }
#endif

    // The powers of ten that a double holds exactly, and those of eight digits' reach.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static constexpr quint64 kPow10Int[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

    static bool Separator(char c) { return c == ',' || c == ']'; }

    // The count of leading digits of the word at q (0..8) and their values, byte-wise.
    static int LeadingDigits(const char* q, quint64& v)
    {
        quint64 x;
        std::memcpy(&x, q, 8);
        return LeadingDigitsOf(x, v);
    }

    static int LeadingDigitsOf(quint64 x, quint64& v)
    {
        v = x - 0x3030303030303030ull;
        const quint64 other = (v | (v + 0x7676767676767676ull)) & 0x8080808080808080ull;
        return other ? __builtin_ctzll(other) >> 3 : 8;
    }

    // The number of the first n (1..8) digit values of v, the first digit lowest.
    static quint64 DigitsValue(quint64 v, int n)
    {
        quint64 y = v << (8 * (8 - n));
        y = (y * 10) + (y >> 8);
        return (((y & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
                (((y >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
               32;
    }

    // An integer of at most seven digits (always within 32 bits) at p: its value, and p
    // to the separator after it. False, and nothing changed, for any other text.
    static bool QuickInteger(const char*& p, qint64& value)
    {
        const bool negative = *p == '-';
        const char* q = p + negative;
        quint64 v;
        const int n = LeadingDigits(q, v);
        if (n == 0 || n == 8 || !Separator(q[n]) || (n > 1 && *q == '0')) return false;
        const qint64 m = qint64(DigitsValue(v, n));
        value = negative ? -m : m;
        p = q + n;
        return true;
    }

    // A number of at most seven digits before and seven after its point, without an
    // exponent: a mantissa and a scale that a double holds exactly, so one correctly
    // rounded division, as in Number below. Gives the signed mantissa and the count of
    // the fraction's digits, by whose power of ten the caller divides it.
    static bool QuickReal(const char*& p, double& value, quint8& fractionDigits)
    {
        const bool negative = *p == '-';
        const char* q = p + negative;
        quint64 v;
        const int n = LeadingDigits(q, v);
        if (n == 0 || n == 8 || (n > 1 && *q == '0')) return false;
        quint64 mantissa = DigitsValue(v, n);
        q += n;
        int fraction = 0;
        if (*q == '.') {
            ++q;
            fraction = LeadingDigits(q, v);
            if (fraction == 0 || fraction == 8) return false;
            mantissa = mantissa * kPow10Int[fraction] + DigitsValue(v, fraction);
            q += fraction;
        }
        if (!Separator(*q)) return false;
        const double d = double(mantissa);
        value = negative ? -d : d;
        fractionDigits = quint8(fraction);
        p = q;
        return true;
    }

    // A text without escapes at p: copied to `out` sixteen bytes at a time, the last
    // block whole (what it holds beyond the text's end is written over by the next text
    // or cut off at the end), and only where the column's text and the room for texts
    // both take a whole block and what follows it. p to the separator after the text.
    static bool QuickText(const char*& p, char*& out, const char* end, char* outEnd)
    {
#ifdef __SSE2__
        if (*p != '"') return false;
        const char* q = p + 1;
        char* o = out;
        for (;;) {
            if (end - q < 18 || outEnd - o < 16) return false;
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            const int quotes = _mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('"')));
            const int others = _mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi8(x, _mm_set1_epi8('\\')), _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(0x1f)), x)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), x);
            if (const int mask = quotes | others) {
                const int k = __builtin_ctz(unsigned(mask));
                if (!(quotes >> k & 1) || !Separator(q[k + 1])) return false;
                out = o + k;
                p = q + k + 1;
                return true;
            }
            q += 16;
            o += 16;
        }
#else
        (void)p, (void)out, (void)end, (void)outEnd;
        return false;
#endif
    }

    const char* P;
    const char* const End;
    const TFieldType Type;
    const size_t Rows;
    TDBXTable::TColumnData& D;
    // Where the texts of a text column are written.
    char* OutBase = nullptr;
    char* Out = nullptr;
    char* OutEnd = nullptr;

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Reads the digits at q, adding them to `m` while `count` stays within 19 (beyond
    // that `m` is of no use and only the end is found). Eight bytes at a time where eight
    // remain: the end of a number is found without a branch per digit.
    const char* Digits(const char* q, quint64& m, int& count) const
    {
        while (End - q >= 8) {
            quint64 v;
            const int n = LeadingDigits(q, v);
            if (n > 0) {
                if (count + n <= 19) m = m * kPow10Int[n] + DigitsValue(v, n);
                count += n;
                q += n;
            }
            if (n < 8) return q;
        }
        for (; q < End && Digit(*q); ++q)
            if (++count <= 19) m = m * 10 + quint64(*q - '0');
        return q;
    }

    void Ws()
    {
        while (P < End && static_cast<unsigned char>(*P) <= ' ' &&
               (*P == ' ' || *P == '\n' || *P == '\r' || *P == '\t'))
            ++P;
    }

    bool Literal(const char* word, size_t n)
    {
        if (size_t(End - P) < n || std::memcmp(P, word, n) != 0) return false;
        P += n;
        return true;
    }

    bool Value(size_t row)
    {
        switch (*P) {
        case 'n':
            if (!Literal("null", 4)) return false;
            D.Null[row] = 1;
            if (!D.Ints.empty()) D.Ints[row] = 0;
            if (!D.Reals.empty()) D.Reals[row] = 0;
            return true;
        case 't':
        case 'f': {
            if (Type != TFieldType::Boolean) return false;
            const bool b = *P == 't';
            if (!(b ? Literal("true", 4) : Literal("false", 5))) return false;
            D.Ints[row] = b ? 1 : 0;
            D.Null[row] = 0;
            return true;
        }
        case '"':
            if (Type != TFieldType::String && Type != TFieldType::Memo) return false;
            return Text(row);
        default: return Number(row);
        }
    }

    bool Number(size_t row)
    {
        // The grammar of a JSON number, as the general reader takes it.
        const char* s = P;
        const char* q = P;
        const bool negative = q < End && *q == '-';
        if (negative) ++q;
        if (q == End) return false;
        // The digits as one integer, for the exact short cuts below (19 digits at most).
        quint64 mantissa = 0;
        int digits = 0;
        if (*q == '0') {
            ++q;
            digits = 1;
        } else if (*q >= '1' && *q <= '9') {
            q = Digits(q, mantissa, digits);
        } else {
            return false;
        }
        const char* intEnd = q;
        const char* fracBegin = q;
        const char* fracEnd = q;
        if (q < End && *q == '.') {
            fracBegin = ++q;
            q = Digits(q, mantissa, digits);
            if (q == fracBegin) return false;
            fracEnd = q;
        }
        int exponent = 0;
        if (q < End && (*q == 'e' || *q == 'E')) {
            ++q;
            const bool minus = q < End && *q == '-';
            if (q < End && (*q == '+' || *q == '-')) ++q;
            const char* e = q;
            while (q < End && Digit(*q)) exponent = exponent * 10 + (*q++ - '0');
            // Long exponents are where the general reader has limits of its own.
            if (q == e || q - e > 2) return false;
            if (minus) exponent = -exponent;
        }
        const bool integral = q == intEnd;
        const int scale = exponent - int(fracEnd - fracBegin);
        if (q - s > 40) return false;
        P = q;
        switch (Type) {
        case TFieldType::Integer:
        case TFieldType::LargeInt: {
            qint64 v = 0;
            if (integral && digits <= 18) {
                v = negative ? -qint64(mantissa) : qint64(mantissa);
            } else {
                const auto [end, ec] = std::from_chars(s, q, v);
                if (ec != std::errc() || end != q) return false;
            }
            if (Type == TFieldType::Integer && (v < INT32_MIN || v > INT32_MAX)) return false;
            D.Ints[row] = v;
            break;
        }
        case TFieldType::Float:
        case TFieldType::Currency:
        case TFieldType::DateTime: {
            // A mantissa that a double holds exactly, scaled by a power of ten that a double
            // holds exactly, is one correctly rounded operation: the very double that the
            // correctly rounded from_chars gives. Other numbers go to from_chars.
            double v = 0;
            if (digits <= 19 && mantissa <= (quint64(1) << 53) && scale >= -22 && scale <= 22) {
                v = double(mantissa);
                v = scale < 0 ? v / kPow10[-scale] : v * kPow10[scale];
                if (negative) v = -v;
            } else {
                const auto [end, ec] = std::from_chars(s, q, v);
                if (ec != std::errc() || end != q) return false;
            }
            D.Reals[row] = v;
            break;
        }
        default: return false;
        }
        D.Null[row] = 0;
        return true;
    }

    // The next quote, backslash or control character of a text (End when none).
    const char* Special(const char* p) const
    {
#ifdef __SSE2__
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i control = _mm_set1_epi8(0x1f);
        for (; End - p >= 16; p += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)),
                                             _mm_cmpeq_epi8(_mm_min_epu8(x, control), x));
            if (const int mask = _mm_movemask_epi8(hit)) return p + __builtin_ctz(unsigned(mask));
        }
#endif
        for (; p < End; ++p)
            if (*p == '"' || *p == '\\' || static_cast<unsigned char>(*p) < 0x20) return p;
        return End;
    }

    static int Hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Escape()
    {
        ++P;  // the backslash
        if (P == End) return false;
        const char e = *P++;
        char c = 0;
        switch (e) {
        case '"': c = '"'; break;
        case '\\': c = '\\'; break;
        case '/': c = '/'; break;
        case 'b': c = '\b'; break;
        case 'f': c = '\f'; break;
        case 'n': c = '\n'; break;
        case 'r': c = '\r'; break;
        case 't': c = '\t'; break;
        case 'u': {
            if (End - P < 4) return false;
            unsigned cp = 0;
            for (int k = 0; k < 4; ++k) {
                const int h = Hex(P[k]);
                if (h < 0) return false;
                cp = cp * 16 + unsigned(h);
            }
            if (cp >= 0xD800 && cp <= 0xDFFF) return false;  // pairs and strays: the general reader's
            P += 4;
            if (OutEnd - Out < 3) return false;
            if (cp < 0x80) {
                *Out++ = char(cp);
            } else if (cp < 0x800) {
                *Out++ = char(0xC0 | (cp >> 6));
                *Out++ = char(0x80 | (cp & 0x3F));
            } else {
                *Out++ = char(0xE0 | (cp >> 12));
                *Out++ = char(0x80 | ((cp >> 6) & 0x3F));
                *Out++ = char(0x80 | (cp & 0x3F));
            }
            return true;
        }
        default: return false;
        }
        if (Out == OutEnd) return false;
        *Out++ = c;
        return true;
    }

    bool Text(size_t row)
    {
        ++P;  // the opening quote
        const char* run = P;
        for (;;) {
            P = Special(P);
            if (P == End) return false;
            if (P - run > OutEnd - Out) return false;
            std::memcpy(Out, run, size_t(P - run));
            Out += P - run;
            if (*P == '"') break;
            if (*P != '\\' || !Escape()) return false;  // a control character or a bad escape
            run = P;
        }
        ++P;  // the closing quote
        D.Null[row] = 0;
        return true;
    }
};

}  // namespace

bool FastColumnHandles(TFieldType type) { return TFastColumnReader::Handles(type); }

bool ReadColumnFast(const char* text, size_t length, TFieldType type, size_t rows, TDBXTable::TColumnData& out)
{
    return TFastColumnReader(text, length, type, rows, out).Read();
}

}  // namespace dbx::wire

#include "platform/dbx/dbxcolumnscan.h"

#include <QtGlobal>

#include <array>
#include <atomic>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZELVO_AVX2_RUNNER 1
#endif

namespace dbx::wire {
namespace {

constexpr auto kStructural = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'"', ':', '[', ']', '{', '}', ' ', '\n', '\r', '\t'}) t[c] = true;
    return t;
}();

#ifdef __SSE2__
// Most 64-byte blocks of a table's data hold no bracket, brace or backslash: only their
// quotes matter, for whether the next block starts inside a string. These run over such
// blocks, keeping that count, and stop at the first block that holds one of those bytes
// (or '|', which shares their test: '[' '\\' ']' and '{' '|' '}' are the bytes that
// read 0x7B..0x7D with bit 5 set), or where fewer than 64 bytes are left. The block they
// stop at is looked at whole by the caller.
size_t PlainBlocksSse2(const char* p, size_t n, size_t i, bool& inString, size_t& stringStart)
{
    const __m128i quote = _mm_set1_epi8('"'), bit5 = _mm_set1_epi8(0x20);
    const __m128i first = _mm_set1_epi8(0x7B), two = _mm_set1_epi8(2);
    while (n - i >= 64) {
        __m128i special = _mm_setzero_si128();
        quint64 q = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
            const __m128i d = _mm_sub_epi8(_mm_or_si128(x, bit5), first);
            special = _mm_or_si128(special, _mm_cmpeq_epi8(_mm_min_epu8(d, two), d));
            q |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, quote)))) << (16 * k);
        }
        if (_mm_movemask_epi8(special)) break;
        if (__builtin_parityll(q)) inString = !inString;
        if (inString && q) stringStart = i + size_t(63 - __builtin_clzll(q));
        i += 64;
    }
    return i;
}

#ifdef ZELVO_AVX2_RUNNER
__attribute__((target("avx2"))) size_t PlainBlocksAvx2(const char* p, size_t n, size_t i, bool& inString,
                                                        size_t& stringStart)
{
    const __m256i quote = _mm256_set1_epi8('"'), bit5 = _mm256_set1_epi8(0x20);
    const __m256i first = _mm256_set1_epi8(0x7B), two = _mm256_set1_epi8(2);
    while (n - i >= 64) {
        const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32));
        const __m256i d0 = _mm256_sub_epi8(_mm256_or_si256(x0, bit5), first);
        const __m256i d1 = _mm256_sub_epi8(_mm256_or_si256(x1, bit5), first);
        const __m256i special = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(d0, two), d0),
                                                _mm256_cmpeq_epi8(_mm256_min_epu8(d1, two), d1));
        if (!_mm256_testz_si256(special, special)) break;
        const quint64 q = quint64(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x0, quote)))) |
                          quint64(unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x1, quote)))) << 32;
        if (__builtin_parityll(q)) inString = !inString;
        if (inString && q) stringStart = i + size_t(63 - __builtin_clzll(q));
        i += 64;
    }
    return i;
}
#endif

using TPlainBlocks = size_t (*)(const char*, size_t, size_t, bool&, size_t&);

std::atomic<bool> gWideScan{true};

TPlainBlocks PlainBlocks()
{
#ifdef ZELVO_AVX2_RUNNER
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && gWideScan.load(std::memory_order_relaxed) ? &PlainBlocksAvx2 : &PlainBlocksSse2;
#else
    return &PlainBlocksSse2;
#endif
}

// Below depth 4 (inside a table's "data") nothing but brackets, braces and strings changes
// the scan's state: the key flags are down there and no string there is a key. This runs
// over such text 64 bytes at a time, strings found by the parity of their quotes, and
// returns where the byte-wise scan is to go on: at a depth above 4, before a block
// holding a backslash (escapes are the byte-wise scan's), near the end of the text,
// always outside a string (at the opening quote of one that is not finished).
size_t SkipDeep(const char* p, size_t n, size_t i, TColumnScan& st, std::vector<TRegion>& out, bool& bad)
{
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
    // '[' and '{', ']' and '}' differ from each other in bit 5 only.
    const __m128i bit5 = _mm_set1_epi8(0x20), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    bool inString = false;  // at the start of the block
    size_t stringStart = i;
    const TPlainBlocks plain = PlainBlocks();
    for (;;) {
        i = plain(p, n, i, inString, stringStart);
        if (n - i < 64) break;
        quint64 q = 0, opens = 0, closes = 0, escapes = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k));
            const __m128i folded = _mm_or_si128(x, bit5);
            q |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, quote)))) << (16 * k);
            opens |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, open)))) << (16 * k);
            closes |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, close)))) << (16 * k);
            escapes |= quint64(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, backslash)))) << (16 * k);
        }
        if (escapes) break;
        if (opens | closes) {
            // Inside a string: from its opening quote (included) to its closing one (excluded).
            quint64 in = q;
            in ^= in << 1;
            in ^= in << 2;
            in ^= in << 4;
            in ^= in << 8;
            in ^= in << 16;
            in ^= in << 32;
            if (inString) in = ~in;
            opens &= ~in;
            closes &= ~in;
            for (quint64 b = opens | closes; b; b &= b - 1) {
                const int k = __builtin_ctzll(b);
                const size_t at = i + size_t(k);
                if (opens >> k & 1) {
                    ++st.depth;
                    if (p[at] == '[' && st.inData && st.depth == 5) {
                        st.colBegin = at;
                        st.inColumn = true;
                    }
                    continue;
                }
                if (p[at] == ']') {
                    if (st.inColumn && st.depth == 5) {
                        out.push_back({st.colBegin, at});
                        st.inColumn = false;
                    }
                    if (st.inData && st.depth == 4) st.inData = false;
                }
                if (--st.depth < 0) {
                    bad = true;
                    return at;
                }
                if (st.depth < 4) return at + 1;  // a bracket is never inside a string
            }
        }
        // An odd number of quotes turns the block's end into or out of a string; when the
        // block ends inside one, its last quote opened it.
        if (__builtin_popcountll(q) & 1) inString = !inString;
        if (inString && q) stringStart = i + size_t(63 - __builtin_clzll(q));
        i += 64;
    }
    return inString ? stringStart : i;
}
#endif

}  // namespace

bool TColumnScanner::Run(const char* p, size_t n, bool final)
{
    if (FFailed) return false;
    int& depth = FSt.depth;
    bool& inData = FSt.inData;
    bool& inColumn = FSt.inColumn;
    size_t& colBegin = FSt.colBegin;
    bool& dataKey = FDataKey;
    bool& afterKey = FAfterKey;
    size_t i = FPos;
    auto fail = [&] {
        FFailed = true;
        FPos = i;
        return false;
    };
    for (; i < n; ++i) {
#ifdef __SSE2__
        if (depth >= 4) {
            bool bad = false;
            i = SkipDeep(p, n, i, FSt, FOut, bad);
            if (bad) return fail();
            if (i >= n) break;
        }
#endif
        const char ch = p[i];
        switch (ch) {
        case '"': {
            size_t j = i + 1;
            for (;;) {
                const void* q = j < n ? std::memchr(p + j, '"', n - j) : nullptr;
                if (!q) {
                    if (final) return fail();
                    FPos = i;  // the string goes on in text still to come
                    return true;
                }
                j = size_t(static_cast<const char*>(q) - p);
                size_t k = j;
                while (k > i + 1 && p[k - 1] == '\\') --k;
                if ((j - k) % 2 == 0) break;
                ++j;
            }
            dataKey = depth == 3 && j - i - 1 == 4 && std::memcmp(p + i + 1, "data", 4) == 0;
            if (depth == 3) FKeyBegin = i;
            afterKey = false;
            i = j;
            continue;
        }
        case ':':
            afterKey = dataKey;
            dataKey = false;
            continue;
        case ' ':
        case '\n':
        case '\r':
        case '\t': continue;
        case '[':
            ++depth;
            if (afterKey && depth == 4) {
                inData = true;
                FDataSeen = true;
                FTableBegin = FObjectBegin;
                FDataKeyBegin = FKeyBegin;
                FFirstColumn = FOut.size();
            } else if (inData && depth == 5) {
                colBegin = i;
                inColumn = true;
            }
            break;
        case ']':
            if (inColumn && depth == 5) {
                FOut.push_back({colBegin, i});
                inColumn = false;
            }
            if (inData && depth == 4) inData = false;
            if (--depth < 0) return fail();
            break;
        case '{':
            if (++depth == 3) FObjectBegin = i;
            break;
        case '}':
            if (--depth < 0) return fail();
            break;
        default:
            // Numbers, literals and commas: run to the next byte that matters.
            while (i + 1 < n && !kStructural[static_cast<unsigned char>(p[i + 1])]) ++i;
            break;
        }
        dataKey = false;
        afterKey = false;
    }
    FPos = i;
    return !final || depth == 0;
}

bool FindColumns(const char* p, size_t n, std::vector<TRegion>& out)
{
    TColumnScanner scan(out);
    return scan.Run(p, n, true);
}

void SetWideScan(bool on)
{
#ifdef __SSE2__
    gWideScan = on;
#else
    (void)on;
#endif
}

}  // namespace dbx::wire

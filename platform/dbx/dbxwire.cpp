#include "platform/dbx/dbxwire.h"

#include "platform/dbx/jsonnumbertext.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <condition_variable>
#include <deque>
#include <map>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZELVO_AVX2_RUNNER 1
#endif
#include <thread>
#if defined(__linux__)
#include <sched.h>
#endif

namespace dbx::wire {

void WriteString(TWriter& w, const QString& s)
{
    const QByteArray u = s.toUtf8();
    w.String(u.constData(), rapidjson::SizeType(u.size()));
}

void WriteBytes(TWriter& w, const QByteArray& bytes)
{
    const QByteArray b = bytes.toBase64();
    w.String(b.constData(), rapidjson::SizeType(b.size()));
}

void WriteTable(TWriter& w, const TDBXTable& t)
{
    const int nc = t.ColumnCount();
    const qsizetype nr = t.RowCount();
    w.StartObject();
    w.Key("columns");
    w.StartArray();
    for (int c = 0; c < nc; ++c) {
        const TColumnInfo& ci = t.Column(c);
        w.StartObject();
        w.Key("name");
        WriteString(w, ci.Name);
        w.Key("type");
        w.String(FieldTypeName(ci.Type));
        w.Key("size");
        w.Int(ci.Size);
        w.EndObject();
    }
    w.EndArray();
    w.Key("rowCount");
    w.Int64(nr);
    w.Key("data");
    w.StartArray();
    for (int c = 0; c < nc; ++c) {
        const TFieldType ft = t.Column(c).Type;
        w.StartArray();
        for (qsizetype r = 0; r < nr; ++r) {
            if (t.IsNull(r, c)) {
                w.Null();
                continue;
            }
            switch (ft) {
            case TFieldType::Integer:
            case TFieldType::LargeInt: w.Int64(t.AsInteger(r, c)); break;
            case TFieldType::Float:
            case TFieldType::Currency:
            case TFieldType::DateTime: w.Double(t.AsFloat(r, c)); break;
            case TFieldType::Boolean: w.Bool(t.AsBoolean(r, c)); break;
            case TFieldType::Blob: WriteBytes(w, t.AsBytes(r, c)); break;
            case TFieldType::String:
            case TFieldType::Memo: WriteString(w, t.AsString(r, c)); break;
            }
        }
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
}

std::string EncodeTable(const TDBXTable& table)
{
    rapidjson::StringBuffer sb;
    TWriter w(sb);
    WriteTable(w, table);
    return std::string(sb.GetString(), sb.GetSize());
}

QString ToQString(const rapidjson::Value& s)
{
    return QString::fromUtf8(s.GetString(), qsizetype(s.GetStringLength()));
}

const char* JsonKindName(const rapidjson::Value& v)
{
    switch (v.GetType()) {
    case rapidjson::kNullType: return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType: return "boolean";
    case rapidjson::kObjectType: return "object";
    case rapidjson::kArrayType: return "array";
    case rapidjson::kStringType: return "string";
    case rapidjson::kNumberType: return "number";
    }
    return "value";
}

QByteArray ReadBytes(const rapidjson::Value& v, const QString& what)
{
    if (!v.IsString())
        throw EDBXProtocolError(QStringLiteral("Malformed answer: %1 must be base64 text, not %2").arg(what, JsonKindName(v)));
    auto r = QByteArray::fromBase64Encoding(QByteArray::fromRawData(v.GetString(), qsizetype(v.GetStringLength())),
                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!r) throw EDBXProtocolError(QStringLiteral("Malformed answer: %1 is not valid base64 text").arg(what));
    return std::move(*r);
}

namespace {
[[noreturn]] void BadTable(const QString& what, const QString& why)
{
    throw EDBXProtocolError(QStringLiteral("Malformed table in %1: %2").arg(what, why));
}
}  // namespace

namespace {

using TRegion = TDetachedColumns::TRegion;

constexpr auto kStructural = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {'"', ':', '[', ']', '{', '}', ' ', '\n', '\r', '\t'}) t[c] = true;
    return t;
}();

// The scan's state: nesting depth and where it stands among a table's "data" arrays.
struct TColumnScan {
    int depth = 0;
    bool inData = false;    // inside the "data" array of a table at result level
    bool inColumn = false;  // inside one of its column arrays
    size_t colBegin = 0;
};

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

// Finds the column arrays of the tables among the result values: in
// {"result":[ ..., {"columns":..., "data":[ [col0], [col1], ... ]}, ... ]} the arrays at
// depth 5 inside a "data" member at depth 3. Strings are skipped whole, so brackets
// inside texts do not count. The scan may be fed a text while it grows: it then stops
// before a string that is not complete yet and goes on from there with more text, with
// the same outcome as one scan of the whole.
class TColumnScanner {
public:
    explicit TColumnScanner(std::vector<TRegion>& out) : FOut(out) {}

    // Scans p[Pos, n). `final`: the text ends at n. False: the text cannot be JSON.
    bool Run(const char* p, size_t n, bool final);
    size_t Pos() const { return FPos; }
    // Of the table whose "data" array was last entered: where its object starts, where its
    // "data" key starts, and the index in the regions of its first column.
    bool DataSeen() const { return FDataSeen; }
    size_t TableBegin() const { return FTableBegin; }
    size_t DataKeyBegin() const { return FDataKeyBegin; }
    size_t FirstColumn() const { return FFirstColumn; }

private:
    std::vector<TRegion>& FOut;
    TColumnScan FSt;
    bool FDataKey = false;   // the last string was the key "data" of such a table
    bool FAfterKey = false;  // ... and its ':' followed
    bool FFailed = false;
    size_t FPos = 0;
    size_t FObjectBegin = 0;  // the last object entered at depth 3
    size_t FKeyBegin = 0;     // the last string at depth 3
    bool FDataSeen = false;
    size_t FTableBegin = 0, FDataKeyBegin = 0, FFirstColumn = 0;
};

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

namespace {

bool FindColumns(const char* p, size_t n, std::vector<TRegion>& out)
{
    TColumnScanner scan(out);
    return scan.Run(p, n, true);
}

template <class F>
void ForEachParallel(size_t count, size_t workers, F&& f)
{
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        for (size_t k = next++; k < count; k = next++) {
            try {
                f(k);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
                next = count;
            }
        }
    };
    std::vector<std::thread> pool;
    for (size_t i = 1; i < workers; ++i) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

namespace {

std::atomic<bool> gColumnShortCut{true};

// The common case of a detached column, read in one pass from its text straight into
// column storage: plain numbers, texts, true/false and nulls, each of the column's kind,
// without a parser's events or a QString per cell. It only takes what the general reader
// (TColumnSink above) takes the same way for certain; on anything else (another kind,
// NaN or Infinity, a long number or exponent, a surrogate escape, a control character, a
// wrong count, broken text) it gives up and the column is read again by the general
// reader, which yields the values or the error exactly as it always has.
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

namespace {
TDetachedColumns::TPrepared* Prepared(TDetachedColumns& d, const TRegion* r)
{
    const size_t k = size_t(r - d.Regions.data());
    return k < d.Prepared.size() ? d.Prepared[k].get() : nullptr;
}

bool TableHeader(const char* text, size_t length, std::vector<TFieldType>& types, quint64& rows);
}  // namespace

namespace {
// Threads that read the columns of large answers, kept for the life of the program:
// starting and ending a thread cost here about what reading a whole column does, and an
// answer would start and end several.
class TColumnReaders {
public:
    static TColumnReaders& Get()
    {
        static auto* readers = new TColumnReaders;  // never destroyed: its threads wait on it at exit
        return *readers;
    }

    // Runs `task` (which must not throw) on one of the threads, starting one where none is
    // free. Throws where no thread runs at all and none can be started.
    void Post(std::function<void()> task)
    {
        std::unique_lock lock(FM);
        FTasks.push_back(std::move(task));
        if (FTasks.size() > FIdle && FThreads < Most()) {
            try {
                std::thread([this] { Loop(); }).detach();
                ++FThreads;
            } catch (...) {
                if (FThreads == 0) {
                    FTasks.pop_back();
                    throw;
                }
            }
        }
        lock.unlock();
        FCv.notify_one();
    }

    static size_t Most() { return size_t(std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 7)); }

    // Whether a reader may watch for work instead of sleeping: where the process may run
    // on four cores or more (the readers, the receiving thread and the window's).
    static bool Watching()
    {
        static const bool watching = [] {
#if defined(__linux__)
            cpu_set_t set;
            if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) >= 4;
#endif
            return std::thread::hardware_concurrency() >= 4;
        }();
        return watching;
    }

private:
    void Loop()
    {
        std::unique_lock lock(FM);
        for (;;) {
            ++FIdle;
            FCv.wait(lock, [&] { return !FTasks.empty(); });
            --FIdle;
            std::function<void()> task = std::move(FTasks.front());
            FTasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    std::mutex FM;
    std::condition_variable FCv;
    std::deque<std::function<void()>> FTasks;
    size_t FIdle = 0, FThreads = 0;
};
}  // namespace

struct TEarlyColumns::Impl {
    explicit Impl(size_t threshold) : Threshold(threshold) {}

    struct TJob {
        TRegion Region;
        const char* Text;
        TFieldType Type;
        quint64 Rows;
    };
    struct TDone {
        size_t End;
        std::unique_ptr<TDetachedColumns::TPrepared> Column;
    };

    const size_t Threshold;
    bool Active = false;  // a large answer: scanned and read while it arrives
    // The scan's own: it runs on the thread that receives the body, right after each
    // piece arrives, while that piece is still in the receiving core's cache (a scan on
    // another thread waited on memory for most of its time).
    std::vector<TRegion> Found;
    TColumnScanner Scan{Found};
    bool ScanOk = true;
    bool Broken = false;  // the scan failed for want of memory: it is made again after the transfer
    size_t Next = 0;  // the first region of Found not looked at yet
    size_t HeaderOf = size_t(-1);  // the stated structure of the table whose data arrives
    bool HeaderOk = false;
    std::vector<TFieldType> Types;
    quint64 Rows = 0;
    // The end: the text that the scan went over whole.
    bool Finished = false;
    const char* FinishedData = nullptr;
    size_t FinishedSize = 0;

    // Shared with the readers, under M.
    std::mutex M;
    std::condition_variable Cv;
    std::deque<TJob> Queue;
    size_t Running = 0;  // jobs being read
    // Readers called in: each takes jobs until none is left. Three while the answer
    // arrives: on eight cores a fourth or fifth slowed the transfer itself more than it
    // read (measured); all once it is in.
    size_t Helpers = 0, BusyHelpers = 0;
    size_t Limit = std::min<size_t>(3, TColumnReaders::Most());
    bool Stop = false;
    std::map<size_t, TDone> Done;  // by the region's begin
    std::atomic<size_t> Queued{0};  // jobs ever queued, watched without the lock
    std::atomic<bool> Over{false};  // no more columns come (or none are wanted): nobody watches

    bool FinishedOn(const std::string& body, size_t threshold) const
    {
        return Finished && !Broken && FinishedData == body.data() && FinishedSize == body.size() && threshold == Threshold;
    }

    void ReadColumn(const TJob& job)
    {
        auto column = std::make_unique<TDetachedColumns::TPrepared>();
        column->Type = job.Type;
        column->Rows = job.Rows;
        column->Ok = TFastColumnReader(job.Text, job.Region.End - job.Region.Begin + 1, job.Type, size_t(job.Rows),
                                       column->Data)
                         .Read();
        if (!column->Ok) column->Data = TDBXTable::TColumnData();
        std::lock_guard lock(M);
        Done[job.Region.Begin] = TDone{job.Region.End, std::move(column)};
    }

    // Scans `n` bytes of `text` (all of it when `final`) and hands the columns that became
    // complete to the threads. Never throws: it runs inside the transport's callback.
    void ScanAndQueue(const char* text, size_t n, bool final)
    {
        if (!ScanOk) return;
        std::vector<TJob> jobs;
        try {
            ScanOk = Scan.Run(text, n, final);
            if (ScanOk) Collect(text, jobs);
        } catch (...) {
            Broken = true;
            ScanOk = false;
            return;
        }
        if (jobs.empty()) return;
        std::lock_guard lock(M);
        for (auto& j : jobs) Queue.push_back(j);
        Queued.fetch_add(jobs.size(), std::memory_order_release);
        CallReaders();
    }

    // Calls in readers for the jobs that no reader is about to take, up to the limit.
    // Under M. Without a reader to be had, the columns are read by Finish or after the
    // transfer.
    void CallReaders()
    {
        while (!Stop && Helpers < Limit && Helpers - BusyHelpers < Queue.size()) {
            try {
                TColumnReaders::Get().Post([this] { Work(true); });
            } catch (...) {
                return;
            }
            ++Helpers;
        }
    }

    // Takes jobs until there are none. A reader leaves under the lock, so that a job
    // queued after it looked is seen by CallReaders as one that no reader will take.
    void Work(bool helper)
    {
        std::unique_lock lock(M);
        for (;;) {
            if (Queue.empty() && helper && !Stop && Watch()) WatchForMore(lock);
            if (Queue.empty() || Stop) {
                if (helper && --Helpers == 0) Cv.notify_all();
                return;
            }
            const TJob job = Queue.front();
            Queue.pop_front();
            ++Running;
            BusyHelpers += helper;
            lock.unlock();
            try {
                ReadColumn(job);
            } catch (...) {
                // Out of memory and the like: the column is read after the transfer.
            }
            lock.lock();
            BusyHelpers -= helper;
            if (--Running == 0) Cv.notify_all();
        }
    }

    // While the answer still arrives, a reader with nothing left to read watches for the
    // next column for a moment instead of going to sleep at once: the columns come every
    // few tens of microseconds, and waking a sleeping thread took longer than that here.
    // Only where cores are to spare (watching would take the core the transfer needs).
    bool Watch() const { return !Over.load(std::memory_order_relaxed) && TColumnReaders::Watching(); }

    // Under M; returns under M with a job queued or the moment over. A reader that another
    // one beat to a new column watches on: had it left, the receiving thread would have had
    // to wake a sleeping one for the next column (a tenth of a millisecond of its time per
    // answer, measured).
    void WatchForMore(std::unique_lock<std::mutex>& lock)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(250);
        while (Queue.empty() && !Stop && Watch() && std::chrono::steady_clock::now() < until) {
            const size_t seen = Queued.load(std::memory_order_relaxed);
            lock.unlock();
            for (int k = 0;; ++k) {
                if (Queued.load(std::memory_order_acquire) != seen || Over.load(std::memory_order_relaxed)) break;
                if ((k & 63) == 63 && std::chrono::steady_clock::now() >= until) break;
#if defined(__SSE2__)
                _mm_pause();
#endif
            }
            lock.lock();
        }
    }

    // The newly complete columns of the table in hand, as jobs.
    void Collect(const char* base, std::vector<TJob>& jobs)
    {
        for (; Next < Found.size(); ++Next) {
            const TRegion r = Found[Next];
            if (!Scan.DataSeen() || Next < Scan.FirstColumn()) continue;  // of an earlier table
            if (r.End - r.Begin < std::min<size_t>(4096, Threshold)) continue;  // stays in the skeleton
            if (HeaderOf != Scan.TableBegin()) {
                HeaderOf = Scan.TableBegin();
                HeaderOk = TableHeader(base + Scan.TableBegin(), Scan.DataKeyBegin() - Scan.TableBegin(), Types, Rows);
            }
            const size_t index = Next - Scan.FirstColumn();
            if (!HeaderOk || index >= Types.size() || !TFastColumnReader::Handles(Types[index])) continue;
            if ((r.End - r.Begin + 1) / 2 < Rows || Rows > quint64(kMaxTableRows)) continue;  // refused before anything is allocated
            jobs.push_back(TJob{r, base + r.Begin, Types[index], Rows});
        }
    }

    // Once the transfer is over, the columns still waiting are read on all cores: while it
    // ran, more readers slowed the transfer down, now nothing does.
    void AllHands()
    {
        std::lock_guard lock(M);
        Over.store(true, std::memory_order_relaxed);
        Limit = TColumnReaders::Most();
        CallReaders();
    }

    // Waits for the jobs at work and drops the others.
    void Quiet()
    {
        std::unique_lock lock(M);
        Queue.clear();
        Cv.wait(lock, [&] { return Running == 0; });
    }

    // Drops the jobs not taken and waits until no reader is left with this answer.
    void Dismiss()
    {
        std::unique_lock lock(M);
        Stop = true;
        Over.store(true, std::memory_order_relaxed);
        Queue.clear();
        Cv.wait(lock, [&] { return Running == 0 && Helpers == 0; });
    }
};

TEarlyColumns::TEarlyColumns(size_t threshold) : d(std::make_unique<Impl>(threshold)) {}

TEarlyColumns::~TEarlyColumns() { d->Dismiss(); }

void TEarlyColumns::Announced(size_t length) { d->Active = length >= d->Threshold; }

void TEarlyColumns::Arrived(const std::string& body)
{
    if (d->Active) d->ScanAndQueue(body.data(), body.size(), false);
}

void TEarlyColumns::Moving() { d->Quiet(); }

void TEarlyColumns::Finish(const std::string& body)
{
    if (!d->Active) return;
    // The scan ends here on the whole text; this thread then reads with the others.
    d->ScanAndQueue(body.data(), body.size(), true);
    d->AllHands();
    d->Work(false);
    {
        std::unique_lock lock(d->M);
        d->Cv.wait(lock, [&] { return d->Running == 0; });
    }
    d->Finished = true;
    d->FinishedData = body.data();
    d->FinishedSize = body.size();
}

namespace {
// The structure a table states before its "data": `text` runs from the table's '{' to
// its "data" key. False when it states no known column types and row count there.
bool TableHeader(const char* text, size_t length, std::vector<TFieldType>& types, quint64& rows)
{
    std::string json(text, length);
    while (!json.empty() && (json.back() == ' ' || json.back() == '\n' || json.back() == '\r' || json.back() == '\t'))
        json.pop_back();
    if (json.empty() || json.back() != ',') return false;
    json.back() = '}';
    rapidjson::Document doc;
    if (Parse(doc, json.data(), json.size()).IsError() || !doc.IsObject()) return false;
    const rapidjson::Value& top = doc;  // const iterators compare without ambiguity
    const auto cols = top.FindMember("columns");
    const auto rc = top.FindMember("rowCount");
    if (cols == top.MemberEnd() || !cols->value.IsArray() || rc == top.MemberEnd() || !rc->value.IsUint64()) return false;
    types.clear();
    for (const auto& ci : cols->value.GetArray()) {
        TFieldType ft = TFieldType::String;
        const auto ty = ci.IsObject() ? ci.FindMember("type") : ci.MemberEnd();
        if (!ci.IsObject() || ty == ci.MemberEnd() || !ty->value.IsString() || !FieldTypeFromName(ToQString(ty->value), ft))
            return false;
        types.push_back(ft);
    }
    rows = rc->value.GetUint64();
    return true;
}
}  // namespace

bool SplitAnswer(std::string& body, std::string& skeleton, TDetachedColumns& columns, const QString& who,
                 size_t threshold, TEarlyColumns* early)
{
    if (body.size() < threshold) return false;
    // The scan made while the body arrived went over this very text: its outcome is the
    // outcome of a scan now.
    TEarlyColumns::Impl* pre = early ? early->d.get() : nullptr;
    if (pre && !pre->FinishedOn(body, threshold)) pre = nullptr;
    std::vector<TRegion> found;
    if (pre) {
        if (!pre->ScanOk) return false;
        found = std::move(pre->Found);
    } else if (!FindColumns(body.data(), body.size(), found)) {
        return false;
    }
    std::vector<TRegion> regions;
    size_t detachedBytes = 0;
    for (const auto& r : found)
        if (r.End - r.Begin >= std::min<size_t>(4096, threshold)) {  // small columns stay where they are
            regions.push_back(r);
            detachedBytes += r.End - r.Begin + 1;
        }
    if (regions.empty()) return false;

    skeleton.clear();
    skeleton.reserve(body.size() - detachedBytes + regions.size() * 8 + 1);
    size_t pos = 0;
    for (size_t k = 0; k < regions.size(); ++k) {
        skeleton.append(body, pos, regions[k].Begin - pos);
        skeleton += std::to_string(k);
        pos = regions[k].End + 1;
    }
    skeleton.append(body, pos, std::string::npos);

    columns.Base = body.data();
    columns.Regions = std::move(regions);
    columns.Used.assign(columns.Regions.size(), false);
    columns.Prepared.clear();
    if (pre && !pre->Done.empty()) {
        columns.Prepared.resize(columns.Regions.size());
        for (size_t k = 0; k < columns.Regions.size(); ++k) {
            const auto it = pre->Done.find(columns.Regions[k].Begin);
            if (it != pre->Done.end() && it->second.End == columns.Regions[k].End)
                columns.Prepared[k] = std::move(it->second.Column);
        }
    }
    columns.Who = who;
    return true;
}

namespace {

// Reads one column array of a JSON table into its column: values must be of the column's
// kind (or null); numbers arrive as their text and are converted exactly.
struct TColumnSink : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TColumnSink> {
    TColumnSink(TDBXTable& table, int column, quint64 rows)
        : T(table), C(column), Type(table.Column(column).Type), Rows(qsizetype(rows))
    {
    }
    TDBXTable& T;
    int C;
    TFieldType Type;
    qsizetype Rows;
    qsizetype Row = 0;
    int Depth = 0;
    QString Error;

    bool Slot(const char* kind)
    {
        if (Depth != 1) return Fail(kind);
        if (Row >= Rows) {
            Error = QStringLiteral("column %1 does not hold %2 values").arg(T.Column(C).Name).arg(Rows);
            return false;
        }
        return true;
    }
    bool Fail(const char* kind)
    {
        Error = QStringLiteral("value %1 of column %2 is %3, not %4")
                    .arg(Row)
                    .arg(T.Column(C).Name, QLatin1String(kind), QLatin1String(FieldTypeName(Type)));
        return false;
    }
    bool Null()
    {
        if (!Slot("null")) return false;
        ++Row;
        return true;
    }
    bool Bool(bool b)
    {
        if (!Slot("boolean")) return false;
        if (Type != TFieldType::Boolean) return Fail("boolean");
        T.SetBoolean(Row++, C, b);
        return true;
    }
    bool RawNumber(const char* s, rapidjson::SizeType len, bool)
    {
        if (!Slot("number")) return false;
        const char* end = s + len;
        switch (Type) {
        case TFieldType::Integer:
        case TFieldType::LargeInt: {
            qint64 v = 0;
            const auto [p, ec] = std::from_chars(s, end, v);
            if (ec != std::errc() || p != end) return Fail("number");
            if (Type == TFieldType::Integer && (v < INT32_MIN || v > INT32_MAX)) return Fail("number");
            T.SetInteger(Row++, C, v);
            return true;
        }
        case TFieldType::Float:
        case TFieldType::Currency:
        case TFieldType::DateTime: {
            double v = 0;
            const auto [p, ec] = std::from_chars(s, end, v);
            if (p != end || ec != std::errc()) return Fail("number");  // also beyond the range of a double
            T.SetFloat(Row++, C, v);
            return true;
        }
        default: return Fail("number");
        }
    }
    bool String(const char* s, rapidjson::SizeType len, bool)
    {
        if (!Slot("string")) return false;
        if (Type == TFieldType::String || Type == TFieldType::Memo) {
            T.SetText(Row++, C, s, len);
            return true;
        }
        if (Type == TFieldType::Blob) {
            auto b = QByteArray::fromBase64Encoding(QByteArray::fromRawData(s, qsizetype(len)),
                                                    QByteArray::AbortOnBase64DecodingErrors);
            if (!b) {
                Error = QStringLiteral("value %1 of column %2 is not valid base64 text").arg(Row).arg(T.Column(C).Name);
                return false;
            }
            T.SetBytes(Row++, C, *b);
            return true;
        }
        return Fail("string");
    }
    bool StartArray()
    {
        if (Depth == 0) {
            Depth = 1;
            return true;
        }
        return Fail("array");
    }
    bool EndArray(rapidjson::SizeType) { return --Depth == 0; }
    bool StartObject() { return Fail("object"); }
    bool Default() { return Fail("value"); }
};

}  // namespace

void SetColumnShortCut(bool on) { gColumnShortCut = on; }

void SetWideScan(bool on)
{
#ifdef __SSE2__
    gWideScan = on;
#else
    (void)on;
#endif
}

TDBXTable ReadTable(const rapidjson::Value& v, const QString& what, TDetachedColumns* detached)
{
    if (!v.IsObject()) BadTable(what, QStringLiteral("expected a JSON table object, got %1").arg(JsonKindName(v)));
    const auto cols = v.FindMember("columns");
    const auto rc = v.FindMember("rowCount");
    const auto data = v.FindMember("data");
    if (cols == v.MemberEnd() || !cols->value.IsArray()) BadTable(what, QStringLiteral("no \"columns\" array"));
    if (rc == v.MemberEnd() || !rc->value.IsUint64()) BadTable(what, QStringLiteral("no \"rowCount\" number"));
    if (data == v.MemberEnd() || !data->value.IsArray()) BadTable(what, QStringLiteral("no \"data\" array"));
    const auto& cv = cols->value;
    const auto& dvRaw = data->value;
    if (dvRaw.Size() != cv.Size())
        BadTable(what, QStringLiteral("%1 columns declared but %2 data arrays").arg(cv.Size()).arg(dvRaw.Size()));
    const quint64 rows = rc->value.GetUint64();
    // A count that the table cannot hold is refused before anything is allocated or
    // copied: rows without a column would hold nothing and cost every loop over the rows
    // all the same; with columns, each is checked against its text below.
    if (cv.Size() == 0 && rows != 0)
        BadTable(what, QStringLiteral("\"rowCount\" is %1 but there are no columns").arg(rows));
    // A column split off a large answer stands here as its index; it is parsed by the
    // thread that converts it.
    std::vector<const rapidjson::Value*> dv(dvRaw.Size());
    std::vector<const TRegion*> region(dvRaw.Size(), nullptr);
    for (rapidjson::SizeType c = 0; c < dvRaw.Size(); ++c) {
        const auto& x = dvRaw[c];
        dv[c] = &x;
        if (x.IsUint64() && detached) {
            const quint64 k = x.GetUint64();
            if (k >= detached->Regions.size() || detached->Used[size_t(k)])
                BadTable(what, QStringLiteral("column %1 is not an array").arg(c));
            detached->Used[size_t(k)] = true;
            region[c] = &detached->Regions[size_t(k)];
        }
    }

    TDBXTable t;
    for (rapidjson::SizeType c = 0; c < cv.Size(); ++c) {
        const auto& ci = cv[c];
        if (!ci.IsObject()) BadTable(what, QStringLiteral("column %1 is not an object").arg(c));
        const auto n = ci.FindMember("name");
        const auto ty = ci.FindMember("type");
        if (n == ci.MemberEnd() || !n->value.IsString()) BadTable(what, QStringLiteral("column %1 has no name").arg(c));
        TFieldType ft = TFieldType::String;
        if (ty == ci.MemberEnd() || !ty->value.IsString() || !FieldTypeFromName(ToQString(ty->value), ft))
            BadTable(what, QStringLiteral("column %1 has no known type").arg(c));
        int size = 0;
        const auto sz = ci.FindMember("size");
        if (sz != ci.MemberEnd() && sz->value.IsInt()) size = sz->value.GetInt();
        // The row count must be matched by every column before anything is allocated.
        // Every value takes at least one character and a comma: a row count that the
        // column's text cannot hold is refused before anything is allocated.
        if (region[c] ? (region[c]->End - region[c]->Begin + 1) / 2 < rows : (!dv[c]->IsArray() || dv[c]->Size() != rows))
            BadTable(what, QStringLiteral("column %1 does not hold %2 values").arg(ToQString(n->value)).arg(rows));
        t.AddColumn(ToQString(n->value), ft, size);
    }
    // A dataset counts its rows in an int.
    if (rows > quint64(kMaxTableRows))
        BadTable(what, QStringLiteral("\"rowCount\" %1 is more rows than a table holds (%2)").arg(rows).arg(kMaxTableRows));
    // Columns read while the answer arrived are handed over whole, before the table makes
    // room for the rows of the others.
    const bool shortCuts = gColumnShortCut.load(std::memory_order_relaxed);
    std::vector<bool> taken(cv.Size(), false);
    for (rapidjson::SizeType c = 0; c < cv.Size(); ++c) {
        TDetachedColumns::TPrepared* pre = (region[c] && shortCuts) ? Prepared(*detached, region[c]) : nullptr;
        if (pre && pre->Ok && pre->Type == t.Column(int(c)).Type && pre->Rows == rows) {
            t.TakeColumn(int(c), std::move(pre->Data));
            taken[c] = true;
        }
    }
    // A detached column goes straight from its text into the table by the one-pass
    // reader where it can (read already while the answer arrived, or now): its rows are
    // not filled beforehand, only if that reader gives up.
    std::vector<bool> shortCut(cv.Size(), false);
    for (rapidjson::SizeType c = 0; c < cv.Size(); ++c) {
        if (!region[c] || taken[c] || !shortCuts || !TFastColumnReader::Handles(t.Column(int(c)).Type)) continue;
        const TDetachedColumns::TPrepared* pre = Prepared(*detached, region[c]);
        shortCut[c] = !(pre && pre->Type == t.Column(int(c)).Type && pre->Rows == rows);  // else it gave up on this very text
    }
    t.ResizeRowsLeaving(qsizetype(rows), shortCut);

    // Columns are independent: a big table is converted by several threads, each taking
    // whole columns. The JSON document is only read here, and every thread writes its own
    // columns' storage.
    auto convert = [&](int c) {
        if (const TRegion* r = region[size_t(c)]) {
            if (taken[size_t(c)]) return;
            if (shortCut[size_t(c)]) {
                TDBXTable::TColumnData data;
                if (TFastColumnReader(detached->Base + r->Begin, r->End - r->Begin + 1, t.Column(c).Type, size_t(rows), data)
                        .Read()) {
                    t.TakeColumn(c, std::move(data));
                    return;
                }
                t.FillColumn(c);
            }
            TColumnSink sink(t, c, rows);
            rapidjson::GenericInsituStringStream<rapidjson::UTF8<>> in(detached->Base + r->Begin);
            rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>> reader;
            constexpr unsigned flags = rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag |
                                       rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag |
                                       rapidjson::kParseNanAndInfFlag;
            const rapidjson::ParseResult ok = reader.Parse<flags>(in, sink);
            if (!sink.Error.isEmpty()) BadTable(what, sink.Error);
            if (!ok || in.Tell() != r->End - r->Begin + 1)
                throw EDBXProtocolError(QStringLiteral("Malformed answer from %1: not valid JSON (at byte %2)")
                                            .arg(detached->Who)
                                            .arg(r->Begin + (!ok ? ok.Offset() : in.Tell())));
            if (sink.Row != qsizetype(rows))
                BadTable(what, QStringLiteral("column %1 does not hold %2 values").arg(t.Column(c).Name).arg(rows));
            return;
        }
        const auto& col = *dv[size_t(c)];
        const TFieldType ft = t.Column(c).Type;
        auto bad = [&](qsizetype r, const rapidjson::Value& x) {
            BadTable(what, QStringLiteral("value %1 of column %2 is %3, not %4")
                               .arg(r)
                               .arg(t.Column(c).Name, JsonKindName(x), FieldTypeName(ft)));
        };
        for (qsizetype r = 0; r < qsizetype(rows); ++r) {
            const auto& x = col[rapidjson::SizeType(r)];
            if (x.IsNull()) continue;
            switch (ft) {
            case TFieldType::Integer:
            case TFieldType::LargeInt:
                if (!x.IsInt64()) bad(r, x);
                if (ft == TFieldType::Integer && !x.IsInt()) bad(r, x);
                t.SetInteger(r, c, x.GetInt64());
                break;
            case TFieldType::Float:
            case TFieldType::Currency:
            case TFieldType::DateTime:
                if (!x.IsNumber()) bad(r, x);
                t.SetFloat(r, c, x.GetDouble());
                break;
            case TFieldType::Boolean:
                if (!x.IsBool()) bad(r, x);
                t.SetBoolean(r, c, x.GetBool());
                break;
            case TFieldType::Blob: t.SetBytes(r, c, ReadBytes(x, what)); break;
            case TFieldType::String:
            case TFieldType::Memo:
                if (!x.IsString()) bad(r, x);
                t.SetText(r, c, x.GetString(), x.GetStringLength());
                break;
            }
        }
    };
    const int nc = t.ColumnCount();
    quint64 cells = 0;  // still to read
    for (size_t c = 0; c < taken.size(); ++c) cells += taken[c] ? 0 : rows;
    bool anyDetached = false;
    for (size_t c = 0; c < region.size(); ++c) anyDetached |= region[c] != nullptr && !taken[c];
    const int threads = (cells < 100000 && !anyDetached) ? 1 : std::min({nc, 4, std::max(1, int(std::thread::hardware_concurrency()))});
    if (threads <= 1) {
        for (int c = 0; c < nc; ++c) convert(c);
        return t;
    }
    ForEachParallel(size_t(nc), size_t(threads), [&](size_t c) { convert(int(c)); });
    return t;
}

}  // namespace dbx::wire

namespace dbx::wire {

namespace {
// Offset of the first number token with more than kMaxNumberDigits digits, or npos.
size_t FirstOverlongNumber(const char* p, size_t n)
{
    bool inString = false;
    size_t digits = 0, tokenStart = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        const bool numberChar = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!numberChar) {
            digits = 0;
            if (c == '"') inString = true;
            continue;
        }
        if (digits == 0) tokenStart = i;
        if (c >= '0' && c <= '9' && ++digits > kMaxNumberDigits) return tokenStart;
    }
    return size_t(-1);
}
}  // namespace

bool NumbersAreSafe(const char* text, size_t length) { return FirstOverlongNumber(text, length) == size_t(-1); }

namespace {

// Builds the document from the parser's events. Numbers arrive as their text and are read
// with from_chars, correctly rounded: RapidJSON's own exact conversion misbehaves on
// numbers of many digits (all-zero fractions of a few dozen digits already reach undefined
// behaviour in it), and text from the network may hold such numbers.
class TDocumentBuilder {
public:
    explicit TDocumentBuilder(rapidjson::Document& doc) : FDoc(doc) {}

    bool Null() { return FDoc.Null(); }
    bool Bool(bool b) { return FDoc.Bool(b); }
    bool Int(int i) { return FDoc.Int(i); }
    bool Uint(unsigned u) { return FDoc.Uint(u); }
    bool Int64(int64_t i) { return FDoc.Int64(i); }
    bool Uint64(uint64_t u) { return FDoc.Uint64(u); }
    bool Double(double d) { return FDoc.Double(d); }
    bool String(const char* str, rapidjson::SizeType length, bool copy) { return FDoc.String(str, length, copy); }
    // Nesting is bounded: the parser itself does not recurse, but everything that walks the
    // document afterwards (recording, record reading, copying) does.
    bool StartObject() { return Enter() && FDoc.StartObject(); }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) { return FDoc.Key(str, length, copy); }
    bool EndObject(rapidjson::SizeType count) { --FDepth; return FDoc.EndObject(count); }
    bool StartArray() { return Enter() && FDoc.StartArray(); }
    bool EndArray(rapidjson::SizeType count) { --FDepth; return FDoc.EndArray(count); }
    bool TooDeep() const { return FTooDeep; }

    bool RawNumber(const char* str, rapidjson::SizeType length, bool)
    {
        return dbx::json::ReadNumberText(str, length, FDoc, FNumberTooBig);
    }

    bool NumberTooBig() const { return FNumberTooBig; }

private:
    bool Enter()
    {
        if (++FDepth <= kMaxNestingDepth) return true;
        FTooDeep = true;
        return false;
    }

    rapidjson::Document& FDoc;
    bool FNumberTooBig = false;
    bool FTooDeep = false;
    size_t FDepth = 0;
};

// Parses with kParseFlags, the numbers taken over by TDocumentBuilder.
template <unsigned Extra, class Stream>
rapidjson::ParseResult ParseWith(rapidjson::Document& doc, Stream& in)
{
    constexpr unsigned flags = (kParseFlags & ~unsigned(rapidjson::kParseFullPrecisionFlag)) |
                               rapidjson::kParseNumbersAsStringsFlag | Extra;
    rapidjson::Reader reader;
    TDocumentBuilder builder(doc);
    rapidjson::ParseResult result;
    auto generate = [&](rapidjson::Document&) {
        result = reader.Parse<flags>(in, builder);
        return !result.IsError();
    };
    doc.Populate(generate);
    if (!result.IsError()) return result;
    if (builder.NumberTooBig()) result.Set(rapidjson::kParseErrorNumberTooBig, result.Offset());
    else if (builder.TooDeep()) result.Set(rapidjson::kParseErrorTermination, result.Offset());
    return result;
}

rapidjson::ParseResult Failed(rapidjson::Document& doc, rapidjson::ParseResult result)
{
    // The document carries a parse error too (of its own code and offset), so that
    // doc.HasParseError() tells a failed parse.
    doc.Parse<kParseFlags>("[1e99999]");
    return result;
}

}  // namespace

rapidjson::ParseResult Parse(rapidjson::Document& doc, const char* text, size_t length)
{
    const size_t bad = FirstOverlongNumber(text, length);
    if (bad != size_t(-1)) return Failed(doc, rapidjson::ParseResult(rapidjson::kParseErrorNumberTooBig, bad));
    rapidjson::MemoryStream bytes(text, length);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
    const rapidjson::ParseResult r = ParseWith<0>(doc, in);
    return r.IsError() ? Failed(doc, r) : r;
}

rapidjson::ParseResult ParseInsitu(rapidjson::Document& doc, char* text)
{
    const size_t bad = FirstOverlongNumber(text, std::strlen(text));
    if (bad != size_t(-1)) return Failed(doc, rapidjson::ParseResult(rapidjson::kParseErrorNumberTooBig, bad));
    rapidjson::InsituStringStream in(text);
    const rapidjson::ParseResult r = ParseWith<rapidjson::kParseInsituFlag>(doc, in);
    return r.IsError() ? Failed(doc, r) : r;
}

}  // namespace dbx::wire

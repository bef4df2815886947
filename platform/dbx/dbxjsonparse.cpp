// Every JSON text from the network is parsed here (Parse, ParseInsitu): without
// recursion, with bounded nesting, numbers converted by our own exact conversion.
#include "platform/dbx/dbxwire.h"

#include "platform/dbx/jsondocumentbuilder.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>

#include <cstring>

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

using json::TDocumentBuilder;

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

#pragma once
// The one handler that turns the parser's events into a document, for every JSON text the
// program parses (the wire's answers and requests, the object form's texts).
#include "platform/dbx/jsonnumbertext.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>

namespace dbx::json {

// Objects and arrays nested deeper than this are refused: no answer, request or record
// of the protocol nests more than a handful of levels.
constexpr size_t kMaxNestingDepth = 256;

// Builds the document from the parser's events. Numbers arrive as their text
// (kParseNumbersAsStringsFlag) and are read with from_chars, correctly rounded:
// RapidJSON's own exact conversion misbehaves on numbers of many digits (all-zero
// fractions of a few dozen digits already reach undefined behaviour in it), and text from
// the network may hold such numbers. Nesting is bounded: the parser itself does not
// recurse (kParseIterativeFlag), but everything that walks the document afterwards
// (recording, record reading, copying) does. After a failed parse, NumberTooBig or
// TooDeep tells a refusal of ours from the parser's own error.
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
    bool StartObject() { return Enter() && FDoc.StartObject(); }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) { return FDoc.Key(str, length, copy); }
    bool EndObject(rapidjson::SizeType count)
    {
        --FDepth;
        return FDoc.EndObject(count);
    }
    bool StartArray() { return Enter() && FDoc.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --FDepth;
        return FDoc.EndArray(count);
    }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool)
    {
        return ReadNumberText(str, length, FDoc, FNumberTooBig);
    }

    bool NumberTooBig() const { return FNumberTooBig; }
    bool TooDeep() const { return FTooDeep; }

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

}  // namespace dbx::json

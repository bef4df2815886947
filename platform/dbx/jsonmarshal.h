#pragma once
// JSON object form of the records: {"type":"unit.TClass","id":n,"fields":{...}} with the
// fields in class order, objects met again written as {"type":...,"ref":n}.
// RapidJSON keeps the members in order; the field order is part of the server contract.
#include "platform/rtl/exception.h"
#include "platform/rtl/tobject.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>
#include <string>
#include <string_view>

class TJSONMarshal {
public:
    // One JSON value as UTF-8 text; "null" for nullptr. Throws EJSONException when the
    // object holds a value without a JSON form (a Double that is not finite).
    std::string Marshal(const TObject* obj);
    // The same value written into a writer that is building a larger text.
    void Marshal(const TObject* obj, rapidjson::Writer<rapidjson::StringBuffer>& writer);
};

class TJSONUnMarshal {
public:
    // Objects nested deeper than this are refused (the input comes from the network).
    static constexpr int MaxDepth = 64;

    // A new object of the class that the JSON names; the caller owns it.
    // Throws EJSONException; on failure every object made so far is freed.
    std::unique_ptr<TObject> Unmarshal(const rapidjson::Value& value);
    // Parses the text (see ParseJSON) and reads it.
    std::unique_ptr<TObject> Unmarshal(std::string_view jsonText);

    // Same, checking the class of the result; a JSON object of another class fails.
    template <class T>
    std::unique_ptr<T> UnmarshalAs(const rapidjson::Value& value);
};

// Parses JSON text the way the wire needs it: numbers converted exactly (from_chars), no
// recursion on the call stack however deep the text nests. Malformed text throws
// EJSONException with the parser's message and offset. Meant for any JSON text from the
// network: RapidJSON 1.1.0's own kParseFullPrecisionFlag conversion reads outside its
// tables (and crashes) on a number such as 0.000...0001 with a few hundred zeros.
void ParseJSON(std::string_view jsonText, rapidjson::Document& document);

template <class T>
std::unique_ptr<T> TJSONUnMarshal::UnmarshalAs(const rapidjson::Value& value)
{
    std::unique_ptr<TObject> obj = Unmarshal(value);
    if (!obj)
        return nullptr;
    if (!obj->ClassInfo().InheritsFrom(T::StaticClassInfo()))
        throw EJSONException(QStringLiteral("Internal: Object of type %1 is not of type %2")
                                 .arg(obj->QualifiedClassName(),
                                      QString::fromLatin1(T::StaticClassInfo().QualifiedName().data(),
                                                          qsizetype(T::StaticClassInfo().QualifiedName().size()))));
    return std::unique_ptr<T>(static_cast<T*>(obj.release()));
}

/*
 * Builds a TJSONArray from a RapidJSON value, taking a deep copy when it is an array and an empty
 * array otherwise, and writes it back as compact JSON text.
 */
#include "platform/dbx/dbxvalues.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

TJSONArray::TJSONArray(const rapidjson::Value& array)
{
    // CopyFrom copies into FDoc's own allocator, so the array stays valid after the source
    // document is gone.
    if (array.IsArray()) FDoc.CopyFrom(array, FDoc.GetAllocator());
    else FDoc.SetArray();
}

std::string TJSONArray::ToString() const
{
    rapidjson::StringBuffer sb;
    rapidjson::Writer<rapidjson::StringBuffer> w(sb);
    FDoc.Accept(w);
    return std::string(sb.GetString(), sb.GetSize());
}

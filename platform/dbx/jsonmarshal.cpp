#include "platform/dbx/jsonmarshal.h"

std::string TJSONMarshal::Marshal(const TObject* obj)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    Marshal(obj, writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void TJSONMarshal::Marshal(const TObject* obj, rapidjson::Writer<rapidjson::StringBuffer>& writer)
{
    if (!obj) {
        writer.Null();
        return;
    }
    throw EJSONException(QStringLiteral("Internal: Conversion failed, converted object is most likely incomplete"));
}

std::unique_ptr<TObject> TJSONUnMarshal::Unmarshal(const rapidjson::Value& value)
{
    (void)value;
    throw EJSONException(QStringLiteral("The input value is not a valid Object"));
}

std::unique_ptr<TObject> TJSONUnMarshal::Unmarshal(std::string_view jsonText)
{
    rapidjson::Document document;
    ParseJSON(jsonText, document);
    return Unmarshal(document);
}

void ParseJSON(std::string_view jsonText, rapidjson::Document& document)
{
    document.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag>(jsonText.data(),
                                                                                       jsonText.size());
    if (document.HasParseError())
        throw EJSONException(QStringLiteral("Invalid JSON"));
}

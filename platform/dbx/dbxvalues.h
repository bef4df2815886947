#pragma once
// Value types that travel through server-method parameters besides texts, numbers,
// tables and streams: JSON arrays and client callbacks.
#include <QString>
#include <rapidjson/document.h>

#include <string>
#include <string_view>

// A JSON array result. Holds its own copy of the array.
class TJSONArray {
public:
    TJSONArray() { FDoc.SetArray(); }
    explicit TJSONArray(const rapidjson::Value& array);  // copies; `array` must be an array
    int Count() const { return int(FDoc.Size()); }
    const rapidjson::Value& Get(int index) const { return FDoc[rapidjson::SizeType(index)]; }
    const rapidjson::Value& Value() const { return FDoc; }
    std::string ToString() const;  // compact JSON text

private:
    rapidjson::Document FDoc;
};

// A client callback handed to a server method. It travels by its id; the server names
// that id when it calls back (the client of this system has no callback channel, so a
// callback is only ever passed along).
class TDBXCallback {
public:
    explicit TDBXCallback(QString id = QString()) : FId(std::move(id)) {}
    virtual ~TDBXCallback() = default;
    const QString& Id() const { return FId; }
    // Called with the JSON argument of a server call-back; returns the JSON answer.
    virtual std::string Execute(std::string_view jsonArg) { (void)jsonArg; return "null"; }

private:
    QString FId;
};

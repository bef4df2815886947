#pragma once
// The JSON encoding of values on the wire (docs/protocol.md). The client's commands and
// the stand-in server both use these routines, so the two sides cannot drift apart.
#include "platform/dbx/dbxtable.h"
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QString>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

// The server's answer does not follow the protocol: not JSON, wrong shape, wrong kind of
// value, missing or extra values.
ZELVO_EXCEPTION(EDBXProtocolError, EDBXError)

namespace dbx::wire {

using TWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                  rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>;

// Parse flags for everything that arrives: no recursion (deep nesting cannot exhaust
// the stack), NaN/Infinity accepted as the writer emits them.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag;

void WriteString(TWriter& w, const QString& s);
void WriteBytes(TWriter& w, const QByteArray& bytes);  // base64 text
void WriteTable(TWriter& w, const TDBXTable& table);    // JSON table (column-major)
std::string EncodeTable(const TDBXTable& table);

QString ToQString(const rapidjson::Value& s);  // s must be a string
// Decoders raise EDBXProtocolError naming `what` (e.g. "result of TServerMethods1.X").
QByteArray ReadBytes(const rapidjson::Value& v, const QString& what);
TDBXTable ReadTable(const rapidjson::Value& v, const QString& what);

// Name of a JSON value's kind for error texts ("string", "number", "null", ...).
const char* JsonKindName(const rapidjson::Value& v);

}  // namespace dbx::wire

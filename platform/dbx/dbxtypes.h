#pragma once
// Value kinds of server-method parameters and the description of one server method as
// the command layer needs it: which ordinals are sent, which are read back, and how each
// value travels. The server interface registers its method table here once; commands
// look their method up when they are prepared.
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dbx {

enum class TDBXDataType : std::uint8_t {
    Unknown,
    WideString,  // text
    Int32,       // 32-bit signed integer
    Int64,       // 64-bit signed integer (stream sizes)
    Double,
    Boolean,
    Callback,    // a client callback, sent by its id
    JsonValue,   // a record object in its JSON object form, or null
    Table,       // table reader
    BinaryBlob,  // stream
    JsonArray,
    DataPacket,  // client-dataset data packet
};

const char* DataTypeName(TDBXDataType t);  // "text", "integer", ... (also the wire's names)

struct TDBXParamInfo {
    const char* Name = "";
    TDBXDataType Type = TDBXDataType::Unknown;
    bool Out = false;                // filled by the server, read after the execution
    const char* ClassName = nullptr; // record parameters/results: "unit.Class"; nullptr = any object
};

struct TDBXMethodInfo {
    int Number = 0;                   // 1-based position in the server class
    const char* Name = "";            // exact spelling of the server
    std::vector<TDBXParamInfo> Params;  // declared parameters in ordinal order
    TDBXParamInfo Result;             // Type Unknown: the method returns nothing

    bool HasResult() const { return Result.Type != TDBXDataType::Unknown; }
    int ResultOrdinal() const { return int(Params.size()); }
    int InputCount() const;
    int OutputCount() const;  // out parameters plus the result
};

// The server class's method table. Installed once by the server interface (idempotent).
class TDBXMethodCatalog {
public:
    virtual ~TDBXMethodCatalog() = default;
    virtual const TDBXMethodInfo* Find(std::string_view serverClass, std::string_view method) const = 0;
};
void RegisterMethodCatalog(const TDBXMethodCatalog* catalog);
const TDBXMethodCatalog* MethodCatalog();

}  // namespace dbx

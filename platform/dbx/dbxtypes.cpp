/*
 * Maps value kinds to their wire names, counts a method's sent and read-back values, and keeps the
 * last registered method catalog in an atomic pointer that commands read when they are prepared.
 */
#include "platform/dbx/dbxtypes.h"

#include <atomic>

namespace dbx {

const char* DataTypeName(TDBXDataType t)
{
    switch (t) {
    case TDBXDataType::Unknown: return "nothing";
    case TDBXDataType::WideString: return "text";
    case TDBXDataType::Int32: return "integer";
    case TDBXDataType::Int64: return "size";
    case TDBXDataType::Double: return "real";
    case TDBXDataType::Boolean: return "flag";
    case TDBXDataType::Callback: return "callback";
    case TDBXDataType::JsonValue: return "object";
    case TDBXDataType::Table: return "table reader";
    case TDBXDataType::BinaryBlob: return "stream";
    case TDBXDataType::JsonArray: return "JSON array";
    case TDBXDataType::DataPacket: return "data packet";
    }
    // Reached only by a value outside the named enumerators, since the switch has no default.
    return "value";
}

int TDBXMethodInfo::InputCount() const
{
    int n = 0;
    for (const auto& p : Params) n += p.Out ? 0 : 1;
    return n;
}

int TDBXMethodInfo::OutputCount() const
{
    // Example: three parameters, one of them out, plus a result: 3 - 2 + 1 = 2.
    return int(Params.size()) - InputCount() + (HasResult() ? 1 : 0);
}

namespace {
// Null until RegisterMethodCatalog runs, so MethodCatalog returns null before that.
std::atomic<const TDBXMethodCatalog*> gCatalog{nullptr};
}

void RegisterMethodCatalog(const TDBXMethodCatalog* catalog) { gCatalog.store(catalog); }
const TDBXMethodCatalog* MethodCatalog() { return gCatalog.load(); }

}  // namespace dbx

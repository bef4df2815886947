// Reads any bytes as the server's answer to one method of the contract, as a command reads
// it after the transfer, then uses every value it gave as the proxy's callers do. Input:
// byte 0 picks the method, byte 1 the way (bit 0: HTTP 500 instead of 200; bit 1: tables
// split off the answer however small), the rest is the body.
#include "platform/dbx/dbxcommand.h"
#include "platform/dbx/jsonmarshal.h"
#include "platform/rtl/exception.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"
#include "server/servercontract.h"

#include <cstdlib>
#include <memory>

namespace {

void UseTable(const dbx::TDBXTable& t)
{
    for (int c = 0; c < t.ColumnCount(); ++c)
        for (qsizetype r = 0; r < t.RowCount(); ++r)
            if (!t.IsNull(r, c)) (void)t.AsString(r, c);
}

void UseValue(TDBXParameter& p)
{
    TDBXValue& v = p.Value();
    if (v.IsNull()) return;
    switch (p.DataType()) {
    case dbx::TDBXDataType::WideString: (void)v.GetWideString(); break;
    case dbx::TDBXDataType::Int32: (void)v.GetInt32(); break;
    case dbx::TDBXDataType::Int64: (void)v.GetInt64(); break;
    case dbx::TDBXDataType::Double: (void)v.GetDouble(); break;
    case dbx::TDBXDataType::Boolean: (void)v.GetBoolean(); break;
    case dbx::TDBXDataType::JsonValue: {
        const rapidjson::Value* json = v.GetJSONValue();
        if (!json) std::abort();  // not null, so there is a value
        try {
            std::unique_ptr<TObject> obj = TJSONUnMarshal().Unmarshal(*json);
        } catch (const EJSONException&) {
        } catch (const EConvertError&) {
        }
        break;
    }
    case dbx::TDBXDataType::Table: {
        TDBXReader* r = v.GetDBXReader(true);
        if (!r) std::abort();
        while (r->Next())
            for (int c = 0; c < r->ColumnCount(); ++c) (void)r->Value(c);
        break;
    }
    case dbx::TDBXDataType::DataPacket: UseTable(v.AsVariant().Table()); break;
    case dbx::TDBXDataType::BinaryBlob: {
        TStream* s = v.GetStream(true);
        if (!s) std::abort();
        char block[512];
        while (s->Read(block, sizeof block) > 0) {
        }
        break;
    }
    case dbx::TDBXDataType::JsonArray:
        if (!v.GetJSONArray(true)) std::abort();
        break;
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    contract::Install();
    const auto& methods = contract::Methods();
    const dbx::TDBXMethodInfo& m = methods[data[0] % methods.size()];
    const long status = (data[1] & 1) ? 500 : 200;
    const size_t split = (data[1] & 2) ? 0 : dbx::wire::kSplitThreshold;
    std::unique_ptr<TDBXCommand> command =
        TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.") + QLatin1String(m.Name));
    try {
        command->DecodeAnswer(status, std::string(reinterpret_cast<const char*>(data) + 2, size - 2), split);
    } catch (const Exception&) {
        return 0;  // every failure is one of ours, with a text
    }
    if (status != 200) std::abort();  // an error status never reads as a result
    for (int i = 0; i < command->Parameters().Count(); ++i) {
        TDBXParameter* p = command->Parameters()[i];
        if (p->IsOutput()) UseValue(*p);
    }
    return 0;
}

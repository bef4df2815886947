// Reads any bytes as the server's answer to one method of the contract, as a command reads
// it after the transfer, then uses every value it gave as the proxy's callers do. Input:
// byte 0 picks the method, byte 1 the way (bit 0: HTTP 500 instead of 200; bit 1: tables
// split off the answer however small), the rest is the body. Split-off columns are read
// twice, by the one-pass reader (as the answer arrives in pieces) and by the general one:
// both must accept or refuse the answer alike and give the very same tables.
#include "platform/dbx/dbxcommand.h"
#include "platform/dbx/dbxwire.h"
#include "platform/dbx/jsonmarshal.h"
#include "platform/rtl/exception.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"
#include "server/servercontract.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A table taken from an answer holds no more rows than the answer's text can describe
// (at least a byte per value) and none without columns. Checked before its rows are
// walked: a count beyond the text made every loop over the rows run on, and the input
// timed out instead of being found.
size_t gBodySize = 0;

void CheckRows(const dbx::TDBXTable& t)
{
    if (t.RowCount() < 0 || size_t(t.RowCount()) > gBodySize) std::abort();
    if (t.ColumnCount() == 0 && t.RowCount() != 0) std::abort();
}

void UseTable(const dbx::TDBXTable& t)
{
    CheckRows(t);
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
        CheckRows(r->Table());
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

// Everything the answer's tables hold, exactly (double bits, UTF-16 code units).
std::string Tables(TDBXCommand& command)
{
    std::string out;
    for (int i = 0; i < command.Parameters().Count(); ++i) {
        TDBXParameter* p = command.Parameters()[i];
        if (!p->IsOutput() || p->Value().IsNull()) continue;
        const dbx::TDBXTable* t = nullptr;
        if (p->DataType() == dbx::TDBXDataType::DataPacket) t = &p->Value().AsVariant().Table();
        if (!t) continue;
        CheckRows(*t);
        out += std::to_string(t->RowCount()) + ':';
        for (int c = 0; c < t->ColumnCount(); ++c)
            for (qsizetype r = 0; r < t->RowCount(); ++r) {
                const QVariant v = t->Value(r, c);
                if (!v.isValid()) out += 'n';
                else if (v.typeId() == QMetaType::Double) {
                    const double d = v.toDouble();
                    out.append(reinterpret_cast<const char*>(&d), sizeof d);
                } else if (v.typeId() == QMetaType::QString) {
                    const QString s = v.toString();
                    out.append(reinterpret_cast<const char*>(s.utf16()), size_t(s.size()) * 2);
                } else {
                    out += v.toString().toStdString();
                }
                out += '|';
            }
    }
    return out;
}

// The answer read with the general reader alone: its tables, or "" when it was refused.
std::string GeneralReading(const dbx::TDBXMethodInfo& m, long status, const std::string& body)
{
    std::unique_ptr<TDBXCommand> command =
        TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.") + QLatin1String(m.Name));
    dbx::wire::SetColumnShortCut(false);
    dbx::wire::SetWideScan(false);
    std::string tables;
    try {
        command->DecodeAnswer(status, body, 0);
        tables = "ok" + Tables(*command);
    } catch (const Exception&) {
    }
    dbx::wire::SetColumnShortCut(true);
    dbx::wire::SetWideScan(true);
    return tables;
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
    const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
    gBodySize = body.size();
    const std::string general = split == 0 ? GeneralReading(m, status, body) : std::string();
    // Split answers also arrive in pieces (of 1 to 64 bytes, after byte 1), their columns
    // read while they arrive.
    std::string arriving;
    std::unique_ptr<dbx::wire::TEarlyColumns> early;
    if (split == 0) {
        early = std::make_unique<dbx::wire::TEarlyColumns>(0);
        arriving.reserve(body.size() + 1);
        early->Announced(body.size());
        const size_t piece = 1 + (data[1] >> 2);
        for (size_t at = 0; at < body.size(); at += piece) {
            arriving.append(body, at, piece);
            early->Arrived(arriving);
        }
        early->Finish(arriving);
    }
    try {
        if (early) command->DecodeAnswer(status, std::move(arriving), split, early.get());
        else command->DecodeAnswer(status, body, split);
    } catch (const Exception&) {
        if (!general.empty()) std::abort();  // refused by one reader, read by the other
        return 0;  // every failure is one of ours, with a text
    }
    if (split == 0 && general != "ok" + Tables(*command)) std::abort();
    if (status != 200) std::abort();  // an error status never reads as a result
    for (int i = 0; i < command->Parameters().Count(); ++i) {
        TDBXParameter* p = command->Parameters()[i];
        if (p->IsOutput()) UseValue(*p);
    }
    return 0;
}

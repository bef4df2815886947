/*
 * Runs an in-process HTTP server that answers the client's remote method calls by the server
 * contract, records each call, and injects faults. A POST under the methods path goes to Serve.
 * Serve checks the JSON "_parameters" array against the method's parameters, records the call,
 * picks a canned body, canned handler or handler, takes the method's fault, and answers through
 * Send. TCall gives a handler typed access to the inputs and collects its outputs, which
 * AnswerBody turns into the {"result":[...]} answer. Impl's Mutex guards the handler, fault and
 * record maps. StopMutex and StopCv guard stopping and the release count, and wake every delayed
 * or held answer when the server stops.
 */
#include "standin/core/standinserver.h"

#include "standin/core/faultbody.h"

#include "platform/dbx/dbxtransport.h"
#include "platform/dbx/dbxwire.h"
#include "platform/dbx/jsonmarshal.h"
#include "platform/rtl/exception.h"
#include "server/servercontract.h"

#include <httplib.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

using dbx::TDBXDataType;

namespace standin {

namespace {

// A failure of the request itself (bad parameters): answered as an error.
struct TBadRequest : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the text as one quoted JSON string through the wire writer, so its escapes match the rest
// of the answers.
std::string JsonString(const QString& s)
{
    rapidjson::StringBuffer sb;
    dbx::wire::TWriter w(sb);
    dbx::wire::WriteString(w, s);
    return std::string(sb.GetString(), sb.GetSize());
}

// The protocol's error form: a text of bad gives {"error":"bad"}.
std::string ErrorBody(const QString& text) { return "{\"error\":" + JsonString(text) + "}"; }

// Worker threads of the HTTP server.
constexpr size_t kWorkers = 128;

// Serialises any JSON value back to text. It is used for JSON inputs and for the text recorded of
// each input.
std::string Compact(const rapidjson::Value& v)
{
    rapidjson::StringBuffer sb;
    dbx::wire::TWriter w(sb);
    v.Accept(w);
    return std::string(sb.GetString(), sb.GetSize());
}

// Checks an input's JSON kind against its declared type. Double takes any number, so an integer 3
// passes, and JsonValue also takes null. Types not listed here, such as tables, blobs and arrays,
// are never accepted as inputs.
bool KindMatches(TDBXDataType t, const rapidjson::Value& v)
{
    switch (t) {
    case TDBXDataType::WideString:
    case TDBXDataType::Callback: return v.IsString();
    case TDBXDataType::Int32: return v.IsInt();
    case TDBXDataType::Int64: return v.IsInt64();
    case TDBXDataType::Double: return v.IsNumber();
    case TDBXDataType::Boolean: return v.IsBool();
    case TDBXDataType::JsonValue: return v.IsObject() || v.IsNull();
    default: return false;
    }
}

}  // namespace

// ---- TCall ---------------------------------------------------------------------------------

TCall::TCall(const dbx::TDBXMethodInfo& method, const rapidjson::Value& inputs) : FMethod(method)
{
    // One slot per parameter; out parameters keep null since they have no input. The k-th element
    // of the input array belongs to the k-th in parameter, so the array must hold at least as many
    // values as there are in parameters, which Serve checks first.
    FInputs.assign(method.Params.size(), nullptr);
    // One more output slot than parameters: the last one holds the result.
    FOutputs.resize(method.Params.size() + 1);
    rapidjson::SizeType k = 0;
    for (size_t i = 0; i < method.Params.size(); ++i)
        if (!method.Params[i].Out) FInputs[i] = &inputs[k++];
}

TCall::~TCall() = default;

// Linear search by name. An unknown name throws instead of returning -1.
int TCall::Ordinal(std::string_view name) const
{
    for (size_t i = 0; i < FMethod.Params.size(); ++i)
        if (name == FMethod.Params[i].Name) return int(i);
    throw Exception(QStringLiteral("%1 has no parameter %2")
                        .arg(MethodName(), QString::fromUtf8(name.data(), qsizetype(name.size()))));
}

const dbx::TDBXParamInfo& TCall::Param(int ordinal) const
{
    if (ordinal < 0 || ordinal >= int(FMethod.Params.size()))
        throw Exception(QStringLiteral("%1 has no parameter at ordinal %2").arg(MethodName()).arg(ordinal));
    return FMethod.Params[size_t(ordinal)];
}

const rapidjson::Value& TCall::Input(int ordinal, TDBXDataType t) const
{
    const auto& p = Param(ordinal);
    if (p.Out) throw Exception(QStringLiteral("%1: '%2' is an out parameter").arg(MethodName(), p.Name));
    if (p.Type != t)
        throw Exception(QStringLiteral("%1: '%2' is %3, not %4")
                            .arg(MethodName(), p.Name, dbx::DataTypeName(p.Type), dbx::DataTypeName(t)));
    // Direction and type are checked above, so this pointer is set for any in parameter that
    // reaches here.
    return *FInputs[size_t(ordinal)];
}

bool TCall::IsNull(int ordinal) const
{
    const auto& p = Param(ordinal);
    // An out parameter reads as null, since it has no input.
    return p.Out || FInputs[size_t(ordinal)]->IsNull();
}
QString TCall::Text(int o) const { return dbx::wire::ToQString(Input(o, TDBXDataType::WideString)); }
int TCall::Int(int o) const { return Input(o, TDBXDataType::Int32).GetInt(); }
double TCall::Real(int o) const { return Input(o, TDBXDataType::Double).GetDouble(); }
bool TCall::Flag(int o) const { return Input(o, TDBXDataType::Boolean).GetBool(); }
QString TCall::CallbackId(int o) const { return dbx::wire::ToQString(Input(o, TDBXDataType::Callback)); }
const rapidjson::Value& TCall::Json(int o) const { return Input(o, TDBXDataType::JsonValue); }
std::string TCall::JsonText(int o) const { return Compact(Json(o)); }

// A JSON null gives no object. Any other value is unmarshalled into a new object that the caller
// owns.
std::unique_ptr<TObject> TCall::Object(int o) const
{
    const auto& v = Json(o);
    if (v.IsNull()) return nullptr;
    TJSONUnMarshal um;
    return um.Unmarshal(v);
}

void TCall::RaiseClass(int ordinal) const
{
    throw Exception(QStringLiteral("%1: '%2' holds an object of another class").arg(MethodName(), Param(ordinal).Name));
}

void TCall::SetOutput(int ordinal, TDBXDataType t, std::string json)
{
    // The ordinal one past the last parameter names the result. Any other ordinal must be an out
    // parameter, and its type must match unless t is Unknown.
    const bool isResult = ordinal == int(FMethod.Params.size());
    const dbx::TDBXParamInfo& p = isResult ? FMethod.Result : Param(ordinal);
    if (!isResult && !p.Out) throw Exception(QStringLiteral("%1: '%2' is not an out parameter").arg(MethodName(), p.Name));
    if (isResult && !FMethod.HasResult()) throw Exception(QStringLiteral("%1 returns nothing").arg(MethodName()));
    if (t != TDBXDataType::Unknown && p.Type != t)
        throw Exception(QStringLiteral("%1: '%2' is %3, not %4")
                            .arg(MethodName(), isResult ? QStringLiteral("the result") : QString::fromLatin1(p.Name),
                                 dbx::DataTypeName(p.Type), dbx::DataTypeName(t)));
    FOutputs[size_t(ordinal)] = std::move(json);
}

void TCall::SetText(int o, const QString& v) { SetOutput(o, TDBXDataType::WideString, JsonString(v)); }
void TCall::SetInt(int o, int v) { SetOutput(o, TDBXDataType::Int32, std::to_string(v)); }
void TCall::SetSize(int o, qint64 v) { SetOutput(o, TDBXDataType::Int64, std::to_string(v)); }
void TCall::SetReal(int o, double v)
{
    rapidjson::StringBuffer sb;
    dbx::wire::TWriter w(sb);
    w.Double(v);
    SetOutput(o, TDBXDataType::Double, std::string(sb.GetString(), sb.GetSize()));
}
void TCall::SetFlag(int o, bool v) { SetOutput(o, TDBXDataType::Boolean, v ? "true" : "false"); }

void TCall::ResultText(const QString& v) { SetText(FMethod.ResultOrdinal(), v); }
void TCall::ResultInt(int v) { SetInt(FMethod.ResultOrdinal(), v); }
void TCall::ResultReal(double v) { SetReal(FMethod.ResultOrdinal(), v); }
void TCall::ResultFlag(bool v) { SetFlag(FMethod.ResultOrdinal(), v); }

void TCall::ResultTable(const dbx::TDBXTable& table)
{
    const auto t = FMethod.Result.Type;
    if (t != TDBXDataType::Table && t != TDBXDataType::DataPacket)
        throw Exception(QStringLiteral("%1 does not return a table").arg(MethodName()));
    SetOutput(FMethod.ResultOrdinal(), t, dbx::wire::EncodeTable(table));
}

void TCall::ResultNullPacket() { SetOutput(FMethod.ResultOrdinal(), TDBXDataType::DataPacket, "null"); }

void TCall::ResultStream(const QByteArray& bytes)
{
    // The bytes go out as one base64 JSON string. The first Int32 or Int64 out parameter also gets
    // the byte count, e.g. 10 bytes gives 10, unless a handler has set it already. Only that first
    // integer out parameter is considered.
    SetOutput(FMethod.ResultOrdinal(), TDBXDataType::BinaryBlob, "\"" + bytes.toBase64().toStdString() + "\"");
    for (size_t i = 0; i < FMethod.Params.size(); ++i) {
        const auto& p = FMethod.Params[i];
        if (p.Out && (p.Type == TDBXDataType::Int64 || p.Type == TDBXDataType::Int32)) {
            if (!FOutputs[i]) FOutputs[i] = std::to_string(bytes.size());
            break;
        }
    }
}

void TCall::ResultObject(const TObject* obj)
{
    if (FMethod.Result.Type != TDBXDataType::JsonValue)
        throw Exception(QStringLiteral("%1 does not return a record").arg(MethodName()));
    TJSONMarshal m;
    SetOutput(FMethod.ResultOrdinal(), TDBXDataType::JsonValue, m.Marshal(obj));
}

void TCall::ResultJsonArray(std::string jsonArray)
{
    SetOutput(FMethod.ResultOrdinal(), TDBXDataType::JsonArray, std::move(jsonArray));
}

// Sets any slot, the result included, as raw JSON with no type or direction check. AnswerBody only
// sends the slots of out parameters and the result.
void TCall::SetRawOutput(int ordinal, std::string json)
{
    if (ordinal < 0 || ordinal > int(FMethod.Params.size()))
        throw Exception(QStringLiteral("%1 has no output at ordinal %2").arg(MethodName()).arg(ordinal));
    FOutputs[size_t(ordinal)] = std::move(json);
}

// The JSON sent for an output that no handler set: an empty value of its type, an empty table
// shape for tables and packets, and null for the rest.
std::string TCall::DefaultJson(TDBXDataType t)
{
    switch (t) {
    case TDBXDataType::WideString: return "\"\"";
    case TDBXDataType::Int32:
    case TDBXDataType::Int64:
    case TDBXDataType::Double: return "0";
    case TDBXDataType::Boolean: return "false";
    case TDBXDataType::Table:
    case TDBXDataType::DataPacket: return R"({"columns":[],"rowCount":0,"data":[]})";
    case TDBXDataType::BinaryBlob: return "\"\"";
    case TDBXDataType::JsonArray: return "[]";
    default: return "null";
    }
}

// Lists the outputs of out parameters in parameter order, then the result if the method has one. A
// nonzero sizeDelta is added to the first Int32 or Int64 out parameter only: a stored size of 10
// with a delta of -3 is sent as 7.
std::string TCall::AnswerBody(qint64 sizeDelta) const
{
    std::string out = "{\"result\":[";
    bool first = true;
    bool sizeAdjusted = sizeDelta == 0;
    auto add = [&](const std::string& s) {
        if (!first) out += ',';
        first = false;
        out += s;
    };
    for (size_t i = 0; i < FMethod.Params.size(); ++i) {
        const auto& p = FMethod.Params[i];
        if (!p.Out) continue;
        std::string v = FOutputs[i] ? *FOutputs[i] : DefaultJson(p.Type);
        if (!sizeAdjusted && (p.Type == TDBXDataType::Int64 || p.Type == TDBXDataType::Int32)) {
            v = std::to_string(std::stoll(v) + sizeDelta);
            sizeAdjusted = true;
        }
        add(v);
    }
    if (FMethod.HasResult()) {
        const auto& r = FOutputs.back();
        add(r ? *r : DefaultJson(FMethod.Result.Type));
    }
    out += "]}";
    return out;
}

// ---- TStandinServer ------------------------------------------------------------------------

struct TStandinServer::Impl {
    mutable std::mutex Mutex;
    // The maps use std::less<>, so a string_view finds a key without building a string.
    std::map<std::string, THandler, std::less<>> Handlers;
    // SetCanned and SetCannedBody each erase the other's entry for their method. Serve prefers a
    // canned body, then a canned handler, then a plain handler.
    std::map<std::string, THandler, std::less<>> Canned;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> CannedBodies;
    // At most one fault per method; TakeFault counts down its Times.
    std::map<std::string, TFault, std::less<>> Faults;
    // The release count when each method's Hold fault was set: its answers wait until
    // ReleaseHeld has counted past it.
    std::map<std::string, std::uint64_t, std::less<>> HoldTickets;
    // Every request that named a known method, refused ones included, in arrival order.
    std::vector<TRecordedCall> Calls;
    std::function<void(httplib::Server&)> ExtraRoutes;
    int Handshakes = 0;

    // Non-null exactly while listening, which is what Running reports.
    std::unique_ptr<httplib::Server> Http;
    std::thread Thread;
    std::string Host = "127.0.0.1";
    // 0 asks for any free port. After Listen it holds the bound port, so later restarts reuse that
    // port.
    int Port = 0;
    bool Refusing = false;
    // While refusing: a socket bound to the port without listening. Connections are
    // refused as with nothing there, and the port is not free for another server to
    // take (tests in parallel would then reach that one instead).
    int Reserved = -1;

    // Binds a socket to Host:Port without listening. Host must be a numeric IPv4 or IPv6 address.
    // A name, a socket failure or a failed bind leaves Reserved at -1 and the port unheld.
    void ReservePort()
    {
        sockaddr_storage a{};
        socklen_t len = 0;
        auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
        if (inet_pton(AF_INET, Host.c_str(), &v4->sin_addr) == 1) {
            v4->sin_family = AF_INET;
            v4->sin_port = htons(quint16(Port));
            len = sizeof *v4;
        } else if (inet_pton(AF_INET6, Host.c_str(), &v6->sin6_addr) == 1) {
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(quint16(Port));
            len = sizeof *v6;
        } else {
            return;  // a name: nothing is held
        }
        const int fd = ::socket(a.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        const int on = 1;
        // The closed server's connections may linger on the port (TIME_WAIT).
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0) {
            ::close(fd);
            return;
        }
        Reserved = fd;
    }

    void ReleasePort()
    {
        if (Reserved >= 0) ::close(Reserved);
        Reserved = -1;
    }

    // Wakes delayed answers when the server stops.
    std::mutex StopMutex;
    std::condition_variable StopCv;
    std::atomic<bool> Stopping{false};
    std::uint64_t Releases = 0;  // under StopMutex

    // Takes the method's fault for this call and waits out its delay or hold, before any
    // answer is made.
    std::optional<TFault> TakeFault(std::string_view method)
    {
        std::optional<TFault> f;
        std::uint64_t ticket = 0;
        {
            std::lock_guard lock(Mutex);
            auto it = Faults.find(method);
            if (it == Faults.end() || it->second.kind == TFault::Kind::None) return std::nullopt;
            f = it->second;
            if (f->kind == TFault::Kind::Hold) {
                auto t = HoldTickets.find(method);
                if (t != HoldTickets.end()) ticket = t->second;
            }
            // Times above 0 counts down, and the fault is removed when it reaches 0. With Times 2
            // the first two calls get the fault and the third gets none. Times 0 or less keeps the
            // fault.
            if (it->second.Times > 0 && --it->second.Times == 0) Faults.erase(it);
        }
        // The waits run after Mutex is released, so other calls and setters go on meanwhile.
        if (f->kind == TFault::Kind::Delay) Sleep(f->DelayMs);
        if (f->kind == TFault::Kind::Hold) {
            std::unique_lock lock(StopMutex);
            // Waits for a ReleaseHeld after SetFault: a ticket of 3 needs Releases to reach 4.
            // Stopping also ends the wait, and the fault is then still returned.
            StopCv.wait(lock, [&] { return Stopping.load() || Releases > ticket; });
        }
        return f;
    }

    // Returns early once stopping. A stop that came before this call returns at once, since the
    // predicate is checked first.
    void Sleep(int ms)
    {
        std::unique_lock lock(StopMutex);
        StopCv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return Stopping.load(); });
    }

    void Listen();
    void StopListening();
    void Serve(const std::string& method, const httplib::Request& req, httplib::Response& res);
    void Handshake(httplib::Response& res);
    void Send(httplib::Response& res, int status, std::string body, const std::optional<TFault>& fault);
};

void TStandinServer::Impl::Send(httplib::Response& res, int status, std::string body, const std::optional<TFault>& fault)
{
    // Body, Endless and Trickle are handled wholly by FaultAnswer. Its wait sleeps, then reports
    // false once stopping, so paced answers end.
    if (fault && FaultAnswer(*fault, res, body, "application/json",
                             [this](int ms) { Sleep(ms); return !Stopping.load(); }))
        return;
    res.status = status;
    if (fault && fault->kind == TFault::Kind::MalformedJson) {
        // Keeps the first half and appends #, so the text no longer parses: a 20-byte body becomes
        // its first 10 bytes and #.
        body = body.substr(0, body.size() / 2) + "#";
    }
    if (fault && (fault->kind == TFault::Kind::DropBody || fault->kind == TFault::Kind::Refuse)) {
        // Announce the whole body, deliver part of it (nothing for Refuse), then close.
        auto shared = std::make_shared<std::string>(std::move(body));
        const size_t cut = fault->kind == TFault::Kind::Refuse ? 0 : shared->size() / 2;
        // At least 2 bytes are announced, so even an empty body falls short of its length.
        const size_t total = std::max<size_t>(shared->size(), 2);
        res.set_content_provider(total, "application/json",
                                 [shared, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                     // Writes up to the cut, and every call returns false, which
                                     // ends the answer short of the announced length. A 100-byte
                                     // body announces 100 and sends 50 for DropBody, and none for
                                     // Refuse.
                                     if (offset < cut) sink.write(shared->data() + offset, cut - offset);
                                     return false;
                                 });
        return;
    }
    res.set_content(std::move(body), "application/json");
}

void TStandinServer::Impl::Handshake(httplib::Response& res)
{
    {
        std::lock_guard lock(Mutex);
        ++Handshakes;
    }
    // The handshake takes the fault set under the name GetPlatformName, so faults reach it like
    // any method. It is counted, not recorded in Calls.
    auto fault = TakeFault("GetPlatformName");
    // An Error fault answers 500 with its text, and no fault is passed on, so the error body goes
    // out whole.
    if (fault && fault->kind == TFault::Kind::Error) return Send(res, 500, ErrorBody(fault->ErrorText), std::nullopt);
    Send(res, 200, R"({"result":["Zelvo stand-in"]})", fault);
}

void TStandinServer::Impl::Serve(const std::string& method, const httplib::Request& req, httplib::Response& res)
{
    // Unknown methods get a 404 and are not recorded.
    const dbx::TDBXMethodInfo* m = contract::Find(method);
    if (!m) {
        Send(res, 404, ErrorBody(QStringLiteral("Server method %1.%2 not found")
                                     .arg(QLatin1String(contract::kServerClass), QString::fromStdString(method))),
             std::nullopt);
        return;
    }
    const QString who = QStringLiteral("TServerMethods1.%1").arg(QLatin1String(m->Name));

    // Decode and check the inputs by the contract.
    rapidjson::Document doc;
    dbx::wire::Parse(doc, req.body.data(), req.body.size());
    const rapidjson::Value* inputs = nullptr;
    QString bad;
    // Only the first problem found is kept in bad. The call is still recorded, and is answered
    // only after its fault is taken.
    if (doc.HasParseError() || !doc.IsObject()) bad = QStringLiteral("the request of %1 is not a JSON object").arg(who);
    else {
        // Through a const reference: C++20's reversed == makes RapidJSON's comparison of
        // mutable member iterators ambiguous (clang warns), not that of const ones.
        const rapidjson::Value& request = doc;
        auto it = request.FindMember("_parameters");
        // The array's length must equal the count of in parameters. Its values are then checked by
        // kind in parameter order, stopping at the first mismatch.
        if (it == request.MemberEnd() || !it->value.IsArray())
            bad = QStringLiteral("the request of %1 has no \"_parameters\" array").arg(who);
        else if (int(it->value.Size()) != m->InputCount())
            bad = QStringLiteral("%1 takes %2 input values, the request has %3").arg(who).arg(m->InputCount()).arg(it->value.Size());
        else {
            inputs = &it->value;
            rapidjson::SizeType k = 0;
            for (const auto& p : m->Params) {
                if (p.Out) continue;
                const auto& v = (*inputs)[k++];
                if (!KindMatches(p.Type, v)) {
                    bad = QStringLiteral("parameter '%1' of %2 must be %3, not %4")
                              .arg(p.Name, who, dbx::DataTypeName(p.Type), dbx::wire::JsonKindName(v));
                    break;
                }
            }
        }
    }

    // Record what arrived (also a call that the server refuses).
    TRecordedCall rec;
    rec.Method = QString::fromLatin1(m->Name);
    rec.ClientPort = req.remote_port;
    {
        rapidjson::SizeType k = 0;
        for (const auto& p : m->Params) {
            TRecordedValue rv;
            rv.Name = QString::fromLatin1(p.Name);
            rv.Type = p.Type;
            rv.Out = p.Out;
            // After a bad request, inputs may be null or short; such parameters are recorded with
            // no value.
            if (!p.Out && inputs && k < inputs->Size()) {
                const auto& v = (*inputs)[k++];
                rv.IsNull = v.IsNull();
                rv.Json = Compact(v);
                // Chosen by JSON kind, strings and booleans first. For a Double parameter any
                // number is kept as a double, other integers stay int, and objects are kept as
                // their JSON text. Nulls and arrays leave Value empty.
                if (v.IsString()) rv.Value = dbx::wire::ToQString(v);
                else if (v.IsBool()) rv.Value = v.GetBool();
                else if (p.Type == TDBXDataType::Double && v.IsNumber()) rv.Value = v.GetDouble();
                else if (v.IsInt()) rv.Value = v.GetInt();
                else if (v.IsNumber()) rv.Value = v.GetDouble();
                else if (v.IsObject()) rv.Value = QString::fromStdString(rv.Json);
            }
            rec.Params.push_back(std::move(rv));
        }
    }
    THandler handler;
    std::shared_ptr<const std::string> cannedBody;
    {
        std::lock_guard lock(Mutex);
        Calls.push_back(rec);
        // If none of the three is set, handler stays empty and the answer is all defaults.
        if (auto it = CannedBodies.find(method); it != CannedBodies.end()) cannedBody = it->second;
        else if (auto c = Canned.find(method); c != Canned.end()) handler = c->second;
        else if (auto h = Handlers.find(method); h != Handlers.end()) handler = h->second;
    }

    // Taken after recording, so a delayed or held call is already in Calls while it waits.
    auto fault = TakeFault(method);
    // An Error fault wins even over a bad request.
    if (fault && fault->kind == TFault::Kind::Error) return Send(res, 500, ErrorBody(fault->ErrorText), std::nullopt);
    if (!bad.isEmpty()) return Send(res, 500, ErrorBody(bad), std::nullopt);
    // A body of the fault's own is the whole answer: the method does nothing.
    if (fault && (fault->kind == TFault::Kind::Body || fault->kind == TFault::Kind::Endless))
        return Send(res, 200, std::string(), fault);
    // The shared-copy path applies only with no fault. With a fault, the body is copied into Send
    // so the fault can shape it.
    if (cannedBody && !fault) {
        // A canned answer goes out from the one shared copy: copying megabytes for every
        // call would make the stand-in, not the client, the slow side of a benchmark.
        res.status = 200;
        res.set_content_provider(cannedBody->size(), "application/json",
                                 [cannedBody](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(cannedBody->data() + offset, std::min(length, cannedBody->size() - offset));
                                 });
        return;
    }
    if (cannedBody) return Send(res, 200, *cannedBody, fault);

    // inputs is set here, since any request failing the checks has returned above.
    TCall call(*m, *inputs);
    try {
        if (handler) handler(call);
        // Only a StreamSizeMismatch fault changes the size sent; the handler's stored values stay
        // as they were.
        const qint64 delta = (fault && fault->kind == TFault::Kind::StreamSizeMismatch) ? fault->SizeDelta : 0;
        Send(res, 200, call.AnswerBody(delta), fault);
    } catch (const Exception& e) {
        // A handler's exception becomes a 500 error body with its message, and the fault is
        // dropped.
        Send(res, 500, ErrorBody(e.Message()), std::nullopt);
    } catch (const std::exception& e) {
        Send(res, 500, ErrorBody(QString::fromUtf8(e.what())), std::nullopt);
    }
}

// Builds a fresh server on each call, binds it synchronously and serves on its own thread. A
// failed bind leaves Http null and throws, and Port then keeps the asked value.
void TStandinServer::Impl::Listen()
{
    Stopping = false;
    Http = std::make_unique<httplib::Server>();
    // A connection may carry up to this many requests before the server closes it.
    Http->set_keep_alive_max_count(100000);
    // Clients keep a healthy connection for their next call; an idle one is closed after a
    // few seconds, so that the stand-in also stops promptly while a client holds one.
    Http->set_keep_alive_timeout(5);
    Http->set_read_timeout(30, 0);
    Http->set_write_timeout(30, 0);
    // Bodies up to 64 MiB are taken. Larger ones get httplib's 413, which the error handler turns
    // into the error form.
    Http->set_payload_max_length(size_t(64) << 20);
    // A client keeps its connection open between calls and each open connection holds a
    // worker, so the pool is sized for many dealers at once rather than for the cores.
    Http->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // Answers go out in two writes (headers, body); without this the second one waits for
    // the client's delayed acknowledgement, some 40 ms a call.
    Http->set_tcp_nodelay(true);
#ifndef _WIN32
    // One server per port. httplib's default SO_REUSEPORT lets a second server (another
    // test program on the fixed port 9090) bind the same port and take half of the
    // connections; without it that bind fails. SO_REUSEADDR still allows a restart at once.
    Http->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
#endif
    // Answers that httplib makes by itself (a body over the size limit, a path or verb that
    // no route takes, a request it cannot parse) get the protocol's error form too.
    Http->set_error_handler([](const httplib::Request& req, httplib::Response& res) {
        // An answer that already has a body is left as it is.
        if (!res.body.empty()) return;
        QString text;
        switch (res.status) {
        case 413: text = QStringLiteral("Request too large"); break;
        case 404: text = QStringLiteral("Not found: %1 %2").arg(QString::fromStdString(req.method), QString::fromStdString(req.path)); break;
        case 405: text = QStringLiteral("Method not allowed: %1 %2").arg(QString::fromStdString(req.method), QString::fromStdString(req.path)); break;
        default: text = QStringLiteral("Bad request (HTTP %1)").arg(res.status);
        }
        res.set_content(ErrorBody(text), "application/json; charset=utf-8");
    });
    Http->Get("/datasnap/rest/DSAdmin/GetPlatformName",
              [this](const httplib::Request&, httplib::Response& res) { Handshake(res); });
    // The method name is the last path part: letters, digits and underscores only. Any other path
    // gets httplib's 404.
    Http->Post(R"(/datasnap/rest/TServerMethods1/([A-Za-z0-9_]+))",
               [this](const httplib::Request& req, httplib::Response& res) { Serve(req.matches[1], req, res); });
    // Extra routes are added before binding, again on each restart.
    if (ExtraRoutes) ExtraRoutes(*Http);
    int bound;
    // Port 0 takes any free port and returns it. A fixed port gives true or false, mapped here to
    // the port or -1.
    if (Port == 0) bound = Http->bind_to_any_port(Host.c_str());
    else bound = Http->bind_to_port(Host.c_str(), Port) ? Port : -1;
    if (bound <= 0) {
        Http.reset();
        throw std::runtime_error("stand-in: cannot listen on " + Host + ":" + std::to_string(Port));
    }
    Port = bound;
    httplib::Server* s = Http.get();
    // The thread holds a raw pointer; StopListening joins it before resetting Http.
    Thread = std::thread([s] { s->listen_after_bind(); });
    // The socket is bound already, so early connections wait in its backlog; this only
    // keeps Start from returning before the accept loop runs.
    for (int i = 0; i < 2000 && !s->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Sets Stopping under StopMutex and wakes every waiter, so delayed, held and paced answers end
// before the server is stopped and its thread joined. Does nothing when not listening.
void TStandinServer::Impl::StopListening()
{
    if (!Http) return;
    {
        std::lock_guard lock(StopMutex);
        Stopping = true;
    }
    StopCv.notify_all();
    // A client in this same process keeps healthy connections for its next call; they
    // must go first, or the workers that wait on them keep the server from stopping.
    dbx::DropIdleConnections();
    Http->stop();
    if (Thread.joinable()) Thread.join();
    Http.reset();
}

TStandinServer::TStandinServer() : d(std::make_unique<Impl>()) {}

TStandinServer::~TStandinServer() { Stop(); }

void TStandinServer::Start(int port, const std::string& host)
{
    // A restart first drops the old server and any held port.
    Stop();
    d->Host = host;
    d->Port = port;
    d->Refusing = false;
    d->Listen();
}

// With nothing running, both steps do nothing.
void TStandinServer::Stop()
{
    d->StopListening();
    d->ReleasePort();
    d->Refusing = false;
}

bool TStandinServer::Running() const { return d->Http != nullptr; }
int TStandinServer::Port() const { return d->Port; }
std::string TStandinServer::Host() const { return d->Host; }

// Refusing stops the server and holds its port without listening, so connections fail. Ending it
// frees the port and listens again on the same Port. Setting the current state again does nothing.
void TStandinServer::SetRefuseConnections(bool refuse)
{
    if (refuse == d->Refusing) return;
    if (refuse) {
        d->StopListening();
        d->ReservePort();
        d->Refusing = true;
    } else {
        d->Refusing = false;
        d->ReleasePort();
        d->Listen();
    }
}

void TStandinServer::Handle(std::string_view method, THandler handler)
{
    std::lock_guard lock(d->Mutex);
    d->Handlers[std::string(method)] = std::move(handler);
}

void TStandinServer::SetCanned(std::string_view method, THandler handler)
{
    std::lock_guard lock(d->Mutex);
    d->CannedBodies.erase(std::string(method));
    d->Canned[std::string(method)] = std::move(handler);
}

// The body is stored once as a shared string, and every call is answered from it.
void TStandinServer::SetCannedBody(std::string_view method, std::string body)
{
    std::lock_guard lock(d->Mutex);
    d->Canned.erase(std::string(method));
    d->CannedBodies[std::string(method)] = std::make_shared<const std::string>(std::move(body));
}

void TStandinServer::ClearCanned(std::string_view method)
{
    std::lock_guard lock(d->Mutex);
    d->Canned.erase(std::string(method));
    d->CannedBodies.erase(std::string(method));
}

// The ticket is read before the fault is stored, so a ReleaseHeld after this call frees the hold
// and one before it does not. A new fault replaces any earlier fault of that method, its Times
// included.
void TStandinServer::SetFault(std::string_view method, TFault fault)
{
    std::uint64_t ticket;
    {
        std::lock_guard lock(d->StopMutex);
        ticket = d->Releases;
    }
    std::lock_guard lock(d->Mutex);
    if (fault.kind == TFault::Kind::Hold) d->HoldTickets[std::string(method)] = ticket;
    d->Faults[std::string(method)] = std::move(fault);
}

// Frees every call held by a Hold fault set before this call. Later calls under that same fault no
// longer wait either, since their ticket stays below the count.
void TStandinServer::ReleaseHeld()
{
    {
        std::lock_guard lock(d->StopMutex);
        ++d->Releases;
    }
    d->StopCv.notify_all();
}

void TStandinServer::ClearFault(std::string_view method)
{
    std::lock_guard lock(d->Mutex);
    d->Faults.erase(std::string(method));
}

void TStandinServer::ClearFaults()
{
    std::lock_guard lock(d->Mutex);
    d->Faults.clear();
}

// Returns a copy taken under the lock, so the caller can read it while calls go on.
std::vector<TRecordedCall> TStandinServer::Calls() const
{
    std::lock_guard lock(d->Mutex);
    return d->Calls;
}

std::vector<TRecordedCall> TStandinServer::CallsOf(std::string_view method) const
{
    std::lock_guard lock(d->Mutex);
    std::vector<TRecordedCall> out;
    // Compared by name, with the method read as Latin-1 text.
    for (const auto& c : d->Calls)
        if (c.Method == QLatin1String(method.data(), qsizetype(method.size()))) out.push_back(c);
    return out;
}

int TStandinServer::CallCount(std::string_view method) const { return int(CallsOf(method).size()); }

int TStandinServer::HandshakeCount() const
{
    std::lock_guard lock(d->Mutex);
    return d->Handshakes;
}

// Also resets the handshake count; faults and handlers stay.
void TStandinServer::ClearCalls()
{
    std::lock_guard lock(d->Mutex);
    d->Calls.clear();
    d->Handshakes = 0;
}

// Stored for every later Listen.
void TStandinServer::SetExtraRoutes(std::function<void(httplib::Server&)> addRoutes)
{
    d->ExtraRoutes = std::move(addRoutes);
    // Routes cannot be added while requests are served: a running server restarts on its port.
    if (d->Http) {
        d->StopListening();
        d->Listen();
    }
}

}  // namespace standin

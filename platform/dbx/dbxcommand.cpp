/*
 * Runs server methods and decodes their answers. BuildParameters creates the parameter list from
 * the method catalog, appending the result as a last output. ExecuteUpdate writes the input values
 * as a positional "_parameters" array and posts them through the connection's transport.
 * DecodeAnswer parses the answer in place, checks it, and fills each output TDBXValue. TDBXValue's
 * typed setters and getters check its type. The command keeps the last answer in FAnswer, which
 * ReleaseResults drops together with the outputs before each new execution, on Close and on
 * destruction.
 */
#include "platform/dbx/dbxcommand.h"

#include "platform/dbx/dbxconnection.h"
#include "platform/rtl/exception.h"

#include <utility>

using dbx::TDBXDataType;

// The last answer of a command: its body and the document parsed in place over it.
// Values of object results point into it, so it lives until the next execution.
struct TDBXAnswer {
    // When the answer is not split, Doc's strings live inside this text, so it must stay unchanged
    // while Doc is used.
    std::string Body;
    rapidjson::Document Doc;
    // Large answers with tables: the column arrays parsed apart (in place in Body) and the
    // rest of the answer that Doc is parsed from.
    bool Split = false;
    // Filled only when Split is set; Doc is then parsed from this text instead of Body.
    std::string Skeleton;
    dbx::wire::TDetachedColumns Detached;
};

namespace {
const QString kClosed = QStringLiteral("Operation failed.  Connection was closed");
}

// ---- TDBXValue ------------------------------------------------------------------------

void TDBXValue::Expect(TDBXDataType t, const char* what) const
{
    // A mismatch throws with the value's type name and the caller's name, for example SetInt32 on
    // a Double value.
    if (FType != t)
        throw EDBXError(QStringLiteral("A %1 value cannot be used with %2").arg(dbx::DataTypeName(FType), what));
}

void TDBXValue::SetWideString(const QString& v) { Expect(TDBXDataType::WideString, "SetWideString"); Clear(); FText = v; FNull = false; }
void TDBXValue::SetInt32(int v) { Expect(TDBXDataType::Int32, "SetInt32"); Clear(); FInt = v; FNull = false; }
void TDBXValue::SetInt64(qint64 v) { Expect(TDBXDataType::Int64, "SetInt64"); Clear(); FInt = v; FNull = false; }
void TDBXValue::SetDouble(double v) { Expect(TDBXDataType::Double, "SetDouble"); Clear(); FReal = v; FNull = false; }
void TDBXValue::SetBoolean(bool v) { Expect(TDBXDataType::Boolean, "SetBoolean"); Clear(); FBool = v; FNull = false; }
// A null callback leaves the value null, so Write sends JSON null, not an empty id.
void TDBXValue::SetCallbackValue(TDBXCallback* cb) { Expect(TDBXDataType::Callback, "SetCallbackValue"); Clear(); FCallback = cb; FNull = cb == nullptr; }
void TDBXValue::SetJSONValue(std::string json)
{
    Expect(TDBXDataType::JsonValue, "SetJSONValue");
    Clear();
    FJsonText = std::move(json);
    // An empty text or a literal "null" counts as null, so Write sends null instead of the raw
    // text.
    FNull = FJsonText.empty() || FJsonText == "null";
}
// Unlike the setters, this checks no type.
void TDBXValue::SetNull() { Clear(); }

// Every member is reset and the owned reader, stream, array and packet are dropped, so a setter
// leaves only its own member set. FJson is only forgotten, since it points into the command's
// answer.
void TDBXValue::Clear()
{
    FNull = true;
    FText.clear();
    FInt = 0;
    FReal = 0.0;
    FBool = false;
    FCallback = nullptr;
    FJsonText.clear();
    FJson = nullptr;
    FReader.reset();
    FStream.reset();
    FArray.reset();
    FPacket = dbx::TDataPacket();
}

QString TDBXValue::GetWideString() const { Expect(TDBXDataType::WideString, "GetWideString"); return FText; }
int TDBXValue::GetInt32() const { Expect(TDBXDataType::Int32, "GetInt32"); return int(FInt); }
qint64 TDBXValue::GetInt64() const
{
    // An Int32 value may also be read as Int64, as both are kept in FInt.
    if (FType != TDBXDataType::Int32) Expect(TDBXDataType::Int64, "GetInt64");
    return FInt;
}
double TDBXValue::GetDouble() const { Expect(TDBXDataType::Double, "GetDouble"); return FReal; }
bool TDBXValue::GetBoolean() const { Expect(TDBXDataType::Boolean, "GetBoolean"); return FBool; }

const rapidjson::Value* TDBXValue::GetJSONValue() const
{
    Expect(TDBXDataType::JsonValue, "GetJSONValue");
    // The pointer is only good until the command releases its answer.
    return FNull ? nullptr : FJson;
}

TDBXReader* TDBXValue::GetDBXReader(bool instanceOwner)
{
    Expect(TDBXDataType::Table, "GetDBXReader");
    // With instanceOwner set, the value keeps ownership and lends the pointer. Otherwise ownership
    // passes to the caller and the value's reader is empty afterwards.
    return instanceOwner ? FReader.get() : FReader.release();
}

TStream* TDBXValue::GetStream(bool instanceOwner)
{
    Expect(TDBXDataType::BinaryBlob, "GetStream");
    // Same ownership rule as GetDBXReader.
    return instanceOwner ? FStream.get() : FStream.release();
}

TJSONArray* TDBXValue::GetJSONArray(bool instanceOwner)
{
    Expect(TDBXDataType::JsonArray, "GetJSONValue");
    return instanceOwner ? FArray.get() : FArray.release();
}

dbx::TDataPacket TDBXValue::AsVariant() const
{
    Expect(TDBXDataType::DataPacket, "AsVariant");
    return FPacket;
}

dbx::TDataPacket TDBXValue::TakeVariant()
{
    Expect(TDBXDataType::DataPacket, "AsVariant");
    // Moves the packet out, leaving a default packet behind.
    return std::exchange(FPacket, dbx::TDataPacket());
}

void TDBXValue::Write(dbx::wire::TWriter& w) const
{
    // A null value goes out as JSON null, whatever its type.
    if (FNull) {
        w.Null();
        return;
    }
    switch (FType) {
    case TDBXDataType::WideString: dbx::wire::WriteString(w, FText); break;
    case TDBXDataType::Int32:
    case TDBXDataType::Int64: w.Int64(FInt); break;
    case TDBXDataType::Double: w.Double(FReal); break;
    case TDBXDataType::Boolean: w.Bool(FBool); break;
    case TDBXDataType::Callback: dbx::wire::WriteString(w, FCallback ? FCallback->Id() : QString()); break;
    case TDBXDataType::JsonValue: w.RawValue(FJsonText.data(), FJsonText.size(), rapidjson::kObjectType); break;
    // Any other type goes out as null.
    default: w.Null(); break;
    }
}

// ---- TDBXParameterList ----------------------------------------------------------------

TDBXParameter* TDBXParameterList::GetParameterByOrdinal(int ordinal) const
{
    // For example, with 3 parameters, ordinals 0 to 2 are valid, while 3 or -1 throw.
    if (ordinal < 0 || ordinal >= int(FItems.size()))
        throw EDBXError(QStringLiteral("Parameter ordinal %1 out of range (%2 parameters)").arg(ordinal).arg(FItems.size()));
    return FItems[size_t(ordinal)].get();
}

// ---- TDBXCommand ----------------------------------------------------------------------

TDBXCommand::TDBXCommand(TDBXConnection* c) : FConnection(c) {}

TDBXCommand::~TDBXCommand()
{
    ReleaseResults();
    // A command made by ForAnswersOf has no connection to tell.
    if (FConnection) FConnection->Forget(this);
}

void TDBXCommand::Prepare()
{
    if (FClosed || !FConnection || !FConnection->IsOpen()) throw EDBXError(kClosed);
    BuildParameters();
}

void TDBXCommand::BuildParameters()
{
    if (CommandType != QLatin1String("DataSnap.ServerMethod"))
        throw EDBXError(QStringLiteral("Command type %1 is not supported").arg(CommandType));
    const QByteArray text = Text.toUtf8();
    // Text is "Class.Method", for example "TServer.Echo" gives TServer and Echo. With no dot, or a
    // dot first, both names stay empty, the lookup is skipped, and the method is reported not
    // found.
    const int dot = text.indexOf('.');
    const std::string cls = dot > 0 ? text.left(dot).toStdString() : std::string();
    const std::string name = dot > 0 ? text.mid(dot + 1).toStdString() : std::string();
    const dbx::TDBXMethodCatalog* cat = dbx::MethodCatalog();
    const dbx::TDBXMethodInfo* m = (cat && !name.empty()) ? cat->Find(cls, name) : nullptr;
    if (!m) throw EDBXError(QStringLiteral("Server method %1 not found").arg(Text));
    ReleaseResults();
    FParams.FItems.clear();
    for (size_t i = 0; i < m->Params.size(); ++i)
        FParams.FItems.push_back(std::make_unique<TDBXParameter>(m->Params[i], int(i)));
    // The result becomes one more output, whose ordinal equals the method's parameter count;
    // Decode recognises it by that ordinal.
    if (m->HasResult()) {
        dbx::TDBXParamInfo r = m->Result;
        r.Out = true;
        FParams.FItems.push_back(std::make_unique<TDBXParameter>(r, int(m->Params.size())));
    }
    FMethod = m;
    FServerClass = cls;
    FMethodName = name;
}

// A command without a connection, for decoding answers only: DecodeAnswer works on it, while
// Prepare and ExecuteUpdate throw the closed-connection error.
std::unique_ptr<TDBXCommand> TDBXCommand::ForAnswersOf(const QString& text)
{
    std::unique_ptr<TDBXCommand> c(new TDBXCommand(nullptr));
    c->CommandType = QStringLiteral("DataSnap.ServerMethod");
    c->Text = text;
    c->BuildParameters();
    return c;
}

void TDBXCommand::ReleaseResults()
{
    FOwned.clear();
    for (auto& p : FParams.FItems)
        if (p->IsOutput()) p->Value().Clear();
    // The answer goes last, after the outputs that may point into it have been cleared.
    FAnswer.reset();
}

void TDBXCommand::Close()
{
    ReleaseResults();
    FClosed = true;
}

void TDBXCommand::ExecuteUpdate()
{
    if (FClosed || !FConnection || !FConnection->IsOpen()) throw EDBXError(kClosed);
    if (!FMethod) Prepare();
    ReleaseResults();

    rapidjson::StringBuffer sb;
    {
        dbx::wire::TWriter w(sb);
        w.StartObject();
        w.Key("_parameters");
        w.StartArray();
        for (auto& p : FParams.FItems)
            if (!p->IsOutput()) p->Value().Write(w);
        w.EndArray();
        w.EndObject();
    }
    const std::string body(sb.GetString(), sb.GetSize());
    // The buffer's memory is given back before the answer arrives; only the copy in body is
    // needed.
    sb.Clear();
    sb.ShrinkToFit();

    std::string answer;
    // A large answer with tables is read while it arrives; declared after the answer, so
    // that its threads are done before the answer's text goes.
    std::unique_ptr<dbx::wire::TEarlyColumns> early;
    if (HasTables()) early = std::make_unique<dbx::wire::TEarlyColumns>();
    // The path is "Class/Method" under the connection's REST path.
    const long status =
        FConnection->Transport().Post(FConnection->RestPath(FServerClass + "/" + FMethodName), body, answer, early.get());
    if (early) early->Finish(answer);
    // The text moves to the decoder, while early stays alive until this function returns.
    DecodeAnswer(status, std::move(answer), dbx::wire::kSplitThreshold, early.get());
}

bool TDBXCommand::HasTables() const
{
    for (const auto& p : FParams.FItems)
        if (p->IsOutput() && (p->DataType() == TDBXDataType::Table || p->DataType() == TDBXDataType::DataPacket))
            return true;
    return false;
}

void TDBXCommand::DecodeAnswer(long status, std::string body, size_t splitThreshold, dbx::wire::TEarlyColumns* early)
{
    if (!FMethod) throw EDBXError(QStringLiteral("Server method %1 not prepared").arg(Text));
    ReleaseResults();
    auto answer = std::make_unique<TDBXAnswer>();
    answer->Body = std::move(body);

    const QString who = Text;
    auto& doc = answer->Doc;
    // Parsing in place keeps the strings inside the body; the body lives with the document.
    answer->Split = status == 200 && HasTables() &&
                    dbx::wire::SplitAnswer(answer->Body, answer->Skeleton, answer->Detached, who, splitThreshold, early);
    std::string& text = answer->Split ? answer->Skeleton : answer->Body;
    // The in-place parse needs a terminating zero.
    text.push_back('\0');
    const rapidjson::ParseResult parsed = dbx::wire::ParseInsitu(doc, text.data());
    // A body that is not a JSON object is reported as an HTTP error when the status is not 200.
    // Otherwise it is reported as invalid JSON with its byte offset, or as a non-object.
    if (parsed.IsError() || !doc.IsObject()) {
        if (status != 200)
            throw ETransportError(QStringLiteral("The server answered %1 with HTTP status %2").arg(who).arg(status));
        if (parsed.IsError())
            throw EDBXProtocolError(QStringLiteral("Malformed answer from %1: not valid JSON (at byte %2)")
                                        .arg(who)
                                        .arg(parsed.Offset()));
        throw EDBXProtocolError(QStringLiteral("Malformed answer from %1: expected a JSON object").arg(who));
    }
    const rapidjson::Value& top = doc;  // const iterators compare without ambiguity
    const auto err = top.FindMember("error");
    // A server "error" member takes precedence over the status: its text is thrown when it is a
    // string, a generic message otherwise.
    if (err != top.MemberEnd()) {
        if (err->value.IsString()) throw EDBXError(dbx::wire::ToQString(err->value));
        throw EDBXError(QStringLiteral("The server reported an error for %1").arg(who));
    }
    if (status != 200)
        throw ETransportError(QStringLiteral("The server answered %1 with HTTP status %2").arg(who).arg(status));
    const auto res = top.FindMember("result");
    if (res == top.MemberEnd() || !res->value.IsArray())
        throw EDBXProtocolError(QStringLiteral("Malformed answer from %1: no \"result\" array").arg(who));
    const auto& arr = res->value;
    const int want = FMethod->OutputCount();
    // The answer must hold exactly as many values as the method's OutputCount.
    if (int(arr.Size()) != want)
        throw EDBXProtocolError(QStringLiteral("Malformed answer from %1: %2 result values where %3 were expected")
                                    .arg(who)
                                    .arg(arr.Size())
                                    .arg(want));
    // Stored before decoding, since decoded values and Detached() refer to it.
    FAnswer = std::move(answer);
    rapidjson::SizeType k = 0;
    try {
        for (auto& p : FParams.FItems)
            if (p->IsOutput()) Decode(*p, arr[k++]);
        // Every entry of Detached.Used must have been set while decoding tables; one left unset
        // means a "data" member outside any table output.
        for (bool used : FAnswer->Detached.Used)
            if (!used)
                throw EDBXProtocolError(
                    QStringLiteral("Malformed answer from %1: a \"data\" member outside a table").arg(who));
    } catch (...) {
        // On any failure, all outputs and the answer are dropped, so no partly decoded result
        // remains.
        ReleaseResults();
        throw;
    }
}

// Null unless the last answer was split.
dbx::wire::TDetachedColumns* TDBXCommand::Detached() { return FAnswer && FAnswer->Split ? &FAnswer->Detached : nullptr; }

void TDBXCommand::Decode(TDBXParameter& p, const rapidjson::Value& v)
{
    TDBXValue& val = p.Value();
    const bool isResult = p.Ordinal() == int(FMethod->Params.size());
    const QString what = isResult ? QStringLiteral("the result of %1").arg(Text)
                                  : QStringLiteral("'%1' of %2").arg(p.Name(), Text);
    auto wrong = [&]() {
        throw EDBXProtocolError(QStringLiteral("Malformed answer: %1 must be %2, not %3")
                                    .arg(what, dbx::DataTypeName(p.DataType()), dbx::wire::JsonKindName(v)));
    };
    // Cleared first, so that a throw from wrong leaves the value null.
    val.Clear();
    switch (p.DataType()) {
    case TDBXDataType::WideString:
        if (!v.IsString()) wrong();
        val.FText = dbx::wire::ToQString(v);
        break;
    case TDBXDataType::Int32:
        // IsInt rejects fractions and numbers beyond 32 bits, for example 3000000000.
        if (!v.IsInt()) wrong();
        val.FInt = v.GetInt();
        break;
    case TDBXDataType::Int64:
        if (!v.IsInt64()) wrong();
        val.FInt = v.GetInt64();
        break;
    case TDBXDataType::Double:
        // Any number, integral or not, is taken as a double.
        if (!v.IsNumber()) wrong();
        val.FReal = v.GetDouble();
        break;
    case TDBXDataType::Boolean:
        if (!v.IsBool()) wrong();
        val.FBool = v.GetBool();
        break;
    case TDBXDataType::JsonValue:
        // Returning before the end leaves FNull set, so a JSON null stays a null value.
        if (v.IsNull()) return;  // stays null
        if (!v.IsObject()) wrong();
        val.FJson = &v;
        break;
    case TDBXDataType::Table:
        if (!v.IsObject()) wrong();
        val.FReader = std::make_unique<TDBXReader>(dbx::wire::ReadTable(v, what, Detached()));
        break;
    case TDBXDataType::DataPacket:
        if (v.IsNull()) return;
        if (!v.IsObject()) wrong();
        val.FPacket = dbx::TDataPacket(dbx::wire::ReadTable(v, what, Detached()));
        break;
    case TDBXDataType::BinaryBlob:
        if (!v.IsString()) wrong();
        val.FStream = std::make_unique<TMemoryStream>(dbx::wire::ReadBytes(v, what));
        break;
    case TDBXDataType::JsonArray:
        if (!v.IsArray()) wrong();
        val.FArray = std::make_unique<TJSONArray>(v);
        break;
    // Types with no case here, such as Callback, are always reported as malformed.
    default: wrong();
    }
    // Reached only by the cases that stored a value.
    val.FNull = false;
}

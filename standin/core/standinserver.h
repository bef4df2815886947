#pragma once
// Protocol core of the stand-in application server: serves TServerMethods1 over the
// DataSnap REST wire protocol (docs/protocol.md) on a loopback port.
//
// How to use it
//
//   standin::TStandinServer srv;
//   srv.Handle("BuyukGetir", [&](standin::TCall& c) {
//       TSonucBilgisi rec;                          // look the machine up ...
//       rec.SetADI(QStringLiteral("ahmet"));
//       c.ResultObject(&rec);                       // ... and answer with the record
//   });
//   srv.Handle("ResimVer5", [&](standin::TCall& c) {
//       c.ResultStream(picture(c.Int("stokno")));   // also fills the out size "boy"
//   });
//   srv.Start();                                    // port 0: an ephemeral port
//   conn.Params()["Port"] = QString::number(srv.Port());
//
// - Every one of the 120 methods is served: the request is decoded by the contract table
//   (server/servercontract.def) and checked (count and kinds of the inputs); a method
//   without a handler answers the empty value of each output (empty text, 0, false, a
//   table without rows, an empty stream of size 0, a null object, an empty array).
// - Handlers read inputs by ordinal (as declared, out parameters counted) or by name, and
//   set out parameters and the result with the typed setters of TCall. Anything a handler
//   throws becomes the error answer {"error": text} with the exception's message.
// - Handlers run on the server's worker threads, several at a time: they must guard
//   shared data themselves.
// - Tests: every call is recorded (Calls()); SetCanned/SetCannedBody override a method's
//   handler; SetFault injects a failure per method; SetRefuseConnections closes the
//   listening socket so that connecting fails, and reopens it on the same port. A Hold
//   fault keeps a call in flight for as long as the test needs it there: ReleaseHeld lets
//   its answer go.
// - Extra routes (the web site) may be added to this same HTTP server with
//   SetExtraRoutes, or served by a server of the caller's own on another port.
#include "platform/dbx/dbxtable.h"
#include "platform/dbx/dbxtypes.h"
#include "platform/rtl/tobject.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
class Server;
}

namespace standin {

// One call of a server method as the stand-in received it.
class TCall {
public:
    TCall(const dbx::TDBXMethodInfo& method, const rapidjson::Value& inputs);  // inputs already checked
    ~TCall();

    const dbx::TDBXMethodInfo& Method() const { return FMethod; }
    QString MethodName() const { return QString::fromLatin1(FMethod.Name); }
    // Ordinal of a declared parameter by name (exact spelling); raises when unknown.
    int Ordinal(std::string_view name) const;

    // Inputs. A getter of the wrong kind or on an out parameter raises.
    bool IsNull(int ordinal) const;
    QString Text(int ordinal) const;
    int Int(int ordinal) const;
    double Real(int ordinal) const;
    bool Flag(int ordinal) const;
    QString CallbackId(int ordinal) const;
    const rapidjson::Value& Json(int ordinal) const;   // a record argument's JSON value
    std::string JsonText(int ordinal) const;           // the same as compact text ("null")
    std::unique_ptr<TObject> Object(int ordinal) const;  // nullptr for null
    template <class T>
    std::unique_ptr<T> ObjectAs(int ordinal) const
    {
        std::unique_ptr<TObject> o = Object(ordinal);
        if (o && !o->ClassInfo().InheritsFrom(T::StaticClassInfo())) RaiseClass(ordinal);
        return std::unique_ptr<T>(static_cast<T*>(o.release()));
    }
    bool IsNull(std::string_view name) const { return IsNull(Ordinal(name)); }
    QString Text(std::string_view name) const { return Text(Ordinal(name)); }
    int Int(std::string_view name) const { return Int(Ordinal(name)); }
    double Real(std::string_view name) const { return Real(Ordinal(name)); }
    bool Flag(std::string_view name) const { return Flag(Ordinal(name)); }
    std::unique_ptr<TObject> Object(std::string_view name) const { return Object(Ordinal(name)); }
    template <class T>
    std::unique_ptr<T> ObjectAs(std::string_view name) const { return ObjectAs<T>(Ordinal(name)); }

    // Out parameters by ordinal or name (the setter must match the parameter's kind).
    void SetText(int ordinal, const QString& v);
    void SetInt(int ordinal, int v);
    void SetSize(int ordinal, qint64 v);
    void SetReal(int ordinal, double v);
    void SetFlag(int ordinal, bool v);
    void SetText(std::string_view name, const QString& v) { SetText(Ordinal(name), v); }
    void SetInt(std::string_view name, int v) { SetInt(Ordinal(name), v); }
    void SetSize(std::string_view name, qint64 v) { SetSize(Ordinal(name), v); }
    void SetReal(std::string_view name, double v) { SetReal(Ordinal(name), v); }
    void SetFlag(std::string_view name, bool v) { SetFlag(Ordinal(name), v); }

    // The result (the setter must match the method's result kind).
    void ResultText(const QString& v);
    void ResultInt(int v);
    void ResultReal(double v);
    void ResultFlag(bool v);
    // Table reader or data packet.
    void ResultTable(const dbx::TDBXTable& table);
    void ResultNullPacket();  // data packet results only
    // Stream: the bytes; the method's first out size ("boy"/"size") is set to their
    // length unless the handler set it itself.
    void ResultStream(const QByteArray& bytes);
    void ResultObject(const TObject* obj);      // nullptr answers null
    void ResultJsonArray(std::string jsonArray);  // JSON array text
    // Any JSON text as the value at an output ordinal (tests of bad answers).
    void SetRawOutput(int ordinal, std::string json);

    // The answer body {"result":[...]} built from what was set (defaults elsewhere).
    std::string AnswerBody(qint64 sizeDelta = 0) const;

private:
    friend class TStandinServer;
    [[noreturn]] void RaiseClass(int ordinal) const;
    const dbx::TDBXParamInfo& Param(int ordinal) const;
    const rapidjson::Value& Input(int ordinal, dbx::TDBXDataType t) const;
    void SetOutput(int ordinal, dbx::TDBXDataType t, std::string json);
    static std::string DefaultJson(dbx::TDBXDataType t);

    const dbx::TDBXMethodInfo& FMethod;
    std::vector<const rapidjson::Value*> FInputs;  // by ordinal; nullptr for outs
    std::vector<std::optional<std::string>> FOutputs;  // by ordinal, result last
};

using THandler = std::function<void(TCall&)>;

// One recorded parameter: the input as it arrived (inputs), nothing for out parameters.
struct TRecordedValue {
    QString Name;
    dbx::TDBXDataType Type = dbx::TDBXDataType::Unknown;
    bool Out = false;
    bool IsNull = true;
    QVariant Value;    // QString, int, double, bool; callbacks by id; records as JSON text
    std::string Json;  // the value's JSON text as it arrived ("" for out parameters)
};

struct TRecordedCall {
    QString Method;
    std::vector<TRecordedValue> Params;  // by ordinal
    int ClientPort = 0;  // the client's end of the TCP connection: tells connections apart
};

struct TFault {
    enum class Kind {
        None,
        Refuse,              // close the connection without an answer
        Delay,               // answer after DelayMs (interrupted when the server stops)
        DropBody,            // announce the whole body, send half of it, close
        MalformedJson,       // an answer body that is not valid JSON
        Error,               // the error answer {"error": ErrorText}
        StreamSizeMismatch,  // the out size differs from the stream's bytes by SizeDelta
        Body,                // Body as the whole answer (status 200), labelled with Encoding
        Endless,             // a body that never ends: no length, bytes until the client leaves
        Trickle,             // the usual answer, announced whole, one byte every DelayMs
        Hold,                // answer when the test calls ReleaseHeld (or the server stops)
    };
    Kind kind = Kind::None;
    int DelayMs = 0;
    QString ErrorText = QStringLiteral("Stand-in server error");
    qint64 SizeDelta = 1;
    int Times = -1;  // how many calls it hits; -1 = every call until cleared
    std::shared_ptr<const std::string> Body;  // Body
    std::string Encoding;     // Body: a Content-Encoding header ("gzip") when not empty
    std::string ContentType;  // Body, Endless: the content type; empty = the route's own
};

class TStandinServer {
public:
    TStandinServer();
    ~TStandinServer();  // stops
    TStandinServer(const TStandinServer&) = delete;
    TStandinServer& operator=(const TStandinServer&) = delete;

    // Listens on host:port (0 = an ephemeral port) in a thread of its own. Raises
    // std::runtime_error when the port cannot be bound.
    void Start(int port = 0, const std::string& host = "127.0.0.1");
    void Stop();
    bool Running() const;
    int Port() const;
    std::string Host() const;
    QString Context() const { return QStringLiteral("datasnap/"); }

    // Behaviour of a method (the real stand-in registers all it serves).
    void Handle(std::string_view method, THandler handler);
    // Test overrides: a handler or a raw answer body used instead of the method's handler.
    void SetCanned(std::string_view method, THandler handler);
    void SetCannedBody(std::string_view method, std::string body);
    void ClearCanned(std::string_view method);

    // Faults per method ("GetPlatformName" for the handshake of Open).
    void SetFault(std::string_view method, TFault fault);
    void ClearFault(std::string_view method);
    void ClearFaults();
    // Lets every answer held by a Hold fault set before this call go out: those waiting now
    // and those of calls still to arrive under such a fault. A Hold fault set afterwards
    // holds again. Stopping the server (also SetRefuseConnections) lets them go as well.
    void ReleaseHeld();
    // Closes (true) or reopens (false) the listening socket on the same port.
    void SetRefuseConnections(bool refuse);

    // Recording.
    std::vector<TRecordedCall> Calls() const;
    std::vector<TRecordedCall> CallsOf(std::string_view method) const;
    int CallCount(std::string_view method) const;
    int HandshakeCount() const;
    void ClearCalls();

    // Routes of another kind (e.g. the web site) on this same HTTP server, applied at
    // every (re)start; a running server restarts on the same port to take them.
    void SetExtraRoutes(std::function<void(httplib::Server&)> addRoutes);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace standin

#pragma once
// Server-method commands of a DBX connection: a command names one server method
// ("TServerMethods1.BuyukGetir"), holds one parameter per declared parameter and one for
// the result, sends the inputs and reads the outputs back by ordinal.
//
// Ownership: readers, streams and JSON arrays that a parameter holds belong to it unless
// taken with instanceOwner = false; objects given to FreeOnExecute belong to the command.
// Both are released when the command executes again, is closed (also by the closing of
// its connection) or is destroyed.
#include "platform/dbx/dbxreader.h"
#include "platform/dbx/dbxstream.h"
#include "platform/dbx/dbxtable.h"
#include "platform/dbx/dbxtypes.h"
#include "platform/dbx/dbxvalues.h"
#include "platform/dbx/dbxwire.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

class TDBXConnection;
struct TDBXAnswer;

class TDBXValue {
public:
    explicit TDBXValue(dbx::TDBXDataType type) : FType(type) {}
    TDBXValue(const TDBXValue&) = delete;
    TDBXValue& operator=(const TDBXValue&) = delete;

    dbx::TDBXDataType DataType() const { return FType; }
    bool IsNull() const { return FNull; }

    // Inputs
    void SetWideString(const QString& v);
    void SetInt32(int v);
    void SetInt64(qint64 v);
    void SetDouble(double v);
    void SetBoolean(bool v);
    void SetCallbackValue(TDBXCallback* cb);  // not owned; sent by its id
    void SetJSONValue(std::string json);      // a JSON value in text form (a record object)
    void SetNull();

    // Outputs (raise EDBXError when the value is of another kind)
    QString GetWideString() const;
    int GetInt32() const;
    qint64 GetInt64() const;
    double GetDouble() const;
    bool GetBoolean() const;
    TDBXCallback* GetCallbackValue() const { return FCallback; }
    // The JSON value of a record; nullptr when null. Kept by the parameter.
    const rapidjson::Value* GetJSONValue() const;
    const std::string& GetJSONText() const { return FJsonText; }  // inputs set with SetJSONValue
    // With instanceOwner true the parameter keeps the object; false hands it to the caller.
    TDBXReader* GetDBXReader(bool instanceOwner);
    TStream* GetStream(bool instanceOwner);
    TJSONArray* GetJSONArray(bool instanceOwner);
    dbx::TDataPacket AsVariant() const;  // a data packet of the caller's own (null when none)
    // The same, leaving the parameter without it: the caller becomes the packet's only
    // holder and can take the table over without a copy.
    dbx::TDataPacket TakeVariant();

    void Clear();  // back to null, releasing what it holds

private:
    friend class TDBXCommand;
    void Expect(dbx::TDBXDataType t, const char* what) const;
    void Write(dbx::wire::TWriter& w) const;

    dbx::TDBXDataType FType;
    bool FNull = true;
    QString FText;
    qint64 FInt = 0;
    double FReal = 0.0;
    bool FBool = false;
    TDBXCallback* FCallback = nullptr;
    std::string FJsonText;
    const rapidjson::Value* FJson = nullptr;  // into the command's last answer
    std::unique_ptr<TDBXReader> FReader;
    std::unique_ptr<TStream> FStream;
    std::unique_ptr<TJSONArray> FArray;
    dbx::TDataPacket FPacket;
};

class TDBXParameter {
public:
    TDBXParameter(const dbx::TDBXParamInfo& info, int ordinal) : FInfo(info), FOrdinal(ordinal), FValue(info.Type) {}
    QString Name() const { return QString::fromLatin1(FInfo.Name); }
    dbx::TDBXDataType DataType() const { return FInfo.Type; }
    bool IsOutput() const { return FInfo.Out; }
    int Ordinal() const { return FOrdinal; }
    TDBXValue& Value() { return FValue; }
    const TDBXValue& Value() const { return FValue; }

private:
    dbx::TDBXParamInfo FInfo;
    int FOrdinal;
    TDBXValue FValue;
};

class TDBXParameterList {
public:
    int Count() const { return int(FItems.size()); }
    TDBXParameter* GetParameterByOrdinal(int ordinal) const;  // raises EDBXError when out of range
    TDBXParameter* operator[](int ordinal) const { return GetParameterByOrdinal(ordinal); }

private:
    friend class TDBXCommand;
    std::vector<std::unique_ptr<TDBXParameter>> FItems;
};

class TDBXCommand {
public:
    ~TDBXCommand();
    TDBXCommand(const TDBXCommand&) = delete;
    TDBXCommand& operator=(const TDBXCommand&) = delete;

    QString CommandType;  // "DataSnap.ServerMethod"
    QString Text;         // "TServerMethods1." + method

    // Looks the method up and builds its parameters; raises EDBXError for a method that
    // the server class does not have.
    void Prepare();
    bool IsPrepared() const { return FMethod != nullptr; }
    const dbx::TDBXMethodInfo* Method() const { return FMethod; }
    TDBXParameterList& Parameters() { return FParams; }

    // Sends the inputs, waits for the answer and fills the out parameters and the result.
    // Server errors raise EDBXError with the server's text, transport failures
    // ETransportError, broken answers EDBXProtocolError.
    void ExecuteUpdate();

    // Reads `body`, the server's answer with HTTP `status` to this command's method, into
    // the out parameters and the result exactly as ExecuteUpdate does once the transfer is
    // done; raises as ExecuteUpdate does. Releases what the previous answer left first.
    // `splitThreshold`: see dbx::wire::SplitAnswer.
    // `early`: the columns read while the body arrived (see dbx::wire::TEarlyColumns).
    void DecodeAnswer(long status, std::string body, size_t splitThreshold = dbx::wire::kSplitThreshold,
                      dbx::wire::TEarlyColumns* early = nullptr);

    // A prepared command of no connection for `text` ("TServerMethods1.X") that can only
    // decode answers (DecodeAnswer): answers read without a server, as in the fuzzer.
    static std::unique_ptr<TDBXCommand> ForAnswersOf(const QString& text);

    // Registers an object to be freed at the next execution, closing or destruction.
    template <class T>
    void FreeOnExecute(T* obj)
    {
        if (obj) FOwned.emplace_back(obj, [](void* p) { delete static_cast<T*>(p); });
    }

    // Releases what the command holds; a closed command cannot execute again.
    void Close();
    bool IsClosed() const { return FClosed; }
    TDBXConnection* Connection() const { return FConnection; }

private:
    friend class TDBXConnection;
    explicit TDBXCommand(TDBXConnection* c);
    void ReleaseResults();
    void BuildParameters();
    void Decode(TDBXParameter& p, const rapidjson::Value& v);
    dbx::wire::TDetachedColumns* Detached();
    bool HasTables() const;

    TDBXConnection* FConnection;
    const dbx::TDBXMethodInfo* FMethod = nullptr;
    std::string FServerClass, FMethodName;
    TDBXParameterList FParams;
    std::vector<std::unique_ptr<void, void (*)(void*)>> FOwned;
    std::unique_ptr<TDBXAnswer> FAnswer;
    bool FClosed = false;
};

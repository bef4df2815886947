/*
 * Implements the proxy methods declared in the header, each expanded from servercontract.def into
 * a call to Run with its own cached command field, the server method's name and its parameters
 * wrapped as InArg or OutArg. Run prepares the command on first use, writes the in-arguments by
 * ordinal, executes, then reads the out-arguments and finally the result from the ordinal after
 * the last parameter. Record arguments are marshalled to JSON and record results unmarshalled,
 * each by a marshaller kept in FMarshal or FUnMarshal only while that one conversion runs. The
 * constructor installs the contract catalog before any command can be prepared.
 */
#include "server/proxim.h"

#include "platform/dbx/jsonmarshal.h"
#include "platform/rtl/exception.h"

#include <algorithm>
#include <type_traits>

namespace {

// Arguments of a generated method, tagged by direction.
template <class T>
struct TInArg {
    T Value;
};
template <class T>
struct TOutArg {
    T& Value;
};
template <class T>
TInArg<T> InArg(T v)
{
    return TInArg<T>{v};
}
// Keeps a reference instead of copying the string; the reference lives as long as the generated
// method's own parameter, which outlasts Run.
inline TInArg<const QString&> InArg(const QString& v) { return TInArg<const QString&>{v}; }
// A record handed to the call: sent from here; the caller's parameter frees it afterwards.
template <class T>
TInArg<T*> InArg(const std::unique_ptr<T>& v)
{
    return TInArg<T*>{v.get()};
}
template <class T>
TOutArg<T> OutArg(T& v)
{
    return TOutArg<T>{v};
}

// These traits let WriteArg skip out-arguments and ReadArg skip in-arguments, so both can be
// folded over the whole parameter pack with the same ordinals.
template <class T>
struct IsIn : std::false_type {};
template <class T>
struct IsIn<TInArg<T>> : std::true_type {
    using Type = T;
};
template <class T>
struct IsOut : std::false_type {};
template <class T>
struct IsOut<TOutArg<T>> : std::true_type {
    using Type = T;
};

// True for a pointer to a class derived from TObject, the kind that travels as JSON.
template <class T>
constexpr bool IsObjectPtr = std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_pointer_t<T>>;

}  // namespace

// Delegates with the instance-owner flag set to true.
TServerMethods1Client::TServerMethods1Client(TDBXConnection* ADBXConnection)
    : TServerMethods1Client(ADBXConnection, true)
{
}

TServerMethods1Client::TServerMethods1Client(TDBXConnection* ADBXConnection, bool AInstanceOwner)
    : TDSAdminClient(ADBXConnection, AInstanceOwner)
{
    // The command layer looks up parameter descriptions through the catalog during Prepare, so it
    // must be registered before the first Run.
    contract::Install();
}

TServerMethods1Client::~TServerMethods1Client()
{
// Deletes the command of every contract method; a method never called still holds nullptr, so
// deleting it does nothing.
#define ZC_METHOD(number, name, ...)                                                              \
    delete F##name##Command;                                                                      \
    F##name##Command = nullptr;
#include "server/servercontract.def"
#undef ZC_METHOD
}

template <class A>
void TServerMethods1Client::WriteArg(TDBXCommand* command, int ordinal, A& arg)
{
    // Out-arguments write nothing here, but Run still advances the ordinal for them, so positions
    // match the contract's order, out parameters included.
    if constexpr (IsIn<A>::value) {
        using T = std::remove_cv_t<std::remove_reference_t<typename IsIn<A>::Type>>;
        TDBXValue& v = command->Parameters()[ordinal]->Value();
        if constexpr (std::is_same_v<T, QString>) v.SetWideString(arg.Value);
        else if constexpr (std::is_same_v<T, int>) v.SetInt32(arg.Value);
        else if constexpr (std::is_same_v<T, double>) v.SetDouble(arg.Value);
        else if constexpr (std::is_same_v<T, bool>) v.SetBoolean(arg.Value);
        else if constexpr (std::is_same_v<T, TDBXCallback*>) v.SetCallbackValue(arg.Value);
        else if constexpr (IsObjectPtr<T>) {
            TObject* obj = arg.Value;
            // A null record is sent as a null value without creating a marshaller.
            if (!obj) {
                v.SetNull();
                return;
            }
            // Slot's destructor deletes the marshaller and resets FMarshal even when Marshal or
            // SetJSONValue throws, so FMarshal is non-null only during this conversion.
            struct Slot {
                TJSONMarshal*& Ref;
                ~Slot()
                {
                    delete Ref;
                    Ref = nullptr;
                }
            } slot{FMarshal};
            FMarshal = new TJSONMarshal;
            std::string json = FMarshal->Marshal(obj);
            v.SetJSONValue(std::move(json));
        } else {
            // The condition depends on T and is never true, so compilation fails only when an
            // unsupported argument kind is actually instantiated.
            static_assert(sizeof(T) == 0, "argument kind without a setter");
        }
    }
}

template <class A>
void TServerMethods1Client::ReadArg(TDBXCommand* command, int ordinal, A& arg)
{
    if constexpr (IsOut<A>::value) {
        using T = typename IsOut<A>::Type;
        // Called after ExecuteUpdate, so the value is the one the server returned.
        const TDBXValue& v = command->Parameters()[ordinal]->Value();
        if constexpr (std::is_same_v<T, QString>) arg.Value = v.GetWideString();
        else if constexpr (std::is_same_v<T, int>) arg.Value = v.GetInt32();
        else if constexpr (std::is_same_v<T, qint64>) arg.Value = v.GetInt64();
        else if constexpr (std::is_same_v<T, double>) arg.Value = v.GetDouble();
        else if constexpr (std::is_same_v<T, bool>) arg.Value = v.GetBoolean();
        else static_assert(sizeof(T) == 0, "out kind without a getter");
    }
}

template <class R>
R TServerMethods1Client::ReadResult(TDBXCommand* command, int ordinal)
{
    // The result sits after every parameter: for ResimVer5(int stokno, qint64& boy) the stock
    // number is written at 0, boy is read from 1 and the stream from 2.
    TDBXValue& v = command->Parameters()[ordinal]->Value();
    if constexpr (std::is_same_v<R, QString>) return v.GetWideString();
    else if constexpr (std::is_same_v<R, int>) return v.GetInt32();
    else if constexpr (std::is_same_v<R, double>) return v.GetDouble();
    else if constexpr (std::is_same_v<R, bool>) return v.GetBoolean();
    else if constexpr (std::is_same_v<R, TDBXReader*>) return v.GetDBXReader(FInstanceOwner);
    else if constexpr (std::is_same_v<R, TStream*>) return v.GetStream(FInstanceOwner);
    else if constexpr (std::is_same_v<R, TJSONArray*>) return v.GetJSONArray(FInstanceOwner);
    else if constexpr (std::is_same_v<R, dbx::TDataPacket>) return v.TakeVariant();
    else if constexpr (IsObjectPtr<R>) {
        using T = std::remove_pointer_t<R>;
        // A null value gives nullptr without creating an unmarshaller.
        const rapidjson::Value* json = v.IsNull() ? nullptr : v.GetJSONValue();
        if (!json) return nullptr;
        struct Slot {
            TJSONUnMarshal*& Ref;
            ~Slot()
            {
                delete Ref;
                Ref = nullptr;
            }
        } slot{FUnMarshal};
        FUnMarshal = new TJSONUnMarshal;
        std::unique_ptr<T> obj = FUnMarshal->UnmarshalAs<T>(*json);
        // A failed unmarshal also yields nullptr.
        if (!obj) return nullptr;
        T* raw = obj.release();
        // With the instance-owner flag the command is handed the record to free, so the caller
        // must not delete it; without the flag the released pointer is the caller's.
        if (FInstanceOwner) command->FreeOnExecute(raw);
        return raw;
    } else {
        static_assert(sizeof(R) == 0, "result kind without a getter");
    }
}

template <class R, class... A>
R TServerMethods1Client::Run(TDBXCommand*& command, const char* method, A&&... args)
{
    // The command is created and prepared on the first call only; later calls reuse the one stored
    // in the method's field.
    if (!command) {
        command = FDBXConnection->CreateCommand();
        command->CommandType = QStringLiteral("DataSnap.ServerMethod");
        command->Text = QStringLiteral("TServerMethods1.") + QLatin1String(method);
        command->Prepare();
    }
    {
        // The comma fold runs left to right, so the i-th argument gets ordinal i; the braces
        // confine this counter so reading starts again at 0.
        int ordinal = 0;
        (WriteArg(command, ordinal++, args), ...);
    }
    command->ExecuteUpdate();
    // After the fold the counter equals the parameter count, which is the result's ordinal.
    int ordinal = 0;
    (ReadArg(command, ordinal++, args), ...);
    // For a void method nothing is read after the out-arguments.
    if constexpr (!std::is_void_v<R>) return ReadResult<R>(command, ordinal);
}

#define ZC_ARG_IN(kind, name) InArg(name)
#define ZC_ARG_OUT(kind, name) OutArg(name)
#define ZC_ARG(dir, kind, name) ZC_ARG_##dir(kind, name)
// Each list entry becomes a method whose parameters come from ZC_DECL_PARAM; __VA_OPT__ adds the
// comma only when the method has parameters, and the stringized name is the server method called.
#define ZC_METHOD(number, name, result, ...)                                                                \
    ZC_TRES_##result TServerMethods1Client::name(ZC_FOR_EACH(ZC_DECL_PARAM, __VA_ARGS__))                  \
    {                                                                                                      \
        return Run<ZC_TRES_##result>(F##name##Command, #name __VA_OPT__(, ) ZC_FOR_EACH(ZC_ARG, __VA_ARGS__)); \
    }
#include "server/servercontract.def"
#undef ZC_METHOD

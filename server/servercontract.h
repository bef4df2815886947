#pragma once
// The contract of the application server's class TServerMethods1: 120 methods with
// their parameters (in ordinal order, out parameters included), kinds and results.
// servercontract.def is the single list; this header turns it into the method table
// that commands, the proxy and the stand-in server share.
#include "platform/dbx/dbxtypes.h"

#include <string_view>
#include <vector>

namespace contract {

inline constexpr const char* kServerClass = "TServerMethods1";

// All methods in the server's order (Number 1..120).
const std::vector<dbx::TDBXMethodInfo>& Methods();
// By exact name (letter case matters); nullptr when the server has no such method.
const dbx::TDBXMethodInfo* Find(std::string_view method);
// Makes the table known to DBX commands (TDBXCommand::Prepare). Idempotent, thread-safe.
void Install();

}  // namespace contract

// ---- Notation of servercontract.def ------------------------------------------------------
// A list of parameters is walked with ZC_FOR_EACH(macro, items...), which applies
// `macro` to each (IN|OUT, kind, name) triple and separates the results by commas.
#define ZC_PARENS ()
#define ZC_EXPAND(...) ZC_EXPAND4(ZC_EXPAND4(ZC_EXPAND4(ZC_EXPAND4(__VA_ARGS__))))
#define ZC_EXPAND4(...) ZC_EXPAND3(ZC_EXPAND3(ZC_EXPAND3(ZC_EXPAND3(__VA_ARGS__))))
#define ZC_EXPAND3(...) ZC_EXPAND2(ZC_EXPAND2(ZC_EXPAND2(ZC_EXPAND2(__VA_ARGS__))))
#define ZC_EXPAND2(...) ZC_EXPAND1(ZC_EXPAND1(ZC_EXPAND1(ZC_EXPAND1(__VA_ARGS__))))
#define ZC_EXPAND1(...) __VA_ARGS__
#define ZC_FOR_EACH(m, ...) __VA_OPT__(ZC_EXPAND(ZC_FE_HELPER(m, __VA_ARGS__)))
#define ZC_FE_HELPER(m, a1, ...) m a1 __VA_OPT__(, ZC_FE_AGAIN ZC_PARENS(m, __VA_ARGS__))
#define ZC_FE_AGAIN() ZC_FE_HELPER

// Kind -> value type of the command layer, and record class -> qualified class name.
#define ZC_TYPE_VOID dbx::TDBXDataType::Unknown
#define ZC_TYPE_TEXT dbx::TDBXDataType::WideString
#define ZC_TYPE_INT dbx::TDBXDataType::Int32
#define ZC_TYPE_SIZE dbx::TDBXDataType::Int64
#define ZC_TYPE_REAL dbx::TDBXDataType::Double
#define ZC_TYPE_FLAG dbx::TDBXDataType::Boolean
#define ZC_TYPE_CALLBACK dbx::TDBXDataType::Callback
#define ZC_TYPE_READER dbx::TDBXDataType::Table
#define ZC_TYPE_PACKET dbx::TDBXDataType::DataPacket
#define ZC_TYPE_STREAM dbx::TDBXDataType::BinaryBlob
#define ZC_TYPE_JSONARRAY dbx::TDBXDataType::JsonArray
#define ZC_TYPE_TObject dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TSonucBilgisi dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TSiparisDipAyrinti dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TTusSonuclari dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TMobilStok dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TMobilStoklar dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TMobilSepetler dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TMobilCariBilgisi dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TAcilisEkran dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TAcilisEkranlar dbx::TDBXDataType::JsonValue
#define ZC_TYPE_TAcilisEkranlariki dbx::TDBXDataType::JsonValue

#define ZC_CLASS_VOID nullptr
#define ZC_CLASS_TEXT nullptr
#define ZC_CLASS_INT nullptr
#define ZC_CLASS_SIZE nullptr
#define ZC_CLASS_REAL nullptr
#define ZC_CLASS_FLAG nullptr
#define ZC_CLASS_CALLBACK nullptr
#define ZC_CLASS_READER nullptr
#define ZC_CLASS_PACKET nullptr
#define ZC_CLASS_STREAM nullptr
#define ZC_CLASS_JSONARRAY nullptr
#define ZC_CLASS_TObject nullptr
#define ZC_CLASS_TSonucBilgisi "baglantiu.TSonucBilgisi"
#define ZC_CLASS_TSiparisDipAyrinti "baglantiu.TSiparisDipAyrinti"
#define ZC_CLASS_TTusSonuclari "baglantiu.TTusSonuclari"
#define ZC_CLASS_TMobilStok "mobilstokunit.TMobilStok"
#define ZC_CLASS_TMobilStoklar "mobilstokunit.TMobilStoklar"
#define ZC_CLASS_TMobilSepetler "mobilstokunit.TMobilSepetler"
#define ZC_CLASS_TMobilCariBilgisi "mobilstokunit.TMobilCariBilgisi"
#define ZC_CLASS_TAcilisEkran "mobilstokunit.TAcilisEkran"
#define ZC_CLASS_TAcilisEkranlar "mobilstokunit.TAcilisEkranlar"
#define ZC_CLASS_TAcilisEkranlariki "mobilstokunit.TAcilisEkranlariki"

#define ZC_OUT_IN false
#define ZC_OUT_OUT true

#pragma once
// One way for a screen to call the server: open the connection by BaglantiKur, make a
// proxy on it, run the call, close the connection however the call ends. The screens keep
// only what differs: the call itself and what a failure to connect means to them.
#include "platform/dbx/sqlconnection.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/utils.h"

#include <QString>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Closes the connection when the scope is left, also by an error. A failure to close is
// logged and swallowed: it must not replace the error that may be leaving the scope.
class TBaglantiKapatici {
public:
    explicit TBaglantiKapatici(TSQLConnection* con) noexcept : FCon(con) {}
    ~TBaglantiKapatici();
    TBaglantiKapatici(const TBaglantiKapatici&) = delete;
    TBaglantiKapatici& operator=(const TBaglantiKapatici&) = delete;

private:
    TSQLConnection* FCon;
};

// The copy of the session's record that a call consumes (the proxy frees what it is
// handed). No record gives no copy, which the proxy sends as null.
std::unique_ptr<TSonucBilgisi> SonucKopyasi(const TSonucBilgisi* kaynak);

// How a call opens its connection: by BaglantiKur's attempts with or without its final
// failure message, or (some dialogs) by one Open whose failure raises to the caller.
enum class TAcilis { Raporlu, Sessiz, TekDeneme };

// Opens `con` as `acilis` says, hands a proxy on it to `cagri` and closes the connection on
// every path, errors of the call included; those reach the caller. When BaglantiKur cannot
// open the connection the call is not made: a call that returns nothing gives false then
// (true when it ran), any other gives an empty optional.
template <class F>
auto SunucuCagir(TSQLConnection* con, TAcilis acilis, F&& cagri)
{
    using R = std::invoke_result_t<F&, TServerMethods1Client&>;
    using Sonuc = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;
    if (acilis == TAcilis::TekDeneme) {
        if (!con)
            return Sonuc{};
        con->Open();
    } else if (!BaglantiKur(con, acilis == TAcilis::Raporlu ? 1 : 0)) {
        return Sonuc{};
    }
    const TBaglantiKapatici kapat(con);
    TServerMethods1Client px(con->DBXConnection());
    if constexpr (std::is_void_v<R>) {
        cagri(px);
        return true;
    } else {
        return Sonuc{cagri(px)};
    }
}

/*
 * Closes the connection held by TBaglantiKapatici unless it is null, logging a failed close, and
 * copies a session record for a call to consume.
 */
#include "server/sunucucagri.h"

#include "platform/rtl/log.h"

TBaglantiKapatici::~TBaglantiKapatici()
{
    if (!FCon)
        return;
    try {
        FCon->Close();
    } catch (...) {
        rtl::LogSwallowed("TBaglantiKapatici (Close)", std::current_exception());
    }
}

std::unique_ptr<TSonucBilgisi> SonucKopyasi(const TSonucBilgisi* kaynak)
{
    if (!kaynak)
        return nullptr;
    auto kopya = std::make_unique<TSonucBilgisi>();
    kopya->Kopyala(*kaynak);
    return kopya;
}

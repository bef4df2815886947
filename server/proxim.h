#pragma once
// Client proxy of the application server's class TServerMethods1: one method per server
// method, generated from servercontract.def. A parameter (IN, kind, name) of that list
// becomes an argument of this type, (OUT, kind, name) a reference the method fills:
//
//   kind            in                    out
//   TEXT            const QString&        QString&
//   INT             int                   int&
//   SIZE            -                     qint64&
//   REAL            double                double&
//   FLAG            bool                  bool&
//   CALLBACK        TDBXCallback*         -
//   a record class  std::unique_ptr<TSonucBilgisi> ...      (std::unique_ptr<TObject>
//                                                           for any object)
//
// and the result: VOID void, TEXT QString, INT int, REAL double, FLAG bool,
// READER TDBXReader*, PACKET dbx::TDataPacket, STREAM TStream*, JSONARRAY TJSONArray*,
// a record class TSonucBilgisi* etc. For example
//
//   TSonucBilgisi* BuyukGetir(const QString& idsi);
//   TStream* ResimVer5(int stokno, qint64& boy);
//   dbx::TDataPacket StokAraGetir(const QString& kod, std::unique_ptr<TSonucBilgisi> bilgi);
//
// Ownership: a record argument is handed to the call (its type says so) and freed when
// the call is over, whatever happened; an empty one is sent as null. With the
// instance-owner flag (the one-argument constructor) readers, streams, JSON arrays and
// records returned stay the proxy's until the same method is called again on this proxy,
// the connection is closed or the proxy is freed; with the flag false the caller owns
// everything returned. Data packets and plain values are always the caller's.
#include "platform/dbx/dbxcommand.h"
#include "platform/dbx/dbxconnection.h"
#include "platform/dbx/dsadminclient.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"
#include "server/servercontract.h"

#include <QString>

#include <memory>

#define ZC_TIN_TEXT const QString&
#define ZC_TIN_INT int
#define ZC_TIN_REAL double
#define ZC_TIN_FLAG bool
#define ZC_TIN_CALLBACK TDBXCallback*
#define ZC_TIN_TObject std::unique_ptr<TObject>
#define ZC_TIN_TSonucBilgisi std::unique_ptr<TSonucBilgisi>
#define ZC_TOUT_TEXT QString&
#define ZC_TOUT_INT int&
#define ZC_TOUT_SIZE qint64&
#define ZC_TOUT_REAL double&
#define ZC_TOUT_FLAG bool&
#define ZC_TRES_VOID void
#define ZC_TRES_TEXT QString
#define ZC_TRES_INT int
#define ZC_TRES_REAL double
#define ZC_TRES_FLAG bool
#define ZC_TRES_READER TDBXReader*
#define ZC_TRES_PACKET dbx::TDataPacket
#define ZC_TRES_STREAM TStream*
#define ZC_TRES_JSONARRAY TJSONArray*
#define ZC_TRES_TSonucBilgisi TSonucBilgisi*
#define ZC_TRES_TSiparisDipAyrinti TSiparisDipAyrinti*
#define ZC_TRES_TTusSonuclari TTusSonuclari*
#define ZC_TRES_TMobilStok TMobilStok*
#define ZC_TRES_TMobilStoklar TMobilStoklar*
#define ZC_TRES_TMobilSepetler TMobilSepetler*
#define ZC_TRES_TMobilCariBilgisi TMobilCariBilgisi*
#define ZC_TRES_TAcilisEkran TAcilisEkran*
#define ZC_TRES_TAcilisEkranlar TAcilisEkranlar*
#define ZC_TRES_TAcilisEkranlariki TAcilisEkranlariki*
#define ZC_PTYPE_IN(kind) ZC_TIN_##kind
#define ZC_PTYPE_OUT(kind) ZC_TOUT_##kind
#define ZC_DECL_PARAM(dir, kind, name) ZC_PTYPE_##dir(kind) name

class TServerMethods1Client : public TDSAdminClient {
public:
    explicit TServerMethods1Client(TDBXConnection* ADBXConnection);
    TServerMethods1Client(TDBXConnection* ADBXConnection, bool AInstanceOwner);
    ~TServerMethods1Client() override;

#define ZC_METHOD(number, name, result, ...) ZC_TRES_##result name(ZC_FOR_EACH(ZC_DECL_PARAM, __VA_ARGS__));
#include "server/servercontract.def"
#undef ZC_METHOD

private:
    template <class R, class... A>
    R Run(TDBXCommand*& command, const char* method, A&&... args);
    template <class A>
    void WriteArg(TDBXCommand* command, int ordinal, A& arg);
    template <class A>
    void ReadArg(TDBXCommand* command, int ordinal, A& arg);
    template <class R>
    R ReadResult(TDBXCommand* command, int ordinal);

#define ZC_METHOD(number, name, ...) TDBXCommand* F##name##Command = nullptr;
#include "server/servercontract.def"
#undef ZC_METHOD
};

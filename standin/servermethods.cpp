/*
 * Holds the helpers shared by each area's handlers. They find the user behind a login record,
 * limit which accounts that user may see, read an account balance, and wrap a table-reading
 * function or an unsupported method as a handler. Register passes the server to each area's
 * registration in turn.
 */
#include "standin/servermethods.h"

#include "server/baglantiu.h"
#include "standin/methods/ortak.h"

namespace standin {

using namespace ortak;

ServerMethods::ServerMethods(Database& db, ServerOptions options) : FDb(db), FClientVersion(options.ClientVersion) {}

// ---- Users and accounts -----------------------------------------------------------------

ServerMethods::Kullanici ServerMethods::KullaniciBul(Session& s, const TSonucBilgisi* b) const
{
    Kullanici k;
    // Without a login record the default user comes back: not found, type 1.
    if (!b) return k;
    k.Sirano = b->Sirano();
    k.Adi = b->ADI();
    k.Carino = b->CARINO();
    k.Tip = b->MusteriTipi();
    k.SaticiNo = b->SaticiNo();
    const auto rows =
        s.Rows(QStringLiteral("SELECT ADI, CARINO, MUSTERITIPI, SATICINO FROM KULLANICI WHERE SIRANO = ?"), {b->Sirano()});
    // When the table has no row for the number, the login record's own values stand and Bulundu
    // stays false.
    if (rows.empty()) return k;
    k.Bulundu = true;
    k.Adi = rows[0][0].toString();
    k.Tip = rows[0][2].toInt();
    k.SaticiNo = rows[0][3].toInt();
    // Only types 3 and above take the account number from the table. Other types keep the one from
    // the login record.
    if (k.Tip >= 3) k.Carino = rows[0][1].toInt();
    return k;
}

ServerMethods::TKosul ServerMethods::CariKosulu(const Kullanici& k) const
{
    // Unfound users and type 2 see every account. Type 1 sees the accounts of its seller, so
    // seller 5 gives "C.SATICINO = ?" bound to 5. Anyone else sees only their own account.
    if (!k.Bulundu || k.Tip == 2) return {QStringLiteral("1 = 1"), {}};
    if (k.Tip == 1) return {QStringLiteral("C.SATICINO = ?"), {k.SaticiNo}};
    return {QStringLiteral("C.CARINO = ?"), {k.Carino}};
}

bool ServerMethods::Erisebilir(Session& s, const Kullanici& k, int carino) const
{
    // An account that does not exist is refused before any user rule is checked.
    if (s.Int(QStringLiteral("SELECT count(*) FROM CARI WHERE CARINO = ?"), {carino}) == 0) return false;
    if (!k.Bulundu || k.Tip == 2) return true;
    if (k.Tip == 1) return s.Int(QStringLiteral("SELECT SATICINO FROM CARI WHERE CARINO = ?"), {carino}) == k.SaticiNo;
    return carino == k.Carino;
}

double ServerMethods::CariBakiye(Session& s, int carino) const
{
    return s.Real(QStringLiteral("SELECT ") + kBakiyeIfadesi + QStringLiteral(" FROM CARI C WHERE C.CARINO = ?"), {carino});
}

THandler ServerMethods::TabloDondur(std::function<dbx::TDBXTable(TCall&, Session&)> fn)
{
    // Each call reads inside FDb.Read. The handler captures this, so ServerMethods must outlive
    // every handler it registered.
    return [this, fn = std::move(fn)](TCall& c) { c.ResultTable(FDb.Read([&](Session& s) { return fn(c, s); })); };
}

THandler ServerMethods::Desteklenmiyor(const char* neden)
{
    // Only the pointer is kept, so neden must stay valid for as long as the handler lives, as a
    // string literal does.
    return [neden](TCall& c) {
        throw EStandinError(QStringLiteral("%1 bu sunucuda desteklenmiyor: %2").arg(c.MethodName(), QString::fromUtf8(neden)));
    };
}

// ---- Registration ------------------------------------------------------------------------
// One function per area, each in standin/methods/ beside the queries it uses.

void ServerMethods::Register(TStandinServer& srv)
{
    GirisKaydet(srv);
    KatalogKaydet(srv);
    SepetKaydet(srv);
    SiparisKaydet_(srv);
    CariKaydet(srv);
    RaporKaydet(srv);
    DuyuruKaydet(srv);
    PostaKaydet(srv);
}

}  // namespace standin

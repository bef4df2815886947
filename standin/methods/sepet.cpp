// The basket.
#include "standin/servermethods.h"

#include "standin/methods/ortak.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"
#include "standin/db/seed.h"
#include "standin/pdfwriter.h"
#include "standin/pictures.h"
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace standin {

using namespace ortak;

// Lists the basket lines of one account in SIRANO order. SEPET is LEFT JOINed to STOK and CARI, so
// a line whose stock or account row is missing still comes back, with those columns null. The
// literal columns (INDIRIMYAZI, SIPARISNO, KUR, AKTAR, KURTL, TESLIMID, KARGOID) give the basket
// the same column set as an order-line listing, and the type map gives each of them an explicit
// field type.
dbx::TDBXTable ServerMethods::Sepet(Session& s, int carino) const
{
    dbx::TDBXTable t = s.Table(
        QStringLiteral(
            "SELECT S.SIRANO, S.SEC, S.TARIH AS VERILISTARIHI, S.BARKOD, T.FINISHKOD, T.OEMNO, S.STOKADI, S.MIKTAR, "
            "S.BIRIMFIYAT, S.TUTAR, '' AS INDIRIMYAZI, S.NETBIRIMFIYAT, S.KDV, S.VERGITUTARI, S.NETTUTAR, S.VEREN, "
            "T.DURUM, 0 AS SIPARISNO, S.TARIH, 'TL' AS KUR, S.SAAT, S.ACIKLAMA, T.OEM1, T.OEM2, T.OEM3, T.OEM4, "
            "T.DIGERADI, T.DPKOD, T.MARKA, T.MODEL, T.ANAGRUP, T.OZELKOD, T.PKOD, S.IND1 AS INDIRIMORANI1, "
            "S.IND2 AS INDIRIMORANI2, S.IND3 AS INDIRIMORANI3, S.IND4 AS INDIRIMORANI4, S.CARINO, 0 AS AKTAR, S.STOKNO, "
            "S.INDIRIMTUTAR, 1.0 AS KURTL, S.VERENIDNO, 0 AS TESLIMID, 0 AS KARGOID, S.SIRANO AS IDNO, "
            "S.VERENIDNO AS VERENSIRANO, C.CARIKOD, C.CARIADI, S.STOKNO AS STOK_STOKNO, T.URETICIKODU, T.KALAN, "
            "S.KDVLITUTAR, S.K FROM SEPET S LEFT JOIN STOK T ON T.STOKNO = S.STOKNO LEFT JOIN CARI C ON C.CARINO = S.CARINO "
            "WHERE S.CARINO = ? ORDER BY S.SIRANO"),
        {carino},
        {{"INDIRIMYAZI", FT::String}, {"SIPARISNO", FT::Integer}, {"KUR", FT::String}, {"AKTAR", FT::Integer},
         {"KURTL", FT::Float}, {"TESLIMID", FT::Integer}, {"KARGOID", FT::Integer}});
    // Runs on the filled table before it is returned. INDIRIMYAZI leaves the query as an empty
    // string.
    SatirIndirimYazisi(t);
    return t;
}

// Adds one basket line and returns 1. It returns 0 if an input is out of range, the caller may not
// reach the account, or the stock number is unknown. The discount rates are parameters so that the
// four-rate handler and the single-rate handler can share this body.
int ServerMethods::SepetEkle(TCall& c, double ind1, double ind2, double ind3, double ind4)
{
    const auto bilgi = c.ObjectAs<TSonucBilgisi>("bilgim");
    const int carino = c.Int("carino"), stokno = c.Int("stokno"), verenid = c.Int("verenid"), k = c.Int("k");
    const double miktar = c.Real("miktar"), kdv = c.Real("kdv"), fiyat = c.Real("fiyat");
    // The tests are written as !(x > 0) and !(x >= 0) so that NaN fails them, because every
    // comparison with NaN is false. A NaN quantity gives !(NaN > 0) = true, so the call returns 0.
    // Accepted ranges are quantity in (0, 1e6], price in [0, 1e9] and VAT in [0, 100].
    if (!(miktar > 0) || miktar > 1e6 || !(fiyat >= 0) || fiyat > 1e9 || !(kdv >= 0) || kdv > 100) return 0;
    // Each discount rate must be finite and not above 100, or nothing is written.
    for (double d : {ind1, ind2, ind3, ind4})
        if (!std::isfinite(d) || d > 100) return 0;
    // The access check, lookups and insert share one write session, and its int result becomes the
    // method's result.
    return FDb.Write([&](Session& s) -> int {
        const Kullanici u = KullaniciBul(s, bilgi.get());
        if (!Erisebilir(s, u, carino)) return 0;
        // The barcode and name are copied from STOK into the basket row at insert time. Later STOK
        // edits do not change them.
        const auto stok = s.Rows(QStringLiteral("SELECT BARKOD, ADI FROM STOK WHERE STOKNO = ?"), {stokno});
        if (stok.empty()) return 0;
        // Looks up the giver's name by verenid, with the caller's ADI as the third argument. If
        // bilgim is absent, an empty string is passed instead.
        const QString veren =
            s.Text(QStringLiteral("SELECT ADI FROM KULLANICI WHERE SIRANO = ?"), {verenid}, bilgi ? bilgi->ADI() : QString());
        // The stored amounts come from HesaplaSatir. SepetGuncelle and SiparisKaydet use it too,
        // so basket and order amounts are computed the same way.
        const SatirTutar t = HesaplaSatir(fiyat, miktar, ind1, ind2, ind3, ind4, kdv);
        // SEC is written as 0, so a new line starts unselected. SiparisKaydet only takes lines
        // with SEC = 1.
        s.Run(QStringLiteral("INSERT INTO SEPET (CARINO,STOKNO,BARKOD,STOKADI,MIKTAR,KDV,BIRIMFIYAT,IND1,IND2,IND3,IND4,K,TUTAR,"
                             "INDIRIMTUTAR,NETTUTAR,NETBIRIMFIYAT,VERGITUTARI,KDVLITUTAR,SEC,VERENIDNO,VEREN,TARIH,SAAT,ACIKLAMA) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,'')"),
              {carino, stokno, stok[0][0], stok[0][1], miktar, kdv, fiyat, ind1, ind2, ind3, ind4, k, t.Tutar, t.IndirimTutar,
               t.NetTutar, t.NetBirimFiyat, t.VergiTutari, t.KdvliTutar, verenid, veren, Simdi(), Saat()});
        return 1;
    });
}

// Runs the same checks as SepetEkle, then rewrites quantity, VAT, price, rates and recomputed
// totals of one line. Stock name, barcode and giver are left as they were. The UPDATE matches
// SIRANO and CARINO together, so a line number from another account changes no row and yields 0.
int ServerMethods::SepetGuncelle(TCall& c, double ind1, double ind2, double ind3, double ind4)
{
    const auto bilgi = c.ObjectAs<TSonucBilgisi>("bilgim");
    const int carino = c.Int("carino"), sirano = c.Int("_sepetsirano");
    const double miktar = c.Real("miktar"), kdv = c.Real("kdv"), fiyat = c.Real("fiyat");
    if (!(miktar > 0) || miktar > 1e6 || !(fiyat >= 0) || fiyat > 1e9 || !(kdv >= 0) || kdv > 100) return 0;
    for (double d : {ind1, ind2, ind3, ind4})
        if (!std::isfinite(d) || d > 100) return 0;
    return FDb.Write([&](Session& s) -> int {
        const Kullanici u = KullaniciBul(s, bilgi.get());
        if (!Erisebilir(s, u, carino)) return 0;
        const SatirTutar t = HesaplaSatir(fiyat, miktar, ind1, ind2, ind3, ind4, kdv);
        return s.Run(QStringLiteral("UPDATE SEPET SET MIKTAR=?, KDV=?, BIRIMFIYAT=?, IND1=?, IND2=?, IND3=?, IND4=?, TUTAR=?, "
                                    "INDIRIMTUTAR=?, NETTUTAR=?, NETBIRIMFIYAT=?, VERGITUTARI=?, KDVLITUTAR=? "
                                    "WHERE SIRANO=? AND CARINO=?"),
                     {miktar, kdv, fiyat, ind1, ind2, ind3, ind4, t.Tutar, t.IndirimTutar, t.NetTutar, t.NetBirimFiyat,
                      t.VergiTutari, t.KdvliTutar, sirano, carino})
                   > 0
            ? 1
            : 0;
    });
}

// Registers the basket handlers. The three list names share one body. The "2" variants take four
// discount rates; the plain ones take one "indirim" that goes into the first rate, with the other
// three set to 0.
void ServerMethods::SepetKaydet(TStandinServer& srv)
{
    for (const char* m : {"SepetVer2", "SepetVerPirna", "SepetVer"})
        srv.Handle(m, TabloDondur([this](TCall& c, Session& s) { return Sepet(s, c.Int("carino")); }));
    srv.Handle("SepetEkle2", [this](TCall& c) { c.ResultInt(SepetEkle(c, c.Real("ind1"), c.Real("ind2"), c.Real("ind3"), c.Real("ind4"))); });
    srv.Handle("SepetEkle", [this](TCall& c) { c.ResultInt(SepetEkle(c, c.Real("indirim"), 0, 0, 0)); });
    srv.Handle("SepetGuncelle2", [this](TCall& c) {
        c.ResultInt(SepetGuncelle(c, c.Real("ind1"), c.Real("ind2"), c.Real("ind3"), c.Real("ind4")));
    });
    srv.Handle("SepetGuncelle", [this](TCall& c) { c.ResultInt(SepetGuncelle(c, c.Real("indirim"), 0, 0, 0)); });
    // The account comes from the bilgi object, not from a separate parameter. A null bilgi yields
    // 0.
    srv.Handle("SepetHepsiniSil", [this](TCall& c) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bilgi");
        c.ResultInt(FDb.Write([&](Session& s) -> int {
            if (!b) return 0;
            const Kullanici u = KullaniciBul(s, b.get());
            if (!Erisebilir(s, u, b->CARINO())) return 0;
            // Copies every line number into SEPETSILINEN before the DELETE, because after it there
            // would be nothing to select. An empty basket copies no rows and still returns 1.
            // VERENIDNO in the log is the caller's Sirano().
            s.Run(QStringLiteral("INSERT INTO SEPETSILINEN (SEPETSIRANO, CARINO, VERENIDNO, ACIKLAMA, TARIH) "
                                 "SELECT SIRANO, CARINO, ?, 'Tüm sepet silindi', ? FROM SEPET WHERE CARINO = ?"),
                  {b->Sirano(), Simdi(), b->CARINO()});
            s.Run(QStringLiteral("DELETE FROM SEPET WHERE CARINO = ?"), {b->CARINO()});
            return 1;
        }));
    });
    // Deletes one line of the caller's account, with the reason taken from "aciklamam".
    srv.Handle("SepetSatirSil", [this](TCall& c) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bilgi");
        const int satir = c.Int("satirno");
        const QString aciklama = c.Text("aciklamam");
        c.ResultInt(FDb.Write([&](Session& s) -> int {
            if (!b) return 0;
            const Kullanici u = KullaniciBul(s, b.get());
            if (!Erisebilir(s, u, b->CARINO())) return 0;
            // The delete runs first, and the log row is written only if a row was removed. An
            // unknown or foreign line number leaves no SEPETSILINEN entry and returns 0.
            if (s.Run(QStringLiteral("DELETE FROM SEPET WHERE SIRANO = ? AND CARINO = ?"), {satir, b->CARINO()}) == 0) return 0;
            s.Run(QStringLiteral("INSERT INTO SEPETSILINEN (SEPETSIRANO, CARINO, VERENIDNO, ACIKLAMA, TARIH) VALUES (?,?,?,?,?)"),
                  {satir, b->CARINO(), b->Sirano(), aciklama, Simdi()});
            return 1;
        }));
    });
    srv.Handle("SepetSecimGuncelle", [this](TCall& c) {
        // Any nonzero secim is stored as 1, the value SiparisKaydet selects with SEC = 1.
        const int sirano = c.Int("sirano"), secim = c.Int("secim") != 0 ? 1 : 0;
        FDb.Write([&](Session& s) { s.Run(QStringLiteral("UPDATE SEPET SET SEC = ? WHERE SIRANO = ?"), {secim, sirano}); });
    });
    // Reads the same table as Sepet, then turns each row into a TMobilSepet. SetOwnsObjects(true)
    // hands the objects created with new over to the list.
    srv.Handle("SepetMobilVer", [this](TCall& c) {
        const dbx::TDBXTable t = FDb.Read([&](Session& s) { return Sepet(s, c.Int("carino")); });
        TMobilSepetler list;
        list.SetOwnsObjects(true);
        for (qsizetype r = 0; r < t.RowCount(); ++r) {
            auto* m = new TMobilSepet();
            // These helpers look up the column index by name on each call, so the mapping does not
            // depend on the column order of Sepet's SELECT.
            auto I = [&](const char* n) { return int(t.AsInteger(r, t.IndexOf(QLatin1String(n)))); };
            auto F = [&](const char* n) { return t.AsFloat(r, t.IndexOf(QLatin1String(n))); };
            auto S = [&](const char* n) { return t.AsString(r, t.IndexOf(QLatin1String(n))); };
            m->SetStokNo(I("STOKNO"));
            m->SetTARIH(F("TARIH"));
            m->SetSIRANO(I("SIRANO"));
            m->SetCARIADI(S("CARIADI"));
            m->SetVERILISTARIHI(F("VERILISTARIHI"));
            m->SetDurum(I("DURUM"));
            m->SetMIKTAR(F("MIKTAR"));
            m->SetVERENIDNO(I("VERENIDNO"));
            m->SetNETTUTAR(F("NETTUTAR"));
            m->SetKDVLITUTAR(F("KDVLITUTAR"));
            m->SetKDV(F("KDV"));
            m->SetSAAT(S("SAAT"));
            m->SetVERGITUTARI(F("VERGITUTARI"));
            m->SetPKod(S("PKOD"));
            m->SetMODEL(S("MODEL"));
            m->SetINDIRIMTUTAR(F("INDIRIMTUTAR"));
            m->SetSTOK_STOKNO(I("STOK_STOKNO"));
            m->SetBIRIMFIYAT(F("BIRIMFIYAT"));
            m->SetSEC(I("SEC"));
            m->SetOEM1(S("OEM1"));
            m->SetOEM2(S("OEM2"));
            m->SetOEM3(S("OEM3"));
            m->SetOEM4(S("OEM4"));
            m->SetAnaGrup(S("ANAGRUP"));
            m->SetMARKA(S("MARKA"));
            m->SetVEREN(S("VEREN"));
            m->SetSTOKADI(S("STOKADI"));
            m->SetCARINO(I("CARINO"));
            m->SetVERENSIRANO(I("VERENSIRANO"));
            m->SetINDIRIMORANI1(F("INDIRIMORANI1"));
            m->SetINDIRIMORANI2(F("INDIRIMORANI2"));
            m->SetINDIRIMORANI3(F("INDIRIMORANI3"));
            m->SetKUR(S("KUR"));
            m->SetIDNO(F("IDNO"));
            m->SetOzelKod(S("OZELKOD"));
            m->SetDpKod(S("DPKOD"));
            m->SetKURTL(F("KURTL"));
            m->SetDIGERADI(S("DIGERADI"));
            m->SetBarkod(S("BARKOD"));
            m->SetTUTAR(F("TUTAR"));
            m->SetURETICIKODU(S("URETICIKODU"));
            m->SetKalan(F("KALAN"));
            m->SetFINISHKOD(S("FINISHKOD"));
            m->SetCARIKOD(S("CARIKOD"));
            m->SetNETBIRIMFIYAT(F("NETBIRIMFIYAT"));
            m->SetOemNo(S("OEMNO"));
            list.Add(m);
        }
        c.ResultObject(&list);
    });
}

}  // namespace standin

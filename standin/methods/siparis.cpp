// Orders: delivery and cargo lists, order saving, previous orders, order lines, open balances.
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

// Lists the order headers of one account, newest IDNO first. Totals come from a subquery that sums
// SIPARISSATIR per IDNO. IFNULL turns the null totals of an order with no lines into 0.0. The
// DURUM column is the kDurumMetni expression, given a String type in the type map.
dbx::TDBXTable ServerMethods::Siparisler(Session& s, int carino) const
{
    return s.Table(
        QStringLiteral("SELECT P.CARINO, P.IDNO, P.TARIH, P.KUR, P.KURTL, P.VERENIDNO, K.ADI AS KARGO, T.ADI AS TESLIM, "
                       "P.VEREN, C.CARIKOD, C.CARIADI, IFNULL(L.V, 0.0) AS VERGI, IFNULL(L.N, 0.0) AS NETTUTAR, "
                       "IFNULL(L.T, 0.0) AS TUTAR, ")
            + kDurumMetni
            + QStringLiteral(" AS DURUM, F.ADI AS KARGOADI, P.VERENINNOTU, P.ALANNOTU FROM SIPARIS P "
                             "LEFT JOIN (SELECT IDNO, SUM(TUTAR) AS T, SUM(NETTUTAR) AS N, SUM(VERGITUTARI) AS V "
                             "FROM SIPARISSATIR GROUP BY IDNO) L ON L.IDNO = P.IDNO "
                             "LEFT JOIN KARGOTUR K ON K.NO = P.KARGOID LEFT JOIN TESLIM T ON T.NO = P.TESLIMID "
                             "LEFT JOIN KARGOFIRMA F ON F.SIRANO = P.KARGOFIRMAID LEFT JOIN CARI C ON C.CARINO = P.CARINO "
                             "WHERE P.CARINO = ? ORDER BY P.IDNO DESC"),
        {carino}, {{"VERGI", FT::Float}, {"NETTUTAR", FT::Float}, {"TUTAR", FT::Float}, {"DURUM", FT::String}});
}

// Shared order-line query. The caller supplies the WHERE fragment kosul and its binds, whose count
// and order must match the fragment's placeholders. SIPARIS is an inner JOIN, so a line whose
// header is missing is dropped. Stock, account, delivery and cargo are LEFT JOINs. Rows are sorted
// by order, newest first, then by STOKHAR_NO.
dbx::TDBXTable ServerMethods::SiparisSatirlari(Session& s, const QString& kosul, const Binds& binds) const
{
    dbx::TDBXTable t = s.Table(
        QStringLiteral(
            "SELECT L.TARIH AS VERILISTARIHI, L.SEPETSIRANO AS SIRANO, L.IDNO AS SIPARISNO, P.TARIH, 0 AS AKTAR, L.STOKNO, "
            "L.BARKOD, T.FINISHKOD, T.OEMNO, L.STOKADI, L.MIKTAR, L.BIRIMFIYAT, L.ILKFIYAT, L.TUTAR, '' AS INDIRIMYAZI, "
            "L.IND1 AS INDIRIMORANI1, L.IND2 AS INDIRIMORANI2, L.IND3 AS INDIRIMORANI3, L.IND4 AS INDIRIMORANI4, "
            "L.INDIRIMTUTAR, L.NETBIRIMFIYAT, L.KDV, L.VERGITUTARI, L.NETTUTAR, P.KUR, P.KURTL, L.VERENIDNO, L.SAAT, "
            "P.TESLIMID, P.KARGOID, L.STOKADI AS ACIKLAMA, L.IDNO, L.VERENIDNO AS VERENSIRANO, L.VEREN, C.CARIKOD, "
            "C.CARIADI, T.OEM1, T.OEM3, T.OEM2, T.OEM4, L.STOKNO AS STOK_STOKNO, T.URETICIKODU, T.DIGERADI, T.DPKOD, "
            "T.MARKA, T.MODEL, T.ANAGRUP, T.OZELKOD, T.PKOD, E.ADI AS TESLIM, K.ADI AS KARGO, L.TESLIMEDILEN, L.KALAN, "
            "L.STOKHAR_NO, T.KALAN AS ELDEKI, T.DURUM, T.ALINANSIPARIS, T.VERILENSIPARIS, L.CARINO, ")
            + kDurumMetni
            + QStringLiteral(
                " AS SIPARISDURUMU FROM SIPARISSATIR L JOIN SIPARIS P ON P.IDNO = L.IDNO LEFT JOIN STOK T ON T.STOKNO = L.STOKNO "
                "LEFT JOIN CARI C ON C.CARINO = L.CARINO LEFT JOIN TESLIM E ON E.NO = P.TESLIMID "
                "LEFT JOIN KARGOTUR K ON K.NO = P.KARGOID WHERE ")
            + kosul + QStringLiteral(" ORDER BY L.IDNO DESC, L.STOKHAR_NO"),
        binds, {{"AKTAR", FT::Integer}, {"INDIRIMYAZI", FT::String}, {"SIPARISDURUMU", FT::String}});
    SatirIndirimYazisi(t);
    return t;
}

// Turns the selected basket lines (SEC = 1) of one account into an order in a single write
// session. It inserts the SIPARIS header, one SIPARISSATIR per line, raises STOK.ALINANSIPARIS,
// then deletes those basket lines. Every check runs before the first insert, so a false result
// here means nothing was written. ekIndirim is an extra discount folded into the fourth rate.
bool ServerMethods::SiparisKaydet(TCall& c, double ekIndirim, const QString& ekBilgi)
{
    const auto bilgi = c.ObjectAs<TSonucBilgisi>("BB");
    const int carino = c.Int("_carino"), teslim = c.Int("_teslim"), kargo = c.Int("_kargo"), verenid = c.Int("_verenid"),
              firma = c.Int("_kargoyeni");
    QString aciklama = c.Text("_aciklama");
    // Appends ekBilgi to the note, adding the CRLF only when the note is not empty. Example: "a" +
    // "b" gives "a\r\nb", and "" + "b" gives "b".
    if (!ekBilgi.isEmpty()) aciklama += (aciklama.isEmpty() ? QString() : QStringLiteral("\r\n")) + ekBilgi;
    // NaN-safe range check: the extra discount must lie in [0, 100].
    if (!(ekIndirim >= 0) || ekIndirim > 100) return false;
    return FDb.Write([&](Session& s) -> bool {
        const Kullanici u = KullaniciBul(s, bilgi.get());
        if (!Erisebilir(s, u, carino)) return false;
        // The delivery type must exist. The cargo firm must exist and belong to the chosen cargo
        // type through TURNO.
        if (s.Int(QStringLiteral("SELECT count(*) FROM TESLIM WHERE NO = ?"), {teslim}) == 0) return false;
        if (s.Int(QStringLiteral("SELECT count(*) FROM KARGOFIRMA WHERE SIRANO = ? AND TURNO = ?"), {firma, kargo}) == 0)
            return false;
        const auto satirlar = s.Rows(
            QStringLiteral("SELECT SIRANO, STOKNO, BARKOD, STOKADI, MIKTAR, BIRIMFIYAT, IND1, IND2, IND3, IND4, KDV "
                           "FROM SEPET WHERE CARINO = ? AND SEC = 1 ORDER BY SIRANO"),
            {carino});
        // With no selected lines no header is created, so there are no empty orders.
        if (satirlar.empty()) return false;
        const QString veren =
            s.Text(QStringLiteral("SELECT ADI FROM KULLANICI WHERE SIRANO = ?"), {verenid}, bilgi ? bilgi->ADI() : QString());
        const double simdi = Simdi();
        // Currency is fixed at TL with rate 1, and DURUMKOD is written as 2.
        s.Run(QStringLiteral("INSERT INTO SIPARIS (CARINO,TARIH,SAAT,KUR,KURTL,VERENIDNO,VEREN,TESLIMID,KARGOID,KARGOFIRMAID,"
                             "DURUMKOD,VERENINNOTU,ALANNOTU,SATICINOTU) VALUES (?,?,?,'TL',1,?,?,?,?,?,2,?,'','')"),
              {carino, simdi, Saat(), verenid, veren, teslim, kargo, firma, aciklama});
        // Read right after the header insert, before the line inserts run, so it is the new
        // header's IDNO.
        const qint64 idno = s.LastId();
        for (const auto& r : satirlar) {
            const double miktar = r[4].toDouble(), fiyat = r[5].toDouble();
            double d4 = r[9].toDouble();
            // The extra discount compounds with an existing fourth rate. With d4 = 10 and
            // ekIndirim = 20: 100 − 90·80/100 = 28. If d4 is not above 0, d4 becomes ekIndirim.
            // The combined value is what is stored as IND4.
            if (ekIndirim > 0) d4 = d4 > 0 ? 100 - (100 - d4) * (100 - ekIndirim) / 100 : ekIndirim;
            const SatirTutar t = HesaplaSatir(fiyat, miktar, r[6].toDouble(), r[7].toDouble(), r[8].toDouble(), d4,
                                              r[10].toDouble());
            // The whole quantity starts open: TESLIMEDILEN 0 and KALAN = MIKTAR. BIRIMFIYAT and
            // ILKFIYAT both start at the basket price. Totals are recomputed from the stored
            // rates, not copied from SEPET.
            s.Run(QStringLiteral("INSERT INTO SIPARISSATIR (IDNO,SEPETSIRANO,CARINO,STOKNO,BARKOD,STOKADI,MIKTAR,TESLIMEDILEN,"
                                 "KALAN,BIRIMFIYAT,ILKFIYAT,IND1,IND2,IND3,IND4,KDV,TUTAR,INDIRIMTUTAR,NETTUTAR,NETBIRIMFIYAT,"
                                 "VERGITUTARI,VERENIDNO,VEREN,TARIH,SAAT) VALUES (?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {idno, r[0], carino, r[1], r[2], r[3], miktar, miktar, fiyat, fiyat, r[6], r[7], r[8], d4, r[10],
                   t.Tutar, t.IndirimTutar, t.NetTutar, t.NetBirimFiyat, t.VergiTutari, verenid, veren, simdi, Saat()});
            s.Run(QStringLiteral("UPDATE STOK SET ALINANSIPARIS = ALINANSIPARIS + ? WHERE STOKNO = ?"), {miktar, r[1]});
        }
        // Deletes the same set the earlier SELECT read (same CARINO, SEC = 1), inside the same
        // write session.
        s.Run(QStringLiteral("DELETE FROM SEPET WHERE CARINO = ? AND SEC = 1"), {carino});
        return true;
    });
}

void ServerMethods::SiparisKaydet_(TStandinServer& srv)
{
    srv.Handle("TeslimVer", TabloDondur([](TCall&, Session& s) { return s.Table(QStringLiteral("SELECT NO, ADI FROM TESLIM ORDER BY NO")); }));
    srv.Handle("KargoVer", TabloDondur([](TCall&, Session& s) { return s.Table(QStringLiteral("SELECT NO, ADI FROM KARGOTUR ORDER BY NO")); }));
    // Lists the cargo firms of type "gn", the same TURNO pairing that SiparisKaydet checks.
    srv.Handle("KargolarVer", TabloDondur([](TCall& c, Session& s) {
        return s.Table(QStringLiteral("SELECT SIRANO, ADI, UYARI FROM KARGOFIRMA WHERE TURNO = ? ORDER BY SIRANO"), {c.Int("gn")});
    }));
    // The plain variant has no extra discount and no added note.
    srv.Handle("SiparisKaydet", [this](TCall& c) { c.ResultFlag(SiparisKaydet(c, 0, {})); });
    srv.Handle("SiparisKaydetLintro", [this](TCall& c) { c.ResultFlag(SiparisKaydet(c, c.Real("ekindirim"), c.Text("ebilgi"))); });
    for (const char* m : {"OncekiSiparisler", "OncekiSiparisler2", "Oncekiler"})
        srv.Handle(m, TabloDondur([this](TCall& c, Session& s) { return Siparisler(s, c.Int("carino")); }));
    for (const char* m : {"SiparisAyrintisi2", "SiparisAyrintisi"})
        srv.Handle(m, TabloDondur([this](TCall& c, Session& s) {
            return SiparisSatirlari(s, QStringLiteral("L.CARINO = ? AND L.IDNO = ?"), {c.Int("carino"), c.Int("idnosu")});
        }));
    // Footer details of one order. carino 0 drops the account filter through "? = 0 OR P.CARINO =
    // ?", which is why carino is bound twice. If no order matches, the result object is null.
    srv.Handle("SiparisAytintisiDip", [this](TCall& c) {
        const int carino = c.Int("carino"), no = c.Int("siranosu");
        const auto rows = FDb.Read([&](Session& s) {
            return s.Rows(QStringLiteral("SELECT P.VERENINNOTU, ") + kDurumMetni
                              + QStringLiteral(", P.VEREN, F.ADI, P.ALANNOTU, T.ADI, K.ADI, P.SATICINOTU FROM SIPARIS P "
                                               "LEFT JOIN KARGOFIRMA F ON F.SIRANO = P.KARGOFIRMAID LEFT JOIN TESLIM T ON T.NO = P.TESLIMID "
                                               "LEFT JOIN KARGOTUR K ON K.NO = P.KARGOID WHERE P.IDNO = ? AND (? = 0 OR P.CARINO = ?)"),
                          {no, carino, carino});
        });
        if (rows.empty()) {
            c.ResultObject(nullptr);
            return;
        }
        TSiparisDipAyrinti d;
        // Values are read by position, so these setters must follow the SELECT column order.
        d.SetSizinMesaj(rows[0][0].toString());
        d.SetDurumu(rows[0][1].toString());
        d.SetVeren(rows[0][2].toString());
        d.SetKargo(rows[0][3].toString());
        d.SetBizimMesaj(rows[0][4].toString());
        d.SetTeslimCinsi(rows[0][5].toString());
        d.SetKargoCinsi(rows[0][6].toString());
        d.SetSaticiNotu(rows[0][7].toString());
        c.ResultObject(&d);
    });
    srv.Handle("TumSiparislerVer", TabloDondur([this](TCall& c, Session& s) {
        const int stokno = c.Int("stokno");
        // A stokno of 0 lists every line of the account; any other value lists only that stock's
        // lines.
        return SiparisSatirlari(s, QStringLiteral("L.CARINO = ? AND (? = 0 OR L.STOKNO = ?)"), {c.Int("carino"), stokno, stokno});
    }));
    for (const char* m : {"BakiyelerVer2", "BakiyelerVer"})
        srv.Handle(m, TabloDondur([this](TCall& c, Session& s) {
            // Open balances are the lines of the account whose KALAN is still above 0.
            return SiparisSatirlari(s, QStringLiteral("L.CARINO = ? AND L.KALAN > 0"), {c.Int("carino")});
        }));
    // Balance changes act on an open line of the record's account. Each change made is
    // written to BAKIYEHAREKET (who, which account and line, what it was and became), so
    // that it can be found in the database afterwards.
    auto kaydet = [](Session& s, const Kullanici& u, int carino, int satir, const char* islem, const std::vector<QVariant>& eski,
                     double yeniKalan, double yeniFiyat, double yeniIndirim) {
        // Creates the log table on first use. Later calls are a no-op because of IF NOT EXISTS.
        s.Run(QStringLiteral("CREATE TABLE IF NOT EXISTS BAKIYEHAREKET (SIRANO INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, "
                             "KULLANICINO INTEGER, KULLANICI TEXT, CARINO INTEGER, STOKHAR_NO INTEGER, ISLEM TEXT, ESKIKALAN REAL, "
                             "YENIKALAN REAL, ESKIFIYAT REAL, YENIFIYAT REAL, ESKIINDIRIM REAL, YENIINDIRIM REAL)"));
        // eski is the row from bakiye's SELECT. The old values are taken from indexes 8 (KALAN), 2
        // (BIRIMFIYAT) and 3 (IND1), so they depend on that column order.
        s.Run(QStringLiteral("INSERT INTO BAKIYEHAREKET (TARIH, KULLANICINO, KULLANICI, CARINO, STOKHAR_NO, ISLEM, ESKIKALAN, "
                             "YENIKALAN, ESKIFIYAT, YENIFIYAT, ESKIINDIRIM, YENIINDIRIM) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
              {Simdi(), u.Sirano, u.Adi, carino, satir, QString::fromLatin1(islem), eski[8], yeniKalan, eski[2], yeniFiyat,
               eski[3], yeniIndirim});
    };
    // tur 0 zeroes a line's open balance, 1 sets a new balance, 2 sets a new price and a single
    // discount. The line is found by STOKHAR_NO within the account of "k". The result is 0 if k is
    // null, access fails or no line matches.
    auto bakiye = [this, kaydet](TCall& c, int tur) {
        const auto k = c.ObjectAs<TSonucBilgisi>("k");
        const int satir = c.Int("siparissirano");
        const double yeni = c.Real("Bakiye");
        const double fiyat = tur == 2 ? c.Real("fiyat") : 0, ind = tur == 2 ? c.Real("ind") : 0;
        c.ResultInt(FDb.Write([&](Session& s) -> int {
            if (!k) return 0;
            const Kullanici u = KullaniciBul(s, k.get());
            if (!Erisebilir(s, u, k->CARINO())) return 0;
            const auto rows = s.Rows(QStringLiteral("SELECT MIKTAR, TESLIMEDILEN, BIRIMFIYAT, IND1, IND2, IND3, IND4, KDV, KALAN "
                                                    "FROM SIPARISSATIR WHERE STOKHAR_NO = ? AND CARINO = ?"),
                                     {satir, k->CARINO()});
            if (rows.empty()) return 0;
            const auto& r = rows[0];
            const double teslim = r[1].toDouble();
            if (tur == 0) {  // delete the open balance: the line keeps what was delivered
                // The UPDATE keys on STOKHAR_NO alone. The account match was already checked by
                // the SELECT above.
                s.Run(QStringLiteral("UPDATE SIPARISSATIR SET KALAN = 0 WHERE STOKHAR_NO = ?"), {satir});
                kaydet(s, u, k->CARINO(), satir, "SIL", r, 0, r[2].toDouble(), r[3].toDouble());
                return 1;
            }
            if (tur == 1) {
                if (!(yeni >= 0) || yeni > 1e6) return 0;
                // The new quantity is what was delivered plus the new balance. With 3 delivered
                // and a new balance of 5, MIKTAR becomes 8 and KALAN 5. SatirYaz then stores
                // totals recomputed from the stored price and four rates.
                const double miktar = teslim + yeni;
                s.Run(QStringLiteral("UPDATE SIPARISSATIR SET KALAN = ?, MIKTAR = ? WHERE STOKHAR_NO = ?"), {yeni, miktar, satir});
                SatirYaz(s, "SIPARISSATIR", "STOKHAR_NO", satir,
                         HesaplaSatir(r[2].toDouble(), miktar, r[3].toDouble(), r[4].toDouble(), r[5].toDouble(), r[6].toDouble(),
                                      r[7].toDouble()));
                kaydet(s, u, k->CARINO(), satir, "BAKIYE", r, yeni, r[2].toDouble(), r[3].toDouble());
                return 1;
            }
            // Prices are changed by managers only.
            if (u.Bulundu && u.Tip != 2) return 0;
            // NaN-safe ranges: price in [0, 1e9], discount in [0, 100].
            if (!(fiyat >= 0) || fiyat > 1e9 || !(ind >= 0) || ind > 100) return 0;
            // One rate replaces all four: IND2–IND4 are set to 0. Totals use the ordered quantity
            // r[0], and KALAN is logged as unchanged.
            s.Run(QStringLiteral("UPDATE SIPARISSATIR SET BIRIMFIYAT = ?, IND1 = ?, IND2 = 0, IND3 = 0, IND4 = 0 WHERE STOKHAR_NO = ?"),
                  {fiyat, ind, satir});
            SatirYaz(s, "SIPARISSATIR", "STOKHAR_NO", satir, HesaplaSatir(fiyat, r[0].toDouble(), ind, 0, 0, 0, r[7].toDouble()));
            kaydet(s, u, k->CARINO(), satir, "FIYAT", r, r[8].toDouble(), fiyat, ind);
            return 1;
        }));
    };
    srv.Handle("BakiyeDuzenle", [bakiye](TCall& c) { bakiye(c, 0); });
    srv.Handle("BakiyeDegistir", [bakiye](TCall& c) { bakiye(c, 1); });
    srv.Handle("BakiyeFiyatDegistir", [bakiye](TCall& c) { bakiye(c, 2); });
    srv.Handle("SiparisAlinirmi", [this](TCall& c) {
        c.ResultText(FDb.Read([&](Session& s) -> QString {
            // The third argument, -1, is the value the gun < 0 test reads as "account not found".
            // A result of 31 days gives the warning; 30 gives an empty string, meaning no warning.
            const int gun = int(s.Int(QStringLiteral("SELECT GECIKENGUN FROM CARI WHERE CARINO = ?"), {c.Int("carino")}, -1));
            if (gun < 0) return QStringLiteral("Cari bulunamadı.");
            return gun > 30 ? QStringLiteral("Vadesi %1 gün geçmiş ödemeniz nedeniyle siparişiniz onaya düşecektir.").arg(gun) : QString();
        }));
    });
    // Mobile order saving is answered as unsupported, with a message that points callers to
    // SiparisKaydet.
    srv.Handle("MobilSiparisKaydet", Desteklenmiyor("mobil sipariş kaydı yok; SiparisKaydet kullanınız"));
}

}  // namespace standin

#include "standin/servermethods.h"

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

namespace {

using FT = dbx::TFieldType;

QString TL(double v) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2); }

double Simdi()
{
    const QDateTime now = QDateTime::currentDateTime();
    return DelphiDate(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
}
QString Saat() { return QTime::currentTime().toString(QStringLiteral("HH:mm")); }

QString LikeDeseni(const QString& t)
{
    QString r = t;
    r.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    r.replace(QLatin1Char('%'), QLatin1String("\\%"));
    r.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + r + QLatin1Char('%');
}

QString Sikistir(const QString& s)
{
    QString r;
    for (QChar ch : s)
        if (ch.isLetterOrNumber()) r += ch;
    return r;
}

// Fills the derived price columns of catalogue rows: the net price after the chained
// discounts, the VAT-inclusive price, the discount text and the overall discount rate.
void StokFiyatlari(dbx::TDBXTable& t)
{
    const int fiyat = t.IndexOf(QStringLiteral("FIYAT")), kdv = t.IndexOf(QStringLiteral("KDV"));
    const int i1 = t.IndexOf(QStringLiteral("IND1")), i2 = t.IndexOf(QStringLiteral("IND2")),
              i3 = t.IndexOf(QStringLiteral("IND3")), i4 = t.IndexOf(QStringLiteral("IND4"));
    const int net = t.IndexOf(QStringLiteral("NETFIYAT")), dahil = t.IndexOf(QStringLiteral("KDVDAHIL")),
              yazi = t.IndexOf(QStringLiteral("INDIRIMYAZI")), oran = t.IndexOf(QStringLiteral("INDIRIM"));
    for (qsizetype r = 0; r < t.RowCount(); ++r) {
        const double f = t.AsFloat(r, fiyat);
        const SatirTutar s = HesaplaSatir(f, 1, t.AsFloat(r, i1), t.AsFloat(r, i2), t.AsFloat(r, i3), t.AsFloat(r, i4), 0);
        t.SetFloat(r, net, s.NetTutar);
        t.SetFloat(r, dahil, Yuvarla(s.NetTutar * (1 + t.AsFloat(r, kdv) / 100.0)));
        t.SetString(r, yazi, IndirimYazi(t.AsFloat(r, i1), t.AsFloat(r, i2), t.AsFloat(r, i3), t.AsFloat(r, i4)));
        t.SetFloat(r, oran, f > 0 ? Yuvarla((1 - s.NetTutar / f) * 100) : 0);
    }
}

// INDIRIMYAZI of basket and order lines from their four discount rates.
void SatirIndirimYazisi(dbx::TDBXTable& t)
{
    const int yazi = t.IndexOf(QStringLiteral("INDIRIMYAZI"));
    const int a = t.IndexOf(QStringLiteral("INDIRIMORANI1")), b = t.IndexOf(QStringLiteral("INDIRIMORANI2")),
              c = t.IndexOf(QStringLiteral("INDIRIMORANI3")), d = t.IndexOf(QStringLiteral("INDIRIMORANI4"));
    if (yazi < 0 || a < 0) return;
    for (qsizetype r = 0; r < t.RowCount(); ++r)
        t.SetString(r, yazi, IndirimYazi(t.AsFloat(r, a), t.AsFloat(r, b), t.AsFloat(r, c), t.AsFloat(r, d)));
}

const QString kStokSecim = QStringLiteral(
    "SELECT DURUM, DEPO2, OEM1, OEM2, OEM3, BARKOD, ADI, OEM4, STOKNO AS STOK_STOKNO, FINISHKOD, URETICIKODU, RESIM, "
    "CAST(BARKODNO AS TEXT) AS BARKOD_BARKODNO, DIGERADI, DPKOD, OEMNO, BIRIM, MARKA, MODEL, ANAGRUP, OZELKOD, KALAN, "
    "PKOD, KDV, ALINANSIPARIS, VERILENSIPARIS, LISTEFIYAT AS LISTEFIYAT1, KAMPFIYAT, "
    "CASE WHEN K > 0 THEN KAMPFIYAT ELSE LISTEFIYAT END AS FIYAT, Y, K, '' AS INDIRIMYAZI, 0.0 AS NETFIYAT, "
    "0.0 AS KDVDAHIL, IND1, IND2, IND3, IND4, 0.0 AS INDIRIM, LISTEFIYAT AS ESKIFIYAT, KOD, ALTGRUP, DEPARTMAN FROM STOK");

const TypeHints kStokTipleri{{"BARKOD_BARKODNO", FT::String}, {"FIYAT", FT::Float},   {"INDIRIMYAZI", FT::String},
                             {"NETFIYAT", FT::Float},         {"KDVDAHIL", FT::Float}, {"INDIRIM", FT::Float}};

const QString kDurumMetni = QStringLiteral(
    "CASE P.DURUMKOD WHEN 2 THEN 'Alındı' WHEN 3 THEN 'Onaylandı' WHEN 4 THEN 'Görüldü' WHEN 5 THEN 'Parçalı Hazırlandı' "
    "WHEN 6 THEN 'Hazırlandı' WHEN 7 THEN 'Sevk Edildi' ELSE 'Bilinmiyor' END");

// Balance of account C: opening balance + invoices − returns − collections + payments.
const QString kBakiyeIfadesi = QStringLiteral(
    "(C.DEVIR + IFNULL((SELECT SUM(CASE WHEN F.TURADI = 'Satış İade Faturası' THEN -F.KDVDAHIL ELSE F.KDVDAHIL END) "
    "FROM FATURA F WHERE F.CARINO = C.CARINO), 0) - IFNULL((SELECT SUM(CASE WHEN H.TURADI = 'Tediye' THEN -H.TUTAR "
    "ELSE H.TUTAR END) FROM TAHSILAT H WHERE H.CARINO = C.CARINO), 0))");

std::unique_ptr<TMobilStok> MobilStok(const dbx::TDBXTable& t, qsizetype r)
{
    auto m = std::make_unique<TMobilStok>();
    auto S = [&](const char* n) { return t.AsString(r, t.IndexOf(QLatin1String(n))); };
    auto F = [&](const char* n) { return t.AsFloat(r, t.IndexOf(QLatin1String(n))); };
    auto I = [&](const char* n) { return int(t.AsInteger(r, t.IndexOf(QLatin1String(n)))); };
    m->SetStokNo(I("STOK_STOKNO"));
    m->SetResimVar(I("RESIM"));
    m->SetYeni(I("Y"));
    m->SetDepartman(S("DEPARTMAN"));
    m->SetVerilenSiparis(F("VERILENSIPARIS"));
    m->SetAltGrup(S("ALTGRUP"));
    m->SetDurum(I("DURUM"));
    m->SetBirim(S("BIRIM"));
    m->SetKDV(F("KDV"));
    m->SetAlinanSiparis(F("ALINANSIPARIS"));
    m->SetIsk1(F("IND1"));
    m->SetIsk2(F("IND2"));
    m->SetIsk3(F("IND3"));
    m->SetIsk4(F("IND4"));
    m->SetAnaGrup(S("ANAGRUP"));
    m->SetKod(S("KOD"));
    m->SetListeFiyati(F("LISTEFIYAT1"));
    m->SetNetFiyat(F("NETFIYAT"));
    m->SetKDVliFiyat(F("KDVDAHIL"));
    m->SetOzelKod(S("OZELKOD"));
    m->SetKampnayali(I("K"));
    m->SetBarkod(S("BARKOD"));
    m->SetIndirimOran(F("INDIRIM"));
    m->SetKalan(F("KALAN"));
    m->SetUreticiKod(S("URETICIKODU"));
    m->SetKampanyaliFiyat(F("KAMPFIYAT"));
    m->SetOemNo(S("OEMNO"));
    m->SetPKod(S("PKOD"));
    m->SetDpKod(S("DPKOD"));
    m->SetAdi(S("ADI"));
    m->SetFiyat(F("FIYAT"));
    return m;
}

void SatirYaz(Session& s, const char* tablo, const char* anahtar, qint64 no, const SatirTutar& t)
{
    s.Run(QStringLiteral("UPDATE %1 SET TUTAR=?, INDIRIMTUTAR=?, NETTUTAR=?, NETBIRIMFIYAT=?, VERGITUTARI=? WHERE %2=?")
              .arg(QLatin1String(tablo), QLatin1String(anahtar)),
          {t.Tutar, t.IndirimTutar, t.NetTutar, t.NetBirimFiyat, t.VergiTutari, no});
}

}  // namespace

ServerMethods::ServerMethods(Database& db, ServerOptions options) : FDb(db), FClientVersion(options.ClientVersion) {}

// ---- Users and accounts -----------------------------------------------------------------

ServerMethods::Kullanici ServerMethods::KullaniciBul(Session& s, const TSonucBilgisi* b) const
{
    Kullanici k;
    if (!b) return k;
    k.Sirano = b->Sirano();
    k.Adi = b->ADI();
    k.Carino = b->CARINO();
    k.Tip = b->MusteriTipi();
    k.SaticiNo = b->SaticiNo();
    const auto rows =
        s.Rows(QStringLiteral("SELECT ADI, CARINO, MUSTERITIPI, SATICINO FROM KULLANICI WHERE SIRANO = ?"), {b->Sirano()});
    if (rows.empty()) return k;
    k.Bulundu = true;
    k.Adi = rows[0][0].toString();
    k.Tip = rows[0][2].toInt();
    k.SaticiNo = rows[0][3].toInt();
    if (k.Tip >= 3) k.Carino = rows[0][1].toInt();
    return k;
}

QString ServerMethods::CariKosulu(const Kullanici& k) const
{
    if (!k.Bulundu || k.Tip == 2) return QStringLiteral("1 = 1");
    if (k.Tip == 1) return QStringLiteral("C.SATICINO = %1").arg(k.SaticiNo);
    return QStringLiteral("C.CARINO = %1").arg(k.Carino);
}

bool ServerMethods::Erisebilir(Session& s, const Kullanici& k, int carino) const
{
    if (s.Int(QStringLiteral("SELECT count(*) FROM CARI WHERE CARINO = ?"), {carino}) == 0) return false;
    if (!k.Bulundu || k.Tip == 2) return true;
    if (k.Tip == 1) return s.Int(QStringLiteral("SELECT SATICINO FROM CARI WHERE CARINO = ?"), {carino}) == k.SaticiNo;
    return carino == k.Carino;
}

double ServerMethods::CariBakiye(Session& s, int carino) const
{
    return s.Real(QStringLiteral("SELECT ") + kBakiyeIfadesi + QStringLiteral(" FROM CARI C WHERE C.CARINO = ?"), {carino});
}

// ---- Lists -------------------------------------------------------------------------------

dbx::TDBXTable ServerMethods::StokListe(Session& s, const QString& kosul, int limit) const
{
    dbx::TDBXTable t = s.Table(kStokSecim + QStringLiteral(" WHERE ") + kosul
                                   + QStringLiteral(" ORDER BY STOKNO LIMIT %1").arg(limit),
                               {}, kStokTipleri);
    StokFiyatlari(t);
    return t;
}

dbx::TDBXTable ServerMethods::StokAra(Session& s, const QString& kod, const QString& ekKosul, int limit) const
{
    // Every word of the text must occur in the item's codes, numbers or names; codes also
    // match without their blanks and dashes.
    const QStringList kelimeler = Katla(kod).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).mid(0, 6);
    QString kosul = ekKosul.isEmpty() ? QStringLiteral("1 = 1") : ekKosul;
    // No field of an item is this long: such a word finds nothing.
    for (const QString& w : kelimeler)
        if (w.size() > 100) kosul = QStringLiteral("0 = 1");
    Binds binds;
    for (const QString& w : kelimeler) {
        // ARAMA holds the folded texts, so a plain substring test does (and is much faster
        // than LIKE over twenty thousand rows).
        const QString c = Sikistir(w);
        if (c.isEmpty() || c == w) {
            kosul += QStringLiteral(" AND instr(ARAMA, ?) > 0");
            binds.push_back(w);
        } else {
            kosul += QStringLiteral(" AND (instr(ARAMA, ?) > 0 OR instr(ARAMA, ?) > 0)");
            binds.push_back(w);
            binds.push_back(c);
        }
    }
    if (kelimeler.isEmpty() && ekKosul.isEmpty()) kosul = QStringLiteral("0 = 1");  // an empty text finds nothing
    dbx::TDBXTable t = s.Table(kStokSecim + QStringLiteral(" WHERE ") + kosul
                                   + QStringLiteral(" ORDER BY STOKNO LIMIT %1").arg(limit),
                               binds, kStokTipleri);
    StokFiyatlari(t);
    return t;
}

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
    SatirIndirimYazisi(t);
    return t;
}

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

dbx::TDBXTable ServerMethods::Ekstre(Session& s, int carino) const
{
    const double devirTarihi = s.Real(
        QStringLiteral("SELECT MIN(T) - 1 FROM (SELECT MIN(TARIH) AS T FROM FATURA WHERE CARINO = ?1 UNION ALL "
                       "SELECT MIN(TARIH) FROM TAHSILAT WHERE CARINO = ?1)"),
        {carino}, DelphiDate(QDate::currentDate()) - 365);
    dbx::TDBXTable t = s.Table(
        QStringLiteral(
            "SELECT CARINO, TARIH, TURADI, EVRAK, BORC, ALACAK, KUR, BAKIYE, D, IDNO, ACIKLAMA FROM ("
            "SELECT CARINO, ?2 AS TARIH, 'Devir' AS TURADI, '' AS EVRAK, CASE WHEN DEVIR >= 0 THEN DEVIR ELSE 0.0 END AS BORC, "
            "CASE WHEN DEVIR < 0 THEN -DEVIR ELSE 0.0 END AS ALACAK, 'TL' AS KUR, 0.0 AS BAKIYE, ' ' AS D, 0 AS IDNO, "
            "'Devreden bakiye' AS ACIKLAMA, 0 AS SIRA FROM CARI WHERE CARINO = ?1 "
            "UNION ALL SELECT CARINO, TARIH, TURADI, EVRAKNO, CASE WHEN TURADI = 'Satış İade Faturası' THEN 0.0 ELSE KDVDAHIL END, "
            "CASE WHEN TURADI = 'Satış İade Faturası' THEN KDVDAHIL ELSE 0.0 END, 'TL', 0.0, ' ', IDNO, "
            "IFNULL(ACIKLAMA, '') || 'Fatura ' || EVRAKNO, 1 FROM FATURA WHERE CARINO = ?1 "
            "UNION ALL SELECT CARINO, TARIH, TURADI, EVRAKNO, CASE WHEN TURADI = 'Tediye' THEN TUTAR ELSE 0.0 END, "
            "CASE WHEN TURADI = 'Tediye' THEN 0.0 ELSE TUTAR END, 'TL', 0.0, ' ', IDNO, ACIKLAMA, 1 FROM TAHSILAT "
            "WHERE CARINO = ?1) ORDER BY SIRA, TARIH, IDNO"),
        {carino, devirTarihi},
        {{"CARINO", FT::Integer}, {"TARIH", FT::DateTime}, {"TURADI", FT::String}, {"EVRAK", FT::String},
         {"BORC", FT::Float}, {"ALACAK", FT::Float}, {"KUR", FT::String}, {"BAKIYE", FT::Float}, {"D", FT::String},
         {"IDNO", FT::Integer}, {"ACIKLAMA", FT::String}});
    double bakiye = 0;
    for (qsizetype r = 0; r < t.RowCount(); ++r) {
        bakiye = Yuvarla(bakiye + t.AsFloat(r, 4) - t.AsFloat(r, 5));
        t.SetFloat(r, 7, bakiye);
        t.SetString(r, 8, bakiye > 0 ? QStringLiteral("B") : bakiye < 0 ? QStringLiteral("A") : QStringLiteral(" "));
    }
    return t;
}

dbx::TDBXTable ServerMethods::Cariler(Session& s, const QString& kosul, const Binds& binds) const
{
    dbx::TDBXTable t = s.Table(
        QStringLiteral("SELECT C.CARINO, C.CARIKOD, C.CARIADI, T.ADI AS SATICISI, ") + kBakiyeIfadesi
            + QStringLiteral(
                " AS TLBAKIYE, '' AS DURUM, C.OZELKOD, C.KOD1, C.KOD2, C.KOD3, C.KOD4, C.KOD5, C.TEL1, C.TEL2, C.ILCE, C.IL, "
                "C.GSM, (SELECT count(*) FROM SEPET S WHERE S.CARINO = C.CARINO) AS SEPET, C.YETKILI, C.INDIRIM, C.VADE, "
                "C.VADEKONTROLGUN, C.VADEKONTROLAY, C.VERGIDAIRESI, C.VERGINO, C.ADRES1, C.ADRES2, C.ANAGRUP, C.ALTGRUP, "
                "C.FAX1, C.FAX2, C.EMAIL, "
                "(SELECT count(*) FROM SIPARIS P WHERE P.CARINO = C.CARINO AND P.DURUMKOD = 2) AS ALINDI, "
                "(SELECT count(*) FROM SIPARIS P WHERE P.CARINO = C.CARINO AND P.DURUMKOD = 3) AS ONAYLANDI, "
                "(SELECT count(*) FROM SIPARIS P WHERE P.CARINO = C.CARINO AND P.DURUMKOD = 4) AS GORULDU, "
                "(SELECT count(*) FROM SIPARIS P WHERE P.CARINO = C.CARINO AND P.DURUMKOD = 6) AS HAZIRLANDI, "
                "(SELECT count(*) FROM SIPARIS P WHERE P.CARINO = C.CARINO AND P.DURUMKOD = 5) AS PARCALIHAZIRLANDI "
                "FROM CARI C LEFT JOIN SATICI T ON T.SATICINO = C.SATICINO WHERE ")
            + kosul + QStringLiteral(" ORDER BY C.CARIKOD"),
        binds,
        {{"TLBAKIYE", FT::Float}, {"DURUM", FT::String}, {"SEPET", FT::Integer}, {"ALINDI", FT::Integer},
         {"ONAYLANDI", FT::Integer}, {"GORULDU", FT::Integer}, {"HAZIRLANDI", FT::Integer}, {"PARCALIHAZIRLANDI", FT::Integer}});
    for (qsizetype r = 0; r < t.RowCount(); ++r) {
        const double b = Yuvarla(t.AsFloat(r, 4));
        t.SetFloat(r, 4, b);
        t.SetString(r, 5, b > 0 ? QStringLiteral("Borçlu") : b < 0 ? QStringLiteral("Alacaklı") : QString());
    }
    return t;
}

dbx::TDBXTable ServerMethods::Duyurular(Session& s, int reklam) const
{
    return s.Table(QStringLiteral("SELECT SIRANO, BASLIK, ARAMA, RESIM FROM DUYURU WHERE REKLAM = ? ORDER BY SIRANO"), {reklam});
}

// ---- Basket and orders -------------------------------------------------------------------

int ServerMethods::SepetEkle(TCall& c, double ind1, double ind2, double ind3, double ind4)
{
    const auto bilgi = c.ObjectAs<TSonucBilgisi>("bilgim");
    const int carino = c.Int("carino"), stokno = c.Int("stokno"), verenid = c.Int("verenid"), k = c.Int("k");
    const double miktar = c.Real("miktar"), kdv = c.Real("kdv"), fiyat = c.Real("fiyat");
    if (!(miktar > 0) || miktar > 1e6 || !(fiyat >= 0) || fiyat > 1e9 || !(kdv >= 0) || kdv > 100) return 0;
    for (double d : {ind1, ind2, ind3, ind4})
        if (!std::isfinite(d) || d > 100) return 0;
    return FDb.Write([&](Session& s) -> int {
        const Kullanici u = KullaniciBul(s, bilgi.get());
        if (!Erisebilir(s, u, carino)) return 0;
        const auto stok = s.Rows(QStringLiteral("SELECT BARKOD, ADI FROM STOK WHERE STOKNO = ?"), {stokno});
        if (stok.empty()) return 0;
        const QString veren =
            s.Text(QStringLiteral("SELECT ADI FROM KULLANICI WHERE SIRANO = ?"), {verenid}, bilgi ? bilgi->ADI() : QString());
        const SatirTutar t = HesaplaSatir(fiyat, miktar, ind1, ind2, ind3, ind4, kdv);
        s.Run(QStringLiteral("INSERT INTO SEPET (CARINO,STOKNO,BARKOD,STOKADI,MIKTAR,KDV,BIRIMFIYAT,IND1,IND2,IND3,IND4,K,TUTAR,"
                             "INDIRIMTUTAR,NETTUTAR,NETBIRIMFIYAT,VERGITUTARI,KDVLITUTAR,SEC,VERENIDNO,VEREN,TARIH,SAAT,ACIKLAMA) "
                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?,?,?,?,'')"),
              {carino, stokno, stok[0][0], stok[0][1], miktar, kdv, fiyat, ind1, ind2, ind3, ind4, k, t.Tutar, t.IndirimTutar,
               t.NetTutar, t.NetBirimFiyat, t.VergiTutari, t.KdvliTutar, verenid, veren, Simdi(), Saat()});
        return 1;
    });
}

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

bool ServerMethods::SiparisKaydet(TCall& c, double ekIndirim, const QString& ekBilgi)
{
    const auto bilgi = c.ObjectAs<TSonucBilgisi>("BB");
    const int carino = c.Int("_carino"), teslim = c.Int("_teslim"), kargo = c.Int("_kargo"), verenid = c.Int("_verenid"),
              firma = c.Int("_kargoyeni");
    QString aciklama = c.Text("_aciklama");
    if (!ekBilgi.isEmpty()) aciklama += (aciklama.isEmpty() ? QString() : QStringLiteral("\r\n")) + ekBilgi;
    if (!(ekIndirim >= 0) || ekIndirim > 100) return false;
    return FDb.Write([&](Session& s) -> bool {
        const Kullanici u = KullaniciBul(s, bilgi.get());
        if (!Erisebilir(s, u, carino)) return false;
        if (s.Int(QStringLiteral("SELECT count(*) FROM TESLIM WHERE NO = ?"), {teslim}) == 0) return false;
        if (s.Int(QStringLiteral("SELECT count(*) FROM KARGOFIRMA WHERE SIRANO = ? AND TURNO = ?"), {firma, kargo}) == 0)
            return false;
        const auto satirlar = s.Rows(
            QStringLiteral("SELECT SIRANO, STOKNO, BARKOD, STOKADI, MIKTAR, BIRIMFIYAT, IND1, IND2, IND3, IND4, KDV "
                           "FROM SEPET WHERE CARINO = ? AND SEC = 1 ORDER BY SIRANO"),
            {carino});
        if (satirlar.empty()) return false;
        const QString veren =
            s.Text(QStringLiteral("SELECT ADI FROM KULLANICI WHERE SIRANO = ?"), {verenid}, bilgi ? bilgi->ADI() : QString());
        const double simdi = Simdi();
        s.Run(QStringLiteral("INSERT INTO SIPARIS (CARINO,TARIH,SAAT,KUR,KURTL,VERENIDNO,VEREN,TESLIMID,KARGOID,KARGOFIRMAID,"
                             "DURUMKOD,VERENINNOTU,ALANNOTU,SATICINOTU) VALUES (?,?,?,'TL',1,?,?,?,?,?,2,?,'','')"),
              {carino, simdi, Saat(), verenid, veren, teslim, kargo, firma, aciklama});
        const qint64 idno = s.LastId();
        for (const auto& r : satirlar) {
            const double miktar = r[4].toDouble(), fiyat = r[5].toDouble();
            double d4 = r[9].toDouble();
            if (ekIndirim > 0) d4 = d4 > 0 ? 100 - (100 - d4) * (100 - ekIndirim) / 100 : ekIndirim;
            const SatirTutar t = HesaplaSatir(fiyat, miktar, r[6].toDouble(), r[7].toDouble(), r[8].toDouble(), d4,
                                              r[10].toDouble());
            s.Run(QStringLiteral("INSERT INTO SIPARISSATIR (IDNO,SEPETSIRANO,CARINO,STOKNO,BARKOD,STOKADI,MIKTAR,TESLIMEDILEN,"
                                 "KALAN,BIRIMFIYAT,ILKFIYAT,IND1,IND2,IND3,IND4,KDV,TUTAR,INDIRIMTUTAR,NETTUTAR,NETBIRIMFIYAT,"
                                 "VERGITUTARI,VERENIDNO,VEREN,TARIH,SAAT) VALUES (?,?,?,?,?,?,?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {idno, r[0], carino, r[1], r[2], r[3], miktar, miktar, fiyat, fiyat, r[6], r[7], r[8], d4, r[10],
                   t.Tutar, t.IndirimTutar, t.NetTutar, t.NetBirimFiyat, t.VergiTutari, verenid, veren, simdi, Saat()});
            s.Run(QStringLiteral("UPDATE STOK SET ALINANSIPARIS = ALINANSIPARIS + ? WHERE STOKNO = ?"), {miktar, r[1]});
        }
        s.Run(QStringLiteral("DELETE FROM SEPET WHERE CARINO = ? AND SEC = 1"), {carino});
        return true;
    });
}

// ---- Documents ---------------------------------------------------------------------------

QByteArray ServerMethods::Dekont(Session& s, int sirano) const
{
    const auto rows = s.Rows(QStringLiteral("SELECT H.IDNO, H.TARIH, H.EVRAKNO, H.TUTAR, H.REF, H.SAAT, C.CARIKOD, C.CARIADI "
                                            "FROM TAHSILAT H JOIN CARI C ON C.CARINO = H.CARINO WHERE H.SANALPOSNO = ?"),
                             {sirano});
    if (sirano <= 0 || rows.empty()) return {};
    const auto& r = rows[0];
    PdfWriter pdf;
    pdf.NewPage();
    pdf.Text(50, 70, 18, QStringLiteral("Zelvo Group - Sanal POS Ödeme Dekontu"), true);
    pdf.Line(50, 82, 545, 82, 1);
    int y = 120;
    const QStringList satirlar{
        QStringLiteral("Dekont No: %1").arg(sirano),
        QStringLiteral("İşlem Tarihi: %1 %2").arg(FromDelphiDate(r[1].toDouble()).toString(QStringLiteral("dd.MM.yyyy")), r[5].toString()),
        QStringLiteral("Cari: %1 - %2").arg(r[6].toString(), r[7].toString()),
        QStringLiteral("Evrak No: %1").arg(r[2].toString()),
        QStringLiteral("Referans: %1").arg(r[4].toString()),
        QStringLiteral("Tutar: %1 TL").arg(TL(r[3].toDouble())),
        QStringLiteral("Ödeme kredi kartı ile başarıyla alınmıştır. Teşekkür ederiz."),
    };
    for (const QString& l : satirlar) {
        pdf.Text(50, y, 12, l);
        y += 22;
    }
    return pdf.Finish(QStringLiteral("Sanal POS Dekontu %1").arg(sirano));
}

QByteArray ServerMethods::Rapor(Session& s, int raporno, int idno, int carino, const QString& saticiadi, double t1, double t2) const
{
    const QString d1 = FromDelphiDate(t1).toString(QStringLiteral("dd.MM.yyyy"));
    const QString d2 = FromDelphiDate(t2).toString(QStringLiteral("dd.MM.yyyy"));
    PdfWriter pdf;
    pdf.NewPage();
    double y = 60;
    auto satir = [&](const QString& a, const QString& b = {}, const QString& c = {}, const QString& d = {}, bool kalin = false) {
        if (y > 800) {
            pdf.NewPage();
            y = 60;
        }
        pdf.Text(40, y, 9, a, kalin);
        if (!b.isEmpty()) pdf.Text(250, y, 9, b, kalin);
        if (!c.isEmpty()) pdf.TextRight(460, y, 9, c, kalin);
        if (!d.isEmpty()) pdf.TextRight(555, y, 9, d, kalin);
        y += 14;
    };
    if (raporno == 6 && carino > 0) {
        const auto c = s.Rows(QStringLiteral("SELECT CARIKOD, CARIADI, ADRES1, ILCE, IL, TEL1, VADE FROM CARI WHERE CARINO = ?"), {carino});
        if (c.empty()) throw EStandinError(QStringLiteral("Cari bulunamadı: %1").arg(carino));
        pdf.Text(40, 40, 16, QStringLiteral("Cari Özeti"), true);
        satir(QStringLiteral("%1 - %2").arg(c[0][0].toString(), c[0][1].toString()), {}, {}, {}, true);
        satir(QStringLiteral("%1 %2/%3  Tel: %4").arg(c[0][2].toString(), c[0][3].toString(), c[0][4].toString(), c[0][5].toString()));
        satir(QStringLiteral("Temsilci: %1   Vade: %2 gün   Tarih: %3").arg(saticiadi, c[0][6].toString(), d1));
        y += 8;
        satir(QStringLiteral("Tarih"), QStringLiteral("Açıklama"), QStringLiteral("Tutar"), QStringLiteral("Bakiye"), true);
        const dbx::TDBXTable e = Ekstre(s, carino);
        for (qsizetype r = 0; r < e.RowCount(); ++r) {
            if (e.AsFloat(r, 1) >= t1 + 1) break;
            const double tutar = e.AsFloat(r, 4) - e.AsFloat(r, 5);
            satir(FromDelphiDate(e.AsFloat(r, 1)).toString(QStringLiteral("dd.MM.yyyy")),
                  e.AsString(r, 2) + QLatin1Char(' ') + e.AsString(r, 3), TL(tutar), TL(e.AsFloat(r, 7)));
        }
        y += 8;
        satir(QStringLiteral("Güncel bakiye"), {}, {}, TL(CariBakiye(s, carino)), true);
        return pdf.Finish(QStringLiteral("Cari Özeti"));
    }
    if (raporno == 6) {
        pdf.Text(40, 40, 16, QStringLiteral("Cari Toplu Alacak Vadeleri - %1").arg(d1), true);
        const auto k = s.Rows(QStringLiteral("SELECT MUSTERITIPI, SATICINO FROM KULLANICI WHERE SIRANO = ?"), {idno});
        QString kosul = QStringLiteral("1 = 1");
        if (!k.empty() && k[0][0].toInt() == 1) kosul = QStringLiteral("C.SATICINO = %1").arg(k[0][1].toInt());
        satir(QStringLiteral("Cari"), QStringLiteral("Unvan"), QStringLiteral("Vade (gün)"), QStringLiteral("Bakiye"), true);
        const auto rows = s.Rows(QStringLiteral("SELECT C.CARIKOD, C.CARIADI, C.VADE, ") + kBakiyeIfadesi
                                 + QStringLiteral(" AS B FROM CARI C WHERE ") + kosul + QStringLiteral(" ORDER BY B DESC"));
        double toplam = 0;
        for (const auto& r : rows) {
            if (r[3].toDouble() <= 0) continue;
            toplam += r[3].toDouble();
            satir(r[0].toString(), r[1].toString().left(38), r[2].toString(), TL(r[3].toDouble()));
        }
        y += 8;
        satir(QStringLiteral("Toplam alacak"), {}, {}, TL(toplam), true);
        return pdf.Finish(QStringLiteral("Cari Toplu Alacak Vadeleri"));
    }
    if (raporno == 7) {
        const auto c = s.Rows(QStringLiteral("SELECT CARIKOD, CARIADI FROM CARI WHERE CARINO = ?"), {carino});
        if (c.empty()) throw EStandinError(QStringLiteral("Cari bulunamadı: %1").arg(carino));
        pdf.Text(40, 40, 16, QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"), true);
        satir(QStringLiteral("%1 - %2").arg(c[0][0].toString(), c[0][1].toString()), {}, {}, {}, true);
        satir(QStringLiteral("Dönem: %1 - %2   Satıcı: %3").arg(d1, d2, saticiadi));
        y += 8;
        satir(QStringLiteral("Tarih"), QStringLiteral("Evrak"), QStringLiteral("Satış"), QStringLiteral("Tahsilat"), true);
        const auto rows = s.Rows(
            QStringLiteral("SELECT TARIH, TURADI || ' ' || EVRAKNO, KDVDAHIL, 0.0 FROM FATURA WHERE CARINO = ?1 AND TARIH >= ?2 "
                           "AND TARIH < ?3 UNION ALL SELECT TARIH, TURADI || ' ' || EVRAKNO, 0.0, TUTAR FROM TAHSILAT "
                           "WHERE CARINO = ?1 AND TARIH >= ?2 AND TARIH < ?3 ORDER BY 1"),
            {carino, std::floor(t1), std::floor(t2) + 1});
        double satis = 0, tahsilat = 0;
        for (const auto& r : rows) {
            satis += r[2].toDouble();
            tahsilat += r[3].toDouble();
            satir(FromDelphiDate(r[0].toDouble()).toString(QStringLiteral("dd.MM.yyyy")), r[1].toString(), TL(r[2].toDouble()),
                  TL(r[3].toDouble()));
        }
        y += 8;
        satir(QStringLiteral("Toplam"), {}, TL(satis), TL(tahsilat), true);
        return pdf.Finish(QStringLiteral("Cari Alış Satış Tablosu"));
    }
    throw EStandinError(QStringLiteral("Rapor bulunamadı: %1").arg(raporno));
}

// ---- Registration ------------------------------------------------------------------------

void ServerMethods::Register(TStandinServer& srv)
{
    auto tabloDondur = [this](auto fn) {
        return [this, fn](TCall& c) { c.ResultTable(FDb.Read([&](Session& s) { return fn(c, s); })); };
    };
    auto desteklenmiyor = [](const char* neden) {
        return [neden](TCall& c) {
            throw EStandinError(QStringLiteral("%1 bu sunucuda desteklenmiyor: %2").arg(c.MethodName(), QString::fromUtf8(neden)));
        };
    };

    // -- login and start-up
    srv.Handle("BuyukGetir", [this](TCall& c) {
        const QString idsi = c.Text("idsi");
        TSonucBilgisi r;
        r.SetVersion(FClientVersion);
        FDb.Read([&](Session& s) {
            const auto rows = s.Rows(
                QStringLiteral("SELECT K.SIRANO, K.ADI, K.SIFRE, K.CARINO, K.AKTIF, K.MUSTERITIPI, K.MAIL, C.CARIKOD, C.CARIADI, "
                               "T.SATICINO, T.ADI, T.TELEFON, T.MAIL FROM ISTASYON I JOIN KULLANICI K ON K.SIRANO = I.KULLANICINO "
                               "LEFT JOIN CARI C ON C.CARINO = K.CARINO LEFT JOIN SATICI T ON T.SATICINO = K.SATICINO "
                               "WHERE I.BILGISAYARID = ?"),
                {idsi});
            if (rows.empty()) return;
            const auto& v = rows[0];
            r.SetBILGISAYARID(idsi);
            r.SetSirano(v[0].toInt());
            r.SetADI(v[1].toString());
            r.SetSIFRE(v[2].toString());
            r.SetCARINO(v[3].toInt());
            r.SetAKTIF(v[4].toInt());
            r.SetMusteriTipi(v[5].toInt());
            r.SetKullanicimail(v[6].toString());
            r.Setcarikod(v[7].toString());
            r.SetCariAdi(v[8].toString());
            r.SetSaticiNo(v[9].toInt());
            r.SetSaticiAdi(v[10].toString());
            r.SetSaticiTelefon(v[11].toString());
            r.SetSaticiMail(v[12].toString());
            r.SetVarmi(true);
        });
        c.ResultObject(&r);
    });
    srv.Handle("KayanYaziGetir", [this](TCall& c) {
        c.ResultText(FDb.Read([](Session& s) { return s.Text(QStringLiteral("SELECT DEGER FROM AYAR WHERE ANAHTAR = 'KAYANYAZI'")); }));
    });
    const std::pair<const char*, const char*> banners[] = {
        {"BannerResimVer", "BANNER1"}, {"BannerResimVer2", "BANNER2"}, {"BannerResimVer3", "BANNER3"}};
    for (const auto& [method, key] : banners) {
        const QString k = QString::fromLatin1(key);
        srv.Handle(method, [this, k](TCall& c) {
            c.ResultStream(FDb.Read([&](Session& s) { return s.Blob(QStringLiteral("SELECT VERI FROM AYAR WHERE ANAHTAR = ?"), {k}); }));
        });
    }
    srv.Handle("BalonGetir", tabloDondur([this](TCall& c, Session& s) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bil");
        const int carino = b ? b->CARINO() : 0;
        const Kullanici u = KullaniciBul(s, b.get());
        return s.Table(QStringLiteral("SELECT (SELECT count(*) FROM SEPET WHERE CARINO = ?1) AS SEPET, "
                                      "(SELECT count(*) FROM STOK WHERE Y = 1) AS YENI, "
                                      "CASE WHEN ?2 = 4 THEN 0 ELSE (SELECT count(*) FROM STOK WHERE K = 1) END AS KAMPANYA, "
                                      "(SELECT count(*) FROM DUYURU WHERE REKLAM = 0) AS DUYURU, "
                                      "CAST((SELECT count(*) FROM SIPARISSATIR WHERE CARINO = ?1 AND KALAN > 0) AS REAL) AS BAKIYE"),
                       {carino, u.Tip},
                       {{"SEPET", FT::Integer}, {"YENI", FT::Integer}, {"KAMPANYA", FT::Integer}, {"DUYURU", FT::Integer},
                        {"BAKIYE", FT::Float}});
    }));

    // -- catalogue
    for (const char* m : {"StokAraGetir", "StokAraGetirKelmor", "StokAraGetirBodex", "StokAraGetirTelvinMaro", "StokAraGetirPirna",
                          "StokAraGetirDosk", "StokAraGetirLintro", "StokAraGetirNabix", "StokAraFendrik2", "HesnoStokAraGetir",
                          "StokAraTolvu", "GavroTelis", "StokAraBrask", "StokAraFendrik"})
        srv.Handle(m, tabloDondur([this](TCall& c, Session& s) { return StokAra(s, c.Text("kod")); }));
    srv.Handle("StokAra", tabloDondur([this](TCall& c, Session& s) { return StokAra(s, c.Text("kod")); }));
    srv.Handle("BraskdeAra", tabloDondur([this](TCall& c, Session& s) { return StokAra(s, c.Text("s")); }));
    srv.Handle("StokAraGetirQVT", tabloDondur([this](TCall& c, Session& s) {
        QString kosul = QStringLiteral("1 = 1");
        auto metin = [](const QString& v) { QString r = v; return QLatin1Char('\'') + r.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); };
        if (!c.Text("_deparman").trimmed().isEmpty()) kosul += QStringLiteral(" AND DEPARTMAN = ") + metin(c.Text("_deparman").trimmed());
        if (!c.Text("_anagrup").trimmed().isEmpty()) kosul += QStringLiteral(" AND ANAGRUP = ") + metin(c.Text("_anagrup").trimmed());
        if (!c.Text("_altgrup").trimmed().isEmpty()) kosul += QStringLiteral(" AND ALTGRUP = ") + metin(c.Text("_altgrup").trimmed());
        if (c.Flag("_kampanya")) kosul += QStringLiteral(" AND K = 1");
        if (c.Flag("_yeni")) kosul += QStringLiteral(" AND Y = 1");
        if (c.Flag("_var")) kosul += QStringLiteral(" AND DURUM = 1");
        if (c.Flag("_resim")) kosul += QStringLiteral(" AND RESIM = 1");
        return StokAra(s, c.Text("kod"), kosul);
    }));
    for (const char* m : {"YenilerVer2", "YenilerVer2Pirna", "YenilerVer", "BraskYenilerVer", "YenilerVerMobile"})
        srv.Handle(m, tabloDondur([this](TCall&, Session& s) { return StokListe(s, QStringLiteral("Y = 1"), 5000); }));
    for (const char* m : {"KampanyaliVer2", "KampanyaliVer2Pirna", "KampanyaliVer", "BraskKampanyaliVer", "KampanyaliVermMobil"})
        srv.Handle(m, tabloDondur([this](TCall& c, Session& s) {
            // Customers of type 4 buy no campaign items.
            return StokListe(s, c.Int("satici") == 4 ? QStringLiteral("0 = 1") : QStringLiteral("K = 1"), 5000);
        }));
    srv.Handle("ResimVer5", [this](TCall& c) {
        const int stokno = c.Int("stokno");
        const bool var = FDb.Read([&](Session& s) { return s.Int(QStringLiteral("SELECT RESIM FROM STOK WHERE STOKNO = ?"), {stokno}) == 1; });
        c.ResultStream(var ? ItemPictureJpeg(stokno) : QByteArray());
    });
    srv.Handle("ResimVer6", [this](TCall& c) {
        const int stokno = c.Int("stokno");
        const bool var = FDb.Read([&](Session& s) { return s.Int(QStringLiteral("SELECT RESIM FROM STOK WHERE STOKNO = ?"), {stokno}) == 1; });
        const QByteArray b = var ? ItemPictureJpeg(stokno) : QByteArray();
        std::string a = "[";
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (i) a += ',';
            a += std::to_string(int(static_cast<unsigned char>(b[i])));
        }
        a += ']';
        c.SetSize("boy", b.size());
        c.ResultJsonArray(a);
    });
    for (const char* m : {"BuyukResimVer", "KucukResimVer"})
        srv.Handle(m, [this](TCall& c) {
            const int stokno = c.Int("stokno");
            const bool var = FDb.Read([&](Session& s) { return s.Int(QStringLiteral("SELECT RESIM FROM STOK WHERE STOKNO = ?"), {stokno}) == 1; });
            const QByteArray b = var ? ItemPictureJpeg(stokno) : QByteArray();
            if (c.MethodName() == QLatin1String("BuyukResimVer")) c.SetInt("boy", int(b.size()));
            c.ResultText(HexText(b));
        });
    srv.Handle("HttpResimVer", [](TCall&) {});
    srv.Handle("StokHareketVer", tabloDondur([](TCall& c, Session& s) {
        return s.Table(
            QStringLiteral(
                "SELECT T.BARKOD, F.TARIH, F.TURADI AS TURU, substr(F.EVRAKNO, 1, 3) AS EVRAKSERI, substr(F.EVRAKNO, 4) AS EVRAKSIRA, "
                "L.MIKTAR, L.BIRIMFIYAT AS TLBIRIMFIYAT, L.VERGI AS TLVERGI, L.TUTAR AS TLTUTAR, L.IND1 AS INDIRIM1, "
                "L.IND2 AS INDIRIM2, 0.0 AS INDIRIM3, 0.0 AS INDIRIM4, 0.0 AS INDIRIM5, 0.0 AS INDIRIM6, 0.0 AS INDIRIM7, "
                "0.0 AS INDIRIM8, L.INDIRIMTUTAR AS TOPLAMINDIRIM, 0.0 AS MASRAF1, 0.0 AS MASRAF2, 0.0 AS TOPLAMMASRAF, "
                "round(L.NETTUTAR / L.MIKTAR, 2) AS NETBIRIMFIYAT, L.NETTUTAR AS NETTLTUTAR, F.VADE, C.CARIKOD AS STOKCARIKOD, "
                "round(L.NETTUTAR * (1 + L.KDV / 100.0) / L.MIKTAR, 2) AS KDVDAHILBIRIMFIYAT, "
                "round(L.NETTUTAR + L.VERGI, 2) AS KDVDAHILTUTAR, F.SATICIADI AS SATICI "
                "FROM FATURASATIR L JOIN FATURA F ON F.IDNO = L.FATURAIDNO JOIN STOK T ON T.STOKNO = L.STOKNO "
                "JOIN CARI C ON C.CARINO = F.CARINO WHERE F.CARINO = ? AND L.STOKNO = ? ORDER BY F.TARIH"),
            {c.Int("carino"), c.Int("stokno")},
            {{"EVRAKSERI", FT::String}, {"EVRAKSIRA", FT::String}, {"INDIRIM3", FT::Float}, {"INDIRIM4", FT::Float},
             {"INDIRIM5", FT::Float}, {"INDIRIM6", FT::Float}, {"INDIRIM7", FT::Float}, {"INDIRIM8", FT::Float},
             {"MASRAF1", FT::Float}, {"MASRAF2", FT::Float}, {"TOPLAMMASRAF", FT::Float}, {"NETBIRIMFIYAT", FT::Float},
             {"KDVDAHILBIRIMFIYAT", FT::Float}, {"KDVDAHILTUTAR", FT::Float}});
    }));
    srv.Handle("DepartmanlariGetir", tabloDondur([](TCall&, Session& s) {
        return s.Table(QStringLiteral("SELECT DISTINCT DPKOD AS KOD, DEPARTMAN AS ADI FROM STOK ORDER BY DEPARTMAN, DPKOD"));
    }));
    auto liste = [this](const QString& sql, const Binds& b = {}) {
        return FDb.Read([&](Session& s) {
            QStringList r;
            for (const auto& row : s.Rows(sql, b)) r << row[0].toString();
            return r.join(QStringLiteral("\r\n"));
        });
    };
    srv.Handle("DepartmanlariVer", [liste](TCall& c) { c.ResultText(liste(QStringLiteral("SELECT DISTINCT DEPARTMAN FROM STOK ORDER BY 1"))); });
    srv.Handle("AnaGrupVer", [liste](TCall& c) { c.ResultText(liste(QStringLiteral("SELECT DISTINCT ANAGRUP FROM STOK ORDER BY 1"))); });
    srv.Handle("AltGrupVer", [liste](TCall& c) {
        c.ResultText(liste(QStringLiteral("SELECT DISTINCT ALTGRUP FROM STOK WHERE ANAGRUP = ? ORDER BY 1"), {c.Text("anagrup").trimmed()}));
    });
    srv.Handle("EkfiyatIndirimVer", [](TCall& c) { c.ResultText(QStringLiteral("0")); });

    // -- basket
    for (const char* m : {"SepetVer2", "SepetVerPirna", "SepetVer"})
        srv.Handle(m, tabloDondur([this](TCall& c, Session& s) { return Sepet(s, c.Int("carino")); }));
    srv.Handle("SepetEkle2", [this](TCall& c) { c.ResultInt(SepetEkle(c, c.Real("ind1"), c.Real("ind2"), c.Real("ind3"), c.Real("ind4"))); });
    srv.Handle("SepetEkle", [this](TCall& c) { c.ResultInt(SepetEkle(c, c.Real("indirim"), 0, 0, 0)); });
    srv.Handle("SepetGuncelle2", [this](TCall& c) {
        c.ResultInt(SepetGuncelle(c, c.Real("ind1"), c.Real("ind2"), c.Real("ind3"), c.Real("ind4")));
    });
    srv.Handle("SepetGuncelle", [this](TCall& c) { c.ResultInt(SepetGuncelle(c, c.Real("indirim"), 0, 0, 0)); });
    srv.Handle("SepetHepsiniSil", [this](TCall& c) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bilgi");
        c.ResultInt(FDb.Write([&](Session& s) -> int {
            if (!b) return 0;
            const Kullanici u = KullaniciBul(s, b.get());
            if (!Erisebilir(s, u, b->CARINO())) return 0;
            s.Run(QStringLiteral("INSERT INTO SEPETSILINEN (SEPETSIRANO, CARINO, VERENIDNO, ACIKLAMA, TARIH) "
                                 "SELECT SIRANO, CARINO, ?, 'Tüm sepet silindi', ? FROM SEPET WHERE CARINO = ?"),
                  {b->Sirano(), Simdi(), b->CARINO()});
            s.Run(QStringLiteral("DELETE FROM SEPET WHERE CARINO = ?"), {b->CARINO()});
            return 1;
        }));
    });
    srv.Handle("SepetSatirSil", [this](TCall& c) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bilgi");
        const int satir = c.Int("satirno");
        const QString aciklama = c.Text("aciklamam");
        c.ResultInt(FDb.Write([&](Session& s) -> int {
            if (!b) return 0;
            const Kullanici u = KullaniciBul(s, b.get());
            if (!Erisebilir(s, u, b->CARINO())) return 0;
            if (s.Run(QStringLiteral("DELETE FROM SEPET WHERE SIRANO = ? AND CARINO = ?"), {satir, b->CARINO()}) == 0) return 0;
            s.Run(QStringLiteral("INSERT INTO SEPETSILINEN (SEPETSIRANO, CARINO, VERENIDNO, ACIKLAMA, TARIH) VALUES (?,?,?,?,?)"),
                  {satir, b->CARINO(), b->Sirano(), aciklama, Simdi()});
            return 1;
        }));
    });
    srv.Handle("SepetSecimGuncelle", [this](TCall& c) {
        const int sirano = c.Int("sirano"), secim = c.Int("secim") != 0 ? 1 : 0;
        FDb.Write([&](Session& s) { s.Run(QStringLiteral("UPDATE SEPET SET SEC = ? WHERE SIRANO = ?"), {secim, sirano}); });
    });
    srv.Handle("SepetMobilVer", [this](TCall& c) {
        const dbx::TDBXTable t = FDb.Read([&](Session& s) { return Sepet(s, c.Int("carino")); });
        TMobilSepetler list;
        list.SetOwnsObjects(true);
        for (qsizetype r = 0; r < t.RowCount(); ++r) {
            auto* m = new TMobilSepet();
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

    // -- orders
    srv.Handle("TeslimVer", tabloDondur([](TCall&, Session& s) { return s.Table(QStringLiteral("SELECT NO, ADI FROM TESLIM ORDER BY NO")); }));
    srv.Handle("KargoVer", tabloDondur([](TCall&, Session& s) { return s.Table(QStringLiteral("SELECT NO, ADI FROM KARGOTUR ORDER BY NO")); }));
    srv.Handle("KargolarVer", tabloDondur([](TCall& c, Session& s) {
        return s.Table(QStringLiteral("SELECT SIRANO, ADI, UYARI FROM KARGOFIRMA WHERE TURNO = ? ORDER BY SIRANO"), {c.Int("gn")});
    }));
    srv.Handle("SiparisKaydet", [this](TCall& c) { c.ResultFlag(SiparisKaydet(c, 0, {})); });
    srv.Handle("SiparisKaydetLintro", [this](TCall& c) { c.ResultFlag(SiparisKaydet(c, c.Real("ekindirim"), c.Text("ebilgi"))); });
    for (const char* m : {"OncekiSiparisler", "OncekiSiparisler2", "Oncekiler"})
        srv.Handle(m, tabloDondur([this](TCall& c, Session& s) { return Siparisler(s, c.Int("carino")); }));
    for (const char* m : {"SiparisAyrintisi2", "SiparisAyrintisi"})
        srv.Handle(m, tabloDondur([this](TCall& c, Session& s) {
            return SiparisSatirlari(s, QStringLiteral("L.CARINO = ? AND L.IDNO = ?"), {c.Int("carino"), c.Int("idnosu")});
        }));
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
    srv.Handle("TumSiparislerVer", tabloDondur([this](TCall& c, Session& s) {
        const int stokno = c.Int("stokno");
        return SiparisSatirlari(s, QStringLiteral("L.CARINO = ? AND (? = 0 OR L.STOKNO = ?)"), {c.Int("carino"), stokno, stokno});
    }));
    for (const char* m : {"BakiyelerVer2", "BakiyelerVer"})
        srv.Handle(m, tabloDondur([this](TCall& c, Session& s) {
            return SiparisSatirlari(s, QStringLiteral("L.CARINO = ? AND L.KALAN > 0"), {c.Int("carino")});
        }));
    // Balance changes act on an open line of the record's account.
    auto bakiye = [this](TCall& c, int tur) {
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
                s.Run(QStringLiteral("UPDATE SIPARISSATIR SET KALAN = 0 WHERE STOKHAR_NO = ?"), {satir});
                return 1;
            }
            if (tur == 1) {
                if (!(yeni >= 0) || yeni > 1e6) return 0;
                const double miktar = teslim + yeni;
                s.Run(QStringLiteral("UPDATE SIPARISSATIR SET KALAN = ?, MIKTAR = ? WHERE STOKHAR_NO = ?"), {yeni, miktar, satir});
                SatirYaz(s, "SIPARISSATIR", "STOKHAR_NO", satir,
                         HesaplaSatir(r[2].toDouble(), miktar, r[3].toDouble(), r[4].toDouble(), r[5].toDouble(), r[6].toDouble(),
                                      r[7].toDouble()));
                return 1;
            }
            // Prices are changed by managers only.
            if (u.Bulundu && u.Tip != 2) return 0;
            if (!(fiyat >= 0) || fiyat > 1e9 || !(ind >= 0) || ind > 100) return 0;
            s.Run(QStringLiteral("UPDATE SIPARISSATIR SET BIRIMFIYAT = ?, IND1 = ?, IND2 = 0, IND3 = 0, IND4 = 0 WHERE STOKHAR_NO = ?"),
                  {fiyat, ind, satir});
            SatirYaz(s, "SIPARISSATIR", "STOKHAR_NO", satir, HesaplaSatir(fiyat, r[0].toDouble(), ind, 0, 0, 0, r[7].toDouble()));
            return 1;
        }));
    };
    srv.Handle("BakiyeDuzenle", [bakiye](TCall& c) { bakiye(c, 0); });
    srv.Handle("BakiyeDegistir", [bakiye](TCall& c) { bakiye(c, 1); });
    srv.Handle("BakiyeFiyatDegistir", [bakiye](TCall& c) { bakiye(c, 2); });

    // -- statement and documents
    srv.Handle("CariEkstreVer", tabloDondur([this](TCall& c, Session& s) { return Ekstre(s, c.Int("carino")); }));
    srv.Handle("CariEkstreVer2", tabloDondur([this](TCall& c, Session& s) {
        dbx::TDBXTable t = Ekstre(s, c.Int("carino"));
        const double t1 = std::floor(c.Real("TARIH1")), t2 = std::floor(c.Real("TARIH2")) + 1;
        for (qsizetype r = t.RowCount() - 1; r >= 0; --r)
            if (t.AsFloat(r, 1) < t1 || t.AsFloat(r, 1) >= t2) t.RemoveRow(r);
        return t;
    }));
    srv.Handle("CariEkstreVer2Baslik", tabloDondur([this](TCall& c, Session& s) {
        const dbx::TDBXTable e = Ekstre(s, c.Int("carino"));
        const double t1 = std::floor(c.Real("tarih1"));
        double borc = 0, alacak = 0;
        for (qsizetype r = 0; r < e.RowCount() && e.AsFloat(r, 1) < t1; ++r) {
            borc += e.AsFloat(r, 4);
            alacak += e.AsFloat(r, 5);
        }
        return s.Table(QStringLiteral("SELECT ? AS CARINO, ? AS TARIH, ? AS BORC, ? AS ALACAK, ? AS BAKIYE"),
                       {c.Int("carino"), t1, Yuvarla(borc), Yuvarla(alacak), Yuvarla(borc - alacak)},
                       {{"CARINO", FT::Integer}, {"TARIH", FT::DateTime}, {"BORC", FT::Float}, {"ALACAK", FT::Float}, {"BAKIYE", FT::Float}});
    }));
    srv.Handle("FaturaGetir", tabloDondur([](TCall& c, Session& s) {
        return s.Table(
            QStringLiteral(
                "SELECT T.OEMNO, T.ADI AS STOKADI, T.FINISHKOD, T.MARKA, T.MODEL, T.ANAGRUP, T.BIRIM, L.MIKTAR AS STOKHAR_MIKTAR, "
                "L.BIRIMFIYAT AS STOKHAR_TLBIRIMFIYATI, L.TUTAR AS STOKHAR_TLTUTAR, L.IND1 AS STOKHAR_INDIRIM1, "
                "L.IND2 AS STOKHAR_INDIRIM2, L.KDV, L.INDIRIMTUTAR AS STOKHAR_TOPLAMINDIRIM, 0.0 AS STOKHAR_TOPLAMMASRAF, "
                "round(L.NETTUTAR / L.MIKTAR, 2) AS STOKHAR_NETTLBIRIMFIYATI, L.NETTUTAR AS STOKHAR_NETTLTUTAR, T.OZELKOD, "
                "T.BARKOD, F.TARIH AS STOKHAR_HAREKETTARIHI, F.TURADI AS STOKHAR_HAREKETTIPI2, F.EVRAKNO, L.VERGI AS STOKHAR_TLVERGI, "
                "F.IRSALIYENO AS IRSALIYEEVRAKNO, F.TARIH AS STOKHAR_IRSTARIHI, '' AS SATIRACIKLMASI, '10:00' AS STOKHAR_SAAT, "
                "F.VADE AS STOKHAR_VADE, F.SIPARISEVRAKNO, F.SIPARISTARIHI, 'Satış İrsaliyesi' AS IRSALIYETIP2, "
                "0.0 AS STOKHAR_INDIRIM3, 0.0 AS STOKHAR_INDIRIM4, 0.0 AS STOKHAR_INDIRIM5, 0.0 AS STOKHAR_INDIRIM6, "
                "0.0 AS STOKHAR_INDIRIM7, 0.0 AS STOKHAR_INDIRIM8, 0.0 AS STOKHAR_DOVIZBIRIMFIYATI, 0.0 AS STOKHAR_DOVIZVERGI, "
                "0.0 AS STOKHAR_DOVIZTUTAR, 0.0 AS STOKHAR_DOVIZTOPLAMINDIRIM, 0.0 AS STOKHAR_DOVIZTOPLAMMASRAF, "
                "0.0 AS STOKHAR_NETDOVIZBIRIMFIYATI, 0.0 AS STOKHAR_NETDOVIZTUTAR, '' AS STOKHAR_PARTI, '' AS STOKHAR_BEDEN, '' AS STOKHAR_RENK, 0.0 AS STOKHAR_MASRAF1, "
                "0.0 AS STOKHAR_MASRAF2, 1.0 AS STOKHAR_KURTL, F.SATICIADI, 1 AS SIPARISTIPI, 1 AS IRSALIYETIPINO, "
                "C.CARIKOD AS STOKCARIKOD, 1 AS SUBE_NO, F.CARINO AS STOKHAR_CARINO, 'TL' AS KUR_KURSIMGE, T.URETICIKODU, T.DPKOD, "
                "T.DIGERADI AS ENADI, T.PKOD, F.EVRAKNO AS BELGENO, F.IDNO FROM FATURASATIR L JOIN FATURA F ON F.IDNO = L.FATURAIDNO "
                "JOIN STOK T ON T.STOKNO = L.STOKNO JOIN CARI C ON C.CARINO = F.CARINO WHERE F.CARINO = ? AND F.IDNO = ? ORDER BY L.SIRANO"),
            {c.Int("carino"), c.Int("idnosu")},
            {{"STOKHAR_TOPLAMMASRAF", FT::Float}, {"STOKHAR_NETTLBIRIMFIYATI", FT::Float}, {"SATIRACIKLMASI", FT::String},
             {"STOKHAR_SAAT", FT::String}, {"IRSALIYETIP2", FT::String}, {"STOKHAR_INDIRIM3", FT::Float}, {"STOKHAR_INDIRIM4", FT::Float},
             {"STOKHAR_INDIRIM5", FT::Float}, {"STOKHAR_INDIRIM6", FT::Float}, {"STOKHAR_INDIRIM7", FT::Float},
             {"STOKHAR_INDIRIM8", FT::Float}, {"STOKHAR_DOVIZBIRIMFIYATI", FT::Float}, {"STOKHAR_DOVIZVERGI", FT::Float},
             {"STOKHAR_DOVIZTUTAR", FT::Float}, {"STOKHAR_DOVIZTOPLAMINDIRIM", FT::Float},
             {"STOKHAR_DOVIZTOPLAMMASRAF", FT::Float}, {"STOKHAR_NETDOVIZBIRIMFIYATI", FT::Float},
             {"STOKHAR_NETDOVIZTUTAR", FT::Float}, {"STOKHAR_PARTI", FT::String}, {"STOKHAR_BEDEN", FT::String},
             {"STOKHAR_RENK", FT::String}, {"STOKHAR_MASRAF1", FT::Float}, {"STOKHAR_MASRAF2", FT::Float},
             {"STOKHAR_KURTL", FT::Float}, {"SIPARISTIPI", FT::Integer}, {"IRSALIYETIPINO", FT::Integer}, {"SUBE_NO", FT::Integer},
             {"KUR_KURSIMGE", FT::String}});
    }));
    srv.Handle("FaturaAltGetir", tabloDondur([](TCall& c, Session& s) {
        return s.Table(QStringLiteral("SELECT TOPLAM, TOPLAMINDIRIM, MATRAH, KDVDAHIL, KDVTUTAR FROM FATURA WHERE IDNO = ?"), {c.Int("idnosu")});
    }));
    srv.Handle("Tahsilat", tabloDondur([](TCall& c, Session& s) {
        return s.Table(QStringLiteral("SELECT TARIH AS \"Tarih\", TURADI AS \"Türü\", CINS AS \"Cins\", EVRAKNO AS \"EvrakNo\", "
                                      "VADE AS \"Vade\", TUTAR AS \"Tutar\", 'TL' AS \"Kur\", 1.0 AS \"KurTL\", ACIKLAMA AS \"Açıklama\", "
                                      "0.0 AS \"Döviz Tutar\", REF AS \"Ref\", SAAT AS \"Saat\" FROM TAHSILAT WHERE IDNO = ?"),
                       {c.Int("idnosu")}, {{"Kur", FT::String}, {"KurTL", FT::Float}, {"Döviz Tutar", FT::Float}});
    }));
    srv.Handle("SanalposSiranoVer", [this](TCall& c) {
        c.ResultInt(FDb.Read([&](Session& s) {
            return int(s.Int(QStringLiteral("SELECT SANALPOSNO FROM TAHSILAT WHERE IDNO = ?"), {c.Int("idnosu")}));
        }));
    });
    srv.Handle("SAnalPosPdfVer", [this](TCall& c) {
        c.ResultStream(FDb.Read([&](Session& s) { return Dekont(s, c.Int("sirano")); }));
    });

    // -- accounts, counters and reports
    srv.Handle("CariAra", tabloDondur([this](TCall& c, Session& s) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bil");
        const Kullanici u = KullaniciBul(s, b.get());
        const QString aranan = Katla(c.Text("aranan").trimmed());
        return Cariler(s, CariKosulu(u) + QStringLiteral(" AND KATLA(C.CARIKOD || ' ' || C.CARIADI || ' ' || C.IL || ' ' || C.ILCE "
                                                         "|| ' ' || IFNULL(C.YETKILI, '')) LIKE ? ESCAPE '\\'"),
                       {LikeDeseni(aranan)});
    }));
    srv.Handle("CariSepetVer", tabloDondur([this](TCall& c, Session& s) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bil");
        const Kullanici u = KullaniciBul(s, b.get());
        const int n = c.Int("n");
        QString kosul = CariKosulu(u);
        if (n == 1) kosul += QStringLiteral(" AND EXISTS (SELECT 1 FROM SEPET S WHERE S.CARINO = C.CARINO)");
        else if (n >= 2 && n <= 7)
            kosul += QStringLiteral(" AND EXISTS (SELECT 1 FROM SIPARIS P WHERE P.CARINO = C.CARINO AND P.DURUMKOD = %1)").arg(n);
        else kosul += QStringLiteral(" AND 0 = 1");
        return Cariler(s, kosul, {});
    }));
    srv.Handle("SepetSayisi", [this](TCall& c) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bil");
        c.ResultInt(FDb.Read([&](Session& s) {
            const Kullanici u = KullaniciBul(s, b.get());
            return int(s.Int(QStringLiteral("SELECT count(*) FROM CARI C WHERE ") + CariKosulu(u)
                             + QStringLiteral(" AND EXISTS (SELECT 1 FROM SEPET S WHERE S.CARINO = C.CARINO)")));
        }));
    });
    srv.Handle("TusSonuclariVer", [this](TCall& c) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bil");
        TTusSonuclari t;
        FDb.Read([&](Session& s) {
            const Kullanici u = KullaniciBul(s, b.get());
            const auto rows = s.Rows(QStringLiteral("SELECT P.DURUMKOD, count(*) FROM SIPARIS P JOIN CARI C ON C.CARINO = P.CARINO WHERE ")
                                     + CariKosulu(u) + QStringLiteral(" GROUP BY P.DURUMKOD"));
            for (const auto& r : rows) {
                const int n = r[1].toInt();
                switch (r[0].toInt()) {
                case 2: t.SetAlindi(n); break;
                case 3: t.SetOnaylandi(n); break;
                case 4: t.SetGoruldu(n); break;
                case 5: t.SetParcaliHazirlandi(n); break;
                case 6: t.SetHazirlandi(n); break;
                case 7: t.SetSevkEdildi(n); break;
                default: break;
                }
            }
        });
        c.ResultObject(&t);
    });
    srv.Handle("RaporGetir", [this](TCall& c) {
        c.ResultStream(FDb.Read([&](Session& s) {
            return Rapor(s, c.Int("raporno"), c.Int("idno"), c.Int("carino"), c.Text("saticiadi"), c.Real("tarih1"), c.Real("tarih2"));
        }));
    });
    srv.Handle("RaporAlinanSiparisler", tabloDondur([this](TCall& c, Session& s) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bilgi");
        const Kullanici u = KullaniciBul(s, b.get());
        return s.Table(
            QStringLiteral("SELECT T.ADI AS SATICIADI, CAST(P.IDNO AS REAL) AS IDNO, P.CARINO, P.TARIH, P.KUR, P.KURTL, P.VERENIDNO, "
                           "K.ADI AS KARGO, E.ADI AS TESLIM, P.VEREN, C.CARIKOD, C.CARIADI, ")
                + kDurumMetni
                + QStringLiteral(" AS DURUM, F.ADI AS KARGOADI, IFNULL(L.V, 0.0) AS VERGI, IFNULL(L.N, 0.0) AS NETTUTAR, "
                                 "IFNULL(L.T, 0.0) AS TUTAR FROM SIPARIS P JOIN CARI C ON C.CARINO = P.CARINO "
                                 "LEFT JOIN SATICI T ON T.SATICINO = C.SATICINO LEFT JOIN (SELECT IDNO, SUM(TUTAR) AS T, "
                                 "SUM(NETTUTAR) AS N, SUM(VERGITUTARI) AS V FROM SIPARISSATIR GROUP BY IDNO) L ON L.IDNO = P.IDNO "
                                 "LEFT JOIN KARGOTUR K ON K.NO = P.KARGOID LEFT JOIN TESLIM E ON E.NO = P.TESLIMID "
                                 "LEFT JOIN KARGOFIRMA F ON F.SIRANO = P.KARGOFIRMAID WHERE ")
                + CariKosulu(u) + QStringLiteral(" AND P.TARIH >= ? AND P.TARIH < ? ORDER BY T.ADI, P.TARIH"),
            {std::floor(c.Real("tarih1")), std::floor(c.Real("tarih2")) + 1},
            {{"IDNO", FT::Float}, {"DURUM", FT::String}, {"VERGI", FT::Float}, {"NETTUTAR", FT::Float}, {"TUTAR", FT::Float}});
    }));
    srv.Handle("RaporEnCokSatilanStoklar", tabloDondur([this](TCall& c, Session& s) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bilgi");
        const Kullanici u = KullaniciBul(s, b.get());
        return s.Table(QStringLiteral("SELECT T.BARKOD, T.KOD, T.ADI, T.DEPARTMAN, SUM(L.MIKTAR) AS MIKTAR, SUM(L.NETTUTAR) AS NETTUTAR, "
                                      "SUM(L.VERGITUTARI) AS TLVERGI, SUM(L.TUTAR) AS TUTAR FROM SIPARISSATIR L "
                                      "JOIN SIPARIS P ON P.IDNO = L.IDNO JOIN CARI C ON C.CARINO = P.CARINO "
                                      "JOIN STOK T ON T.STOKNO = L.STOKNO WHERE ")
                           + CariKosulu(u)
                           + QStringLiteral(" AND P.TARIH >= ? AND P.TARIH < ? GROUP BY L.STOKNO ORDER BY MIKTAR DESC, T.KOD LIMIT 500"),
                       {std::floor(c.Real("tarih1")), std::floor(c.Real("tarih2")) + 1},
                       {{"MIKTAR", FT::Float}, {"NETTUTAR", FT::Float}, {"TLVERGI", FT::Float}, {"TUTAR", FT::Float}});
    }));
    srv.Handle("CariDurumVer", [this](TCall& c) {
        c.ResultText(FDb.Read([&](Session& s) -> QString {
            const int carino = c.Int("carino");
            if (s.Int(QStringLiteral("SELECT count(*) FROM CARI WHERE CARINO = ?"), {carino}) == 0) return QString();
            const double b = Yuvarla(CariBakiye(s, carino));
            return QStringLiteral("Bakiye: %1 TL %2").arg(TL(std::abs(b)), b > 0 ? QStringLiteral("(Borç)") : b < 0 ? QStringLiteral("(Alacak)") : QString()).trimmed();
        }));
    });
    srv.Handle("CariVadeGunGecmismiBul", [this](TCall& c) {
        c.ResultText(FDb.Read([&](Session& s) -> QString {
            const auto r = s.Rows(QStringLiteral("SELECT CARIADI, GECIKENGUN, GECIKENTUTAR FROM CARI WHERE CARINO = ?"), {c.Int("carino")});
            if (r.empty() || r[0][1].toInt() <= 0) return QString();
            return QStringLiteral("Sayın %1, vadesi %2 gün geçmiş %3 TL ödemeniz bulunmaktadır. Lütfen ödemenizi yapınız.")
                .arg(r[0][0].toString())
                .arg(r[0][1].toInt())
                .arg(TL(r[0][2].toDouble()));
        }));
    });
    srv.Handle("SiparisAlinirmi", [this](TCall& c) {
        c.ResultText(FDb.Read([&](Session& s) -> QString {
            const int gun = int(s.Int(QStringLiteral("SELECT GECIKENGUN FROM CARI WHERE CARINO = ?"), {c.Int("carino")}, -1));
            if (gun < 0) return QStringLiteral("Cari bulunamadı.");
            return gun > 30 ? QStringLiteral("Vadesi %1 gün geçmiş ödemeniz nedeniyle siparişiniz onaya düşecektir.").arg(gun) : QString();
        }));
    });
    srv.Handle("MobilCariBilgisiGetir", [this](TCall& c) {
        const int sirano = c.Int("sirano");
        const QString idsi = c.Text("_idsi");
        TMobilCariBilgisi m;
        FDb.Read([&](Session& s) {
            const auto rows = s.Rows(
                QStringLiteral("SELECT C.IL, C.FAX1, T.MAIL, T.ADI, C.CARIADI, C.EMAIL, C.VERGIDAIRESI, C.YETKILI, C.ALTGRUP, C.TEL2, "
                               "K.SIFRE, C.GSM, C.TEL1, C.ADRES2, C.ADRES1, C.ULKE, C.ANAGRUP, C.CARINO, C.VERGINO, K.MAIL, "
                               "C.OZELKOD, K.ADI, T.TELEFON, C.CARIKOD, C.FAX2, C.ILCE FROM KULLANICI K JOIN CARI C ON C.CARINO = K.CARINO "
                               "LEFT JOIN SATICI T ON T.SATICINO = C.SATICINO WHERE (? > 0 AND K.SIRANO = ?) OR "
                               "(? <= 0 AND K.SIRANO = (SELECT KULLANICINO FROM ISTASYON WHERE BILGISAYARID = ?))"),
                {sirano, sirano, sirano, idsi});
            if (rows.empty()) return;
            const auto& v = rows[0];
            m.SetBILGISAYARID(idsi);
            m.SetSEHIR(v[0].toString());
            m.SetFAX1(v[1].toString());
            m.SetSATICIMAIL(v[2].toString());
            m.SetSATICIADI(v[3].toString());
            m.SetCARIADI(v[4].toString());
            m.SetEMAIL(v[5].toString());
            m.SetVERGIDAIRESI(v[6].toString());
            m.SetYETKILI(v[7].toString());
            m.SetAltGrup(v[8].toString());
            m.SetTEL2(v[9].toString());
            m.SetSIFRE(v[10].toString());
            m.SetGSM(v[11].toString());
            m.SetTEL1(v[12].toString());
            m.SetADRES2(v[13].toString());
            m.SetADRES1(v[14].toString());
            m.SetULKE(v[15].toString());
            m.SetAnaGrup(v[16].toString());
            m.SetCARINO(v[17].toInt());
            m.SetVERGINO(v[18].toString());
            m.SetMAIL(v[19].toString());
            m.SetOzelKod(v[20].toString());
            m.SetKULLANICIADI(v[21].toString());
            m.SetSATICITELEFON(v[22].toString());
            m.SetCARIKOD(v[23].toString());
            m.SetFAX2(v[24].toString());
            m.SetILCE(v[25].toString());
            const double b = Yuvarla(CariBakiye(s, v[17].toInt()));
            m.SetTLBAKIYE(b);
            m.SetTLBORC(b > 0 ? b : 0);
            m.SetTLALACAK(b < 0 ? -b : 0);
        });
        c.ResultObject(&m);
    });
    srv.Handle("CarileriVer", [this](TCall& c) {
        const auto rows = FDb.Read([](Session& s) { return s.Rows(QStringLiteral("SELECT CARINO, CARIKOD, CARIADI FROM CARI ORDER BY CARINO")); });
        QByteArray a = "[";
        for (size_t i = 0; i < rows.size(); ++i) {
            QJsonObject o{{QStringLiteral("CARINO"), rows[i][0].toInt()}, {QStringLiteral("CARIKOD"), rows[i][1].toString()},
                          {QStringLiteral("CARIADI"), rows[i][2].toString()}};
            if (i) a += ',';
            a += QJsonDocument(o).toJson(QJsonDocument::Compact);
        }
        a += ']';
        c.ResultJsonArray(a.toStdString());
    });
    srv.Handle("BalonGetir2", [this](TCall& c) {
        const int carino = c.Int("carino");
        FDb.Read([&](Session& s) {
            c.SetInt("sepet", int(s.Int(QStringLiteral("SELECT count(*) FROM SEPET WHERE CARINO = ?"), {carino})));
            c.SetInt("yenistok", int(s.Int(QStringLiteral("SELECT count(*) FROM STOK WHERE Y = 1"))));
            c.SetInt("kampnayali", int(s.Int(QStringLiteral("SELECT count(*) FROM STOK WHERE K = 1"))));
            c.SetInt("duyuru", int(s.Int(QStringLiteral("SELECT count(*) FROM DUYURU WHERE REKLAM = 0"))));
            c.SetInt("Bakiye", int(s.Int(QStringLiteral("SELECT count(*) FROM SIPARISSATIR WHERE CARINO = ? AND KALAN > 0"), {carino})));
            c.SetInt("dosya", 0);
        });
        c.ResultInt(1);
    });
    srv.Handle("KurlariAl", [](TCall& c) {
        c.SetReal("usd", 34.85);
        c.SetReal("eur", 36.72);
        c.ResultInt(1);
    });

    // -- announcements, mail and requests
    srv.Handle("AcilisReklamAdet", [this](TCall& c) {
        c.ResultInt(FDb.Read([](Session& s) { return int(s.Int(QStringLiteral("SELECT count(*) FROM DUYURU WHERE REKLAM = 1"))); }));
    });
    srv.Handle("AcilisREklamVer", [this](TCall& c) {
        const int sira = c.Int("sira");
        const auto rows = FDb.Read([&](Session& s) {
            return s.Rows(QStringLiteral("SELECT SIRANO, RESIM, BASLIK, ARAMA FROM DUYURU WHERE REKLAM = 1 ORDER BY SIRANO LIMIT 1 OFFSET ?"),
                          {sira < 0 ? 1000000 : sira});
        });
        if (rows.empty()) {
            c.ResultObject(nullptr);
            return;
        }
        TAcilisEkran e;
        e.SetSiraNo(rows[0][0].toInt());
        e.SetResim(rows[0][1].toString());
        e.SetBaslik(rows[0][2].toString());
        e.SetArama(rows[0][3].toString());
        c.ResultObject(&e);
    });
    auto ekranlar = [this](int reklam) {
        QList<TAcilisEkran*> list;
        const auto rows = FDb.Read([&](Session& s) {
            return s.Rows(QStringLiteral("SELECT SIRANO, RESIM, BASLIK, ARAMA FROM DUYURU WHERE REKLAM = ? ORDER BY SIRANO"), {reklam});
        });
        for (const auto& r : rows) {
            auto* e = new TAcilisEkran();
            e->SetSiraNo(r[0].toInt());
            e->SetResim(r[1].toString());
            e->SetBaslik(r[2].toString());
            e->SetArama(r[3].toString());
            list.append(e);
        }
        return list;
    };
    srv.Handle("AcilisEkranlarVer2", [ekranlar](TCall& c) {
        TAcilisEkranlariki h;
        h.SetEkranlar(ekranlar(0));
        c.ResultObject(&h);
    });
    srv.Handle("AcilisEkranlarVer", [ekranlar](TCall& c) {
        TAcilisEkranlar l;
        l.SetOwnsObjects(true);
        for (TAcilisEkran* e : ekranlar(1)) l.Add(e);
        c.ResultObject(&l);
    });
    for (const char* m : {"DuyuruVer", "DuyuruVer2"})
        srv.Handle(m, tabloDondur([this](TCall&, Session& s) { return Duyurular(s, 0); }));
    srv.Handle("AcilisEkranlariVerData", tabloDondur([this](TCall&, Session& s) { return Duyurular(s, 1); }));
    auto mailKaydet = [this](TCall& c, const QString& tur) {
        QJsonObject o;
        for (int i = 0; i < int(c.Method().Params.size()); ++i)
            if (c.Method().Params[size_t(i)].Type == dbx::TDBXDataType::WideString)
                o.insert(QString::fromLatin1(c.Method().Params[size_t(i)].Name), c.Text(i));
        const QString idsi = o.value(QStringLiteral("idsi")).toString();
        const QString baslik = o.value(QStringLiteral("baslik")).toString();
        FDb.Write([&](Session& s) {
            s.Run(QStringLiteral("INSERT INTO MAIL (TARIH, TUR, BILGISAYARID, BASLIK, ICERIK) VALUES (?,?,?,?,?)"),
                  {Simdi(), tur, idsi, baslik, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))});
        });
    };
    srv.Handle("MailGonserCari", [mailKaydet](TCall& c) {
        mailKaydet(c, QStringLiteral("MailGonserCari"));
        c.ResultInt(1);
    });
    srv.Handle("MailGonserCariNormal", [mailKaydet](TCall& c) {
        mailKaydet(c, QStringLiteral("MailGonserCariNormal"));
        c.ResultInt(1);
    });
    srv.Handle("SifremiUnuttum", [this](TCall& c) {
        const QString idsi = c.Text("idsi");
        const QString mail = FDb.Read([&](Session& s) {
            return s.Text(QStringLiteral("SELECT K.MAIL FROM ISTASYON I JOIN KULLANICI K ON K.SIRANO = I.KULLANICINO WHERE I.BILGISAYARID = ?"), {idsi});
        });
        const bool var = !mail.trimmed().isEmpty();
        if (var)
            FDb.Write([&](Session& s) {
                s.Run(QStringLiteral("INSERT INTO MAIL (TARIH, TUR, BILGISAYARID, BASLIK, ICERIK) VALUES (?,'SifremiUnuttum',?,?,?)"),
                      {Simdi(), idsi, QStringLiteral("Şifre hatırlatma"), mail});
            });
        c.SetInt("mailvarmi", var ? 1 : 0);
        c.ResultFlag(var);
    });
    srv.Handle("AramaGonderAl", [this](TCall& c) {
        const auto b = c.ObjectAs<TSonucBilgisi>("b");
        const QString kod = c.Text("kod");
        const int adet = c.Int("Adet");
        FDb.Write([&](Session& s) {
            s.Run(QStringLiteral("INSERT INTO ARAMAKAYIT (TARIH, KULLANICINO, KOD, ADET) VALUES (?,?,?,?)"),
                  {Simdi(), b ? b->Sirano() : 0, kod, adet});
        });
    });
    srv.Handle("CikisGonder", [](TCall&) {});
    srv.Handle("DSServerModuleCreate", [](TCall&) {});
    srv.Handle("EchoString", [](TCall& c) { c.ResultText(c.Text("Value")); });
    srv.Handle("ReverseString", [](TCall& c) {
        const QString v = c.Text("Value");
        QString r;
        r.reserve(v.size());
        for (qsizetype i = v.size(); i > 0; --i) r += v[i - 1];
        c.ResultText(r);
    });
    for (const char* m : {"DosyaListesi", "DosyaListesi2"})
        srv.Handle(m, tabloDondur([](TCall&, Session& s) {
            return s.Table(QStringLiteral("SELECT 0 AS SIRANO, '' AS ADI, 0 AS BOYUT, 0.0 AS TARIH WHERE 0 = 1"), {},
                           {{"SIRANO", FT::Integer}, {"ADI", FT::String}, {"BOYUT", FT::Integer}, {"TARIH", FT::DateTime}});
        }));

    // -- the mobile catalogue variants
    srv.Handle("MobilStokNoAra", [this](TCall& c) {
        const int stokno = c.Int("stokno");
        const dbx::TDBXTable t = FDb.Read([&](Session& s) { return StokListe(s, QStringLiteral("STOKNO = %1").arg(stokno), 1); });
        if (t.RowCount() == 0) {
            c.ResultObject(nullptr);
            return;
        }
        c.ResultObject(MobilStok(t, 0).get());
    });
    auto mobilListe = [this](TCall& c, int ilk, int adet, bool* kalan, int* toplam) {
        const dbx::TDBXTable t = FDb.Read([&](Session& s) { return StokAra(s, c.Text("kod")); });
        TMobilStoklar list;
        list.SetOwnsObjects(true);
        const qsizetype bas = std::max(0, ilk);
        const qsizetype son = adet > 0 ? std::min<qsizetype>(t.RowCount(), bas + adet) : t.RowCount();
        for (qsizetype r = bas; r < son; ++r) list.Add(MobilStok(t, r).release());
        if (kalan) *kalan = son < t.RowCount();
        if (toplam) *toplam = int(t.RowCount());
        c.ResultObject(&list);
    };
    srv.Handle("MobilStokara", [mobilListe](TCall& c) { mobilListe(c, c.Int("neresi"), c.Int("nekadar"), nullptr, nullptr); });
    srv.Handle("MobilStokaraAdimli", [mobilListe](TCall& c) {
        bool kalan = false;
        int toplam = 0;
        mobilListe(c, c.Int("ilk"), c.Int("Adet"), &kalan, &toplam);
        c.SetFlag("kalan", kalan);
        c.SetInt("toplam", toplam);
    });

    // -- methods whose meaning this server cannot give
    srv.Handle("MobilStokaraGeri", desteklenmiyor("geri çağırma kanalı yok"));
    srv.Handle("DosyaIndir", desteklenmiyor("indirilecek dosya tanımlı değil"));
    srv.Handle("BelgeIndir", desteklenmiyor("belge arşivi yok"));
    srv.Handle("BelgeIndir2", desteklenmiyor("belge arşivi yok"));
    srv.Handle("SarvolenVer", desteklenmiyor("bu dosya tanımlı değil"));
    srv.Handle("MobilSiparisKaydet", desteklenmiyor("mobil sipariş kaydı yok; SiparisKaydet kullanınız"));
}

}  // namespace standin

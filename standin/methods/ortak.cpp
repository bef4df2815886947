/*
 * Shared helpers for the method areas: formatting money, clock values and LIKE patterns, and
 * stripping codes down to letters and digits. kStokSecim produces catalogue rows whose placeholder
 * columns (INDIRIMYAZI, NETFIYAT, KDVDAHIL, INDIRIM) hold nothing until StokFiyatlari computes
 * them from FIYAT, KDV and IND1–IND4. MobilStok then turns such a filled row into a TMobilStok by
 * column name. SatirYaz writes computed line totals back into a basket or order table.
 */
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

namespace standin::ortak {

// Uses Turkish number format with two decimals, so 1234.5 becomes "1.234,50".
QString TL(double v) { return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', 2); }

double Simdi()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Adds the elapsed fraction of the day to the day number. At 12:00 that is 43200000 / 86400000
    // = 0.5.
    return DelphiDate(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
}
QString Saat() { return QTime::currentTime().toString(QStringLiteral("HH:mm")); }

QString LikeDeseni(const QString& t)
{
    QString r = t;
    // The backslash is escaped first so that the backslashes added for % and _ are not doubled.
    // "10%_a" becomes "%10\%\_a%", which only works with a LIKE that declares '\' as its escape
    // character.
    r.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    r.replace(QLatin1Char('%'), QLatin1String("\\%"));
    r.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + r + QLatin1Char('%');
}

QString Sikistir(const QString& s)
{
    QString r;
    // Uses Unicode letter and digit tests, so "AB-12 x" becomes "AB12x".
    for (QChar ch : s)
        if (ch.isLetterOrNumber()) r += ch;
    return r;
}

// Fills the derived price columns of catalogue rows: the net price after the chained
// discounts, the VAT-inclusive price, the discount text and the overall discount rate.
void StokFiyatlari(dbx::TDBXTable& t)
{
    // Expects a table built from kStokSecim, which has all ten of these columns. The indexes are
    // looked up once, before the row loop.
    const int fiyat = t.IndexOf(QStringLiteral("FIYAT")), kdv = t.IndexOf(QStringLiteral("KDV"));
    const int i1 = t.IndexOf(QStringLiteral("IND1")), i2 = t.IndexOf(QStringLiteral("IND2")),
              i3 = t.IndexOf(QStringLiteral("IND3")), i4 = t.IndexOf(QStringLiteral("IND4"));
    const int net = t.IndexOf(QStringLiteral("NETFIYAT")), dahil = t.IndexOf(QStringLiteral("KDVDAHIL")),
              yazi = t.IndexOf(QStringLiteral("INDIRIMYAZI")), oran = t.IndexOf(QStringLiteral("INDIRIM"));
    for (qsizetype r = 0; r < t.RowCount(); ++r) {
        const double f = t.AsFloat(r, fiyat);
        // Computes the line for a quantity of 1, so NetTutar is the net unit price after all four
        // chained discounts.
        const SatirTutar s = HesaplaSatir(f, 1, t.AsFloat(r, i1), t.AsFloat(r, i2), t.AsFloat(r, i3), t.AsFloat(r, i4), 0);
        t.SetFloat(r, net, s.NetTutar);
        // With a net of 100 and KDV 20, the VAT-inclusive price is 100 × 1.2 = 120, rounded.
        t.SetFloat(r, dahil, Yuvarla(s.NetTutar * (1 + t.AsFloat(r, kdv) / 100.0)));
        t.SetString(r, yazi, IndirimYazi(t.AsFloat(r, i1), t.AsFloat(r, i2), t.AsFloat(r, i3), t.AsFloat(r, i4)));
        // The overall rate compares net with price. A price of 200 and a net of 150 give 25. A
        // zero price gives 0, which avoids dividing by zero.
        t.SetFloat(r, oran, f > 0 ? Yuvarla((1 - s.NetTutar / f) * 100) : 0);
    }
}

// INDIRIMYAZI of basket and order lines from their four discount rates.
void SatirIndirimYazisi(dbx::TDBXTable& t)
{
    const int yazi = t.IndexOf(QStringLiteral("INDIRIMYAZI"));
    const int a = t.IndexOf(QStringLiteral("INDIRIMORANI1")), b = t.IndexOf(QStringLiteral("INDIRIMORANI2")),
              c = t.IndexOf(QStringLiteral("INDIRIMORANI3")), d = t.IndexOf(QStringLiteral("INDIRIMORANI4"));
    // Returns without changes when the text column or the first rate column is missing. The other
    // three rate columns are not checked.
    if (yazi < 0 || a < 0) return;
    for (qsizetype r = 0; r < t.RowCount(); ++r)
        t.SetString(r, yazi, IndirimYazi(t.AsFloat(r, a), t.AsFloat(r, b), t.AsFloat(r, c), t.AsFloat(r, d)));
}

extern const QString kStokSecim;
// FIYAT is the campaign price when K > 0 and the list price otherwise. The empty or 0.0 columns
// are filled later by StokFiyatlari. Callers add " WHERE ... ORDER BY STOKNO LIMIT ?" after this
// text.
const QString kStokSecim = QStringLiteral(
    "SELECT DURUM, DEPO2, OEM1, OEM2, OEM3, BARKOD, ADI, OEM4, STOKNO AS STOK_STOKNO, FINISHKOD, URETICIKODU, RESIM, "
    "CAST(BARKODNO AS TEXT) AS BARKOD_BARKODNO, DIGERADI, DPKOD, OEMNO, BIRIM, MARKA, MODEL, ANAGRUP, OZELKOD, KALAN, "
    "PKOD, KDV, ALINANSIPARIS, VERILENSIPARIS, LISTEFIYAT AS LISTEFIYAT1, KAMPFIYAT, "
    "CASE WHEN K > 0 THEN KAMPFIYAT ELSE LISTEFIYAT END AS FIYAT, Y, K, '' AS INDIRIMYAZI, 0.0 AS NETFIYAT, "
    "0.0 AS KDVDAHIL, IND1, IND2, IND3, IND4, 0.0 AS INDIRIM, LISTEFIYAT AS ESKIFIYAT, KOD, ALTGRUP, DEPARTMAN FROM STOK");

extern const TypeHints kStokTipleri;
// Type hints for the columns made by casts or placeholder expressions, so that the filled prices
// come back as floats and the barcode number as text.
const TypeHints kStokTipleri{{"BARKOD_BARKODNO", FT::String}, {"FIYAT", FT::Float},   {"INDIRIMYAZI", FT::String},
                             {"NETFIYAT", FT::Float},         {"KDVDAHIL", FT::Float}, {"INDIRIM", FT::Float}};

extern const QString kDurumMetni;
// Expects the order table to be aliased as P. Status codes outside 2–7 show as 'Bilinmiyor'.
const QString kDurumMetni = QStringLiteral(
    "CASE P.DURUMKOD WHEN 2 THEN 'Alındı' WHEN 3 THEN 'Onaylandı' WHEN 4 THEN 'Görüldü' WHEN 5 THEN 'Parçalı Hazırlandı' "
    "WHEN 6 THEN 'Hazırlandı' WHEN 7 THEN 'Sevk Edildi' ELSE 'Bilinmiyor' END");

// Balance of account C: opening balance + invoices − returns and purchase invoices −
// collections (cheques and transfers among them) + payments.
extern const QString kBakiyeIfadesi;
// Expects CARI to be aliased as C. IFNULL turns an account with no invoices or no collections into
// 0 for that part. Opening 100, a sales invoice of 500 and a collection of 200 give 400.
const QString kBakiyeIfadesi = QStringLiteral(
    "(C.DEVIR + IFNULL((SELECT SUM(CASE WHEN F.TURADI IN ('Satış İade Faturası', 'Alış Faturası') THEN -F.KDVDAHIL "
    "ELSE F.KDVDAHIL END) "
    "FROM FATURA F WHERE F.CARINO = C.CARINO), 0) - IFNULL((SELECT SUM(CASE WHEN H.TURADI = 'Tediye' THEN -H.TUTAR "
    "ELSE H.TUTAR END) FROM TAHSILAT H WHERE H.CARINO = C.CARINO), 0))");

// Reads each field by column name from a kStokSecim row. The net and VAT-inclusive prices are only
// filled when StokFiyatlari has already run on the table, as StokListe and StokAra do.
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
    // The table and key names are pasted into the SQL text, so only fixed names may be passed. The
    // five amounts and the row number are bound as values.
    s.Run(QStringLiteral("UPDATE %1 SET TUTAR=?, INDIRIMTUTAR=?, NETTUTAR=?, NETBIRIMFIYAT=?, VERGITUTARI=? WHERE %2=?")
              .arg(QLatin1String(tablo), QLatin1String(anahtar)),
          {t.Tutar, t.IndirimTutar, t.NetTutar, t.NetBirimFiyat, t.VergiTutari, no});
}


}  // namespace standin::ortak

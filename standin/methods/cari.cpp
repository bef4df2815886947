// Accounts: statement, invoices, collections and receipts, stock movements, account search and counters.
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

// Builds the account statement: an opening 'Devir' row from CARI.DEVIR, then every invoice and
// every collection, each with a running balance. Dates are Delphi day numbers.
dbx::TDBXTable ServerMethods::Ekstre(Session& s, int carino) const
{
    // The opening row is dated one day before the earliest invoice or collection. For example, an
    // earliest entry of 45000 gives 44999. With neither kind of entry, MIN yields null and the
    // default, today minus 365 days, is used.
    const double devirTarihi = s.Real(
        QStringLiteral("SELECT MIN(T) - 1 FROM (SELECT MIN(TARIH) AS T FROM FATURA WHERE CARINO = ?1 UNION ALL "
                       "SELECT MIN(TARIH) FROM TAHSILAT WHERE CARINO = ?1)"),
        {carino}, DelphiDate(QDate::currentDate()) - 365);
    // SIRA is 0 for the opening row and 1 for all others, so that row always comes first.
    // Sales-return and purchase invoices are credits and other invoices are debits. Collections
    // are credits, except 'Tediye', which is a debit. BAKIYE and D are placeholders filled in
    // below. The hints type columns that are only expressions.
    dbx::TDBXTable t = s.Table(
        QStringLiteral(
            "SELECT CARINO, TARIH, TURADI, EVRAK, BORC, ALACAK, KUR, BAKIYE, D, IDNO, ACIKLAMA FROM ("
            "SELECT CARINO, ?2 AS TARIH, 'Devir' AS TURADI, '' AS EVRAK, CASE WHEN DEVIR >= 0 THEN DEVIR ELSE 0.0 END AS BORC, "
            "CASE WHEN DEVIR < 0 THEN -DEVIR ELSE 0.0 END AS ALACAK, 'TL' AS KUR, 0.0 AS BAKIYE, ' ' AS D, 0 AS IDNO, "
            "'Devreden bakiye' AS ACIKLAMA, 0 AS SIRA FROM CARI WHERE CARINO = ?1 "
            "UNION ALL SELECT CARINO, TARIH, TURADI, EVRAKNO, CASE WHEN TURADI IN ('Satış İade Faturası', 'Alış Faturası') "
            "THEN 0.0 ELSE KDVDAHIL END, CASE WHEN TURADI IN ('Satış İade Faturası', 'Alış Faturası') THEN KDVDAHIL ELSE 0.0 END, "
            "'TL', 0.0, ' ', IDNO, "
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
        // Columns 4 and 5 are BORC and ALACAK, and 7 and 8 are BAKIYE and D. The balance is
        // rounded at every step. Example: opening debit 100, invoice 50, collection 120 give
        // balances of 100, 150 and 30, all marked B. A negative balance is marked A, and exactly
        // zero gets a space.
        bakiye = Yuvarla(bakiye + t.AsFloat(r, 4) - t.AsFloat(r, 5));
        t.SetFloat(r, 7, bakiye);
        t.SetString(r, 8, bakiye > 0 ? QStringLiteral("B") : bakiye < 0 ? QStringLiteral("A") : QStringLiteral(" "));
    }
    return t;
}

// The `kosul` text is pasted after WHERE, so it must use the alias C for CARI. Its placeholders
// are filled from `binds` in order. One row is returned per account, with its basket count and one
// count for each order state code.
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
        // Column 4 is TLBAKIYE, rounded in place. Column 5, DURUM, becomes 'Borçlu' when positive,
        // 'Alacaklı' when negative, and stays empty at exactly zero.
        const double b = Yuvarla(t.AsFloat(r, 4));
        t.SetFloat(r, 4, b);
        t.SetString(r, 5, b > 0 ? QStringLiteral("Borçlu") : b < 0 ? QStringLiteral("Alacaklı") : QString());
    }
    return t;
}

// Looks up the collection whose SANALPOSNO is `sirano` and renders it as a one-page PDF receipt. A
// non-positive number or no match gives an empty QByteArray. When several rows match, only the
// first is used.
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
    // Each of the seven lines is placed 22 units below the previous one, starting at 120, so the
    // last one sits at 252. The row indices follow the SELECT: 1 TARIH, 2 EVRAKNO, 3 TUTAR, 4 REF,
    // 5 SAAT, 6 CARIKOD, 7 CARIADI.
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

// Registers the account-related handlers on `srv`. Handlers that build a table are wrapped by
// TabloDondur and receive a Session. The others call FDb.Read themselves and set a scalar, stream,
// object or JSON result.
void ServerMethods::CariKaydet(TStandinServer& srv)
{
    srv.Handle("CariEkstreVer", TabloDondur([this](TCall& c, Session& s) { return Ekstre(s, c.Int("carino")); }));
    srv.Handle("CariEkstreVer2", TabloDondur([this](TCall& c, Session& s) {
        dbx::TDBXTable t = Ekstre(s, c.Int("carino"));
        // Both bounds are floored to whole days, and the end is made exclusive by adding one, so
        // the whole last day stays in. With TARIH2 45010.7, rows dated before 45011 are kept. The
        // opening row is filtered by date like every other row.
        const double t1 = std::floor(c.Real("TARIH1")), t2 = std::floor(c.Real("TARIH2")) + 1;
        // The loop walks backwards so that RemoveRow does not shift rows that are still to be
        // checked.
        for (qsizetype r = t.RowCount() - 1; r >= 0; --r)
            if (t.AsFloat(r, 1) < t1 || t.AsFloat(r, 1) >= t2) t.RemoveRow(r);
        return t;
    }));
    srv.Handle("CariEkstreVer2Baslik", TabloDondur([this](TCall& c, Session& s) {
        const dbx::TDBXTable e = Ekstre(s, c.Int("carino"));
        // Totals the statement rows dated before the start day, including the opening row. The
        // rows come ordered by date (the opening row is dated before every movement), so the loop
        // can stop at the first row on or after t1. This handler reads "tarih1" in lower case,
        // unlike "TARIH1" above.
        const double t1 = std::floor(c.Real("tarih1"));
        double borc = 0, alacak = 0;
        for (qsizetype r = 0; r < e.RowCount() && e.AsFloat(r, 1) < t1; ++r) {
            borc += e.AsFloat(r, 4);
            alacak += e.AsFloat(r, 5);
        }
        // Selecting only bound values yields a single-row table. The hints supply the column kinds
        // that bare parameters lack.
        return s.Table(QStringLiteral("SELECT ? AS CARINO, ? AS TARIH, ? AS BORC, ? AS ALACAK, ? AS BAKIYE"),
                       {c.Int("carino"), t1, Yuvarla(borc), Yuvarla(alacak), Yuvarla(borc - alacak)},
                       {{"CARINO", FT::Integer}, {"TARIH", FT::DateTime}, {"BORC", FT::Float}, {"ALACAK", FT::Float}, {"BAKIYE", FT::Float}});
    }));
    // Returns the lines of one invoice joined with stock and account data. Both the account and
    // the invoice id must match, so asking for another account's invoice gives no rows. Most
    // currency, discount and cost columns are fixed zeros or fixed texts, typed through the hints.
    srv.Handle("FaturaGetir", TabloDondur([](TCall& c, Session& s) {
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
    srv.Handle("FaturaAltGetir", TabloDondur([](TCall& c, Session& s) {
        return s.Table(QStringLiteral("SELECT TOPLAM, TOPLAMINDIRIM, MATRAH, KDVDAHIL, KDVTUTAR FROM FATURA WHERE IDNO = ?"), {c.Int("idnosu")});
    }));
    // The quoted aliases contain spaces and Turkish letters, and the hints must name them exactly
    // as spelled in the SELECT.
    srv.Handle("Tahsilat", TabloDondur([](TCall& c, Session& s) {
        return s.Table(QStringLiteral("SELECT TARIH AS \"Tarih\", TURADI AS \"Türü\", CINS AS \"Cins\", EVRAKNO AS \"EvrakNo\", "
                                      "VADE AS \"Vade\", TUTAR AS \"Tutar\", 'TL' AS \"Kur\", 1.0 AS \"KurTL\", ACIKLAMA AS \"Açıklama\", "
                                      "0.0 AS \"Döviz Tutar\", REF AS \"Ref\", SAAT AS \"Saat\" FROM TAHSILAT WHERE IDNO = ?"),
                       {c.Int("idnosu")}, {{"Kur", FT::String}, {"KurTL", FT::Float}, {"Döviz Tutar", FT::Float}});
    }));
    srv.Handle("SanalposSiranoVer", [this](TCall& c) {
        c.ResultInt(FDb.Read([&](Session& s) {
            // When no collection has this id or its SANALPOSNO is null, the Int default of 0 is
            // returned.
            return int(s.Int(QStringLiteral("SELECT SANALPOSNO FROM TAHSILAT WHERE IDNO = ?"), {c.Int("idnosu")}));
        }));
    });
    srv.Handle("SAnalPosPdfVer", [this](TCall& c) {
        // The stream is empty when Dekont finds no matching collection.
        c.ResultStream(FDb.Read([&](Session& s) { return Dekont(s, c.Int("sirano")); }));
    });
    // The document number is split after its first three characters, so "ABC000123" becomes series
    // "ABC" and number "000123". The VAT-inclusive unit price is NETTUTAR * (1 + KDV/100) /
    // MIKTAR. For example, net 200 at KDV 20 for a quantity of 4 gives 60.00.
    srv.Handle("StokHareketVer", TabloDondur([](TCall& c, Session& s) {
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
    // Searches only the accounts that the caller's condition from CariKosulu allows. Both the
    // search text and the concatenated account fields are folded with Katla, so case and Turkish
    // letters do not matter. The binds are the condition's values followed by the LIKE pattern,
    // matching the order of the placeholders.
    srv.Handle("CariAra", TabloDondur([this](TCall& c, Session& s) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bil");
        const Kullanici u = KullaniciBul(s, b.get());
        const QString aranan = Katla(c.Text("aranan").trimmed());
        const TKosul k = CariKosulu(u);
        // In the C++ literal, '\\' is the single backslash that SQL uses as the LIKE escape
        // character.
        return Cariler(s, k.Sql + QStringLiteral(" AND KATLA(C.CARIKOD || ' ' || C.CARIADI || ' ' || C.IL || ' ' || C.ILCE "
                                                 "|| ' ' || IFNULL(C.YETKILI, '')) LIKE ? ESCAPE '\\'"),
                       Birlestir(k.Degerler, {LikeDeseni(aranan)}));
    }));
    srv.Handle("CariSepetVer", TabloDondur([this](TCall& c, Session& s) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bil");
        const Kullanici u = KullaniciBul(s, b.get());
        const int n = c.Int("n");
        TKosul k = CariKosulu(u);
        // n == 1 lists accounts that have a basket. Values 2 to 7 list accounts with an order in
        // that state code, appended as the last bind. Any other value adds a false condition,
        // which returns the usual column layout with no rows.
        if (n == 1) k.Sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM SEPET S WHERE S.CARINO = C.CARINO)");
        else if (n >= 2 && n <= 7) {
            k.Sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM SIPARIS P WHERE P.CARINO = C.CARINO AND P.DURUMKOD = ?)");
            k.Degerler.push_back(n);
        } else k.Sql += QStringLiteral(" AND 0 = 1");
        return Cariler(s, k.Sql, k.Degerler);
    }));
    srv.Handle("SepetSayisi", [this](TCall& c) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bil");
        c.ResultInt(FDb.Read([&](Session& s) {
            const Kullanici u = KullaniciBul(s, b.get());
            const TKosul k = CariKosulu(u);
            // Counts accounts with at least one basket row, within the caller's visible accounts.
            return int(s.Int(QStringLiteral("SELECT count(*) FROM CARI C WHERE ") + k.Sql
                                 + QStringLiteral(" AND EXISTS (SELECT 1 FROM SEPET S WHERE S.CARINO = C.CARINO)"),
                             k.Degerler));
        }));
    });
    srv.Handle("TusSonuclariVer", [this](TCall& c) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bil");
        TTusSonuclari t;
        FDb.Read([&](Session& s) {
            const Kullanici u = KullaniciBul(s, b.get());
            const TKosul k = CariKosulu(u);
            // Counts the orders of the visible accounts per state code. Codes 2 to 7 go to their
            // setters, and any other code is ignored. States without orders keep the value that
            // TTusSonuclari was constructed with.
            const auto rows = s.Rows(QStringLiteral("SELECT P.DURUMKOD, count(*) FROM SIPARIS P JOIN CARI C ON C.CARINO = P.CARINO WHERE ")
                                         + k.Sql + QStringLiteral(" GROUP BY P.DURUMKOD"),
                                     k.Degerler);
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
        // The object is filled inside Read and sent after the connection has gone back to the
        // pool.
        c.ResultObject(&t);
    });
    srv.Handle("CariDurumVer", [this](TCall& c) {
        c.ResultText(FDb.Read([&](Session& s) -> QString {
            const int carino = c.Int("carino");
            // An unknown account number yields empty text rather than a zero balance.
            if (s.Int(QStringLiteral("SELECT count(*) FROM CARI WHERE CARINO = ?"), {carino}) == 0) return QString();
            const double b = Yuvarla(CariBakiye(s, carino));
            // The amount is printed without its sign, and the side is named in brackets. At
            // exactly zero, trimmed() drops the trailing space left by the empty suffix.
            return QStringLiteral("Bakiye: %1 TL %2").arg(TL(std::abs(b)), b > 0 ? QStringLiteral("(Borç)") : b < 0 ? QStringLiteral("(Alacak)") : QString()).trimmed();
        }));
    });
    srv.Handle("CariVadeGunGecmismiBul", [this](TCall& c) {
        c.ResultText(FDb.Read([&](Session& s) -> QString {
            const auto r = s.Rows(QStringLiteral("SELECT CARIADI, GECIKENGUN, GECIKENTUTAR FROM CARI WHERE CARINO = ?"), {c.Int("carino")});
            // Empty text is returned both for an unknown account and when GECIKENGUN is zero or
            // negative.
            if (r.empty() || r[0][1].toInt() <= 0) return QString();
            return QStringLiteral("Sayın %1, vadesi %2 gün geçmiş %3 TL ödemeniz bulunmaktadır. Lütfen ödemenizi yapınız.")
                .arg(r[0][0].toString())
                .arg(r[0][1].toInt())
                .arg(TL(r[0][2].toDouble()));
        }));
    });
    srv.Handle("MobilCariBilgisiGetir", [this](TCall& c) {
        const int sirano = c.Int("sirano");
        const QString idsi = c.Text("_idsi");
        TMobilCariBilgisi m;
        FDb.Read([&](Session& s) {
            // A positive sirano selects the user by SIRANO. Otherwise, the user registered to the
            // workstation id `_idsi` in ISTASYON is used. sirano is bound three times to fill the
            // first three placeholders in order, and `idsi` fills the fourth.
            const auto rows = s.Rows(
                QStringLiteral("SELECT C.IL, C.FAX1, T.MAIL, T.ADI, C.CARIADI, C.EMAIL, C.VERGIDAIRESI, C.YETKILI, C.ALTGRUP, C.TEL2, "
                               "K.SIFRE, C.GSM, C.TEL1, C.ADRES2, C.ADRES1, C.ULKE, C.ANAGRUP, C.CARINO, C.VERGINO, K.MAIL, "
                               "C.OZELKOD, K.ADI, T.TELEFON, C.CARIKOD, C.FAX2, C.ILCE FROM KULLANICI K JOIN CARI C ON C.CARINO = K.CARINO "
                               "LEFT JOIN SATICI T ON T.SATICINO = C.SATICINO WHERE (? > 0 AND K.SIRANO = ?) OR "
                               "(? <= 0 AND K.SIRANO = (SELECT KULLANICINO FROM ISTASYON WHERE BILGISAYARID = ?))"),
                {sirano, sirano, sirano, idsi});
            // With no matching user, `m` is sent as constructed, and even BILGISAYARID stays
            // unset.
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
            // The signed balance is also split into two non-negative sides. A balance of 120 gives
            // BORC 120 and ALACAK 0; -40 gives BORC 0 and ALACAK 40.
            const double b = Yuvarla(CariBakiye(s, v[17].toInt()));
            m.SetTLBAKIYE(b);
            m.SetTLBORC(b > 0 ? b : 0);
            m.SetTLALACAK(b < 0 ? -b : 0);
        });
        c.ResultObject(&m);
    });
    srv.Handle("CarileriVer", [this](TCall& c) {
        // The rows are copied out inside Read, so the connection is released before the JSON is
        // built.
        const auto rows = FDb.Read([](Session& s) { return s.Rows(QStringLiteral("SELECT CARINO, CARIKOD, CARIADI FROM CARI ORDER BY CARINO")); });
        QByteArray a = "[";
        // Builds the array by hand: compact objects joined with commas. No accounts gives "[]".
        for (size_t i = 0; i < rows.size(); ++i) {
            QJsonObject o{{QStringLiteral("CARINO"), rows[i][0].toInt()}, {QStringLiteral("CARIKOD"), rows[i][1].toString()},
                          {QStringLiteral("CARIADI"), rows[i][2].toString()}};
            if (i) a += ',';
            a += QJsonDocument(o).toJson(QJsonDocument::Compact);
        }
        a += ']';
        c.ResultJsonArray(a.toStdString());
    });
}

}  // namespace standin

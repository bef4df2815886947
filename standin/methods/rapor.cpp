// Reports: the PDF reports and the report tables.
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

// Builds a PDF from date numbers t1 and t2. Report 6 with carino > 0 is an account summary, report
// 6 without it lists receivables, and report 7 shows sales against collections for a period. Any
// other number throws EStandinError.
QByteArray ServerMethods::Rapor(Session& s, int raporno, int idno, int carino, const QString& saticiadi, double t1, double t2) const
{
    const QString d1 = FromDelphiDate(t1).toString(QStringLiteral("dd.MM.yyyy"));
    const QString d2 = FromDelphiDate(t2).toString(QStringLiteral("dd.MM.yyyy"));
    PdfWriter pdf;
    pdf.NewPage();
    double y = 60;
    // Prints one row at y: text at x 40 and 250, with right-aligned columns ending at 460 and 555.
    // Empty columns are skipped. Rows start at 60 and advance by 14, so after 53 rows y is 802 and
    // the 54th row starts a new page.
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
    // Reads Ekstre by column position: 1 is the date number, 2 and 3 are texts, 4 minus 5 is the
    // amount, and 7 is the running balance.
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
            // Stops at the first row dated at or after t1 + 1, so with t1 = 45000.0 every row of
            // day 45000 is printed. The break assumes Ekstre returns rows in date order.
            if (e.AsFloat(r, 1) >= t1 + 1) break;
            const double tutar = e.AsFloat(r, 4) - e.AsFloat(r, 5);
            satir(FromDelphiDate(e.AsFloat(r, 1)).toString(QStringLiteral("dd.MM.yyyy")),
                  e.AsString(r, 2) + QLatin1Char(' ') + e.AsString(r, 3), TL(tutar), TL(e.AsFloat(r, 7)));
        }
        y += 8;
        // The closing line shows the full current balance from CariBakiye, not the balance as of
        // t1.
        satir(QStringLiteral("Güncel bakiye"), {}, {}, TL(CariBakiye(s, carino)), true);
        return pdf.Finish(QStringLiteral("Cari Özeti"));
    }
    if (raporno == 6) {
        pdf.Text(40, 40, 16, QStringLiteral("Cari Toplu Alacak Vadeleri - %1").arg(d1), true);
        const auto k = s.Rows(QStringLiteral("SELECT MUSTERITIPI, SATICINO FROM KULLANICI WHERE SIRANO = ?"), {idno});
        QString kosul = QStringLiteral("1 = 1");
        Binds degerler;
        // A user of type 1 sees only accounts of his own SATICINO. Any other type, or an unknown
        // idno, sees all accounts.
        if (!k.empty() && k[0][0].toInt() == 1) {
            kosul = QStringLiteral("C.SATICINO = ?");
            degerler.push_back(k[0][1].toInt());
        }
        satir(QStringLiteral("Cari"), QStringLiteral("Unvan"), QStringLiteral("Vade (gün)"), QStringLiteral("Bakiye"), true);
        const auto rows = s.Rows(QStringLiteral("SELECT C.CARIKOD, C.CARIADI, C.VADE, ") + kBakiyeIfadesi
                                     + QStringLiteral(" AS B FROM CARI C WHERE ") + kosul + QStringLiteral(" ORDER BY B DESC"),
                                 degerler);
        double toplam = 0;
        for (const auto& r : rows) {
            // Only accounts with a positive balance are listed and added to the total. ORDER BY B
            // DESC prints the largest first.
            if (r[3].toDouble() <= 0) continue;
            toplam += r[3].toDouble();
            // The account title is cut to 38 characters to fit its column.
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
        // The numbered parameters let three values serve both halves of the UNION ALL. floor makes
        // the period cover whole days: t1 45000.6 and t2 45010.2 give [45000, 45011).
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

void ServerMethods::RaporKaydet(TStandinServer& srv)
{
    // Returns the PDF bytes built inside a read session as a stream.
    srv.Handle("RaporGetir", [this](TCall& c) {
        c.ResultStream(FDb.Read([&](Session& s) {
            return Rapor(s, c.Int("raporno"), c.Int("idno"), c.Int("carino"), c.Text("saticiadi"), c.Real("tarih1"), c.Real("tarih2"));
        }));
    });
    srv.Handle("RaporAlinanSiparisler", TabloDondur([this](TCall& c, Session& s) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bilgi");
        const Kullanici u = KullaniciBul(s, b.get());
        const TKosul k = CariKosulu(u);
        // Birlestir puts CariKosulu's values first and the two day bounds after them, matching the
        // order of the placeholders. Orders with no lines get 0.0 totals through IFNULL.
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
                + k.Sql + QStringLiteral(" AND P.TARIH >= ? AND P.TARIH < ? ORDER BY T.ADI, P.TARIH"),
            Birlestir(k.Degerler, {std::floor(c.Real("tarih1")), std::floor(c.Real("tarih2")) + 1}),
            {{"IDNO", FT::Float}, {"DURUM", FT::String}, {"VERGI", FT::Float}, {"NETTUTAR", FT::Float}, {"TUTAR", FT::Float}});
    }));
    srv.Handle("RaporEnCokSatilanStoklar", TabloDondur([this](TCall& c, Session& s) {
        const auto b = c.ObjectAs<TSonucBilgisi>("bilgi");
        const Kullanici u = KullaniciBul(s, b.get());
        const TKosul k = CariKosulu(u);
        // Sums order lines per item within the customer condition and day range, keeping the 500
        // items with the largest quantity. Ties are broken by code.
        return s.Table(QStringLiteral("SELECT T.BARKOD, T.KOD, T.ADI, T.DEPARTMAN, SUM(L.MIKTAR) AS MIKTAR, SUM(L.NETTUTAR) AS NETTUTAR, "
                                      "SUM(L.VERGITUTARI) AS TLVERGI, SUM(L.TUTAR) AS TUTAR FROM SIPARISSATIR L "
                                      "JOIN SIPARIS P ON P.IDNO = L.IDNO JOIN CARI C ON C.CARINO = P.CARINO "
                                      "JOIN STOK T ON T.STOKNO = L.STOKNO WHERE ")
                           + k.Sql
                           + QStringLiteral(" AND P.TARIH >= ? AND P.TARIH < ? GROUP BY L.STOKNO ORDER BY MIKTAR DESC, T.KOD LIMIT 500"),
                       Birlestir(k.Degerler, {std::floor(c.Real("tarih1")), std::floor(c.Real("tarih2")) + 1}),
                       {{"MIKTAR", FT::Float}, {"NETTUTAR", FT::Float}, {"TLVERGI", FT::Float}, {"TUTAR", FT::Float}});
    }));
}

}  // namespace standin

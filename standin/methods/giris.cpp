// Login, start-up header, news line, banners and tab badges.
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

void ServerMethods::GirisKaydet(TStandinServer& srv)
{
    // Looks up the user bound to the workstation id idsi through ISTASYON and KULLANICI. The LEFT
    // JOINs keep the row when the user has no CARI or SATICI record, and those columns then come
    // back null.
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
            // When the station is unknown, the object goes back with only its version set, and
            // Varmi is never set to true.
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
        // Returns the DEGER text of the KAYANYAZI setting row.
        c.ResultText(FDb.Read([](Session& s) { return s.Text(QStringLiteral("SELECT DEGER FROM AYAR WHERE ANAHTAR = 'KAYANYAZI'")); }));
    });
    // Each banner method is tied to its own AYAR key. The key is copied into a QString and
    // captured by value, so each handler keeps its own key after the loop ends.
    const std::pair<const char*, const char*> banners[] = {
        {"BannerResimVer", "BANNER1"}, {"BannerResimVer2", "BANNER2"}, {"BannerResimVer3", "BANNER3"}};
    for (const auto& [method, key] : banners) {
        const QString k = QString::fromLatin1(key);
        srv.Handle(method, [this, k](TCall& c) {
            c.ResultStream(FDb.Read([&](Session& s) { return s.Blob(QStringLiteral("SELECT VERI FROM AYAR WHERE ANAHTAR = ?"), {k}); }));
        });
    }
    // Returns a single-row table of tab badge counts. carino is 0 when no "bil" object arrives.
    // The numbered parameters ?1 and ?2 let carino be bound once and used in two subqueries. A
    // user of type 4 gets KAMPANYA 0. BAKIYE is the number of order lines with KALAN > 0, cast to
    // REAL, and is not a sum of money.
    srv.Handle("BalonGetir", TabloDondur([this](TCall& c, Session& s) {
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
    // Gives the same counts as BalonGetir, but as out parameters with result 1. Unlike BalonGetir,
    // the campaign count is not zeroed for type 4 users, "Bakiye" is an integer line count, and
    // "dosya" is always 0.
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
    // The rates are fixed numbers in the code and are not read from the database.
    srv.Handle("KurlariAl", [](TCall& c) {
        c.SetReal("usd", 34.85);
        c.SetReal("eur", 36.72);
        c.ResultInt(1);
    });
    // These handlers accept the call and do nothing, so the client's call still succeeds.
    srv.Handle("CikisGonder", [](TCall&) {});
    srv.Handle("DSServerModuleCreate", [](TCall&) {});
    srv.Handle("EchoString", [](TCall& c) { c.ResultText(c.Text("Value")); });
    srv.Handle("ReverseString", [](TCall& c) {
        const QString v = c.Text("Value");
        QString r;
        r.reserve(v.size());
        // Copies code units from last to first, so "abc" becomes "cba".
        for (qsizetype i = v.size(); i > 0; --i) r += v[i - 1];
        c.ResultText(r);
    });
}

}  // namespace standin

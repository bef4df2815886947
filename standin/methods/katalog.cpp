// The catalogue: searches, new and campaign items, pictures, groups, the mobile variants.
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

// The limit is pushed after the caller's values because "LIMIT ?" comes after the placeholders in
// kosul. kosul is pasted into the SQL as text, so any values in it must be passed through
// degerler. StokFiyatlari then fills the derived price columns.
dbx::TDBXTable ServerMethods::StokListe(Session& s, const QString& kosul, const Binds& degerler, int limit) const
{
    Binds b = degerler;
    b.push_back(limit);
    dbx::TDBXTable t = s.Table(kStokSecim + QStringLiteral(" WHERE ") + kosul + QStringLiteral(" ORDER BY STOKNO LIMIT ?"), b,
                               kStokTipleri);
    StokFiyatlari(t);
    return t;
}

// At most the first six words of the folded text take part in the search.
dbx::TDBXTable ServerMethods::StokAra(Session& s, const QString& kod, const QString& ekKosul, const Binds& ekDegerler,
                                      int limit) const
{
    // Every word of the text must occur in the item's codes, numbers or names; codes also
    // match without their blanks and dashes.
    const QStringList kelimeler = Katla(kod).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).mid(0, 6);
    // The ekKosul values go first in binds because ekKosul comes before the word tests in the
    // statement.
    QString kosul = ekKosul.isEmpty() ? QStringLiteral("1 = 1") : ekKosul;
    // No field of an item is this long: such a word finds nothing.
    for (const QString& w : kelimeler)
        if (w.size() > 100) kosul = QStringLiteral("0 = 1");
    Binds binds = ekDegerler;
    for (const QString& w : kelimeler) {
        // ARAMA holds the folded texts, so a plain substring test does (and is much faster
        // than LIKE over twenty thousand rows).
        const QString c = Sikistir(w);
        // Sikistir keeps only letters and digits. A word such as "ab-12" tests both "ab-12" and
        // "ab12", and either may match. A word with no separators, or one made only of punctuation
        // (where c is empty), gets a single test on w.
        if (c.isEmpty() || c == w) {
            kosul += QStringLiteral(" AND instr(ARAMA, ?) > 0");
            binds.push_back(w);
        } else {
            kosul += QStringLiteral(" AND (instr(ARAMA, ?) > 0 OR instr(ARAMA, ?) > 0)");
            binds.push_back(w);
            binds.push_back(c);
        }
    }
    // When extra conditions are given, an empty text still lists the items they allow, up to the
    // limit.
    if (kelimeler.isEmpty() && ekKosul.isEmpty()) kosul = QStringLiteral("0 = 1");  // an empty text finds nothing
    binds.push_back(limit);
    dbx::TDBXTable t = s.Table(kStokSecim + QStringLiteral(" WHERE ") + kosul + QStringLiteral(" ORDER BY STOKNO LIMIT ?"), binds,
                               kStokTipleri);
    StokFiyatlari(t);
    return t;
}

void ServerMethods::KatalogKaydet(TStandinServer& srv)
{
    // Every one of these method names runs the same word search on the "kod" parameter.
    for (const char* m : {"StokAraGetir", "StokAraGetirKelmor", "StokAraGetirBodex", "StokAraGetirTelvinMaro", "StokAraGetirPirna",
                          "StokAraGetirDosk", "StokAraGetirLintro", "StokAraGetirNabix", "StokAraFendrik2", "HesnoStokAraGetir",
                          "StokAraTolvu", "GavroTelis", "StokAraBrask", "StokAraFendrik"})
        srv.Handle(m, TabloDondur([this](TCall& c, Session& s) { return StokAra(s, c.Text("kod")); }));
    srv.Handle("StokAra", TabloDondur([this](TCall& c, Session& s) { return StokAra(s, c.Text("kod")); }));
    // This method reads its search text from the parameter "s" instead of "kod".
    srv.Handle("BraskdeAra", TabloDondur([this](TCall& c, Session& s) { return StokAra(s, c.Text("s")); }));
    // kosul always starts as "1 = 1", so it is never empty. An empty "kod" with no filters
    // therefore lists every item up to StokAra's limit instead of none.
    srv.Handle("StokAraGetirQVT", TabloDondur([this](TCall& c, Session& s) {
        QString kosul = QStringLiteral("1 = 1");
        Binds degerler;
        const std::pair<const char*, const char*> secimler[] = {
            {"_deparman", "DEPARTMAN"}, {"_anagrup", "ANAGRUP"}, {"_altgrup", "ALTGRUP"}};
        for (const auto& [param, alan] : secimler) {
            // Column names come from the fixed pairs above, and only the trimmed values are bound.
            // A blank parameter adds no filter.
            const QString v = c.Text(param).trimmed();
            if (v.isEmpty()) continue;
            kosul += QStringLiteral(" AND %1 = ?").arg(QLatin1String(alan));
            degerler.push_back(v);
        }
        if (c.Flag("_kampanya")) kosul += QStringLiteral(" AND K = 1");
        if (c.Flag("_yeni")) kosul += QStringLiteral(" AND Y = 1");
        if (c.Flag("_var")) kosul += QStringLiteral(" AND DURUM = 1");
        if (c.Flag("_resim")) kosul += QStringLiteral(" AND RESIM = 1");
        return StokAra(s, c.Text("kod"), kosul, degerler);
    }));
    // New items (Y = 1), ordered by STOKNO and capped at 5000 rows.
    for (const char* m : {"YenilerVer2", "YenilerVer2Pirna", "YenilerVer", "BraskYenilerVer", "YenilerVerMobile"})
        srv.Handle(m, TabloDondur([this](TCall&, Session& s) { return StokListe(s, QStringLiteral("Y = 1"), {}, 5000); }));
    for (const char* m : {"KampanyaliVer2", "KampanyaliVer2Pirna", "KampanyaliVer", "BraskKampanyaliVer", "KampanyaliVermMobil"})
        srv.Handle(m, TabloDondur([this](TCall& c, Session& s) {
            // Customers of type 4 buy no campaign items.
            return StokListe(s, c.Int("satici") == 4 ? QStringLiteral("0 = 1") : QStringLiteral("K = 1"), {}, 5000);
        }));
    srv.Handle("ResimVer5", [this](TCall& c) {
        const int stokno = c.Int("stokno");
        // A picture is sent only when the item's RESIM flag is 1. Otherwise the stream is empty.
        const bool var = FDb.Read([&](Session& s) { return s.Int(QStringLiteral("SELECT RESIM FROM STOK WHERE STOKNO = ?"), {stokno}) == 1; });
        c.ResultStream(var ? ItemPictureJpeg(stokno) : QByteArray());
    });
    srv.Handle("ResimVer6", [this](TCall& c) {
        const int stokno = c.Int("stokno");
        const bool var = FDb.Read([&](Session& s) { return s.Int(QStringLiteral("SELECT RESIM FROM STOK WHERE STOKNO = ?"), {stokno}) == 1; });
        const QByteArray b = var ? ItemPictureJpeg(stokno) : QByteArray();
        // Writes the bytes as a JSON array of decimals from 0 to 255, so 0xFF 0xD8 becomes
        // "[255,216]". The cast to unsigned char stops bytes from printing as negative numbers
        // where char is signed. "boy" carries the byte count.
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
            // Only BuyukResimVer reports the byte count in "boy". Both methods return the picture
            // as HexText, which is empty when there is no picture.
            if (c.MethodName() == QLatin1String("BuyukResimVer")) c.SetInt("boy", int(b.size()));
            c.ResultText(HexText(b));
        });
    srv.Handle("HttpResimVer", [](TCall&) {});
    srv.Handle("DepartmanlariGetir", TabloDondur([](TCall&, Session& s) {
        return s.Table(QStringLiteral("SELECT DISTINCT DPKOD AS KOD, DEPARTMAN AS ADI FROM STOK ORDER BY DEPARTMAN, DPKOD"));
    }));
    // Joins the first column of each row with CRLF. An empty result gives an empty string.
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
        // The main group is trimmed so that surrounding blanks from the client still match the
        // stored values.
        c.ResultText(liste(QStringLiteral("SELECT DISTINCT ALTGRUP FROM STOK WHERE ANAGRUP = ? ORDER BY 1"), {c.Text("anagrup").trimmed()}));
    });
    srv.Handle("EkfiyatIndirimVer", [](TCall& c) { c.ResultText(QStringLiteral("0")); });
    srv.Handle("MobilStokNoAra", [this](TCall& c) {
        const int stokno = c.Int("stokno");
        // Looks up exactly one item by number, limit 1, and returns a null object when nothing is
        // found.
        const dbx::TDBXTable t = FDb.Read([&](Session& s) { return StokListe(s, QStringLiteral("STOKNO = ?"), {stokno}, 1); });
        if (t.RowCount() == 0) {
            c.ResultObject(nullptr);
            return;
        }
        c.ResultObject(MobilStok(t, 0).get());
    });
    // Runs the full search again on every call, then returns rows [bas, son). A negative ilk
    // counts as 0, and adet <= 0 means all remaining rows. With 45 hits, ilk 40 and adet 10: rows
    // 40..44 are returned, kalan is false and toplam is 45.
    auto mobilListe = [this](TCall& c, int ilk, int adet, bool* kalan, int* toplam) {
        const dbx::TDBXTable t = FDb.Read([&](Session& s) { return StokAra(s, c.Text("kod")); });
        TMobilStoklar list;
        list.SetOwnsObjects(true);
        const qsizetype bas = std::max(0, ilk);
        const qsizetype son = adet > 0 ? std::min<qsizetype>(t.RowCount(), bas + adet) : t.RowCount();
        // release() hands each TMobilStok to the list, which was set to own its objects.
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
    // Desteklenmiyor is given the reason text "no callback channel".
    srv.Handle("MobilStokaraGeri", Desteklenmiyor("geri çağırma kanalı yok"));
}

}  // namespace standin

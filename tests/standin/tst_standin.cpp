// The stand-in server seen from the client: every test talks to it over loopback through
// the real proxy (or plain HTTP for the web site and broken requests), each on a database
// of its own.
#include "standinsunucu.h"

#include "platform/dbx/dbxreader.h"
#include "platform/dbx/dbxstream.h"
#include "server/servercontract.h"
#include "standin/db/seed.h"

#include <httplib.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <QRegularExpression>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

// A copy of a login record for a call that takes its record; none for none.
std::unique_ptr<TSonucBilgisi> Kopya(const std::unique_ptr<TSonucBilgisi>& b)
{
    // A null record gives null, so a call made without a login record stays without one. Otherwise
    // a new record is filled by Kopyala. Each call that takes its record by unique_ptr then owns a
    // separate copy, and the caller's record stays usable for later calls such as b->Sirano().
    if (!b) return nullptr;
    auto k = std::make_unique<TSonucBilgisi>();
    k->Kopyala(*b);
    return k;
}

// Wraps the raw pointer from BuyukGetir so the test owns the login record and it is freed on every
// exit path, including a failed QVERIFY. The station is taken as Latin-1 text.
std::unique_ptr<TSonucBilgisi> Giris(TIstemci& c, const char* istasyon)
{
    return std::unique_ptr<TSonucBilgisi>(c->BuyukGetir(QString::fromLatin1(istasyon)));
}

// Gathers a returned stream into one byte array. A null stream gives an empty array, which lets
// tests read the body of calls whose size out-parameter is 0 without a null check.
QByteArray Oku(std::unique_ptr<TStream> s)
{
    QByteArray b;
    if (!s) return b;
    // Rewinds first because the returned stream's position is not relied on. Reading from its
    // current position could yield nothing.
    s->SetPosition(0);
    char buf[1024];
    // Reads in 1 KiB pieces until Read returns 0 or less. For example, a 2500-byte stream arrives
    // as 1024, 1024 and 452 bytes, and then 0 ends the loop.
    for (qint64 n; (n = s->Read(buf, sizeof buf)) > 0;) b.append(buf, n);
    return b;
}

// Rows of a table as (column name -> value) of one row found by a column's value.
qsizetype SatirBul(const dbx::TDBXTable& t, const char* kolon, const QVariant& deger)
{
    // Finds the first row whose cell in the named column matches. The cell matches either as an
    // equal QVariant or by the same string form, so a number given for a text column, or text for
    // a number column, still matches. When no row matches it returns -1, which callers test with
    // >= 0 or compare to -1.
    const int c = t.IndexOf(QLatin1String(kolon));
    for (qsizetype r = 0; r < t.RowCount(); ++r)
        if (t.Value(r, c) == deger || t.AsString(r, c) == deger.toString()) return r;
    return -1;
}
double F(const dbx::TDBXTable& t, qsizetype r, const char* k) { return t.AsFloat(r, t.IndexOf(QLatin1String(k))); }
qint64 I(const dbx::TDBXTable& t, qsizetype r, const char* k) { return t.AsInteger(r, t.IndexOf(QLatin1String(k))); }
QString S(const dbx::TDBXTable& t, qsizetype r, const char* k) { return t.AsString(r, t.IndexOf(QLatin1String(k))); }

// Takes ownership of the reader and deletes it on return. Reader-based answers such as
// OncekiSiparisler and SiparisAyrintisi2 thus become the same TDBXTable as packet answers, and the
// same checks apply to both.
dbx::TDBXTable Tablo(TDBXReader* reader)
{
    std::unique_ptr<TDBXReader> r(reader);
    dbx::TDBXTable t;
    // Copies column names and kinds before any row. KolonFarki checks kinds, so they must come
    // from the reader and not be guessed from values.
    for (int c = 0; c < r->ColumnCount(); ++c) t.AddColumn(r->ColumnName(c), r->ColumnType(c));
    while (r->Next()) {
        // AppendRow gives the new row's index, and each column of the reader's current row is
        // copied into it in order.
        const qsizetype row = t.AppendRow();
        for (int c = 0; c < r->ColumnCount(); ++c) t.SetValue(row, c, r->Value(c));
    }
    return t;
}

// A null packet throws instead of passing as an empty table. An empty table is a valid answer for
// the "no rows" cases in kolonlar, but a missing packet is not.
dbx::TDBXTable Tablo(const dbx::TDataPacket& p)
{
    if (p.IsNull()) throw Exception(QStringLiteral("null data packet"));
    return p.Table();
}

// Checks a column list "NAME:k, ..." against a table: k is i (whole number), f (float),
// s (text), d (date) or ? (any kind); "#n:k" names the n-th column by its position.
QString KolonFarki(const dbx::TDBXTable& t, const QString& liste)
{
    // Collects one message per entry that does not fit and joins them with "; ". An empty result
    // means every listed column exists with an accepted kind.
    QStringList hatalar;
    // Splits on commas and skips empty pieces, so a trailing comma or an empty list adds no check.
    for (const QString& oge : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString ad = oge.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString tur = oge.section(QLatin1Char(':'), 1, 1).trimmed();
        // "#3" gives index 3 through mid(1).toInt(); text after '#' that is no number gives 0. A
        // name that IndexOf does not find gives an index outside the range, and the next check
        // reports it as missing.
        const int c = ad.startsWith(QLatin1Char('#')) ? ad.mid(1).toInt() : t.IndexOf(ad);
        if (c < 0 || c >= t.ColumnCount()) {
            hatalar << ad + QStringLiteral(" yok");
            continue;
        }
        const dbx::TFieldType ft = t.Column(c).Type;
        using FT = dbx::TFieldType;
        // "i" accepts both integer widths and "s" accepts String and Memo. So a name stored as
        // Memo passes "ADI:s", but a float column fails "KALAN:i" and is reported with its kind's
        // name.
        const bool uygun = tur == QLatin1String("?")
            || (tur == QLatin1String("i") && (ft == FT::Integer || ft == FT::LargeInt))
            || (tur == QLatin1String("f") && ft == FT::Float) || (tur == QLatin1String("d") && ft == FT::DateTime)
            || (tur == QLatin1String("s") && (ft == FT::String || ft == FT::Memo));
        if (!uygun) hatalar << QStringLiteral("%1 %2").arg(ad, QString::fromLatin1(dbx::FieldTypeName(ft)));
    }
    return hatalar.join(QStringLiteral("; "));
}

}  // namespace

// Each test builds its own server and client except the kolonlar rows, which share FOrtak because
// they only read. Tests that write, such as baskets, orders and balances, therefore never see one
// another's rows.
class TestStandin : public QObject {
    Q_OBJECT
    std::unique_ptr<TStandinSunucu> FOrtak;

private Q_SLOTS:
    // Ends the shared server once every test has run. Only kolonlar creates it, so when those rows
    // do not run, the reset has nothing to release.
    void cleanupTestCase() { FOrtak.reset(); }

    // Each row names a workstation and the login record it must produce: user name, customer type,
    // active flag and account number. The "pasif" row is inactive yet still found.
    void giris_data()
    {
        QTest::addColumn<QString>("istasyon");
        QTest::addColumn<QString>("adi");
        QTest::addColumn<int>("tip");
        QTest::addColumn<int>("aktif");
        QTest::addColumn<int>("carino");
        QTest::newRow("tip 1") << "ZELVO-DEMO-1" << "AHMET" << 1 << 1 << 1;
        QTest::newRow("tip 2") << "ZELVO-DEMO-2" << "YONETICI" << 2 << 1 << 2;
        QTest::newRow("tip 3") << "ZELVO-DEMO-3" << "BAYI" << 3 << 1 << 3;
        QTest::newRow("tip 4") << "ZELVO-DEMO-4" << "USTA" << 4 << 1 << 4;
        QTest::newRow("pasif") << "ZELVO-DEMO-5" << "ESKI" << 3 << 0 << 5;
    }
    void giris()
    {
        QFETCH(QString, istasyon);
        QFETCH(QString, adi);
        QFETCH(int, tip);
        QFETCH(int, aktif);
        QFETCH(int, carino);
        // A fresh server per data row, so each login reads the seeded data untouched by earlier
        // rows.
        TStandinSunucu s;
        TIstemci c(s);
        std::unique_ptr<TSonucBilgisi> b(c->BuyukGetir(istasyon));
        QVERIFY(b);
        QVERIFY(b->Varmi());
        QCOMPARE(b->ADI(), adi);
        // Every seeded user in these rows has the same password.
        QCOMPARE(b->SIFRE(), QStringLiteral("1234"));
        QCOMPARE(b->MusteriTipi(), tip);
        QCOMPARE(b->AKTIF(), aktif);
        QCOMPARE(b->CARINO(), carino);
        // Version is 1 on a server where no client version has been set. bilinmeyenIstasyonVeSurum
        // shows that SetClientVersion changes it.
        QCOMPARE(b->Version(), 1);
        QVERIFY(!b->CariAdi().isEmpty());
        QVERIFY(!b->SaticiAdi().isEmpty());
        // The record echoes the station it was asked for.
        QCOMPARE(b->BILGISAYARID(), istasyon);
    }

    void bilinmeyenIstasyonVeSurum()
    {
        TStandinSunucu s;
        TIstemci c(s);
        // An unknown station still yields a record rather than null. Only Varmi tells the client
        // that the login failed, and the name stays empty.
        auto b = Giris(c, "BILINMEYEN-MAKINE");
        QVERIFY(b);
        QVERIFY(!b->Varmi());
        QCOMPARE(b->Version(), 1);
        QVERIFY(b->ADI().isEmpty());

        // The announced version and a newly registered workstation.
        s.S->Methods().SetClientVersion(2);
        // The user is given in lower case and the login below finds "USTA". A workstation
        // registered at run time then logs in like a seeded one.
        s.S->RegisterWorkstation(QStringLiteral("YENI-MAKINE"), QStringLiteral("usta"));
        auto y = Giris(c, "YENI-MAKINE");
        QVERIFY(y->Varmi());
        QCOMPARE(y->ADI(), QStringLiteral("USTA"));
        // The version set above is what the later login reports.
        QCOMPARE(y->Version(), 2);
        // Registering for a user that does not exist throws and is not silently accepted.
        QVERIFY_THROWS_EXCEPTION(standin::EStandinError, s.S->RegisterWorkstation(QStringLiteral("X"), QStringLiteral("YOK")));
    }

    // Every row is text that must find the same brake-pad stock: the OEM number with and without
    // spaces, the name in upper case, lower case and without Turkish letters, the barcode, and the
    // code in lower case.
    void arama_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::newRow("OEM") << QString::fromLatin1(standin::ornek::kBalataOem);
        QTest::newRow("OEM bosluksuz") << QStringLiteral("410601543R");
        QTest::newRow("Türkçe büyük") << QStringLiteral("ŞAMANDIRALI BALATA");
        QTest::newRow("Türkçe küçük") << QStringLiteral("şamandıralı");
        QTest::newRow("katlanmış") << QStringLiteral("SAMANDIRALI");
        QTest::newRow("barkod") << QStringLiteral("8691234500017");
        QTest::newRow("kod") << QStringLiteral("fm-10001");
    }
    void arama()
    {
        QFETCH(QString, metin);
        TStandinSunucu s;
        TIstemci c(s);
        auto b = Giris(c, "ZELVO-DEMO-3");
        // The search takes its own copy of the login record; b is kept for the next calls.
        const dbx::TDataPacket p = c->StokAraGetir(metin, Kopya(b));
        QVERIFY(!p.IsNull());
        const dbx::TDBXTable& t = p.Table();
        // DEPO2 must exist even though the search text never names it, because the screens read it
        // from every search answer.
        QVERIFY(t.IndexOf(QStringLiteral("DEPO2")) >= 0);
        const qsizetype r = SatirBul(t, "STOK_STOKNO", standin::ornek::kBalataStokNo);
        QVERIFY2(r >= 0, qPrintable(metin));
        QCOMPARE(S(t, r, "ADI"), QStringLiteral("ÖN FREN BALATASI ŞAMANDIRALI"));
        // Price 100 with discounts 10+5 gives 100 × 0.90 = 90, then 90 × 0.95 = 85.5 net. With 20
        // % VAT, 85.5 × 1.2 = 102.6 including VAT.
        QCOMPARE(F(t, r, "FIYAT"), 100.0);
        QCOMPARE(F(t, r, "NETFIYAT"), 85.5);
        QCOMPARE(F(t, r, "KDVDAHIL"), 102.6);
        QCOMPARE(S(t, r, "INDIRIMYAZI"), QStringLiteral("10+5"));
        // K is 0, so FIYAT is the list price; degerler checks that K picks KAMPFIYAT over
        // LISTEFIYAT1.
        QCOMPARE(I(t, r, "K"), 0);
    }

    void aramaSinirlari()
    {
        TStandinSunucu s;
        TIstemci c(s);
        auto b = Giris(c, "ZELVO-DEMO-3");
        // Empty text, blanks only, and text made of quote, backslash, percent and underscore
        // characters each give an empty table and not an error.
        QCOMPARE(c->StokAraGetir(QString(), Kopya(b)).Table().RowCount(), 0);
        QCOMPARE(c->StokAraGetir(QStringLiteral("   "), Kopya(b)).Table().RowCount(), 0);
        QCOMPARE(c->StokAraGetir(QStringLiteral("%_'\\\""), Kopya(b)).Table().RowCount(), 0);
        const dbx::TDBXTable t = c->StokAraGetir(QStringLiteral("BALATA"), Kopya(b)).Table();
        // A broad term returns many rows but never more than 1000, so the answer is capped.
        QVERIFY(t.RowCount() > 10 && t.RowCount() <= 1000);
        // New and campaign lists; customers of type 4 get no campaign items.
        const dbx::TDBXTable y = c->YenilerVer2(3).Table();
        QVERIFY(SatirBul(y, "STOK_STOKNO", standin::ornek::kYeniStokNo) >= 0);
        const dbx::TDBXTable k = c->KampanyaliVer2(3, 3).Table();
        const qsizetype r = SatirBul(k, "STOK_STOKNO", standin::ornek::kKampanyaStokNo);
        QVERIFY(r >= 0);
        // The campaign line carries its campaign price and the earlier price side by side.
        QCOMPARE(F(k, r, "FIYAT"), 199.9);
        QCOMPARE(F(k, r, "ESKIFIYAT"), 250.0);
        QCOMPARE(c->KampanyaliVer2(4, 4).Table().RowCount(), 0);
        // Group filters are values, not statement text: a quote finds nothing and breaks nothing.
        const dbx::TDBXTable g = c->StokAraGetirQVT(QStringLiteral("BALATA"), QStringLiteral("FREN' OR '1'='1"), QString(),
                                                    QString(), false, false, false, false, Kopya(b))
                                     .Table();
        QCOMPARE(g.RowCount(), 0);
        // The same search with no group filter does return rows. So the empty answer above comes
        // from the filter text, not from the search term.
        QVERIFY(c->StokAraGetirQVT(QStringLiteral("BALATA"), QString(), QString(), QString(), false, false, false, false, Kopya(b))
                    .Table()
                    .RowCount()
                > 0);
    }

    // Price 100, quantity 3, discounts 10, 5, 0, 0, VAT 20: by hand 300 gross, 270 after 10 %,
    // 256.50 after 5 %, so 43.50 discount, 85.50 a unit, 51.30 VAT, 307.80 in all.
    void sepetVeSiparis()
    {
        TStandinSunucu s;
        TIstemci c(s);
        auto b = Giris(c, "ZELVO-DEMO-4");
        // The basket calls take the account from the login record. Account 4 belongs to the type-4
        // user.
        const int carino = b->CARINO();
        // The seeded basket of this account is empty, so every row counted below comes from this
        // test.
        QCOMPARE(c->SepetVer2(carino).Table().RowCount(), 0);

        // Each basket call returns 1 when it stores the line and 0 when it refuses it.
        QCOMPARE(c->SepetEkle2(Kopya(b), carino, 1, "8691234500017", "ÖN FREN BALATASI ŞAMANDIRALI", 3, 20, 100, 10, b->Sirano(), 0, 5, 0, 0), 1);
        dbx::TDBXTable t = c->SepetVer2(carino).Table();
        QCOMPARE(t.RowCount(), 1);
        QCOMPARE(F(t, 0, "TUTAR"), 300.0);
        QCOMPARE(F(t, 0, "INDIRIMTUTAR"), 43.5);
        QCOMPARE(F(t, 0, "NETTUTAR"), 256.5);
        QCOMPARE(F(t, 0, "NETBIRIMFIYAT"), 85.5);
        QCOMPARE(F(t, 0, "VERGITUTARI"), 51.3);
        QCOMPARE(F(t, 0, "KDVLITUTAR"), 307.8);
        QCOMPARE(S(t, 0, "INDIRIMYAZI"), QStringLiteral("10+5"));
        QCOMPARE(S(t, 0, "VEREN"), QStringLiteral("USTA"));
        QCOMPARE(I(t, 0, "SEC"), 0);
        // SIRANO identifies the basket line for the update, the selection and the later deletion.
        // It is kept before the table is read again.
        const int satir1 = int(I(t, 0, "SIRANO"));

        // Change: quantity 4 without discounts.
        QCOMPARE(c->SepetGuncelle2(Kopya(b), carino, 0, "8691234500017", "ÖN FREN BALATASI ŞAMANDIRALI", 4, 20, 100, 0, b->Sirano(), satir1, 0, 0, 0), 1);
        t = c->SepetVer2(carino).Table();
        QCOMPARE(F(t, 0, "TUTAR"), 400.0);
        QCOMPARE(F(t, 0, "INDIRIMTUTAR"), 0.0);
        QCOMPARE(F(t, 0, "KDVLITUTAR"), 480.0);

        // Refused input leaves the basket alone.
        QCOMPARE(c->SepetEkle2(Kopya(b), carino, 1, "", "", 0, 20, 100, 0, b->Sirano(), 0, 0, 0, 0), 0);
        // An unknown stock number is refused.
        QCOMPARE(c->SepetEkle2(Kopya(b), carino, 999999, "", "", 1, 20, 100, 0, b->Sirano(), 0, 0, 0, 0), 0);
        QCOMPARE(c->SepetEkle2(Kopya(b), 3, 1, "", "", 1, 20, 100, 0, b->Sirano(), 0, 0, 0, 0), 0);  // not the user's account
        // None of the three refused calls left a line behind.
        QCOMPARE(c->SepetVer2(carino).Table().RowCount(), 1);

        // A second line; only the first is selected and ordered.
        QCOMPARE(c->SepetEkle2(Kopya(b), carino, 2, "8691234500024", "YAĞ FİLTRESİ", 1, 20, 199.9, 0, b->Sirano(), 1, 0, 0, 0), 1);
        // The second line is not selected yet, and the first is not either, so there is nothing to
        // send and the call returns false.
        QVERIFY(!c->SiparisKaydet(Kopya(b), carino, 1, 3, QStringLiteral("not"), b->Sirano(), 6));  // nothing selected
        c->SepetSecimGuncelle(satir1, 1);
        // With the line selected, the same call with 1 as its last argument is refused. The next
        // call, with 6, succeeds.
        QVERIFY(!c->SiparisKaydet(Kopya(b), carino, 1, 3, QStringLiteral("not"), b->Sirano(), 1));  // company of another kind
        // Only the selected line leaves the basket; the line with stock 2 stays.
        QVERIFY(c->SiparisKaydet(Kopya(b), carino, 1, 3, QStringLiteral("Öğlene kadar lütfen"), b->Sirano(), 6));
        t = c->SepetVer2(carino).Table();
        QCOMPARE(t.RowCount(), 1);
        QCOMPARE(I(t, 0, "STOKNO"), 2);

        // The first row is the newest order. Its TUTAR of 400 is the updated line's 4 × 100 before
        // VAT.
        const dbx::TDBXTable o = Tablo(c->OncekiSiparisler(carino));
        QVERIFY(o.RowCount() >= 1);
        QCOMPARE(S(o, 0, "DURUM"), QStringLiteral("Alındı"));
        QCOMPARE(F(o, 0, "TUTAR"), 400.0);
        QCOMPARE(S(o, 0, "KARGOADI"), QStringLiteral("Şehir İçi Kurye"));
        const int idno = int(I(o, 0, "IDNO"));
        // The order holds the one line sent. KALAN equals MIKTAR because nothing has been
        // delivered yet.
        const dbx::TDBXTable d = Tablo(c->SiparisAyrintisi2(carino, idno));
        QCOMPARE(d.RowCount(), 1);
        QCOMPARE(F(d, 0, "MIKTAR"), 4.0);
        QCOMPARE(F(d, 0, "KALAN"), 4.0);
        // The footer returns the note as sent, including its Turkish letters.
        std::unique_ptr<TSiparisDipAyrinti> dip(c->SiparisAytintisiDip(0, idno));
        QVERIFY(dip);
        QCOMPARE(dip->SizinMesaj(), QStringLiteral("Öğlene kadar lütfen"));
        QCOMPARE(dip->Durumu(), QStringLiteral("Alındı"));
        QCOMPARE(dip->KargoCinsi(), QStringLiteral("Kurye"));

        // Deleting the remaining line, then everything.
        const int satir2 = int(I(t, 0, "SIRANO"));
        // A SIRANO that does not exist deletes nothing and returns 0.
        QCOMPARE(c->SepetSatirSil(Kopya(b), satir2 + 1000, QStringLiteral("yok")), 0);
        // Deletes the remaining line by its SIRANO, leaving the basket empty.
        QCOMPARE(c->SepetSatirSil(Kopya(b), satir2, QStringLiteral("8691234500024-YAĞ FİLTRESİ")), 1);
        QCOMPARE(c->SepetVer2(carino).Table().RowCount(), 0);
        // A line is added only so the delete-all call has something to remove and its 1 means
        // something.
        QCOMPARE(c->SepetEkle2(Kopya(b), carino, 5, "", "", 2, 20, 10, 0, b->Sirano(), 0, 0, 0, 0), 1);
        QCOMPARE(c->SepetHepsiniSil(Kopya(b)), 1);
        QCOMPARE(c->SepetVer2(carino).Table().RowCount(), 0);
    }


    // Every table the client reads carries the columns its screens read, with the kinds
    // they read them as, also when the answer has no rows.
    void kolonlar_data()
    {
        // The same stock list serves the search, the new items and the campaign items, because the
        // screens read all three the same way.
        const QString stok = QStringLiteral(
            "DURUM:i, DEPO2:s, OEM1:s, OEM2:s, OEM3:s, BARKOD:s, ADI:s, OEM4:s, STOK_STOKNO:i, FINISHKOD:s, URETICIKODU:s, "
            "RESIM:i, BARKOD_BARKODNO:s, DIGERADI:s, DPKOD:s, OEMNO:s, BIRIM:s, MARKA:s, MODEL:s, ANAGRUP:s, OZELKOD:s, "
            "KALAN:f, PKOD:s, KDV:f, ALINANSIPARIS:f, VERILENSIPARIS:f, LISTEFIYAT1:f, KAMPFIYAT:f, FIYAT:f, Y:i, K:i, "
            "INDIRIMYAZI:s, NETFIYAT:f, KDVDAHIL:f, IND1:f, IND2:f, IND3:f, IND4:f, INDIRIM:f, ESKIFIYAT:f");
        const QString sepet = QStringLiteral(
            "SIRANO:i, SEC:i, VERILISTARIHI:d, BARKOD:s, FINISHKOD:s, OEMNO:s, STOKADI:s, MIKTAR:f, BIRIMFIYAT:f, TUTAR:f, "
            "INDIRIMYAZI:s, NETBIRIMFIYAT:f, KDV:f, VERGITUTARI:f, NETTUTAR:f, VEREN:s, DURUM:i, SIPARISNO:i, TARIH:d, KUR:s, "
            "SAAT:s, ACIKLAMA:s, OEM1:s, OEM2:s, OEM3:s, OEM4:s, DIGERADI:s, DPKOD:s, MARKA:s, MODEL:s, ANAGRUP:s, OZELKOD:s, "
            "PKOD:s, INDIRIMORANI1:f, INDIRIMORANI2:f, INDIRIMORANI3:f, INDIRIMORANI4:f, CARINO:i, AKTAR:i, STOKNO:i, "
            "INDIRIMTUTAR:f, KURTL:f, VERENIDNO:i, TESLIMID:i, KARGOID:i, IDNO:i, VERENSIRANO:i, CARIKOD:s, CARIADI:s, "
            "STOK_STOKNO:i, URETICIKODU:s, KALAN:f");
        // The order list reports DURUM as text, while the basket and the order lines carry DURUM
        // as a number.
        const QString siparisler = QStringLiteral(
            "CARINO:i, IDNO:i, TARIH:d, KUR:s, KURTL:f, VERENIDNO:i, KARGO:s, TESLIM:s, VEREN:s, CARIKOD:s, CARIADI:s, "
            "VERGI:f, NETTUTAR:f, TUTAR:f, DURUM:s, KARGOADI:s, VERENINNOTU:s, ALANNOTU:s");
        const QString satirlar = QStringLiteral(
            "VERILISTARIHI:d, SIRANO:i, SIPARISNO:i, TARIH:d, AKTAR:i, STOKNO:i, BARKOD:s, FINISHKOD:s, OEMNO:s, STOKADI:s, "
            "MIKTAR:f, BIRIMFIYAT:f, ILKFIYAT:f, TUTAR:f, INDIRIMYAZI:s, INDIRIMORANI1:f, INDIRIMORANI2:f, INDIRIMORANI3:f, "
            "INDIRIMORANI4:f, INDIRIMTUTAR:f, NETBIRIMFIYAT:f, KDV:f, VERGITUTARI:f, NETTUTAR:f, KUR:s, KURTL:f, VERENIDNO:i, "
            "SAAT:s, TESLIMID:i, KARGOID:i, ACIKLAMA:s, IDNO:i, VERENSIRANO:i, VEREN:s, CARIKOD:s, CARIADI:s, OEM1:s, OEM3:s, "
            "OEM2:s, OEM4:s, STOK_STOKNO:i, URETICIKODU:s, DIGERADI:s, DPKOD:s, MARKA:s, MODEL:s, ANAGRUP:s, OZELKOD:s, PKOD:s, "
            "TESLIM:s, KARGO:s, TESLIMEDILEN:f, KALAN:f, STOKHAR_NO:i, ELDEKI:f, DURUM:i, ALINANSIPARIS:f, VERILENSIPARIS:f, "
            "CARINO:i");
        const QString ekstre = QStringLiteral(
            "CARINO:i, TARIH:d, TURADI:s, EVRAK:s, BORC:f, ALACAK:f, KUR:s, BAKIYE:f, D:s, IDNO:i, ACIKLAMA:s");
        // STOKHAR_VADE is checked for presence only; any kind passes.
        const QString fatura = QStringLiteral(
            "OEMNO:s, STOKADI:s, FINISHKOD:s, MARKA:s, MODEL:s, ANAGRUP:s, BIRIM:s, STOKHAR_MIKTAR:f, STOKHAR_TLBIRIMFIYATI:f, "
            "STOKHAR_TLTUTAR:f, STOKHAR_INDIRIM1:f, STOKHAR_INDIRIM2:f, KDV:f, STOKHAR_TOPLAMINDIRIM:f, STOKHAR_TOPLAMMASRAF:f, "
            "STOKHAR_NETTLBIRIMFIYATI:f, STOKHAR_NETTLTUTAR:f, OZELKOD:s, BARKOD:s, STOKHAR_HAREKETTARIHI:d, "
            "STOKHAR_HAREKETTIPI2:s, EVRAKNO:s, STOKHAR_TLVERGI:f, IRSALIYEEVRAKNO:s, STOKHAR_IRSTARIHI:d, SATIRACIKLMASI:s, "
            "STOKHAR_SAAT:s, STOKHAR_VADE:?, SIPARISEVRAKNO:s, SIPARISTARIHI:d, IRSALIYETIP2:s, STOKHAR_INDIRIM3:f, "
            "STOKHAR_INDIRIM4:f, STOKHAR_INDIRIM5:f, STOKHAR_INDIRIM6:f, STOKHAR_INDIRIM7:f, STOKHAR_INDIRIM8:f, "
            "STOKHAR_DOVIZBIRIMFIYATI:f, STOKHAR_DOVIZVERGI:f, STOKHAR_DOVIZTUTAR:f, STOKHAR_PARTI:s, STOKHAR_BEDEN:s, "
            "STOKHAR_RENK:s, STOKHAR_MASRAF1:f, STOKHAR_MASRAF2:f, STOKHAR_DOVIZTOPLAMINDIRIM:f, STOKHAR_DOVIZTOPLAMMASRAF:f, "
            "STOKHAR_NETDOVIZBIRIMFIYATI:f, STOKHAR_NETDOVIZTUTAR:f, STOKHAR_KURTL:f, SATICIADI:s, SIPARISTIPI:i, "
            "IRSALIYETIPINO:i, STOKCARIKOD:s, SUBE_NO:i, STOKHAR_CARINO:i, KUR_KURSIMGE:s, URETICIKODU:s, DPKOD:s, ENADI:s, "
            "PKOD:s, BELGENO:s, IDNO:i");
        const QString cariler = QStringLiteral(
            "CARINO:i, CARIKOD:s, CARIADI:s, SATICISI:s, TLBAKIYE:f, DURUM:s, OZELKOD:s, KOD1:s, KOD2:s, KOD3:s, KOD4:s, "
            "KOD5:s, TEL1:s, TEL2:s, ILCE:s, IL:s, GSM:s, SEPET:i, YETKILI:s, INDIRIM:f, VADE:i, VADEKONTROLGUN:i, "
            "VADEKONTROLAY:i, VERGIDAIRESI:s, VERGINO:s, ADRES1:s, ADRES2:s, ANAGRUP:s, ALTGRUP:s, FAX1:s, FAX2:s, EMAIL:s, "
            "ALINDI:i, ONAYLANDI:i, GORULDU:i, HAZIRLANDI:i, PARCALIHAZIRLANDI:i");
        const QString hareket = QStringLiteral(
            "BARKOD:s, TARIH:d, TURU:s, EVRAKSERI:s, EVRAKSIRA:s, MIKTAR:f, TLBIRIMFIYAT:f, TLVERGI:f, TLTUTAR:f, INDIRIM1:f, "
            "INDIRIM2:f, INDIRIM3:f, INDIRIM4:f, INDIRIM5:f, INDIRIM6:f, INDIRIM7:f, INDIRIM8:f, TOPLAMINDIRIM:f, MASRAF1:f, "
            "MASRAF2:f, TOPLAMMASRAF:f, NETBIRIMFIYAT:f, NETTLTUTAR:f, VADE:?, STOKCARIKOD:s, KDVDAHILBIRIMFIYAT:f, "
            "KDVDAHILTUTAR:f, SATICI:s");
        // satirli says whether the call must return rows. The "boş" and "bulamayınca" rows must
        // return none and must still carry every column.
        QTest::addColumn<QString>("kolonlar");
        QTest::addColumn<bool>("satirli");
        QTest::newRow("StokAraGetir") << stok << true;
        QTest::newRow("StokAraGetir bulamayınca") << stok << false;
        QTest::newRow("YenilerVer2") << stok << true;
        QTest::newRow("KampanyaliVer2") << stok << true;
        QTest::newRow("KampanyaliVer2 tip 4") << stok << false;
        QTest::newRow("SepetVer2") << sepet << true;
        QTest::newRow("SepetVer2 boş") << sepet << false;
        QTest::newRow("OncekiSiparisler") << siparisler << true;
        QTest::newRow("OncekiSiparisler boş") << siparisler << false;
        QTest::newRow("SiparisAyrintisi2") << satirlar << true;
        QTest::newRow("SiparisAyrintisi2 boş") << satirlar << false;
        QTest::newRow("BakiyelerVer2") << satirlar << true;
        QTest::newRow("TumSiparislerVer") << satirlar << true;
        QTest::newRow("TumSiparislerVer hepsi") << satirlar << true;
        QTest::newRow("CariEkstreVer") << ekstre << true;
        QTest::newRow("FaturaGetir") << fatura << true;
        QTest::newRow("FaturaGetir boş") << fatura << false;
        QTest::newRow("FaturaAltGetir") << QStringLiteral("TOPLAM:f, TOPLAMINDIRIM:f, MATRAH:f, KDVDAHIL:f, KDVTUTAR:f") << true;
        QTest::newRow("FaturaAltGetir boş") << QStringLiteral("TOPLAM:f, TOPLAMINDIRIM:f, MATRAH:f, KDVDAHIL:f, KDVTUTAR:f") << false;
        QTest::newRow("Tahsilat") << QStringLiteral("Tarih:d, Türü:s, Cins:s, EvrakNo:s, Vade:d, Tutar:f, Kur:s, KurTL:f, "
                                                    "Açıklama:s, Döviz Tutar:f, Ref:s, Saat:s")
                                  << true;
        // These answers are checked by position, because only the column order is relied on.
        QTest::newRow("TeslimVer") << QStringLiteral("#0:i, #1:s") << true;
        QTest::newRow("KargoVer") << QStringLiteral("#0:i, #1:s") << true;
        QTest::newRow("KargolarVer") << QStringLiteral("ADI:s, SIRANO:i, UYARI:s") << true;
        QTest::newRow("BalonGetir") << QStringLiteral("#0:i, #1:i, #2:i, #3:i, #4:f") << true;
        QTest::newRow("CariAra") << cariler << true;
        QTest::newRow("CariAra bulamayınca") << cariler << false;
        QTest::newRow("CariSepetVer") << cariler << true;
        // IDNO is a float in this report, unlike the integer IDNO of the other lists.
        QTest::newRow("RaporAlinanSiparisler")
            << QStringLiteral("SATICIADI:s, IDNO:f, CARINO:i, TARIH:d, KUR:s, KURTL:f, VERENIDNO:i, KARGO:s, TESLIM:s, VEREN:s, "
                              "CARIKOD:s, CARIADI:s, DURUM:s, KARGOADI:s, VERGI:f, NETTUTAR:f, TUTAR:f")
            << true;
        QTest::newRow("RaporEnCokSatilanStoklar")
            << QStringLiteral("BARKOD:s, KOD:s, ADI:s, DEPARTMAN:s, MIKTAR:f, NETTUTAR:f, TLVERGI:f, TUTAR:f") << true;
        QTest::newRow("RaporEnCokSatilanStoklar boş")
            << QStringLiteral("BARKOD:s, KOD:s, ADI:s, DEPARTMAN:s, MIKTAR:f, NETTUTAR:f, TLVERGI:f, TUTAR:f") << false;
        QTest::newRow("StokHareketVer") << hareket << true;
        QTest::newRow("StokHareketVer boş") << hareket << false;
    }
    void kolonlar()
    {
        QFETCH(QString, kolonlar);
        QFETCH(bool, satirli);
        // Created by the first row and reused by the rest, so the server starts once for the whole
        // table. The rows only read, so sharing cannot change a later row's answer.
        if (!FOrtak) FOrtak = std::make_unique<TStandinSunucu>();  // read only: one server for every row
        TStandinSunucu& s = *FOrtak;
        TIstemci c(s);
        auto bayi = Giris(c, "ZELVO-DEMO-3");
        auto yonetici = Giris(c, "ZELVO-DEMO-2");
        auto usta = Giris(c, "ZELVO-DEMO-4");
        // Runs one scalar query in a read session and truncates the result to int. It is used to
        // find ids that the seed gave account 3 rather than fixing them in the test.
        auto sayi = [&](const char* sql) { return int(s.S->Db().Read([&](standin::Session& x) { return x.Int(QLatin1String(sql)); })); };
        const int siparis = sayi("SELECT min(IDNO) FROM SIPARIS WHERE CARINO = 3");
        const int fatura = sayi("SELECT min(IDNO) FROM FATURA WHERE CARINO = 3");
        const int tahsilat = sayi("SELECT min(IDNO) FROM TAHSILAT WHERE CARINO = 3");
        // A stock that appears on one of account 3's invoice lines, so its movement list has rows.
        const int faturali = sayi("SELECT min(L.STOKNO) FROM FATURASATIR L JOIN FATURA F ON F.IDNO = L.FATURAIDNO WHERE F.CARINO = 3");
        // Today in the numeric date form that the report calls take. bugun - 365 to bugun covers
        // the past year, and bugun + 10 to bugun + 20 lies in the future, where nothing has been
        // sold.
        const double bugun = standin::DelphiDate(QDate::currentDate());
        // The row's tag chooses the call below. A tag with no branch fails instead of checking an
        // empty table.
        const QString ad = QString::fromUtf8(QTest::currentDataTag());
        dbx::TDBXTable t;
        if (ad == QStringLiteral("StokAraGetir")) t = Tablo(c->StokAraGetir(QStringLiteral("BALATA"), Kopya(bayi)));
        else if (ad == QStringLiteral("StokAraGetir bulamayınca")) t = Tablo(c->StokAraGetir(QStringLiteral("QQQXXX"), Kopya(bayi)));
        else if (ad == QStringLiteral("YenilerVer2")) t = Tablo(c->YenilerVer2(3));
        else if (ad == QStringLiteral("KampanyaliVer2")) t = Tablo(c->KampanyaliVer2(3, 3));
        else if (ad == QStringLiteral("KampanyaliVer2 tip 4")) t = Tablo(c->KampanyaliVer2(4, 4));
        else if (ad == QStringLiteral("SepetVer2")) t = Tablo(c->SepetVer2(3));
        else if (ad == QStringLiteral("SepetVer2 boş")) t = Tablo(c->SepetVer2(4));
        else if (ad == QStringLiteral("OncekiSiparisler")) t = Tablo(c->OncekiSiparisler(3));
        else if (ad == QStringLiteral("OncekiSiparisler boş")) t = Tablo(c->OncekiSiparisler(999));
        else if (ad == QStringLiteral("SiparisAyrintisi2")) t = Tablo(c->SiparisAyrintisi2(3, siparis));
        else if (ad == QStringLiteral("SiparisAyrintisi2 boş")) t = Tablo(c->SiparisAyrintisi2(4, siparis));
        else if (ad == QStringLiteral("BakiyelerVer2")) t = Tablo(c->BakiyelerVer2(3));
        else if (ad == QStringLiteral("TumSiparislerVer")) t = Tablo(c->TumSiparislerVer(3, standin::ornek::kBalataStokNo));
        else if (ad == QStringLiteral("TumSiparislerVer hepsi")) t = Tablo(c->TumSiparislerVer(3, 0));
        else if (ad == QStringLiteral("CariEkstreVer")) t = Tablo(c->CariEkstreVer(3));
        else if (ad == QStringLiteral("FaturaGetir")) t = Tablo(c->FaturaGetir(3, fatura));
        else if (ad == QStringLiteral("FaturaGetir boş")) t = Tablo(c->FaturaGetir(4, fatura));
        else if (ad == QStringLiteral("FaturaAltGetir")) t = Tablo(c->FaturaAltGetir(fatura));
        else if (ad == QStringLiteral("FaturaAltGetir boş")) t = Tablo(c->FaturaAltGetir(-1));
        else if (ad == QStringLiteral("Tahsilat")) t = Tablo(c->Tahsilat(tahsilat));
        else if (ad == QStringLiteral("TeslimVer")) t = Tablo(c->TeslimVer());
        else if (ad == QStringLiteral("KargoVer")) t = Tablo(c->KargoVer());
        else if (ad == QStringLiteral("KargolarVer")) t = Tablo(c->KargolarVer(1));
        else if (ad == QStringLiteral("BalonGetir")) t = Tablo(c->BalonGetir(Kopya(bayi)));
        else if (ad == QStringLiteral("CariAra")) t = Tablo(c->CariAra(Kopya(yonetici), QStringLiteral("oto")));
        else if (ad == QStringLiteral("CariAra bulamayınca")) t = Tablo(c->CariAra(Kopya(yonetici), QStringLiteral("QQQXXX")));
        else if (ad == QStringLiteral("CariSepetVer")) t = Tablo(c->CariSepetVer(Kopya(yonetici), 2));
        else if (ad == QStringLiteral("RaporAlinanSiparisler")) t = Tablo(c->RaporAlinanSiparisler(Kopya(yonetici), bugun - 365, bugun));
        else if (ad == QStringLiteral("RaporEnCokSatilanStoklar")) t = Tablo(c->RaporEnCokSatilanStoklar(Kopya(yonetici), bugun - 365, bugun));
        else if (ad == QStringLiteral("RaporEnCokSatilanStoklar boş")) t = Tablo(c->RaporEnCokSatilanStoklar(Kopya(usta), bugun + 10, bugun + 20));
        else if (ad == QStringLiteral("StokHareketVer")) t = Tablo(c->StokHareketVer(3, faturali));
        else if (ad == QStringLiteral("StokHareketVer boş")) t = Tablo(c->StokHareketVer(3, standin::ornek::kYeniStokNo));
        else QFAIL("no such row");
        // Presence must match exactly, so a call meant to have data that returns nothing fails
        // here as well.
        QCOMPARE(t.RowCount() > 0, satirli);
        const QString fark = KolonFarki(t, kolonlar);
        QVERIFY2(fark.isEmpty(), qPrintable(fark));
    }

    // Values the screens act on: stock states 0 to 5 with their pictures, flags 0 or 1, the
    // DEPO2 marks, the statement kinds that open an invoice or a collection, the cargo kind
    // with exactly one company.
    void degerler()
    {
        TStandinSunucu s;
        TIstemci c(s);
        auto bayi = Giris(c, "ZELVO-DEMO-3");
        // "FRE" matches more than 100 stocks, enough to meet every stock state in one answer.
        const dbx::TDBXTable t = Tablo(c->StokAraGetir(QStringLiteral("FRE"), Kopya(bayi)));
        QVERIFY(t.RowCount() > 100);
        QSet<qint64> durumlar;
        bool var = false;
        for (qsizetype r = 0; r < t.RowCount(); ++r) {
            durumlar << I(t, r, "DURUM");
            // DEPO2 carries one of two marks only, and at least one row must carry "VAR".
            QVERIFY(QStringList({QStringLiteral("VAR"), QStringLiteral("YOK")}).contains(S(t, r, "DEPO2")));
            var = var || S(t, r, "DEPO2") == QLatin1String("VAR");
            // Y, K and RESIM are flags, and anything but 0 or 1 fails.
            for (const char* k : {"Y", "K", "RESIM"}) QVERIFY(I(t, r, k) == 0 || I(t, r, k) == 1);
            // Net price: the chained discounts of the price; VAT-inclusive: net and VAT.
            const standin::SatirTutar tut = standin::HesaplaSatir(F(t, r, "FIYAT"), 1, F(t, r, "IND1"), F(t, r, "IND2"),
                                                                  F(t, r, "IND3"), F(t, r, "IND4"), 0);
            // Quantity 1 makes the line total the unit net price. For example, price 100 with
            // discounts 10 and 5 gives 85.5, the same as NETFIYAT.
            QCOMPARE(F(t, r, "NETFIYAT"), tut.NetTutar);
            // The VAT-inclusive price is the net price times 1 + KDV/100, rounded by Yuvarla. For
            // example, 85.5 with KDV 20 gives 102.6.
            QCOMPARE(F(t, r, "KDVDAHIL"), standin::Yuvarla(tut.NetTutar * (1 + F(t, r, "KDV") / 100)));
            QCOMPARE(F(t, r, "FIYAT"), I(t, r, "K") ? F(t, r, "KAMPFIYAT") : F(t, r, "LISTEFIYAT1"));
        }
        QVERIFY(var);
        // The states seen must be exactly 0 to 5. A missing state or one outside that range fails.
        QCOMPARE(durumlar, QSet<qint64>({0, 1, 2, 3, 4, 5}));

        const dbx::TDBXTable e = Tablo(c->CariEkstreVer(3));
        int fatura = 0, tahsilat = 0, diger = 0;
        for (qsizetype r = 0; r < e.RowCount(); ++r) {
            const QString tur = S(e, r, "TURADI");
            if (tur.contains(QLatin1String("Fatura"))) {
                ++fatura;
                // Every invoice row of the statement must open an invoice with lines through its
                // IDNO.
                QVERIFY(Tablo(c->FaturaGetir(3, int(I(e, r, "IDNO")))).RowCount() > 0);
            } else if (tur == QLatin1String("Tahsilat") || tur == QLatin1String("Tediye")) {
                ++tahsilat;
                // A collection or payment row opens exactly one collection record.
                QCOMPARE(Tablo(c->Tahsilat(int(I(e, r, "IDNO")))).RowCount(), 1);
            } else {
                // The opening balance and the kinds that open no document.
                QVERIFY2((QStringList{QStringLiteral("Devir"), QStringLiteral("Çek Tahsilatı"), QStringLiteral("Virman")}.contains(tur)),
                         qPrintable(tur));
                ++diger;
            }
        }
        // More than one "other" row is needed, so at least two of the documentless kinds occur.
        QVERIFY(fatura > 0 && tahsilat > 0 && diger > 1);

        const dbx::TDBXTable teslim = Tablo(c->TeslimVer());
        QVERIFY(teslim.RowCount() >= 2);
        const dbx::TDBXTable turler = Tablo(c->KargoVer());
        int tekFirmali = 0;
        for (qsizetype r = 0; r < turler.RowCount(); ++r) {
            // Each cargo kind's number from column 0 is passed as the argument for its list of
            // companies.
            const dbx::TDBXTable firmalar = Tablo(c->KargolarVer(int(turler.AsInteger(r, 0))));
            QVERIFY(firmalar.RowCount() > 0);
            if (firmalar.RowCount() == 1) {
                ++tekFirmali;
                QVERIFY(!S(firmalar, 0, "UYARI").isEmpty());
            }
        }
        // Exactly one kind has a single company, and that company carries a warning text.
        QCOMPARE(tekFirmali, 1);
        // The badges count what the lists hold.
        const dbx::TDBXTable balon = Tablo(c->BalonGetir(Kopya(bayi)));
        // Each badge is compared with the row count of the list it stands for, read from the same
        // server just now.
        QCOMPARE(I(balon, 0, "SEPET"), Tablo(c->SepetVer2(3)).RowCount());
        QCOMPARE(I(balon, 0, "YENI"), Tablo(c->YenilerVer2(3)).RowCount());
        QCOMPARE(I(balon, 0, "KAMPANYA"), Tablo(c->KampanyaliVer2(3, 3)).RowCount());
        QCOMPARE(qsizetype(I(balon, 0, "DUYURU")),
                 std::unique_ptr<TAcilisEkranlariki>(c->AcilisEkranlarVer2())->Ekranlar().size());
        // BAKIYE is sent as a float but holds a count, so it is cut to an integer before the
        // comparison.
        QCOMPARE(qsizetype(F(balon, 0, "BAKIYE")), Tablo(c->BakiyelerVer2(3)).RowCount());
        auto usta = Giris(c, "ZELVO-DEMO-4");
        // A type-4 user's campaign badge is 0, matching the empty campaign list for that type.
        QCOMPARE(I(Tablo(c->BalonGetir(Kopya(usta))), 0, "KAMPANYA"), 0);
    }


    // The records the screens read field by field: an order's footer, the six counters, the
    // workstation's account card.
    void kayitlar()
    {
        TStandinSunucu s;
        TIstemci c(s);
        auto bayi = Giris(c, "ZELVO-DEMO-3");
        // The query reads straight from the database which order of account 3 has state 6, with
        // its notes and the names of its delivery kind, cargo kind and company. The footer is then
        // checked field by field against those values.
        const auto satir = s.S->Db().Read([](standin::Session& x) {
            return x.Rows(QStringLiteral("SELECT P.IDNO, P.VERENINNOTU, P.ALANNOTU, P.SATICINOTU, P.VEREN, T.ADI, K.ADI, F.ADI "
                                         "FROM SIPARIS P JOIN TESLIM T ON T.NO = P.TESLIMID JOIN KARGOTUR K ON K.NO = P.KARGOID "
                                         "JOIN KARGOFIRMA F ON F.SIRANO = P.KARGOFIRMAID WHERE P.CARINO = 3 AND P.DURUMKOD = 6"));
        });
        // Exactly one order of account 3 has this state, so satir[0] is the only candidate.
        QCOMPARE(satir.size(), size_t(1));
        const auto& v = satir[0];
        std::unique_ptr<TSiparisDipAyrinti> dip(c->SiparisAytintisiDip(0, v[0].toInt()));
        QVERIFY(dip);
        QCOMPARE(dip->Durumu(), QStringLiteral("Hazırlandı"));
        QCOMPARE(dip->SizinMesaj(), v[1].toString());
        QCOMPARE(dip->BizimMesaj(), v[2].toString());
        QCOMPARE(dip->SaticiNotu(), v[3].toString());
        QCOMPARE(dip->Veren(), v[4].toString());
        QCOMPARE(dip->TeslimCinsi(), v[5].toString());
        QCOMPARE(dip->KargoCinsi(), v[6].toString());
        QCOMPARE(dip->Kargo(), v[7].toString());
        QVERIFY(!dip->Veren().isEmpty() && !dip->Kargo().isEmpty());
        // An unknown order gives null, not an empty footer.
        QVERIFY(!std::unique_ptr<TSiparisDipAyrinti>(c->SiparisAytintisiDip(0, 999999)));

        // Account 3 has one order in each state; the manager sees every account's.
        std::unique_ptr<TTusSonuclari> tus(c->TusSonuclariVer(Kopya(bayi)));
        for (int n : {tus->Alindi(), tus->Onaylandi(), tus->Goruldu(), tus->ParcaliHazirlandi(), tus->Hazirlandi(), tus->SevkEdildi()})
            QCOMPARE(n, 1);
        auto yonetici = Giris(c, "ZELVO-DEMO-2");
        std::unique_ptr<TTusSonuclari> hepsi(c->TusSonuclariVer(Kopya(yonetici)));
        // The manager's six counters add up to the number of all orders, so together they count
        // every order once.
        QCOMPARE(hepsi->Alindi() + hepsi->Onaylandi() + hepsi->Goruldu() + hepsi->ParcaliHazirlandi() + hepsi->Hazirlandi()
                     + hepsi->SevkEdildi(),
                 int(s.S->Db().Read([](standin::Session& x) { return x.Int(QStringLiteral("SELECT count(*) FROM SIPARIS")); })));

        // The card of the workstation's account fills the request form and the mail.
        std::unique_ptr<TMobilCariBilgisi> kart(c->MobilCariBilgisiGetir(0, QStringLiteral("ZELVO-DEMO-3")));
        QVERIFY(kart);
        // The card and the login record of the same workstation agree on account name, user and
        // password.
        QCOMPARE(kart->CARIADI(), bayi->CariAdi());
        QCOMPARE(kart->KULLANICIADI(), bayi->ADI());
        QCOMPARE(kart->SIFRE(), bayi->SIFRE());
        for (const QString& alan : {kart->ADRES1(), kart->ILCE(), kart->SEHIR(), kart->TEL1(), kart->VERGIDAIRESI(),
                                    kart->VERGINO(), kart->YETKILI(), kart->MAIL()})
            QVERIFY(!alan.trimmed().isEmpty());
        QCOMPARE(kart->SEHIR(), QStringLiteral("İzmir"));
        // A salesperson who works for another account still gets the workstation's card.
        std::unique_ptr<TMobilCariBilgisi> ahmet(c->MobilCariBilgisiGetir(0, QStringLiteral("ZELVO-DEMO-1")));
        // The card follows the workstation's account, 1, the same account its login record
        // reports.
        QCOMPARE(ahmet->CARINO(), 1);
        std::unique_ptr<TMobilCariBilgisi> yok(c->MobilCariBilgisiGetir(0, QStringLiteral("BILINMEYEN")));
        // An unknown workstation may give either null or a card with account 0; both are accepted.
        QVERIFY(!yok || yok->CARINO() == 0);

        // The login record: what the header and the checks read.
        QCOMPARE(bayi->CariAdi(), QStringLiteral("ÖZKAN OTO PARÇA"));
        QCOMPARE(bayi->carikod(), QStringLiteral("120.01.003"));
        QVERIFY(!bayi->SaticiAdi().isEmpty() && !bayi->SaticiTelefon().isEmpty() && !bayi->SaticiMail().isEmpty());
        // A positive Sirano, which the basket and order calls pass back, comes with a successful
        // login.
        QVERIFY(bayi->Sirano() > 0);
    }

    // Sending the order moves the selected lines out of the basket in one step: two
    // clients sending the same basket at once give one order, with every selected line
    // once, and the unselected line stays.
    void siparisTekSeferde()
    {
        TStandinSunucu s;
        TIstemci c(s);
        auto b = Giris(c, "ZELVO-DEMO-4");
        // Six lines for stocks 10 to 15, each quantity 2 at price 10 with discounts 10 and 5:
        // gross 20, net 20 × 0.9 × 0.95 = 17.1.
        for (int no = 10; no < 16; ++no)
            QCOMPARE(c->SepetEkle2(Kopya(b), 4, no, "", "", 2, 20, 10, 10, b->Sirano(), 0, 5, 0, 0), 1);
        const dbx::TDBXTable sepet = Tablo(c->SepetVer2(4));
        QCOMPARE(sepet.RowCount(), 6);
        double tutar = 0;
        // Selects the first five lines and sums their gross amounts: 5 × 20 = 100, the order total
        // expected below.
        for (qsizetype r = 0; r < 5; ++r) {
            c->SepetSecimGuncelle(int(I(sepet, r, "SIRANO")), 1);
            tutar += F(sepet, r, "TUTAR");
        }
        const qsizetype onceki = Tablo(c->OncekiSiparisler(4)).RowCount();
        std::atomic<int> basarili{0}, hata{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] {
                try {
                    TIstemci k(s);
                    if (k->SiparisKaydet(Kopya(b), 4, 1, 3, QStringLiteral("aynı anda"), b->Sirano(), 6)) ++basarili;
                } catch (...) {
                    ++hata;
                }
            });
        for (auto& t : threads) t.join();
        QCOMPARE(hata.load(), 0);
        // Exactly one of the four sends succeeds; the others find nothing left selected.
        QCOMPARE(basarili.load(), 1);
        const dbx::TDBXTable kalan = Tablo(c->SepetVer2(4));
        QCOMPARE(kalan.RowCount(), 1);
        // The line left is the sixth, the only one not selected.
        QCOMPARE(I(kalan, 0, "SIRANO"), I(sepet, 5, "SIRANO"));
        const dbx::TDBXTable o = Tablo(c->OncekiSiparisler(4));  // the newest first
        QCOMPARE(o.RowCount(), onceki + 1);
        // Both sides are rounded so the summed doubles compare cleanly.
        QCOMPARE(standin::Yuvarla(F(o, 0, "TUTAR")), standin::Yuvarla(tutar));
        const dbx::TDBXTable satirlar = Tablo(c->SiparisAyrintisi2(4, int(I(o, 0, "IDNO"))));
        QCOMPARE(satirlar.RowCount(), 5);
        for (qsizetype r = 0; r < 5; ++r) {
            // A basket line keeps its SIRANO in the order, which is how each sent line is matched.
            const qsizetype k = SatirBul(satirlar, "SIRANO", I(sepet, r, "SIRANO"));
            QVERIFY(k >= 0);
            for (const char* alan : {"TUTAR", "INDIRIMTUTAR", "NETTUTAR", "VERGITUTARI", "NETBIRIMFIYAT"})
                QCOMPARE(F(satirlar, k, alan), F(sepet, r, alan));
            QCOMPARE(S(satirlar, k, "INDIRIMYAZI"), QStringLiteral("10+5"));
            // Nothing has been delivered, so the remaining amount is the full quantity of 2.
            QCOMPARE(F(satirlar, k, "KALAN"), 2.0);
        }
        // The footer of the new order names what was chosen.
        std::unique_ptr<TSiparisDipAyrinti> dip(c->SiparisAytintisiDip(0, int(I(o, 0, "IDNO"))));
        // The same arguments as the send in sepetVeSiparis produce the same cargo kind and
        // company, plus this delivery kind.
        QCOMPARE(dip->TeslimCinsi(), QStringLiteral("Depodan Teslim"));
        QCOMPARE(dip->KargoCinsi(), QStringLiteral("Kurye"));
        QCOMPARE(dip->Kargo(), QStringLiteral("Şehir İçi Kurye"));
        QCOMPARE(dip->Veren(), QStringLiteral("USTA"));
        QCOMPARE(dip->SizinMesaj(), QStringLiteral("aynı anda"));
    }

    void bakiyeler()
    {
        TStandinSunucu s;
        TIstemci c(s);
        auto bayi = Giris(c, "ZELVO-DEMO-3");
        auto yonetici = Giris(c, "ZELVO-DEMO-2");
        // This changes only the local record that Kopya hands to the price call below.
        yonetici->SetCARINO(3);  // the manager works for account 3
        dbx::TDBXTable t = Tablo(c->BakiyelerVer2(3));
        QVERIFY(t.RowCount() > 0);
        // STOKHAR_NO identifies the balance line in every call that changes it.
        const int satir = int(I(t, 0, "STOKHAR_NO"));
        const double miktar = F(t, 0, "MIKTAR"), teslim = F(t, 0, "TESLIMEDILEN");

        // Sets the remaining amount to 1. The total then becomes the delivered amount plus 1; for
        // example, 3 delivered gives MIKTAR 4.
        QCOMPARE(c->BakiyeDegistir(Kopya(bayi), 0, 0, satir, 1, 1, QString()), 1);
        t = Tablo(c->BakiyelerVer2(3));
        qsizetype r = SatirBul(t, "STOKHAR_NO", satir);
        QCOMPARE(F(t, r, "KALAN"), 1.0);
        QCOMPARE(F(t, r, "MIKTAR"), teslim + 1);
        Q_UNUSED(miktar);

        // Prices: only the manager.
        const double fiyat = F(t, r, "BIRIMFIYAT");
        // The dealer's price change is refused with 0, and the manager's is stored.
        QCOMPARE(c->BakiyeFiyatDegistir(Kopya(bayi), 0, 0, satir, 1, 1, QString(), 1, 0), 0);
        QCOMPARE(c->BakiyeFiyatDegistir(Kopya(yonetici), 0, 0, satir, 1, 1, QString(), 50, 10), 1);
        t = Tablo(c->BakiyelerVer2(3));
        r = SatirBul(t, "STOKHAR_NO", satir);
        // Confirms that 50 differs from the old price, so the check below shows a change.
        QVERIFY(fiyat != 50);
        QCOMPARE(F(t, r, "BIRIMFIYAT"), 50.0);
        QCOMPARE(F(t, r, "INDIRIMORANI1"), 10.0);

        // Another account's line is not touched; deleting the balance removes the line.
        auto usta = Giris(c, "ZELVO-DEMO-4");
        // A user of another account cannot change account 3's line.
        QCOMPARE(c->BakiyeDuzenle(Kopya(usta), 0, 0, satir, 0, 0, QString()), 0);
        // Setting the amounts to 0 as the line's owner removes the line from the list.
        QCOMPARE(c->BakiyeDuzenle(Kopya(bayi), 0, 0, satir, 0, 0, QString()), 1);
        QCOMPARE(SatirBul(Tablo(c->BakiyelerVer2(3)), "STOKHAR_NO", satir), -1);
    }

    void raporlarPdf_data()
    {
        QTest::addColumn<int>("rapor");
        QTest::addColumn<int>("carino");
        // Report 6 for one account and for account 0, then report 7 for one account.
        QTest::newRow("cari özeti") << 6 << 3;
        QTest::newRow("toplu alacak") << 6 << 0;
        QTest::newRow("alış satış") << 7 << 3;
    }
    void raporlarPdf()
    {
        QFETCH(int, rapor);
        QFETCH(int, carino);
        TStandinSunucu s;
        TIstemci c(s);
        const double bugun = standin::DelphiDate(QDate::currentDate());
        qint64 boy = 0;
        // boy is an out-parameter that receives the size the server states. It must equal the
        // bytes actually read.
        const QByteArray pdf = Oku(std::unique_ptr<TStream>(c->RaporGetir(rapor, rapor, 1, carino, QStringLiteral("Mehmet Öztürk"), bugun - 200, bugun, boy)));
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(boy, pdf.size());
        // Writes the PDF into the server's directory so that an external PDF reader can check it.
        // It must exit with 0 and report a page count.
        const QString yol = s.Dir.filePath(QStringLiteral("rapor.pdf"));
        QFile f(yol);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {yol});
        QVERIFY(p.waitForFinished(20000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        QVERIFY(p.readAllStandardOutput().contains("Pages:"));
        // An unknown report number throws instead of giving an empty document.
        QVERIFY_THROWS_EXCEPTION(Exception, c->RaporGetir(99, 99, 1, 3, QString(), bugun, bugun, boy));
    }

    void tahsilatDekontu()
    {
        TStandinSunucu s;
        TIstemci c(s);
        const dbx::TDBXTable e = Tablo(c->CariEkstreVer(3));
        qsizetype kart = -1;
        int sirano = 0;
        // Walks the statement and stops at the first collection row whose card-payment number is
        // above 0. Rows with 0 have no receipt.
        for (qsizetype r = 0; r < e.RowCount() && kart < 0; ++r)
            if (S(e, r, "TURADI") == QLatin1String("Tahsilat")) {
                sirano = c->SanalposSiranoVer(int(I(e, r, "IDNO")));
                if (sirano > 0) kart = r;
            }
        QVERIFY(kart >= 0);
        const dbx::TDBXTable th = Tablo(c->Tahsilat(int(I(e, kart, "IDNO"))));
        QCOMPARE(th.RowCount(), 1);
        // The collection behind that number must be a credit card payment.
        QCOMPARE(S(th, 0, "Cins"), QStringLiteral("Kredi Kartı"));
        qint64 boy = 0;
        const QByteArray pdf = Oku(std::unique_ptr<TStream>(c->SAnalPosPdfVer(sirano, boy)));
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(boy, pdf.size());
        // Number 0 gives no document, and the stated size is 0.
        Oku(std::unique_ptr<TStream>(c->SAnalPosPdfVer(0, boy)));
        QCOMPARE(boy, 0);
        // The statement's running balance ends at the account's balance.
        const double son = F(e, e.RowCount() - 1, "BAKIYE");
        // The account status text holds the last running balance without its sign, written the
        // Turkish way. For example, -1234.5 appears as "1.234,50".
        QVERIFY(c->CariDurumVer(3).contains(QLocale(QLocale::Turkish).toString(std::abs(son), 'f', 2)));
    }

    void resimler()
    {
        TStandinSunucu s;
        TIstemci c(s);
        qint64 boy = 0;
        // Both banner methods are called through a member pointer on the same client, so one check
        // covers the two answers.
        for (auto m : {&TServerMethods1Client::BannerResimVer, &TServerMethods1Client::BannerResimVer2}) {
            const QByteArray gif = Oku(std::unique_ptr<TStream>((c.P.get()->*m)(boy)));
            QCOMPARE(boy, gif.size());
            QVERIFY(gif.startsWith("GIF89a"));
            // The buffer only reads the bytes, so dropping const does not change the array.
            QBuffer buf(const_cast<QByteArray*>(&gif));
            QImageReader reader(&buf, "gif");
            QVERIFY(reader.canRead());
            QVERIFY2(reader.imageCount() > 1, "the banner is animated");
            QVERIFY(!reader.read().isNull());
        }
        // The third banner is a bitmap, and its height of 40 is part of the contract.
        const QByteArray bmp = Oku(std::unique_ptr<TStream>(c->BannerResimVer3(boy)));
        QVERIFY(bmp.startsWith("BM"));
        QImage alt;
        QVERIFY(alt.loadFromData(bmp, "BMP"));
        QCOMPARE(alt.height(), 40);

        QCOMPARE(c->AcilisReklamAdet(), 3);
        std::unique_ptr<TAcilisEkranlariki> ekranlar(c->AcilisEkranlarVer2());
        QVERIFY(ekranlar);
        QCOMPARE(ekranlar->Ekranlar().size(), 6);
        QStringList anahtarlar;
        int resimsiz = 0;
        // Pictures travel as hex text. Each one that is not empty must decode to a picture, and
        // exactly one screen has none.
        for (TAcilisEkran* e : ekranlar->Ekranlar()) {
            anahtarlar << e->Arama();
            if (e->Resim().isEmpty()) {
                ++resimsiz;  // an announcement without picture text
                continue;
            }
            QImage img;
            QVERIFY(img.loadFromData(QByteArray::fromHex(e->Resim().toLatin1()), "JPEG"));
        }
        QCOMPARE(resimsiz, 1);
        // The search keys include three spaces and an empty key as well as the campaign and new
        // markers. The screens act on each form.
        QVERIFY(anahtarlar.contains(QStringLiteral("   ")));
        QVERIFY(anahtarlar.contains(QStringLiteral("#KAMPANYA#")));
        QVERIFY(anahtarlar.contains(QStringLiteral("#YENİ#")));
        QVERIFY(anahtarlar.contains(QString()));
        std::unique_ptr<TAcilisEkran> reklam(c->AcilisREklamVer(2));
        QVERIFY(reklam);
        QImage img;
        QVERIFY(img.loadFromData(QByteArray::fromHex(reklam->Resim().toLatin1()), "JPEG"));
        // Number 3 gives null, although the count call reports 3 adverts.
        QVERIFY(!std::unique_ptr<TAcilisEkran>(c->AcilisREklamVer(3)));

        const QByteArray jpeg = Oku(std::unique_ptr<TStream>(c->ResimVer5(1, boy)));
        QCOMPARE(boy, jpeg.size());
        QVERIFY(img.loadFromData(jpeg, "JPEG"));
        // A stock without a picture gives a size of 0.
        Oku(std::unique_ptr<TStream>(c->ResimVer5(standin::ornek::kYeniStokNo, boy)));
        QCOMPARE(boy, 0);
    }

    void baslangicYuklemeleri()
    {
        TStandinSunucu s;
        TIstemci c(s);
        auto b = Giris(c, "ZELVO-DEMO-3");
        // The scrolling text is HTML, bold tags included.
        QVERIFY(c->KayanYaziGetir().contains(QStringLiteral("<b>")));
        const dbx::TDBXTable balon = Tablo(c->BalonGetir(Kopya(b)));
        QCOMPARE(balon.RowCount(), 1);
        // Column 4 of the badge row is a float; degerler reads it as BAKIYE.
        QCOMPARE(balon.Column(4).Type, dbx::TFieldType::Float);
        QCOMPARE(I(balon, 0, "SEPET"), c->SepetVer2(3).Table().RowCount());
        // Account 3 has overdue items and account 4 has none, so the warning text is empty for
        // account 4.
        QVERIFY(!c->CariVadeGunGecmismiBul(3).isEmpty());
        QVERIFY(c->CariVadeGunGecmismiBul(4).isEmpty());
        const dbx::TDBXTable kargo = Tablo(c->KargolarVer(3));
        // Cargo kind 3 has the single company, which carries the warning.
        QCOMPARE(kargo.RowCount(), 1);
        QVERIFY(!S(kargo, 0, "UYARI").isEmpty());
        QCOMPARE(Tablo(c->TeslimVer()).RowCount(), 3);
        std::unique_ptr<TMobilCariBilgisi> kart(c->MobilCariBilgisiGetir(0, QStringLiteral("ZELVO-DEMO-3")));
        QCOMPARE(kart->CARINO(), 3);
        QCOMPARE(kart->KULLANICIADI(), QStringLiteral("BAYI"));
        // The mail call returns 1 and stores exactly one MAIL row under its own method name. The
        // quoted, comma-holding body does not split the call.
        QCOMPARE(c->MailGonserCariNormal(QStringLiteral("ZELVO-DEMO-3"), QStringLiteral("Konu"), "", "", "", "", "", "", "", "", "", "", "", "", "", "", QStringLiteral("\"satır 1\",satır2")), 1);
        QCOMPARE(s.S->Db().Read([](standin::Session& x) { return x.Int(QStringLiteral("SELECT count(*) FROM MAIL WHERE TUR = 'MailGonserCariNormal'")); }), 1);
        // Turkish letters survive the echo both ways, and the reverse call reverses by character,
        // not by byte.
        QCOMPARE(c->EchoString(QStringLiteral("çağ")), QStringLiteral("çağ"));
        QCOMPARE(c->ReverseString(QStringLiteral("abç")), QStringLiteral("çba"));
        QVERIFY_THROWS_EXCEPTION(Exception, c->MobilSiparisKaydet(1));
    }

    void cariSecimi()
    {
        TStandinSunucu s;
        TIstemci c(s);
        auto ahmet = Giris(c, "ZELVO-DEMO-1");    // salesperson 1's accounts
        auto yonetici = Giris(c, "ZELVO-DEMO-2");  // every account
        auto bayi = Giris(c, "ZELVO-DEMO-3");      // its own only
        // The manager sees all 60 accounts, the salesperson 15 and the dealer only its own.
        QCOMPARE(Tablo(c->CariAra(Kopya(yonetici), QString())).RowCount(), 60);
        const dbx::TDBXTable a = Tablo(c->CariAra(Kopya(ahmet), QString()));
        QCOMPARE(a.RowCount(), 15);
        QCOMPARE(Tablo(c->CariAra(Kopya(bayi), QString())).RowCount(), 1);
        // Turkish letters and the client's ı -> i folding both find the account.
        QVERIFY(SatirBul(Tablo(c->CariAra(Kopya(yonetici), QStringLiteral("çağlar"))), "CARINO", 4) >= 0);
        // Both spellings find account 1, so the dotless and the dotted i match the same name.
        QVERIFY(SatirBul(Tablo(c->CariAra(Kopya(yonetici), QStringLiteral("YILDIRIM"))), "CARINO", 1) >= 0);
        QVERIFY(SatirBul(Tablo(c->CariAra(Kopya(yonetici), QStringLiteral("yildirim"))), "CARINO", 1) >= 0);
        std::unique_ptr<TTusSonuclari> tus(c->TusSonuclariVer(Kopya(bayi)));
        QCOMPARE(tus->Alindi(), 1);
        QCOMPARE(tus->SevkEdildi(), 1);
        // The dealer's basket for the given account has one line.
        QCOMPARE(Tablo(c->CariSepetVer(Kopya(bayi), 7)).RowCount(), 1);
        QVERIFY(c->SepetSayisi(Kopya(yonetici)) > 0);
    }

    void yenidenBaslatinca()
    {
        QTemporaryDir dir;
        const QString yol = dir.filePath(QStringLiteral("kalici.db"));
        int idno = 0;
        {
            // A file-backed server. The inner scope destroys it before the second server opens the
            // same file.
            TStandinSunucu s(yol);
            TIstemci c(s);
            auto b = Giris(c, "ZELVO-DEMO-4");
            // Quantity 2 at 55.5 gives the 111 that the reopened server must report.
            QCOMPARE(c->SepetEkle2(Kopya(b), 4, 7, "", "", 2, 20, 55.5, 0, b->Sirano(), 0, 0, 0, 0), 1);
            c->SepetSecimGuncelle(int(I(c->SepetVer2(4).Table(), 0, "SIRANO")), 1);
            QVERIFY(c->SiparisKaydet(Kopya(b), 4, 2, 1, QStringLiteral("kalıcı"), b->Sirano(), 2));
            idno = int(I(Tablo(c->OncekiSiparisler(4)), 0, "IDNO"));
            // A basket line, a registration and a mail that outlive the server as well.
            QCOMPARE(c->SepetEkle2(Kopya(b), 4, 8, "", "", 3, 20, 10, 0, b->Sirano(), 0, 0, 0, 0), 1);
            s.S->RegisterWorkstation(QStringLiteral("KALICI-MAKINE"), QStringLiteral("BAYI"));
            QCOMPARE(c->MailGonserCari(QStringLiteral("ZELVO-DEMO-4"), QStringLiteral("Şifre Değiştirme İsteği"), "ÇAĞLAR", "", "",
                                       "", "", "", "", "", "", "", "USTA", "YENI", "usta@ornek.com", ""),
                     1);
        }
        // The same path reopened: everything checked below was written by the server that has
        // ended.
        TStandinSunucu s(yol);
        TIstemci c(s);
        const dbx::TDBXTable o = Tablo(c->OncekiSiparisler(4));
        QCOMPARE(I(o, 0, "IDNO"), idno);
        QCOMPARE(F(o, 0, "TUTAR"), 111.0);
        const dbx::TDBXTable sepet = Tablo(c->SepetVer2(4));
        QCOMPARE(sepet.RowCount(), 1);
        // The second line, stock 8, is still in the basket after the restart.
        QCOMPARE(I(sepet, 0, "STOKNO"), 8);
        QCOMPARE(F(sepet, 0, "MIKTAR"), 3.0);
        QVERIFY(Giris(c, "KALICI-MAKINE")->Varmi());
        QCOMPARE(s.S->Db().Read([](standin::Session& x) {
                     return x.Text(QStringLiteral("SELECT BASLIK FROM MAIL WHERE TUR = 'MailGonserCari' AND BILGISAYARID = 'ZELVO-DEMO-4'"));
                 }),
                 QStringLiteral("Şifre Değiştirme İsteği"));
        // The stock count equals the seed's, so reopening an existing file does not seed a second
        // time over it.
        QCOMPARE(s.S->Db().Read([](standin::Session& x) { return x.Int(QStringLiteral("SELECT count(*) FROM STOK")); }),
                 qint64(standin::ornek::kStokSayisi));
    }

    void paraleldeSepet()
    {
        TStandinSunucu s;
        // 20 clients × 10 lines each. Stock numbers 100 + i × 10 + k run from 100 to 299 without
        // repeats.
        const int istemci = 20, satir = 10;
        std::atomic<int> hata{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < istemci; ++i)
            threads.emplace_back([&, i] {
                try {
                    TIstemci c(s);
                    auto b = Giris(c, "ZELVO-DEMO-4");
                    for (int k = 0; k < satir; ++k)
                        if (c->SepetEkle2(Kopya(b), 4, 100 + i * satir + k, "", "", 1, 20, 10, 0, b->Sirano(), 0, 0, 0, 0) != 1) ++hata;
                } catch (...) {
                    ++hata;
                }
            });
        for (auto& t : threads) t.join();
        QCOMPARE(hata.load(), 0);
        TIstemci c(s);
        // Every one of the 200 lines must be stored.
        QCOMPARE(c->SepetVer2(4).Table().RowCount(), istemci * satir);
        // The database's own integrity check must say "ok" after the concurrent writes.
        QCOMPARE(s.S->Db().Read([](standin::Session& x) { return x.Text(QStringLiteral("PRAGMA integrity_check")); }),
                 QStringLiteral("ok"));
    }


    // Many clients at once, half of them sending broken requests: every good call is
    // answered, every broken one gets the error form, and the database stays whole.
    void paraleldeBozukVeSaglam()
    {
        TStandinSunucu s;
        const int istemci = 24, tur = 8;
        std::atomic<int> hata{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < istemci; ++i)
            threads.emplace_back([&, i] {
                try {
                    // Odd threads send broken bodies straight over HTTP. Even threads make normal
                    // calls through the client.
                    if (i % 2) {
                        httplib::Client h("127.0.0.1", s.S->Port());
                        const char* govdeler[] = {"{\"_parameters\":[", "{\"_parameters\":[\"x\"]}", "[]",
                                                  "{\"_parameters\":[4,{\"type\":1}]}"};
                        for (int k = 0; k < tur; ++k) {
                            auto r = h.Post("/datasnap/rest/TServerMethods1/SepetVer2", govdeler[k % 4], "application/json");
                            // A broken request passes only with a status of 400 or more and an
                            // "error" key in its body. Anything else is logged and counted.
                            if (!r || r->status < 400 || r->body.find("\"error\"") == std::string::npos) {
                                qWarning("bozuk istek %d: %d %s", k, r ? r->status : -1, r ? r->body.c_str() : httplib::to_string(r.error()).c_str());
                                ++hata;
                            }
                        }
                        // A request cut short on a socket that then closes.
                        httplib::Client yarim("127.0.0.1", s.S->Port());
                        // A 200 ms read timeout lets the thread give up on a request that promises
                        // 500 bytes but sends far fewer. The result is ignored; only the server's
                        // behaviour matters.
                        yarim.set_read_timeout(0, 200000);
                        yarim.Post("/datasnap/rest/TServerMethods1/SepetEkle2", httplib::Headers{{"Content-Length", "500"}},
                                   "{\"_parameters\":[null,4", "application/json");
                    } else {
                        TIstemci c(s);
                        auto b = Giris(c, "ZELVO-DEMO-4");
                        for (int k = 0; k < tur; ++k) {
                            // Stock numbers 200 + i × 8 + k differ for every even thread and turn.
                            if (c->SepetEkle2(Kopya(b), 4, 200 + i * tur + k, "", "", 1, 20, 10, 0, b->Sirano(), 0, 0, 0, 0) != 1) ++hata;
                            if (c->StokAraGetir(QStringLiteral("BALATA"), Kopya(b)).Table().RowCount() == 0) ++hata;
                        }
                    }
                } catch (...) {
                    ++hata;
                }
            });
        for (auto& t : threads) t.join();
        QCOMPARE(hata.load(), 0);
        TIstemci c(s);
        // 12 good threads × 8 lines = 96 lines. None of the broken requests added a line.
        QCOMPARE(c->SepetVer2(4).Table().RowCount(), istemci / 2 * tur);
        QCOMPARE(s.S->Db().Read([](standin::Session& x) { return x.Text(QStringLiteral("PRAGMA integrity_check")); }),
                 QStringLiteral("ok"));
    }


    // Every method of the contract answers plausible inputs: with a result, or, where the
    // stand-in cannot give the method's meaning, with a clear error; none hangs or breaks
    // the server.
    void hepsiCevaplar()
    {
        TStandinSunucu s;
        httplib::Client h("127.0.0.1", s.S->Port());
        // A long read timeout so slow methods, such as report generation, finish instead of
        // failing the call.
        h.set_read_timeout(60, 0);
        const std::string yol = "/datasnap/rest/TServerMethods1/";
        auto giris = h.Post((yol + "BuyukGetir").c_str(), "{\"_parameters\":[\"ZELVO-DEMO-3\"]}", "application/json");
        QVERIFY(giris && giris->status == 200);
        // {"result":[<record>]}: the record as it travels.
        const std::string kayit = giris->body.substr(11, giris->body.size() - 13);
        QVERIFY(kayit.rfind("{\"type\":\"baglantiu.TSonucBilgisi\"", 0) == 0);
        const QSet<QString> hataBeklenen{QStringLiteral("MobilStokaraGeri"), QStringLiteral("DosyaIndir"),
                                         QStringLiteral("BelgeIndir"),       QStringLiteral("BelgeIndir2"),
                                         QStringLiteral("SarvolenVer"),      QStringLiteral("MobilSiparisKaydet"),
                                         QStringLiteral("RaporGetir")};  // report number 3 does not exist
        const std::string bugun = std::to_string(standin::DelphiDate(QDate::currentDate()));
        int cevaplanan = 0;
        // Builds one request per contract method from its input parameters alone. Out parameters
        // are skipped because they are never sent.
        for (const dbx::TDBXMethodInfo& m : contract::Methods()) {
            std::string govde = "{\"_parameters\":[";
            bool ilk = true;
            for (const auto& p : m.Params) {
                if (p.Out) continue;
                if (!ilk) govde += ',';
                ilk = false;
                switch (p.Type) {
                case dbx::TDBXDataType::WideString: govde += "\"BALATA\""; break;
                case dbx::TDBXDataType::Int32: govde += "3"; break;
                case dbx::TDBXDataType::Double: govde += bugun; break;
                case dbx::TDBXDataType::Boolean: govde += "false"; break;
                case dbx::TDBXDataType::Callback: govde += "\"cb1\""; break;
                case dbx::TDBXDataType::JsonValue:
                    // A login-record input gets the real record from the login above, and any
                    // other JSON input gets null.
                    govde += p.ClassName && std::string_view(p.ClassName) == "baglantiu.TSonucBilgisi" ? kayit : "null";
                    break;
                // A parameter kind with no sample value fails the test and does not send a
                // malformed body.
                default: QFAIL("an input of an unexpected kind");
                }
            }
            govde += "]}";
            auto r = h.Post((yol + m.Name).c_str(), govde, "application/json");
            QVERIFY2(r, m.Name);
            if (hataBeklenen.contains(QLatin1String(m.Name))) {
                // Methods in the expected set must answer 500 with the error form, and all others
                // 200 with the result form.
                QVERIFY2(r->status == 500 && r->body.rfind("{\"error\":", 0) == 0, m.Name);
            } else {
                QVERIFY2(r->status == 200 && r->body.rfind("{\"result\":[", 0) == 0, (std::string(m.Name) + ": " + r->body.substr(0, 200)).c_str());
                ++cevaplanan;
            }
        }
        // Answered plus refused methods cover the whole contract, so it must list 120 methods, 113
        // of them answered.
        QCOMPARE(cevaplanan, 120 - hataBeklenen.size());
        QCOMPARE(s.S->Db().Read([](standin::Session& x) { return x.Text(QStringLiteral("PRAGMA integrity_check")); }),
                 QStringLiteral("ok"));
        TIstemci c(s);
        // After every method has run, the database is intact and a normal call still answers.
        QCOMPARE(Tablo(c->TeslimVer()).RowCount(), 3);
    }

    void webSitesi()
    {
        TStandinSunucu s;
        httplib::Client web("127.0.0.1", s.S->WebPort());
        auto r = web.Get("/resimgoster.ashx?id=1");
        QVERIFY(r);
        QCOMPARE(r->status, 200);
        QCOMPARE(QString::fromStdString(r->get_header_value("Content-Type")), QStringLiteral("image/jpeg"));
        QImage img;
        QVERIFY(img.loadFromData(QByteArray::fromStdString(r->body), "JPEG"));
        // Picks a stock with a picture whose number is divisible by 5; those are served as PNG,
        // unlike id 1's JPEG.
        const qint64 png = s.S->Db().Read([](standin::Session& x) {
            return x.Int(QStringLiteral("SELECT min(STOKNO) FROM STOK WHERE RESIM = 1 AND STOKNO % 5 = 0"));
        });
        r = web.Get(("/resimgoster.ashx?id=" + std::to_string(png)).c_str());
        QCOMPARE(r->status, 200);
        QCOMPARE(QString::fromStdString(r->get_header_value("Content-Type")), QStringLiteral("image/png"));
        QVERIFY(img.loadFromData(QByteArray::fromStdString(r->body), "PNG"));
        for (const char* yok : {"/resimgoster.ashx?id=3", "/resimgoster.ashx?id=abc", "/resimgoster.ashx", "/yok.html"})
            QCOMPARE(web.Get(yok)->status, 404);
        QCOMPARE(web.Get("/")->status, 200);
        QVERIFY(QString::fromStdString(web.Get("/iletisim.html")->body).contains(QStringLiteral("İletişim")));
        r = web.Get("/formmailgonder.aspx?carino=0&kullanici=%20&id=MAKINE-7");
        QCOMPARE(r->status, 200);
        // The form page echoes the workstation id it was opened with.
        QVERIFY(r->body.find("MAKINE-7") != std::string::npos);
        r = web.Post("/formmailgonder.aspx", "id=MAKINE-7&firma=Deneme+Oto&telefon=0212&yetkili=Ali", "application/x-www-form-urlencoded");
        QCOMPARE(r->status, 200);
        // A post with only the id is refused with 400 and stores nothing, so exactly one mail row
        // exists for this id.
        QCOMPARE(web.Post("/formmailgonder.aspx", "id=MAKINE-7", "application/x-www-form-urlencoded")->status, 400);
        QCOMPARE(s.S->Db().Read([](standin::Session& x) {
                     return x.Int(QStringLiteral("SELECT count(*) FROM MAIL WHERE TUR = 'formmailgonder' AND BILGISAYARID = 'MAKINE-7'"));
                 }),
                 1);
        r = web.Get("/exe/TarvikSetup.exe");
        QCOMPARE(r->status, 200);
        // The setup download is a shell script, checked by its first line.
        QVERIFY(r->body.rfind("#!/bin/sh", 0) == 0);

        // The setup script leaves its marker with its arguments.
        const QString exe = s.Dir.filePath(QStringLiteral("ZelvoSetup.exe"));
        QFile f(exe);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(r->body));
        f.close();
        // Owner execute permission is needed before QProcess can run the written script.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess p;
        p.start(exe, {QStringLiteral("/silent")});
        QVERIFY(p.waitForFinished(10000));
        QFile marker(s.Dir.filePath(QStringLiteral("ZelvoSetup.calisti")));
        QVERIFY(marker.open(QIODevice::ReadOnly));
        // The script writes its arguments into a marker file in the server's directory; "/silent"
        // must come back unchanged.
        QCOMPARE(marker.readAll().trimmed(), QByteArray("/silent"));
    }

    // The faults that shape a body: a given body as the whole answer (labelled gzip where
    // asked), a body that never ends and stops when the client leaves, and an answer that
    // trickles in a byte at a time and still arrives whole.
    void govdeHatalari()
    {
        TStandinSunucu s;
        standin::TFault govde{standin::TFault::Kind::Body};
        govde.Body = std::make_shared<const std::string>(R"({"result":["<b>dosyadan</b>"]})");
        // The method's answer is replaced with the given body, which the client decodes like a
        // normal answer.
        s.S->Server().SetFault("KayanYaziGetir", govde);
        TIstemci c(s);
        QCOMPARE(c->KayanYaziGetir(), QStringLiteral("<b>dosyadan</b>"));

        standin::TFault gz{standin::TFault::Kind::Body};
        gz.Body = std::make_shared<const std::string>("GIF89a\x01\x02");
        gz.Encoding = "gzip";
        s.S->Web().SetFault("/exe/TarvikSetup.exe", gz);
        httplib::Client web("127.0.0.1", s.S->WebPort());
        // The body is not real gzip data, so the client must hand back the raw bytes rather than
        // try to unpack them.
        web.set_decompress(false);
        auto r = web.Get("/exe/TarvikSetup.exe");
        QVERIFY(r);
        QCOMPARE(r->get_header_value("Content-Encoding"), std::string("gzip"));
        // The type follows the body's leading GIF bytes, not the path's file name.
        QCOMPARE(r->get_header_value("Content-Type"), std::string("image/gif"));
        QCOMPARE(r->body, *gz.Body);

        // A page of the test's own is a page, whatever its first bytes.
        standin::TFault sayfa{standin::TFault::Kind::Body};
        sayfa.Body = std::make_shared<const std::string>("<script>alert(1)</script>");
        for (const char* yol : {"/iletisim.html", "/formmailgonder.aspx", "/"}) {
            s.S->Web().SetFault(yol, sayfa);
            r = web.Get(yol);
            QVERIFY(r);
            // HTML pages keep their HTML type whatever the injected body starts with.
            QCOMPARE(r->get_header_value("Content-Type"), std::string("text/html; charset=utf-8"));
            QCOMPARE(r->body, *sayfa.Body);
        }

        s.S->Web().SetFault("/resimgoster.ashx", {standin::TFault::Kind::Endless});
        size_t alinan = 0;
        QByteArray bas;
        auto e = web.Get("/resimgoster.ashx?id=1", [&](const char* p, size_t n) {
            if (bas.isEmpty()) bas = QByteArray(p, qsizetype(std::min<size_t>(n, 3)));
            alinan += n;
            // The receiver stops after 16 MiB (16 × 1,048,576 bytes) by returning false. The
            // server must not hang on a client that has left.
            return alinan < (size_t(16) << 20);
        });
        // A cancelled receive makes Get report failure.
        QVERIFY(!e);  // the receiver left
        QVERIFY(alinan >= (size_t(16) << 20));
        QCOMPARE(bas, QByteArray("\xFF\xD8\xFF"));
        s.S->Web().ClearFaults();
        // After ClearFaults the picture page answers normally again.
        r = web.Get("/resimgoster.ashx?id=1");
        QVERIFY(r);
        QCOMPARE(r->status, 200);

        httplib::Client h("127.0.0.1", s.S->Port());
        const char* yol = "/datasnap/rest/TServerMethods1/KayanYaziGetir";
        // Clears the body replacement set earlier so that duz is the method's real answer.
        s.S->Server().ClearFaults();
        const std::string duz = h.Post(yol, "{\"_parameters\":[]}", "application/json")->body;
        s.S->Server().SetFault("KayanYaziGetir", {standin::TFault::Kind::Trickle, 10});
        QElapsedTimer t;
        t.start();
        auto tr = h.Post(yol, httplib::Headers{}, "{\"_parameters\":[]}", "application/json");
        QVERIFY(tr);
        QCOMPARE(tr->status, 200);
        QCOMPARE(tr->body, duz);
        // With at least 10 ms between bytes, n bytes take at least 10 × (n - 1) ms; for example,
        // 50 bytes take 490 ms or more.
        QVERIFY(t.elapsed() >= qint64(10 * (duz.size() - 1)));
    }

    // Broken requests get the error form and the server keeps serving; a refused call
    // changes nothing.
    void bozukIstekler()
    {
        TStandinSunucu s;
        httplib::Client h("127.0.0.1", s.S->Port());
        const std::string yol = "/datasnap/rest/TServerMethods1/";
        // Every entry must give status 400 or more and a body with "error": truncated JSON, wrong
        // counts and kinds, an unknown method, an unknown record type, and extra values for out
        // parameters.
        const std::pair<std::string, std::string> istekler[] = {
            {"SepetVer2", "{\"_parameters\":["},
            {"SepetVer2", "{\"_parameters\":[]}"},
            {"SepetVer2", "{\"_parameters\":[\"dört\"]}"},
            {"SepetVer2", "{\"_parameters\":[1,2]}"},
            {"YokBoyleMetot", "{\"_parameters\":[]}"},
            {"SepetEkle2", "{\"_parameters\":[{\"type\":\"baglantiu.TYok\",\"id\":1,\"fields\":{}},4,1,\"\",\"\",1,20,10,0,4,0,0,0,0]}"},
            // not a request object, no parameter array, values of the wrong kind
            {"SepetVer2", ""},
            {"SepetVer2", "[4]"},
            {"SepetVer2", "\"4\""},
            {"SepetVer2", "{}"},
            {"SepetVer2", "{\"_parameters\":{\"carino\":4}}"},
            {"SepetVer2", "{\"_parameters\":[4.5]}"},
            {"SepetVer2", "{\"_parameters\":[null]}"},
            {"SepetVer2", "{\"_parameters\":[99999999999]}"},
            {"SepetVer2", std::string("\xff\xfe\x00{\"_par", 10)},
            {"StokAraGetir", "{\"_parameters\":[\"BALATA\",5]}"},
            {"StokAraGetir", "{\"_parameters\":[\"BALATA\",\"kayıt\"]}"},
            {"StokAraGetir", "{\"_parameters\":[null,null]}"},
            {"DSServerModuleCreate", "{\"_parameters\":[[1]]}"},
            // a record whose field has the wrong kind; out parameters are not sent
            {"SepetHepsiniSil", "{\"_parameters\":[{\"type\":\"baglantiu.TSonucBilgisi\",\"id\":1,\"fields\":{\"FCARINO\":4,"
                                "\"FSirano\":4,\"FMusteriTipi\":\"dört\"}}]}"},
            {"ResimVer5", "{\"_parameters\":[1,0]}"},
            {"BannerResimVer", "{\"_parameters\":[0]}"},
        };
        for (const auto& [m, body] : istekler) {
            auto r = h.Post((yol + m).c_str(), body, "application/json");
            QVERIFY(r);
            QVERIFY2(r->status >= 400, m.c_str());
            QVERIFY2(r->body.find("\"error\"") != std::string::npos, r->body.c_str());
        }
        // Bodies over the limit and paths no route takes: the error form as well.
        {
            // A body of 65 MiB of text gets 413, so the body limit lies below that size.
            const std::string buyuk = "{\"_parameters\":[\"" + std::string(size_t(65) << 20, 'A') + "\",null]}";
            auto r = h.Post((yol + "StokAraGetir").c_str(), buyuk, "application/json");
            QVERIFY(r);
            QCOMPARE(r->status, 413);
            QVERIFY(r->body.find("\"error\"") != std::string::npos);
            // A path that no route takes gets 404 in the same JSON error form, even with a quote
            // in it.
            r = h.Get("/yok\"boyle");
            QVERIFY(r);
            QCOMPARE(r->status, 404);
            QVERIFY(r->body.rfind("{\"error\":", 0) == 0);
        }
        // A half-sent request on a socket that then closes.
        {
            httplib::Client half("127.0.0.1", s.S->Port());
            // The client gives up after 1 s on a request that promised 1000 bytes; the server must
            // keep serving afterwards.
            half.set_read_timeout(1, 0);
            httplib::Headers hd{{"Content-Length", "1000"}};
            half.Post((yol + "SepetVer2").c_str(), hd, "{\"_par", "application/json");
        }
        // Dates far outside the calendar still make a document.
        for (const char* govde : {"{\"_parameters\":[6,6,1,3,\"x\",1e308,-1e308]}", "{\"_parameters\":[7,7,1,3,\"x\",-1e308,1e308]}",
                                  "{\"_parameters\":[6,6,1,0,\"x\",NaN,Infinity]}"}) {
            auto r = h.Post((yol + "RaporGetir").c_str(), govde, "application/json");
            QVERIFY(r);
            QCOMPARE(r->status, 200);
        }
        // A method path asked with GET.
        {
            auto r = h.Get((yol + "KayanYaziGetir").c_str());
            QVERIFY(r);
            QCOMPARE(r->status, 404);
            QVERIFY(r->body.rfind("{\"error\":", 0) == 0);
        }
        TIstemci c(s);
        auto b = Giris(c, "ZELVO-DEMO-4");
        // A NaN quantity and an infinite discount are both refused with 0.
        QCOMPARE(c->SepetEkle2(Kopya(b), 4, 1, "", "", std::nan(""), 20, 10, 0, 4, 0, 0, 0, 0), 0);
        QCOMPARE(c->SepetEkle2(Kopya(b), 4, 1, "", "", 1, 20, 10, 0, 4, 0, 0, 0, std::numeric_limits<double>::infinity()), 0);
        const QString uzun(200000, QLatin1Char('A'));
        // A 200,000-character search gives an empty table and not an error.
        QCOMPARE(c->StokAraGetir(uzun, Kopya(b)).Table().RowCount(), 0);
        // None of the refused or broken calls left a basket line behind.
        QCOMPARE(c->SepetVer2(4).Table().RowCount(), 0);
        QCOMPARE(Tablo(c->TeslimVer()).RowCount(), 3);
    }

#ifdef ZELVO_STANDIN_EXE
    // The command: ports, registration, announced version, a log line per request, the
    // fault switch, and a clean end on SIGTERM.
    void komut()
    {
        QTemporaryDir dir;
        const QString govde = dir.filePath(QStringLiteral("govde.json"));
        {
            QFile f(govde);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file holds a complete answer whose text has escaped quotes. The client must
            // receive it unescaped.
            f.write("{\"result\":[\"<img src=\\\"/dev/zero\\\">\"]}");
        }
        QProcess p;
        // Port 0 for both ports lets the command choose free ports. It then prints the ports it
        // chose, which the loop below reads.
        p.start(QStringLiteral(ZELVO_STANDIN_EXE),
                {QStringLiteral("--db"), dir.filePath(QStringLiteral("k.db")), QStringLiteral("--port"), QStringLiteral("0"),
                 QStringLiteral("--web-port"), QStringLiteral("0"), QStringLiteral("--register-workstation"),
                 QStringLiteral("CLI-MAKINE"), QStringLiteral("--user"), QStringLiteral("bayi"), QStringLiteral("--client-version"),
                 QStringLiteral("3"), QStringLiteral("--fault"), QStringLiteral("SepetVer2:error:Deneme hatası"),
                 QStringLiteral("--fault"), QStringLiteral("KayanYaziGetir:body:") + govde});
        QVERIFY(p.waitForStarted());
        QByteArray out;
        QRegularExpressionMatch m;
        // Polls standard output up to 100 times for 200 ms each, about 20 s in all, until the line
        // naming both ports appears.
        for (int i = 0; i < 100 && !m.hasMatch(); ++i) {
            p.waitForReadyRead(200);
            out += p.readAllStandardOutput();
            m = QRegularExpression(QStringLiteral("uygulama sunucusu 127.0.0.1:(\\d+), web sitesi 127.0.0.1:(\\d+)"))
                    .match(QString::fromUtf8(out));
        }
        QVERIFY2(m.hasMatch(), out.constData());
        // Installs the contract before the connection opens; the client below needs it to call
        // methods.
        contract::Install();
        TSQLConnection con;
        con.Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
        con.Params()[QStringLiteral("Port")] = m.captured(1);
        con.Open();
        {
            TServerMethods1Client c(con.DBXConnection(), false);
            std::unique_ptr<TSonucBilgisi> b(c.BuyukGetir(QStringLiteral("CLI-MAKINE")));
            QVERIFY(b->Varmi());
            QCOMPARE(b->ADI(), QStringLiteral("BAYI"));
            // The login reports the version given on the command line.
            QCOMPARE(b->Version(), 3);
            try {
                c.SepetVer2(3);
                QFAIL("the fault did not answer");
            } catch (const Exception& e) {
                // The error fault's text reaches the client as the exception message.
                QCOMPARE(e.Message(), QStringLiteral("Deneme hatası"));
            }
            QCOMPARE(c.KayanYaziGetir(), QStringLiteral("<img src=\"/dev/zero\">"));
        }
        con.Close();
        httplib::Client web("127.0.0.1", m.captured(2).toInt());
        QCOMPARE(web.Get("/")->status, 200);
        ::kill(pid_t(p.processId()), SIGTERM);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        out += p.readAllStandardOutput();
        // One log line per request, naming the path and the status.
        QVERIFY(out.contains("/TServerMethods1/BuyukGetir 200"));
        QVERIFY(out.contains("web GET / 200"));
        // The shutdown message shows the server ended through its own handling of SIGTERM.
        QVERIFY(out.contains("kapaniyor"));

        // Bad switches end with the usage: a value that is no number, a body file that is
        // not there, a fault the web site does not take.
        for (const QStringList& a : {QStringList{QStringLiteral("--port"), QStringLiteral("yok")},
                                     QStringList{QStringLiteral("--fault"), QStringLiteral("KayanYaziGetir:body:") + dir.filePath(QStringLiteral("yok"))},
                                     QStringList{QStringLiteral("--fault"), QStringLiteral("/resimgoster.ashx:trickle:10")}}) {
            QProcess bad;
            bad.start(QStringLiteral(ZELVO_STANDIN_EXE), a);
            QVERIFY(bad.waitForFinished(10000));
            // Each bad switch ends the command with exit code 2.
            QCOMPARE(bad.exitCode(), 2);
        }
    }
#endif
};

// Runs every private slot in declaration order. The moc include supplies the meta-object for the
// Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestStandin)
#include "tst_standin.moc"

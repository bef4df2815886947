// The add-to-basket dialog (amounts, discounts, F4, visibility, unlocking, Enter) and the
// order confirmation dialog against an in-process stand-in server that answers the
// delivery kinds, cargo kinds and cargo companies.
#include "ui/ONAYSIPU.h"
#include "zelvo_hosts.h"
#include "ui/stokayarintiU.h"

#include "platform/data/clientdataset.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/radiogroup.h"
#include "platform/widgets/spinedit.h"
#include "server/baglantiu.h"
#include "server/servercontract.h"
#include "server/utils.h"
#include "server/asyncresimu.h"
#include "tests/platform/gui/recordingpresenter.h"
#include "yardim_test.h"

#include <QRadioButton>
#include "standin/core/standinserver.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

dbx::TDBXTable Tablo(std::initializer_list<std::pair<int, QString>> satirlar)
{
    dbx::TDBXTable t;
    t.AddColumn(QStringLiteral("NO"), dbx::TFieldType::Integer);
    t.AddColumn(QStringLiteral("ADI"), dbx::TFieldType::String);
    for (const auto& [no, adi] : satirlar) {
        const auto r = t.AppendRow();
        t.SetInteger(r, 0, no);
        t.SetString(r, 1, adi);
    }
    return t;
}

// One cargo company row as KargolarVer sends it. The dialog later reports `sirano` in its KN
// field, as tekFirmaSecilir and ayniAdliFirmalardaIlki check. An empty `uyari` leaves the warning
// label blank.
struct Firma {
    int sirano;
    QString adi, uyari;
};

// Turns the company list into a SIRANO/ADI/UYARI table, keeping the list order. The combo shows
// the companies in that order, and ayniAdliFirmalardaIlki depends on it.
dbx::TDBXTable Firmalar(const std::vector<Firma>& l)
{
    dbx::TDBXTable t;
    t.AddColumn(QStringLiteral("SIRANO"), dbx::TFieldType::Integer);
    t.AddColumn(QStringLiteral("ADI"), dbx::TFieldType::String);
    t.AddColumn(QStringLiteral("UYARI"), dbx::TFieldType::String);
    for (const Firma& f : l) {
        const auto r = t.AppendRow();
        t.SetInteger(r, 0, f.sirano);
        t.SetString(r, 1, f.adi);
        t.SetString(r, 2, f.uyari);
    }
    return t;
}

// Sends only a key release, synchronously and with no press before it. The dialog reacts to the
// release: F4 in f4IkiKez, and a recomputation in indirimGorunurlugu.
void TusBirak(QWidget* w, Qt::Key k)
{
    QKeyEvent e(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

class TstStokAyrinti : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void hesapla_data();
    void hesapla();
    void indirimGorunurlugu_data();
    void indirimGorunurlugu();
    void f4IkiKez();
    void f4KilitliFiyataDokunmaz();
    void kilitAcma();
    void enterTamam();
    void webResmiAdresi();
    void ekranGoruntusu();
    void sayiOlmayanGonderilmez_data();
    void sayiOlmayanGonderilmez();

    void onayBaslikVeTurler();
    void tekFirmaSecilir();
    void kontroller();
    void ayniAdliFirmalardaIlki();
    void cokSatirliNot();
    void tabNotaGirmez();
    void baglantiYoksaListelerBos();

private:
    // Registers the three answers the confirmation dialog asks for, then starts the server.
    // KargolarVer picks `kargo1` when the call's `gn` is 7, the number of the first cargo kind,
    // and `kargo2` for any other kind.
    void Sunucu(standin::TStandinServer& srv, std::vector<Firma> kargo1, std::vector<Firma> kargo2);
    std::unique_ptr<TSQLConnection> Baglanti(const standin::TStandinServer& srv);
    // Filled once in initTestCase and passed by pointer to every TONAYSIP. Its user and customer
    // names appear in Label2.
    TSonucBilgisi Kayit;
};

void TstStokAyrinti::initTestCase()
{
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    contract::Install();
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Kayit.SetADI(QStringLiteral("BAYI"));
    Kayit.SetCariAdi(QStringLiteral("ÖZKAN OTO PARÇA"));
}

// Each row gives the unit price, the quantity, the four chained percentages and the VAT rate. The
// expected values are the total discount, the unit price with VAT and the grand total.
void TstStokAyrinti::hesapla_data()
{
    QTest::addColumn<double>("fiyat");
    QTest::addColumn<int>("adet");
    QTest::addColumn<QList<double>>("ind");
    QTest::addColumn<double>("kdv");
    QTest::addColumn<double>("indirim");
    QTest::addColumn<double>("kdvdahil");
    QTest::addColumn<double>("tutar");
    // Traced: 100 × 0.90 × 0.95 = 85.5 net per piece, so 14.5 off per piece and 43.5 for three;
    // 85.5 × 1.20 = 102.6, and 102.6 × 3 = 307.8.
    QTest::newRow("zincir") << 100.0 << 3 << QList<double>{10, 5, 0, 0} << 20.0 << 43.5 << 102.6 << 307.8;
    // With no discount: 12.5 × 1.18 = 14.75 per piece, and 4 pieces make 59.0.
    QTest::newRow("indirimsiz") << 12.5 << 4 << QList<double>{0, 0, 0, 0} << 18.0 << 0.0 << 14.75 << 59.0;
    // A negative percentage is skipped, never a surcharge.
    QTest::newRow("eksi atlanir") << 100.0 << 1 << QList<double>{-10, 10, 0, 0} << 0.0 << 10.0 << 90.0 << 90.0;
    // 200 × 0.9⁴ = 131.22 net, 68.78 off per piece and 137.56 for two. 131.22 × 1.2 = 157.464
    // rounds to 157.46, and the total is that rounded figure doubled, 314.92.
    QTest::newRow("dort indirim") << 200.0 << 2 << QList<double>{10, 10, 10, 10} << 20.0 << 137.560 << 157.46 << 314.92;
    // The discount amount keeps every decimal; the unit price divides the rounded net.
    QTest::newRow("yuvarlanmaz") << 10.0 << 3 << QList<double>{12.3456, 0, 0, 0} << 20.0 << 3.70368 << 10.52 << 31.56;
}

void TstStokAyrinti::hesapla()
{
    QFETCH(double, fiyat);
    QFETCH(int, adet);
    QFETCH(QList<double>, ind);
    QFETCH(double, kdv);
    // The second argument ends up as the id in the picture address, as webResmiAdresi shows; here
    // it does not matter.
    Tstokayarinti d(nullptr, 1);
    // The VAT rate is a plain member, not a box, so setting it triggers nothing.
    d.kdvoran = kdv;
    d.birimfiyat->SetValue(fiyat);
    d.edindirim1->SetValue(ind[0]);
    d.edindirim2->SetValue(ind[1]);
    d.edindirim3->SetValue(ind[2]);
    d.edindirim4->SetValue(ind[3]);
    d.adet->SetValue(adet);
    // Called explicitly, so that the three checked boxes reflect all the values set above.
    d.Hesapla();
    QTEST(d.indtutar->Value(), "indirim");
    QTEST(d.kdvdahiltutar->Value(), "kdvdahil");
    QTEST(d.geneltutar->Value(), "tutar");
    // The quantity box recomputes by itself.
    d.adet->SetValue(adet + 1);
    // Only the quantity changes, so the total must be the rounded VAT-inclusive unit price times
    // the new count. For "zincir" that is 102.6 × 4 = 410.4.
    QCOMPARE(d.geneltutar->Value(), Yuvarla(d.kdvdahiltutar->Value() * (adet + 1)));
    // A quantity of 0 gives the unit price 0 instead of a failed division.
    const auto s = Tstokayarinti::IndirimHesapla(fiyat, 0, ind[0], ind[1], ind[2], ind[3]);
    // A zero quantity must yield a unit price of 0 and finite discount and net figures, for every
    // data row.
    QCOMPARE(s.birim, 0.0);
    QVERIFY(std::isfinite(s.indirim) && std::isfinite(s.net));
}

void TstStokAyrinti::indirimGorunurlugu_data()
{
    QTest::addColumn<QList<double>>("ind");
    QTest::addColumn<bool>("gorunur");
    QTest::newRow("15") << QList<double>{10, 5, 0, 0} << true;
    QTest::newRow("tam 1") << QList<double>{1, 0, 0, 0} << false;
    QTest::newRow("0.5+0.6") << QList<double>{0.5, 0, 0.6, 0} << true;
    QTest::newRow("yok") << QList<double>{0, 0, 0, 0} << false;
}

// Visibility is settled when the dialog is shown, since the discounts are set before show().
void TstStokAyrinti::indirimGorunurlugu()
{
    QFETCH(QList<double>, ind);
    QFETCH(bool, gorunur);
    Tstokayarinti d(nullptr, 1);
    d.kdvoran = 20;
    d.birimfiyat->SetValue(100);
    d.edindirim1->SetValue(ind[0]);
    d.edindirim2->SetValue(ind[1]);
    d.edindirim3->SetValue(ind[2]);
    d.edindirim4->SetValue(ind[3]);
    d.show();
    QCOMPARE(d.indirimoran->isVisible(), gorunur);
    QCOMPARE(d.indtutar->isVisible(), gorunur);
    // Applied anyway: with 1 % the amount is there although hidden.
    if (ind[0] == 1) QCOMPARE(d.indtutar->Value(), 1.0);
    // Later edits do not change the visibility.
    d.edindirim2->SetValue(50);
    // Raising a discount after show() and releasing a key in that box must not flip the visibility
    // decided at show().
    TusBirak(d.edindirim2, Qt::Key_5);
    QCOMPARE(d.indtutar->isVisible(), gorunur);
}

// Two F4 releases turn 144 into 100, which is 144 divided by 1.2 twice at the 20 % rate. The total
// 120 is 100 plus VAT for one piece, so the quantity starts at 1.
void TstStokAyrinti::f4IkiKez()
{
    Tstokayarinti d(nullptr, 1);
    // Unlocks the price. Without it the price box is read-only and F4 leaves it alone, as the next
    // test shows.
    d.KilitAc(true);
    d.kdvoran = 20;
    d.birimfiyat->SetValue(144);
    d.show();
    TusBirak(d.birimfiyat, Qt::Key_F4);
    TusBirak(d.geneltutar, Qt::Key_F4);  // any of the eight boxes
    QCOMPARE(Yuvarla(d.birimfiyat->Value()), 100.0);
    QCOMPARE(d.geneltutar->Value(), 120.0);
}

// By default the price box is read-only, and an F4 release there keeps the 144 unchanged.
void TstStokAyrinti::f4KilitliFiyataDokunmaz()
{
    Tstokayarinti d(nullptr, 1);
    d.birimfiyat->SetValue(144);
    d.show();
    QVERIFY(d.birimfiyat->ReadOnly());
    TusBirak(d.birimfiyat, Qt::Key_F4);
    QCOMPARE(d.birimfiyat->Value(), 144.0);
}

// Checks the default lock and both unlock modes. Both modes make the price and discount boxes
// writable, but only `true` shows GridPanel2. The three result boxes stay read-only in every case.
void TstStokAyrinti::kilitAcma()
{
    Tstokayarinti d(nullptr, 1);
    d.show();
    QVERIFY(d.birimfiyat->ReadOnly());
    QVERIFY(d.edindirim1->ReadOnly());
    QVERIFY(!d.GridPanel2->isVisible());
    d.KilitAc(false);  // campaign list: writable, panel stays hidden
    QVERIFY(!d.birimfiyat->ReadOnly());
    QVERIFY(!d.edindirim4->ReadOnly());
    QVERIFY(!d.GridPanel2->isVisible());
    d.KilitAc(true);
    QVERIFY(d.GridPanel2->isVisible());
    for (CurrencyEdit* e : {d.indtutar, d.kdvdahiltutar, d.geneltutar}) QVERIFY(e->ReadOnly());
}

// Enter in the quantity box accepts the dialog, while ParcaliTus2 rejects it. ParcaliTus1 is the
// accepting button the other tests click.
void TstStokAyrinti::enterTamam()
{
    Tstokayarinti d(nullptr, 1);
    d.show();
    QTest::keyClick(d.birimfiyat, Qt::Key_Return);
    QVERIFY(d.isVisible());  // Enter in the price box does nothing
    QTest::keyClick(d.adet, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    Tstokayarinti v(nullptr, 1);
    v.show();
    QTest::mouseClick(v.ParcaliTus2, Qt::LeftButton);
    QCOMPARE(v.result(), int(QDialog::Rejected));
}

// The picture address is built from the web host and the id given to the constructor. Once shown,
// the asynchronous picture uses that address and sits exactly over Image1.
void TstStokAyrinti::webResmiAdresi()
{
    Tstokayarinti d(nullptr, 4711);
    QCOMPARE(Tstokayarinti::ResimAdresi(4711),
             QStringLiteral("http://") + QStringLiteral(ZELVO_WEB_HOST) + QStringLiteral("/resimgoster.ashx?id=4711"));
    d.show();
    QCOMPARE(d.AsyncResim1->Url(), Tstokayarinti::ResimAdresi(4711));
    QCOMPARE(d.AsyncResim1->geometry(), d.Image1->geometry());
}

// Fills the dialog with a realistic item and saves a screenshot to the artifact directory. Only
// the save itself is asserted.
void TstStokAyrinti::ekranGoruntusu()
{
    Tstokayarinti d(nullptr, 1);
    d.barkod->setText(QStringLiteral("8680001000019"));
    d.adi->setText(QStringLiteral("ÖN FREN BALATASI"));
    d.finishkod->setText(QStringLiteral("FB-1001"));
    d.marka->setText(QStringLiteral("RENAULT"));
    d.model->setText(QStringLiteral("CLIO IV"));
    d.indirimoran->setText(QStringLiteral("İndirim: %10+5"));
    d.kdvoran = 20;
    d.birimfiyat->SetValue(100);
    d.edindirim1->SetValue(10);
    d.edindirim2->SetValue(5);
    d.adet->SetValue(3);
    d.KilitAc(true);
    d.show();
    QVERIFY(d.grab().save(ArtifactDir() + QStringLiteral("/sepete_ekle.png")));
}

// ---- a price or a discount that is no number

namespace {

using FT = dbx::TFieldType;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSonsuz = std::numeric_limits<double>::infinity();

// One catalogue row (stock 1) as the search sends it; `alan` (FIYAT or IND1..IND4) holds
// `deger` when it is given.
dbx::TDBXTable StokSatiri(const QString& alan = QString(), double deger = 0)
{
    // The column names and types must match what the dialog reads from a search row; a missing
    // column would make IndexOf fail for it.
    dbx::TDBXTable t;
    const auto kol = [&](const char* n, FT tip) { return t.AddColumn(QString::fromLatin1(n), tip); };
    for (const char* n : {"BARKOD", "ADI", "MARKA", "MODEL", "FINISHKOD", "OEM1", "DEPO2", "INDIRIMYAZI"}) kol(n, FT::String);
    for (const char* n : {"STOK_STOKNO", "DURUM", "RESIM", "K", "Y"}) kol(n, FT::Integer);
    for (const char* n : {"KDV", "FIYAT", "IND1", "IND2", "IND3", "IND4", "LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL",
                          "ESKIFIYAT"})
        kol(n, FT::Float);
    const auto r = t.AppendRow();
    const auto set = [&](const char* n, const QVariant& v) { t.SetValue(r, t.IndexOf(QString::fromLatin1(n)), v); };
    set("BARKOD", QStringLiteral("8680001"));
    set("ADI", QStringLiteral("ÖN FREN BALATASI"));
    set("INDIRIMYAZI", QStringLiteral("10"));
    set("STOK_STOKNO", 1);
    set("K", 0);
    set("KDV", 20.0);
    set("FIYAT", 100.0);
    set("IND1", 10.0);
    // Only IND1 carries a discount by default, so the default row is 100 with 10 % off.
    for (const char* n : {"IND2", "IND3", "IND4"}) set(n, 0.0);
    for (const char* n : {"LISTEFIYAT1", "NETFIYAT", "KDVDAHIL", "ESKIFIYAT"}) set(n, 100.0);
    set("KAMPFIYAT", 0.0);
    // Applied after all defaults, so the one chosen field overrides its default value.
    if (!alan.isEmpty()) t.SetValue(r, t.IndexOf(alan), deger);
    return t;
}

// The basket: empty, or one line of stock 1 whose `alan` (BIRIMFIYAT or
// INDIRIMORANI1..4) holds `deger`.
dbx::TDBXTable Sepet(const QString& alan = QString(), double deger = 0)
{
    // Same column layout as the basket the client expects, with the price and the four discount
    // rates per line.
    dbx::TDBXTable t;
    const auto kol = [&](const char* n, FT tip) { return t.AddColumn(QString::fromLatin1(n), tip); };
    for (const char* n : {"SIRANO", "SEC", "STOKNO"}) kol(n, FT::Integer);
    for (const char* n : {"BARKOD", "STOKADI"}) kol(n, FT::String);
    for (const char* n : {"MIKTAR", "KDV", "BIRIMFIYAT", "TUTAR", "INDIRIMTUTAR", "VERGITUTARI", "NETTUTAR", "INDIRIMORANI1",
                          "INDIRIMORANI2", "INDIRIMORANI3", "INDIRIMORANI4"})
        kol(n, FT::Float);
    // With no field named, the basket is empty but still has its columns.
    if (alan.isEmpty()) return t;
    const auto r = t.AppendRow();
    const auto set = [&](const char* n, const QVariant& v) { t.SetValue(r, t.IndexOf(QString::fromLatin1(n)), v); };
    set("SIRANO", 41);
    set("SEC", 1);
    set("STOKNO", 1);
    set("BARKOD", QStringLiteral("8680001"));
    set("STOKADI", QStringLiteral("ÖN FREN BALATASI"));
    set("MIKTAR", 2.0);
    set("KDV", 20.0);
    set("BIRIMFIYAT", 100.0);
    for (const char* n : {"TUTAR", "NETTUTAR"}) set(n, 200.0);
    for (const char* n : {"INDIRIMTUTAR", "VERGITUTARI", "INDIRIMORANI1", "INDIRIMORANI2", "INDIRIMORANI3", "INDIRIMORANI4"})
        set(n, 0.0);
    // The chosen field overrides its default, for example BIRIMFIYAT 100 replaced by NaN.
    t.SetValue(r, t.IndexOf(alan), deger);
    return t;
}

}  // namespace

// With `sepette` false, the bad value sits in the search row and the basket is empty. With it
// true, the search row is clean and the basket line for stock 1 holds the bad value, so the dialog
// edits that line.
void TstStokAyrinti::sayiOlmayanGonderilmez_data()
{
    QTest::addColumn<bool>("sepette");  // the item is a basket line: the dialog changes it
    QTest::addColumn<QString>("alan");
    QTest::addColumn<double>("deger");
    QTest::addColumn<QString>("kutu");  // the dialog's box that shows it
    QTest::addColumn<QString>("yazi");  // what that box shows
    QTest::addColumn<QString>("mesaj");
    const QString fiyat = QStringLiteral("Fiyat geçerli bir sayı değil !");
    const QString indirim = QStringLiteral("İndirim oranı geçerli bir sayı değil !");
    QTest::newRow("fiyat NaN") << false << "FIYAT" << kNaN << "birimfiyat" << "NAN" << fiyat;
    QTest::newRow("fiyat sonsuz") << false << "FIYAT" << kSonsuz << "birimfiyat" << "INF" << fiyat;
    QTest::newRow("indirim NaN") << false << "IND2" << kNaN << "edindirim2" << "NAN" << indirim;
    QTest::newRow("indirim eksi sonsuz") << false << "IND4" << -kSonsuz << "edindirim4" << "-INF" << indirim;
    QTest::newRow("sepet satırı, fiyat NaN") << true << "BIRIMFIYAT" << kNaN << "birimfiyat" << "NAN" << fiyat;
    QTest::newRow("sepet satırı, indirim sonsuz") << true << "INDIRIMORANI1" << kSonsuz << "edindirim1" << "INF" << indirim;
}

void TstStokAyrinti::sayiOlmayanGonderilmez()
{
    // A search row or basket line whose price or discount is no number: the dialog shows
    // it as such, never as 0,00; OK (the button or Enter) says that it is not valid and
    // sends nothing; where the box may be typed into, the typed value goes.
    QFETCH(bool, sepette);
    QFETCH(QString, alan);
    QFETCH(double, deger);
    QFETCH(QString, kutu);
    QFETCH(QString, yazi);
    QFETCH(QString, mesaj);
    // A fresh server for each data row, so the call counts in `gonderilen` start at zero.
    standin::TStandinServer srv;
    srv.Handle("StokAraGetir", [&](standin::TCall& c) { c.ResultTable(sepette ? StokSatiri() : StokSatiri(alan, deger)); });
    srv.Handle("SepetVer2", [&](standin::TCall& c) { c.ResultTable(sepette ? Sepet(alan, deger) : Sepet()); });
    // Adding and updating always succeed, so any missing call comes from the dialog refusing to
    // send.
    srv.Handle("SepetEkle2", [](standin::TCall& c) { c.ResultInt(1); });
    srv.Handle("SepetGuncelle2", [](standin::TCall& c) { c.ResultInt(1); });
    srv.Start();
    gui::TRecordingPresenter kutular;
    std::unique_ptr<TForm1> f(BayiPenceresi(srv.Port()));
    f->araedit->setText(QStringLiteral("BALATA"));
    f->SpeedButton2Click();
    // Waits until the search has finished and every background job has ended before reading the
    // grid.
    QTRY_VERIFY_WITH_TIMEOUT(f->araedit->isEnabled() && GorevlerBitti(), 20000);
    QCOMPARE(f->cxGrid1->RecordCountInView(), 1);
    // Counts both adding and updating, because whether a line is new or already in the basket
    // decides which of the two the client sends.
    const auto gonderilen = [&] { return srv.CallCount("SepetEkle2") + srv.CallCount("SepetGuncelle2"); };

    // Customer type 3 keeps the boxes locked and type 1 unlocks them, as the comment says; only
    // the writable pass can type over the bad value.
    for (const int tip : {3, 1}) {  // the price locked, then writable
        f->sbilgi->SetMusteriTipi(tip);
        QString gorunen, tutar;
        bool acikKaldi = false;
        QStringList mesajlar;
        // Replaces the modal run so the dialog is driven inline. Any other dialog is rejected at
        // once.
        f->ModalGoster = [&](QDialog* d) {
            auto* s = qobject_cast<Tstokayarinti*>(d);
            if (!s) return int(QDialog::Rejected);
            s->show();
            gorunen = s->findChild<CurrencyEdit*>(kutu)->text();
            tutar = s->geneltutar->text();
            // OK by the button and then by Enter: each must raise the same message, which is why
            // two are expected below.
            QTest::mouseClick(s->ParcaliTus1, Qt::LeftButton);
            QTest::keyClick(s->adet, Qt::Key_Return);
            // Still open and not yet accepted or rejected after both attempts.
            acikKaldi = s->isVisible() && s->result() == 0;
            mesajlar = kutular.Texts();
            // In the locked pass the result is still 0, so the window treats the dialog as not
            // accepted and sends nothing.
            if (tip == 3) return s->result();
            // Typed over, the value is a number again and goes.
            CurrencyEdit* e = s->findChild<CurrencyEdit*>(kutu);
            // Selecting all and typing "5" replaces the bad text, so the box holds 5 and OK can
            // accept.
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("5"));
            QTest::mouseClick(s->ParcaliTus1, Qt::LeftButton);
            return s->result();
        };
        kutular.Clear();
        f->cxGrid1->SetFocusedRowIndex(0);
        // The double click on the focused row is what opens the dialog through ModalGoster.
        f->cxGrid1DBTableView1DblClick();
        QCOMPARE(gorunen, yazi);
        QVERIFY2(tutar != QStringLiteral("0,00"), qPrintable(tutar));
        QVERIFY(acikKaldi);
        QCOMPARE(mesajlar, (QStringList{mesaj, mesaj}));
        if (tip == 3) {
            QCOMPARE(gonderilen(), 0);
            continue;
        }
        QCOMPARE(gonderilen(), 1);
        const auto cagri = srv.CallsOf(sepette ? "SepetGuncelle2" : "SepetEkle2");
        // The position in the call of the value taken from that box: price 7, first discount 8,
        // second 11, and 13 for the fourth, the only other box in the data.
        const int yer = kutu == QLatin1String("birimfiyat") ? 7 : kutu == QLatin1String("edindirim1") ? 8
                      : kutu == QLatin1String("edindirim2") ? 11 : 13;
        QCOMPARE(cagri[0].Params[yer].Value.toDouble(), 5.0);
    }
}

// ---- order confirmation

void TstStokAyrinti::Sunucu(standin::TStandinServer& srv, std::vector<Firma> kargo1, std::vector<Firma> kargo2)
{
    // Three delivery kinds with numbers 1, 2 and 3.
    srv.Handle("TeslimVer", [](standin::TCall& c) {
        c.ResultTable(Tablo({{1, QStringLiteral("Gel Al")}, {2, QStringLiteral("Kargo ile")}, {3, QStringLiteral("Servis")}}));
    });
    // Cargo kind 7 leads to `kargo1` and kind 8 to `kargo2` in the KargolarVer answer below.
    srv.Handle("KargoVer", [](standin::TCall& c) {
        c.ResultTable(Tablo({{7, QStringLiteral("Anlaşmalı Kargo")}, {8, QStringLiteral("Ambar")}}));
    });
    srv.Handle("KargolarVer", [kargo1, kargo2](standin::TCall& c) {
        c.ResultTable(Firmalar(c.Int("gn") == 7 ? kargo1 : kargo2));
    });
    srv.Start();
}

std::unique_ptr<TSQLConnection> TstStokAyrinti::Baglanti(const standin::TStandinServer& srv)
{
    auto con = std::make_unique<TSQLConnection>();
    con->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    con->Params()[QStringLiteral("Port")] = QString::number(srv.Port());
    return con;
}

void TstStokAyrinti::onayBaslikVeTurler()
{
    standin::TStandinServer srv;
    Sunucu(srv, {{1, QStringLiteral("ARAS"), QStringLiteral("Cuma günü yok")}, {2, QStringLiteral("MNG"), QString()}},
           {{5, QStringLiteral("KAYA AMBARI"), QStringLiteral("Sadece İzmir")}});
    auto con = Baglanti(srv);
    // The arguments are the connection, the warning shown in Label3, the user record, and the
    // amount text shown in Label2.
    TONAYSIP d(nullptr, con.get(), QStringLiteral("Vadesi geçmiş borcunuz var"), &Kayit, QStringLiteral("1.234,50"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Sipariş Onay"));
    QCOMPARE(d.Label2->text(), QStringLiteral("Kullanıcı: BAYI\nCari     : ÖZKAN OTO PARÇA\nTutar    : 1.234,50"));
    QVERIFY(QFontInfo(d.Label2->font()).fixedPitch() || d.Label2->font().family() == QStringLiteral("Courier New"));
    QCOMPARE(d.Label3->text(), QStringLiteral("Vadesi geçmiş borcunuz var"));
    QCOMPARE(d.teslimbox->Count(), 3);
    // The dialog preselects the second delivery kind, whose number is 2.
    QCOMPARE(d.teslimbox->ItemIndex(), 1);  // the second kind
    QCOMPARE(d.teslimbox->ItemNumber(1), 2);
    QCOMPARE(d.boxkargo->Count(), 2);
    QCOMPARE(d.boxkargo->ItemIndex(), -1);
    QCOMPARE(d.kargocombo->count(), 0);
    // The lists have been fetched, yet the connection is closed again after construction.
    QVERIFY(!con->Connected());
    // Two companies: nothing chosen, the blank first.
    d.show();
    // Choosing cargo kind 7 fills the combo with a blank entry plus the two companies, and leaves
    // the blank selected.
    QTest::mouseClick(d.boxkargo->Button(0), Qt::LeftButton);
    QCOMPARE(d.kargocombo->count(), 3);
    QCOMPARE(d.kargocombo->itemText(0), QStringLiteral(" "));
    QCOMPARE(d.kargocombo->currentIndex(), 0);
    QCOMPARE(d.uyarikargo->text(), QString());
    d.kargocombo->setCurrentIndex(1);
    // setCurrentIndex alone does not emit `activated`, which Qt raises only on user choice; the
    // dialog updates the warning on that signal.
    emit d.kargocombo->activated(1);
    QCOMPARE(d.uyarikargo->text(), QStringLiteral("Cuma günü yok"));
    // Another cargo kind clears the warning and refills the list.
    d.boxkargo->SetItemIndex(1);
    QCOMPARE(d.kargocombo->count(), 2);
    QCOMPARE(d.kargocombo->currentIndex(), 1);
    QCOMPARE(d.uyarikargo->text(), QStringLiteral("Sadece İzmir"));
}

void TstStokAyrinti::tekFirmaSecilir()
{
    standin::TStandinServer srv;
    Sunucu(srv, {{3, QStringLiteral("YURTİÇİ"), QStringLiteral("Hafta sonu teslim yok")}}, {});
    auto con = Baglanti(srv);
    TONAYSIP d(nullptr, con.get(), QString(), &Kayit, QStringLiteral("10,00"));
    QCOMPARE(d.Label3->text(), QString());
    d.show();
    // With a single company it is chosen and its warning shown without any pick by the user.
    d.boxkargo->SetItemIndex(0);
    QCOMPARE(d.kargocombo->currentText(), QStringLiteral("YURTİÇİ"));
    QCOMPARE(d.uyarikargo->text(), QStringLiteral("Hafta sonu teslim yok"));
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // td, kt and KN hold the numbers from the tables, not the list positions: delivery 2, cargo
    // kind 7, company 3.
    QCOMPARE(d.td, 2);
    QCOMPARE(d.kt, 7);
    QCOMPARE(d.KN, 3);
}

void TstStokAyrinti::kontroller()
{
    standin::TStandinServer srv;
    Sunucu(srv, {{1, QStringLiteral("ARAS"), QString()}, {2, QStringLiteral("MNG"), QString()}}, {});
    auto con = Baglanti(srv);
    gui::TRecordingPresenter kayit;
    TONAYSIP d(nullptr, con.get(), QString(), &Kayit, QStringLiteral("10,00"));
    d.show();
    // Clears the preselected delivery kind, so the first OK fails on the delivery check.
    d.teslimbox->SetItemIndex(-1);
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    d.teslimbox->SetItemIndex(0);
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    d.boxkargo->SetItemIndex(0);
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    // One warning per failed OK, in the order delivery, cargo kind, company.
    QCOMPARE(kayit.Texts(), (QStringList{QStringLiteral("Lütfen Teslim Durumu Seçiniz !"),
                                          QStringLiteral("Lütfen Kargo Türünü Seçiniz !"),
                                          QStringLiteral("Lütfen Kargo  Seçiniz !")}));
    for (const auto& e : kayit.Entries()) QCOMPARE(e.Box.Title, QStringLiteral("Uyarı"));
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), 0);
    // Enter and Esc do not close it.
    QTest::keyClick(&d, Qt::Key_Escape);
    QTest::keyClick(&d, Qt::Key_Return);
    QVERIFY(d.isVisible());
    // Index 2 is MNG, because the blank takes index 0, so KN becomes 2. td is 1 because delivery
    // index 0 is "Gel Al", number 1.
    d.kargocombo->setCurrentIndex(2);
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.td, 1);
    QCOMPARE(d.KN, 2);
}

void TstStokAyrinti::ayniAdliFirmalardaIlki()
{
    standin::TStandinServer srv;
    Sunucu(srv, {{11, QStringLiteral("ARAS"), QStringLiteral("ilk")}, {12, QStringLiteral("ARAS"), QStringLiteral("ikinci")},
                 {13, QStringLiteral("MNG"), QString()}},
           {});
    auto con = Baglanti(srv);
    TONAYSIP d(nullptr, con.get(), QString(), &Kayit, QStringLiteral("10,00"));
    d.show();
    d.boxkargo->SetItemIndex(0);
    // Although the second ARAS (number 12) is selected, both the warning and KN come from the
    // first row with that name, number 11.
    d.kargocombo->setCurrentIndex(2);  // the second "ARAS"
    emit d.kargocombo->activated(2);
    QCOMPARE(d.uyarikargo->text(), QStringLiteral("ilk"));
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    QCOMPARE(d.KN, 11);
}

void TstStokAyrinti::cokSatirliNot()
{
    standin::TStandinServer srv;
    Sunucu(srv, {{1, QStringLiteral("ARAS"), QString()}}, {});
    auto con = Baglanti(srv);
    TONAYSIP d(nullptr, con.get(), QString(), &Kayit, QStringLiteral("10,00"));
    d.show();
    d.aciklamagir->setFocus();
    QTest::keyClicks(d.aciklamagir, QStringLiteral("Acil"));
    // Return inside the note inserts a line break instead of accepting the dialog.
    QTest::keyClick(d.aciklamagir, Qt::Key_Return);
    d.aciklamagir->insertPlainText(QStringLiteral("öğlene kadar"));
    QVERIFY(d.isVisible());  // Enter in the note is a line break
    QCOMPARE(d.aciklamagir->toPlainText(), QStringLiteral("Acil\nöğlene kadar"));
    d.boxkargo->SetItemIndex(0);
    // Saves a screenshot of the filled dialog; only the save is checked.
    QVERIFY(d.grab().save(ArtifactDir() + QStringLiteral("/siparis_onay.png")));
}

// Tab and Shift+Tab walk the dialog's controls from the first one, top left to bottom
// right, through the note to the buttons and round again: the note takes no tab
// character, neither going forward nor back.
void TstStokAyrinti::tabNotaGirmez()
{
    standin::TStandinServer srv;
    Sunucu(srv, {{1, QStringLiteral("ARAS"), QString()}, {2, QStringLiteral("MNG"), QString()}}, {});
    auto con = Baglanti(srv);
    TONAYSIP d(nullptr, con.get(), QString(), &Kayit, QStringLiteral("10,00"));
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Names the focused widget as parent/object. This relies on the focused widget having a
    // parent.
    const auto ad = [] {
        QWidget* w = QApplication::focusWidget();
        return w ? w->parentWidget()->objectName() + QLatin1Char('/') + w->objectName() : QString();
    };
    QStringList yol;
    // Seven steps cover the six stops and the wrap back to the first one.
    for (int i = 0; i < 7; ++i) {
        yol << ad();
        // Typing in the note each time it has focus shows whether the following Tab was taken as a
        // character.
        if (QApplication::focusWidget() == d.aciklamagir) QTest::keyClicks(d.aciklamagir, QStringLiteral("Acil"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(yol, (QStringList{"teslimbox/item0", "boxkargo/item0", "GroupBox1/kargocombo", "GroupBox2/aciklamagir",
                               "TONAYSIP/Button1", "TONAYSIP/Button2", "teslimbox/item0"}));
    d.aciklamagir->setFocus();
    // Shift+Tab from the note goes back to the combo and not into the text.
    QTest::keyClick(d.aciklamagir, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(ad(), QStringLiteral("GroupBox1/kargocombo"));
    QTest::keyClick(d.kargocombo, Qt::Key_Tab);
    // Tab from the note moves on to Button1, and the note still holds only "Acil".
    QTest::keyClick(d.aciklamagir, Qt::Key_Tab);
    QCOMPARE(ad(), QStringLiteral("TONAYSIP/Button1"));
    QCOMPARE(d.aciklamagir->toPlainText(), QStringLiteral("Acil"));
    QVERIFY(d.isVisible());
}

void TstStokAyrinti::baglantiYoksaListelerBos()
{
    auto con = std::make_unique<TSQLConnection>();
    con->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    // Port 1 is assumed to have no listener, so every list request fails.
    con->Params()[QStringLiteral("Port")] = QStringLiteral("1");  // nothing listens
    gui::TRecordingPresenter kayit;
    TONAYSIP d(nullptr, con.get(), QString(), &Kayit, QStringLiteral("10,00"));
    QCOMPARE(d.teslimbox->Count(), 0);
    QCOMPARE(d.boxkargo->Count(), 0);
    // The constructor reports the failed connection and leaves both lists empty.
    QVERIFY(kayit.Texts().contains(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")));
    kayit.Clear();
    d.show();
    QTest::mouseClick(d.Button1, Qt::LeftButton);
    // With no delivery kinds loaded, OK stops at the first check and shows only that warning.
    QCOMPARE(kayit.Texts(), QStringList{QStringLiteral("Lütfen Teslim Durumu Seçiniz !")});
}

// Creates the application and runs the slots in declaration order; initTestCase sets the locale
// and the user record for all of them.
QTEST_MAIN(TstStokAyrinti)
#include "tst_stokayarinti.moc"

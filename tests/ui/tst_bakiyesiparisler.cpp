// The order balances form (columns, totals, footer, column widths, the three changes and
// their dialogs) and its two openers of the main window, against an in-process stand-in
// on an ephemeral port whose balance list is canned per test.
#include "ui/Unit1.h"
#include "ui/bakiyedegistiru.h"
#include "ui/bakiyesiparisleru.h"
#include "ui/fiyatdegistiru.h"

#include "../standin/standinsunucu.h"
#include "yardim_test.h"

#include "platform/data/clientdataset.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/spinedit.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/utils.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using standin::TCall;
using FT = dbx::TFieldType;

namespace {

// Exercises the Tbakiyesiparisler order-balance form and the main window TForm1 that opens it,
// against an in-process server that initTestCase starts once for the whole run. Most tests build a
// form with Form(), can a balance list for BakiyelerVer2 through Yukle (rows built by Bakiyeler
// from Satir values), then drive the form directly or through its actions B1, B2 and F1.
// Afterwards they inspect the calls the server recorded and the message boxes Kutular recorded.
// init gives each test a fresh connection, login record and box recorder, and cans the
// order-footer answer; cleanup removes the canned answers and faults of the five server methods.
// Tests that reach a dialog replace ModalGoster so the dialog is filled in and accepted or
// rejected without a modal loop.
struct Satir {
    // Every field is a QVariant, so a test can put an empty or text value where the form expects a
    // number.
    QVariant tutar = 100.0, indirim = 10.0;
    // These come back as the parameters of the change calls: stokno 7, sirano 41 and stokharno 501
    // as parameters 1 to 3. idno is the order number the footer call asks for, e.g. 901 gives
    // "Hazırlanıyor 901".
    QVariant stokharno = 501, sirano = 41, stokno = 7, idno = 900;
    // miktar 12.5 and kalan 4.0 are the quantity and balance that a delete sends. teslim 8.5 is
    // shown in the balance dialog. fiyat 80 is BIRIMFIYAT, the price dialog's starting value.
    QVariant miktar = 12.5, kalan = 4.0, teslim = 8.5, fiyat = 80.0;
    QString barkod = QStringLiteral("8680001");
};

// A balance list as the server's table result carries it (the fields the form reads).
dbx::TDBXTable Bakiyeler(const std::vector<Satir>& satirlar, bool metinSayilar = false)
{
    // Columns are added in the order the form's field list reads them. Each row then fills every
    // column, so a column missing here would appear empty in the grid.
    dbx::TDBXTable t;
    const auto kol = [&](const char* n, FT tip) { t.AddColumn(QString::fromLatin1(n), tip); };
    // With metinSayilar the id columns are strings, so a row can hold "abc" where a number
    // belongs.
    const FT sayi = metinSayilar ? FT::String : FT::Integer;
    kol("VERILISTARIHI", FT::DateTime);
    kol("SIRANO", sayi);
    kol("IDNO", sayi);
    kol("STOKHAR_NO", sayi);
    kol("STOK_STOKNO", sayi);
    kol("BARKOD", FT::String);
    kol("FINISHKOD", FT::String);
    kol("STOKADI", FT::String);
    kol("ACIKLAMA", FT::String);
    kol("MARKA", FT::String);
    kol("MODEL", FT::String);
    for (const char* n : {"MIKTAR", "BIRIMFIYAT", "ILKFIYAT", "TUTAR", "INDIRIMORANI1", "INDIRIMTUTAR", "NETBIRIMFIYAT",
                          "KDV", "VERGITUTARI", "NETTUTAR", "TESLIMEDILEN", "KALAN"})
        kol(n, FT::Float);
    kol("INDIRIMYAZI", FT::String);
    kol("ELDEKI", FT::String);
    kol("DURUM", FT::Integer);
    kol("ALINANSIPARIS", FT::Float);
    kol("VERILENSIPARIS", FT::Float);
    // Apart from the Satir fields, every row carries the same fixed values. INDIRIMORANI1 15 is
    // the discount the price dialog opens with, and ELDEKI "37" is what the balance dialog shows
    // as on hand.
    for (const Satir& s : satirlar) {
        const auto r = t.AppendRow();
        auto set = [&](const char* n, const QVariant& v) { t.SetValue(r, t.IndexOf(QString::fromLatin1(n)), v); };
        set("VERILISTARIHI", 46000.0);
        set("SIRANO", s.sirano);
        set("IDNO", s.idno);
        set("STOKHAR_NO", s.stokharno);
        set("STOK_STOKNO", s.stokno);
        set("BARKOD", s.barkod);
        set("FINISHKOD", QStringLiteral("FN-1"));
        set("STOKADI", QStringLiteral("FREN BALATASI"));
        set("ACIKLAMA", QStringLiteral("ÖN FREN BALATASI"));
        set("MARKA", QStringLiteral("RENAULT"));
        set("MODEL", QStringLiteral("CLIO"));
        set("MIKTAR", s.miktar);
        set("BIRIMFIYAT", s.fiyat);
        set("ILKFIYAT", 90.0);
        set("TUTAR", s.tutar);
        set("INDIRIMORANI1", 15.0);
        set("INDIRIMTUTAR", s.indirim);
        set("NETBIRIMFIYAT", 68.0);
        set("KDV", 20.0);
        set("VERGITUTARI", 18.0);
        set("NETTUTAR", 90.0);
        set("TESLIMEDILEN", s.teslim);
        set("KALAN", s.kalan);
        set("INDIRIMYAZI", QStringLiteral("15"));
        set("ELDEKI", QStringLiteral("37"));
        set("DURUM", 1);
        set("ALINANSIPARIS", 3.0);
        set("VERILENSIPARIS", 2.0);
    }
    return t;
}

// Reduces a recorded box to "type:title:button kinds,...:kind of the focused button". For example,
// "3:Soru:0,1,:1" is a type-3 box titled Soru with buttons of kinds 0 and 1 and focus on the
// kind-1 button. The last part is empty when no button has focus.
QString Kutu(const gui::TRecordingPresenter::TEntry& e)
{
    QString t = QString::number(int(e.Box.Type)) + QLatin1Char(':') + e.Box.Title + QLatin1Char(':');
    for (const auto& b : e.Box.Buttons) t += QString::number(int(b.Kind)) + QLatin1Char(',');
    t += QLatin1Char(':');
    if (e.Box.FocusIndex >= 0) t += QString::number(int(e.Box.Buttons[size_t(e.Box.FocusIndex)].Kind));
    return t;
}

}  // namespace

class TstBakiyeSiparisler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void kolonTablosu();
    void toplamlar_data();
    void toplamlar();
    void odaktakiSatirinAltBilgisi();
    void mesajlarTabAlmaz();
    void kolonAyarla_data();
    void kolonAyarla();
    void yenidenYuklenenSatirlaraSigar();
    void goster();
    void excelVeKapat();

    void bakiyeSil();
    void bakiyeDegistir();
    void bakiyeDegistirDiyalogu_data();
    void bakiyeDegistirDiyalogu();
    void fiyatDegistir();
    void fiyatEksiOlmaz_data();
    void fiyatEksiOlmaz();
    void degisiklikSonucu_data();
    void degisiklikSonucu();
    void fiyatHesapla_data();
    void fiyatHesapla();
    void bozukSatirHicbirSeyGondermez_data();
    void bozukSatirHicbirSeyGondermez();
    void sunucuHatasiListeyiKorur();
    void sunucudaKayitliDegisiklik();

    void acanlar_data();
    void acanlar();
    void sekmeHerGosterimdeYeniForm();
    void ekranGoruntuleri();

private:
    // The test server's own object, where answers and faults are canned and calls are counted.
    standin::TStandinServer& S() { return Srv->S->Server(); }
    std::unique_ptr<Tbakiyesiparisler> Form(int tip = 1);
    void Yukle(Tbakiyesiparisler* f, const std::vector<Satir>& satirlar);

    // Created once for the run; Con, Bilgi and Kutular are rebuilt in init for every test.
    TStandinSunucu* Srv = nullptr;
    std::unique_ptr<TSQLConnection> Con;
    std::unique_ptr<TSonucBilgisi> Bilgi;
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
};

void TstBakiyeSiparisler::initTestCase()
{
    // With no pause between connection attempts, the refused-connection and error cases finish
    // quickly.
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    // Turkish number formatting is what the expected label texts assume: comma decimals and dot
    // thousands, e.g. "1.234,50".
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Srv = new TStandinSunucu();
}

void TstBakiyeSiparisler::cleanupTestCase()
{
    delete Srv;
}

void TstBakiyeSiparisler::init()
{
    // Made before the form so that every box the form raises is recorded and answered from the
    // queue that Answer fills.
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    Con = std::make_unique<TSQLConnection>();
    // Points the test's connection at the in-process server's port.
    Con->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    Con->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    // Rebuilt for every test, since acanlar and sekmeHerGosterimdeYeniForm move it into the main
    // window. CARINO 12 is the first parameter of every BakiyelerVer2 call and appears in the
    // login JSON as "FCARINO":12.
    Bilgi = std::make_unique<TSonucBilgisi>();
    Bilgi->SetADI(QStringLiteral("AHMET"));
    Bilgi->SetCARINO(12);
    Bilgi->SetSirano(3);
    Bilgi->SetMusteriTipi(1);
    // The status text includes the siranosu parameter, so a test can tell which row's order was
    // asked for. The seller note is set so odaktakiSatirinAltBilgisi can check that it never
    // reaches a label.
    S().SetCanned("SiparisAytintisiDip", [](TCall& c) {
        TSiparisDipAyrinti d;
        d.SetDurumu(QStringLiteral("Hazırlanıyor %1").arg(c.Int("siranosu")));
        d.SetTeslimCinsi(QStringLiteral("Kargo ile"));
        d.SetKargoCinsi(QStringLiteral("Alıcı Ödemeli"));
        d.SetKargo(QStringLiteral("YURTİÇİ"));
        d.SetVeren(QStringLiteral("AHMET"));
        d.SetSizinMesaj(QStringLiteral("Acil lütfen"));
        d.SetBizimMesaj(QStringLiteral("Yarın çıkar"));
        d.SetSaticiNotu(QStringLiteral("GİZLİ NOT"));
        c.ResultObject(&d);
    });
    // The server outlives each test, so its call log is cleared here so that counts start at zero.
    S().ClearCalls();
}

void TstBakiyeSiparisler::cleanup()
{
    // Removes every test's canned answers and faults, so a fault set with no Times limit cannot
    // leak into the next test.
    for (const char* m : {"BakiyelerVer2", "SiparisAytintisiDip", "BakiyeDuzenle", "BakiyeDegistir", "BakiyeFiyatDegistir"}) {
        S().ClearCanned(m);
        S().ClearFault(m);
    }
    // The recorder is dropped before the connection; init makes both again.
    Kutular.reset();
    Con.reset();
}

// Returns an unparented form the caller owns, with the connection and login record borrowed from
// the fixture. The screen size is fixed at 1920x1080 so the layout does not depend on the machine.
std::unique_ptr<Tbakiyesiparisler> TstBakiyeSiparisler::Form(int tip)
{
    // Bilgi is shared by every form a test builds, so the requested type replaces the one init
    // set.
    Bilgi->SetMusteriTipi(tip);
    auto f = std::make_unique<Tbakiyesiparisler>(nullptr);
    f->bagim = Con.get();
    f->bilgi = Bilgi.get();
    f->EkranGenisligi = [] { return 1920; };
    f->EkranYuksekligi = [] { return 1080; };
    return f;
}

// Each call replaces the canned list, so every later reload (for example the one after a change)
// returns these same rows. BakiyeAlalim loads synchronously, and the test checks right after it.
void TstBakiyeSiparisler::Yukle(Tbakiyesiparisler* f, const std::vector<Satir>& satirlar)
{
    const dbx::TDBXTable t = Bakiyeler(satirlar);
    S().SetCanned("BakiyelerVer2", [t](TCall& c) { c.ResultTable(t); });
    f->BakiyeAlalim();
}

// ---- layout ----------------------------------------------------------------------------------------

void TstBakiyeSiparisler::kolonTablosu()
{
    // field|caption|shown|offered|width|Tag (caption empty: the header shows the field name;
    // width "-": the grid's default)
    const QStringList beklenen = {
        "VERILISTARIHI|Sipariş Tarihi|1|1|84|1", "SIRANO|SIRANO|0|0|84|0", "SIPARISNO|Sipariş No|0|0|84|0",
        "TARIH|Tarih|0|1|84|1", "AKTAR|AKTAR|0|0|84|0", "STOKNO|STOKNO|0|0|84|0", "BARKOD|Barkod|1|1|196|2",
        "FINISHKOD|FinishKod|1|1|169|2", "OEMNO|OEMNo|1|1|178|2", "STOKADI|Stok Açıklama|1|1|291|3",
        "MIKTAR|Miktar|1|1|84|1", "BIRIMFIYAT|Birim Fiyat|1|1|84|1", "ILKFIYAT|İlk Fiyat|0|0|-|1",
        "TUTAR|Tutar|1|1|84|1", "INDIRIMYAZI|İn.Oranı%|1|1|-|2", "INDIRIMORANI1|İn.Oranı%|0|1|84|1",
        "INDIRIMORANI2|INDIRIMORANI2|0|1|84|1", "INDIRIMORANI3|INDIRIMORANI3|0|1|84|1",
        "INDIRIMORANI4|INDIRIMORANI4|0|1|-|1", "INDIRIMTUTAR|İndirim Tutar|0|0|84|1", "NETBIRIMFIYAT|Net Fiyat|1|1|84|1",
        "KDV|KDV|1|1|84|1", "VERGITUTARI|Vergi Tutarı|1|1|84|1", "NETTUTAR|Net Tutar|1|1|84|1", "KUR|Kur|0|1|44|1",
        "KURTL|KURTL|0|0|84|1", "VERENIDNO|VERENIDNO|0|0|84|1", "SAAT|Saat|0|1|84|1", "TESLIMID|TESLIMID|0|0|84|1",
        "KARGOID|KARGOID|0|0|84|1", "ACIKLAMA|Açıklama|0|1|84|1", "IDNO|IDNO|0|0|84|1",
        "VERENSIRANO|VERENSIRANO|0|0|84|1", "VEREN|Veren|1|1|133|1", "CARIKOD|Cari Kod|0|0|204|1",
        "CARIADI|Cari Adı|0|0|404|1", "OEM1|OEM1|0|1|244|1", "OEM3|OEM3|0|1|244|1", "OEM2|OEM2|0|1|244|1",
        "OEM4|OEM4|0|1|244|1", "STOK_STOKNO|STOK_STOKNO|0|0|84|1", "URETICIKODU|URETICIKODU|0|0|404|1",
        "DIGERADI|DIGERADI|0|1|404|1", "DPKOD|DPKOD|0|1|404|1", "MARKA|Marka|0|1|404|1", "MODEL|Model|0|1|404|1",
        "ANAGRUP|Ana Grup|0|1|404|1", "OZELKOD|Özel Kod|0|1|204|1", "PKOD|PKOD|0|1|404|1", "TESLIM|TESLIM|0|0|354|0",
        "KARGO|KARGO|0|0|354|0", "TESLIMEDILEN|Teslim Edilen|1|1|74|1", "KALAN|Kalan Bakiye|1|1|74|1",
        "IDNO|IDNO|0|0|-|0", "STOKHAR_NO|STOKHAR_NO|0|0|-|0", "ELDEKI|Eldeki|0|0|-|1", "DURUM|Durum|1|1|-|1",
        "ALINANSIPARIS|ALINANSIPARIS|0|0|-|1", "VERILENSIPARIS|VERILENSIPARIS|0|0|-|1",
    };
    // Type 1 is the default login. The column design checked here is read before any load.
    auto f = Form();
    QStringList gercek;
    // Walks every column in design order, hidden ones included, so a reordered, added or dropped
    // column also fails the comparison.
    for (int i = 0; i < f->cxGrid2->ColumnCount(); ++i) {
        const TGridColumn* c = f->cxGrid2->Column(i);
        // Def() is the design width, not the current one. A negative width is the grid default and
        // is written as "-".
        const int w = c->Def().Width;
        gercek << QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(c->FieldName(), c->Caption())
                      .arg(int(c->Visible()))
                      .arg(int(c->Chooser()))
                      .arg(w < 0 ? QStringLiteral("-") : QString::number(w))
                      .arg(c->Tag());
    }
    // The expected list holds IDNO twice, and both columns must stay in place.
    QCOMPARE(gercek, beklenen);
    QCOMPARE(f->Kolon("DURUM")->Kind(), TColumnKind::PictureByValue);
    QCOMPARE(f->Kolon("INDIRIMYAZI")->Kind(), TColumnKind::Label);
    // The price item is hidden until an opener shows it for type 2 (see acanlar).
    QVERIFY(!f->F1->isVisible());
    QCOMPARE(f->PopupMenu1->actions().size(), 5);  // three items, two separators
    QCOMPARE(f->windowTitle(), QStringLiteral("Bakiye Siparişler"));
}

void TstBakiyeSiparisler::toplamlar_data()
{
    QTest::addColumn<QVariantList>("tutarlar");
    QTest::addColumn<QVariantList>("indirimler");
    QTest::addColumn<QStringList>("etiketler");  // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam
    // Toplam 150 = 100 + 50 and İndirim 20 = 10 + 10. Ara Toplam 130 = 150 − 20, Vergi 26 is a
    // fifth of 130, and Genel Toplam 156 = 130 + 26.
    QTest::newRow("iki satir") << QVariantList{100.0, 50.0} << QVariantList{10.0, 10.0}
                               << QStringList{"150,00", "20,00", "130,00", "26,00", "156,00"};
    // The grand total is always shown with at least two integer digits ("00,00", "06,00"), unlike
    // the other four labels.
    QTest::newRow("bos liste") << QVariantList{} << QVariantList{}
                               << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
    QTest::newRow("ondan kucuk genel toplam") << QVariantList{5.0} << QVariantList{0.0}
                                              << QStringList{"5,00", "0,00", "5,00", "1,00", "06,00"};
    // Rounded after every row: three lines of 0.004 stay 0, their sum would be 0.01.
    QTest::newRow("her satirda yuvarlama") << QVariantList{0.004, 0.004, 0.004} << QVariantList{0.0, 0.0, 0.0}
                                           << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
    // An empty amount counts as 0. 1234.5 gives tax 246.9 and a total of 1481.4, and both are
    // shown with a thousands dot.
    QTest::newRow("bos tutar sifir sayilir") << QVariantList{QVariant(), 1234.5} << QVariantList{QVariant(), 0.0}
                                             << QStringList{"1.234,50", "0,00", "1.234,50", "246,90", "1.481,40"};
}

void TstBakiyeSiparisler::toplamlar()
{
    QFETCH(QVariantList, tutarlar);
    QFETCH(QVariantList, indirimler);
    QFETCH(QStringList, etiketler);
    std::vector<Satir> satirlar;
    // One row per data value; every other field keeps its Satir default.
    for (int i = 0; i < tutarlar.size(); ++i) {
        Satir s;
        s.tutar = tutarlar[i];
        s.indirim = indirimler[i];
        satirlar.push_back(s);
    }
    auto f = Form();
    Yukle(f.get(), satirlar);
    QCOMPARE((QStringList{f->aratoplaml->text(), f->indiriml->text(), f->nettutarl->text(), f->vergil->text(),
                          f->geneltoplaml->text()}),
             etiketler);
    QCOMPARE(f->bakiyesepet->RecordCount(), int(satirlar.size()));
    // The list is requested for the logged-in account: CARINO 12 from init.
    QCOMPARE(S().CallsOf("BakiyelerVer2").at(0).Params[0].Value.toInt(), 12);
    // The form disconnects again once the load is done.
    QVERIFY(!f->bagim->Connected());
}

void TstBakiyeSiparisler::mesajlarTabAlmaz()
{
    // The footer's two message memos are read-only views of the order's notes: Tab and
    // Shift+Tab move on to the next control, as in every other memo of the program, and
    // never leave a tab character in the text.
    auto f = Form();
    f->show();
    // Focus moves only in an active window, so the test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    for (QPlainTextEdit* m : {f->_sizin, f->_bizim}) {
        m->setFocus();
        // Focus arrives through events, so it is polled rather than read once.
        QTRY_VERIFY(m->hasFocus());
        QTest::keyClick(m, Qt::Key_Tab);
        QVERIFY2(!m->hasFocus(), qPrintable(m->objectName()));
        m->setFocus();
        QTRY_VERIFY(m->hasFocus());
        QTest::keyClick(m, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY2(!m->hasFocus(), qPrintable(m->objectName()));
        QVERIFY(!m->toPlainText().contains(u'\t'));
    }
}

void TstBakiyeSiparisler::odaktakiSatirinAltBilgisi()
{
    auto f = Form();
    f->show();
    Satir a, b;
    b.idno = 901;
    Yukle(f.get(), {a, b});
    // Row 1 carries idno 901. Moving focus to it asks the server for that order's footer, which
    // fills in later; hence the polling.
    f->cxGridDBTableView1->SetFocusedRowIndex(1);
    QTRY_COMPARE(f->_sipdurun->text(), QStringLiteral("Hazırlanıyor 901"));
    const auto dip = S().CallsOf("SiparisAytintisiDip");
    QVERIFY(!dip.empty());
    QCOMPARE(dip.back().Params[0].Value.toInt(), 0);    // carino 0
    QCOMPARE(dip.back().Params[1].Value.toInt(), 901);  // the order of the line
    QCOMPARE(f->_teslimcinsi->text(), QStringLiteral("Kargo ile"));
    QCOMPARE(f->_kargocinsi->text(), QStringLiteral("Alıcı Ödemeli"));
    QCOMPARE(f->_kargo->text(), QStringLiteral("YURTİÇİ"));
    QCOMPARE(f->_veren->text(), QStringLiteral("AHMET"));
    QCOMPARE(f->_sizin->toPlainText(), QStringLiteral("Acil lütfen"));
    QCOMPARE(f->_bizim->toPlainText(), QStringLiteral("Yarın çıkar"));
    // The canned answer includes a seller note; no label of the form may show it.
    for (QLabel* l : f->findChildren<QLabel*>()) QVERIFY(!l->text().contains(QStringLiteral("GİZLİ")));
    QVERIFY(!f->bagim->Connected());

    // A none result leaves the footer as it was.
    S().SetCanned("SiparisAytintisiDip", [](TCall& c) { c.ResultObject(nullptr); });
    f->cxGridDBTableView1->SetFocusedRowIndex(0);
    // Waits until the footer for row 0 (idno 900) has actually been asked for. Only then does the
    // unchanged 901 status prove that the empty answer was ignored.
    QTRY_VERIFY(S().CallsOf("SiparisAytintisiDip").back().Params[1].Value.toInt() == 900);
    QCOMPARE(f->_sipdurun->text(), QStringLiteral("Hazırlanıyor 901"));
}

void TstBakiyeSiparisler::kolonAyarla_data()
{
    QTest::addColumn<int>("ekran");
    QTest::addColumn<int>("izgara");  // the grid's width
    QTest::addColumn<bool>("paylar");
    QTest::addColumn<bool>("miktarPayinda");  // "Miktar" exactly its share (else wider: its values need more)
    // A screen of 1153 is just above the 1152 limit, so column widths follow the Tag shares.
    QTest::newRow("genis ekran: Tag paylari") << 1153 << 720 << true << false;
    QTest::newRow("genis ekran, genis izgara: Tag paylari") << 1153 << 1600 << true << true;
    // At 1152 the best-fit path is taken instead.
    QTest::newRow("1152 ve alti: en iyi sigdirma") << 1152 << 720 << false << false;
}

void TstBakiyeSiparisler::kolonAyarla()
{
    QFETCH(int, ekran);
    QFETCH(int, izgara);
    QFETCH(bool, paylar);
    auto f = Form();
    // Replaces the 1920 that Form set, before KolonAyarla reads the screen width.
    f->EkranGenisligi = [ekran] { return ekran; };
    Yukle(f.get(), {Satir{}});
    // A fixed grid width makes the share exact: 720 gives (720 − 30) / 23 = 30.
    f->cxGrid2->setFixedWidth(izgara);
    DataGrid* g = f->cxGridDBTableView1;
    const auto genislikler = [g] {
        QList<int> l;
        for (TGridColumn* c : g->VisibleColumns()) l << c->Width();
        return l;
    };
    const auto daralt = [g] {
        for (TGridColumn* c : g->VisibleColumns()) c->SetWidth(3);
    };
    daralt();  // a rule that changes nothing leaves these
    f->KolonAyarla();
    // The design's visible columns weigh 23: share Trunc(690 / 23) = 30 (a grid 1600 wide: 68).
    // The texts take their shares; an amount or a date whose share is narrower than it keeps
    // its own width (the grid scrolls), and a share wide enough is the share exactly.
    if (paylar) {
        // Integer division matches the truncation: 1600 gives 1570 / 23 = 68.
        const int pay = (izgara - 30) / 23;
        // STOKADI has Tag 3 and BARKOD has Tag 2 in the design, so they get three and two shares.
        QCOMPARE(f->Kolon("STOKADI")->Width(), 3 * pay);
        QCOMPARE(f->Kolon("BARKOD")->Width(), 2 * pay);
        for (const char* alan : {"VERILISTARIHI", "MIKTAR", "TUTAR", "NETTUTAR", "KALAN"}) {
            TGridColumn* k = f->Kolon(alan);
            // An amount or date column gets its share, or the width its numbers need if that is
            // more.
            QCOMPARE(k->Width(), std::max(pay, g->NumbersWidth(k)));
            QVERIFY2(g->ShownCell(0, k->Name()).Hint.isEmpty(), alan);  // shown whole
        }
        QVERIFY(g->ShownFooterCell(f->Kolon("KALAN")->Name()).Hint.isEmpty());
        QFETCH(bool, miktarPayinda);
        // At a share of 68 Miktar fits exactly; at 30 its values need more than the share.
        if (miktarPayinda)
            QCOMPARE(f->Kolon("MIKTAR")->Width(), pay);
        else
            QVERIFY(f->Kolon("MIKTAR")->Width() > pay);
    } else {
        // Every column as wide as the grid's own best fit makes it, whatever the Tags say.
        const QList<int> sonra = genislikler();
        daralt();
        g->BestFit();
        QCOMPARE(sonra, genislikler());
        // Proves the columns really changed from 3.
        QVERIFY(f->Kolon("STOKADI")->Width() != 3);
        // Rules out the Tag pattern, where Stok Açıklama would be 3 × 30 = 90 and Miktar 30.
        QVERIFY(f->Kolon("STOKADI")->Width() != 90 || f->Kolon("MIKTAR")->Width() != 30);
    }
}

// On a small screen the balances are best-fitted; a load afterwards (the one after every
// change) with wider amounts is fitted again, with no resize: every amount, its barcode and
// the footer's sums show whole.
void TstBakiyeSiparisler::yenidenYuklenenSatirlaraSigar()
{
    auto f = Form();
    // 1024 is below the 1152 limit, so the grid is best-fitted.
    f->EkranGenisligi = [] { return 1024; };
    Yukle(f.get(), {Satir{}});
    f->cxGrid2->setFixedWidth(720);
    f->KolonAyarla();
    Satir buyuk;
    buyuk.tutar = 12345678.9;
    buyuk.miktar = 1234567.5;
    buyuk.kalan = 1234567.0;
    buyuk.fiyat = 9876543.21;
    buyuk.barkod = QStringLiteral("8690123456789");
    // KolonAyarla is not called again, so the fit must happen on the load itself.
    Yukle(f.get(), {buyuk, Satir{}});
    DataGrid* g = f->cxGridDBTableView1;
    // A shown cell with a non-empty Hint is cut off; every such name is collected, so a failure
    // lists all of them at once.
    QStringList kesik;
    for (const char* alan : {"BARKOD", "MIKTAR", "BIRIMFIYAT", "TUTAR", "KALAN"})
        if (!g->ShownCell(0, f->Kolon(alan)->Name()).Hint.isEmpty()) kesik << QString::fromLatin1(alan);
    for (const char* alan : {"MIKTAR", "KALAN"})
        if (!g->ShownFooterCell(f->Kolon(alan)->Name()).Hint.isEmpty()) kesik << QStringLiteral("toplam ") + alan;
    QCOMPARE(kesik, QStringList());
}

void TstBakiyeSiparisler::goster()
{
    // The modal dialog's owner: the main window, over the whole screen.
    QWidget sahip;
    // The owner covers the whole 1600x900 screen the form is told about.
    sahip.setGeometry(0, 0, 1600, 900);
    sahip.show();
    Bilgi->SetMusteriTipi(1);
    Tbakiyesiparisler f(&sahip);
    f.bagim = Con.get();
    f.bilgi = Bilgi.get();
    f.EkranGenisligi = [] { return 1600; };
    f.EkranYuksekligi = [] { return 900; };
    f.Goster();
    // x 50 and width 1500 leave 50 on each side of the 1600-wide screen.
    QCOMPARE(f.x(), 50);
    QCOMPARE(f.width(), 1500);
    QCOMPARE(f.height(), 750);
    // The top the centring on the owner gives it.
    QCOMPARE(f.y(), sahip.frameGeometry().center().y() - f.height() / 2);
    // The centred top must stay below the top edge of the screen.
    QVERIFY(f.y() > 0);
}

void TstBakiyeSiparisler::excelVeKapat()
{
    auto f = Form();
    f->show();
    Yukle(f.get(), {Satir{}, Satir{}});
    QTemporaryDir dir;
    QString ad;
    // The form asks for the file name through this hook; an empty name cancels the export.
    f->ExcelDosyaAdiSor = [&] { return ad; };
    QTest::mouseClick(f->Button2, Qt::LeftButton);  // cancelled: nothing
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // The name asked for ends in .xlsx, but the file checked is bakiyeler.xls, the name the export
    // writes.
    ad = dir.filePath(QStringLiteral("bakiyeler.xlsx"));
    QTest::mouseClick(f->Button2, Qt::LeftButton);
    QFile x(dir.filePath(QStringLiteral("bakiyeler.xls")));
    QVERIFY(x.open(QIODevice::ReadOnly));
    QVERIFY(x.size() > 0);
    // A successful export raises no message box.
    QCOMPARE(Kutular->Count(), 0);
    QTest::mouseClick(f->Button1, Qt::LeftButton);  // "Kapat"
    QVERIFY(!f->isVisible());
}

// ---- changes ---------------------------------------------------------------------------------------

void TstBakiyeSiparisler::bakiyeSil()
{
    auto f = Form();
    f->show();
    Yukle(f.get(), {Satir{}});
    // Answers 1; the form does not read the number (see degisiklikSonucu).
    S().SetCanned("BakiyeDuzenle", [](TCall& c) { c.ResultInt(1); });
    f->cxGridDBTableView1->SetFocusedRowIndex(0);

    // No: nothing is sent.
    Kutular->Answer({mrNo});
    f->B1Click();
    QCOMPARE(Kutular->Count(), 1);
    QCOMPARE(Kutular->Texts().at(0), QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"));
    // The delete question puts focus on its kind-1 button; the change question puts it on kind 0.
    QCOMPARE(Kutu(Kutular->Entries().at(0)), QStringLiteral("3:Soru:0,1,:1"));
    QCOMPARE(S().CallCount("BakiyeDuzenle"), 0);

    // Yes: the line's values go out, the list is loaded again, no message follows.
    S().ClearCalls();
    Kutular->Answer({mrYes});
    f->B1Click();
    // Two boxes means the new question and no success message after it.
    QCOMPARE(Kutular->Count(), 2);
    const auto c = S().CallsOf("BakiyeDuzenle");
    QCOMPARE(int(c.size()), 1);
    // Parameter 0 is the login record sent as JSON, carrying the account 12.
    QVERIFY(c[0].Params[0].Json.find("\"FCARINO\":12") != std::string::npos);
    QCOMPARE(c[0].Params[1].Value.toInt(), 7);    // stokno
    QCOMPARE(c[0].Params[2].Value.toInt(), 41);   // sepetsirano
    QCOMPARE(c[0].Params[3].Value.toInt(), 501);  // siparissirano
    QCOMPARE(c[0].Params[4].Value.toDouble(), 12.5);
    QCOMPARE(c[0].Params[5].Value.toDouble(), 4.0);
    QCOMPARE(c[0].Params[6].Value.toString(), QStringLiteral("8680001"));
    // The log was cleared before the Yes, so this single load is the reload after the delete.
    QCOMPARE(S().CallCount("BakiyelerVer2"), 1);
    QVERIFY(!f->bagim->Connected());

    // No focused row: nothing at all.
    Yukle(f.get(), {});
    const int kutu = Kutular->Count();
    f->B1Click();
    f->B2Click();
    f->F1Click();
    QCOMPARE(Kutular->Count(), kutu);
}

void TstBakiyeSiparisler::bakiyeDegistir()
{
    auto f = Form(1);
    f->show();
    Yukle(f.get(), {Satir{}});
    S().SetCanned("BakiyeDegistir", [](TCall& c) { c.ResultInt(1); });  // made
    f->cxGridDBTableView1->SetFocusedRowIndex(0);
    Tbakiyedegistir* gorulen = nullptr;
    // Replaces the modal run of the dialog; the returned value is the dialog's result.
    f->ModalGoster = [&](QDialog* d) {
        gorulen = qobject_cast<Tbakiyedegistir*>(d);
        if (!gorulen) return int(QDialog::Rejected);
        // QCOMPARE returns on failure, which only compiles in a void function, so the check runs
        // in an immediately called lambda inside this int-returning one.
        [&] { QCOMPARE(gorulen->adet->Value(), 1); }();
        gorulen->adet->SetValue(3);
        return int(QDialog::Accepted);
    };
    Kutular->Answer({mrYes});
    f->B2Click();
    QVERIFY(gorulen);
    QCOMPARE(Kutular->Texts(),
             (QStringList{"Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?", "Bakiye Değiştirildi !"}));
    // The change question puts focus on the kind-0 button.
    QCOMPARE(Kutu(Kutular->Entries().at(0)), QStringLiteral("3:Soru:0,1,:0"));
    // The success box is of type 2, titled Bilgi, with one button that has focus.
    QCOMPARE(Kutu(Kutular->Entries().at(1)), QStringLiteral("2:Bilgi:2,:2"));
    const auto c = S().CallsOf("BakiyeDegistir");
    QCOMPARE(int(c.size()), 1);
    QCOMPARE(c[0].Params[1].Value.toInt(), 7);
    QCOMPARE(c[0].Params[2].Value.toInt(), 41);
    QCOMPARE(c[0].Params[3].Value.toInt(), 501);
    QCOMPARE(c[0].Params[4].Value.toDouble(), 3.0);  // the new quantity as both
    QCOMPARE(c[0].Params[5].Value.toDouble(), 3.0);
    QCOMPARE(c[0].Params[6].Value.toString(), QStringLiteral("8680001"));
    // The log was not cleared, so this is Yukle's load plus the reload after the change.
    QCOMPARE(S().CallCount("BakiyelerVer2"), 2);

    // Cancelling the dialog, or No to the question, sends nothing.
    S().ClearCalls();
    f->ModalGoster = [](QDialog*) { return int(QDialog::Rejected); };
    Kutular->Answer({mrYes});
    f->B2Click();
    Kutular->Answer({mrNo});
    f->B2Click();
    QCOMPARE(S().CallCount("BakiyeDegistir"), 0);
}

void TstBakiyeSiparisler::bakiyeDegistirDiyalogu_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("elimizdeGorunur");
    QTest::newRow("tip 0") << 0 << false;
    QTest::newRow("tip 1") << 1 << true;
    // Types 1 and 3 show the on-hand quantity; type 0 hides it.
    QTest::newRow("tip 3") << 3 << true;
}

void TstBakiyeSiparisler::bakiyeDegistirDiyalogu()
{
    QFETCH(int, tip);
    QFETCH(bool, elimizdeGorunur);
    auto f = Form(tip);
    f->show();
    Yukle(f.get(), {Satir{}});
    f->cxGridDBTableView1->SetFocusedRowIndex(0);
    f->ModalGoster = [&](QDialog* d) {
        auto* b = qobject_cast<Tbakiyedegistir*>(d);
        // Shown, so that visibility and focus can be checked inside the hook.
        d->show();
        [&] {
            QVERIFY(b);
            QCOMPARE(b->windowTitle(), QStringLiteral("Bakiye Değiştir"));
            QCOMPARE(b->barkod->text(), QStringLiteral("8680001"));
            QCOMPARE(b->adi->text(), QStringLiteral("ÖN FREN BALATASI"));
            QCOMPARE(b->finishkod->text(), QStringLiteral("FN-1"));
            QCOMPARE(b->marka->text(), QStringLiteral("RENAULT"));
            QCOMPARE(b->model->text(), QStringLiteral("CLIO"));
            // The Turkish locale prints 12.5 as "12,5", and 4.0 as "4" with no decimals.
            QCOMPARE(b->alinansiparis->text(), QStringLiteral("12,5"));
            QCOMPARE(b->teslimedilen->text(), QStringLiteral("8,5"));
            QCOMPARE(b->eskibakiye->text(), QStringLiteral("4"));
            QCOMPARE(b->elimizde->text(), QStringLiteral("37"));
            QCOMPARE(b->elimizde->isVisible(), elimizdeGorunur);
            QCOMPARE(b->adet->MinValue(), 1);
            // The new balance ranges from 1 to 1000 and starts at 1.
            QCOMPARE(b->adet->MaxValue(), 1000);
            QCOMPARE(b->adet->Value(), 1);
            // The first focus is on the new balance, once the dialog is the active window.
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b->adet));
            // Enter confirms and never reaches the box.
            int key = Qt::Key_Return;
            // The key is passed by reference; the handler sets it to 0 once it has handled Enter
            // by accepting the dialog.
            b->adetKeyDown(key, Qt::NoModifier);
            QCOMPARE(key, 0);
            QCOMPARE(b->result(), int(QDialog::Accepted));
        }();
        // Rejecting after the checks means the test sends no change, as the call count below
        // confirms.
        return int(QDialog::Rejected);
    };
    Kutular->Answer({mrYes});
    f->B2Click();
    QCOMPARE(S().CallCount("BakiyeDegistir"), 0);
}

void TstBakiyeSiparisler::fiyatDegistir()
{
    // The item is there for customer type 2 only (the openers show it); the command itself
    // sends the stock number 0 and the ordered quantity as both quantity and balance.
    auto f = Form(2);
    f->show();
    Yukle(f.get(), {Satir{}});
    S().SetCanned("BakiyeFiyatDegistir", [](TCall& c) { c.ResultInt(1); });
    f->cxGridDBTableView1->SetFocusedRowIndex(0);
    f->ModalGoster = [&](QDialog* d) {
        auto* p = qobject_cast<Tfiyatdegistir*>(d);
        if (!p) return int(QDialog::Rejected);
        [&] {
            // The dialog starts from the row's BIRIMFIYAT 80 and INDIRIMORANI1 15.
            QCOMPARE(p->_fiyat->Value(), 80.0);
            QCOMPARE(p->_iskonto->Value(), 15.0);
            QCOMPARE(p->LBLNET->text(), QString());  // not computed on opening
        }();
        p->_fiyat->SetValue(70.0);
        p->_iskonto->SetValue(5.0);
        return int(QDialog::Accepted);
    };
    f->F1Click();
    const auto c = S().CallsOf("BakiyeFiyatDegistir");
    QCOMPARE(int(c.size()), 1);
    QVERIFY(c[0].Params[0].Json.find("\"FCARINO\":12") != std::string::npos);
    QCOMPARE(c[0].Params[1].Value.toInt(), 0);
    QCOMPARE(c[0].Params[2].Value.toInt(), 41);
    QCOMPARE(c[0].Params[3].Value.toInt(), 501);
    // The ordered 12.5 is sent as both quantity and balance.
    QCOMPARE(c[0].Params[4].Value.toDouble(), 12.5);
    QCOMPARE(c[0].Params[5].Value.toDouble(), 12.5);
    QCOMPARE(c[0].Params[6].Value.toString(), QStringLiteral("8680001"));
    // Parameters 7 and 8 are the new price and discount from the dialog.
    QCOMPARE(c[0].Params[7].Value.toDouble(), 70.0);
    QCOMPARE(c[0].Params[8].Value.toDouble(), 5.0);
    QCOMPARE(Kutular->Count(), 1);
    const auto e = Kutular->Entries().at(0);
    QCOMPARE(e.Box.Text, QStringLiteral("Fiyat Değiştirildi !"));
    QCOMPARE(e.Box.Title, QStringLiteral("Bilgi"));
    QCOMPARE(e.Box.Type, mtInformation);
    // The price message is a plain message, while the balance change uses a message dialog (see
    // degisiklikSonucu_data).
    QCOMPARE(int(e.Box.Origin), int(TMessageBox::TOrigin::PlainMessage));
    // Yukle's load plus the reload after the change.
    QCOMPARE(S().CallCount("BakiyelerVer2"), 2);
}

void TstBakiyeSiparisler::fiyatEksiOlmaz_data()
{
    // How a price comes into the box; what the box then holds (its value and whether its
    // text still carries a minus sign never matters: the value is what is sent).
    QTest::addColumn<QString>("yol");  // "yaz": typed over the old price, "yapistir": pasted, "satir": the row's price
    QTest::addColumn<QString>("girdi");
    QTest::addColumn<double>("deger");
    QTest::newRow("eksi yazilir") << "yaz" << "-50" << 50.0;
    QTest::newRow("ortada eksi") << "yaz" << "5-0" << 50.0;
    QTest::newRow("eksi isareti (U+2212)") << "yaz" << QStringLiteral("\u221250") << 50.0;
    // A pasted negative is refused, so the box keeps the row's 80.
    QTest::newRow("eksi yapistirilir") << "yapistir" << "-50" << 80.0;
    // A negative row price opens the dialog at 0, and 0 is what gets sent.
    QTest::newRow("satirda eksi fiyat") << "satir" << "-50" << 0.0;
    // Turkish comma decimals: "65,5" is 65.5.
    QTest::newRow("arti fiyat olduğu gibi") << "yaz" << "65,5" << 65.5;
}

void TstBakiyeSiparisler::fiyatEksiOlmaz()
{
    // A negative price is refused in the dialog: whatever the user types or pastes, and
    // whatever the row held, the price sent is never below 0.
    QFETCH(QString, yol);
    QFETCH(QString, girdi);
    QFETCH(double, deger);
    auto f = Form(2);
    f->show();
    Satir s;
    // Only this path puts the price into the row; the other rows keep the default 80.
    if (yol == QLatin1String("satir")) s.fiyat = girdi.toDouble();
    Yukle(f.get(), {s});
    S().SetCanned("BakiyeFiyatDegistir", [](TCall& c) { c.ResultInt(1); });
    f->cxGridDBTableView1->SetFocusedRowIndex(0);
    f->ModalGoster = [&](QDialog* d) {
        auto* p = qobject_cast<Tfiyatdegistir*>(d);
        if (!p) return int(QDialog::Rejected);
        p->show();
        p->_fiyat->setFocus();
        // Everything is selected, so typed text replaces the old price instead of being added to
        // it.
        p->_fiyat->selectAll();
        if (yol == QLatin1String("yaz"))
            for (const QChar ch : girdi) {
                // ASCII goes through keyClick; any other character is sent as a key event that
                // only carries text.
                if (ch.unicode() < 128) {
                    QTest::keyClick(p->_fiyat, char(ch.unicode()));
                } else {  // a character no key of the test's keyboard has
                    QTest::sendKeyEvent(QTest::Press, p->_fiyat, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                    QTest::sendKeyEvent(QTest::Release, p->_fiyat, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                }
            }
        if (yol == QLatin1String("yapistir")) {
            QApplication::clipboard()->setText(girdi);
            p->_fiyat->paste();
        }
        QTest::mouseClick(p->Button1, Qt::LeftButton);  // "Değiştir": the box ends its edit first
        // Passing the dialog's result on lets F1Click send the change only when Değiştir accepted
        // it.
        return p->result();
    };
    f->F1Click();
    const auto c = S().CallsOf("BakiyeFiyatDegistir");
    QCOMPARE(int(c.size()), 1);
    QCOMPARE(c[0].Params[7].Value.toDouble(), deger);
}

void TstBakiyeSiparisler::degisiklikSonucu_data()
{
    // Each of the three changes against each outcome on the server. "sonuç N": made and
    // answered N (the answer means nothing to the client); "kesik": made, but the answer is
    // cut off; "hata": an error answer, nothing made; "liste gelmez": made and answered 1,
    // but the list that follows cannot be loaded.
    QTest::addColumn<QString>("komut");
    QTest::addColumn<QString>("cevap");
    QTest::addColumn<int>("sonucInt");
    QTest::addColumn<bool>("yapar");
    QTest::addColumn<QString>("soru");
    QTest::addColumn<QString>("sonuc");     // the message after the change ("" none)
    QTest::addColumn<int>("sonucTuru");
    QTest::addColumn<int>("sonucYolu");     // TMessageBox::TOrigin of that message
    QTest::addColumn<bool>("hataGosterilir");
    // ad is the action's object name, soru its question (F1 asks none), yapildi its success text
    // (B1 has none), and yol that message's origin (-1 when there is none).
    struct Komut { const char* ad; const char* soru; const char* yapildi; int yol; };
    const Komut komutlar[] = {
        {"B1", "Sipariş Bakiyesini Silmek İstiyor musunuz ?", "", -1},
        {"B2", "Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?", "Bakiye Değiştirildi !", int(TMessageBox::TOrigin::MessageDialog)},
        {"F1", "", "Fiyat Değiştirildi !", int(TMessageBox::TOrigin::PlainMessage)},
    };
    for (const Komut& k : komutlar) {
        // basarili decides whether the success text is expected; the message type is always
        // information.
        const auto satir = [&](const QString& cevap, int sonucInt, bool yapar, bool basarili, bool hata) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(k.ad), cevap)))
                << QString::fromLatin1(k.ad) << cevap << sonucInt << yapar << QString::fromUtf8(k.soru)
                << (basarili ? QString::fromUtf8(k.yapildi) : QString()) << int(mtInformation) << k.yol << hata;
        };
        // Every integer answer counts as made, including 0 and −1.
        for (const int n : {0, 1, 2, -1}) satir(QStringLiteral("sonuç %1").arg(n), n, true, true, false);
        satir(QStringLiteral("kesik"), 1, true, false, true);
        satir(QStringLiteral("hata"), 0, false, false, true);
        // Seven rows per command, 21 rows in all.
        satir(QStringLiteral("liste gelmez"), 1, true, false, true);
    }
}

void TstBakiyeSiparisler::degisiklikSonucu()
{
    // Once the call has returned, whatever its integer answer, the list is loaded again and
    // then the success text follows. A failed call: the list is loaded again and shows what
    // the server holds, then its error, no success text. A reload that fails: its error, no
    // success text. The change is never sent twice.
    QFETCH(QString, komut);
    QFETCH(QString, cevap);
    QFETCH(int, sonucInt);
    QFETCH(bool, yapar);
    QFETCH(QString, soru);
    QFETCH(QString, sonuc);
    QFETCH(int, sonucTuru);
    QFETCH(int, sonucYolu);
    QFETCH(bool, hataGosterilir);
    // Maps the action name to the server method it calls.
    const char* metot = komut == QLatin1String("B1") ? "BakiyeDuzenle" : komut == QLatin1String("B2") ? "BakiyeDegistir"
                                                                                                       : "BakiyeFiyatDegistir";
    // The line as the server holds it.
    struct Durum {
        // Atomic because both the canned handlers and the test body read and write these values.
        std::atomic<bool> silindi{false};
        std::atomic<double> kalan{4.0}, fiyat{80.0};
    };
    auto durum = std::make_shared<Durum>();
    // The list is rebuilt from the current state on every call: empty once the line is deleted,
    // otherwise the current balance and price.
    S().SetCanned("BakiyelerVer2", [durum](TCall& c) {
        Satir s;
        s.kalan = durum->kalan.load();
        s.fiyat = durum->fiyat.load();
        c.ResultTable(Bakiyeler(durum->silindi ? std::vector<Satir>{} : std::vector<Satir>{s}));
    });
    // A change that is made is read back from the call's named parameter, so the next list shows
    // it. The integer answer is whatever the row chose.
    S().SetCanned(metot, [durum, yapar, komut, sonucInt](TCall& c) {
        if (yapar) {
            if (komut == QLatin1String("B1")) durum->silindi = true;
            if (komut == QLatin1String("B2")) durum->kalan = c.Real("Bakiye");
            if (komut == QLatin1String("F1")) durum->fiyat = c.Real("fiyat");
        }
        c.ResultInt(sonucInt);
    });
    auto f = Form(2);
    f->show();
    // Loaded before any fault is set, so the "liste gelmez" fault hits only the reload after the
    // change.
    f->BakiyeAlalim();
    f->cxGridDBTableView1->SetFocusedRowIndex(0);
    // The balance 3 and the price 70 differ from the starting 4 and 80, so a change that was made
    // shows up in the list.
    f->ModalGoster = [](QDialog* d) {
        if (auto* b = qobject_cast<Tbakiyedegistir*>(d)) b->adet->SetValue(3);
        if (auto* p = qobject_cast<Tfiyatdegistir*>(d)) p->_fiyat->SetValue(70.0);
        return int(QDialog::Accepted);
    };
    if (cevap == QLatin1String("kesik")) S().SetFault(metot, {.kind = standin::TFault::Kind::DropBody});
    if (cevap == QLatin1String("hata")) S().SetFault(metot, {.kind = standin::TFault::Kind::Error});
    if (cevap == QLatin1String("liste gelmez"))
        S().SetFault("BakiyelerVer2", {.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Liste yok"), .Times = 1});
    // From here on, BakiyelerVer2 counts only reloads triggered by the change.
    S().ClearCalls();
    std::vector<int> kutudaYukleme;  // reloads asked for when each box came
    // Notes how many reloads had been requested when each box appeared, to check order: question,
    // then reload, then the success or error box.
    Kutular->OnPresent = [&](const TMessageBox&, int) {
        kutudaYukleme.push_back(S().CallCount("BakiyelerVer2"));
        return -1;
    };
    Kutular->Answer({mrYes});
    f->findChild<QAction*>(komut)->trigger();  // through its guard, as a click runs it
    // The hook captures locals of this test, so it is removed before they go out of scope.
    Kutular->OnPresent = nullptr;

    QCOMPARE(S().CallCount(metot), 1);  // never sent again
    QCOMPARE(S().CallCount("BakiyelerVer2"), 1);
    auto kutular = Kutular->Entries();
    if (!soru.isEmpty()) {
        QVERIFY(!kutular.empty());
        QCOMPARE(kutular.front().Box.Text, soru);
        // The question comes before any reload.
        QCOMPARE(kutudaYukleme.front(), 0);
        kutular.erase(kutular.begin());
        kutudaYukleme.erase(kutudaYukleme.begin());
    }
    if (!sonuc.isEmpty()) {
        QVERIFY(!kutular.empty());
        QCOMPARE(kutular.front().Box.Text, sonuc);
        QCOMPARE(int(kutular.front().Box.Type), sonucTuru);
        QCOMPARE(int(kutular.front().Box.Origin), sonucYolu);
        QCOMPARE(kutudaYukleme.front(), 1);  // after the reload
        kutular.erase(kutular.begin());
        kutudaYukleme.erase(kutudaYukleme.begin());
    }
    QCOMPARE(int(kutular.size()), hataGosterilir ? 1 : 0);
    if (hataGosterilir) {
        QCOMPARE(int(kutular.front().Box.Origin), int(TMessageBox::TOrigin::ErrorDisplay));
        QCOMPARE(kutudaYukleme.front(), 1);  // the list was loaded again before the error
        if (cevap == QLatin1String("liste gelmez")) QCOMPARE(kutular.front().Box.Text, QStringLiteral("Liste yok"));
    }
    for (const auto& k : Kutular->Entries()) QVERIFY(!k.Box.Text.contains(QStringLiteral("emedi")));
    QVERIFY(!f->bagim->Connected());

    // The list shows what the server holds (a list that could not be loaded keeps the old).
    if (cevap == QLatin1String("liste gelmez")) return;
    if (komut == QLatin1String("B1")) {
        // For B1, a made delete leaves the list empty.
        QCOMPARE(f->bakiyesepet->RecordCount(), yapar ? 0 : 1);
    } else {
        QCOMPARE(f->bakiyesepet->RecordCount(), 1);
        QCOMPARE(f->cxGrid2->CellValue(0, QStringLiteral("KALAN")).toDouble(), durum->kalan.load());
        QCOMPARE(f->cxGrid2->CellValue(0, QStringLiteral("BIRIMFIYAT")).toDouble(), durum->fiyat.load());
        // For example, B2 answered "sonuç 0" stores 3, the reload shows KALAN 3, and degisti
        // equals yapar. With "hata" the handler changes nothing and KALAN stays 4.
        const bool degisti = komut == QLatin1String("B2") ? durum->kalan != 4.0 : durum->fiyat != 80.0;
        QCOMPARE(degisti, yapar);
    }
}

void TstBakiyeSiparisler::fiyatHesapla_data()
{
    QTest::addColumn<QString>("fiyat");
    QTest::addColumn<QString>("indirim");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("kdvli");
    // Net is 100 less 15 per cent, 85. With a fifth added for tax it is 102.
    QTest::newRow("yuzde 15") << "100" << "15" << "85,00" << "102,00";
    QTest::newRow("indirimsiz, iki tam hane") << "5" << "0" << "05,00" << "06,00";
    // An unreadable discount counts as 0.
    QTest::newRow("okunamayan indirim") << "5" << "abc" << "05,00" << "06,00";
    // An unreadable price counts as 0, so both labels show "00,00".
    QTest::newRow("okunamayan fiyat") << "x" << "10" << "00,00" << "00,00";
    QTest::newRow("binlik") << "1234,5" << "" << "1.234,50" << "1.481,40";
}

void TstBakiyeSiparisler::fiyatHesapla()
{
    QFETCH(QString, fiyat);
    QFETCH(QString, indirim);
    Tfiyatdegistir d(nullptr);
    d.show();
    d._fiyat->setFocus();
    d._fiyat->selectAll();
    // The typed text replaces the selected old price.
    QTest::keyClicks(d._fiyat, fiyat);
    d._iskonto->setFocus();
    d._iskonto->selectAll();
    // The Delete clears the old discount, which matters for the empty-discount row, where nothing
    // is typed.
    QTest::keyClick(d._iskonto, Qt::Key_Delete);
    QTest::keyClicks(d._iskonto, indirim);
    // The labels update while typing; no button is pressed.
    QTEST(d.LBLNET->text(), "net");
    QTEST(d.LABELKDV->text(), "kdvli");
}

void TstBakiyeSiparisler::bozukSatirHicbirSeyGondermez_data()
{
    QTest::addColumn<QVariant>("stokharno");
    QTest::addColumn<QVariant>("miktar");
    QTest::newRow("bos satir numarasi") << QVariant() << QVariant(12.5);
    QTest::newRow("metin satir numarasi") << QVariant(QStringLiteral("abc")) << QVariant(12.5);
    QTest::newRow("bos miktar") << QVariant(501) << QVariant();
}

void TstBakiyeSiparisler::bozukSatirHicbirSeyGondermez()
{
    QFETCH(QVariant, stokharno);
    QFETCH(QVariant, miktar);
    auto f = Form(2);
    f->show();
    Satir s;
    s.stokharno = stokharno;
    s.miktar = miktar;
    // Text-typed id columns let "abc" sit in the row.
    const dbx::TDBXTable t = Bakiyeler({s}, true);
    S().SetCanned("BakiyelerVer2", [t](TCall& c) { c.ResultTable(t); });
    f->BakiyeAlalim();
    f->cxGridDBTableView1->SetFocusedRowIndex(0);
    f->ModalGoster = [](QDialog*) { return int(QDialog::Accepted); };
    // Answers are queued in case questions come, yet none are asked.
    Kutular->Answer({mrYes, mrYes});
    for (QAction* a : {f->B1, f->B2, f->F1}) a->trigger();  // through their guards, as a click runs them
    QCOMPARE(S().CallCount("BakiyeDuzenle") + S().CallCount("BakiyeDegistir") + S().CallCount("BakiyeFiyatDegistir"), 0);
    // Each command ended in the default error display before asking anything.
    const auto e = Kutular->Entries();
    // One box per command, three in all, every one from the error display.
    QCOMPARE(int(e.size()), 3);
    for (const auto& k : e) QCOMPARE(int(k.Box.Origin), int(TMessageBox::TOrigin::ErrorDisplay));
}

void TstBakiyeSiparisler::sunucuHatasiListeyiKorur()
{
    auto f = Form();
    f->show();
    Yukle(f.get(), {Satir{}, Satir{}});
    // The grand total is kept to prove a failed load leaves the labels as they were.
    const QString genel = f->geneltoplaml->text();
    S().SetFault("BakiyelerVer2", {standin::TFault::Kind::Error});
    // Called directly, the failed load throws out of BakiyeAlalim, while rows and totals stay as
    // they were.
    QVERIFY_THROWS_EXCEPTION(Exception, f->BakiyeAlalim());
    QCOMPARE(f->bakiyesepet->RecordCount(), 2);
    QCOMPARE(f->geneltoplaml->text(), genel);
    QVERIFY(!f->bagim->Connected());
    S().ClearFault("BakiyelerVer2");

    // A change whose call fails shows no success message and keeps the list.
    S().SetFault("BakiyeDegistir", {standin::TFault::Kind::Error});
    f->cxGridDBTableView1->SetFocusedRowIndex(0);
    f->ModalGoster = [](QDialog*) { return int(QDialog::Accepted); };
    Kutular->Answer({mrYes});
    // Through the action, the failure ends in the error display rather than an exception in the
    // test.
    f->B2->trigger();
    QVERIFY(!Kutular->Texts().contains(QStringLiteral("Bakiye Değiştirildi !")));
    QCOMPARE(int(Kutular->Entries().back().Box.Origin), int(TMessageBox::TOrigin::ErrorDisplay));
    QVERIFY(!f->bagim->Connected());

    // A closed server: the error reaches the display, the list stays.
    Srv->S->Server().SetRefuseConnections(true);
    QVERIFY_THROWS_EXCEPTION(Exception, f->BakiyeAlalim());
    Srv->S->Server().SetRefuseConnections(false);
    QCOMPARE(f->bakiyesepet->RecordCount(), 2);
}

void TstBakiyeSiparisler::sunucudaKayitliDegisiklik()
{
    // The stand-in's own balances: AHMET (user 1, salesperson 1) changes the remaining
    // quantity of an open line of one of his accounts; the change is in the database.
    S().ClearCanned("SiparisAytintisiDip");
    standin::Database& db = Srv->S->Db();
    // Picks the lowest-numbered line of this salesperson's accounts with a balance above 1, so
    // setting it to 1 is a real change.
    const auto satir = db.Read([](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT L.STOKHAR_NO, L.CARINO, L.KALAN FROM SIPARISSATIR L JOIN CARI C ON C.CARINO = L.CARINO "
                                     "WHERE C.SATICINO = 1 AND L.KALAN > 1 ORDER BY L.STOKHAR_NO LIMIT 1"));
    });
    QCOMPARE(int(satir.size()), 1);
    const int stokharno = satir[0][0].toInt(), carino = satir[0][1].toInt();
    const double eski = satir[0][2].toDouble();
    Bilgi->SetSirano(1);
    Bilgi->SetCARINO(carino);
    auto f = Form(1);
    f->show();
    f->BakiyeAlalim();
    QVERIFY(f->bakiyesepet->RecordCount() > 0);
    int bulunan = -1;
    // Finds the grid row of that line. If it appeared twice, the last match would win.
    for (int i = 0; i < f->cxGrid2->ViewRowCount(); ++i)
        if (f->cxGrid2->CellValue(i, QStringLiteral("STOKHAR_NO")).toInt() == stokharno) bulunan = i;
    QVERIFY(bulunan >= 0);
    f->cxGridDBTableView1->SetFocusedRowIndex(bulunan);
    f->ModalGoster = [](QDialog* d) {
        if (auto* b = qobject_cast<Tbakiyedegistir*>(d)) b->adet->SetValue(1);
        return int(QDialog::Accepted);
    };
    Kutular->Answer({mrYes});
    f->B2Click();
    // Exactly one movement row must join the line, holding the old and new balance.
    const auto yeni = db.Read([&](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT L.KALAN, H.ISLEM, H.KULLANICI, H.CARINO, H.ESKIKALAN, H.YENIKALAN FROM SIPARISSATIR L "
                                     "JOIN BAKIYEHAREKET H ON H.STOKHAR_NO = L.STOKHAR_NO WHERE L.STOKHAR_NO = ?"),
                      {stokharno});
    });
    QCOMPARE(int(yeni.size()), 1);
    QCOMPARE(yeni[0][0].toDouble(), 1.0);
    QCOMPARE(yeni[0][1].toString(), QStringLiteral("BAKIYE"));
    QCOMPARE(yeni[0][2].toString(), QStringLiteral("AHMET"));
    QCOMPARE(yeni[0][3].toInt(), carino);
    QCOMPARE(yeni[0][4].toDouble(), eski);
    QCOMPARE(yeni[0][5].toDouble(), 1.0);
    // The reloaded list shows it.
    bulunan = -1;
    for (int i = 0; i < f->cxGrid2->ViewRowCount(); ++i)
        if (f->cxGrid2->CellValue(i, QStringLiteral("STOKHAR_NO")).toInt() == stokharno) bulunan = i;
    QCOMPARE(f->cxGrid2->CellValue(bulunan, QStringLiteral("KALAN")).toDouble(), 1.0);

    // A price change by a salesperson (type 1): the stand-in changes nothing and answers 0,
    // which the client does not read. The call returned, so the list is loaded again (it
    // shows the old price) and the success text follows.
    const double eskiFiyat = f->cxGrid2->CellValue(bulunan, QStringLiteral("BIRIMFIYAT")).toDouble();
    f->cxGridDBTableView1->SetFocusedRowIndex(bulunan);
    f->ModalGoster = [](QDialog* d) {
        if (auto* p = qobject_cast<Tfiyatdegistir*>(d)) p->_fiyat->SetValue(1.0);
        return int(QDialog::Accepted);
    };
    Kutular->Clear();
    S().ClearCalls();
    f->F1Click();
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Fiyat Değiştirildi !")});
    QCOMPARE(S().CallCount("BakiyeFiyatDegistir"), 1);
    QCOMPARE(S().CallCount("BakiyelerVer2"), 1);
    // Counts this line's movement rows. A price change must add none, and the cut-off balance
    // change must add one.
    const auto kayitlar = [&] {
        return db.Read([&](standin::Session& s) {
            return int(s.Int(QStringLiteral("SELECT count(*) FROM BAKIYEHAREKET WHERE STOKHAR_NO = ?"), {stokharno}));
        });
    };
    QCOMPARE(kayitlar(), 1);
    bulunan = -1;
    for (int i = 0; i < f->cxGrid2->ViewRowCount(); ++i)
        if (f->cxGrid2->CellValue(i, QStringLiteral("STOKHAR_NO")).toInt() == stokharno) bulunan = i;
    QVERIFY(bulunan >= 0);
    QCOMPARE(f->cxGrid2->CellValue(bulunan, QStringLiteral("BIRIMFIYAT")).toDouble(), eskiFiyat);

    // The server makes a change whose answer is cut off: the error is shown, the change is
    // not sent again, and the list shows the new balance at once.
    S().SetFault("BakiyeDegistir", {.kind = standin::TFault::Kind::DropBody, .Times = 1});
    f->cxGridDBTableView1->SetFocusedRowIndex(bulunan);
    f->ModalGoster = [](QDialog* d) {
        if (auto* b = qobject_cast<Tbakiyedegistir*>(d)) b->adet->SetValue(2);
        return int(QDialog::Accepted);
    };
    Kutular->Clear();
    Kutular->Answer({mrYes});
    f->B2->trigger();
    QCOMPARE(int(Kutular->Entries().back().Box.Origin), int(TMessageBox::TOrigin::ErrorDisplay));
    QVERIFY(!Kutular->Texts().contains(QStringLiteral("Bakiye Değiştirildi !")));
    QCOMPARE(kayitlar(), 2);
    bulunan = -1;
    for (int i = 0; i < f->cxGrid2->ViewRowCount(); ++i)
        if (f->cxGrid2->CellValue(i, QStringLiteral("STOKHAR_NO")).toInt() == stokharno) bulunan = i;
    QVERIFY(bulunan >= 0);
    QCOMPARE(f->cxGrid2->CellValue(bulunan, QStringLiteral("KALAN")).toDouble(), 2.0);
}

// ---- openers ---------------------------------------------------------------------------------------

void TstBakiyeSiparisler::acanlar_data()
{
    QTest::addColumn<bool>("sekme");
    QTest::addColumn<int>("tip");
    // ILKFIYAT, ELDEKI, ALINANSIPARIS, VERILENSIPARIS, DURUM, F1 ("1" shown)
    QTest::addColumn<QString>("gorunen");
    QTest::newRow("sekme tip 1") << true << 1 << "0 1 1 1 1 0";
    QTest::newRow("sekme tip 2") << true << 2 << "1 1 1 1 1 1";
    QTest::newRow("sekme tip 3") << true << 3 << "0 0 0 0 0 0";
    QTest::newRow("sekme tip 4") << true << 4 << "0 0 0 0 1 0";
    QTest::newRow("modal tip 1") << false << 1 << "0 1 0 0 1 0";
    QTest::newRow("modal tip 2") << false << 2 << "1 1 0 0 1 1";
    QTest::newRow("modal tip 3") << false << 3 << "0 0 0 0 0 0";
}

void TstBakiyeSiparisler::acanlar()
{
    QFETCH(bool, sekme);
    QFETCH(int, tip);
    QFETCH(QString, gorunen);
    S().SetCanned("BakiyelerVer2", [](TCall& c) { c.ResultTable(Bakiyeler({Satir{}})); });
    // The main window has its own connection, bagc, which is pointed at the same server.
    auto F = std::make_unique<TForm1>();
    F->bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    F->bagc->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    Bilgi->SetMusteriTipi(tip);
    Bilgi->SetCARINO(44);
    F->sbilgi = std::move(Bilgi);  // the window owns its login record
    QString durum;
    Tbakiyesiparisler* f = nullptr;
    const auto oku = [&](Tbakiyesiparisler* b) {
        QStringList l;
        // A column counts as shown only when it is both visible and offered in the column chooser.
        for (const char* a : {"ILKFIYAT", "ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS", "DURUM"}) {
            TGridColumn* c = b->Kolon(a);
            l << QString::number(int(c->Visible() && c->Chooser()));
        }
        l << QString::number(int(b->F1->isVisible()));
        durum = l.join(QLatin1Char(' '));
    };
    if (sekme) {
        F->show();
        // Activating the balances tab builds the embedded form and loads it.
        F->sPageControl1->SetActivePage(F->sTabbakiyeler);
        f = F->benimbakiyesiparisler;
        QVERIFY(f);
        oku(f);
        // Inside the tab the close button is hidden and the form is no window of its own.
        QVERIFY(!f->Button1->isVisible());
        QVERIFY(!f->isWindow());
        QCOMPARE(f->bilgi, F->sbilgi.get());
        QCOMPARE(f->bagim, F->bagc.get());
        QCOMPARE(f->bakiyesepet->RecordCount(), 1);
    } else {
        bool gosterildi = false;
        // In the modal path the dialog is inspected inside the hook and then rejected, so the test
        // never blocks.
        F->ModalGoster = [&](QDialog* d) {
            auto* b = qobject_cast<Tbakiyesiparisler*>(d);
            if (b) {
                oku(b);
                // The dialog must have loaded the one canned row, share the window's login record
                // and be parented to the window.
                gosterildi = b->bakiyesepet->RecordCount() == 1 && b->bilgi == F->sbilgi.get() && b->parent() == F.get();
            }
            return int(QDialog::Rejected);
        };
        F->SiparisBakiyeleriGoster();
        QVERIFY(gosterildi);
    }
    QCOMPARE(durum, gorunen);
    // The last load asked for the account 44 set on the moved login record.
    QCOMPARE(S().CallsOf("BakiyelerVer2").back().Params[0].Value.toInt(), 44);
}

void TstBakiyeSiparisler::sekmeHerGosterimdeYeniForm()
{
    S().SetCanned("BakiyelerVer2", [](TCall& c) { c.ResultTable(Bakiyeler({Satir{}})); });
    auto F = std::make_unique<TForm1>();
    F->bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    F->bagc->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    F->sbilgi = std::move(Bilgi);
    F->show();
    F->sPageControl1->SetActivePage(F->sTabbakiyeler);
    QPointer<Tbakiyesiparisler> ilk = F->benimbakiyesiparisler;
    QVERIFY(ilk);
    // Leaving the tab clears the pointer at once, while the old form is deleted later, which is
    // why its absence is polled.
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    QVERIFY(!F->benimbakiyesiparisler);
    QTRY_VERIFY(!ilk);
    F->sPageControl1->SetActivePage(F->sTabbakiyeler);
    QVERIFY(F->benimbakiyesiparisler);
    // One load for each time the tab was shown.
    QCOMPARE(S().CallCount("BakiyelerVer2"), 2);

    // A failed load leaves the form in the tab with its columns and no rows; the error shows.
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    S().SetFault("BakiyelerVer2", {standin::TFault::Kind::Error, 0, QStringLiteral("Bakiye hatası")});
    F->sPageControl1->SetActivePage(F->sTabbakiyeler);
    QVERIFY(F->benimbakiyesiparisler);
    QVERIFY(F->benimbakiyesiparisler->isVisible());
    // The load failed, so the grid shows no rows while the form stays in the tab.
    QCOMPARE(F->benimbakiyesiparisler->cxGrid2->RecordCountInView(), 0);
    QVERIFY(Kutular->Texts().contains(QStringLiteral("Bakiye hatası")));
}

void TstBakiyeSiparisler::ekranGoruntuleri()
{
    auto f = Form(2);
    // The price item and the first-price column are forced on, so the screenshot contains every
    // part of the form.
    f->F1->setVisible(true);
    f->Kolon("ILKFIYAT")->SetShown(true);
    f->resize(1284, 636);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    Satir a, b, c;
    b.tutar = 250.0;
    b.idno = 901;
    c.tutar = 42.75;
    c.indirim = 0.0;
    Yukle(f.get(), {a, b, c});
    f->cxGridDBTableView1->SetFocusedRowIndex(1);
    // The footer is filled in before the form is grabbed.
    QTRY_COMPARE(f->_sipdurun->text(), QStringLiteral("Hazırlanıyor 901"));
    QVERIFY(f->grab().save(ArtifactDir() + QStringLiteral("/bakiye_siparisler.png")));

    Tbakiyedegistir d(f.get());
    d.barkod->setText(QStringLiteral("8680001"));
    d.adi->setText(QStringLiteral("ÖN FREN BALATASI"));
    d.alinansiparis->setText(QStringLiteral("12,5"));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.grab().save(ArtifactDir() + QStringLiteral("/bakiye_degistir.png")));

    Tfiyatdegistir p(f.get());
    p._fiyat->SetValue(100);
    p._iskonto->SetValue(15);
    // The dialog does not compute its labels on opening, so they are computed here before the
    // grab.
    p.FiyatHesapla();
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QVERIFY(p.grab().save(ArtifactDir() + QStringLiteral("/fiyat_degistir.png")));
}

QTEST_MAIN(TstBakiyeSiparisler)
#include "tst_bakiyesiparisler.moc"

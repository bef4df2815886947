// The main window's stock list, new-items and campaign tabs, the roads into the
// add-to-basket dialog, the basket tab and the order sending, against the in-process
// stand-in (seeded database; some answers canned per test) on an ephemeral port.
#include "ui/ONAYSIPU.h"
#include "ui/Unit1.h"
#include "ui/stokayarintiU.h"

#include "../standin/standinsunucu.h"
#include "yardim_test.h"

#include "platform/data/clientdataset.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/label.h"
#include "platform/widgets/radiogroup.h"
#include "platform/widgets/spinedit.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "standin/db/sqlitedb.h"
#include "tests/fixtures/hostile.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using standin::TCall;
using FT = dbx::TFieldType;

namespace {

// Delivers one key press straight to the widget with key code 0 and the character as the event's
// text, so a letter that has no Qt key of its own (such as ı or ş) still reaches the widget's own
// key handling as typed text. No key release follows, and nothing else is simulated.
void Yaz(QWidget* w, const QString& harf)
{
    // With key code 0, the receiver can only act on the event's text. The widget therefore sees
    // exactly the character the test passes, and the result shows what its key handler did with
    // that character.
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, harf);
    QApplication::sendEvent(w, &e);
}

// One stock row's varying values. Brace order is no, k, liste, kamp, net, kdvli, then the optional
// discount text. For example, {1, 0, 100.0, 0.0, 85.5, 102.6} is item 1 with K 0, list price 100,
// campaign price 0, net price 85.5 and VAT-included price 102.6. The prices are QVariant so that a
// test can pass QVariant() for a null.
struct StokSatiri {
    int no;
    int k;
    QVariant liste, kamp, net, kdvli;
    QString indirimYazi = QStringLiteral("10+5");
};

// A stock list as the server sends it, with the fields the client reads.
dbx::TDBXTable StokTablosu(const std::vector<StokSatiri>& satirlar, bool depo2 = true)
{
    // The table starts empty. Columns are added in the order the client receives them, and every
    // row below is filled by column name.
    dbx::TDBXTable t;
    // Adds a column named by a Latin-1 literal. The returned index is ignored, because values are
    // later placed by name through IndexOf.
    const auto kol = [&](const char* n, FT tip) { return t.AddColumn(QString::fromLatin1(n), tip); };
    kol("STOK_STOKNO", FT::Integer);
    kol("BARKOD", FT::String);
    kol("ADI", FT::String);
    kol("MARKA", FT::String);
    kol("MODEL", FT::String);
    kol("FINISHKOD", FT::String);
    kol("OEM1", FT::String);
    // With depo2 false the DEPO2 column is left out entirely. aramaHatasi uses this to send a
    // search answer that lacks that field, and it expects the same connection error box as for a
    // server error.
    if (depo2) kol("DEPO2", FT::String);
    kol("DURUM", FT::Integer);
    kol("RESIM", FT::Integer);
    kol("K", FT::Integer);
    kol("Y", FT::Integer);
    kol("KDV", FT::Float);
    kol("FIYAT", FT::Float);
    // Four discount columns. IND1 and IND2 become the dialog's first discounts and are sent as
    // parameters 8 and 11 of SepetEkle2 in stoktanEkleVeArgumanlar.
    for (const char* n : {"IND1", "IND2", "IND3", "IND4"}) kol(n, FT::Float);
    kol("INDIRIMYAZI", FT::String);
    // The four price columns the list shows, plus ESKIFIYAT. ESKIFIYAT is filled with the list
    // price and is the field the campaign grid shows as "Liste Fiyatı".
    for (const char* n : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL", "ESKIFIYAT"}) kol(n, FT::Float);
    // Every row gets fixed values derived from its number: barcode "86800"+no, name "PARÇA "+no,
    // DURUM no % 6 and RESIM no % 2. Item 1 therefore has barcode 868001, DURUM 1 and RESIM 1.
    // FIYAT is always 100, IND1 10, IND2 5 and KDV 20.
    for (const StokSatiri& s : satirlar) {
        // AppendRow returns the new row's index, and each set call below writes into that row.
        const auto r = t.AppendRow();
        // Looks up the column index by name for every value, so the order of the set calls does
        // not have to match the column order.
        auto set = [&](const char* n, const QVariant& v) { t.SetValue(r, t.IndexOf(QString::fromLatin1(n)), v); };
        set("STOK_STOKNO", s.no);
        set("BARKOD", QStringLiteral("86800%1").arg(s.no));
        set("ADI", QStringLiteral("PARÇA %1").arg(s.no));
        set("MARKA", QStringLiteral("RENAULT"));
        set("MODEL", QStringLiteral("CLIO"));
        set("FINISHKOD", QStringLiteral("F-%1").arg(s.no));
        set("OEM1", QStringLiteral("OEM%1").arg(s.no));
        // Guarded because the DEPO2 column does not exist when depo2 is false. Without the guard
        // the value would go to whatever index IndexOf gives for an absent name.
        if (depo2) set("DEPO2", QStringLiteral("VAR"));
        set("DURUM", s.no % 6);
        set("RESIM", s.no % 2);
        set("K", s.k);
        set("Y", 0);
        set("KDV", 20.0);
        set("FIYAT", 100.0);
        set("IND1", 10.0);
        set("IND2", 5.0);
        set("IND3", 0.0);
        set("IND4", 0.0);
        set("INDIRIMYAZI", s.indirimYazi);
        set("LISTEFIYAT1", s.liste);
        set("KAMPFIYAT", s.kamp);
        set("NETFIYAT", s.net);
        set("KDVDAHIL", s.kdvli);
        set("ESKIFIYAT", s.liste);
    }
    // The table is returned by value, and each call builds a new one. Canned answers that capture
    // it therefore hold their own copy.
    return t;
}

struct SepetSatiri {
    int sirano, stokno, sec;
    double tutar, indirim, vergi;
    double miktar = 1;
};

// Builds a basket table in the shape the client reads. BIRIMFIYAT is always 50, KDV 20 and the
// discount rates 7 and 3. The barcode is "B"+stokno, which is why SepetGuncelle2 is expected to
// send "B1" for item 1.
dbx::TDBXTable SepetTablosu(const std::vector<SepetSatiri>& satirlar)
{
    dbx::TDBXTable t;
    const auto kol = [&](const char* n, FT tip) { return t.AddColumn(QString::fromLatin1(n), tip); };
    kol("SIRANO", FT::Integer);
    kol("SEC", FT::Integer);
    kol("STOKNO", FT::Integer);
    kol("BARKOD", FT::String);
    kol("STOKADI", FT::String);
    // Amounts, quantities and rates are all Float columns, so fractional test values such as 0.004
    // reach the client unrounded.
    for (const char* n : {"MIKTAR", "KDV", "BIRIMFIYAT", "TUTAR", "INDIRIMTUTAR", "VERGITUTARI", "NETTUTAR", "INDIRIMORANI1",
                          "INDIRIMORANI2", "INDIRIMORANI3", "INDIRIMORANI4"})
        kol(n, FT::Float);
    // Rows keep the order given. Tests that focus a row by index rely on line i being row i.
    for (const SepetSatiri& s : satirlar) {
        const auto r = t.AppendRow();
        // Like the stock table's setter, it writes by column name into the row just appended.
        auto set = [&](const char* n, const QVariant& v) { t.SetValue(r, t.IndexOf(QString::fromLatin1(n)), v); };
        set("SIRANO", s.sirano);
        set("SEC", s.sec);
        set("STOKNO", s.stokno);
        set("BARKOD", QStringLiteral("B%1").arg(s.stokno));
        set("STOKADI", QStringLiteral("PARÇA %1").arg(s.stokno));
        set("MIKTAR", s.miktar);
        set("KDV", 20.0);
        set("BIRIMFIYAT", 50.0);
        set("TUTAR", s.tutar);
        set("INDIRIMTUTAR", s.indirim);
        set("VERGITUTARI", s.vergi);
        set("NETTUTAR", s.tutar - s.indirim);
        set("INDIRIMORANI1", 7.0);
        set("INDIRIMORANI2", 3.0);
        set("INDIRIMORANI3", 0.0);
        set("INDIRIMORANI4", 0.0);
    }
    // Returned by value, so a canned answer that captures it is unaffected by later changes to the
    // caller's vector.
    return t;
}

// The basket of `satirlar` as a server of another version sends it: NETTUTAR as texts, `netler`.
dbx::TDBXTable YaziNetTutarliSepet(const std::vector<SepetSatiri>& satirlar, const QStringList& netler)
{
    // Builds the normal basket first and then copies it column by column into a new table. The
    // copy matches the original in everything except the NETTUTAR column's type.
    const dbx::TDBXTable t = SepetTablosu(satirlar);
    dbx::TDBXTable y;
    // Remembered so that the copy loops can retype and refill just that one column.
    const int net = t.IndexOf(QStringLiteral("NETTUTAR"));
    // NETTUTAR becomes a String column. Every other column keeps its name and type.
    for (int c = 0; c < t.ColumnCount(); ++c) y.AddColumn(t.Column(c).Name, c == net ? FT::String : t.Column(c).Type);
    for (qsizetype r = 0; r < t.RowCount(); ++r) {
        // The copy starts empty, so the row appended here has index r and the SetValue calls below
        // address it.
        y.AppendRow();
        // Row r's NETTUTAR is netler[r]. QStringList::value returns an empty string when fewer
        // texts than rows are given, so a short list leaves the last lines with empty texts.
        for (int c = 0; c < t.ColumnCount(); ++c) y.SetValue(r, c, c == net ? QVariant(netler.value(int(r))) : t.Value(r, c));
    }
    return y;
}

// The table with one column's values as a server of another version may send them: "yazi"
// a text that is no number, "bos" nulls, "yok" the column left out, "kesir" a number with
// a fraction (read as the nearest whole number, which no row holds).
dbx::TDBXTable KolonuBoz(const dbx::TDBXTable& t, const char* alan, const QString& bozukluk)
{
    // The index of the column to break. The loops compare against it to find the one column to
    // change, drop or retype.
    const int hedef = t.IndexOf(QString::fromLatin1(alan));
    dbx::TDBXTable y;
    // Maps each column of the new table to its source column in t. This mapping is needed because
    // "yok" drops a column, and every index after it then shifts by one.
    std::vector<int> kaynak;
    for (int c = 0; c < t.ColumnCount(); ++c) {
        dbx::TColumnInfo k = t.Column(c);
        // "yok" skips the column, so neither the header nor any value of it reaches the new table.
        if (c == hedef && bozukluk == QLatin1String("yok")) continue;
        // "yazi" and "kesir" only change the column's type here. The values themselves are changed
        // in the copy loop below.
        if (c == hedef && bozukluk == QLatin1String("yazi")) k.Type = FT::String;
        if (c == hedef && bozukluk == QLatin1String("kesir")) k.Type = FT::Float;
        // The column's size is carried over so string columns keep their declared width.
        y.AddColumn(k.Name, k.Type, k.Size);
        kaynak.push_back(c);
    }
    for (qsizetype r = 0; r < t.RowCount(); ++r) {
        y.AppendRow();
        for (int c = 0; c < y.ColumnCount(); ++c) {
            // Reads through kaynak, because after a dropped column, new column c no longer lines
            // up with source column c.
            QVariant v = t.Value(r, kaynak[size_t(c)]);
            if (kaynak[size_t(c)] == hedef) {
                // Shows the breakages on SIRANO 42. "yazi" gives "No 42", "bos" a null, and
                // "kesir" 42.4. 42.4 reads as 42 but matches no row, so a Locate for it finds
                // nothing.
                if (bozukluk == QLatin1String("yazi")) v = QStringLiteral("No %1").arg(v.toString());
                else if (bozukluk == QLatin1String("bos")) v = QVariant();
                else if (bozukluk == QLatin1String("kesir")) v = v.toDouble() + 0.4;
            }
            y.SetValue(r, c, v);
        }
    }
    // The original table passed in is left unchanged. Only the copy is broken.
    return y;
}

}  // namespace

// Shares one server across every test but builds a fresh main window for each test. The members
// are Srv (the server host), F (the window), Kutular (records every message box shown) and Diyalog
// (what the add-to-basket dialog does once opened).
class TstStokSepet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // the four grids' column tables at design
    void kolonTablolari_data();
    void kolonTablolari();
    void resimKolonlari();

    // stock list
    void harfKatlama_data();
    void harfKatlama();
    void aramaVeBaslik();
    void bosAramaVeSifirSonuc();
    void aramadaMegabaytlikAciklama();
    void aramaSirasindaAraYokSayilir();
    void aramaHatasi_data();
    void aramaHatasi();
    void temizle();
    void genisDuzen();
    void darDuzen_data();
    void darDuzen();
    void fiyatBilgisiYazisi_data();
    void fiyatBilgisiYazisi();
    void fiyatBilgisiRenkleri();
    void fiyatBilgisiSigmazsa_data();
    void fiyatBilgisiSigmazsa();
    void fiyatBilgisiIpucu();
    void tip4KampanyaFiyatiGormez();

    // new items and campaign
    void yenilerYuklenir();
    void yenilerYuklenirkenTekrarGosterim();
    void basarisizYuklemedeGosterimKaybolmaz_data();
    void basarisizYuklemedeGosterimKaybolmaz();
    void kampanyaliTipIleYuklenir();
    void yeniKampanyaKolonGenislikleri();
    void ekranDarsaEnIyiSigdirma();

    // add to basket
    void sepetOnceYuklenirVarOlanSatirAcilir();
    void stoktanEkleVeArgumanlar();
    void baslikAraliklari();
    void kampanyaliTip1();
    void sepetEkle2SifirCevap();
    void miktarSayiDegil();
    void sunucuResmi();
    void eksikVeBosAlanlar();
    void baglantiYokkenEkleme();

    // basket
    void sepetToplamlari();
    void sepetIkiYuklemeDengeli();
    void odemeUyarisiSigar_data();
    void odemeUyarisiSigar();
    void secCiftTiklama();
    void hepsiniSecHerSatiraBirCagri();
    void hepsiniSilBosSepet();
    void satirSil();
    void sepetKolonGenislikleri();
    void sepetAltToplamiSayiOlmayanTutar();
    void sepetYuklenenSatirlaraSigar_data();
    void sepetYuklenenSatirlaraSigar();
    void gonderSeciliYok();
    void siparisGonderilir();
    void bozukAnahtarlaHicbirSeyGitmez_data();
    void bozukAnahtarlaHicbirSeyGitmez();
    void bozukAnahtarlaGonderGorulenleriGonderir();
    void bozukKargoFirmasiGonderilmez_data();
    void bozukKargoFirmasiGonderilmez();
    void onayListeleriSunucuHatasi();
    void excelKaydet();

private:
    // Waits until no background load of the search box and the four grids is running. Tests call
    // it after showing a tab and before reading what loaded.
    void Bekle();
    // Runs a search the way the user does and waits until the search box is enabled again.
    void Ara(const QString& metin);
    // Created once in initTestCase and deleted in cleanupTestCase. Canned answers and faults it
    // holds are cleared per test in cleanup, but its database is not reset.
    TStandinSunucu* Srv = nullptr;
    // Shortcut to the server object whose calls, canned answers and faults the tests set and
    // count.
    standin::TStandinServer& S() { return Srv->S->Server(); }
    // Rebuilt in init and deleted in cleanup, so no window state carries from one test to the
    // next.
    TForm1* F = nullptr;
    // A fresh recorder each test, so Texts(), Count() and Entries() only hold the boxes of that
    // test.
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
    // Null means the add-to-basket dialog is rejected as soon as it is shown. A test sets it to
    // inspect the dialog or to click its buttons.
    std::function<int(Tstokayarinti*)> Diyalog;
};

void TstStokSepet::initTestCase()
{
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    // The Turkish locale makes default number formatting use "," for decimals and "." for
    // thousands. Expected texts such as "1.234,50" and "324,00" depend on this.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The server is created before any window so that every window from init can connect to its
    // port.
    Srv = new TStandinSunucu();
}

void TstStokSepet::cleanupTestCase()
{
    // Runs after every test's cleanup, so no window is left to use the server.
    delete Srv;
}

void TstStokSepet::init()
{
    // Replaced before the window is built, so boxes shown while the window starts are recorded for
    // this test only.
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    // Builds the main window wired to the server's port, which is chosen fresh for each run.
    F = BayiPenceresi(Srv->S->Port());
    F->sbilgi->SetSirano(7);  // the user's number differs from the account's, so their places show
    // The customer name shows up in the order confirmation's header text, which siparisGonderilir
    // compares whole.
    F->sbilgi->SetCariAdi(QStringLiteral("ÖZKAN OTO PARÇA"));
    Diyalog = nullptr;
    // Modal dialogs must not block the test. The add-to-basket dialog is shown modelessly and its
    // result is whatever Diyalog returns, or Rejected without it. Any other dialog is rejected at
    // once unless a test installs its own ModalGoster.
    F->ModalGoster = [this](QDialog* d) {
        if (auto* s = qobject_cast<Tstokayarinti*>(d)) {
            s->show();
            return Diyalog ? Diyalog(s) : int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    };
    // 1350 is wider than 1152, so the stock list starts in its wide layout, with separate price
    // columns and no price-information column.
    F->resize(1350, 700);
    F->show();
    // Waits until the window is on screen, so sizes, focus and grabbed pixels are real when the
    // test reads them.
    QVERIFY(QTest::qWaitForWindowExposed(F));
    // Drops the calls the window made while starting, so CallCount and CallsOf only see what the
    // test itself caused.
    S().ClearCalls();
}

void TstStokSepet::Bekle()
{
    // True only when the search box and all four grids are enabled and none of the grids is
    // updating. That is the state after every search and list load has finished. The wait gives up
    // after 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(F->araedit->isEnabled() && F->cxGrid6->isEnabled() && F->cxkampanyali->isEnabled()
                                 && F->cxGrid2->isEnabled() && !F->cxGrid1->Updating() && !F->cxGrid6->Updating()
                                 && !F->cxkampanyali->Updating() && !F->cxGrid2->Updating(),
                             20000);
}

void TstStokSepet::cleanup()
{
    S().ReleaseHeld();  // a check that failed may have left a call held
    // Waits for loads still running, so none completes into the window that is about to be
    // deleted.
    Bekle();
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);  // every load and its completion have run
    // The window is deleted before the recorder is reset, so no box raised during teardown goes to
    // a released recorder.
    delete F;
    F = nullptr;
    Kutular.reset();
    // Removes the canned answers and faults of the methods most tests set, so the next test gets
    // the seeded database's answers. Methods outside this list, such as ResimVer5, SepetSatirSil,
    // TeslimVer and CariVadeGunGecmismiBul, are cleared by the tests that set them.
    for (const char* m : {"StokAraGetir", "SepetVer2", "SepetEkle2", "YenilerVer2", "KampanyaliVer2", "SiparisKaydet",
                          "KargolarVer"}) {
        S().ClearCanned(m);
        S().ClearFault(m);
    }
}

// Types nothing key by key: the whole text is set at once, and Return in the focused search box
// starts the search.
void TstStokSepet::Ara(const QString& metin)
{
    F->araedit->setText(metin);
    F->araedit->setFocus();
    QTest::keyClick(F->araedit, Qt::Key_Return);
    // The search box is disabled while a search runs, so its re-enabling marks the search's end,
    // whether it succeeded or failed.
    QTRY_VERIFY_WITH_TIMEOUT(F->araedit->isEnabled(), 20000);
}

// ---- column tables -----------------------------------------------------------------------------------

namespace {
// One column a line, in grid order: field|caption|shown|width|tag|kind|user|extra.
// An empty caption: the header shows the field name. Width "-": the platform's default.
// Kind: T text, N number, L label (centred), P picture, C check box, * not fixed here.
// Extra: F<n> fixed width with minimum n, M<n> minimum n only, nf not focusable and not
// filterable, H header caption hidden.
const char* const kStokKolonlari[] = {
    "DURUM|Durum|1|-|1|P|1|", "DEPO2|DEPO|0|-|1|P|1|", "OEM1|Oem1|0|136|2|T|1|", "OEM2|Oem2|0|125|2|T|1|",
    "OEM3|Oem3|0|139|2|T|1|", "BARKOD|Barkod|1|199|2|T|1|", "ADI|Açıklama|1|291|3|T|1|", "OEM4|Oem4|0|244|2|T|1|",
    "STOK_STOKNO||0|84|1|*|0|nf", "FINISHKOD|Finish Kod|0|404|2|T|1|", "URETICIKODU|Üretici Kod|0|404|2|T|1|",
    "RESIM|Resim|1|-|1|P|1|", "BARKOD_BARKODNO||0|84|1|T|0|F84", "DIGERADI|Diğer Adı|0|404|3|T|1|",
    "DPKOD||0|404|2|T|0|F404", "OEMNO|Oem No|0|404|2|T|1|", "BIRIM|Birim|0|84|1|T|1|", "MARKA|Marka|1|404|2|T|1|",
    "MODEL|Model|1|404|2|T|1|", "ANAGRUP|Ana Grup|0|404|2|T|1|", "OZELKOD|Özel Kod|1|204|2|T|1|",
    "KALAN||0|84|1|*|0|F84", "PKOD||0|404|1|T|0|H", "KDV||0|84|1|*|1|", "ALINANSIPARIS||0|84|1|*|0|",
    "VERILENSIPARIS||0|84|1|*|0|", "LISTEFIYAT1|Liste Fiyatı|0|-|2|N|1|", "KAMPFIYAT|Kampanyalı Fiyat|0|-|2|N|1|",
    "FIYAT|Liste Fiyatı|0|84|2|N|1|", "Y|Yeni|1|84|1|P|1|", "K|Kampanyalı|1|84|1|P|1|",
    "INDIRIMYAZI|İndirim Oran|1|-|2|L|1|", "NETFIYAT|Net Fiyatı|0|-|2|N|1|", "KDVDAHIL|KDV Dahil Fiyat|1|-|3|N|1|",
    "|Fiyat Bilgisi|1|-|2|*|1|",
};
// The new-items grid, in the same line format as the stock grid's table above.
const char* const kYeniKolonlari[] = {
    "OEM1|Oem1|0|136|2|T|1|", "OEM2|Oem2|0|125|2|T|1|", "OEM3|Oem3|0|139|2|T|1|", "BARKOD|Barkod|1|199|2|T|1|",
    "ADI|Açıklama|1|291|3|T|1|", "OEM4|Oem4|0|244|2|T|1|", "STOK_STOKNO||0|84|1|*|0|nf",
    "FINISHKOD|Finish Kod|1|404|2|T|1|", "URETICIKODU|Üretici Kod|0|404|2|T|1|", "BARKOD_BARKODNO||0|84|1|T|0|F84",
    "DIGERADI|Diğer Adı|0|404|3|T|1|", "DPKOD||0|404|2|T|0|F404", "OEMNO|Oem No|0|404|2|T|1|",
    "BIRIM|Birim|1|84|1|T|1|", "MARKA|Marka|1|404|2|T|1|", "MODEL|Model|1|404|2|T|1|", "ANAGRUP|Ana Grup|0|404|2|T|1|",
    "OZELKOD|Özel Kod|0|204|2|T|1|", "KALAN||0|84|1|*|0|F84", "PKOD||0|404|1|T|0|H", "KDV||0|84|1|*|1|",
    "ALINANSIPARIS||0|84|1|*|0|", "VERILENSIPARIS||0|84|1|*|0|", "FIYAT|Liste Fiyatı2|0|84|2|N|1|",
    "K|Kampanyalı|1|-|1|P|1|", "LISTEFIYAT1|Liste Fiyatı|1|-|2|N|1|", "KAMPFIYAT|Kampanyalı Fiyatı|1|-|2|N|1|",
    "INDIRIMYAZI|Indirim Oran|1|-|2|L|1|", "INDIRIM|İndirim Oran|0|-|1|*|0|", "NETFIYAT|Net Fiyatı|1|-|2|N|1|",
    "KDVDAHIL|KDV Dahil Fiyat|1|-|2|N|1|",
};
// The campaign grid. Unlike the other two lists, its fixed-width code columns use M (minimum only)
// instead of F, and its STOK_STOKNO column is focusable.
const char* const kKampanyaKolonlari[] = {
    "OEM1|Oem1|0|136|2|T|1|", "OEM2|Oem2|0|125|2|T|1|", "OEM3|Oem3|0|139|2|T|1|", "BARKOD|Barkod|1|199|2|T|1|",
    "ADI|Açıklama|1|291|3|T|1|", "OEM4|Oem4|0|244|2|T|1|", "STOK_STOKNO||0|84|1|*|0|", "RESIM|Resim|1|-|1|P|1|",
    "FINISHKOD|Finish Kod|1|404|2|T|1|", "URETICIKODU|Üretici Kod|0|404|2|T|1|", "BARKOD_BARKODNO||0|84|1|T|0|M84",
    "DIGERADI|Diğer Adı|0|404|3|T|1|", "DPKOD||0|404|2|T|0|M404", "OEMNO|Oem No|0|404|2|T|1|",
    "BIRIM|Birim|1|84|1|T|1|", "MARKA|Marka|1|404|2|T|1|", "MODEL|Model|1|404|2|T|1|", "ANAGRUP|Ana Grup|0|404|2|T|1|",
    "OZELKOD|Özel Kod|0|204|2|T|1|", "KALAN||0|84|1|*|0|M84", "PKOD||0|404|1|T|0|H", "KDV||0|84|1|*|1|",
    "ALINANSIPARIS||0|84|1|*|0|", "VERILENSIPARIS||0|84|1|*|0|", "ESKIFIYAT|Liste Fiyatı|1|-|2|N|1|",
    "FIYAT|Kampanyalı Fiyatı|1|84|2|N|1|", "Y|Yeni|1|84|1|P|1|", "K|Kampanyalı|1|84|1|P|1|",
    "INDIRIM|İndirim Oran|0|-|1|*|0|", "INDIRIMYAZI|İndirim Oran|1|-|2|L|1|", "NETFIYAT|Net Fiyatı|1|-|2|N|1|",
    "KDVDAHIL|KDV Dahil Fiyat|1|-|2|N|1|", "DURUM|Durum|1|-|1|P|1|",
};
// The basket grid. It begins with the columns shown at design, then the hidden columns the user
// may pick, then the hidden columns the user may not pick.
const char* const kSepetKolonlari[] = {
    "SEC|Seç|1|74|1|C|0|", "VERILISTARIHI|Sipariş Tarihi|1|84|1|T|1|", "BARKOD|Barkod|1|196|2|T|1|",
    "FINISHKOD|FinishKod|1|169|2|T|1|", "OEMNO|OEMNo|1|178|2|T|1|", "STOKADI|Stok Açıklama|1|291|3|T|1|",
    "MIKTAR|Miktar|1|84|1|N|1|", "BIRIMFIYAT|Birim Fiyat|1|84|1|N|1|", "TUTAR|Tutar|1|84|1|N|1|",
    "INDIRIMYAZI|İndirim Oran|1|-|2|L|1|", "NETBIRIMFIYAT|Net Fiyat|1|84|1|N|1|", "KDV||1|84|1|N|1|",
    "VERGITUTARI|Vergi Tutarı|1|84|1|N|1|", "NETTUTAR|Net Tutar|1|84|1|N|1|", "VEREN|Veren|1|133|1|T|1|",
    "DURUM|Durum|1|74|1|P|1|",
    // hidden, offered to the user
    "SIPARISNO|Sipariş No|0|-|0|*|1|", "TARIH|Tarih|0|-|1|*|1|", "KUR|Kur|0|44|1|*|1|", "SAAT|Saat|0|-|1|*|1|",
    "ACIKLAMA|Açıklama|0|-|1|*|1|", "OEM1||0|-|1|*|1|", "OEM2||0|-|1|*|1|", "OEM3||0|-|1|*|1|",
    "OEM4||0|244|1|*|1|", "DIGERADI||0|-|1|*|1|", "DPKOD||0|-|1|*|1|", "MARKA|Marka|0|-|1|*|1|",
    "MODEL|Model|0|-|1|*|1|", "ANAGRUP|Ana Grup|0|-|1|*|1|", "OZELKOD|Özel Kod|0|-|1|*|1|", "PKOD||0|-|1|*|1|",
    "INDIRIMORANI4||0|-|0|*|1|",
    // hidden, not offered
    "SIRANO||0|-|0|*|0|", "CARINO||0|-|0|*|0|", "AKTAR||0|-|0|*|0|", "STOKNO||0|-|0|*|0|",
    "INDIRIMORANI1|İndirim Oranı %|0|-|1|*|0|", "INDIRIMORANI2||0|-|1|*|0|", "INDIRIMORANI3||0|-|1|*|0|",
    "INDIRIMTUTAR|İndirim Tutar|0|-|1|*|0|", "KURTL||0|-|1|*|0|", "VERENIDNO||0|-|1|*|0|", "TESLIMID||0|-|1|*|0|",
    "KARGOID||0|-|1|*|0|", "IDNO||0|-|1|*|0|", "VERENSIRANO||0|-|1|*|0|", "CARIKOD|Cari Kod|0|-|1|*|0|",
    "CARIADI|Cari Adı|0|-|1|*|0|", "STOK_STOKNO||0|-|1|*|0|", "URETICIKODU||0|-|1|*|0|", "KALAN|Kalan|0|74|1|*|0|",
};

// The kind, buttons and default button of a recorded box, as one text ("Type:buttons:default").
QString KutuTuru(const gui::TRecordingPresenter::TEntry& e)
{
    // Encodes a recorded box as "type:buttons:default". Every button is followed by a comma, to
    // match what Tur builds. When no button has focus, the default part stays empty, and no Tur
    // text can equal it.
    QString t = QString::number(int(e.Box.Type)) + QLatin1Char(':');
    for (const auto& b : e.Box.Buttons) t += QString::number(int(b.Kind)) + QLatin1Char(',');
    t += QLatin1Char(':');
    // FocusIndex points into Buttons. The button kind there is the box's default, such as No on a
    // deletion question.
    if (e.Box.FocusIndex >= 0) t += QString::number(int(e.Box.Buttons[size_t(e.Box.FocusIndex)].Kind));
    return t;
}

// Builds the expected text for KutuTuru in the same "type:buttons:default" form. For example,
// Tur(mtConfirmation, {mbYes, mbNo}, mbNo) gives the confirmation type, both buttons, and No as
// the default.
QString Tur(TMsgDlgType tip, std::initializer_list<TMsgDlgBtn> dugmeler, TMsgDlgBtn varsayilan)
{
    QString t = QString::number(int(tip)) + QLatin1Char(':');
    for (TMsgDlgBtn b : dugmeler) t += QString::number(int(b)) + QLatin1Char(',');
    return t + QLatin1Char(':') + QString::number(int(varsayilan));
}

// Turns one of the column tables into a QStringList, so it can travel as a data row of the
// column-table test.
template <size_t N>
QStringList Satirlar(const char* const (&t)[N])
{
    QStringList l;
    // Read as UTF-8 because captions hold Turkish letters such as "Açıklama".
    for (const char* s : t) l << QString::fromUtf8(s);
    return l;
}

// Maps a column kind to its letter in the tables. Kinds without a letter give '?', which no row
// expects. Rows marked '*' skip the kind check altogether.
char TurHarfi(TColumnKind k)
{
    switch (k) {
    case TColumnKind::Text: return 'T';
    case TColumnKind::Number: return 'N';
    case TColumnKind::Label: return 'L';
    case TColumnKind::CheckBox: return 'C';
    case TColumnKind::PictureByValue: return 'P';
    default: return '?';
    }
}
}  // namespace

// One data row per grid, each pairing the grid's object name with its expected column table.
void TstStokSepet::kolonTablolari_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<QStringList>("tablo");
    QTest::newRow("stok") << QStringLiteral("cxGrid1") << Satirlar(kStokKolonlari);
    QTest::newRow("yeniler") << QStringLiteral("cxGrid6") << Satirlar(kYeniKolonlari);
    QTest::newRow("kampanyali") << QStringLiteral("cxkampanyali") << Satirlar(kKampanyaKolonlari);
    QTest::newRow("sepet") << QStringLiteral("cxGrid2") << Satirlar(kSepetKolonlari);
}

void TstStokSepet::kolonTablolari()
{
    QFETCH(QString, grid);
    QFETCH(QStringList, tablo);
    // A window that was never shown, laid out or given a customer type: the design state.
    TForm1 f;
    DataGrid* g = grid == QLatin1String("cxGrid1")  ? f.cxGrid1
                  : grid == QLatin1String("cxGrid6") ? f.cxGrid6
                  : grid == QLatin1String("cxkampanyali") ? f.cxkampanyali
                                                           : f.cxGrid2;
    // The column count is compared first, so a table of the wrong length fails before any column
    // is indexed.
    QCOMPARE(g->ColumnCount(), int(tablo.size()));
    for (int i = 0; i < g->ColumnCount(); ++i) {
        // Every table line has seven '|', so the split always gives eight parts. The last part is
        // empty when there is no extra.
        const QStringList b = tablo[i].split(QLatin1Char('|'));
        const TGridColumn* c = g->Column(i);
        const QString yer = grid + QLatin1Char(' ') + QString::number(i) + QLatin1Char(' ') + b[0];
        // Reports any mismatch with grid name, column index and field, so a failure names the
        // exact cell of the table.
        const auto ayni = [&](const QString& olan, const QString& beklenen, const char* ne) {
            if (olan != beklenen)
                QFAIL(qPrintable(yer + QLatin1Char(' ') + QLatin1String(ne) + QStringLiteral(": ") + olan
                                 + QStringLiteral(" != ") + beklenen));
        };
        ayni(c->FieldName(), b[0], "field");
        // An empty caption in the table means the header shows the field name. For example,
        // "KDV||…" expects the caption "KDV".
        ayni(c->Caption(), b[1].isEmpty() ? b[0] : b[1], "caption");
        ayni(QString::number(int(c->Visible())), b[2], "shown");
        // "-" expects width -1, which the comment above the tables calls the platform's default.
        if (b[3] != QLatin1String("-")) ayni(QString::number(c->Def().Width), b[3], "width");
        else ayni(QString::number(c->Def().Width), QStringLiteral("-1"), "width");
        ayni(QString::number(c->Tag()), b[4], "tag");
        if (b[5] != QLatin1String("*")) ayni(QString(QLatin1Char(TurHarfi(c->Kind()))), b[5], "kind");
        ayni(QString::number(int(c->Chooser())), b[6], "user");
        const QString ek = b[7];
        // "F84" expects a fixed width with minimum 84. "M404" expects no fixed width but a minimum
        // of 404. Any other extra expects neither, so the minimum must be 0.
        ayni(QString::number(int(c->FixedWidth())), ek.startsWith(QLatin1Char('F')) ? QStringLiteral("1") : QStringLiteral("0"),
             "fixed width");
        ayni(QString::number(c->MinWidth()),
             ek.startsWith(QLatin1Char('F')) || ek.startsWith(QLatin1Char('M')) ? ek.mid(1) : QStringLiteral("0"), "minimum");
        // "nf" needs the column to be both not focusable and not filterable. On every other
        // column, at least one of the two must be true.
        ayni(QString::number(int(!c->Focusable() && !c->Filterable())), ek == QLatin1String("nf") ? QStringLiteral("1") : QStringLiteral("0"),
             "not focusable");
        // Only "H" columns hide their header caption. Every other column must show it.
        ayni(QString::number(int(c->HideHeaderCaption())), ek == QLatin1String("H") ? QStringLiteral("1") : QStringLiteral("0"),
             "header caption hidden");
    }
}

void TstStokSepet::resimKolonlari()
{
    // Again a window in its design state, checked here for the picture columns' value-to-image
    // maps.
    TForm1 f;
    using M = std::map<QString, int>;
    // The map from DURUM values to image indexes that the stock, campaign and basket grids must
    // all share.
    const M durum{{QStringLiteral("0"), 4}, {QStringLiteral("1"), 0}, {QStringLiteral("2"), 8},
                  {QStringLiteral("3"), 2}, {QStringLiteral("4"), 1}, {QStringLiteral("5"), 5}};
    // One picture column's expectations: its grid, its field, its value-to-image map, and the
    // image used for values outside the map. -1 means no default image.
    struct Beklenen {
        DataGrid* grid;
        const char* alan;
        M harita;
        int diger;
    };
    // Y in the stock and campaign grids is the only column with default image 0. Every other
    // column has -1, so a value outside its map shows no picture.
    const Beklenen tablo[] = {
        {f.cxGrid1, "DURUM", durum, -1},
        {f.cxGrid1, "DEPO2", {{QStringLiteral("VAR"), 0}}, -1},
        {f.cxGrid1, "RESIM", {{QStringLiteral("1"), 0}}, -1},
        {f.cxGrid1, "Y", {{QStringLiteral("1"), 1}, {QStringLiteral("0"), 0}}, 0},
        {f.cxGrid1, "K", {{QStringLiteral("1"), 1}, {QStringLiteral("0"), 0}}, -1},
        {f.cxGrid6, "K", {{QStringLiteral("1"), 1}}, -1},
        {f.cxkampanyali, "RESIM", {{QStringLiteral("1"), 0}}, -1},
        {f.cxkampanyali, "Y", {{QStringLiteral("1"), 1}, {QStringLiteral("0"), 0}}, 0},
        {f.cxkampanyali, "K", {{QStringLiteral("1"), 1}, {QStringLiteral("0"), 0}}, -1},
        {f.cxkampanyali, "DURUM", durum, -1},
        {f.cxGrid2, "DURUM", durum, -1},
    };
    // A missing column fails with its field name before its map is read.
    for (const Beklenen& b : tablo) {
        const TGridColumn* c = b.grid->ColumnByField(QString::fromLatin1(b.alan));
        QVERIFY2(c, b.alan);
        QVERIFY2(c->Def().ImageMap == b.harita, b.alan);
        QVERIFY2(c->Def().DefaultImage == b.diger, b.alan);
        // Each picture column must also point at an image list, or its map would have nothing to
        // draw from.
        QVERIFY2(c->Def().Images, b.alan);
    }
    // The picture lists hold what the maps point at.
    QVERIFY(f.imagedurum->Count() >= 9);
    // At least two images, for the Y and K maps that reach index 1.
    QVERIFY(f.cxImageList2->Count() >= 2);
    // RESIM maps only to index 0, so one image is enough.
    QVERIFY(f.resim->Count() >= 1);
}

// ---- stock list -------------------------------------------------------------------------------

void TstStokSepet::harfKatlama_data()
{
    // Each data row lists the characters typed one at a time and the search box text expected
    // afterwards. Each Turkish letter folds to an upper-case ASCII letter, and every other
    // character is kept in upper case.
    QTest::addColumn<QStringList>("harfler");
    QTest::addColumn<QString>("sonuc");
    QTest::newRow("ışık") << QStringList{QStringLiteral("ı"), QStringLiteral("ş"), QStringLiteral("ı"), QStringLiteral("k")}
                          << QStringLiteral("ISIK");
    QTest::newRow("Çağ") << QStringList{QStringLiteral("Ç"), QStringLiteral("a"), QStringLiteral("ğ")} << QStringLiteral("CAG");
    QTest::newRow("ÜÖİ üöç") << QStringList{QStringLiteral("Ü"), QStringLiteral("Ö"), QStringLiteral("İ"), QStringLiteral(" "),
                                            QStringLiteral("ü"), QStringLiteral("ö"), QStringLiteral("ç"), QStringLiteral("Ş"),
                                            QStringLiteral("Ğ")}
                             << QStringLiteral("UOI UOCSG");
    QTest::newRow("diğerleri") << QStringList{QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("-")} << QStringLiteral("X1-");
}

void TstStokSepet::harfKatlama()
{
    QFETCH(QStringList, harfler);
    F->araedit->setFocus();
    // Each character goes through Yaz, so the search box's own key handling does the folding.
    // setText would bypass it.
    for (const QString& h : harfler) Yaz(F->araedit, h);
    // QTEST compares against the "sonuc" column of the current data row.
    QTEST(F->araedit->text(), "sonuc");
    // Typing alone never searches. Only Return or the search button sends StokAraGetir.
    QCOMPARE(S().CallCount("StokAraGetir"), 0);
}

void TstStokSepet::aramaVeBaslik()
{
    // Starts from the new-items tab and waits for its load, to show that a search switches back to
    // the stock list by itself.
    F->sPageControl1->SetActivePage(F->syeniler);
    Bekle();
    Ara(QStringLiteral("BALATA"));
    QCOMPARE(F->sPageControl1->ActivePage(), F->sstoklistesi);
    const auto calls = S().CallsOf("StokAraGetir");
    QCOMPARE(int(calls.size()), 1);
    // The first parameter is the typed text. The second is serialized as JSON, and its text must
    // contain the user name BAYI.
    QCOMPARE(calls[0].Params[0].Value.toString(), QStringLiteral("BALATA"));
    QVERIFY(calls[0].Params[1].Json.find("\"BAYI\"") != std::string::npos);
    QVERIFY(F->stok->RecordCount() > 0);
    // The tab caption is the row count, "=", then "Stok Listesi". With 12 rows it reads "12=Stok
    // Listesi".
    QCOMPARE(F->sstoklistesi->Caption(), QString::number(F->stok->RecordCount()) + QStringLiteral("=Stok Listesi"));
    QCOMPARE(F->cxGrid1->DataSet(), F->stok);
    QVERIFY(!F->gifstokara->isVisible());
    // After a search, the searched text is selected whole, so the user's next typing replaces it.
    QCOMPARE(F->araedit->selectedText(), QStringLiteral("BALATA"));
    // No filter is active, so every record of the dataset is a view row.
    QCOMPARE(F->cxGrid1->RecordCountInView(), F->stok->RecordCount());
    // The OEM1 column's footer shows a summary once rows are loaded.
    QCOMPARE(F->cxGrid1->FooterText(QStringLiteral("cxGrid1DBTableView1OEM1")).isEmpty(), false);
    // Float fields in the user's format.
    QCOMPARE(F->stok->FieldByName(QStringLiteral("KDVDAHIL"))->DisplayFormat(), QStringLiteral("#,###,##0.00"));
    QVERIFY(Kutular->Texts().isEmpty());
    F->resize(1400, 800);
    // Waits until the window has really taken the new width before grabbing the wide screenshot.
    QTRY_COMPARE(F->width(), 1400);
    QCoreApplication::processEvents();  // the layout follows the new size
    QVERIFY(F->grab().save(ArtifactDir() + QStringLiteral("/stok_listesi_genis.png")));
    F->resize(1100, 800);
    QCoreApplication::processEvents();
    F->StokKolonAyarla(1100, F->cxGrid1->width());  // the window may not get narrower than its panels
    QCoreApplication::processEvents();
    QVERIFY(F->grab().save(ArtifactDir() + QStringLiteral("/stok_listesi_dar.png")));
}

// A search answer whose first line carries a description of 20 million characters: the list
// shows it as any other, its beginning cut with an ellipsis and the same as its tool tip,
// and the window paints it (as it does a short one); the dataset keeps it whole.
void TstStokSepet::aramadaMegabaytlikAciklama()
{
    // A 23-character phrase repeated 20,000,000 / 23 = 869,565 times, giving 19,999,995
    // characters.
    const QString uzun = QStringLiteral("FREN BALATASI ÖN TAKIM ").repeated(20'000'000 / 23);
    // Two rows. Only row 0 gets the long name, so the second row shows that other rows are not
    // affected.
    dbx::TDBXTable t = StokTablosu({{1, 0, 100.0, 0.0, 85.5, 102.6}, {5, 0, 1.0, 0.0, 1.0, 1.0}});
    t.SetString(0, t.IndexOf(QStringLiteral("ADI")), uzun);
    S().SetCanned("StokAraGetir", [t](TCall& c) { c.ResultTable(t); });
    Ara(QStringLiteral("BALATA"));
    QCOMPARE(F->stok->RecordCount(), 2);
    // CellText returns the dataset's value uncut, so its length equals the long name's length.
    QCOMPARE(F->cxGrid1->CellText(0, QStringLiteral("ADI")).size(), uzun.size());
    // ShownCell returns what the grid actually draws: the cell's text cut to fewer than
    // kShownChars characters and ending in U+2026, plus the tool tip given for the cut.
    const DataGrid::TShownCell hucre = F->cxGrid1->ShownCell(0, QStringLiteral("cxGrid1DBTableView1ADI"));
    QVERIFY(hucre.Text.endsWith(QChar(0x2026)) && hucre.Text.size() < kShownChars);
    QVERIFY(hucre.Hint.size() <= kShownChars && hucre.Hint.endsWith(QChar(0x2026)));
    // chopped(1) removes the ellipsis, and what remains must be the start of the original text,
    // not a piece from its middle.
    QVERIFY(uzun.startsWith(hucre.Hint.chopped(1)));
    QVERIFY(!F->grab().isNull());
    QVERIFY(Kutular->Texts().isEmpty());
}

void TstStokSepet::bosAramaVeSifirSonuc()
{
    // An empty search still sends StokAraGetir with an empty text, and a result of no rows is a
    // normal answer, not an error.
    Ara(QString());
    const auto calls = S().CallsOf("StokAraGetir");
    QCOMPARE(int(calls.size()), 1);
    QCOMPARE(calls[0].Params[0].Value.toString(), QString());
    QCOMPARE(F->stok->RecordCount(), 0);
    // Zero rows give the caption "0=Stok Listesi". The plain caption without a count is kept for
    // errors and for the clear button.
    QCOMPARE(F->sstoklistesi->Caption(), QStringLiteral("0=Stok Listesi"));
    QVERIFY(Kutular->Texts().isEmpty());
}

void TstStokSepet::aramaSirasindaAraYokSayilir()
{
    // A Hold fault for one call keeps the next StokAraGetir waiting at the server until
    // ReleaseHeld, so the search stays in progress while the test clicks around.
    S().SetFault("StokAraGetir", {.kind = standin::TFault::Kind::Hold, .Times = 1});
    F->araedit->setText(QStringLiteral("FILTRE"));
    QTest::mouseClick(F->SpeedButton2, Qt::LeftButton);
    // While the search is waiting, the box is disabled and the busy picture is shown.
    QVERIFY(!F->araedit->isEnabled());
    QVERIFY(F->gifstokara->isVisible());
    QVERIFY(F->cxGrid1->Updating());
    // The grid is detached from its dataset while the search runs, so it paints nothing
    // half-loaded.
    QCOMPARE(F->cxGrid1->DataSet(), nullptr);
    QTest::mouseClick(F->SpeedButton2, Qt::LeftButton);  // ignored
    QTest::mouseClick(F->SpeedButton1, Qt::LeftButton);  // "Temizle" ignored too
    F->cxGrid1Resize();                                   // no relayout while searching
    QCOMPARE(F->araedit->text(), QStringLiteral("FILTRE"));
    // Releasing the held call lets the one running search finish.
    S().ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(F->araedit->isEnabled(), 20000);
    // Only one call reached the server. The second click on the search button started no second
    // search.
    QCOMPARE(S().CallCount("StokAraGetir"), 1);
    QVERIFY(!F->cxGrid1->Updating());
}

void TstStokSepet::aramaHatasi_data()
{
    QTest::addColumn<bool>("depo2Yok");
    QTest::newRow("sunucu hatası") << false;
    QTest::newRow("DEPO2 yok") << true;
}

// A first search fills the list so there is something to lose. Then either a server error or an
// answer without DEPO2 must give the same single box, an empty list, the plain caption and a
// re-enabled, still-selected search box.
void TstStokSepet::aramaHatasi()
{
    QFETCH(bool, depo2Yok);
    Ara(QStringLiteral("BALATA"));
    QVERIFY(F->stok->RecordCount() > 0);
    if (depo2Yok)
        S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu({{1, 0, 1.0, 0.0, 1.0, 1.0}}, false)); });
    else
        S().SetFault("StokAraGetir", {.kind = standin::TFault::Kind::Error});
    Ara(QStringLiteral("BALATA"));
    // Exactly one box, with the connection error text, whichever of the two failures happened.
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")});
    QCOMPARE(Kutular->Entries()[0].Box.Title, QStringLiteral("Hata"));
    QCOMPARE(F->stok->RecordCount(), 0);
    QCOMPARE(F->sstoklistesi->Caption(), QStringLiteral("Stok Listesi"));
    QCOMPARE(F->araedit->selectedText(), QStringLiteral("BALATA"));
    // The grid is reattached to the dataset after the failure, as it is after a success.
    QCOMPARE(F->cxGrid1->DataSet(), F->stok);
    QVERIFY(F->araedit->isEnabled());
}

void TstStokSepet::temizle()
{
    // Before any search: nothing to empty, the caption stays.
    F->araedit->setText(QStringLiteral("ABC"));
    // Clearing before any search leaves the dataset inactive and the caption plain, and it still
    // empties the search box.
    QTest::mouseClick(F->SpeedButton1, Qt::LeftButton);
    QVERIFY(!F->stok->Active());
    QCOMPARE(F->sstoklistesi->Caption(), QStringLiteral("Stok Listesi"));
    QCOMPARE(F->araedit->text(), QString());
    Ara(QStringLiteral("BALATA"));
    // A filter value no row holds. Clearing must remove the filter, so the next search starts
    // unfiltered.
    F->cxGrid1->SetFilter(QStringLiteral("cxGrid1DBTableView1MARKA"), {QStringLiteral("YOK BOYLE")});
    // Another tab is active before clearing, to show that clearing switches back to the stock
    // list.
    F->sPageControl1->SetActivePage(F->sonceki);
    // The search box takes the focus back from wherever it was.
    F->cxGrid6->setFocus();
    QVERIFY(F->focusWidget() != F->araedit);
    QTest::mouseClick(F->SpeedButton1, Qt::LeftButton);
    // After a search, clearing empties the dataset (0 records) instead of only the view.
    QCOMPARE(F->stok->RecordCount(), 0);
    QCOMPARE(F->sstoklistesi->Caption(), QStringLiteral("Stok Listesi"));
    QCOMPARE(F->sPageControl1->ActivePage(), F->sstoklistesi);
    QVERIFY(!F->cxGrid1->Filtered());
    QCOMPARE(F->focusWidget(), F->araedit);
}

void TstStokSepet::genisDuzen()
{
    // A 1350-pixel window with a 1342-pixel grid is the wide layout. Every visible column gets its
    // Tag times 50: the weights sum to 26, so the columns take 1300 pixels. For example, ADI with
    // weight 3 gets 150.
    F->StokKolonAyarla(1350, 1342);
    DataGrid* g = F->cxGrid1;
    int toplam = 0;
    for (TGridColumn* c : g->VisibleColumns()) toplam += c->Tag();
    QCOMPARE(toplam, 26);
    for (TGridColumn* c : g->VisibleColumns()) QCOMPARE(c->Width(), c->Tag() * 50);
    QCOMPARE(g->ColumnByField(QStringLiteral("ADI"))->Width(), 150);
    QCOMPARE(g->ColumnByField(QStringLiteral("BARKOD"))->Width(), 100);
    QCOMPARE(g->ColumnByField(QStringLiteral("DURUM"))->Width(), 50);
    // In the wide layout, the combined price-information column is hidden and the four separate
    // price columns are shown.
    QVERIFY(!F->cxGrid1DBTableView1FiyatBilgisi->Visible());
    for (const char* f : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"})
        QVERIFY(g->ColumnByField(QString::fromLatin1(f))->Visible());
    // Wide rows are 60 pixels high. The narrow layout uses 100, as darDuzen checks.
    QCOMPARE(g->RowHeight(), 60);
    // Every weighted column hidden: the widths stay, nothing fails.
    for (TGridColumn* c : g->VisibleColumns()) c->SetTag(0);
    F->StokKolonAyarla(1350, 1342);
    QCOMPARE(g->ColumnByField(QStringLiteral("ADI"))->Width(), 150);
}

// 1152 is the widest window that still gets the narrow layout, and 1153 the narrowest that gets
// the wide one. 800 shows a width far below the limit.
void TstStokSepet::darDuzen_data()
{
    QTest::addColumn<int>("pencere");
    QTest::addColumn<bool>("dar");
    QTest::newRow("1152") << 1152 << true;
    QTest::newRow("1153") << 1153 << false;
    QTest::newRow("800") << 800 << true;
}

void TstStokSepet::darDuzen()
{
    QFETCH(int, pencere);
    QFETCH(bool, dar);
    // The grid width is the window width minus 8, the same margin as the 1350/1342 pair used
    // elsewhere.
    F->StokKolonAyarla(pencere, pencere - 8);
    DataGrid* g = F->cxGrid1;
    // The narrow layout swaps the four price columns for the single price-information column. That
    // is why KDVDAHIL is shown exactly when the price-information column is not.
    QCOMPARE(F->cxGrid1DBTableView1FiyatBilgisi->Visible(), dar);
    QCOMPARE(g->ColumnByField(QStringLiteral("KDVDAHIL"))->Visible(), !dar);
    QCOMPARE(g->RowHeight(), dar ? 100 : 60);
    if (dar) {
        // In the narrow layout the price-information column is 150 pixels wide and the OEM columns
        // 80 each.
        QCOMPARE(F->cxGrid1DBTableView1FiyatBilgisi->Width(), 150);
        for (const char* f : {"OEM1", "OEM2", "OEM3"}) QCOMPARE(g->ColumnByField(QString::fromLatin1(f))->Width(), 80);
    }
    // The real road: the window's own width decides on a resize.
    F->resize(pencere, 700);
    // Compared with the width the window really got, which may differ from the one requested, so
    // only the window's own width decides here.
    QTRY_COMPARE(F->cxGrid1DBTableView1FiyatBilgisi->Visible(), F->width() <= 1152);
}

void TstStokSepet::fiyatBilgisiYazisi_data()
{
    QTest::addColumn<QVariant>("kamp");
    QTest::addColumn<bool>("goster");
    QTest::addColumn<QString>("yazi");
    // The expected three-line text when no campaign price is shown. Amounts are in the Turkish
    // format, so 1234.5 gives "1.234,50", and every line ends in CR LF.
    const QString uc = QStringLiteral("Liste Fiyatı: 1.234,50\r\nNetFiyat: 1.000,00\r\nKDV li Fiyat: 1.200,00\r\n");
    // Zero, a negative value and null each count as no campaign price, so all three leave the
    // campaign line out.
    QTest::newRow("kampanya 0") << QVariant(0.0) << true << uc;
    QTest::newRow("kampanya eksi") << QVariant(-5.0) << true << uc;
    QTest::newRow("kampanya boş") << QVariant() << true << uc;
    // A positive campaign price adds its own line. 999.999 shows as "1.000,00" because it is
    // rounded to two decimals.
    QTest::newRow("kampanya var")
        << QVariant(999.999) << true
        << QStringLiteral("Liste Fiyatı: 1.234,50\r\nKampanyalı Fiyat: 1.000,00\r\nNetFiyat: 1.000,00\r\nKDV li Fiyat: 1.200,00\r\n");
    // With goster false the campaign line is left out even for a positive price.
    QTest::newRow("tip 4") << QVariant(999.0) << false << uc;
}

void TstStokSepet::fiyatBilgisiYazisi()
{
    QFETCH(QVariant, kamp);
    QFETCH(bool, goster);
    // Arguments are list price, campaign price, net price, VAT-included price, and whether the
    // campaign line may show.
    QTEST(TForm1::FiyatBilgisiYazisi(1234.5, kamp, 1000.0, 1200.0, goster), "yazi");
    // A null price reads as 0.
    QVERIFY(TForm1::FiyatBilgisiYazisi(QVariant(), QVariant(), QVariant(), QStringLiteral("x"), true)
                .startsWith(QStringLiteral("Liste Fiyatı: 0,00\r\n")));
}

void TstStokSepet::fiyatBilgisiRenkleri()
{
    // Three rows: no campaign, with a campaign, and all prices null. The narrow layout then shows
    // the price-information column, whose painted background is checked row by row.
    S().SetCanned("StokAraGetir", [](TCall& c) {
        c.ResultTable(StokTablosu({{1, 0, 100.0, 0.0, 85.5, 102.6},
                                   {2, 1, 200.0, 150.0, 150.0, 180.0},
                                   {3, 0, QVariant(), QVariant(), QVariant(), QVariant()}}));
    });
    Ara(QStringLiteral("X"));
    // 1100 is at most 1152, so this call switches to the narrow layout with the price-information
    // column.
    F->StokKolonAyarla(1100, F->cxGrid1->width());
    QVERIFY(F->cxGrid1DBTableView1FiyatBilgisi->Visible());
    DataGrid* g = F->cxGrid1;
    // Row 0 is focused, so its cell must show the selection colour while rows 1 and 2 show the odd
    // and even row colours.
    g->SetFocusedRowIndex(0);
    QCoreApplication::processEvents();
    const int kol = F->cxGrid1DBTableView1FiyatBilgisi->Index();
    QTableView* v = g->View();
    // The viewport is grabbed once. Every pixel below is read from the same image.
    const QImage img = v->viewport()->grab().toImage();
    const TGridStyles& st = g->Styles();
    for (int satir = 0; satir < 3; ++satir) {
        const QRect r = v->visualRect(v->model()->index(satir, kol));
        QVERIFY(!r.isEmpty());
        const QColor beklenen = satir == 0 ? st.Selection : (satir % 2 == 0 ? st.EvenRow : st.OddRow);
        // Sampled 4 pixels inside the cell's top-left corner, inside the background and clear of
        // the text. The colour must equal the style's colour exactly.
        QCOMPARE(QColor(img.pixel(r.left() + 4, r.top() + 4)).rgb(), beklenen.rgb());
    }
    QVERIFY(g->grab().save(ArtifactDir() + QStringLiteral("/fiyat_bilgisi.png")));
}

// A price line that does not fit its cell loses the beginning of its caption to an ellipsis
// and keeps its amount whole; where not even the amount fits, "###". Never some digits.
void TstStokSepet::fiyatBilgisiSigmazsa_data()
{
    QTest::addColumn<QString>("olcu");       // the line whose width the cell has
    QTest::addColumn<int>("fark");            // pixels more (or less) than that line's width
    QTest::addColumn<QStringList>("beklenen");  // per line: "=" whole, "…" caption cut, "###"
    // The cell is exactly as wide as the longest line, so every line fits whole.
    QTest::newRow("hepsi sığar") << "Kampanyalı Fiyat: 1.000,00" << 0 << QStringList{"=", "=", "=", "="};
    // One pixel narrower: only the longest line, the campaign line, loses the start of its
    // caption.
    QTest::newRow("en uzun başlık bir piksel dar")
        << "Kampanyalı Fiyat: 1.000,00" << -1 << QStringList{"=", "…", "=", "="};
    // Wide enough only for an ellipsis, ": " and the widest amount, so every line keeps just its
    // amount.
    QTest::newRow("yalnız tutarlar sığar") << "…: 1.234,50" << 0 << QStringList{"…", "…", "…", "…"};
    // Too narrow even for the amount, so every line becomes "###".
    QTest::newRow("tutar da sığmaz") << "1.234,50" << 0 << QStringList{"###", "###", "###", "###"};
}

void TstStokSepet::fiyatBilgisiSigmazsa()
{
    QFETCH(QString, olcu);
    QFETCH(int, fark);
    QFETCH(QStringList, beklenen);
    // A fixed 13-pixel Arial font, so the line widths the test measures are the same ones
    // FiyatBilgisiSigdir measures.
    QFont yazi(QStringLiteral("Arial"));
    yazi.setPixelSize(13);
    const QFontMetrics fm(yazi);
    // The four-line text with a campaign price: list price, campaign price, net price and
    // VAT-included price.
    QString tam = TForm1::FiyatBilgisiYazisi(1234.5, 999.999, 1000.0, 1200.0, true);
    // CR is removed and the trailing newline chopped, so splitting on LF gives exactly four lines.
    tam.remove(QLatin1Char('\r'));
    tam.chop(1);
    const QStringList satirlar = tam.split(QLatin1Char('\n'));
    const int genislik = fm.horizontalAdvance(olcu) + fark;
    // Starts as true, so the check below also shows that FiyatBilgisiSigdir writes false when
    // everything fits.
    bool kesik = true;
    const QStringList olan = TForm1::FiyatBilgisiSigdir(tam, yazi, genislik, &kesik).split(QLatin1Char('\n'));
    QCOMPARE(olan.size(), satirlar.size());
    QCOMPARE(kesik, beklenen.join(QString()) != QStringLiteral("===="));
    for (int i = 0; i < olan.size(); ++i) {
        // Whatever shape a line takes, it must fit the given width.
        QVERIFY2(fm.horizontalAdvance(olan[i]) <= genislik, qPrintable(olan[i]));
        if (beklenen[i] == QLatin1String("=")) {
            QCOMPARE(olan[i], satirlar[i]);
        } else if (beklenen[i] == QLatin1String("###")) {
            QCOMPARE(olan[i], QStringLiteral("###"));
        } else {
            // The amount is the text after the last ": ", such as "1.234,50" in "Liste Fiyatı:
            // 1.234,50".
            const QString tutar = satirlar[i].section(QStringLiteral(": "), -1);
            QVERIFY2(olan[i].startsWith(QChar(0x2026)) && olan[i].endsWith(tutar), qPrintable(olan[i]));
            // Without its ellipsis, the shown line must be a tail of the full line, so only the
            // start of the caption was cut.
            QVERIFY(satirlar[i].endsWith(olan[i].mid(1)));
        }
    }
}

// A cut price cell gives its whole text as its tool tip; a cell that fits has none.
void TstStokSepet::fiyatBilgisiIpucu()
{
    // One row with no campaign price, so the price information has three lines.
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu({{1, 0, 1234.5, 0.0, 1000.0, 1200.0}})); });
    Ara(QStringLiteral("X"));
    F->StokKolonAyarla(1100, F->cxGrid1->width());
    TGridColumn* kol = F->cxGrid1DBTableView1FiyatBilgisi;
    QVERIFY(kol->Visible());
    const QString ad = kol->Name();
    // At 400 pixels everything fits, so the cell has no tool tip.
    kol->SetWidth(400);
    QCOMPARE(F->cxGrid1->ShownCell(0, ad).Hint, QString());
    // At 60 pixels the text is cut, and the tool tip is the whole text with LF line breaks and no
    // trailing newline.
    kol->SetWidth(60);
    QCOMPARE(F->cxGrid1->ShownCell(0, ad).Hint,
             QStringLiteral("Liste Fiyatı: 1.234,50\nNetFiyat: 1.000,00\nKDV li Fiyat: 1.200,00"));
}

void TstStokSepet::tip4KampanyaFiyatiGormez()
{
    // Both the stored customer type and the window's own update are set, so later layouts also
    // know the type is 4.
    F->sbilgi->SetMusteriTipi(4);
    F->MusteriTipiUygula(4);
    QVERIFY(!F->cxGrid1DBTableView1KAMPFIYAT->Visible());
    // A relayout after the type change must not bring the campaign column back.
    F->StokKolonAyarla(1350, 1342);
    QVERIFY(!F->cxGrid1DBTableView1KAMPFIYAT->Visible());
    QVERIFY(F->cxGrid1->ColumnByField(QStringLiteral("LISTEFIYAT1"))->Visible());
    // Type 4 also loses the campaign tab.
    QVERIFY(!F->skampanyali->TabVisible());
}

// ---- new items and campaign ----------------------------------------------------------------------

void TstStokSepet::yenilerYuklenir()
{
    // Showing the tab starts the load at once. The busy picture and the disabled grid are visible
    // before any answer arrives.
    F->sPageControl1->SetActivePage(F->syeniler);
    QVERIFY(F->gifyeniler->isVisible());
    QVERIFY(!F->cxGrid6->isEnabled());
    Bekle();
    QVERIFY(!F->gifyeniler->isVisible());
    QVERIFY(F->YENILER->RecordCount() > 0);
    QCOMPARE(F->syeniler->Caption(), QString::number(F->YENILER->RecordCount()) + QStringLiteral("=Yeni Stoklar"));
    // The first parameter of YenilerVer2 is the account number 3.
    QCOMPARE(S().CallsOf("YenilerVer2")[0].Params[0].Value.toInt(), 3);
    // Shown again: loaded again, replaced.
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    // Every showing of the tab loads again and replaces the list, so two showings make two calls.
    F->sPageControl1->SetActivePage(F->syeniler);
    Bekle();
    QCOMPARE(S().CallCount("YenilerVer2"), 2);
    // An empty list: "0=" and no badge.
    S().SetCanned("YenilerVer2", [](TCall& c) { c.ResultTable(StokTablosu({})); });
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->syeniler);
    Bekle();
    QCOMPARE(F->syeniler->Caption(), QStringLiteral("0=Yeni Stoklar"));
    S().ClearCanned("YenilerVer2");
    // The connection fails: message, list and caption kept.
    S().SetFault("YenilerVer2", {.kind = standin::TFault::Kind::Error});
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->syeniler);
    Bekle();
    QCOMPARE(F->syeniler->Caption(), QStringLiteral("0=Yeni Stoklar"));
    QCOMPARE(Kutular->Count(), 1);  // the server error's own box
}

void TstStokSepet::yenilerYuklenirkenTekrarGosterim()
{
    // The first load is held, so the tab can be shown twice more while it is still running.
    S().SetFault("YenilerVer2", {.kind = standin::TFault::Kind::Hold, .Times = 1});
    F->sPageControl1->SetActivePage(F->syeniler);
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->syeniler);  // waits for the running load
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->syeniler);  // the same waiting load
    // At most one call has reached the server while the first is held. The repeated showings do
    // not start loads of their own.
    QCOMPARE(S().CallCount("YenilerVer2") <= 1, true);
    S().ReleaseHeld();
    Bekle();
    // After the release there are exactly two calls: the held one, and one more for the showings
    // made while it waited.
    QTRY_COMPARE_WITH_TIMEOUT(S().CallCount("YenilerVer2"), 2, 20000);
    Bekle();
    // The second load has finished and left the grid attached, enabled and not updating.
    QVERIFY(!F->cxGrid6->Updating());
    QCOMPARE(F->cxGrid6->DataSet(), F->YENILER);
    QVERIFY(F->cxGrid6->isEnabled());
    QVERIFY(!F->gifyeniler->isVisible());
}

namespace {
// Every list of the main window that loads in the background: its server call, its tab,
// its busy picture and how many rows it shows.
struct TListe {
    // The server method that fills the list, used for faults and call counts.
    const char* Yontem;
    // Pointers to members, so one table can name the tab and the busy picture of whichever window
    // the test built.
    TTabSheet* TForm1::*Sekme;
    BusyPicture* TForm1::*Gif;
    // Counts the rows the list shows once loaded. For announcements this is the view's rows rather
    // than a dataset's records.
    std::function<int(TForm1*)> Satirlar;
};
// Built once on first use and shared by the data function and the test body, so a row's index
// means the same list in both.
const std::vector<TListe>& Listeler()
{
    static const std::vector<TListe> l{
        {"YenilerVer2", &TForm1::syeniler, &TForm1::gifyeniler, [](TForm1* f) { return f->YENILER->RecordCount(); }},
        {"KampanyaliVer2", &TForm1::skampanyali, &TForm1::gifkampanyali, [](TForm1* f) { return f->kampstok->RecordCount(); }},
        {"SepetVer2", &TForm1::ssepet, &TForm1::gifsepet, [](TForm1* f) { return f->sepet->RecordCount(); }},
        {"OncekiSiparisler", &TForm1::sonceki, &TForm1::gifoncekiler, [](TForm1* f) { return f->ONCEKILER->RecordCount(); }},
        {"CariEkstreVer", &TForm1::sccariekstre, &TForm1::gifekstre, [](TForm1* f) { return f->EKSTRE->RecordCount(); }},
        {"AcilisEkranlarVer2", &TForm1::sTabSheetduyuru, &TForm1::gifduyuru,
         [](TForm1* f) { return f->cxGridduyuruBandedDuyuru->ViewRowCount(); }},
    };
    return l;
}
}  // namespace

void TstStokSepet::basarisizYuklemedeGosterimKaybolmaz_data()
{
    QTest::addColumn<int>("liste");
    QTest::addColumn<bool>("kutudaGosterilir");  // shown again while the failure's box is open
    // Two data rows per list: shown again while the failing load runs, or while its failure box is
    // open. That gives twelve rows for the six lists.
    for (int i = 0; i < int(Listeler().size()); ++i) {
        const char* y = Listeler()[size_t(i)].Yontem;
        QTest::newRow(qPrintable(QStringLiteral("%1, yüklenirken").arg(QLatin1String(y)))) << i << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, kutu açıkken").arg(QLatin1String(y)))) << i << true;
    }
}

void TstStokSepet::basarisizYuklemedeGosterimKaybolmaz()
{
    // The first load fails; the tab is shown again while it runs, or while the failure's
    // box is open. The failure is reported first; the showing's load starts when the box
    // is closed, and it fills the list.
    QFETCH(int, liste);
    QFETCH(bool, kutudaGosterilir);
    const TListe& l = Listeler()[size_t(liste)];
    // The basket gets a canned answer with rows. The other lists rely on the seeded database to
    // have rows.
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{1, 10, 1, 100, 10, 18}, {2, 11, 0, 5, 0, 1}})); });
    // Only the first call fails. The load the second showing asks for gets the normal answer.
    S().SetFault(l.Yontem, {.kind = standin::TFault::Kind::Error, .Times = 1});
    BusyPicture* gif = F->*l.Gif;
    int kutudaYukleniyor = -1, kutudaCagri = -1;
    // Runs when the failure box is presented. Only the first box is handled: in the "box open"
    // rows it shows the tab again from inside the box, then records whether the busy picture still
    // shows and how many calls the server has seen.
    Kutular->OnPresent = [&](const TMessageBox&, int) {
        if (kutudaYukleniyor < 0) {
            if (kutudaGosterilir) {
                F->sPageControl1->SetActivePage(F->sstoklistesi);
                F->sPageControl1->SetActivePage(F->*l.Sekme);
            }
            // 0 means nothing was loading behind the box, which is what the check below expects.
            kutudaYukleniyor = gif->isHidden() ? 0 : 1;
            kutudaCagri = S().CallCount(l.Yontem);
        }
        return -1;
    };
    F->sPageControl1->SetActivePage(F->*l.Sekme);
    if (!kutudaGosterilir) {
        F->sPageControl1->SetActivePage(F->sstoklistesi);
        F->sPageControl1->SetActivePage(F->*l.Sekme);  // during the failing load
    }
    // The second load is the one asked for by the repeated showing, and it must come after the
    // failure.
    QTRY_COMPARE_WITH_TIMEOUT(S().CallCount(l.Yontem), 2, 20000);
    // Waits for every background task to end and the busy picture to hide, so the row count below
    // reads the second load.
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && gif->isHidden(), 20000);
    QCOMPARE(S().CallCount(l.Yontem), 2);
    QCOMPARE(Kutular->Count(), 1);       // the failure, reported once
    QCOMPARE(kutudaYukleniyor, 0);       // with nothing loading behind the box
    // Only the failing call had been made when the box appeared. The repeated showing's load
    // waited for the box to close.
    QCOMPARE(kutudaCagri, 1);            // and the next load not yet asked for
    QVERIFY(l.Satirlar(F) > 0);
    Kutular->OnPresent = nullptr;
}

void TstStokSepet::kampanyaliTipIleYuklenir()
{
    F->sbilgi->SetMusteriTipi(2);  // differs from the account number 3
    F->sPageControl1->SetActivePage(F->skampanyali);
    Bekle();
    const auto calls = S().CallsOf("KampanyaliVer2");
    QCOMPARE(int(calls.size()), 1);
    // The first parameter is the account number, and the second the customer type set above.
    QCOMPARE(calls[0].Params[0].Value.toInt(), 3);
    QCOMPARE(calls[0].Params[1].Value.toInt(), 2);  // the customer type
    QCOMPARE(F->skampanyali->Caption(), QString::number(F->kampstok->RecordCount()) + QStringLiteral("=Kampanyalı"));
}

void TstStokSepet::yeniKampanyaKolonGenislikleri()
{
    // The new-items view's visible weights sum to 23. At a 1920 screen with a 1342-pixel grid,
    // each weight unit gets 57 pixels: ADI (3) 171, BIRIM (1) 57, MARKA (2) 114, 1311 pixels in
    // all.
    int t = 0;
    for (TGridColumn* c : F->cxGridDBTableView5->VisibleColumns()) t += c->Tag();
    QCOMPARE(t, 23);
    F->EkranaGoreBoyutla(F->cxGridDBTableView5, 1920, 1342);
    QCOMPARE(F->cxGridDBTableView5->ColumnByField(QStringLiteral("ADI"))->Width(), 171);
    QCOMPARE(F->cxGridDBTableView5->ColumnByField(QStringLiteral("BIRIM"))->Width(), 57);
    QCOMPARE(F->cxGridDBTableView5->ColumnByField(QStringLiteral("MARKA"))->Width(), 114);
    t = 0;
    // The campaign view weighs 26, and at a 1153 screen it gets 50 per unit, so ADI (3) gets 150.
    for (TGridColumn* c : F->cxGridDBTableViewkampanyali->VisibleColumns()) t += c->Tag();
    QCOMPARE(t, 26);
    F->EkranaGoreBoyutla(F->cxGridDBTableViewkampanyali, 1153, 1342);
    QCOMPARE(F->cxGridDBTableViewkampanyali->ColumnByField(QStringLiteral("ADI"))->Width(), 150);
    // Types 1 and 2 add three columns, type 4 takes two away.
    F->MusteriTipiUygula(1);
    t = 0;
    for (TGridColumn* c : F->cxGridDBTableView5->VisibleColumns()) t += c->Tag();
    QCOMPARE(t, 26);
    // These three columns are hidden by hand first, so that the type-4 total is counted from a
    // known set of shown columns.
    F->cxGridDBColumn19->SetShown(false);
    F->cxGridDBColumn22->SetShown(false);
    F->cxGridDBColumn23->SetShown(false);
    // Type 4 then hides two more columns, leaving visible weights of 20.
    F->MusteriTipiUygula(4);
    t = 0;
    for (TGridColumn* c : F->cxGridDBTableView5->VisibleColumns()) t += c->Tag();
    QCOMPARE(t, 20);
}

void TstStokSepet::ekranDarsaEnIyiSigdirma()
{
    F->sPageControl1->SetActivePage(F->syeniler);
    Bekle();
    // At a 1920 screen the shares give ADI 171. At 1152 a different sizing applies, so ADI must
    // get some other width.
    F->EkranaGoreBoyutla(F->cxGridDBTableView5, 1920, 1342);
    QCOMPARE(F->cxGridDBTableView5->ColumnByField(QStringLiteral("ADI"))->Width(), 171);
    F->EkranaGoreBoyutla(F->cxGridDBTableView5, 1152, 1342);
    QVERIFY(F->cxGridDBTableView5->ColumnByField(QStringLiteral("ADI"))->Width() != 171);
    // While the campaign list loads its columns are not resized.
    S().SetFault("KampanyaliVer2", {.kind = standin::TFault::Kind::Hold, .Times = 1});
    F->sPageControl1->SetActivePage(F->skampanyali);
    // The screen width is forced to 1920, so only the running load can explain a width that does
    // not change.
    F->EkranGenisligi = [] { return 1920; };
    const int once = F->cxGridDBTableViewkampanyali->ColumnByField(QStringLiteral("ADI"))->Width();
    // The grid is made 100 pixels narrower and its resize handler is called directly. ADI must
    // keep the width it had.
    F->cxkampanyali->resize(F->cxkampanyali->width() - 100, F->cxkampanyali->height());
    F->cxkampanyaliResize();
    QCOMPARE(F->cxGridDBTableViewkampanyali->ColumnByField(QStringLiteral("ADI"))->Width(), once);
    // Released and waited for, so cleanup finds no held call. The fault is cleared here because it
    // was set with one use.
    S().ReleaseHeld();
    Bekle();
    S().ClearFault("KampanyaliVer2");
}

// ---- add to basket ----------------------------------------------------------------------------------

void TstStokSepet::sepetOnceYuklenirVarOlanSatirAcilir()
{
    S().SetCanned("SepetVer2", [](TCall& c) {
        c.ResultTable(SepetTablosu({{41, 7, 0, 10, 1, 2, 4}, {42, 1, 0, 10, 1, 2, 6}, {43, 1, 0, 10, 1, 2, 9}}));
    });
    // Item 1 is row 0 and item 5, which is not in the basket, is row 1.
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu({{1, 0, 100.0, 0.0, 85.5, 102.6}, {5, 0, 1.0, 0.0, 1.0, 1.0}})); });
    Ara(QStringLiteral("X"));
    // The search alone does not load the basket. It is loaded only when the dialog is about to
    // open.
    QVERIFY(!F->sepet->Active());
    int sira = 0;
    // Records how many basket loads had happened when the dialog opened.
    Diyalog = [&](Tstokayarinti* d) {
        sira = S().CallCount("SepetVer2");
        // The first basket line of that stock number, with its quantity, price and discounts.
        [&] {
            QCOMPARE(d->adet->Value(), 6);
            QCOMPARE(d->birimfiyat->Value(), 50.0);
            QCOMPARE(d->edindirim1->Value(), 7.0);
            QCOMPARE(d->Label2->text(), QStringLiteral("Fiyat:"));
            QCOMPARE(d->indirimoran->text(), QStringLiteral("İndirim:"));
            QCOMPARE(d->adi->text(), QStringLiteral("PARÇA 1"));
        }();
        return int(QDialog::Rejected);
    };
    F->cxGrid1->SetFocusedRowIndex(0);
    F->cxGrid1DBTableView1DblClick();
    // One basket load had already happened when the dialog opened, so the dialog saw the basket's
    // lines.
    QCOMPARE(sira, 1);  // the basket was loaded before the dialog opened
    QVERIFY(F->sepet->Active());
    QCOMPARE(S().CallCount("SepetEkle2"), 0);
    QCOMPARE(S().CallCount("SepetGuncelle2"), 0);  // cancelled
    // An item not in the basket opens a new line; the basket is not loaded again.
    bool acildi = false;
    Diyalog = [&](Tstokayarinti* d) {
        acildi = true;
        [&] { QCOMPARE(d->adet->Value(), 1); }();
        return int(QDialog::Rejected);
    };
    // Item 5 is not in the basket, so the dialog starts a new line with quantity 1 and does not
    // load the basket again.
    F->cxGrid1->SetFocusedRowIndex(1);
    F->cxGrid1DBTableView1DblClick();
    QVERIFY(acildi);
    QCOMPARE(S().CallCount("SepetVer2"), 1);
    // Changing the existing line on OK: SepetGuncelle2 with stock number 0, then reloads.
    Diyalog = [&](Tstokayarinti* d) {
        d->adet->SetValue(8);
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        return d->result();
    };
    F->cxGrid1->SetFocusedRowIndex(0);
    F->cxGrid1DBTableView1DblClick();
    const auto g = S().CallsOf("SepetGuncelle2");
    QCOMPARE(int(g.size()), 1);
    QCOMPARE(g[0].Params[1].Value.toInt(), 3);
    QCOMPARE(g[0].Params[2].Value.toInt(), 0);
    QCOMPARE(int(g[0].Params.size()), 14);
    QCOMPARE(g[0].Params[3].Value.toString(), QStringLiteral("B1"));
    QCOMPARE(g[0].Params[4].Value.toString(), QStringLiteral("PARÇA 1"));
    QCOMPARE(g[0].Params[5].Value.toDouble(), 8.0);
    QCOMPARE(g[0].Params[6].Value.toDouble(), 20.0);
    QCOMPARE(g[0].Params[7].Value.toDouble(), 50.0);
    QCOMPARE(g[0].Params[8].Value.toDouble(), 7.0);
    QCOMPARE(g[0].Params[9].Value.toInt(), 7);
    QCOMPARE(g[0].Params[10].Value.toInt(), 42);
    QCOMPARE(g[0].Params[11].Value.toDouble(), 3.0);
    QCOMPARE(g[0].Params[12].Value.toDouble(), 0.0);
    QCOMPARE(g[0].Params[13].Value.toDouble(), 0.0);
    // After the change the basket is reloaded, so there are at least two loads.
    QVERIFY(S().CallCount("SepetVer2") >= 2);
    // No focused row: nothing.
    F->cxGrid1->SetFocusedRowIndex(-1);
    S().ClearCalls();
    F->cxGrid1DBTableView1DblClick();
    QCOMPARE(S().Calls().size(), size_t(0));
}

void TstStokSepet::stoktanEkleVeArgumanlar()
{
    // One item, an empty basket, and an add that answers 1 (success), for the road through the S2
    // action.
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu({{1, 0, 100.0, 0.0, 85.5, 102.6}})); });
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({})); });
    S().SetCanned("SepetEkle2", [](TCall& c) { c.ResultInt(1); });
    Ara(QStringLiteral("X"));
    Diyalog = [&](Tstokayarinti* d) {
        [&] {
            // The unit price cannot be edited and the discount panel is hidden.
            QVERIFY(d->birimfiyat->ReadOnly());  // type 3
            QVERIFY(!d->GridPanel2->isVisible());
            // The total starts at the row's VAT-included price, 102.6.
            QCOMPARE(d->geneltutar->Value(), 102.6);
            QVERIFY(d->indtutar->isVisible());
        }();
        d->adet->SetValue(3);
        // Return in the quantity field accepts the dialog, just as the OK button does.
        QTest::keyClick(d->adet, Qt::Key_Return);
        return d->result();
    };
    F->cxGrid1->SetFocusedRowIndex(0);
    F->S2->trigger();
    const auto e = S().CallsOf("SepetEkle2");
    QCOMPARE(int(e.size()), 1);
    const auto& p = e[0].Params;
    QCOMPARE(int(p.size()), 14);
    QVERIFY(p[0].Json.find("TSonucBilgisi") != std::string::npos);
    QCOMPARE(p[1].Value.toInt(), 3);
    QCOMPARE(p[2].Value.toInt(), 1);
    QCOMPARE(p[3].Value.toString(), QStringLiteral("868001"));
    QCOMPARE(p[4].Value.toString(), QStringLiteral("PARÇA 1"));
    QCOMPARE(p[5].Value.toDouble(), 3.0);
    QCOMPARE(p[6].Value.toDouble(), 20.0);
    QCOMPARE(p[7].Value.toDouble(), 100.0);
    QCOMPARE(p[8].Value.toDouble(), 10.0);
    QCOMPARE(p[9].Value.toInt(), 7);
    QCOMPARE(p[10].Value.toInt(), 0);
    QCOMPARE(p[11].Value.toDouble(), 5.0);
    QCOMPARE(p[12].Value.toDouble(), 0.0);
    QCOMPARE(p[13].Value.toDouble(), 0.0);
    QCOMPARE(S().CallCount("SepetVer2"), 2);  // loaded first, then reloaded after the 1
    // The main connection is closed again after the add.
    QVERIFY(!F->bagc->Connected());
}

void TstStokSepet::baslikAraliklari()
{
    // K is 0, 1 and -1 across the three rows, each with its own discount text, so each branch of
    // the dialog's captions is reached.
    S().SetCanned("StokAraGetir", [](TCall& c) {
        c.ResultTable(StokTablosu({{1, 0, 1.0, 0.0, 1.0, 1.0, QStringLiteral("10+5")},
                                   {2, 1, 1.0, 0.0, 1.0, 1.0, QStringLiteral("20")},
                                   {3, -1, 1.0, 0.0, 1.0, 1.0, QStringLiteral("30")}}));
    });
    // The new-items list gets K 0 and 1 as well, to compare its captions with the stock list's.
    S().SetCanned("YenilerVer2", [](TCall& c) {
        c.ResultTable(StokTablosu({{11, 0, 1.0, 0.0, 1.0, 1.0, QStringLiteral("10+5")}, {12, 1, 1.0, 0.0, 1.0, 1.0, QStringLiteral("20")}}));
    });
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({})); });
    Ara(QStringLiteral("X"));
    QStringList etiket, fiyat;
    QList<double> fiyatlar;
    Diyalog = [&](Tstokayarinti* d) {
        etiket << d->indirimoran->text();
        fiyat << d->Label2->text();
        fiyatlar << d->birimfiyat->Value();
        return int(QDialog::Rejected);
    };
    for (int r = 0; r < 3; ++r) {
        F->cxGrid1->SetFocusedRowIndex(r);
        F->cxGrid1DBTableView1DblClick();
    }
    F->sPageControl1->SetActivePage(F->syeniler);
    Bekle();
    for (int r = 0; r < 2; ++r) {
        F->cxGridDBTableView5->SetFocusedRowIndex(r);
        F->cxGridDBTableView5DblClick();
    }
    // Expected per opening, in order. K 0 shows "İndirim:" with the discount text, spaced
    // differently in the stock list than in new items. K 1 shows "Kampanyalı" and the discount
    // text. K -1 shows the bare caption.
    QCOMPARE(etiket, (QStringList{QStringLiteral("İndirim: %10+5"), QStringLiteral("Kampanyalı 20"), QStringLiteral("İndirim:"),
                                  QStringLiteral("İndirim:  % 10+5"), QStringLiteral("Kampanyalı 20")}));
    // K 1 renames the price to "Kampanyalı Fiyat:". Every other K keeps "Fiyat:".
    QCOMPARE(fiyat, (QStringList{QStringLiteral("Fiyat:"), QStringLiteral("Kampanyalı Fiyat:"), QStringLiteral("Fiyat:"),
                                 QStringLiteral("Fiyat:"), QStringLiteral("Kampanyalı Fiyat:")}));
    // K below 0: price and discounts stay 0.
    QCOMPARE(fiyatlar, (QList<double>{100, 100, 0, 100, 100}));
}

void TstStokSepet::kampanyaliTip1()
{
    // Type 1 is set on the stored value and on the window.
    F->sbilgi->SetMusteriTipi(1);
    F->MusteriTipiUygula(1);
    // One campaign item with K 1 and the discount text "20".
    S().SetCanned("KampanyaliVer2", [](TCall& c) { c.ResultTable(StokTablosu({{21, 1, 100.0, 80.0, 80.0, 96.0, QStringLiteral("20")}})); });
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({})); });
    F->sPageControl1->SetActivePage(F->skampanyali);
    Bekle();
    bool acildi = false;
    Diyalog = [&](Tstokayarinti* d) {
        acildi = true;
        [&] {
            // From the campaign list, type 1 may edit the price but gets no discount panel.
            QVERIFY(!d->birimfiyat->ReadOnly());
            QVERIFY(!d->GridPanel2->isVisible());
            QCOMPARE(d->Label2->text(), QStringLiteral("Kampanyalı Fiyat:"));
            QCOMPARE(d->indirimoran->text(), QStringLiteral("Kampanyalı 20"));
        }();
        return int(QDialog::Rejected);
    };
    F->cxGridDBTableViewkampanyali->SetFocusedRowIndex(0);
    F->cxGridDBTableViewkampanyaliDblClick();
    QVERIFY(acildi);
    // The stock list unlocks price and discounts with their panel for the same user.
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu({{1, 0, 100.0, 0.0, 85.5, 102.6}})); });
    Ara(QStringLiteral("X"));
    acildi = false;
    Diyalog = [&](Tstokayarinti* d) {
        acildi = true;
        [&] {
            QVERIFY(!d->edindirim3->ReadOnly());
            QVERIFY(d->GridPanel2->isVisible());
        }();
        return int(QDialog::Rejected);
    };
    F->cxGrid1->SetFocusedRowIndex(0);
    F->cxGrid1DBTableView1DblClick();
    QVERIFY(acildi);
}

void TstStokSepet::sepetEkle2SifirCevap()
{
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu({{1, 0, 100.0, 0.0, 85.5, 102.6}})); });
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({})); });
    // SepetEkle2 answers 0, so the add is taken as not done. No reload follows and no box is
    // shown.
    S().SetCanned("SepetEkle2", [](TCall& c) { c.ResultInt(0); });
    Ara(QStringLiteral("X"));
    Diyalog = [&](Tstokayarinti* d) {
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        return d->result();
    };
    F->cxGrid1->SetFocusedRowIndex(0);
    F->cxGrid1DBTableView1DblClick();
    QCOMPARE(S().CallCount("SepetEkle2"), 1);
    // Only the load before the dialog. A 0 answer does not reload the basket.
    QCOMPARE(S().CallCount("SepetVer2"), 1);  // only the first load
    QVERIFY(Kutular->Texts().isEmpty());
    // A server error while sending reaches the default error box; one call only.
    S().SetFault("SepetEkle2", {.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Stok kilitli")});
    F->S2->trigger();
    QCOMPARE(S().CallCount("SepetEkle2"), 2);
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Stok kilitli")});
}

void TstStokSepet::miktarSayiDegil()
{
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu({{1, 0, 100.0, 0.0, 85.5, 102.6}})); });
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({})); });
    Ara(QStringLiteral("X"));
    Diyalog = [&](Tstokayarinti* d) {
        // The quantity box's inner line edit gets a text that is no number, and the dialog is
        // accepted without validating it.
        d->adet->findChild<QLineEdit*>()->setText(QStringLiteral("abc"));
        return int(QDialog::Accepted);
    };
    F->cxGrid1->SetFocusedRowIndex(0);
    F->S2->trigger();
    QCOMPARE(S().CallCount("SepetEkle2"), 0);
    // The conversion error of the quantity is the only box, and nothing is sent.
    QCOMPARE(Kutular->Count(), 1);  // the conversion error
}

void TstStokSepet::sunucuResmi()
{
    // A JPEG of the announced size becomes the picture.
    QImage resim(40, 30, QImage::Format_RGB32);
    resim.fill(Qt::red);
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        QVERIFY(resim.save(&b, "JPEG"));
    }
    S().SetCanned("ResimVer5", [jpeg](TCall& c) { c.ResultStream(jpeg); });
    TLabel etiket;
    etiket.resize(200, 200);
    // Fetches item 1's picture into the label. The label shows it at its own size, 40 x 30.
    F->ResimAl(1, &etiket);
    QCOMPARE(etiket.pixmap().size(), QSize(40, 30));
    QVERIFY(Kutular->Texts().isEmpty());
    QVERIFY(!F->bagc->Connected());
    // Bytes that are no JPEG: the error's class and message, no picture.
    S().SetCanned("ResimVer5", [](TCall& c) { c.ResultStream(QByteArray("GIF89a this is not a jpeg")); });
    TLabel ikinci;
    F->ResimAl(2, &ikinci);
    QVERIFY(ikinci.pixmap().isNull());
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("EJPEG: JPEG error #53")});
    // Shorter than announced: quietly no picture.
    S().ClearCanned("ResimVer5");
    S().SetCanned("ResimVer5", [jpeg](TCall& c) { c.ResultStream(jpeg); });
    // The stream announces a different size than the bytes it sends (SizeDelta 10). The picture is
    // dropped without a new box, so the count stays 1.
    S().SetFault("ResimVer5", {.kind = standin::TFault::Kind::StreamSizeMismatch, .SizeDelta = 10});
    TLabel ucuncu;
    F->ResimAl(3, &ucuncu);
    QVERIFY(ucuncu.pixmap().isNull());
    QCOMPARE(Kutular->Count(), 1);
    S().ClearFault("ResimVer5");
    S().ClearCanned("ResimVer5");
    // A server error: shown as class and message in a plain box; the main connection is
    // closed again.
    S().SetFault("ResimVer5", {.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Resim yok")});
    TLabel dorduncu;
    F->ResimAl(4, &dorduncu);
    S().ClearFault("ResimVer5");
    QVERIFY(dorduncu.pixmap().isNull());
    QCOMPARE(Kutular->Count(), 2);
    QVERIFY(Kutular->Texts().last().endsWith(QStringLiteral(": Resim yok")));
    QCOMPARE(Kutular->Entries().back().Box.Origin, TMessageBox::TOrigin::PlainMessage);
    QVERIFY(!F->bagc->Connected());
    // A JPEG whose header claims 5000 x 5000: refused before it is decoded, and said so.
    const QByteArray buyuk = hostile::Claiming("JPEG", 5000, 5000);
    S().SetCanned("ResimVer5", [buyuk](TCall& c) { c.ResultStream(buyuk); });
    TLabel besinci;
    F->ResimAl(5, &besinci);
    S().ClearCanned("ResimVer5");
    QVERIFY(besinci.pixmap().isNull());
    QCOMPARE(Kutular->Count(), 3);
    QCOMPARE(Kutular->Texts().last(), QStringLiteral("EPictureTooLarge: Resim çok büyük: 5000 x 5000"));
    QVERIFY(!F->bagc->Connected());
}

void TstStokSepet::eksikVeBosAlanlar()
{
    // Nulls where numbers belong read as 0: the dialog opens with price 0 and no discounts.
    S().SetCanned("StokAraGetir", [](TCall& c) {
        // K, KDV, FIYAT, IND1 and IND2 are null in the only stock row. The dialog must read them
        // as 0.
        dbx::TDBXTable t = StokTablosu({{1, 0, 100.0, 0.0, 85.5, 102.6}});
        for (const char* n : {"K", "KDV", "FIYAT", "IND1", "IND2"}) t.SetNull(0, t.IndexOf(QString::fromLatin1(n)));
        c.ResultTable(t);
    });
    S().SetCanned("SepetVer2", [](TCall& c) {
        // One marked line with TUTAR null, discount 10 and tax 18. Null reads as 0, so the
        // subtotal is 0,00 and the grand total 0 - 10 + 18 = 8,00.
        dbx::TDBXTable t = SepetTablosu({{1, 10, 1, 100, 10, 18}});
        t.SetNull(0, t.IndexOf(QStringLiteral("TUTAR")));
        c.ResultTable(t);
    });
    Ara(QStringLiteral("X"));
    bool acildi = false;
    Diyalog = [&](Tstokayarinti* d) {
        acildi = true;
        [&] {
            QCOMPARE(d->birimfiyat->Value(), 0.0);
            QCOMPARE(d->geneltutar->Value(), 0.0);
        }();
        return int(QDialog::Rejected);
    };
    F->cxGrid1->SetFocusedRowIndex(0);
    F->S2->trigger();
    QVERIFY(acildi);
    // Called directly so the totals are computed from the basket loaded for the dialog.
    F->SepetToplamHesapla();
    QCOMPARE(F->aratoplaml->text(), QStringLiteral("0,00"));
    QCOMPARE(F->geneltoplaml->text(), QStringLiteral("8,00"));
    // A list without the discount fields: an error box, no dialog, nothing sent.
    S().SetCanned("StokAraGetir", [](TCall& c) {
        // A stock list with only STOK_STOKNO, DEPO2 and KDV. The add road cannot read the discount
        // fields, so it shows an error instead of the dialog.
        dbx::TDBXTable t;
        t.AddColumn(QStringLiteral("STOK_STOKNO"), FT::Integer);
        t.AddColumn(QStringLiteral("DEPO2"), FT::String);
        t.AddColumn(QStringLiteral("KDV"), FT::Float);
        t.AppendRow();
        t.SetInteger(0, 0, 99);
        c.ResultTable(t);
    });
    Ara(QStringLiteral("Y"));
    acildi = false;
    F->cxGrid1->SetFocusedRowIndex(0);
    F->S2->trigger();
    QVERIFY(!acildi);
    // One box, the error. There is no dialog and no SepetEkle2.
    QCOMPARE(Kutular->Count(), 1);
    QCOMPARE(S().CallCount("SepetEkle2"), 0);
}

void TstStokSepet::baglantiYokkenEkleme()
{
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu({{1, 0, 100.0, 0.0, 85.5, 102.6}})); });
    Ara(QStringLiteral("X"));
    // Every connection is refused while the add runs. initTestCase set the pause between attempts
    // to 0, so the retries finish quickly.
    S().SetRefuseConnections(true);
    bool acildi = false;
    Diyalog = [&](Tstokayarinti* d) {
        acildi = true;
        // If the dialog opens, it is confirmed, so the sending road is also reached with no
        // connection.
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        return d->result();
    };
    F->cxGrid1->SetFocusedRowIndex(0);
    F->S2->trigger();
    S().SetRefuseConnections(false);
    QVERIFY(acildi);  // the dialog opens without its server picture
    const QString son = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
    // The basket load, the picture and the sending each tried 11 times and gave up.
    QCOMPARE(Kutular->Texts().count(son), 3);
    QCOMPARE(Kutular->Count(), 3 * 12);
    // The failed basket load leaves the basket dataset inactive.
    QVERIFY(!F->sepet->Active());
    QCOMPARE(S().CallCount("SepetEkle2"), 0);
}

// ---- basket ---------------------------------------------------------------------------------------

void TstStokSepet::sepetIkiYuklemeDengeli()
{
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{1, 10, 1, 100, 10, 18}, {2, 11, 0, 5, 0, 1}})); });
    // The first load is held, and the tab is shown again while it waits.
    S().SetFault("SepetVer2", {.kind = standin::TFault::Kind::Hold, .Times = 1});
    F->sPageControl1->SetActivePage(F->ssepet);
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->ssepet);
    // While held, the busy picture is shown and the grid disabled.
    QVERIFY(F->gifsepet->isVisible());
    QVERIFY(!F->cxGrid2->isEnabled());
    S().ReleaseHeld();
    Bekle();
    // Exactly two loads once released, and each load asks for the overdue warning once, so two
    // warning calls as well.
    QTRY_COMPARE(S().CallCount("SepetVer2"), 2);
    QTRY_COMPARE_WITH_TIMEOUT(S().CallCount("CariVadeGunGecmismiBul"), 2, 20000);
    QVERIFY(!F->cxGrid2->Updating());
    // After both loads the dataset's controls are enabled again. One load's finish may not leave
    // them disabled for the other.
    QVERIFY(!F->sepet->ControlsDisabled());
    QVERIFY(!F->gifsepet->isVisible());
    QCOMPARE(F->cxGrid2->DataSet(), F->sepet);
    QCOMPARE(F->ssepet->Caption(), QStringLiteral("2=Sepet"));
    QCOMPARE(F->aratoplaml->text(), QStringLiteral("100,00"));
}


void TstStokSepet::odemeUyarisiSigar_data()
{
    QTest::addColumn<int>("pencere");
    QTest::addColumn<QString>("uyari");
    QTest::addColumn<bool>("butun");  // the whole text is shown
    // A sentence holding a day count and an amount, short enough to fit the bar at both window
    // widths.
    const QString cumle = QStringLiteral("Sayın ÖZKAN OTO PARÇA SANAYİ VE TİCARET LİMİTED ŞİRKETİ, vadesi 45 gün geçmiş "
                                         "12.345,67 TL ödemeniz bulunmaktadır. Lütfen ödemenizi yapınız.");
    QTest::newRow("1024, iki satir") << 1024 << cumle << true;
    QTest::newRow("1920, bir satir") << 1920 << cumle << true;
    // 40 repeats of the sentence do not fit, so the bar must cut it after a whole word.
    QTest::newRow("1024, cok uzun") << 1024 << QString(cumle + QLatin1Char(' ')).repeated(40) << false;
    // 5000 characters with no space, so no word boundary is available for the cut.
    QTest::newRow("1024, bosluksuz") << 1024 << QString(5000, QLatin1Char('X')) << false;
    // 400,000 repeats of a 13-character amount, 5,200,000 characters in all.
    QTest::newRow("1024, megabaytlar") << 1024 << QStringLiteral("12.345,67 TL ").repeated(400000) << false;
}

void TstStokSepet::odemeUyarisiSigar()
{
    // The overdue warning on the basket's bar: never cut inside a word, so that its amount
    // shows whole; what does not fit ends with "…" and is the tool tip.
    QFETCH(int, pencere);
    QFETCH(QString, uyari);
    QFETCH(bool, butun);
    // The warning text is the server's answer to CariVadeGunGecmismiBul, which the basket load
    // asks for.
    S().SetCanned("CariVadeGunGecmismiBul", [uyari](TCall& c) { c.ResultText(uyari); });
    F->resize(pencere, 700);
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    TUyariEtiketi* l = F->lbluyarbakiye;
    // The warning arrives after the basket load, so the test waits for the label to get its text.
    QTRY_VERIFY_WITH_TIMEOUT(!l->text().isEmpty(), 20000);
    QTRY_VERIFY(l->height() >= l->heightForWidth(l->width()));  // the bar has grown to its lines
    S().ClearCanned("CariVadeGunGecmismiBul");
    const QFontMetrics fm(l->font());
    const QStringList satirlar = l->text().split(QLatin1Char('\n'));
    // No more than kEnCokSatir lines, each fitting the label's content width.
    QVERIFY(satirlar.size() <= TUyariEtiketi::kEnCokSatir);
    for (const QString& satir : satirlar)
        QVERIFY2(fm.horizontalAdvance(satir) <= l->contentsRect().width(), qPrintable(satir));
    // The label is tall enough for all its lines.
    QVERIFY(l->contentsRect().height() >= int(satirlar.size()) * fm.lineSpacing());
    // The label stays inside panelsec.
    QVERIFY(l->geometry().bottom() < F->panelsec->height());
    QCOMPARE(l->Kesik(), !butun);
    if (butun) {
        // When the whole text fits, its lines joined by spaces give back the server's text and
        // there is no tool tip.
        QCOMPARE(satirlar.join(QLatin1Char(' ')), uyari);
        QVERIFY(l->toolTip().isEmpty());
    } else {
        QVERIFY(l->text().endsWith(QStringLiteral("…")));
        // Every amount shown is whole.
        for (const QString& satir : satirlar)
            for (const QString& kelime : satir.split(QLatin1Char(' ')))
                if (!kelime.isEmpty() && kelime[0].isDigit() && kelime != QStringLiteral("45")) QCOMPARE(kelime, QStringLiteral("12.345,67"));
        // The tool tip is bounded to 2 x kEnUzun characters, so the megabyte text does not all go
        // into it. It contains no "<b>" markup.
        QVERIFY(l->toolTip().size() <= 2 * TUyariEtiketi::kEnUzun);
        QVERIFY(!l->toolTip().contains(QStringLiteral("<b>")));
    }
    // The warning bar never takes the grid's room down to 100 pixels or less.
    QVERIFY(F->cxGrid2->height() > 100);
    if (pencere == 1024 && butun) QVERIFY(F->grab().save(ArtifactDir() + QStringLiteral("/sepet_uyari_1024.png")));
}

void TstStokSepet::sepetToplamlari()
{
    S().SetCanned("SepetVer2", [](TCall& c) {
        c.ResultTable(SepetTablosu({{1, 10, 1, 100, 10, 18}, {2, 11, 1, 200, 20, 36}, {3, 12, 0, 50, 5, 9}}));
    });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    QCOMPARE(F->ssepet->Caption(), QStringLiteral("3=Sepet"));
    QCOMPARE(F->aratoplaml->text(), QStringLiteral("300,00"));
    QCOMPARE(F->indiriml->text(), QStringLiteral("30,00"));
    QCOMPARE(F->vergil->text(), QStringLiteral("54,00"));
    QCOMPARE(F->nettutarl->text(), QStringLiteral("270,00"));
    QCOMPARE(F->geneltoplaml->text(), QStringLiteral("324,00"));
    // With the totals shown, GroupBox2 stays hidden.
    QVERIFY(!F->GroupBox2->isVisible());
    QVERIFY(!F->gifsepet->isVisible());
    QCOMPARE(F->cxGrid2->DataSet(), F->sepet);
    QVERIFY(!F->sepet->ControlsDisabled());
    QVERIFY(F->grab().save(ArtifactDir() + QStringLiteral("/sepet.png")));
    // No marked line.
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{1, 10, 0, 100, 10, 18}})); });
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    for (QLabel* l : {F->aratoplaml, F->indiriml, F->vergil, F->nettutarl, F->geneltoplaml}) QCOMPARE(l->text(), QStringLiteral("0,00"));
    QCOMPARE(F->ssepet->Caption(), QStringLiteral("1=Sepet"));
    // The warning comes from its own thread.
    QCOMPARE(S().CallsOf("CariVadeGunGecmismiBul")[0].Params[0].Value.toInt(), 3);
    // Each sum is rounded after every addition: 3 x 0.004 stays 0.00 (not 0.01) and
    // 3 x 0.006 becomes 0.01, 0.02, 0.03 (not 0.02).
    S().SetCanned("SepetVer2", [](TCall& c) {
        // Three marked lines, each with amount 0.004, discount 0.006 and tax 0.004. The amounts
        // stay 0.00, the discounts step 0.01, 0.02, 0.03, and net is 0.00 - 0.03 = -0.03.
        c.ResultTable(SepetTablosu({{1, 10, 1, 0.004, 0.006, 0.004}, {2, 11, 1, 0.004, 0.006, 0.004}, {3, 12, 1, 0.004, 0.006, 0.004}}));
    });
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    QCOMPARE(F->aratoplaml->text(), QStringLiteral("0,00"));
    QCOMPARE(F->indiriml->text(), QStringLiteral("0,03"));
    QCOMPARE(F->vergil->text(), QStringLiteral("0,00"));
    // Net and grand total are both -0,03, because the tax sum stays 0,00.
    QCOMPARE(F->nettutarl->text(), QStringLiteral("-0,03"));
    QCOMPARE(F->geneltoplaml->text(), QStringLiteral("-0,03"));
}

void TstStokSepet::secCiftTiklama()
{
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{31, 10, 0, 100, 10, 18}, {32, 11, 0, 200, 20, 36}})); });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    F->cxGridDBTableView1->SetFocusedRowIndex(1);
    F->cxGridDBTableView1->SetFocusedColumn(F->cxGridDBTableView1->ColumnByField(QStringLiteral("SEC"))->Index());
    F->cxGridDBTableView1DblClick();
    auto s = S().CallsOf("SepetSecimGuncelle");
    QCOMPARE(int(s.size()), 1);
    // [0] the line number 32 and [1] the new mark 1.
    QCOMPARE(s[0].Params[0].Value.toInt(), 32);
    QCOMPARE(s[0].Params[1].Value.toInt(), 1);
    QCOMPARE(F->aratoplaml->text(), QStringLiteral("200,00"));
    F->sepet->Locate(QStringLiteral("SIRANO"), 32);
    // The mark is written into the local dataset as well, not only sent to the server.
    QCOMPARE(F->sepet->FieldByName(QStringLiteral("SEC"))->AsInteger(), 1);
    // Another cell opens the line in the dialog.
    bool acildi = false;
    Diyalog = [&](Tstokayarinti* d) {
        acildi = true;
        [&] { QCOMPARE(d->adi->text(), QStringLiteral("PARÇA 10")); }();
        return int(QDialog::Rejected);
    };
    F->cxGridDBTableView1->SetFocusedRowIndex(0);
    F->cxGridDBTableView1->SetFocusedColumn(F->cxGridDBTableView1->ColumnByField(QStringLiteral("STOKADI"))->Index());
    F->cxGridDBTableView1DblClick();
    QVERIFY(acildi);
    QCOMPARE(S().CallCount("SepetSecimGuncelle"), 1);
}

void TstStokSepet::hepsiniSecHerSatiraBirCagri()
{
    // Four lines, the last already marked, so "all" still sends a call for a line that is marked.
    S().SetCanned("SepetVer2", [](TCall& c) {
        c.ResultTable(SepetTablosu({{1, 10, 0, 100, 10, 18}, {2, 11, 0, 200, 20, 36}, {3, 12, 0, 50, 5, 9}, {4, 13, 1, 1, 0, 0}}));
    });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    // The window is activated, so the focus move to the search box can actually happen.
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F));
    F->araedit->setText(QStringLiteral("FREN"));
    F->cxGrid2->setFocus();
    QTest::mouseClick(F->HepsiniSecBtn, Qt::LeftButton);
    // One call per line, four in all, including the one already marked.
    QCOMPARE(S().CallCount("SepetSecimGuncelle"), 4);
    // Then the search box, enabled, gets the focus with its whole text selected.
    QTRY_VERIFY(F->araedit->hasFocus());
    QCOMPARE(F->araedit->selectedText(), QStringLiteral("FREN"));
    // Subtotal 100 + 200 + 50 + 1 = 351.
    QCOMPARE(F->aratoplaml->text(), QStringLiteral("351,00"));
    // Clearing the marks again sends one call per line, each with mark 0, bringing the total to
    // eight.
    QTest::mouseClick(F->SecimleriKaldirBtn, Qt::LeftButton);
    const auto s = S().CallsOf("SepetSecimGuncelle");
    QCOMPARE(int(s.size()), 8);
    for (int i = 4; i < 8; ++i) QCOMPARE(s[size_t(i)].Params[1].Value.toInt(), 0);
    QCOMPARE(F->geneltoplaml->text(), QStringLiteral("0,00"));
}

void TstStokSepet::hepsiniSilBosSepet()
{
    // Called on a basket that was never loaded, to show it does nothing and does not fail.
    F->HepsiniSil1Click();  // never loaded
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({})); });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    // With an empty basket there is no question, no box and no server call.
    F->HepsiniSil1->trigger();
    QVERIFY(Kutular->Texts().isEmpty());
    QCOMPARE(S().CallCount("SepetHepsiniSil"), 0);
}

void TstStokSepet::satirSil()
{
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{51, 10, 0, 100, 10, 18}, {52, 11, 0, 200, 20, 36}})); });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    F->cxGridDBTableView1->SetFocusedRowIndex(1);
    // The first question is answered No, so nothing is deleted.
    Kutular->Answer({mrNo});
    F->SatrSil1->trigger();
    QCOMPARE(S().CallCount("SepetSatirSil"), 0);
    // Yes to the question, then OK to the success box.
    Kutular->Answer({mrYes, mrOk});
    F->SatrSil1->trigger();
    const auto s = S().CallsOf("SepetSatirSil");
    QCOMPARE(int(s.size()), 1);
    QCOMPARE(s[0].Params[1].Value.toInt(), 52);
    QCOMPARE(s[0].Params[2].Value.toString(), QStringLiteral("B11-PARÇA 11"));
    const QStringList t = Kutular->Texts();
    QCOMPARE(t.first(), QStringLiteral("Satırı silmek istiyor musunuz "));
    QCOMPARE(t.last(), QStringLiteral("Satır silindi !"));
    // The question's default button is No.
    QCOMPARE(Kutular->Entries()[0].Box.Buttons[size_t(Kutular->Entries()[0].Box.FocusIndex)].Kind, mbNo);
    // Entries[1] is the second question, the one answered Yes, and it has the same type and
    // buttons as the first.
    QCOMPARE(KutuTuru(Kutular->Entries()[1]), Tur(mtConfirmation, {mbYes, mbNo}, mbNo));
    QCOMPARE(KutuTuru(Kutular->Entries().back()), Tur(mtInformation, {mbOK}, mbOK));
    // A server error of the deletion reaches the default error box; no message of its own,
    // and the main connection is closed again.
    S().SetFault("SepetSatirSil", {.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Silinemedi")});
    Kutular->Clear();
    Kutular->Answer({mrYes, mrOk});
    F->SatrSil1->trigger();
    S().ClearFault("SepetSatirSil");
    QCOMPARE(Kutular->Texts(), (QStringList{QStringLiteral("Satırı silmek istiyor musunuz "), QStringLiteral("Silinemedi")}));
    QVERIFY(!F->bagc->Connected());
    // The whole basket.
    Kutular->Clear();
    Kutular->Answer({mrYes, mrOk});
    F->HepsiniSil1->trigger();
    QCOMPARE(S().CallCount("SepetHepsiniSil"), 1);
    QCOMPARE(Kutular->Texts(), (QStringList{QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), QStringLiteral("Sepet Silindi !")}));
    QCOMPARE(KutuTuru(Kutular->Entries()[0]), Tur(mtConfirmation, {mbYes, mbNo}, mbNo));
    QCOMPARE(KutuTuru(Kutular->Entries()[1]), Tur(mtInformation, {mbOK}, mbOK));
    // Each deletion reloaded the basket.
    QVERIFY(S().CallCount("SepetVer2") >= 3);  // reloaded after each deletion
}

void TstStokSepet::sepetKolonGenislikleri()
{
    // Type 3 cannot see or show the state column.
    QVERIFY(!F->cxGridDBTableView1DURUM->Visible());
    QVERIFY(!F->cxGridDBTableView1DURUM->Chooser());
    // Shown by hand to count the columns as other types have them.
    F->cxGridDBTableView1DURUM->SetShown(true);  // the design state of the other types
    int t = 0;
    int n = 0;
    for (TGridColumn* c : F->cxGridDBTableView1->VisibleColumns()) {
        t += c->Tag();
        ++n;
    }
    // 16 visible columns weighing 22.
    QCOMPARE(n, 16);
    QCOMPARE(t, 22);
    // At a 1280 screen with a 1000-pixel grid, each unit gets 44 pixels (22 x 44 = 968): STOKADI
    // (3) 132, BARKOD (2) 88, MIKTAR and SEC (1) 44.
    F->EkranaGoreBoyutla(F->cxGridDBTableView1, 1280, 1000);
    QCOMPARE(F->cxGridDBTableView1->ColumnByField(QStringLiteral("STOKADI"))->Width(), 132);
    QCOMPARE(F->cxGridDBTableView1->ColumnByField(QStringLiteral("BARKOD"))->Width(), 88);
    QCOMPARE(F->cxGridDBTableView1->ColumnByField(QStringLiteral("MIKTAR"))->Width(), 44);
    QCOMPARE(F->cxGridDBTableView1->ColumnByField(QStringLiteral("SEC"))->Width(), 44);
}

// The basket laid out while it was empty, then loaded with large amounts and long barcodes:
// on a small screen the columns fit the rows loaded (every amount, barcode and the footer's
// sum whole, no resize needed); on a large one every amount keeps its width through its
// share and the grid scrolls.
// A basket whose "Net Tutar" comes as texts: texts of numbers are summed in the footer; a text
// that is no number leaves no sum there ("###" with the conversion error as its tool tip),
// never the sum of the other lines, which would read as the basket's.
void TstStokSepet::sepetAltToplamiSayiOlmayanTutar()
{
    // Net amounts 815.32, 13148.01 and 30 as texts sum to 13993.33 in the footer.
    const std::vector<SepetSatiri> satirlar{{1, 10, 1, 900, 84.68, 18}, {2, 11, 1, 14000, 851.99, 36}, {3, 12, 1, 30, 0, 6}};
    // Each call replaces the canned basket and shows the tab again, so the next basket is loaded.
    const auto yukle = [&](const QStringList& netler) {
        S().SetCanned("SepetVer2", [=](TCall& c) { c.ResultTable(YaziNetTutarliSepet(satirlar, netler)); });
        F->sPageControl1->SetActivePage(F->sstoklistesi);
        F->sPageControl1->SetActivePage(F->ssepet);
        Bekle();
    };
    DataGrid* g = F->cxGridDBTableView1;
    const QString net = g->ColumnByField(QStringLiteral("NETTUTAR"))->Name();
    yukle({QStringLiteral("815.32"), QStringLiteral("13148.01"), QStringLiteral("30")});
    QCOMPARE(g->ViewRowCount(), 3);
    QCOMPARE(g->FooterValue(net).toDouble(), 13993.33);
    QVERIFY(g->ShownFooterCell(net).Hint.isEmpty());
    // "13.148,01" is not a valid text number, so the footer shows "###" with the conversion error
    // as its tool tip.
    yukle({QStringLiteral("815.32"), QStringLiteral("13.148,01"), QStringLiteral("30")});
    QCOMPARE(g->ViewRowCount(), 3);
    const DataGrid::TShownCell alt = g->ShownFooterCell(net);
    QCOMPARE(alt.Text, QStringLiteral("###"));
    QCOMPARE(alt.Hint, QStringLiteral("'13.148,01' is not a valid floating point value"));
    QVERIFY(!g->FooterValue(net).isValid());
    // The other two lines sum to 845.32, and that must not appear as the footer's sum.
    QVERIFY(!g->FooterText(net).contains(QLatin1String("845")));  // not the other lines' 845,32
}

void TstStokSepet::sepetYuklenenSatirlaraSigar_data()
{
    QTest::addColumn<int>("ekran");
    QTest::newRow("1024 x 768: en iyi sigdirma") << 1024;
    QTest::newRow("1280 x 768: paylar") << 1280;
}

void TstStokSepet::sepetYuklenenSatirlaraSigar()
{
    QFETCH(int, ekran);
    // The screen width is forced, so the layout decision does not depend on the machine running
    // the test.
    F->EkranGenisligi = [ekran] { return ekran; };
    F->resize(ekran, 768);
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({})); });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    // Lays the basket out over an empty dataset, as a resize would.
    F->SepetKolonAyarla();  // as a resize lays it out: over the empty basket
    dbx::TDBXTable t = SepetTablosu({{1, 11, 1, 1234567.89, 1234.5, 246913.58, 12}, {2, 12, 0, 99999.99, 0, 20000, 3}});
    for (qsizetype r = 0; r < t.RowCount(); ++r) t.SetString(r, t.IndexOf(QStringLiteral("BARKOD")), QStringLiteral("869012345678%1").arg(r));
    S().SetCanned("SepetVer2", [t](TCall& c) { c.ResultTable(t); });
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    DataGrid* g = F->cxGridDBTableView1;
    QCOMPARE(g->ViewRowCount(), 2);
    QStringList kesik;
    // Collects every cell shown cut, which is one that carries a tool tip. Hidden columns are
    // skipped.
    for (const char* alan : {"BARKOD", "MIKTAR", "BIRIMFIYAT", "TUTAR", "VERGITUTARI", "NETTUTAR"}) {
        const TGridColumn* k = g->ColumnByField(QString::fromLatin1(alan));
        if (!k->Visible()) continue;
        if (ekran > 1152 && k->Kind() != TColumnKind::Number) continue;  // a text takes its share
        for (int satir = 0; satir < 2; ++satir)
            if (!g->ShownCell(satir, k->Name()).Hint.isEmpty()) kesik << QString::fromLatin1(alan);
    }
    // The footer sums of quantity and net amount must not be cut either.
    for (const char* alan : {"MIKTAR", "NETTUTAR"})
        if (!g->ShownFooterCell(g->ColumnByField(QString::fromLatin1(alan))->Name()).Hint.isEmpty())
            kesik << QStringLiteral("toplam ") + QString::fromLatin1(alan);
    // An empty list means every checked cell and footer showed whole.
    QCOMPARE(kesik, QStringList());
    QVERIFY(F->grab().save(Artifakt(QStringLiteral("sepet_%1.png").arg(ekran))));
}

void TstStokSepet::gonderSeciliYok()
{
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{1, 10, 0, 100, 10, 18}})); });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    // No line is marked, so sending stops at a warning before the order dialog's lists are
    // fetched.
    QTest::mouseClick(F->GonderBtn, Qt::LeftButton);
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Gönderilecek Parça Yok ")});
    QCOMPARE(Kutular->Entries()[0].Box.Title, QStringLiteral("Uyarı"));
    QCOMPARE(KutuTuru(Kutular->Entries()[0]), Tur(mtWarning, {mbOK}, mbOK));
    // TeslimVer, the first list the order dialog fetches, is never called.
    QCOMPARE(S().CallCount("TeslimVer"), 0);
}

void TstStokSepet::siparisGonderilir()
{
    // One marked line: net 100 - 10 = 90, tax 18, total 108.
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{1, 10, 1, 100, 10, 18}})); });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    QString baslik;
    int td = -1, kt = -1, kn = -1;
    // Drives the order dialog: picks the first delivery option and the second cargo company if one
    // exists, enters a two-line description, clicks Button1, and reads the three numbers chosen.
    F->ModalGoster = [&](QDialog* d) {
        auto* o = qobject_cast<TONAYSIP*>(d);
        if (!o) return int(QDialog::Rejected);
        o->show();
        baslik = o->Label2->text();
        o->boxkargo->SetItemIndex(0);
        if (o->kargocombo->count() > 1) o->kargocombo->setCurrentIndex(1);
        o->aciklamagir->setPlainText(QStringLiteral("Satır 1\nSatır 2"));
        QTest::mouseClick(o->Button1, Qt::LeftButton);
        td = o->td;
        kt = o->kt;
        kn = o->KN;
        return o->result();
    };
    // The first sending is answered false, which gives an error box.
    S().SetCanned("SiparisKaydet", [](TCall& c) { c.ResultFlag(false); });
    QTest::mouseClick(F->GonderBtn, Qt::LeftButton);
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Sipariş Göndermede Hata")});
    QCOMPARE(KutuTuru(Kutular->Entries()[0]), Tur(mtError, {mbOK}, mbOK));
    // The header text names the user, the customer and the total 108,00.
    QCOMPARE(baslik, QStringLiteral("Kullanıcı: BAYI\nCari     : ÖZKAN OTO PARÇA\nTutar    : 108,00"));
    const int yukleme = S().CallCount("SepetVer2");
    S().ClearCanned("SiparisKaydet");
    // The second sending is answered true, giving the success box and one basket reload.
    S().SetCanned("SiparisKaydet", [](TCall& c) { c.ResultFlag(true); });
    Kutular->Clear();
    QTest::mouseClick(F->GonderBtn, Qt::LeftButton);
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Siparişiniz Gönderildi !")});
    QCOMPARE(KutuTuru(Kutular->Entries()[0]), Tur(mtInformation, {mbOK}, mbOK));
    QCOMPARE(S().CallCount("SepetVer2"), yukleme + 1);
    const auto k = S().CallsOf("SiparisKaydet");
    QCOMPARE(int(k.size()), 2);
    const auto& p = k[1].Params;
    // [1] account 3, [2] delivery kind, [3] cargo kind, [4] the description with its line break,
    // [5] user 7, [6] cargo company.
    QCOMPARE(p[1].Value.toInt(), 3);
    QVERIFY(td > 0 && kt > 0 && kn > 0);
    QVERIFY(td != kt || kt != kn);  // the order of the three numbers is visible
    QCOMPARE(p[2].Value.toInt(), td);  // delivery kind
    QCOMPARE(p[3].Value.toInt(), kt);  // cargo kind
    QCOMPARE(p[4].Value.toString(), QStringLiteral("Satır 1\nSatır 2"));
    QCOMPARE(p[5].Value.toInt(), 7);
    QCOMPARE(p[6].Value.toInt(), kn);  // cargo company
    // The main connection is closed after sending.
    QVERIFY(!F->bagc->Connected());
}

// A number that a command is built from arrives broken (a text, a null, a missing column,
// or a fraction that a Locate cannot find): the road shows the conversion error and sends
// nothing, the marks and totals stay as the server holds them, and no success is said.
// Read as 0 such a key unmarked line 0, deleted line 0 with "Satır silindi !", changed
// line 0 and asked for the picture of item 0.
void TstStokSepet::bozukAnahtarlaHicbirSeyGitmez_data()
{
    QTest::addColumn<QString>("yol");
    QTest::addColumn<bool>("sepette");  // the broken field is the basket's (else the stock list's)
    QTest::addColumn<QString>("alan");
    QTest::addColumn<QString>("bozukluk");
    QTest::addColumn<bool>("diyalog");  // the add-to-basket dialog opens (the error follows its OK)
    // Builds the row name from the road, the field and the breakage, so a failure names all three.
    const auto satir = [](const char* yol, bool sepette, const char* alan, const char* bozukluk, bool diyalog) {
        QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3").arg(QLatin1String(yol), QLatin1String(alan), QLatin1String(bozukluk))))
            << QString::fromLatin1(yol) << sepette << QString::fromLatin1(alan) << QString::fromLatin1(bozukluk) << diyalog;
    };
    // Four roads times four breakages: SIRANO for marking, deleting and changing, and STOK_STOKNO
    // for adding.
    for (const char* b : {"yazi", "bos", "yok", "kesir"}) {
        satir("Seç", true, "SIRANO", b, false);
        satir("Satır Sil", true, "SIRANO", b, false);
        satir("Satır Değiştir", true, "SIRANO", b, false);
        satir("Sepete Ekle", false, "STOK_STOKNO", b, false);
    }
    // Every line is read before a mark changes; a fraction is read as its nearest whole
    // number here, as no row is looked for.
    for (const char* b : {"yazi", "bos", "yok"}) satir("Seçimleri Kaldır", true, "SIRANO", b, false);
    // SIRANO on the add road for an item already in the basket, and STOKNO on the change road,
    // each broken as a text or a null.
    for (const char* b : {"yazi", "bos"}) {
        satir("Sepete Ekle (sepetteki)", true, "SIRANO", b, false);
        satir("Satır Değiştir", true, "STOKNO", b, false);
    }
    // A null KDV or K lets the dialog open. The error comes only after its OK.
    satir("Satır Değiştir", true, "KDV", "bos", true);
    satir("Sepete Ekle", false, "KDV", "bos", true);
    satir("Sepete Ekle", false, "K", "bos", true);
}

void TstStokSepet::bozukAnahtarlaHicbirSeyGitmez()
{
    QFETCH(QString, yol);
    QFETCH(bool, sepette);
    QFETCH(QString, alan);
    QFETCH(QString, bozukluk);
    QFETCH(bool, diyalog);
    const QByteArray a = alan.toLatin1();
    dbx::TDBXTable sepetT = SepetTablosu({{41, 10, 1, 100, 10, 18}, {42, 11, 1, 200, 20, 36}});
    dbx::TDBXTable stokT = StokTablosu({{11, 0, 100.0, 0.0, 85.5, 102.6}, {12, 0, 100.0, 0.0, 85.5, 102.6}});
    // Only one table is broken per data row. The other keeps its normal values.
    if (sepette)
        sepetT = KolonuBoz(sepetT, a.constData(), bozukluk);
    else
        stokT = KolonuBoz(stokT, a.constData(), bozukluk);
    S().SetCanned("SepetVer2", [sepetT](TCall& c) { c.ResultTable(sepetT); });
    S().SetCanned("StokAraGetir", [stokT](TCall& c) { c.ResultTable(stokT); });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    const QString toplam = F->geneltoplaml->text();
    // Both lines: (100 - 10 + 18) + (200 - 20 + 36) = 324.
    QCOMPARE(toplam, QStringLiteral("324,00"));
    int acilan = 0;
    Diyalog = [&](Tstokayarinti* d) {
        ++acilan;
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        return d->result();
    };
    DataGrid* g = F->cxGridDBTableView1;
    g->SetFocusedRowIndex(1);
    const auto odakla = [g](const char* kolon) { g->SetFocusedColumn(g->ColumnByField(QString::fromLatin1(kolon))->Index()); };
    // The add roads need the stock list, so a search runs first and waits.
    if (yol.startsWith(QStringLiteral("Sepete Ekle"))) {
        Ara(QStringLiteral("X"));
        Bekle();
        // The view row of record 0 is used, since the view order may differ from the dataset's
        // order.
        F->cxGrid1->SetFocusedRowIndex(F->cxGrid1->ViewRowOfRecord(0));  // item 11, line 42 of the basket
    }
    S().ClearCalls();
    Kutular->Clear();
    Kutular->Answer({mrYes, mrOk, mrOk});  // "Satır Sil" asks; a question is answered Evet
    if (yol == QLatin1String("Seç")) {
        odakla("SEC");
        // The grid's double-click signal is emitted directly with the SEC column focused, the same
        // way a user's double click would reach it.
        emit g->DoubleClicked();
    } else if (yol == QLatin1String("Seçimleri Kaldır")) {
        QTest::mouseClick(F->SecimleriKaldirBtn, Qt::LeftButton);
    } else if (yol == QLatin1String("Satır Sil")) {
        F->SatrSil1->trigger();
    } else if (yol == QLatin1String("Satır Değiştir")) {
        odakla("STOKADI");
        // The STOKADI column is focused first, so the change road is not taken as a mark toggle.
        F->Deitir1->trigger();
    } else if (yol == QLatin1String("Sepete Ekle (sepetteki)")) {
        F->S2->trigger();
    } else {
        // Item 12 is not in the basket, so the add starts a new line.
        F->cxGrid1->SetFocusedRowIndex(F->cxGrid1->ViewRowOfRecord(1));  // item 12, not in the basket
        F->S2->trigger();
    }
    QCOMPARE(acilan, diyalog ? 1 : 0);
    for (const char* m : {"SepetSecimGuncelle", "SepetSatirSil", "SepetGuncelle2", "SepetEkle2"})
        QVERIFY2(S().CallCount(m) == 0, m);
    // Without the dialog, even the picture is not asked for.
    if (!diyalog) QCOMPARE(S().CallCount("ResimVer5"), 0);
    // One box: the error, naming the field; no question before it, no success after it.
    QCOMPARE(Kutular->Count(), 1);
    const auto kutu = Kutular->Entries()[0].Box;
    QCOMPARE(kutu.Origin, TMessageBox::TOrigin::ErrorDisplay);
    QVERIFY2(kutu.Text.contains(alan), qPrintable(kutu.Text));
    // The screen holds what the server holds: both lines marked, the same totals.
    QCOMPARE(F->geneltoplaml->text(), toplam);
    // Both lines must still be marked in the local dataset.
    for (F->sepet->First(); !F->sepet->Eof(); F->sepet->Next())
        QCOMPARE(F->sepet->FieldByName(QStringLiteral("SEC"))->AsInteger(), 1);
}

// The basket's line numbers arrive as texts; the user tries to unmark three of four lines,
// sees the error each time and sends the order: the order holds exactly the lines the
// screen shows marked, for the total the confirmation showed. Read as 0, the unmarking
// changed only the screen, and the server ordered lines the user had unmarked.
void TstStokSepet::bozukAnahtarlaGonderGorulenleriGonderir()
{
    // Works on the server's database directly, so the order is saved by the server's own rules.
    standin::Database& db = Srv->S->Db();
    // The order is saved by the server's own rules: the user is the dealer BAYI.
    F->sbilgi->SetSirano(int(db.Read([](standin::Session& s) {
        return s.Int(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = 'BAYI'"));
    })));
    // Replaces account 3's basket with four marked lines, each priced 100 times i with 20% VAT,
    // and keeps their new ids.
    const std::vector<qint64> siralar = db.Write([](standin::Session& s) {
        s.Run(QStringLiteral("DELETE FROM SEPET WHERE CARINO = 3"));
        std::vector<qint64> l;
        for (int i = 1; i <= 4; ++i) {
            // price 100 x i, no discount, VAT 20 %: net 100 x i, tax 20 x i
            s.Run(QStringLiteral("INSERT INTO SEPET (CARINO,STOKNO,BARKOD,STOKADI,MIKTAR,KDV,BIRIMFIYAT,IND1,IND2,IND3,IND4,K,"
                                 "TUTAR,INDIRIMTUTAR,NETTUTAR,NETBIRIMFIYAT,VERGITUTARI,KDVLITUTAR,SEC,VERENIDNO,VEREN,TARIH,SAAT)"
                                 " VALUES (3,?,?,?,1,20,?,0,0,0,0,0,?,0,?,?,?,?,1,7,'BAYI',45000,'10:00')"),
                  {i, QStringLiteral("B%1").arg(i), QStringLiteral("PARÇA %1").arg(i), 100.0 * i, 100.0 * i, 100.0 * i,
                   100.0 * i, 20.0 * i, 120.0 * i});
            // LastId is the id the row just got. It is kept in insertion order so it matches the
            // basket's ORDER BY SIRANO.
            l.push_back(s.LastId());
        }
        return l;
    });
    // Each basket load reads account 3's lines from the database and turns SIRANO into text.
    S().SetCanned("SepetVer2", [&db](TCall& c) {
        const dbx::TDBXTable t = db.Read([&](standin::Session& s) {
            return s.Table(QStringLiteral("SELECT SIRANO, SEC, STOKNO, STOKNO AS STOK_STOKNO, BARKOD, STOKADI, MIKTAR, KDV, "
                                          "BIRIMFIYAT, TUTAR, INDIRIMTUTAR, VERGITUTARI, NETTUTAR, IND1 AS INDIRIMORANI1, "
                                          "IND2 AS INDIRIMORANI2, IND3 AS INDIRIMORANI3, IND4 AS INDIRIMORANI4 "
                                          "FROM SEPET WHERE CARINO = ? ORDER BY SIRANO"),
                           {c.Int("carino")});
        });
        c.ResultTable(KolonuBoz(t, "SIRANO", QStringLiteral("yazi")));
    });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    QCOMPARE(F->sepet->RecordCount(), 4);
    // (100 + 200 + 300 + 400) + (20 + 40 + 60 + 80) = 1.200,00.
    QCOMPARE(F->geneltoplaml->text(), QStringLiteral("1.200,00"));
    DataGrid* g = F->cxGridDBTableView1;
    // Tries to unmark the first three lines. Each try shows its conversion error and sends
    // nothing.
    for (int satir = 0; satir < 3; ++satir) {
        g->SetFocusedRowIndex(satir);
        g->SetFocusedColumn(g->ColumnByField(QStringLiteral("SEC"))->Index());
        emit g->DoubleClicked();
    }
    QCOMPARE(Kutular->Count(), 3);
    QCOMPARE(S().CallCount("SepetSecimGuncelle"), 0);
    std::vector<qint64> isaretli;  // the lines the screen shows marked, in the server's order
    qsizetype r = 0;
    // The screen's marks, walked in dataset order. r indexes siralar in the same order.
    for (F->sepet->First(); !F->sepet->Eof(); F->sepet->Next(), ++r)
        if (F->sepet->FieldByName(QStringLiteral("SEC"))->AsInteger() == 1) isaretli.push_back(siralar[size_t(r)]);
    // Recomputed from the screen, so gorulen is the total the user sees before sending.
    F->SepetToplamHesapla();
    const QString gorulen = F->geneltoplaml->text();

    QString baslik;
    F->ModalGoster = [&](QDialog* d) {
        auto* o = qobject_cast<TONAYSIP*>(d);
        if (!o) return int(QDialog::Rejected);
        o->show();
        baslik = o->Label2->text();
        o->boxkargo->SetItemIndex(0);
        if (o->kargocombo->count() > 1) o->kargocombo->setCurrentIndex(1);
        QTest::mouseClick(o->Button1, Qt::LeftButton);
        return o->result();
    };
    Kutular->Clear();
    QTest::mouseClick(F->GonderBtn, Qt::LeftButton);
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Siparişiniz Gönderildi !")});
    // The confirmation's total must equal the screen's total.
    QVERIFY2(baslik.endsWith(QStringLiteral("Tutar    : ") + gorulen), qPrintable(baslik));
    const auto siparis = db.Read([](standin::Session& s) {
        // The newest order of account 3 is the one just sent.
        const qint64 idno = s.Int(QStringLiteral("SELECT max(IDNO) FROM SIPARIS WHERE CARINO = 3"));
        return s.Rows(QStringLiteral("SELECT SEPETSIRANO, NETTUTAR + VERGITUTARI FROM SIPARISSATIR WHERE IDNO = ? "
                                     "ORDER BY SEPETSIRANO"),
                      {idno});
    });
    std::vector<qint64> giden;
    double tutar = 0;
    for (const auto& satir : siparis) {
        giden.push_back(satir[0].toLongLong());
        tutar += satir[1].toDouble();
    }
    // The order holds exactly the lines still marked on screen, in the same order.
    QCOMPARE(giden, isaretli);
    // The sum of the order lines' net amount plus tax, formatted as the screen formats it, equals
    // the shown total.
    QCOMPARE(FormatFloat(QStringLiteral("#,###,##0.00"), tutar), gorulen);
}

// The cargo company's number that the order is sent with cannot be read, or its row is not
// found again by its name: "Evet" shows the error, the dialog stays open and no order is
// sent. It used to send the order with company 0.
void TstStokSepet::bozukKargoFirmasiGonderilmez_data()
{
    QTest::addColumn<QVariant>("sirano");
    QTest::addColumn<QVariant>("adi");
    QTest::addColumn<QString>("alan");  // named by the error
    // A SIRANO that is a text, a null SIRANO, and a null ADI that cannot be found again by name.
    QTest::newRow("SIRANO a text") << QVariant(QStringLiteral("No 1")) << QVariant(QStringLiteral("ARAS")) << QStringLiteral("SIRANO");
    QTest::newRow("SIRANO null") << QVariant() << QVariant(QStringLiteral("ARAS")) << QStringLiteral("SIRANO");
    QTest::newRow("ADI null: not found by its name") << QVariant(1) << QVariant() << QStringLiteral("ADI");
}

void TstStokSepet::bozukKargoFirmasiGonderilmez()
{
    QFETCH(QVariant, sirano);
    QFETCH(QVariant, adi);
    QFETCH(QString, alan);
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{1, 10, 1, 100, 10, 18}})); });
    S().SetCanned("KargolarVer", [sirano, adi](TCall& c) {
        dbx::TDBXTable t;
        // A text SIRANO gets a String column. A null or a number gets an Integer column.
        t.AddColumn(QStringLiteral("SIRANO"), sirano.typeId() == QMetaType::QString ? FT::String : FT::Integer);
        t.AddColumn(QStringLiteral("ADI"), FT::String);
        t.AddColumn(QStringLiteral("UYARI"), FT::String);
        t.AppendRow();
        t.SetValue(0, 0, sirano);
        t.SetValue(0, 1, adi);
        c.ResultTable(t);
    });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    int sonuc = -1, secili = -1;
    F->ModalGoster = [&](QDialog* d) {
        auto* o = qobject_cast<TONAYSIP*>(d);
        if (!o) return int(QDialog::Rejected);
        o->show();
        // Picks the first delivery option, reads which company is selected, and clicks Button1.
        o->boxkargo->SetItemIndex(0);
        secili = o->kargocombo->currentIndex();  // the only company, chosen by itself
        QTest::mouseClick(o->Button1, Qt::LeftButton);
        sonuc = o->result();
        return sonuc;
    };
    QTest::mouseClick(F->GonderBtn, Qt::LeftButton);
    // The one company comes from the canned list, at index 1 of the combo.
    QCOMPARE(secili, 1);
    QCOMPARE(sonuc, int(QDialog::Rejected));  // still open when Evet had been clicked
    // No order is saved and exactly one error box names the field.
    QCOMPARE(S().CallCount("SiparisKaydet"), 0);
    QCOMPARE(Kutular->Count(), 1);
    const auto kutu = Kutular->Entries()[0].Box;
    QCOMPARE(kutu.Origin, TMessageBox::TOrigin::ErrorDisplay);
    QVERIFY2(kutu.Text.contains(alan), qPrintable(kutu.Text));
}

void TstStokSepet::onayListeleriSunucuHatasi()
{
    // A server error while the dialog fills its lists reaches the default error box; no
    // order is sent and no dialog is left behind.
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{1, 10, 1, 100, 10, 18}})); });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    bool gosterildi = false;
    // Records whether any dialog was shown at all.
    F->ModalGoster = [&](QDialog*) {
        gosterildi = true;
        return int(QDialog::Accepted);
    };
    // TeslimVer fails, so the dialog cannot fill its lists and is never shown.
    S().SetFault("TeslimVer", {.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Teslim listesi yok")});
    QTest::mouseClick(F->GonderBtn, Qt::LeftButton);
    S().ClearFault("TeslimVer");
    QVERIFY(!gosterildi);
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Teslim listesi yok")});
    QCOMPARE(S().CallCount("SiparisKaydet"), 0);
    // No order dialog is left as a child of the window.
    QVERIFY(F->findChildren<TONAYSIP*>().isEmpty());
}

void TstStokSepet::excelKaydet()
{
    S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(SepetTablosu({{1, 10, 1, 100, 10, 18}})); });
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    // A temporary directory, removed when the test ends.
    QTemporaryDir dir;
    QString ad;
    // Returns the name the test sets. An empty name means the user cancelled.
    F->ExcelDosyaAdiSor = [&] { return ad; };
    // Still empty, so nothing is written and no box appears.
    QTest::mouseClick(F->ExcelKaydetBtn, Qt::LeftButton);  // cancelled: nothing
    ad = dir.filePath(QStringLiteral("sepet.xlsx"));
    QTest::mouseClick(F->ExcelKaydetBtn, Qt::LeftButton);
    // The file written ends in ".xls" although the name given ended in ".xlsx".
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("sepet.xls"))));
    QVERIFY(Kutular->Texts().isEmpty());
}

// Creates the application and runs every test slot in the order declared.
QTEST_MAIN(TstStokSepet)
#include "tst_stoksepet.moc"

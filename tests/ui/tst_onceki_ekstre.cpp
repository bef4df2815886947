// The previous-orders and statement tabs, the order, invoice and collection details with
// the card-payment receipt, and the order and stock movements, against the in-process
// stand-in (seeded database; some answers canned per test) on an ephemeral port.
#include "ui/Unit1.h"
#include "ui/ayrinti_faturau.h"
#include "ui/ayrinti_siparisu.h"
#include "ui/ayrinti_tahsilatu.h"
#include "ui/hareket_stoku.h"
#include "ui/raporformu.h"
#include "ui/seccariu.h"
#include "ui/tumsiparislerU.h"

#include "../standin/standinsunucu.h"
#include "yardim_test.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxreader.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "standin/db/sqlitedb.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

using standin::TCall;
using FT = dbx::TFieldType;

namespace {

// The text every failed list load in these tests shows; tests compare whole box texts against it,
// or count it, as in siparisAyrintisiBaglantiYok, where the lines and the footer each add one
// copy.
const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// A table of named columns and rows of values (an invalid QVariant is a null).
dbx::TDBXTable Tablo(const std::vector<std::pair<const char*, FT>>& kolonlar, const std::vector<QVariantList>& satirlar)
{
    // Columns are added before any row, so each appended row has one cell per column; the value
    // list's order must match the column list's order.
    dbx::TDBXTable t;
    for (const auto& [ad, tip] : kolonlar) t.AddColumn(QString::fromLatin1(ad), tip);
    for (const QVariantList& s : satirlar) {
        // A row with fewer values than columns leaves its trailing cells as AppendRow made them;
        // the values are matched to columns by position c only.
        const auto r = t.AppendRow();
        for (int c = 0; c < s.size(); ++c) t.SetValue(r, c, s[c]);
    }
    return t;
}

// Builds a statement table for account 3, one row per (debt, credit) pair, numbering IDNO from 1.
// For example, {{100, 0}, {0, 40}} gives two sales-invoice rows with IDNO 1 and 2.
dbx::TDBXTable EkstreTablosu(const std::vector<QVariantList>& borcAlacak, FT bakiyeTipi = FT::Float)
{
    std::vector<QVariantList> satirlar;
    int no = 1;
    for (const QVariantList& ba : borcAlacak)
        satirlar.push_back({3, QStringLiteral("Satış Faturası"), no++, ba[0], ba[1], 123.0, QStringLiteral("X")});
    // bakiyeTipi lets tamSayiBakiyeIkiYoldaAyni make BAKIYE a whole-number column; the other
    // columns keep fixed types.
    return Tablo({{"CARINO", FT::Integer}, {"TURADI", FT::String}, {"IDNO", FT::Integer}, {"BORC", FT::Float},
                  {"ALACAK", FT::Float}, {"BAKIYE", bakiyeTipi}, {"D", FT::String}},
                 satirlar);
}

QString Tutar(double v)
{
    // The same display pattern the datasets' money fields carry. Under the Turkish default locale
    // set in initTestCase, 1000.0 is expected as "1.000,00", so footer and label texts can be
    // compared as strings.
    return FormatFloat(QStringLiteral("#,###,##0.00"), v);
}

}  // namespace

// Drives one TForm1 per test against one server shared by the whole run. Modal dialogs never
// block: ModalGoster hands each one to Denetle and returns. Message boxes go to a recorder instead
// of the screen.
class TstOncekiEkstre : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once: the locale and the server outlive every test, so anything a test sets on the
    // server must be undone in cleanup.
    void initTestCase();
    void cleanupTestCase();
    // Runs before each test: fresh recorders, a fresh window on the server's port, and no modal
    // hook left from an earlier test.
    void init();
    void cleanup();

    // previous orders
    void oncekiKolonlari();
    void oncekiYuklenir();
    void oncekiBosListe();
    void oncekiHatasi();
    void oncekiIkinciGosterimBekler();
    // Each _data slot fills the rows that its namesake slot reads with QFETCH, one run per row.
    void tutmayanSatirSayisi_data();
    void tutmayanSatirSayisi();
    void siparisiInceleSatirYok();
    void siparisAyrintisi();
    void siparisBakiyeleriniz();
    void siparisAyrintisiSunucuHatasi();
    void siparisAyrintisiBaglantiYok();
    void siparisToplamlari_data();
    void siparisToplamlari();
    void saticiNotu_data();
    void saticiNotu();
    void uzunMesajlar();
    void kolonAyarla();

    // statement
    void ekstreKolonlari();
    void bakiye_data();
    void bakiye();
    void hareketTuru_data();
    void hareketTuru();
    void ekstreYuklenir();
    void bosEkstre();
    void ekstreHatasi();
    void ekstreIkinciGosterimBekler();
    void ekstreBorcAlaniYok();
    void tamSayiBakiyeIkiYoldaAyni();
    void hareketInceleSatirYok();
    void faturaAcilir();
    void faturaBosAltVeSatirsiz();
    void faturaIlkSatir();
    void faturaAltiYuklenmedi();
    void tahsilatPdfDugmesi_data();
    void tahsilatPdfDugmesi();
    void tahsilatBaglantiYok();
    void pdfAl();
    void pdfAlOlmaz_data();
    void pdfAlOlmaz();
    void pdfYazilamaz();
    void pdfAcilamaz();

    // movements
    void siparisHareketleriTipler_data();
    void siparisHareketleriTipler();
    void tumSiparislerVeStoktanSiparisler();
    void odaksizStokMenuleri();
    void stokHareketleri();
    void siparisHareketleriHatasi();

    // keys that cannot be read, tables without columns
    void bozukAnahtarBelgeAcmaz_data();
    void bozukAnahtarBelgeAcmaz();
    void kolonsuzTabloReddedilir_data();
    void kolonsuzTabloReddedilir();

    // the dialogs' Excel export
    void excelKaydet_data();
    void excelKaydet();

    // the look of the dialogs' grids
    void izgaraGorunumu_data();
    void izgaraGorunumu();

private:
    // Makes t the active page and waits for its load to finish.
    void SekmeGoster(TTabSheet* t);
    // Blocks until no background task is left and both list grids are enabled and not updating,
    // failing after 20 seconds.
    void Bekle();
    // Focuses the row that shows the record whose alan equals deger; returns its view row, or -1
    // when no record matches.
    int SatirOdakla(DataGrid* g, TClientDataSet* ds, const QString& alan, const QVariant& deger);
    template <class T>
    T* Diyalog() const
    {
        for (QDialog* d : Acilanlar)
            if (auto* t = qobject_cast<T*>(d)) return t;
        return nullptr;
    }
    // Created in initTestCase and deleted in cleanupTestCase, so its database seed, canned answers
    // and faults are seen by every test that follows.
    TStandinSunucu* Srv = nullptr;
    // The server's control side: the calls it received, canned answers, faults, and held calls.
    standin::TStandinServer& S() { return Srv->S->Server(); }
    // The window under test; a new one for each test and deleted in cleanup.
    TForm1* F = nullptr;
    // Records each message box in place of showing it; the tests read its Count, Texts and
    // Entries, and Clear it between steps.
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
    // Records the files handed over to be opened (Acilan); setting Acilir to false makes that
    // opening fail, as pdfAcilamaz does.
    std::unique_ptr<SurecGozlem> Surec;
    // Dialogs shown modally during a test (pointers valid only inside Denetle).
    std::vector<QDialog*> Acilanlar;
    // Counts every modal showing in the test, so 0 proves that a road opened no dialog.
    int AcilanSayisi = 0;
    // Runs on each dialog during its showing; checks go here because the dialog can be freed once
    // the showing returns, as siparisAyrintisi's QPointer proves.
    std::function<void(QDialog*)> Denetle;
};

void TstOncekiEkstre::initTestCase()
{
    // With zero pause, the port-1 tests fail at once instead of waiting between attempts.
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    // The expected texts such as "150,00" and "12.345,60" assume a dot for thousands and a comma
    // for decimals.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // One server for all tests, started once.
    Srv = new TStandinSunucu();
}

void TstOncekiEkstre::cleanupTestCase()
{
    delete Srv;
}

void TstOncekiEkstre::init()
{
    // A new recorder for each test, so Count starts at 0.
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    Surec = std::make_unique<SurecGozlem>();
    // The window talks to the server on the port it listens on.
    F = BayiPenceresi(Srv->S->Port());
    F->sbilgi->SetSirano(7);
    Acilanlar.clear();
    AcilanSayisi = 0;
    Denetle = nullptr;
    // Replaces the real modal loop: the dialog is pushed, inspected by Denetle, popped, and the
    // showing reports Rejected, so every dialog acts as if the user cancelled it.
    F->ModalGoster = [this](QDialog* d) {
        ++AcilanSayisi;
        Acilanlar.push_back(d);
        if (Denetle) Denetle(d);
        // Popped after Denetle, so Acilanlar holds only dialogs whose showing is still running; a
        // showing nested in another pushes on top of it.
        Acilanlar.pop_back();
        return int(QDialog::Rejected);
    };
    // A fixed size, so grid widths and layouts are the same in every test; the window is shown and
    // exposed so that grids lay out and can paint for grab.
    F->resize(1350, 700);
    F->show();
    QVERIFY(QTest::qWaitForWindowExposed(F));
    // Forgets the calls the window made while it started, so CallCount and CallsOf count only what
    // the test triggers.
    S().ClearCalls();
}

void TstOncekiEkstre::cleanup()
{
    S().ReleaseHeld();  // a check that failed may have left a call held
    // Waits for the loads started by the test before the window is deleted.
    Bekle();
    delete F;
    F = nullptr;
    // The recorders go after the window, so any box raised while the window closes still has a
    // recorder.
    Surec.reset();
    Kutular.reset();
    // Srv is shared by all tests, so every method a test may can or fault is cleared here; a
    // method missing from this list would keep its answer in later tests.
    for (const char* m : {"OncekiSiparisler", "SiparisAyrintisi2", "SiparisAytintisiDip", "CariEkstreVer", "FaturaGetir",
                          "FaturaAltGetir", "Tahsilat", "SanalposSiranoVer", "SAnalPosPdfVer", "TumSiparislerVer",
                          "StokHareketVer", "GetPlatformName", "YenilerVer2", "KampanyaliVer2"}) {
        S().ClearCanned(m);
        S().ClearFault(m);
    }
}

void TstOncekiEkstre::Bekle()
{
    // A grid is disabled while its load runs, as oncekiIkinciGosterimBekler checks, so enabled and
    // not updating means the load has completed and been applied.
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && F->cxGrid3->isEnabled() && F->cxGrid5->isEnabled()
                                 && !F->cxGrid3->Updating() && !F->cxGrid5->Updating(),
                             20000);
}

void TstOncekiEkstre::SekmeGoster(TTabSheet* t)
{
    // Switches to the stock list first, so activating t is a change of page even when t is already
    // active; each call thus starts a new load, which tests use to reload a tab.
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(t);
    Bekle();
}

int TstOncekiEkstre::SatirOdakla(DataGrid* g, TClientDataSet* ds, const QString& alan, const QVariant& deger)
{
    // No match leaves the focused row as it was.
    if (!ds->Locate(alan, deger)) return -1;
    // RecNo counts from 1 and ViewRowOfRecord takes a record index from 0; the view row can differ
    // from the record's place when the view is sorted.
    const int satir = g->ViewRowOfRecord(ds->RecNo() - 1);
    g->SetFocusedRowIndex(satir);
    return satir;
}

// ---- previous orders ----------------------------------------------------------------------------

void TstOncekiEkstre::oncekiKolonlari()
{
    // field|caption (empty: the field name)|shown|offered|width
    const char* const beklenen[] = {
        "CARINO||0|0|84", "IDNO|Sipariş No|1|1|74", "TARIH|Tarih|1|1|84", "KUR|Kur|0|0|44", "KURTL|Kur TL|0|0|84",
        "VERENIDNO||0|0|84", "KARGO|Kargo Türü|1|1|177", "TESLIM|Teslim|1|1|191", "VEREN|Veren|1|1|220",
        "CARIKOD|Cari Kod|0|1|204", "CARIADI|Cari Adı|0|1|404", "VERGI|Vergi Tutarı|1|1|109",
        "NETTUTAR|Net Tutar|1|1|104", "TUTAR|Tutar|1|1|106", "DURUM|Durum|1|1|704", "KARGOADI|Kargo Adı|1|1|354",
        "VERENINNOTU|Verenin Notu|1|1|3588", "ALANNOTU|Alanın Notu|1|1|3588"};
    // A fresh, unshown TForm1, so these are the column definitions before any load changes widths.
    TForm1 f;
    QCOMPARE(f.cxGrid3->ColumnCount(), int(std::size(beklenen)));
    for (int i = 0; i < f.cxGrid3->ColumnCount(); ++i) {
        // An empty caption field stays empty, so "CARINO||0|0|84" means no caption, hidden, not
        // offered in the chooser, width 84.
        const QStringList b = QString::fromUtf8(beklenen[i]).split(QLatin1Char('|'));
        const TGridColumn* c = f.cxGrid3->Column(i);
        // Built in the same field|caption|shown|offered|width form as the expected strings, so a
        // mismatch shows which property differs.
        const QString olan = c->FieldName() + QLatin1Char('|') + (c->Def().Caption) + QLatin1Char('|')
                             + QString::number(int(c->Visible())) + QLatin1Char('|') + QString::number(int(c->Chooser()))
                             + QLatin1Char('|') + QString::number(c->Def().Width);
        QCOMPARE(olan, b.join(QLatin1Char('|')));
    }
    // Both note columns are memo columns, since notes can span lines.
    QCOMPARE(f.cxGrid3->ColumnByField(QStringLiteral("VERENINNOTU"))->Kind(), TColumnKind::Memo);
    QCOMPARE(f.cxGrid3->ColumnByField(QStringLiteral("ALANNOTU"))->Kind(), TColumnKind::Memo);
    const TGridOptions& o = f.cxGrid3->Options();
    // Read-only with incremental search, filter buttons, quick customization and sorting, and no
    // group-by box.
    QVERIFY(o.ReadOnly && o.IncSearch && o.FilterButtons && o.QuickCustomization && !o.GroupByBox && o.Sorting);
    QCOMPARE(o.RowHeight, 40);
    QCOMPARE(o.HeaderHeight, 40);
    QVERIFY(o.Footer);
    // The footer row exists, but the TUTAR column shows no total in it.
    QCOMPARE(f.cxGrid3->FooterText(QStringLiteral("TUTAR")), QString());
    // The menu: three items with a separator between each two.
    const QList<QAction*> ogeler = f.poponceki->actions();
    // Three items with a separator between each two make five actions.
    QCOMPARE(ogeler.size(), 5);
    QCOMPARE(ogeler[0], f.S1);
    QVERIFY(ogeler[1]->isSeparator());
    QCOMPARE(ogeler[2], f.SipariBakiyeleriniz1);
    QVERIFY(ogeler[3]->isSeparator());
    QCOMPARE(ogeler[4], f.T1);
    QCOMPARE(f.S1->text(), QStringLiteral("Siparişi İncele"));
    QCOMPARE(f.T1->text(), QStringLiteral("Tüm Siparişler"));
}

void TstOncekiEkstre::oncekiYuklenir()
{
    SekmeGoster(F->sonceki);
    // The expected count comes from the seeded database for account 3, the account the window asks
    // for.
    const int beklenen = Srv->S->Db().Read(
        [](standin::Session& s) { return int(s.Int(QStringLiteral("SELECT count(*) FROM SIPARIS WHERE CARINO = 3"))); });
    // Guards against an empty seed, which would let the count comparisons pass with nothing
    // loaded.
    QVERIFY(beklenen > 0);
    QCOMPARE(F->ONCEKILER->RecordCount(), beklenen);
    QCOMPARE(F->cxGrid3->DataSet(), F->ONCEKILER);
    // Every loaded record is in the view; nothing is filtered out.
    QCOMPARE(F->cxGrid3->RecordCountInView(), beklenen);
    QVERIFY(F->gifoncekiler->isHidden());
    // The list shows a footer row, and no total in it.
    QVERIFY(F->cxGrid3->FooterWidget()->isVisible());
    for (int i = 0; i < F->cxGrid3->ColumnCount(); ++i)
        QCOMPARE(F->cxGrid3->FooterText(F->cxGrid3->Column(i)->Name()), QString());
    // After a load the note columns are 200 wide, down from the 3588 their definitions give in
    // oncekiKolonlari.
    QCOMPARE(F->cxGrid3->ColumnByField(QStringLiteral("VERENINNOTU"))->Width(), 200);
    QCOMPARE(F->cxGrid3->ColumnByField(QStringLiteral("ALANNOTU"))->Width(), 200);
    QCOMPARE(F->ONCEKILER->FieldByName(QStringLiteral("TUTAR"))->DisplayFormat(), QStringLiteral("#,###,##0.00"));
    const auto cagrilar = S().CallsOf("OncekiSiparisler");
    QCOMPARE(int(cagrilar.size()), 1);
    // The first parameter is the account number, 3.
    QCOMPARE(cagrilar[0].Params[0].Value.toInt(), 3);
    QCOMPARE(Kutular->Count(), 0);
    QVERIFY(!F->bagc->Connected());  // the load works on a clone of its own
}

void TstOncekiEkstre::oncekiBosListe()
{
    // An answer with three columns and no rows: a valid, empty list.
    S().SetCanned("OncekiSiparisler", [](TCall& c) {
        c.ResultTable(Tablo({{"IDNO", FT::Integer}, {"VERENINNOTU", FT::String}, {"ALANNOTU", FT::String}}, {}));
    });
    SekmeGoster(F->sonceki);
    // An empty answer still opens the dataset, unlike a failed load (oncekiHatasi) or a table
    // without columns (kolonsuzTabloReddedilir).
    QVERIFY(F->ONCEKILER->Active());
    QCOMPARE(F->ONCEKILER->RecordCount(), 0);
    QCOMPARE(F->cxGrid3->ViewRowCount(), 0);
    // The note columns get their 200 width even when no row came.
    QCOMPARE(F->cxGrid3->ColumnByField(QStringLiteral("VERENINNOTU"))->Width(), 200);
    QCOMPARE(F->cxGrid3->ColumnByField(QStringLiteral("ALANNOTU"))->Width(), 200);
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::oncekiHatasi()
{
    // The first showing fails: an empty, enabled grid and the message.
    S().SetFault("OncekiSiparisler", {.kind = standin::TFault::Kind::Error});
    SekmeGoster(F->sonceki);
    QCOMPARE(Kutular->Texts(), QStringList{kBaglantiYok});
    QCOMPARE(Kutular->Entries()[0].Box.Title, QStringLiteral("Hata"));
    // No load has succeeded yet, so the dataset was never opened.
    QVERIFY(!F->ONCEKILER->Active());
    // A failure leaves the grid enabled and the busy picture hidden, the same as a success.
    QVERIFY(F->cxGrid3->isEnabled());
    QVERIFY(F->gifoncekiler->isHidden());
    QCOMPARE(F->cxGrid3->ViewRowCount(), 0);

    // A later failure keeps what the last load brought.
    S().ClearFault("OncekiSiparisler");
    SekmeGoster(F->sonceki);
    const int n = F->ONCEKILER->RecordCount();
    QVERIFY(n > 0);
    // A malformed answer counts as the same failure as a server error.
    S().SetFault("OncekiSiparisler", {.kind = standin::TFault::Kind::MalformedJson});
    // Clears the earlier boxes, so the check below sees only this failure's box.
    Kutular->Clear();
    SekmeGoster(F->sonceki);
    QCOMPARE(Kutular->Texts(), QStringList{kBaglantiYok});
    // The failed load leaves the dataset and the view with the rows of the last good load.
    QCOMPARE(F->ONCEKILER->RecordCount(), n);
    QCOMPARE(F->cxGrid3->RecordCountInView(), n);
}

void TstOncekiEkstre::oncekiIkinciGosterimBekler()
{
    // Holds the first OncekiSiparisler call until ReleaseHeld; Times = 1, so later calls are
    // answered at once.
    S().SetFault("OncekiSiparisler", {.kind = standin::TFault::Kind::Hold, .Times = 1});
    // SetActivePage is called directly, since SekmeGoster's Bekle would wait on the held call
    // until timing out.
    F->sPageControl1->SetActivePage(F->sonceki);
    // While the load is held, the grid is disabled and the busy picture shows.
    QVERIFY(!F->cxGrid3->isEnabled());
    QVERIFY(!F->gifoncekiler->isHidden());
    // Two more showings of the tab while the first load is still held.
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->sonceki);
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->sonceki);
    S().ReleaseHeld();
    // The waiting showings make one more load after the first, not one each.
    QTRY_COMPARE_WITH_TIMEOUT(S().CallCount("OncekiSiparisler"), 2, 20000);
    Bekle();
    // Checked again after Bekle, so a third call made late would still fail the test.
    QCOMPARE(S().CallCount("OncekiSiparisler"), 2);
    QVERIFY(F->gifoncekiler->isHidden());
    QCOMPARE(F->cxGrid3->DataSet(), F->ONCEKILER);
    QCOMPARE(F->cxGrid3->RecordCountInView(), F->ONCEKILER->RecordCount());
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::tutmayanSatirSayisi_data()
{
    QTest::addColumn<QByteArray>("govde");
    // An answer with an empty column list and a rowCount; each row appends the count and an empty
    // data array to close the JSON.
    const QByteArray kolonsuz = "{\"result\":[{\"columns\":[],\"rowCount\":";
    QTest::newRow("2^31-1 rows, no columns") << kolonsuz + "2147483647,\"data\":[]}]}";
    QTest::newRow("2^64-1 rows, no columns") << kolonsuz + "18446744073709551615,\"data\":[]}]}";
    QTest::newRow("2^62 rows, no columns") << kolonsuz + "4611686018427387904,\"data\":[]}]}";
}

// A table whose row count its answer cannot hold is a broken answer: the previous-orders
// list shows its message and the invoice the error's text, the window goes on as before
// and the next load shows the real rows. Such tables crashed the grid, threw from its
// footer on every paint or spun in the dataset's copy.
void TstOncekiEkstre::tutmayanSatirSayisi()
{
    QFETCH(QByteArray, govde);
    // A Body fault makes the server send this raw text as its answer.
    standin::TFault f{.kind = standin::TFault::Kind::Body};
    f.Body = std::make_shared<const std::string>(govde.toStdString());

    // The previous-orders list gets the broken table first; the invoice gets it below.
    S().SetFault("OncekiSiparisler", f);
    SekmeGoster(F->sonceki);
    QCOMPARE(Kutular->Texts(), QStringList{kBaglantiYok});
    QVERIFY(F->cxGrid3->isEnabled());
    QVERIFY(F->gifoncekiler->isHidden());
    QCOMPARE(F->cxGrid3->ViewRowCount(), 0);
    // grab paints the grid's header, rows and footer at once; the box count checked next proves
    // that painting raised no further error.
    F->cxGrid3->grab();  // header, rows and footer paint without an error
    QCOMPARE(Kutular->Count(), 1);
    S().ClearFault("OncekiSiparisler");
    // With the fault cleared, the next load fills the list with the real rows.
    SekmeGoster(F->sonceki);
    QVERIFY(F->ONCEKILER->RecordCount() > 0);
    QCOMPARE(F->cxGrid3->RecordCountInView(), F->ONCEKILER->RecordCount());
    F->cxGrid3->grab();
    QCOMPARE(Kutular->Count(), 1);

    Kutular->Clear();
    // The same body answers FaturaGetir; FaturaIncele runs inside gui::Guard, and exactly one box
    // is then expected, with "rowCount" in its text.
    S().SetFault("FaturaGetir", f);
    gui::Guard([this] { F->FaturaIncele(10001); });
    // The broken answer opens no dialog.
    QCOMPARE(AcilanSayisi, 0);
    QCOMPARE(Kutular->Count(), 1);
    QVERIFY2(Kutular->Texts()[0].contains(QStringLiteral("rowCount")), qPrintable(Kutular->Texts()[0]));
    QVERIFY(!F->bagc->Connected());
    S().ClearFault("FaturaGetir");
    Kutular->Clear();
    // -1 until the dialog is seen, so the check below shows that the invoice dialog really opened
    // with its lines.
    int satirlar = -1;
    Denetle = [&](QDialog* d) {
        if (auto* a = qobject_cast<Tayrinti_fatura*>(d)) satirlar = a->fatura->RecordCount();
    };
    gui::Guard([this] { F->FaturaIncele(10001); });
    QCOMPARE(AcilanSayisi, 1);
    QVERIFY(satirlar >= 0);
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::siparisiInceleSatirYok()
{
    // An answer with one column and no rows leaves no row to focus.
    S().SetCanned("OncekiSiparisler", [](TCall& c) { c.ResultTable(Tablo({{"IDNO", FT::Integer}}, {})); });
    SekmeGoster(F->sonceki);
    S().ClearCalls();
    // Both the menu item and the double click do nothing when no row is focused: no dialog, no
    // call, no box.
    F->S1->trigger();
    emit F->cxGridDBTableView2->DoubleClicked();
    QCOMPARE(AcilanSayisi, 0);
    QCOMPARE(int(S().Calls().size()), 0);
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::siparisAyrintisi()
{
    SekmeGoster(F->sonceki);
    // The order with the most lines and a seller's note.
    const auto satir = Srv->S->Db().Read([](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT P.IDNO, count(*) FROM SIPARIS P JOIN SIPARISSATIR L ON L.IDNO = P.IDNO "
                                     "WHERE P.CARINO = 3 GROUP BY P.IDNO ORDER BY count(*) DESC, P.IDNO LIMIT 1"))
            .at(0);
    });
    const int idno = satir[0].toInt();
    const int satirSayisi = satir[1].toInt();
    // A result of -1 means the order is not in the loaded list.
    QVERIFY(SatirOdakla(F->cxGridDBTableView2, F->ONCEKILER, QStringLiteral("IDNO"), idno) >= 0);
    // Only the calls made by opening the details are counted below.
    S().ClearCalls();
    // A QPointer turns null when the dialog is deleted, which the check after the showing relies
    // on.
    QPointer<Tayrinti_siparis> acilan;
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Tayrinti_siparis*>(d);
        QVERIFY(a);
        acilan = a;
        QCOMPARE(a->windowTitle(), QStringLiteral("Sipariş Ayrıntısı"));
        QCOMPARE(a->sepet->RecordCount(), satirSayisi);
        // The footer under VERILISTARIHI shows the number of lines, not a sum.
        QCOMPARE(a->cxGrid2->FooterText(QStringLiteral("VERILISTARIHI")), QString::number(satirSayisi));
        QVERIFY(!a->_sipdurun->text().isEmpty());
        QVERIFY(!a->_teslimcinsi->text().isEmpty());
        QCOMPARE(a->sepet->FieldByName(QStringLiteral("TUTAR"))->DisplayFormat(), QStringLiteral("#,###,##0.00"));
        QVERIFY(!a->geneltoplaml->text().isEmpty());
    };
    emit F->cxGridDBTableView2->DoubleClicked();
    QCOMPARE(AcilanSayisi, 1);
    QVERIFY(!acilan);  // freed after its modal showing
    const auto satirlar = S().CallsOf("SiparisAyrintisi2");
    QCOMPARE(int(satirlar.size()), 1);
    // The account number and the focused order's number are passed, in that order.
    QCOMPARE(satirlar[0].Params[0].Value.toInt(), 3);
    QCOMPARE(satirlar[0].Params[1].Value.toInt(), idno);
    const auto dip = S().CallsOf("SiparisAytintisiDip");
    QCOMPARE(int(dip.size()), 1);
    QCOMPARE(dip[0].Params[0].Value.toInt(), 0);  // the order's number alone identifies it
    QCOMPARE(dip[0].Params[1].Value.toInt(), idno);
    QVERIFY(!F->bagc->Connected());
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::siparisBakiyeleriniz()
{
    QString acilan;
    // Only the class name is kept, since the dialog can be gone once the showing returns.
    Denetle = [&](QDialog* d) { acilan = QString::fromLatin1(d->metaObject()->className()); };
    F->SipariBakiyeleriniz1->trigger();
    QCOMPARE(AcilanSayisi, 1);
    QCOMPARE(acilan, QStringLiteral("Tbakiyesiparisler"));
    // The balances dialog asks BakiyelerVer2 with account 3; no tab needs to be shown first.
    QCOMPARE(S().CallsOf("BakiyelerVer2")[0].Params[0].Value.toInt(), 3);
}

void TstOncekiEkstre::siparisAyrintisiSunucuHatasi()
{
    SekmeGoster(F->sonceki);
    QVERIFY(F->ONCEKILER->RecordCount() > 0);
    // Focuses the first row, so the menu item has an order to open.
    F->cxGridDBTableView2->SetFocusedRowIndex(0);
    // The server refuses the lines with its own text, which must reach the box unchanged.
    S().SetFault("SiparisAyrintisi2", {.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Sipariş kilitli")});
    F->S1->trigger();
    QCOMPARE(AcilanSayisi, 0);
    QCOMPARE(Kutular->Count(), 1);
    QVERIFY(Kutular->Texts()[0].contains(QStringLiteral("Sipariş kilitli")));
    // The connection used for the details is closed again after the error.
    QVERIFY(!F->bagc->Connected());
}

void TstOncekiEkstre::siparisAyrintisiBaglantiYok()
{
    SekmeGoster(F->sonceki);
    F->cxGridDBTableView2->SetFocusedRowIndex(0);
    // Neither the lines nor the footer can be fetched: each reports the connection once;
    // the totals then fail on the never-opened lines and the dialog is not shown.
    F->bagc->Params()[QStringLiteral("Port")] = QStringLiteral("1");
    F->S1->trigger();
    QCOMPARE(AcilanSayisi, 0);
    const QStringList metinler = Kutular->Texts();
    // Exactly two connection messages: one for the lines, one for the footer.
    QCOMPARE(metinler.count(kBaglantiYok), 2);
    QVERIFY(metinler.last() != kBaglantiYok);  // the default error display: the closed dataset
}

void TstOncekiEkstre::siparisToplamlari_data()
{
    // Each row's KDV is 20 (set in siparisToplamlari), so VAT is a fifth of the net total.
    QTest::addColumn<QVariantList>("tutarlar");
    QTest::addColumn<QVariantList>("indirimler");
    QTest::addColumn<QStringList>("etiketler");  // toplam, indirim, ara toplam, vergi, genel toplam
    // 100 + 50 = 150 total, 10 + 10 = 20 discount, 130 net, 130 × 0.2 = 26 VAT, 156 grand total.
    QTest::newRow("iki satır") << QVariantList{100.0, 50.0} << QVariantList{10.0, 10.0}
                               << QStringList{"150,00", "20,00", "130,00", "26,00", "156,00"};
    // 40 - 40 leaves a net of 0, so no VAT is due; the grand total is expected as "00,00", with
    // two digits before the comma.
    QTest::newRow("net sıfır") << QVariantList{40.0} << QVariantList{40.0}
                               << QStringList{"40,00", "40,00", "0,00", "0,00", "00,00"};
    // 5.5 with no discount gives 1.10 VAT and a grand total of 6.60, expected as "06,60".
    QTest::newRow("10 altı") << QVariantList{5.5} << QVariantList{0.0} << QStringList{"5,50", "0,00", "5,50", "1,10", "06,60"};
    // Rounded after every row: three rows of 0,004 add up to 0,00, not 0,01.
    QTest::newRow("her satırda yuvarlama") << QVariantList{0.004, 0.004, 0.004} << QVariantList{0.0, 0.0, 0.0}
                                           << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
    // A null amount or discount counts as 0: total 30, discount 5, net 25, VAT 5, grand total 30.
    QTest::newRow("boş tutar") << QVariantList{QVariant(), 30.0} << QVariantList{5.0, QVariant()}
                               << QStringList{"30,00", "5,00", "25,00", "5,00", "30,00"};
    // No rows: every label shows zero.
    QTest::newRow("satırsız") << QVariantList{} << QVariantList{} << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
    // 12345.6 × 0.2 = 2469.12 VAT and 14814.72 grand total, with dots for thousands.
    QTest::newRow("binler") << QVariantList{12345.6} << QVariantList{0.0}
                            << QStringList{"12.345,60", "0,00", "12.345,60", "2.469,12", "14.814,72"};
}

void TstOncekiEkstre::siparisToplamlari()
{
    QFETCH(QVariantList, tutarlar);
    QFETCH(QVariantList, indirimler);
    QFETCH(QStringList, etiketler);
    std::vector<QVariantList> satirlar;
    // Each row is (amount, discount, 20), the KDV rate the expected labels assume.
    for (int i = 0; i < tutarlar.size(); ++i) satirlar.push_back({tutarlar[i], indirimler[i], 20.0});
    // The dialog is built directly, never shown, and SepetHesapla fills its labels from sepet.
    Tayrinti_siparis d(F);
    d.sepet->SetTable(Tablo({{"TUTAR", FT::Float}, {"INDIRIMTUTAR", FT::Float}, {"KDV", FT::Float}}, satirlar));
    d.SepetHesapla();
    QCOMPARE((QStringList{d.aratoplaml->text(), d.indiriml->text(), d.nettutarl->text(), d.vergil->text(),
                          d.geneltoplaml->text()}),
             etiketler);
    // The computation leaves the dataset's controls enabled again after walking the rows.
    QVERIFY(!d.sepet->ControlsDisabled());
}

void TstOncekiEkstre::saticiNotu_data()
{
    QTest::addColumn<QString>("not_");
    QTest::addColumn<QString>("bizim");
    const QString alan = QStringLiteral("Yarın sevk edilecek.");
    // A note that is null or only white space (spaces, tab, CR, LF) adds nothing to our message.
    QTest::newRow("boş") << QString() << alan;
    QTest::newRow("yalnız boşluk") << QStringLiteral("    ") << alan;
    QTest::newRow("kontrol karakterleri") << QStringLiteral(" \t\r\n ") << alan;
    // Any other note is appended after a dashed line and a "Satıcı Notu:" heading, exactly as it
    // came, with no trimming.
    QTest::newRow("not") << QStringLiteral("Ek iskonto.")
                         << alan + QStringLiteral("\n----------------------\nSatıcı Notu:\nEk iskonto.");
    QTest::newRow("kırpılmadan eklenir") << QStringLiteral("  Ek iskonto. ")
                                         << alan + QStringLiteral("\n----------------------\nSatıcı Notu:\n  Ek iskonto. ");
}

void TstOncekiEkstre::saticiNotu()
{
    QFETCH(QString, not_);
    QFETCH(QString, bizim);
    Tayrinti_siparis d(F);
    // An empty basket with the amount columns, so SepetHesapla has the fields it totals.
    d.sepet->SetTable(Tablo({{"TUTAR", FT::Float}, {"INDIRIMTUTAR", FT::Float}}, {}));
    // Every footer field is set, so each label can be checked against its own value.
    d.asagi->SetDurumu(QStringLiteral("Hazırlandı"));
    d.asagi->SetTeslimCinsi(QStringLiteral("Adrese Teslim"));
    d.asagi->SetKargoCinsi(QStringLiteral("Ambar"));
    d.asagi->SetKargo(QStringLiteral("Öztaş Ambarı"));
    d.asagi->SetVeren(QStringLiteral("BAYI"));
    d.asagi->SetSizinMesaj(QStringLiteral("Acil lazım."));
    d.asagi->SetBizimMesaj(QStringLiteral("Yarın sevk edilecek."));
    d.asagi->SetSaticiNotu(not_);
    d.SepetHesapla();
    QCOMPARE(d._bizim->toPlainText(), bizim);
    QCOMPARE(d._sizin->toPlainText(), QStringLiteral("Acil lazım."));
    QCOMPARE((QStringList{d._sipdurun->text(), d._teslimcinsi->text(), d._kargocinsi->text(), d._kargo->text(),
                          d._veren->text()}),
             (QStringList{"Hazırlandı", "Adrese Teslim", "Ambar", "Öztaş Ambarı", "BAYI"}));
    // The dialog is placed at x 50.
    QCOMPARE(d.x(), 50);
}

void TstOncekiEkstre::uzunMesajlar()
{
    // Messages of megabytes: the memos lay out their beginnings, the cut marked.
    const QString uzun = QStringLiteral("Acil lazım. ").repeated(500000);
    Tayrinti_siparis d(F);
    d.sepet->SetTable(Tablo({{"TUTAR", FT::Float}, {"INDIRIMTUTAR", FT::Float}}, {}));
    d.asagi->SetSizinMesaj(uzun);
    d.asagi->SetBizimMesaj(uzun);
    d.asagi->SetSaticiNotu(uzun);
    d.SepetHesapla();
    // At most kShownChars characters plus one for the ellipsis that marks the cut.
    QVERIFY(d._sizin->toPlainText().size() <= kShownChars + 1);
    QVERIFY(d._sizin->toPlainText().endsWith(QStringLiteral("…")));
    // This memo holds our message and the seller's note with its separator, each cut, so its bound
    // is looser than the other memo's.
    QVERIFY(d._bizim->toPlainText().size() <= 3 * kShownChars);
    QVERIFY(d._bizim->toPlainText().contains(QStringLiteral("Satıcı Notu:")));
}

void TstOncekiEkstre::kolonAyarla()
{
    Tayrinti_siparis d(F);
    int toplam = 0;
    // The visible columns' weights, kept in Tag, add up to 22.
    for (TGridColumn* c : d.cxGrid2->VisibleColumns()) toplam += c->Tag();
    QCOMPARE(toplam, 22);
    d.cxGrid2->resize(690, 300);
    // The resize handler is called directly after the grid is resized, so the widths follow the
    // new size at once.
    d.cxGrid2Resize();
    // The widths 90, 60 and 30 are in the ratio 3 : 2 : 1.
    QCOMPARE(d.cxGrid2->ColumnByField(QStringLiteral("STOKADI"))->Width(), 90);
    QCOMPARE(d.cxGrid2->ColumnByField(QStringLiteral("BARKOD"))->Width(), 60);
    QCOMPARE(d.cxGrid2->ColumnByField(QStringLiteral("KALAN"))->Width(), 30);
    // A column of weight 0 that the user shows gets the width 0.
    d.cxGrid2->ColumnByField(QStringLiteral("SIPARISNO"))->SetVisible(true);
    d.cxGrid2->resize(700, 300);
    d.cxGrid2Resize();
    QCOMPARE(d.cxGrid2->ColumnByField(QStringLiteral("SIPARISNO"))->Width(), 0);
    // Showing a weightless column leaves STOKADI at 90 although the grid grew by 10.
    QCOMPARE(d.cxGrid2->ColumnByField(QStringLiteral("STOKADI"))->Width(), 3 * 30);
    // Only weightless columns visible: the widths stay.
    for (TGridColumn* c : d.cxGrid2->VisibleColumns())
        if (c->Tag() != 0) c->SetVisible(false);
    d.cxGrid2->ColumnByField(QStringLiteral("SIPARISNO"))->SetWidth(55);
    d.cxGrid2->resize(900, 300);
    d.cxGrid2Resize();
    // With no weight to share out, the resize leaves the width the column was given.
    QCOMPARE(d.cxGrid2->ColumnByField(QStringLiteral("SIPARISNO"))->Width(), 55);
}

// ---- statement ---------------------------------------------------------------------------------

void TstOncekiEkstre::ekstreKolonlari()
{
    // field|caption|shown|offered|width|alignment (l, r, c)
    const char* const beklenen[] = {
        "CARINO||0|0|84|l", "TARIH|Tarih|1|1|84|l", "TURADI|Tür Adı|1|1|244|l", "EVRAK|Evrak No|1|1|180|l",
        "BORC|Borç|1|1|130|r", "ALACAK|Alacak|1|1|130|r", "KUR|Kur|1|1|57|l", "BAKIYE|Bakiye|1|1|130|r",
        "D||1|1|51|c", "IDNO||0|0|84|l", "ACIKLAMA|Açıklama|1|1|404|l"};
    // A fresh, unshown TForm1, so these are the statement grid's column definitions as built.
    TForm1 f;
    QCOMPARE(f.cxGrid5->ColumnCount(), int(std::size(beklenen)));
    for (int i = 0; i < f.cxGrid5->ColumnCount(); ++i) {
        const TGridColumn* c = f.cxGrid5->Column(i);
        // Only the horizontal part of the alignment is compared; money columns are right-aligned
        // and D is centred.
        const Qt::Alignment h = c->Def().Alignment & Qt::AlignHorizontal_Mask;
        const QString hiza = h == Qt::AlignRight ? QStringLiteral("r") : h == Qt::AlignHCenter ? QStringLiteral("c") : QStringLiteral("l");
        const QString olan = c->FieldName() + QLatin1Char('|') + c->Def().Caption + QLatin1Char('|')
                             + QString::number(int(c->Visible())) + QLatin1Char('|') + QString::number(int(c->Chooser()))
                             + QLatin1Char('|') + QString::number(c->Def().Width) + QLatin1Char('|') + hiza;
        QCOMPARE(olan, QString::fromUtf8(beklenen[i]));
        // Every statement column is a plain label column.
        QCOMPARE(c->Kind(), TColumnKind::Label);
    }
    // Sorting is off for the statement grid, while the previous-orders grid allows it.
    QVERIFY(!f.cxGrid5->Options().Sorting);
    QVERIFY(f.cxGrid5->Options().Footer);
    // The statement menu holds only the movement item.
    QCOMPARE(f.popekstre->actions().size(), 1);
    QCOMPARE(f.H1->text(), QStringLiteral("Hareket İncele"));
}

void TstOncekiEkstre::bakiye_data()
{
    QTest::addColumn<QVariantList>("borc");
    QTest::addColumn<QVariantList>("alacak");
    QTest::addColumn<QVariantList>("bakiye");
    QTest::addColumn<QString>("isaret");
    // The balance runs as previous + debt - credit: 100, 60, 0, -10. The mark is B above 0, A
    // below 0, and a space at exactly 0, giving "BB A".
    QTest::newRow("dört satır") << QVariantList{100.0, 0.0, 0.0, 10.0} << QVariantList{0.0, 40.0, 60.0, 20.0}
                                << QVariantList{100.0, 60.0, 0.0, -10.0} << QStringLiteral("BB A");
    // Not rounded: 0,1 + 0,2 - 0,3 is not exactly 0 and keeps its mark.
    QTest::newRow("küçük artı") << QVariantList{0.1, 0.2, 0.0} << QVariantList{0.0, 0.0, 0.3}
                                << QVariantList{0.1, 0.1 + 0.2, 0.1 + 0.2 - 0.3} << QStringLiteral("BBB");
    // The mirror case: the sums fall below zero and the last one is a tiny negative, not exactly
    // 0, so every mark is A.
    QTest::newRow("küçük eksi") << QVariantList{0.0, 0.0, 0.3} << QVariantList{0.1, 0.2, 0.0}
                                << QVariantList{-0.1, -0.1 - 0.2, -0.1 - 0.2 + 0.3} << QStringLiteral("AAA");
    // Nulls count as 0: -20, then -20 + 50 = 30, then 30 again, giving "ABB".
    QTest::newRow("boş tutarlar sıfır") << QVariantList{QVariant(), 50.0, QVariant()} << QVariantList{20.0, QVariant(), QVariant()}
                                        << QVariantList{-20.0, 30.0, 30.0} << QStringLiteral("ABB");
    // No rows: no balances and an empty mark string.
    QTest::newRow("satırsız") << QVariantList{} << QVariantList{} << QVariantList{} << QString();
}

void TstOncekiEkstre::bakiye()
{
    QFETCH(QVariantList, borc);
    QFETCH(QVariantList, alacak);
    QFETCH(QVariantList, bakiye);
    QFETCH(QString, isaret);
    std::vector<QVariantList> satirlar;
    // Each row is a (debt, credit) pair for EkstreTablosu.
    for (int i = 0; i < borc.size(); ++i) satirlar.push_back({borc[i], alacak[i]});
    const dbx::TDBXTable tablo = EkstreTablosu(satirlar);
    F->EKSTRE->SetTable(tablo);
    // The cursor is left on the last row, so the check below proves the computation moves back to
    // the first.
    F->EKSTRE->Last();
    F->EkstreBakiyeHesapla();
    // RecNo is 1 on the first row, and 0 when there is no row.
    QCOMPARE(F->EKSTRE->RecNo(), borc.isEmpty() ? 0 : 1);  // back on the first row
    QVERIFY(!F->EKSTRE->ControlsDisabled());
    QString d;
    int i = 0;
    for (F->EKSTRE->First(); !F->EKSTRE->Eof(); F->EKSTRE->Next(), ++i) {
        // An exact comparison holds because the test sums the same doubles in the same order as
        // the rule.
        QCOMPARE(F->EKSTRE->FieldByName(QStringLiteral("BAKIYE"))->AsFloat(), bakiye[i].toDouble());
        d += F->EKSTRE->FieldByName(QStringLiteral("D"))->AsString();
    }
    QCOMPARE(d, isaret);
    // The same rule over a bare table.
    dbx::TDBXTable t = tablo;
    // The static rule over a plain table must give the same balances and marks as the dataset
    // path.
    TForm1::BakiyeHesapla(t);
    for (qsizetype r = 0; r < t.RowCount(); ++r) {
        QCOMPARE(t.AsFloat(r, t.IndexOf(QStringLiteral("BAKIYE"))), bakiye[int(r)].toDouble());
        // D holds one character per row, the matching character of isaret.
        QCOMPARE(t.AsString(r, t.IndexOf(QStringLiteral("D"))), isaret.mid(r, 1));
    }
}

void TstOncekiEkstre::hareketTuru_data()
{
    QTest::addColumn<QString>("tur");
    QTest::addColumn<int>("sonuc");
    // Any type that contains "Fatura", at any place and with that case, gives 2.
    QTest::newRow("satış faturası") << QStringLiteral("Satış Faturası") << 2;
    QTest::newRow("alış faturası") << QStringLiteral("Alış Faturası") << 2;
    QTest::newRow("iade faturası") << QStringLiteral("Satış İade Faturası") << 2;
    QTest::newRow("ortada") << QStringLiteral("E-Fatura Düzeltme") << 2;
    // Only the exact texts "Tahsilat" and "Tediye" give 1.
    QTest::newRow("tahsilat") << QStringLiteral("Tahsilat") << 1;
    QTest::newRow("tediye") << QStringLiteral("Tediye") << 1;
    // Case and surrounding spaces count: a lower-case or padded type is not matched and gives 0,
    // as do unknown types and the empty string.
    QTest::newRow("küçük harf tahsilat") << QStringLiteral("tahsilat") << 0;
    QTest::newRow("büyük harf tediye") << QStringLiteral("TEDIYE") << 0;
    QTest::newRow("sonda boşluk") << QStringLiteral("Tahsilat ") << 0;
    QTest::newRow("başta boşluk") << QStringLiteral(" Tediye") << 0;
    QTest::newRow("küçük harf fatura") << QStringLiteral("satış faturası") << 0;
    QTest::newRow("devir") << QStringLiteral("Devir") << 0;
    QTest::newRow("virman") << QStringLiteral("Virman") << 0;
    QTest::newRow("boş") << QString() << 0;
}

void TstOncekiEkstre::hareketTuru()
{
    QFETCH(QString, tur);
    QFETCH(int, sonuc);
    QCOMPARE(TForm1::HareketTuruBul(tur), sonuc);
}

void TstOncekiEkstre::ekstreYuklenir()
{
    SekmeGoster(F->sccariekstre);
    // The same statement read directly through a client, to compare against what the window shows.
    const std::unique_ptr<TDBXReader> okuyucu(TIstemci(*Srv)->CariEkstreVer(3));
    const dbx::TDBXTable sunucu = okuyucu->Table();
    // More than three rows, so a running balance over several rows is tested.
    QVERIFY(sunucu.RowCount() > 3);
    QCOMPARE(F->EKSTRE->RecordCount(), int(sunucu.RowCount()));
    QCOMPARE(F->cxGrid5->DataSet(), F->EKSTRE);
    // After the load the cursor is on the first row.
    QCOMPARE(F->EKSTRE->RecNo(), 1);
    // The balance and mark the client works out, row by row in the server's order.
    double b = 0, borc = 0, alacak = 0;
    const int kb = sunucu.IndexOf(QStringLiteral("BORC")), ka = sunucu.IndexOf(QStringLiteral("ALACAK"));
    for (qsizetype r = 0; r < sunucu.RowCount(); ++r) {
        b += sunucu.AsFloat(r, kb) - sunucu.AsFloat(r, ka);
        borc += sunucu.AsFloat(r, kb);
        alacak += sunucu.AsFloat(r, ka);
        QCOMPARE(F->EKSTRE->Table().AsFloat(r, F->EKSTRE->Table().IndexOf(QStringLiteral("BAKIYE"))), b);
    }
    // The footer shows the debt and credit totals in the money format.
    QCOMPARE(F->cxGrid5->FooterText(QStringLiteral("BORC")), Tutar(borc));
    QCOMPARE(F->cxGrid5->FooterText(QStringLiteral("ALACAK")), Tutar(alacak));
    QCOMPARE(F->EKSTRE->FieldByName(QStringLiteral("BAKIYE"))->DisplayFormat(), QStringLiteral("#,###,##0.00"));
    QVERIFY(F->gifekstre->isHidden());
    // Asked for account 3.
    QCOMPARE(S().CallsOf("CariEkstreVer")[0].Params[0].Value.toInt(), 3);
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::bosEkstre()
{
    // A statement answer with all its columns and no rows.
    S().SetCanned("CariEkstreVer", [](TCall& c) { c.ResultTable(EkstreTablosu({})); });
    SekmeGoster(F->sccariekstre);
    QVERIFY(F->EKSTRE->Active());
    QCOMPARE(F->EKSTRE->RecordCount(), 0);
    QCOMPARE(F->cxGrid5->ViewRowCount(), 0);
    // With no rows, the footer shows empty texts, not "0,00".
    QCOMPARE(F->cxGrid5->FooterText(QStringLiteral("BORC")), QString());
    QCOMPARE(F->cxGrid5->FooterText(QStringLiteral("ALACAK")), QString());
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::ekstreHatasi()
{
    // The server drops its answer's body, so the load fails.
    S().SetFault("CariEkstreVer", {.kind = standin::TFault::Kind::DropBody});
    SekmeGoster(F->sccariekstre);
    QCOMPARE(Kutular->Texts(), QStringList{kBaglantiYok});
    QCOMPARE(Kutular->Entries()[0].Box.Title, QStringLiteral("Hata"));
    // No statement has loaded, so the dataset stays closed; the grid is enabled again.
    QVERIFY(!F->EKSTRE->Active());
    QVERIFY(F->cxGrid5->isEnabled());
    QVERIFY(F->gifekstre->isHidden());
}

void TstOncekiEkstre::ekstreIkinciGosterimBekler()
{
    // Holds the first statement call until ReleaseHeld.
    S().SetFault("CariEkstreVer", {.kind = standin::TFault::Kind::Hold, .Times = 1});
    F->sPageControl1->SetActivePage(F->sccariekstre);
    QVERIFY(!F->cxGrid5->isEnabled());
    QVERIFY(!F->gifekstre->isHidden());
    QCOMPARE(F->cxGrid5->DataSet(), nullptr);  // detached: its own columns, no rows of another list
    QCOMPARE(F->cxGrid5->ViewRowCount(), 0);
    // Three more showings while the first load is held still make only one more call.
    for (int i = 0; i < 3; ++i) {
        F->sPageControl1->SetActivePage(F->sstoklistesi);
        F->sPageControl1->SetActivePage(F->sccariekstre);
    }
    S().ReleaseHeld();
    // The held call and the single waiting load make two calls.
    QTRY_COMPARE_WITH_TIMEOUT(S().CallCount("CariEkstreVer"), 2, 20000);
    Bekle();
    QCOMPARE(S().CallCount("CariEkstreVer"), 2);
    QVERIFY(F->gifekstre->isHidden());
    QCOMPARE(F->cxGrid5->DataSet(), F->EKSTRE);
    QVERIFY(F->EKSTRE->RecordCount() > 0);
    QCOMPARE(F->cxGrid5->RecordCountInView(), F->EKSTRE->RecordCount());
    // After the waiting load the grid is back on EKSTRE, with its controls enabled.
    QVERIFY(!F->EKSTRE->ControlsDisabled());
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::ekstreBorcAlaniYok()
{
    // A statement the balance cannot be computed over: the grid is restored, the error shown.
    S().SetCanned("CariEkstreVer", [](TCall& c) {
        // No BORC column, so the balance rule fails on its first row.
        c.ResultTable(Tablo({{"TURADI", FT::String}, {"ALACAK", FT::Float}}, {{QStringLiteral("Tahsilat"), 5.0}}));
    });
    SekmeGoster(F->sccariekstre);
    QCOMPARE(Kutular->Count(), 1);
    // The box names the missing field.
    QVERIFY(Kutular->Texts()[0].contains(QStringLiteral("BORC")));
    QVERIFY(F->cxGrid5->isEnabled());
    QVERIFY(F->gifekstre->isHidden());
    // The failure reattaches the grid to EKSTRE and re-enables the dataset's controls.
    QCOMPARE(F->cxGrid5->DataSet(), F->EKSTRE);
    QVERIFY(!F->EKSTRE->ControlsDisabled());
}

void TstOncekiEkstre::tamSayiBakiyeIkiYoldaAyni()
{
    // A statement whose BAKIYE is a whole-number column: the balance is rounded to the
    // nearest whole (half to even) as the field takes it, and a load and the reload after a
    // failed load show the same figures.
    const dbx::TDBXTable tablo = EkstreTablosu({{2.5, 0.0}, {1.0, 0.0}, {7.1, 0.0}, {0.0, 21.2}}, FT::Integer);
    // The same canned table is returned on every call until the fault below is set.
    S().SetCanned("CariEkstreVer", [tablo](TCall& c) { c.ResultTable(tablo); });
    // Reads each row as balance text followed by its mark, from the first row to the last.
    const auto bakiyeler = [this] {
        QStringList l;
        for (F->EKSTRE->First(); !F->EKSTRE->Eof(); F->EKSTRE->Next())
            l << F->EKSTRE->FieldByName(QStringLiteral("BAKIYE"))->AsString() + F->EKSTRE->FieldByName(QStringLiteral("D"))->AsString();
        return l;
    };
    const QStringList beklenen{"2B", "4B", "11B", "-11A"};  // 2.5, 3.5, 10.6, -10.6
    SekmeGoster(F->sccariekstre);
    QCOMPARE(Kutular->Count(), 0);
    QCOMPARE(bakiyeler(), beklenen);

    // The next load fails, since the server drops the body.
    S().SetFault("CariEkstreVer", {.kind = standin::TFault::Kind::DropBody});
    SekmeGoster(F->sccariekstre);
    QCOMPARE(Kutular->Texts(), QStringList{kBaglantiYok});
    QCOMPARE(bakiyeler(), beklenen);
}

void TstOncekiEkstre::hareketInceleSatirYok()
{
    // An empty statement leaves no row for the menu item or the double click.
    S().SetCanned("CariEkstreVer", [](TCall& c) { c.ResultTable(EkstreTablosu({})); });
    SekmeGoster(F->sccariekstre);
    S().ClearCalls();
    F->H1->trigger();
    emit F->cxGridDBTableView4->DoubleClicked();
    QCOMPARE(AcilanSayisi, 0);
    // No row, no call: the server is not asked for anything.
    QCOMPARE(int(S().Calls().size()), 0);
}

void TstOncekiEkstre::faturaAcilir()
{
    SekmeGoster(F->sccariekstre);
    // Account 3's lowest-numbered invoice with its five totals, its document number and its line
    // count, read straight from the database.
    const auto fatura = Srv->S->Db().Read([](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT IDNO, TOPLAM, TOPLAMINDIRIM, MATRAH, KDVTUTAR, KDVDAHIL, EVRAKNO, "
                                     "(SELECT count(*) FROM FATURASATIR L WHERE L.FATURAIDNO = F.IDNO) "
                                     "FROM FATURA F WHERE CARINO = 3 ORDER BY IDNO LIMIT 1"))
            .at(0);
    });
    const int idno = fatura[0].toInt();
    // Finds the invoice's statement row by its document number.
    QVERIFY(F->EKSTRE->Locate(QStringLiteral("EVRAK"), fatura[6]));
    // RecNo counts from 1; the view row can differ from the record's place.
    F->cxGridDBTableView4->SetFocusedRowIndex(F->cxGrid5->ViewRowOfRecord(F->EKSTRE->RecNo() - 1));
    // The focused row's IDNO is the invoice's, so the menu item opens this invoice.
    QCOMPARE(F->cxGridDBTableView4->FocusedValue(QStringLiteral("IDNO")).toInt(), idno);
    S().ClearCalls();
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Tayrinti_fatura*>(d);
        QVERIFY(a);
        QCOMPARE(a->windowTitle(), QStringLiteral("Evrak Ayrıntısı"));
        QCOMPARE(a->fatura->RecordCount(), fatura[7].toInt());
        // The labels show, in order, TOPLAM, TOPLAMINDIRIM, MATRAH, KDVTUTAR and KDVDAHIL, each in
        // the money format.
        QCOMPARE((QStringList{a->aratoplaml->text(), a->indiriml->text(), a->nettutarl->text(), a->vergil->text(),
                              a->geneltoplaml->text()}),
                 (QStringList{Tutar(fatura[1].toDouble()), Tutar(fatura[2].toDouble()), Tutar(fatura[3].toDouble()),
                              Tutar(fatura[4].toDouble()), Tutar(fatura[5].toDouble())}));
        QCOMPARE(a->_evrakno->text(), fatura[6].toString());
        QVERIFY(a->_evrakcinsi->text().contains(QStringLiteral("Fatura")));
        QVERIFY(!a->_tarih->text().isEmpty());
        QCOMPARE(a->fatura->FieldByName(QStringLiteral("STOKHAR_TLTUTAR"))->DisplayFormat(), QStringLiteral("#,###,##0.00"));
        // The invoice dialog is placed at x 40, unlike the order dialog's 50.
        QCOMPARE(a->x(), 40);
    };
    F->H1->trigger();
    QCOMPARE(AcilanSayisi, 1);
    // The lines are asked with the account and the invoice number; the footer with the invoice
    // number alone.
    QCOMPARE(S().CallsOf("FaturaGetir")[0].Params[0].Value.toInt(), 3);
    QCOMPARE(S().CallsOf("FaturaGetir")[0].Params[1].Value.toInt(), idno);
    QCOMPARE(S().CallsOf("FaturaAltGetir")[0].Params[0].Value.toInt(), idno);
    QVERIFY(!F->bagc->Connected());
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::faturaBosAltVeSatirsiz()
{
    // Lines with every header column but no row.
    S().SetCanned("FaturaGetir", [](TCall& c) {
        c.ResultTable(Tablo({{"OEMNO", FT::String}, {"STOKHAR_HAREKETTARIHI", FT::DateTime}, {"STOKHAR_HAREKETTIPI2", FT::String},
                             {"SATICIADI", FT::String}, {"EVRAKNO", FT::String}, {"STOKHAR_VADE", FT::Integer}},
                            {}));
    });
    // A footer with every total column but no row.
    S().SetCanned("FaturaAltGetir", [](TCall& c) {
        c.ResultTable(Tablo({{"TOPLAM", FT::Float}, {"TOPLAMINDIRIM", FT::Float}, {"MATRAH", FT::Float}, {"KDVDAHIL", FT::Float},
                             {"KDVTUTAR", FT::Float}},
                            {}));
    });
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Tayrinti_fatura*>(d);
        QVERIFY(a);
        // With no footer row every total shows "0,00", and with no line the header labels stay
        // empty; the dialog still opens.
        for (QLabel* l : {a->aratoplaml, a->indiriml, a->nettutarl, a->vergil, a->geneltoplaml}) QCOMPARE(l->text(), QStringLiteral("0,00"));
        for (QLabel* l : {a->_tarih, a->_evrakcinsi, a->_saticiadi, a->_evrakno, a->_vadegun}) QCOMPARE(l->text(), QString());
    };
    // FaturaIncele takes the invoice number directly, so no statement row is needed.
    F->FaturaIncele(10001);
    QCOMPARE(AcilanSayisi, 1);
}

void TstOncekiEkstre::faturaIlkSatir()
{
    // Lines that differ in date, kind, seller, number and due days, and a footer of two
    // rows: the header and the totals are the first row's.
    const dbx::TDBXTable satirlar =
        Tablo({{"OEMNO", FT::String}, {"STOKHAR_HAREKETTARIHI", FT::DateTime}, {"STOKHAR_HAREKETTIPI2", FT::String},
               {"SATICIADI", FT::String}, {"EVRAKNO", FT::String}, {"STOKHAR_VADE", FT::Integer}},
              {{QStringLiteral("A1"), 46000.0, QStringLiteral("Satış Faturası"), QStringLiteral("AHMET"), QStringLiteral("F-1"), 30},
               {QStringLiteral("A2"), 46001.0, QStringLiteral("Satış İade Faturası"), QStringLiteral("MEHMET"), QStringLiteral("F-2"), 60},
               {QStringLiteral("A3"), 46002.0, QStringLiteral("Alış Faturası"), QStringLiteral("AYŞE"), QStringLiteral("F-3"), 90}});
    S().SetCanned("FaturaGetir", [satirlar](TCall& c) { c.ResultTable(satirlar); });
    S().SetCanned("FaturaAltGetir", [](TCall& c) {
        c.ResultTable(Tablo({{"TOPLAM", FT::Float}, {"TOPLAMINDIRIM", FT::Float}, {"MATRAH", FT::Float}, {"KDVDAHIL", FT::Float},
                             {"KDVTUTAR", FT::Float}},
                            {{1000.0, 100.0, 900.0, 1080.0, 180.0}, {2.0, 3.0, 4.0, 5.0, 6.0}}));
    });
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Tayrinti_fatura*>(d);
        QVERIFY(a);
        QCOMPARE((QStringList{a->_tarih->text(), a->_evrakcinsi->text(), a->_saticiadi->text(), a->_evrakno->text(),
                              a->_vadegun->text()}),
                 (QStringList{FieldDisplayText(satirlar, 0, 1, QString()), QStringLiteral("Satış Faturası"),
                              QStringLiteral("AHMET"), QStringLiteral("F-1"), QStringLiteral("30")}));
        // The labels' order differs from the columns': 1000 is TOPLAM, 100 the discount, 900
        // MATRAH, 180 KDVTUTAR as the tax and 1080 KDVDAHIL as the grand total.
        QCOMPARE((QStringList{a->aratoplaml->text(), a->indiriml->text(), a->nettutarl->text(), a->vergil->text(),
                              a->geneltoplaml->text()}),
                 (QStringList{"1.000,00", "100,00", "900,00", "180,00", "1.080,00"}));
        QCOMPARE(a->fatura->RecordCount(), 3);
    };
    F->FaturaIncele(10001);
    QCOMPARE(AcilanSayisi, 1);
}

void TstOncekiEkstre::faturaAltiYuklenmedi()
{
    // A footer without its fields: the default error display names the missing field and
    // the dialog is not shown.
    S().SetCanned("FaturaAltGetir", [](TCall& c) { c.ResultTable(Tablo({{"X", FT::Float}}, {{1.0}})); });
    gui::Guard([this] { F->FaturaIncele(10001); });
    QCOMPARE(AcilanSayisi, 0);
    QCOMPARE(Kutular->Count(), 1);
    // The box names the first total field it lacks.
    QVERIFY(Kutular->Texts()[0].contains(QStringLiteral("TOPLAM")));
    // A server error on the lines: the same road.
    Kutular->Clear();
    // The canned footer is removed, so this time only the lines' fault is in play.
    S().ClearCanned("FaturaAltGetir");
    S().SetFault("FaturaGetir", {.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Fatura yok")});
    gui::Guard([this] { F->FaturaIncele(10001); });
    QCOMPARE(AcilanSayisi, 0);
    QCOMPARE(Kutular->Count(), 1);
    QVERIFY(Kutular->Texts()[0].contains(QStringLiteral("Fatura yok")));
    // The window's connection is closed again after the failure.
    QVERIFY(!F->bagc->Connected());
}

void TstOncekiEkstre::tahsilatPdfDugmesi_data()
{
    QTest::addColumn<int>("sirano");
    QTest::addColumn<bool>("gorunur");
    // A positive number shows the receipt button; zero and a negative number hide it.
    QTest::newRow("dekontlu") << 7 << true;
    QTest::newRow("sıfır") << 0 << false;
    QTest::newRow("eksi") << -3 << false;
}

void TstOncekiEkstre::tahsilatPdfDugmesi()
{
    QFETCH(int, sirano);
    QFETCH(bool, gorunur);
    // The receipt number the server returns for this collection.
    S().SetCanned("SanalposSiranoVer", [sirano](TCall& c) { c.ResultInt(sirano); });
    // Account 3's lowest collection number.
    const int idno = Srv->S->Db().Read(
        [](standin::Session& s) { return int(s.Int(QStringLiteral("SELECT min(IDNO) FROM TAHSILAT WHERE CARINO = 3"))); });
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Tayrinti_tahsilat*>(d);
        QVERIFY(a);
        QCOMPARE(a->windowTitle(), QStringLiteral("Evrak Ayrıntı"));
        // isVisibleTo, because the dialog is never really shown and so is never visible itself.
        QCOMPARE(a->belgeyaz->isVisibleTo(a), gorunur);
        QCOMPARE(a->sirano, sirano);
        // The dialog uses the window's own connection.
        QCOMPARE(a->con, F->bagc.get());
        QCOMPARE(a->TAH->RecordCount(), 1);
        QCOMPARE(a->TAH->FieldByName(QStringLiteral("Tutar"))->DisplayFormat(), QStringLiteral("#,###,##0.00"));
    };
    F->TahsilatIncele(idno);
    QCOMPARE(AcilanSayisi, 1);
    QCOMPARE(S().CallsOf("Tahsilat")[0].Params[0].Value.toInt(), idno);
    // The receipt number is asked by the collection's number.
    QCOMPARE(S().CallsOf("SanalposSiranoVer")[0].Params[0].Value.toInt(), idno);
}

void TstOncekiEkstre::tahsilatBaglantiYok()
{
    // Every connection attempt fails.
    F->bagc->Params()[QStringLiteral("Port")] = QStringLiteral("1");
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Tayrinti_tahsilat*>(d);
        QVERIFY(a);
        // The dialog still opens, with no receipt button and no rows, after one connection box.
        QVERIFY(!a->belgeyaz->isVisibleTo(a));
        QCOMPARE(a->cxGrid2->ViewRowCount(), 0);
    };
    // Any collection number will do, since the connection fails before anything is read.
    F->TahsilatIncele(50001);
    QCOMPARE(AcilanSayisi, 1);
    QCOMPARE(Kutular->Texts().count(kBaglantiYok), 1);
}

void TstOncekiEkstre::pdfAl()
{
    const auto tahsilat = Srv->S->Db().Read([](standin::Session& s) {
        // Account 3's first collection that has a receipt number above 0.
        return s.Rows(QStringLiteral("SELECT IDNO, SANALPOSNO FROM TAHSILAT WHERE CARINO = 3 AND SANALPOSNO > 0 LIMIT 1")).at(0);
    });
    const int sirano = tahsilat[1].toInt();
    // The receipt is saved as sanalposodeme<number>.pdf in the documents folder.
    const QString yol = QDir(BelgelerKlasoruAl()).filePath(QStringLiteral("sanalposodeme%1.pdf").arg(sirano));
    // Removed first, so finding the file afterwards proves the click wrote it.
    QFile::remove(yol);
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Tayrinti_tahsilat*>(d);
        QVERIFY(a && a->belgeyaz->isVisibleTo(a));
        // Clicking the button inside the showing fetches, writes and opens the receipt.
        QTest::mouseClick(a->belgeyaz, Qt::LeftButton);
    };
    F->TahsilatIncele(tahsilat[0].toInt());
    QCOMPARE(Kutular->Count(), 0);
    QVERIFY(QFileInfo::exists(yol));
    QFile f(yol);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file begins with the PDF header.
    QVERIFY(f.read(5) == "%PDF-");
    // Exactly one file was handed over to be opened: the receipt just written.
    QCOMPARE(int(Surec->Acilan.size()), 1);
    QCOMPARE(Surec->Acilan[0].toLocalFile(), yol);
    QCOMPARE(S().CallsOf("SAnalPosPdfVer")[0].Params[0].Value.toInt(), sirano);
    QVERIFY(!F->bagc->Connected());
    // The path is the folder joined with sanalposodeme, the number and .pdf: "/belgeler" and 12
    // give "/belgeler/sanalposodeme12.pdf".
    QCOMPARE(Tayrinti_tahsilat::BelgeYolu(QStringLiteral("/belgeler"), 12), QStringLiteral("/belgeler/sanalposodeme12.pdf"));
}

void TstOncekiEkstre::pdfAlOlmaz_data()
{
    QTest::addColumn<QString>("ariza");
    QTest::addColumn<bool>("hataMetni");  // the box gives the error's text below its first line
    // An empty stream and a stream of the wrong length give the fixed first line alone.
    QTest::newRow("boyu sıfır") << QStringLiteral("bos") << false;
    QTest::newRow("eksik gelen") << QStringLiteral("boy") << false;
    // A cut answer and a server error add the error's text as a second line.
    QTest::newRow("yarıda kesilen") << QStringLiteral("kes") << true;
    QTest::newRow("sunucu hatası") << QStringLiteral("hata") << true;
}

// A receipt that does not come whole: the old file is gone, nothing is written or opened,
// and an error box says that it could not be fetched (and why, when an error tells).
void TstOncekiEkstre::pdfAlOlmaz()
{
    QFETCH(QString, ariza);
    QFETCH(bool, hataMetni);
    // Exactly one of the four breakdowns is set, chosen by the row.
    if (ariza == QLatin1String("bos")) S().SetCanned("SAnalPosPdfVer", [](TCall& c) { c.ResultStream(QByteArray()); });
    if (ariza == QLatin1String("boy"))
        S().SetFault("SAnalPosPdfVer", {.kind = standin::TFault::Kind::StreamSizeMismatch, .SizeDelta = 100});
    if (ariza == QLatin1String("kes")) S().SetFault("SAnalPosPdfVer", {.kind = standin::TFault::Kind::DropBody});
    if (ariza == QLatin1String("hata")) S().SetFault("SAnalPosPdfVer", {.kind = standin::TFault::Kind::Error});
    // An older receipt of the same number is replaced: it goes first, whatever follows.
    const QString yol = QDir(BelgelerKlasoruAl()).filePath(QStringLiteral("sanalposodeme1.pdf"));
    // The folder may not exist yet on a fresh run.
    QDir().mkpath(QFileInfo(yol).absolutePath());
    {
        // An older file of the same name with other content; it must be gone after the failed
        // fetch.
        QFile eski(yol);
        QVERIFY(eski.open(QIODevice::WriteOnly));
        eski.write("eski");
    }
    // The dialog is built directly with a connection and receipt number 1, and the click handler
    // is called without any showing.
    Tayrinti_tahsilat d(F);
    d.con = F->bagc.get();
    d.sirano = 1;
    d.belgeyazClick();
    QVERIFY(!QFileInfo::exists(yol));
    QCOMPARE(int(Surec->Acilan.size()), 0);
    QCOMPARE(Kutular->Count(), 1);
    const TMessageBox kutu = Kutular->Entries()[0].Box;
    QCOMPARE(kutu.Type, mtError);
    QCOMPARE(kutu.Title, QStringLiteral("Hata"));
    // Lines are split on CR LF: the fixed line first, then the error's text when there is one.
    const QStringList satirlar = kutu.Text.split(QStringLiteral("\r\n"));
    QCOMPARE(satirlar[0], QStringLiteral("Belge alınamadı !"));
    QCOMPARE(satirlar.size(), hataMetni ? 2 : 1);
    // A server error brings the text its fault carries.
    if (ariza == QLatin1String("hata")) QCOMPARE(satirlar[1], QStringLiteral("Stand-in server error"));
    if (hataMetni) QVERIFY(!satirlar[1].trimmed().isEmpty());
    QVERIFY(!F->bagc->Connected());
    // Nothing else in the folder either (no half-written file beside it).
    const QStringList kalan = QDir(QFileInfo(yol).absolutePath()).entryList({QStringLiteral("sanalposodeme1*")}, QDir::Files);
    QVERIFY2(kalan.isEmpty(), qPrintable(kalan.join(QLatin1Char(','))));
}

// A receipt that arrived but cannot be written (a folder stands where the file goes) is
// said so, and nothing is opened.
void TstOncekiEkstre::pdfYazilamaz()
{
    const auto tahsilat = Srv->S->Db().Read([](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT IDNO, SANALPOSNO FROM TAHSILAT WHERE CARINO = 3 AND SANALPOSNO > 0 LIMIT 1")).at(0);
    });
    const int sirano = tahsilat[1].toInt();
    // The path the dialog will write to.
    const QString yol = Tayrinti_tahsilat::BelgeYolu(BelgelerKlasoruAl(), sirano);
    QFile::remove(yol);
    // A folder in the file's place makes the write fail.
    QVERIFY(QDir().mkpath(yol));
    Tayrinti_tahsilat d(F);
    d.con = F->bagc.get();
    d.sirano = sirano;
    d.belgeyazClick();
    // Removed right after the click, before any check can fail and leave it there for later runs.
    QDir(yol).removeRecursively();
    QCOMPARE(Kutular->Count(), 1);
    // The box starts with the fixed line, "Dosya: " and the path in native separators, then a line
    // break and the reason.
    QVERIFY2(Kutular->Texts()[0].startsWith(QStringLiteral("Belge kaydedilemedi !\r\nDosya: ") + QDir::toNativeSeparators(yol)
                                            + QStringLiteral("\r\n")),
             qPrintable(Kutular->Texts()[0]));
    QCOMPARE(Kutular->Entries()[0].Box.Type, mtError);
    // Nothing was handed over to be opened, since nothing was written.
    QCOMPARE(int(Surec->Acilan.size()), 0);
    QVERIFY(!F->bagc->Connected());
}

// A receipt that was written but that no program opens: a box says so and gives the
// file's full path; the file stays for the user to open.
void TstOncekiEkstre::pdfAcilamaz()
{
    const auto tahsilat = Srv->S->Db().Read([](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT IDNO, SANALPOSNO FROM TAHSILAT WHERE CARINO = 3 AND SANALPOSNO > 0 LIMIT 1")).at(0);
    });
    const int sirano = tahsilat[1].toInt();
    const QString yol = Tayrinti_tahsilat::BelgeYolu(BelgelerKlasoruAl(), sirano);
    QFile::remove(yol);
    // The opening of the written file fails.
    Surec->Acilir = false;
    Tayrinti_tahsilat d(F);
    d.con = F->bagc.get();
    d.sirano = sirano;
    d.belgeyazClick();
    QFile f(yol);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The receipt is written in full before the opening is tried.
    QVERIFY(f.read(5) == "%PDF-");
    // One opening was tried, on this file.
    QCOMPARE(int(Surec->Acilan.size()), 1);
    QCOMPARE(Surec->Acilan[0].toLocalFile(), yol);
    // The exact text: the fixed line and the file's path, nothing after it.
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Dosya açılamadı !\r\nDosya: ") + QDir::toNativeSeparators(yol)});
    QCOMPARE(Kutular->Entries()[0].Box.Type, mtError);
    QVERIFY(!F->bagc->Connected());
}

// ---- movements -----------------------------------------------------------------------------------

void TstOncekiEkstre::siparisHareketleriTipler_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("eldeki");
    QTest::addColumn<bool>("durum");
    // Customer types 1 and 2 show both columns, type 3 neither, type 4 only DURUM.
    QTest::newRow("1") << 1 << true << true;
    QTest::newRow("2") << 2 << true << true;
    QTest::newRow("3") << 3 << false << false;
    QTest::newRow("4") << 4 << false << true;
}

void TstOncekiEkstre::siparisHareketleriTipler()
{
    QFETCH(int, tip);
    QFETCH(bool, eldeki);
    QFETCH(bool, durum);
    // The customer type is set before the dialog is built, since the columns are chosen while it
    // is built.
    F->sbilgi->SetMusteriTipi(tip);
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Ttumsiparisler*>(d);
        QVERIFY(a);
        QCOMPARE(a->windowTitle(), QStringLiteral("Sipariş Hareketleri"));
        const TGridColumn* e = a->cxGrid1->ColumnByField(QStringLiteral("ELDEKI"));
        const TGridColumn* dr = a->cxGrid1->ColumnByField(QStringLiteral("DURUM"));
        QCOMPARE(e->Visible(), eldeki);
        QCOMPARE(e->Chooser(), eldeki);
        QCOMPARE(dr->Visible(), durum);
        QCOMPARE(dr->Chooser(), durum);
        QCOMPARE(dr->Kind(), TColumnKind::PictureByValue);
        // DURUM values from "0" to "5" are drawn as these image indexes.
        const std::map<QString, int> resimler{{"0", 4}, {"1", 0}, {"2", 8}, {"3", 2}, {"4", 1}, {"5", 5}};
        QVERIFY(dr->Def().ImageMap == resimler);
    };
    F->T1->trigger();
    QCOMPARE(AcilanSayisi, 1);
}

void TstOncekiEkstre::tumSiparislerVeStoktanSiparisler()
{
    // Every order line of account 3.
    const int hepsi = Srv->S->Db().Read(
        [](standin::Session& s) { return int(s.Int(QStringLiteral("SELECT count(*) FROM SIPARISSATIR WHERE CARINO = 3"))); });
    QPointer<Ttumsiparisler> acilan;
    int satir = -1;
    QString altToplam;
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Ttumsiparisler*>(d);
        QVERIFY(a);
        acilan = a;
        satir = a->bakiyesepet->RecordCount();
        altToplam = a->cxGrid1->FooterText(QStringLiteral("VERILISTARIHI"));
        // The orders dialog is placed at (50, 50).
        QCOMPARE(a->x(), 50);
        QCOMPARE(a->y(), 50);
        // Its own connection is already closed while it is shown: the data is read before the
        // showing.
        QVERIFY(!a->bagim->Connected());
    };
    F->T1->trigger();
    QCOMPARE(satir, hepsi);
    // The footer under VERILISTARIHI shows the line count.
    QCOMPARE(altToplam, QString::number(hepsi));
    QVERIFY(!acilan);
    auto c = S().CallsOf("TumSiparislerVer");
    QCOMPARE(c.size(), size_t(1));
    QCOMPARE(c[0].Params[0].Value.toInt(), 3);
    // From the orders menu the second parameter is 0: the lines of every item.
    QCOMPARE(c[0].Params[1].Value.toInt(), 0);

    // From the stock list: the focused item's lines.
    F->stok->SetTable(Tablo({{"STOK_STOKNO", FT::Integer}, {"ADI", FT::String}},
                            {{5, QStringLiteral("A")}, {1, QStringLiteral("ÖN FREN BALATASI")}}));
    // Record 1 from 0 is the second record, item 1.
    F->cxGrid1DBTableView1->SetFocusedRowIndex(F->cxGrid1->ViewRowOfRecord(1));
    S().ClearCalls();
    F->S3->trigger();
    c = S().CallsOf("TumSiparislerVer");
    QCOMPARE(c.size(), size_t(1));
    // From the stock list the second parameter is the focused item's number.
    QCOMPARE(c[0].Params[1].Value.toInt(), 1);
    QVERIFY(satir >= 1);  // the demo account has ordered the brake pads
}

void TstOncekiEkstre::odaksizStokMenuleri()
{
    // Before any search the stock list has no focused row.
    QCOMPARE(F->cxGrid1DBTableView1->FocusedRowIndex(), -1);
    // With no focused row both stock menus do nothing: no dialog, no call, no box.
    F->S3->trigger();
    F->StokHareketleri1->trigger();
    QCOMPARE(AcilanSayisi, 0);
    QCOMPARE(int(S().Calls().size()), 0);
    QCOMPARE(Kutular->Count(), 0);
}

void TstOncekiEkstre::stokHareketleri()
{
    // Builds n sales rows with quantities 5, 6, 7 and so on, cycling through three price pairs.
    const auto hareketler = [](int n) {
        // Prices that differ, so that an average (120 and 144) is not their sum (360 and 432).
        const double net[] = {100.0, 110.0, 150.0}, kdvli[] = {120.0, 132.0, 180.0};
        std::vector<QVariantList> satirlar;
        for (int i = 0; i < n; ++i) satirlar.push_back({QStringLiteral("Satış Faturası"), 5.0 + i, net[i % 3], kdvli[i % 3]});
        return Tablo({{"TURU", FT::String}, {"MIKTAR", FT::Float}, {"NETBIRIMFIYAT", FT::Float}, {"KDVDAHILTUTAR", FT::Float}},
                     satirlar);
    };
    // Only item 1 has movements, three of them; any other item gets an empty table.
    S().SetCanned("StokHareketVer", [hareketler](TCall& c) { c.ResultTable(hareketler(c.Int("stokno") == 1 ? 3 : 0)); });
    // Two items; the first focused row is item 1.
    F->stok->SetTable(Tablo({{"STOK_STOKNO", FT::Integer}}, {{1}, {2}}));
    F->cxGrid1DBTableView1->SetFocusedRowIndex(0);
    int satir = -1;
    QString miktarAlti, netAlti, kdvliAlti;
    Denetle = [&](QDialog* d) {
        auto* a = qobject_cast<Thareket_stok*>(d);
        QVERIFY(a);
        QCOMPARE(a->windowTitle(), QStringLiteral("Stok Hareketleri"));
        satir = a->har->RecordCount();
        miktarAlti = a->cxGrid1->FooterText(QStringLiteral("MIKTAR"));
        netAlti = a->cxGrid1->FooterText(QStringLiteral("NETBIRIMFIYAT"));
        kdvliAlti = a->cxGrid1->FooterText(QStringLiteral("KDVDAHILTUTAR"));
    };
    F->StokHareketleri1->trigger();
    QCOMPARE(satir, 3);
    QCOMPARE(miktarAlti, QStringLiteral("3"));  // a count, not 5 + 6 + 7
    QCOMPARE(netAlti, QStringLiteral("120"));    // averages, not 360 and 432
    QCOMPARE(kdvliAlti, QStringLiteral("144"));
    auto c = S().CallsOf("StokHareketVer");
    // Asked with the account, 3, and the item, 1.
    QCOMPARE(c[0].Params[0].Value.toInt(), 3);
    QCOMPARE(c[0].Params[1].Value.toInt(), 1);
    QVERIFY(!F->bagc->Connected());

    // An item without movements: the dialog with an empty grid.
    F->cxGrid1DBTableView1->SetFocusedRowIndex(1);
    F->StokHareketleri1->trigger();
    // The count is cumulative over the test: the second dialog makes it 2.
    QCOMPARE(AcilanSayisi, 2);
    QCOMPARE(satir, 0);

    // A server error: the default error display, no dialog.
    S().ClearCanned("StokHareketVer");
    S().SetFault("StokHareketVer", {.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Hareket yok")});
    F->StokHareketleri1->trigger();
    // A server error opens no third dialog.
    QCOMPARE(AcilanSayisi, 2);
    QCOMPARE(Kutular->Count(), 1);
    QVERIFY(Kutular->Texts()[0].contains(QStringLiteral("Hareket yok")));
}

void TstOncekiEkstre::siparisHareketleriHatasi()
{
    // The orders dialog's list is refused with this text.
    S().SetFault("TumSiparislerVer", {.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Liste yok")});
    F->T1->trigger();
    QCOMPARE(AcilanSayisi, 0);
    QCOMPARE(Kutular->Count(), 1);
    QVERIFY(Kutular->Texts()[0].contains(QStringLiteral("Liste yok")));
    // The single connection attempt fails: the error as it is, no retries.
    Kutular->Clear();
    S().ClearFault("TumSiparislerVer");
    // The one connection attempt fails at port 1.
    F->bagc->Params()[QStringLiteral("Port")] = QStringLiteral("1");
    F->T1->trigger();
    QCOMPARE(AcilanSayisi, 0);
    // One box, for the single failed attempt.
    QCOMPARE(Kutular->Count(), 1);
}

// The key of the focused row (an order's, a document's or an item's number) arrives as a
// text that is no number, as a null or not at all: the road shows the conversion error
// naming the field and asks the server for nothing. Read as 0 these opened "order 0" and
// "invoice 0" with zero totals, and listed the movements of every item as this item's.
void TstOncekiEkstre::bozukAnahtarBelgeAcmaz_data()
{
    QTest::addColumn<QString>("yol");
    QTest::addColumn<QString>("bozukluk");
    // Five roads, each with three breakages, make 15 rows.
    for (const char* yol : {"Siparişi İncele", "Hareket İncele (fatura)", "Hareket İncele (tahsilat)", "Siparişleri Göster",
                            "Stok Hareketleri"})
        for (const char* b : {"yazi", "bos", "yok"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromUtf8(yol), QLatin1String(b))))
                << QString::fromUtf8(yol) << QString::fromLatin1(b);
}

void TstOncekiEkstre::bozukAnahtarBelgeAcmaz()
{
    QFETCH(QString, yol);
    QFETCH(QString, bozukluk);
    // "Siparişleri Göster" also starts with "Sipariş"; excluding "Göster" leaves only the
    // order-details road.
    const bool onceki = yol.startsWith(QStringLiteral("Sipariş")) && !yol.contains(QStringLiteral("Göster"));
    const bool ekstre = yol.startsWith(QStringLiteral("Hareket"));
    // The previous-orders and statement roads read IDNO; both stock roads read STOK_STOKNO.
    const QString alan = onceki || ekstre ? QStringLiteral("IDNO") : QStringLiteral("STOK_STOKNO");
    // The key column: a text, an integer column holding a null, or another column in its place.
    const QByteArray ad = bozukluk == QLatin1String("yok") ? QByteArray("BASKA") : alan.toLatin1();
    const FT tip = bozukluk == QLatin1String("yazi") ? FT::String : FT::Integer;
    const QVariant deger = bozukluk == QLatin1String("yazi") ? QVariant(QStringLiteral("No 10001")) : QVariant();
    if (onceki) {
        // The list's single row carries the broken key beside both note columns.
        S().SetCanned("OncekiSiparisler", [ad, tip, deger](TCall& c) {
            c.ResultTable(Tablo({{ad.constData(), tip}, {"VERENINNOTU", FT::String}, {"ALANNOTU", FT::String}},
                                {{deger, QStringLiteral("a"), QStringLiteral("b")}}));
        });
        SekmeGoster(F->sonceki);
        F->cxGridDBTableView2->SetFocusedRowIndex(0);
    } else if (ekstre) {
        // The statement row's type sends the menu item to the invoice or to the collection road.
        const QString tur = yol.contains(QStringLiteral("fatura")) ? QStringLiteral("Satış Faturası") : QStringLiteral("Tahsilat");
        S().SetCanned("CariEkstreVer", [ad, tip, deger, tur](TCall& c) {
            c.ResultTable(Tablo({{"TURADI", FT::String}, {ad.constData(), tip}, {"BORC", FT::Float}, {"ALACAK", FT::Float},
                                 {"BAKIYE", FT::Float}, {"D", FT::String}},
                                {{tur, deger, 100.0, 0.0, 0.0, QString()}}));
        });
        SekmeGoster(F->sccariekstre);
        F->cxGridDBTableView4->SetFocusedRowIndex(0);
    } else {
        // The stock list is set directly; no server answer is involved.
        F->stok->SetTable(Tablo({{ad.constData(), tip}, {"ADI", FT::String}}, {{deger, QStringLiteral("ÖN FREN BALATASI")}}));
        F->cxGrid1DBTableView1->SetFocusedRowIndex(0);
    }
    // Loading and focusing the broken row raised no box; the box must come from the menu item.
    QCOMPARE(Kutular->Count(), 0);
    // Only calls made by the menu item are counted below.
    S().ClearCalls();
    if (onceki)
        F->S1->trigger();
    else if (ekstre)
        F->H1->trigger();
    else if (yol == QLatin1String("Siparişleri Göster"))
        F->S3->trigger();
    else
        F->StokHareketleri1->trigger();
    // No dialog and no server call; one box from the default error display that names the key
    // field.
    QCOMPARE(AcilanSayisi, 0);
    QCOMPARE(int(S().Calls().size()), 0);
    QCOMPARE(Kutular->Count(), 1);
    const auto kutu = Kutular->Entries()[0].Box;
    QCOMPARE(kutu.Origin, TMessageBox::TOrigin::ErrorDisplay);
    QVERIFY2(kutu.Text.contains(alan), qPrintable(kutu.Text));
}

// A list whose answer is a table without a single column is refused as a broken answer of
// that list (its message, or the error's text), never shown as an empty list: the tabs
// keep the rows and the caption they had, the dialogs do not open.
void TstOncekiEkstre::kolonsuzTabloReddedilir_data()
{
    QTest::addColumn<QString>("yontem");
    // Three lists load into tabs and two into dialogs; the test branches on which.
    for (const char* m : {"OncekiSiparisler", "YenilerVer2", "KampanyaliVer2", "TumSiparislerVer", "StokHareketVer"})
        QTest::newRow(m) << QString::fromLatin1(m);
}

void TstOncekiEkstre::kolonsuzTabloReddedilir()
{
    QFETCH(QString, yontem);
    const std::string m = yontem.toStdString();
    standin::TFault kolonsuz{.kind = standin::TFault::Kind::Body};
    // A table with no column and no row.
    kolonsuz.Body = std::make_shared<const std::string>("{\"result\":[{\"columns\":[],\"rowCount\":0,\"data\":[]}]}");

    // The tabs: a load that brings rows, then the table without columns.
    struct TSekme {
        TTabSheet* Sekme;
        QWidget* Gif;
        TClientDataSet* Veri;
    };
    // Each tab's page, busy picture and dataset, keyed by the method that loads it.
    const std::map<QString, TSekme> sekmeler{{QStringLiteral("OncekiSiparisler"), {F->sonceki, F->gifoncekiler, F->ONCEKILER}},
                                             {QStringLiteral("YenilerVer2"), {F->syeniler, F->gifyeniler, F->YENILER}},
                                             {QStringLiteral("KampanyaliVer2"), {F->skampanyali, F->gifkampanyali, F->kampstok}}};
    if (const auto i = sekmeler.find(yontem); i != sekmeler.end()) {
        const TSekme& t = i->second;
        // Switches away and back to reload the tab, then waits until the tasks end and the busy
        // picture is hidden; Bekle only covers two of these tabs' grids.
        const auto goster = [&] {
            F->sPageControl1->SetActivePage(F->sstoklistesi);
            F->sPageControl1->SetActivePage(t.Sekme);
            QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && t.Gif->isHidden(), 20000);
        };
        goster();
        // The good load's row count and caption, which the refused answer must leave as they are.
        const int satir = t.Veri->RecordCount();
        const QString baslik = t.Sekme->Caption();
        QVERIFY(satir > 0);
        QCOMPARE(Kutular->Count(), 0);
        S().SetFault(m, kolonsuz);
        goster();
        // Both loads reached the server: the good one and the refused one.
        QCOMPARE(S().CallCount(m), 2);
        QCOMPARE(Kutular->Count(), 1);
        // The previous-orders list shows its connection message; the other tabs show the error's
        // text.
        if (yontem == QLatin1String("OncekiSiparisler"))
            QCOMPARE(Kutular->Texts()[0], kBaglantiYok);
        else
            QVERIFY2(Kutular->Texts()[0].contains(QStringLiteral("no columns")), qPrintable(Kutular->Texts()[0]));
        QCOMPARE(t.Veri->RecordCount(), satir);
        QVERIFY(t.Veri->FieldCount() > 0);
        QCOMPARE(t.Sekme->Caption(), baslik);
        // The tab cases end here; the dialog cases follow.
        return;
    }
    // The dialogs: the error's text, no dialog.
    S().SetFault(m, kolonsuz);
    // One focused item, so both the orders menu and the stock movements menu have an item to send.
    F->stok->SetTable(Tablo({{"STOK_STOKNO", FT::Integer}}, {{1}}));
    F->cxGrid1DBTableView1->SetFocusedRowIndex(0);
    if (yontem == QLatin1String("TumSiparislerVer"))
        F->T1->trigger();
    else
        F->StokHareketleri1->trigger();
    // One call, refused; the dialog never opens.
    QCOMPARE(S().CallCount(m), 1);
    QCOMPARE(AcilanSayisi, 0);
    QCOMPARE(Kutular->Count(), 1);
    QVERIFY2(Kutular->Texts()[0].contains(QStringLiteral("no columns")), qPrintable(Kutular->Texts()[0]));
}

void TstOncekiEkstre::excelKaydet_data()
{
    QTest::addColumn<QString>("diyalog");
    QTest::addColumn<QString>("ad");
    // Four dialogs, each saved once under a name without an extension and once under "liste.xlsx".
    for (const char* d : {"siparis", "fatura", "tahsilat", "tumsiparisler"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 uzantısız").arg(QLatin1String(d)))) << QString::fromLatin1(d) << QStringLiteral("liste");
        QTest::newRow(qPrintable(QStringLiteral("%1 xlsx").arg(QLatin1String(d)))) << QString::fromLatin1(d) << QStringLiteral("liste.xlsx");
    }
}

void TstOncekiEkstre::excelKaydet()
{
    QFETCH(QString, diyalog);
    QFETCH(QString, ad);
    // The folder and everything written in it are removed when the test ends.
    QTemporaryDir dizin;
    const QString yol = dizin.filePath(ad);
    // Two rows, so the view count below is known.
    const dbx::TDBXTable satirlar = Tablo({{"TUTAR", FT::Float}, {"Tutar", FT::Float}, {"STOKADI", FT::String}},
                                          {{12.5, 3.0, QStringLiteral("BALATA")}, {7.25, 4.0, QStringLiteral("FİLTRE")}});
    // Works for any of the four dialogs: each has ExcelDosyaAdiSor and Button2, with its own
    // dataset and grid.
    const auto kaydet = [&](auto& d, TClientDataSet* ds, DataGrid* g) {
        ds->SetTable(satirlar);
        // The name asked for is replaced by a fixed path, so no file dialog opens.
        d.ExcelDosyaAdiSor = [&] { return yol; };
        QVERIFY(g->RecordCountInView() == 2);
        QTest::mouseClick(d.Button2, Qt::LeftButton);
        // Cancelled: nothing is written.
        d.ExcelDosyaAdiSor = [] { return QString(); };
        QTest::mouseClick(d.Button2, Qt::LeftButton);
    };
    if (diyalog == QLatin1String("siparis")) {
        Tayrinti_siparis d(F);
        kaydet(d, d.sepet, d.cxGrid2);
    } else if (diyalog == QLatin1String("fatura")) {
        Tayrinti_fatura d(F);
        kaydet(d, d.fatura, d.cxGrid2);
    } else if (diyalog == QLatin1String("tahsilat")) {
        Tayrinti_tahsilat d(F);
        kaydet(d, d.TAH, d.cxGrid2);
    } else {
        Ttumsiparisler d(F);
        kaydet(d, d.bakiyesepet, d.cxGrid1);
    }
    // The workbook is written with the extension "xls", whatever the name chosen.
    const QStringList dosyalar = QDir(dizin.path()).entryList(QDir::Files);
    // Only "liste.xls" exists, whether "liste" or "liste.xlsx" was chosen.
    QCOMPARE(dosyalar, QStringList{QStringLiteral("liste.xls")});
    QFile f(dizin.filePath(QStringLiteral("liste.xls")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1"));  // an Excel 97-2003 workbook
    QCOMPARE(Kutular->Count(), 0);
}

// ---- the look of the grids ------------------------------------------------------------------------

void TstOncekiEkstre::izgaraGorunumu_data()
{
    QTest::addColumn<QString>("izgara");
    QTest::addColumn<bool>("vs2010");  // the skin "VS2010"; otherwise the grid's standard look
    // Every dialog grid but the stock movements' uses the named skin; that one keeps the grid's
    // standard look.
    QTest::newRow("sipariş ayrıntısı") << "siparis" << true;
    QTest::newRow("fatura") << "fatura" << true;
    QTest::newRow("tahsilat") << "tahsilat" << true;
    QTest::newRow("sipariş hareketleri") << "tumsiparisler" << true;
    QTest::newRow("cari seçimi") << "seccari" << true;
    QTest::newRow("raporlar: alınan siparişler") << "rapor1" << true;
    QTest::newRow("raporlar: satılan stoklar") << "rapor2" << true;
    QTest::newRow("stok hareketleri") << "hareket" << false;
}

void TstOncekiEkstre::izgaraGorunumu()
{
    QFETCH(QString, izgara);
    QFETCH(bool, vs2010);
    // Expected styles: the skin's, or the default-built TGridStyles.
    TGridStyles beklenen = vs2010 ? TGridStyles::Vs2010() : TGridStyles{};
    TGridStyles olan;
    if (izgara == QLatin1String("siparis")) {
        // A temporary dialog is built only to copy its grid's styles.
        olan = Tayrinti_siparis(F).cxGrid2->Styles();
    } else if (izgara == QLatin1String("fatura")) {
        olan = Tayrinti_fatura(F).cxGrid2->Styles();
    } else if (izgara == QLatin1String("tahsilat")) {
        olan = Tayrinti_tahsilat(F).cxGrid2->Styles();
    } else if (izgara == QLatin1String("tumsiparisler")) {
        olan = Ttumsiparisler(F).cxGrid1->Styles();
    } else if (izgara == QLatin1String("seccari")) {
        // The account chooser is built with no parent.
        olan = Tseccari(nullptr).cxGrid1->Styles();
        beklenen.GridLine = ColorFromTColor(14461583);  // the form's own grid lines over the skin
    } else if (izgara.startsWith(QLatin1String("rapor"))) {
        // The report form holds both report grids; the row decides which is checked.
        Traporform r(nullptr);
        olan = (izgara == QLatin1String("rapor1") ? r.cxGrid1 : r.cxGrid2)->Styles();
    } else {
        // The stock movements dialog takes its data when built, here a one-row table.
        olan = Thareket_stok(F, dbx::TDataPacket(Tablo({{"MIKTAR", FT::Float}}, {{1.0}}))).cxGrid1->Styles();
    }
    QVERIFY(olan == beklenen);
    QVERIFY(TGridStyles::Vs2010() != TGridStyles{});  // the two looks differ
}

int main(int argc, char** argv)
{
    TestEviKur();
    // A QApplication, since the tests build widgets.
    QApplication app(argc, argv);
    TstOncekiEkstre t;
    // The arguments are passed on, so QTest's options, such as choosing test functions, apply.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_onceki_ekstre.moc"

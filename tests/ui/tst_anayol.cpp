// What a new dealer meets on the main road, against the in-process stand-in (its seeded
// database, some answers canned or broken per test) on an ephemeral port: the basket
// grid while its load waits and after a load that failed, the busy pictures, the basket
// after a call whose answer was lost, the wait cursor of foreground calls, and the
// tabs reached from the keyboard.
#include "ui/ONAYSIPU.h"
#include "ui/Unit1.h"

#include "../standin/standinsunucu.h"
#include "yardim_test.h"

#include "platform/data/clientdataset.h"
#include "platform/gui/guard.h"
#include "platform/gui/waitcursor.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/radiogroup.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <memory>

using standin::TCall;
using FT = dbx::TFieldType;
using K = standin::TFault::Kind;

Q_DECLARE_METATYPE(standin::TFault::Kind)

namespace {

// A stock list of n items with the fields the stock grid shows.
dbx::TDBXTable StokTablosu(int n)
{
    dbx::TDBXTable t;
    for (const char* c : {"STOK_STOKNO", "DURUM", "RESIM", "K", "Y"}) t.AddColumn(QString::fromLatin1(c), FT::Integer);
    for (const char* c : {"BARKOD", "ADI", "MARKA", "MODEL", "OZELKOD", "DEPO2", "INDIRIMYAZI"})
        t.AddColumn(QString::fromLatin1(c), FT::String);
    for (const char* c : {"KDV", "FIYAT", "LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"}) t.AddColumn(QString::fromLatin1(c), FT::Float);
    for (int i = 1; i <= n; ++i) {
        const auto r = t.AppendRow();
        auto set = [&](const char* c, const QVariant& v) { t.SetValue(r, t.IndexOf(QString::fromLatin1(c)), v); };
        set("STOK_STOKNO", i);
        set("DURUM", 1);
        set("RESIM", 1);
        set("K", 0);
        set("Y", 0);
        set("BARKOD", QStringLiteral("8680000%1").arg(i));
        set("ADI", QStringLiteral("STOK LİSTESİ SATIRI %1").arg(i));
        set("MARKA", QStringLiteral("MARKA"));
        set("MODEL", QStringLiteral("MODEL"));
        set("OZELKOD", QStringLiteral("OZ"));
        set("DEPO2", QStringLiteral("VAR"));
        set("INDIRIMYAZI", QStringLiteral("10"));
        for (const char* c : {"KDV", "FIYAT", "LISTEFIYAT1", "NETFIYAT", "KDVDAHIL"}) set(c, 100.0);
        set("KAMPFIYAT", 0.0);
    }
    return t;
}

QStringList GorunenBasliklar(DataGrid* g)
{
    QStringList l;
    QHeaderView* h = g->View()->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int i = h->logicalIndex(v);
        if (!h->isSectionHidden(i)) l << g->View()->model()->headerData(i, Qt::Horizontal).toString();
    }
    return l;
}

QStringList GorunenKolonlar(DataGrid* g)
{
    QStringList l;
    for (TGridColumn* c : g->VisibleColumns()) l << c->Caption();
    return l;
}

// The share of the pixels in which two pictures of one area differ: a page that was not
// painted again keeps nearly all of them.
double Farkli(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull()) return 1.0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c)
            if (x.pixel(c, r) != y.pixel(c, r)) ++n;
    return double(n) / (double(x.width()) * x.height());
}

int GorunenMesgulResimler(QWidget* w)
{
    int n = 0;
    for (BusyPicture* b : w->findChildren<BusyPicture*>())
        if (b->isVisible()) ++n;
    return n;
}

}  // namespace

class TstAnaYol : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void bekleyenYuklemeKendiKolonlariniCizer_data();
    void bekleyenYuklemeKendiKolonlariniCizer();
    void basarisizSepetYuklemesiSonraBasarili_data();
    void basarisizSepetYuklemesiSonraBasarili();
    void cevabiKaybolanSiparisSepetiYeniler();
    void bozukCevapliEklemeSepetiYeniler();
    void bekleImleci();
    void ctrlTabSonrakiSekme();
    void ctrlTabGizliSekmeyiAtlar();
    void onayKlavyeIleNotSekmesiz();

private:
    void Bekle();
    void Ara(const QString& metin);
    QImage Goruntu(const QRect& r);
    QImage Goruntu() { return Goruntu(F->rect()); }
    QRect IzgaraAlani();
    QImage StokResmi();
    TStandinSunucu* Srv = nullptr;
    standin::TStandinServer& S() { return Srv->S->Server(); }
    TForm1* F = nullptr;
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
};

void TstAnaYol::initTestCase()
{
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Srv = new TStandinSunucu();
    gui::InstallWaitCursor();
}

void TstAnaYol::cleanupTestCase()
{
    delete Srv;
}

void TstAnaYol::init()
{
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    F = BayiPenceresi(Srv->S->Port());
    F->sbilgi->SetSirano(3);
    F->sbilgi->SetCariAdi(QStringLiteral("ÖZKAN OTO PARÇA"));
    F->ModalGoster = [](QDialog*) { return int(QDialog::Rejected); };
    F->resize(1350, 700);
    F->show();
    QVERIFY(QTest::qWaitForWindowExposed(F));
    S().ClearCalls();
}

void TstAnaYol::Bekle()
{
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && F->araedit->isEnabled() && F->cxGrid2->isEnabled() && !F->cxGrid2->Updating()
                                 && F->cxGrid6->isEnabled() && F->cxkampanyali->isEnabled(),
                             30000);
}

void TstAnaYol::cleanup()
{
    S().ReleaseHeld();  // a check that failed may have left a call held
    S().SetRefuseConnections(false);
    for (const char* m : {"StokAraGetir", "SepetVer2", "SepetEkle2", "SiparisKaydet", "YenilerVer2", "KampanyaliVer2"}) {
        S().ClearCanned(m);
        S().ClearFault(m);
    }
    Bekle();
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 30000);
    delete F;
    F = nullptr;
    Kutular.reset();
}

void TstAnaYol::Ara(const QString& metin)
{
    F->araedit->setText(metin);
    F->araedit->setFocus();
    QTest::keyClick(F->araedit, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(F->araedit->isEnabled(), 20000);
}

// What the window shows in `r` (window coordinates), as painted into the window and not
// redrawn for the picture: stale pixels of another page stay visible here.
QImage TstAnaYol::Goruntu(const QRect& r)
{
    const QImage pencere = F->screen()->grabWindow(F->winId()).toImage();
    const qreal dpr = pencere.devicePixelRatio();
    return pencere.copy(QRect(r.topLeft() * dpr, r.size() * dpr));
}

// The grid area of the tabs: the header and the first rows, without the row indicators
// at the left edge (the grids' indicators differ in width).
QRect TstAnaYol::IzgaraAlani()
{
    return QRect(F->cxGrid1->mapTo(F, QPoint(40, 0)), QSize(F->cxGrid1->width() - 80, 160));
}

// The grid area once the search's rows are on the screen: the search ends when its
// completion has run, and the window paints the rows a moment after. A picture taken
// before that (seen on a loaded machine) shows the empty grid, which a page that
// rightly shows its own empty grid resembles.
QImage TstAnaYol::StokResmi()
{
    F->repaint();
    return Goruntu(IzgaraAlani());
}

// ---- the basket grid while its load waits, and after a load that failed -------------------------

void TstAnaYol::bekleyenYuklemeKendiKolonlariniCizer_data()
{
    QTest::addColumn<QString>("sekme");
    QTest::addColumn<QString>("metot");
    QTest::newRow("sepet") << QStringLiteral("ssepet") << QStringLiteral("SepetVer2");
    QTest::newRow("yeniler") << QStringLiteral("syeniler") << QStringLiteral("YenilerVer2");
    QTest::newRow("kampanyalı") << QStringLiteral("skampanyali") << QStringLiteral("KampanyaliVer2");
}

void TstAnaYol::bekleyenYuklemeKendiKolonlariniCizer()
{
    QFETCH(QString, sekme);
    QFETCH(QString, metot);
    TTabSheet* sayfa = F->findChild<TTabSheet*>(sekme);
    DataGrid* izgara = sayfa->findChild<DataGrid*>();
    QVERIFY(izgara);
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu(12)); });
    Ara(QStringLiteral("BALATA"));
    QCOMPARE(F->stok->RecordCount(), 12);
    const QStringList kolonlar = GorunenKolonlar(izgara);
    const QImage stokResmi = StokResmi();
    // The tab's load waits for the server until the checks below are done.
    S().SetFault(metot.toStdString(), {.kind = K::Hold, .Times = 1});
    F->sPageControl1->SetActivePage(sayfa);
    QCOMPARE(GorunenMesgulResimler(F), 1);
    // The detached grid holds its own columns and no rows...
    QCOMPARE(izgara->View()->model()->rowCount(), 0);
    QCOMPARE(GorunenBasliklar(izgara), kolonlar);
    // ...and the window shows them, not what the stock page left on the screen.
    QTRY_VERIFY_WITH_TIMEOUT(Farkli(Goruntu(IzgaraAlani()), stokResmi) > 0.2, 8000);
    QVERIFY2(!izgara->isEnabled(), "the load was still waiting");
    Goruntu().save(ArtifactDir() + QStringLiteral("/anayol_bekliyor_%1.png").arg(sekme));
    QCOMPARE(GorunenMesgulResimler(F), 1);
    S().ReleaseHeld();
    Bekle();
    QCOMPARE(GorunenMesgulResimler(F), 0);
    QCOMPARE(izgara->View()->model()->rowCount(), izgara->DataSet()->RecordCount());
    QVERIFY(izgara->DataSet()->RecordCount() > 0);
}

void TstAnaYol::basarisizSepetYuklemesiSonraBasarili_data()
{
    QTest::addColumn<bool>("sunucuKapali");
    QTest::addColumn<standin::TFault::Kind>("hata");
    QTest::newRow("sunucu hatası") << false << K::Error;
    QTest::newRow("bozuk cevap") << false << K::MalformedJson;
    QTest::newRow("kesik cevap") << false << K::DropBody;
    QTest::newRow("sunucu kapalı") << true << K::None;
    // A packet without the basket's fields: the completion cannot total it.
    QTest::newRow("alanları eksik sepet") << false << K::None;
}

void TstAnaYol::basarisizSepetYuklemesiSonraBasarili()
{
    QFETCH(bool, sunucuKapali);
    QFETCH(standin::TFault::Kind, hata);
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu(12)); });
    Ara(QStringLiteral("BALATA"));
    const QImage stokResmi = StokResmi();
    const int aramaGenisligi = F->araedit->width();
    const QStringList sepetKolonlari = GorunenKolonlar(F->cxGrid2);

    // The first load fails.
    if (sunucuKapali)
        S().SetRefuseConnections(true);
    else if (hata != K::None)
        S().SetFault("SepetVer2", {.kind = hata, .Times = 1});
    else
        S().SetCanned("SepetVer2", [](TCall& c) { c.ResultTable(StokTablosu(3)); });
    F->sPageControl1->SetActivePage(F->ssepet);
    QCOMPARE(GorunenMesgulResimler(F), 1);
    Bekle();
    S().SetRefuseConnections(false);
    S().ClearCanned("SepetVer2");
    QVERIFY(!Kutular->Texts().isEmpty());  // the failure was shown
    // The grid is back on the basket: its own columns, what the (never loaded) basket
    // holds, no busy picture left, and the window shows it.
    QCOMPARE(F->cxGrid2->DataSet(), F->sepet);
    QCOMPARE(GorunenBasliklar(F->cxGrid2), sepetKolonlari);
    QCOMPARE(F->cxGrid2->View()->model()->rowCount(), F->sepet->Active() ? F->sepet->RecordCount() : 0);
    QCOMPARE(GorunenMesgulResimler(F), 0);
    QTRY_VERIFY_WITH_TIMEOUT(Farkli(Goruntu(IzgaraAlani()), stokResmi) > 0.2, 8000);
    Goruntu().save(ArtifactDir() + QStringLiteral("/anayol_sepet_hata_%1.png").arg(QTest::currentDataTag()));

    // The next showing loads the basket: its lines, one busy picture while it loads and
    // none after; the search box keeps its width.
    F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->ssepet);
    QCOMPARE(GorunenMesgulResimler(F), 1);
    Bekle();
    QVERIFY(F->sepet->Active());
    QVERIFY(F->sepet->RecordCount() > 0);
    QCOMPARE(F->cxGrid2->View()->model()->rowCount(), F->sepet->RecordCount());
    QCOMPARE(F->cxGrid2->CellValue(0, QStringLiteral("SIRANO")), F->sepet->Table().Value(0, F->sepet->FieldByName(QStringLiteral("SIRANO"))->Index()));
    QCOMPARE(GorunenBasliklar(F->cxGrid2), sepetKolonlari);
    QCOMPARE(GorunenMesgulResimler(F), 0);
    QCOMPARE(F->araedit->width(), aramaGenisligi);
    Goruntu().save(ArtifactDir() + QStringLiteral("/anayol_sepet_sonra_%1.png").arg(QTest::currentDataTag()));
}

// ---- calls whose answer was lost after the server acted ------------------------------------------

void TstAnaYol::cevabiKaybolanSiparisSepetiYeniler()
{
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    const int satirlar = F->sepet->RecordCount();
    QVERIFY(satirlar > 0);
    F->HepsiniSecBtn->click();
    int acilan = 0;
    F->ModalGoster = [&](QDialog* d) {
        auto* o = qobject_cast<TONAYSIP*>(d);
        if (!o) return int(QDialog::Rejected);
        ++acilan;
        o->show();
        o->boxkargo->SetItemIndex(0);
        if (o->kargocombo->count() > 1) o->kargocombo->setCurrentIndex(1);
        QTest::mouseClick(o->Button1, Qt::LeftButton);
        return o->result();
    };
    const int yukleme = S().CallCount("SepetVer2");
    S().SetFault("SiparisKaydet", {.kind = K::DropBody, .Times = 1});
    Kutular->Clear();
    F->GonderBtn->click();
    QCOMPARE(acilan, 1);
    QCOMPARE(S().CallCount("SiparisKaydet"), 1);
    // The server saved the order; the client could not know it: an error, no second
    // sending, and the basket reloaded from the server.
    QCOMPARE(Kutular->Count(), 1);
    QVERIFY(!Kutular->Texts().contains(QStringLiteral("Siparişiniz Gönderildi !")));
    QCOMPARE(S().CallCount("SepetVer2"), yukleme + 1);
    QCOMPARE(F->sepet->RecordCount(), 0);
    QCOMPARE(F->cxGrid2->View()->model()->rowCount(), 0);
    // A second "Gönder" finds nothing to send.
    Kutular->Clear();
    F->GonderBtn->click();
    QCOMPARE(acilan, 1);
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Gönderilecek Parça Yok ")});
    QCOMPARE(S().CallCount("SiparisKaydet"), 1);
    QVERIFY(!F->bagc->Connected());
}

void TstAnaYol::bozukCevapliEklemeSepetiYeniler()
{
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    const int satirlar = F->sepet->RecordCount();
    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu(1)); });
    Ara(QStringLiteral("X"));
    const int yukleme = S().CallCount("SepetVer2");
    S().SetFault("SepetEkle2", {.kind = K::MalformedJson, .Times = 1});
    Kutular->Clear();
    gui::Guard([&] {
        F->stok->First();
        F->SepetSatirEkle(F->stok, 2, 100, 0, 0, 0, 0);
    });
    QCOMPARE(S().CallCount("SepetEkle2"), 1);
    QCOMPARE(Kutular->Count(), 1);  // the broken answer is reported
    // The line was added on the server: the reloaded basket shows it.
    QCOMPARE(S().CallCount("SepetVer2"), yukleme + 1);
    QCOMPARE(F->sepet->RecordCount(), satirlar + 1);
    QVERIFY(F->sepet->Locate(QStringLiteral("STOKNO"), 1));
    QVERIFY(!F->bagc->Connected());
}

// ---- the wait cursor of foreground calls ---------------------------------------------------------

void TstAnaYol::bekleImleci()
{
    // What the cursor was while the server worked on the call (the main thread waits).
    std::atomic<int> imlec{-1};
    auto gozle = [&](TCall& c) {
        const QCursor* o = QGuiApplication::overrideCursor();
        imlec = o ? int(o->shape()) : int(Qt::ArrowCursor);
        c.ResultFlag(true);
    };
    QVERIFY(!QGuiApplication::overrideCursor());
    S().SetCanned("SiparisKaydet", gozle);
    S().SetFault("SiparisKaydet", {.kind = K::Delay, .DelayMs = 300, .Times = 1});
    QVERIFY(F->SiparisGonder(1, 1, 1, QString()));
    QCOMPARE(imlec.load(), int(Qt::WaitCursor));
    QVERIFY(!QGuiApplication::overrideCursor());
    // A failing call gives the cursor back as well.
    imlec = -1;
    S().SetFault("SiparisKaydet", {.kind = K::Error, .ErrorText = QStringLiteral("Kaydedilemedi"), .Times = 1});
    gui::Guard([&] { F->SiparisGonder(1, 1, 1, QString()); });
    QVERIFY(!QGuiApplication::overrideCursor());
    // No server: the attempts and their pauses wait, the boxes between them do not.
    int kutularBeklerken = 0;
    Kutular->OnPresent = [&](const TMessageBox&, int) {
        if (QGuiApplication::overrideCursor()) ++kutularBeklerken;
        return -1;
    };
    Kutular->Clear();
    S().SetRefuseConnections(true);
    gui::Guard([&] { QVERIFY(!F->SiparisGonder(1, 1, 1, QString())); });
    S().SetRefuseConnections(false);
    Kutular->OnPresent = nullptr;
    QCOMPARE(Kutular->Count(), 12);
    QCOMPARE(kutularBeklerken, 0);
    QVERIFY(!QGuiApplication::overrideCursor());
    // Calls of other threads leave the window's cursor alone.
    imlec = -1;
    S().SetCanned("SepetVer2", gozle);
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    QCOMPARE(imlec.load(), int(Qt::ArrowCursor));
}

// ---- the tabs from the keyboard --------------------------------------------------------------------

// Ctrl+Tab and Ctrl+Shift+Tab switch tabs from the search box and from the stock grid,
// which take Tab for themselves; the tab shown loads its list as after a click.
void TstAnaYol::ctrlTabSonrakiSekme()
{
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F));
    F->araedit->setFocus();
    QVERIFY(F->araedit->hasFocus());
    const int sepetYukleme = S().CallCount("SepetVer2");
    QTest::keyClick(F->araedit, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(F->sPageControl1->ActivePage(), F->ssepet);
    Bekle();
    QCOMPARE(S().CallCount("SepetVer2"), sepetYukleme + 1);
    QVERIFY(F->araedit->hasFocus());  // the search box keeps the focus and its text
    QCOMPARE(F->araedit->text(), QString());
    // Shift+Tab with Ctrl arrives as Backtab.
    QTest::keyClick(F->araedit, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(F->sPageControl1->ActivePage(), F->sstoklistesi);

    S().SetCanned("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu(3)); });
    Ara(QStringLiteral("BALATA"));
    QTableView* izgara = F->cxGrid1->View();
    izgara->setFocus();
    QVERIFY(izgara->hasFocus());
    const QModelIndex hucre = izgara->currentIndex();
    QTest::keyClick(izgara, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(F->sPageControl1->ActivePage(), F->ssepet);
    QCOMPARE(izgara->currentIndex(), hucre);
    // The stock page went out of sight with the focus: the tab strip holds it now.
    QVERIFY(F->sPageControl1->hasFocus());
    Bekle();
    QCOMPARE(S().CallCount("SepetVer2"), sepetYukleme + 2);
    QTest::keyClick(F->sPageControl1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(F->sPageControl1->ActivePage(), F->sstoklistesi);
    QTest::keyClick(F->sPageControl1, Qt::Key_Right);
    QCOMPARE(F->sPageControl1->ActivePage(), F->ssepet);
}

// A tab the customer type hides (the campaign tab of type 4) is passed over both ways.
void TstAnaYol::ctrlTabGizliSekmeyiAtlar()
{
    F->MusteriTipiUygula(4);
    QVERIFY(!F->skampanyali->TabVisible());
    F->sPageControl1->SetActivePage(F->syeniler);
    Bekle();
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F));
    F->araedit->setFocus();
    const int kampanya = S().CallCount("KampanyaliVer2");
    const int yeniler = S().CallCount("YenilerVer2");
    const int duyuru = S().CallCount("AcilisEkranlarVer2");
    QTest::keyClick(F->araedit, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(F->sPageControl1->ActivePage(), F->sTabSheetduyuru);
    QTRY_VERIFY_WITH_TIMEOUT(!F->DuyuruYukleniyor(), 30000);
    QCOMPARE(S().CallCount("AcilisEkranlarVer2"), duyuru + 1);
    QTest::keyClick(F->araedit, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(F->sPageControl1->ActivePage(), F->syeniler);
    Bekle();
    QCOMPARE(S().CallCount("YenilerVer2"), yeniler + 1);
    QCOMPARE(S().CallCount("KampanyaliVer2"), kampanya);
}

// "Sipariş Onay" from the keyboard alone: Tab from the first control to the cargo kinds,
// Space, Tab to the company, Down, Tab into the note, the note typed, Tab on to the buttons
// and Space on "Evet". The order the server records carries the note without a tab.
void TstAnaYol::onayKlavyeIleNotSekmesiz()
{
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    QVERIFY(F->sepet->RecordCount() > 0);
    F->HepsiniSecBtn->click();
    QStringList odaklar;  // where each key went
    F->ModalGoster = [&](QDialog* d) {
        auto* o = qobject_cast<TONAYSIP*>(d);
        if (!o) return int(QDialog::Rejected);
        o->show();
        o->activateWindow();  // a tool window: its owner would stay the active one
        if (!QTest::qWaitFor([o] { return QApplication::activeWindow() == o && o->focusWidget(); }))
            return int(QDialog::Rejected);
        const auto tus = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
            odaklar << o->focusWidget()->objectName();
            QTest::keyClick(o->focusWidget(), k, m);
        };
        tus(Qt::Key_Tab);    // from the first delivery kind to the first cargo kind
        tus(Qt::Key_Space);  // chosen: its companies are loaded
        tus(Qt::Key_Tab);
        tus(Qt::Key_Down);   // the first company
        tus(Qt::Key_Tab);
        QTest::keyClicks(o->focusWidget(), QStringLiteral("Acil gelsin"));
        tus(Qt::Key_Tab);
        tus(Qt::Key_Tab);
        tus(Qt::Key_Backtab, Qt::ShiftModifier);
        tus(Qt::Key_Space);
        return o->result();
    };
    S().ClearCalls();
    Kutular->Clear();
    // "Gönder" is out of the Tab order: its underlined letter is the keyboard's road to it.
    F->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F));
    QTest::keyClick(F, Qt::Key_G, Qt::AltModifier);
    QTRY_VERIFY(!Kutular->Texts().isEmpty());  // the button's click follows its key a moment later
    QCOMPARE(odaklar, (QStringList{"item0", "item0", "item0", "kargocombo", "kargocombo", "aciklamagir", "Button1",
                                   "Button2", "Button1"}));
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Siparişiniz Gönderildi !")});
    QString not_;
    for (const standin::TRecordedCall& c : S().Calls())
        if (c.Method == QLatin1String("SiparisKaydet"))
            for (const standin::TRecordedValue& v : c.Params)
                if (v.Name == QLatin1String("_aciklama")) not_ = v.Value.toString();
    QCOMPARE(not_, QStringLiteral("Acil gelsin"));
}

QTEST_MAIN(TstAnaYol)
#include "tst_anayol.moc"

// The announcements tab, the search keys, the opening advertisements' count in the
// start-up job and their viewer, against an in-process server whose answers the test sets.
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"

#include "yardim_test.h"

#include "platform/dbx/dbxtable.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/mainthread.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/imagebox.h"
#include "platform/widgets/stylemanager.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/mobilstokunit.h"
#include "server/servercontract.h"
#include "server/utils.h"
#include "standin/core/standinserver.h"
#include "tests/fixtures/hostile.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QScrollBar>
#include <QTest>

#include <QThread>
#include <QWindow>

#include <atomic>
#include <mutex>

using standin::TCall;
using FT = dbx::TFieldType;

namespace {

QImage Resim(int w, int h, QColor renk)
{
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(renk);
    QPainter p(&im);
    p.fillRect(QRect(w / 4, h / 4, w / 2, h / 2), Qt::white);
    return im;
}

QByteArray Kaydet(const QImage& im, const char* bicim)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    im.save(&buf, bicim, 85);
    return b;
}

// A one-colour GIF (Qt writes no GIF): codes kept at three bits by a clear after every
// second pixel.
QByteArray Gif(int w, int h)
{
    QByteArray g("GIF89a");
    auto u16 = [&](int v) { g.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(w);
    u16(h);
    g.append(char(0x80)).append('\0').append('\0');
    g.append("\x2E\x7D\x32\xFF\xFF\xFF", 6);
    g.append(',');
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    g.append('\0').append(char(2));
    QByteArray veri;
    quint32 tampon = 0;
    int bit = 0;
    auto yaz = [&](int kod) {
        tampon |= quint32(kod) << bit;
        bit += 3;
        while (bit >= 8) {
            veri.append(char(tampon & 0xFF));
            tampon >>= 8;
            bit -= 8;
        }
    };
    for (int i = 0; i < w * h; ++i) {
        if (i % 2 == 0) yaz(4);
        yaz(0);
    }
    yaz(5);
    if (bit) veri.append(char(tampon & 0xFF));
    for (int i = 0; i < veri.size(); i += 255) {
        const QByteArray blok = veri.mid(i, 255);
        g.append(char(blok.size())).append(blok);
    }
    g.append('\0').append(';');
    return g;
}

// Colours after JPEG compression: close, not equal.
bool Yakin(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 16 && qAbs(a.green() - b.green()) < 16 && qAbs(a.blue() - b.blue()) < 16;
}

QString Hex(const QByteArray& b) { return QString::fromLatin1(b.toHex().toUpper()); }

struct TEkran {
    QString Resim;  // hexadecimal text
    QString Baslik;
    QString Arama;
};

dbx::TDBXTable StokTablosu()
{
    dbx::TDBXTable t;
    t.AddColumn(QStringLiteral("STOK_STOKNO"), FT::Integer);
    t.AddColumn(QStringLiteral("ADI"), FT::String);
    t.AddColumn(QStringLiteral("DEPO2"), FT::String);
    const auto r = t.AppendRow();
    t.SetValue(r, 0, 1);
    t.SetValue(r, 1, QStringLiteral("ÖN FREN BALATASI"));
    t.SetValue(r, 2, QStringLiteral("VAR"));
    return t;
}

const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

}  // namespace

class TstDuyuru : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // announcements tab
    void duyuruGorunumu();
    void duyurularYuklenir();
    void bosVeYokListe_data();
    void bosVeYokListe();
    void bozukResimMetni();
    void olcusuzResimler();
    void sunucuHatasiSatirlarKalir();
    void baglantiYokSatirlarKalir();
    void ustUsteYuklemeler();
    void tekrarGosterimdeSatirYerinde_data();
    void tekrarGosterimdeSatirYerinde();

    // search keys
    void aramaAnahtari_data();
    void aramaAnahtari();
    void odakYokkenCiftTiklama();
    void aramaSurerkenAnahtar();
    void tip4KampanyaSekmesiGizli();

    // start-up job
    void baslangicIsi_data();
    void baslangicIsi();
    void acilisReklamSecimi_data();
    void acilisReklamSecimi();

    // viewer
    void gezinmeUclarda();
    void tekReklam();
    void yuklemeSirasindaTuslar();
    void digerTuslarKapatir_data();
    void digerTuslarKapatir();
    void resimTiklama_data();
    void resimTiklama();
    void yuklemeSirasindaKapatma();
    void herYuklemeKendiBaglantisi();
    void jpegOlmayanVeOlmayanReklam();
    void olcusuzReklamResmi();
    void baglantiKopar();
    void uzunBaslik_data();
    void uzunBaslik();

private:
    // A viewer on the test's server, shown without a modal loop, its first load ended.
    std::unique_ptr<Tacilisreklam> Gosterici(bool bekle = true);
    void YuklemeBitti(Tacilisreklam* v);
    void SekmeyiGoster();
    void DuyuruBekle();

    standin::TStandinServer FSrv;
    std::mutex FKilit;
    std::vector<TEkran> FDuyurular;
    bool FDuyuruYok = false;  // AcilisEkranlarVer2 answers no object
    std::atomic<bool> FUstUste{false};
    std::atomic<int> FUstUsteSira{0};
    std::vector<TEkran> FReklamlar;
    int FReklamAdet = 0;  // what AcilisReklamAdet answers (independent of the list)
    QString FBalonSirasindaBaslik;

    TForm1* F = nullptr;
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
    std::function<int(QDialog*)> Modal;
};

void TstDuyuru::initTestCase()
{
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    contract::Install();
    FSrv.Handle("AcilisEkranlarVer2", [this](TCall& c) {
        if (FUstUste) {
            // The test holds the first request; released, it answers with one row, the
            // later showing's request with two.
            const bool gec = FUstUsteSira.fetch_add(1) == 0;
            TAcilisEkranlariki h;
            QList<TAcilisEkran*> liste;
            for (int i = 0; i < (gec ? 1 : 2); ++i) {
                auto* a = new TAcilisEkran();
                a->SetBaslik(QString::number(i));
                liste << a;
            }
            h.SetEkranlar(liste);
            c.ResultObject(&h);
            return;
        }
        std::lock_guard<std::mutex> l(FKilit);
        if (FDuyuruYok) {
            c.ResultObject(nullptr);
            return;
        }
        TAcilisEkranlariki h;
        QList<TAcilisEkran*> liste;
        int no = 1;
        for (const TEkran& e : FDuyurular) {
            auto* a = new TAcilisEkran();
            a->SetSiraNo(no++);
            a->SetResim(e.Resim);
            a->SetBaslik(e.Baslik);
            a->SetArama(e.Arama);
            liste << a;
        }
        h.SetEkranlar(liste);
        c.ResultObject(&h);
    });
    FSrv.Handle("AcilisReklamAdet", [this](TCall& c) {
        std::lock_guard<std::mutex> l(FKilit);
        c.ResultInt(FReklamAdet);
    });
    FSrv.Handle("AcilisREklamVer", [this](TCall& c) {
        std::lock_guard<std::mutex> l(FKilit);
        const int sira = c.Int("sira");
        if (sira < 0 || sira >= int(FReklamlar.size())) {
            c.ResultObject(nullptr);
            return;
        }
        TAcilisEkran e;
        e.SetSiraNo(sira + 1);
        e.SetResim(FReklamlar[size_t(sira)].Resim);
        e.SetBaslik(FReklamlar[size_t(sira)].Baslik);
        e.SetArama(FReklamlar[size_t(sira)].Arama);
        c.ResultObject(&e);
    });
    FSrv.Handle("StokAraGetir", [](TCall& c) { c.ResultTable(StokTablosu()); });
    FSrv.Handle("KampanyaliVer2", [](TCall& c) { c.ResultTable(StokTablosu()); });
    FSrv.Handle("YenilerVer2", [](TCall& c) { c.ResultTable(StokTablosu()); });
    FSrv.Handle("KayanYaziGetir", [](TCall& c) { c.ResultText(QStringLiteral("Hoş geldiniz")); });
    for (const char* m : {"BannerResimVer", "BannerResimVer2", "BannerResimVer3"})
        FSrv.Handle(m, [](TCall& c) { c.ResultStream(QByteArray()); });
    FSrv.Handle("BalonGetir", [this](TCall& c) {
        // What the announcements tab reads when the badges are asked for: the caption
        // written by the advertisements' count just before.
        const QString once = gui::SynchronizeResult([this] { return F ? F->sTabSheetduyuru->Caption() : QString(); });
        {
            std::lock_guard<std::mutex> l(FKilit);
            FBalonSirasindaBaslik = once;
        }
        dbx::TDBXTable t;
        for (const char* n : {"SEPET", "YENI", "KAMPANYA", "DUYURU"}) t.AddColumn(QString::fromLatin1(n), FT::Integer);
        t.AddColumn(QStringLiteral("BAKIYE"), FT::Float);
        const auto r = t.AppendRow();
        for (int i = 0; i < 4; ++i) t.SetInteger(r, i, 2);
        t.SetFloat(r, 4, 2.0);
        c.ResultTable(t);
    });
    FSrv.Start();
}

void TstDuyuru::init()
{
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular.clear();
        FDuyuruYok = false;
        FUstUste = false;
        FReklamlar = {
            {Hex(Kaydet(Resim(600, 400, QColor(0xC0, 0x30, 0x30)), "JPEG")), QStringLiteral("Birinci Reklam"),
             QStringLiteral("#KAMPANYA#")},
            {Hex(Kaydet(Resim(600, 400, QColor(0x30, 0xC0, 0x30)), "JPEG")), QStringLiteral("İkinci Reklam"),
             QStringLiteral("FILTRE")},
            {Hex(Kaydet(Resim(600, 400, QColor(0x30, 0x30, 0xC0)), "JPEG")), QStringLiteral("Üçüncü Reklam"),
             QStringLiteral("   ")},
        };
        FReklamAdet = 3;
        FBalonSirasindaBaslik.clear();
    }
    FSrv.ClearCalls();
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    F = BayiPenceresi(FSrv.Port());
    F->sbilgi->SetCariAdi(QStringLiteral("ÖZKAN OTO PARÇA"));
    Modal = nullptr;
    F->ModalGoster = [this](QDialog* d) {
        d->show();
        return Modal ? Modal(d) : int(QDialog::Rejected);
    };
    F->resize(1350, 900);
    F->show();
    QVERIFY(QTest::qWaitForWindowExposed(F));
}

void TstDuyuru::cleanup()
{
    FSrv.ReleaseHeld();  // a check that failed may have left a call held
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(F->araedit->isEnabled(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 30000);
    FSrv.ClearFaults();
    delete F;
    F = nullptr;
    Kutular.reset();
}

void TstDuyuru::SekmeyiGoster()
{
    if (F->sPageControl1->ActivePage() == F->sTabSheetduyuru) F->sPageControl1->SetActivePage(F->sstoklistesi);
    F->sPageControl1->SetActivePage(F->sTabSheetduyuru);
}

void TstDuyuru::DuyuruBekle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!F->DuyuruYukleniyor() && GorevlerBitti(), 30000);
}

// ---- announcements tab ---------------------------------------------------------------------

void TstDuyuru::duyuruGorunumu()
{
    DataGrid* g = F->cxGridduyuruBandedDuyuru;
    QCOMPARE(g, F->cxGridduyuru);
    QVERIFY(g->Unbound());
    QCOMPARE(g->ColumnCount(), 3);
    QStringList adlar;
    for (int i = 0; i < 3; ++i) adlar << g->Column(i)->Name();
    QCOMPARE(adlar, (QStringList{"cxGridduyuruBandedDuyuruduyuru", "cxGridduyuruBandedDuyurubaslik",
                                 "cxGridduyuruBandedDuyuruarama"}));
    TGridColumn* resim = g->Column(0);
    QVERIFY(resim->Visible());
    QCOMPARE(resim->Width(), 605);
    QCOMPARE(resim->Kind(), TColumnKind::PictureBytes);
    QVERIFY(!resim->Filterable());
    for (int i = 1; i < 3; ++i) QVERIFY(!g->Column(i)->Visible() && !g->Column(i)->Chooser());
    const TGridOptions& o = g->Options();
    QVERIFY(!o.ShowHeader);
    QVERIFY(!o.GroupByBox);
    QVERIFY(!o.FocusRect);
    QCOMPARE(o.RowHeight, 405);
    QVERIFY(o.ScrollByPixel);
    QVERIFY(!o.Sorting && !o.FilterButtons && !o.QuickCustomization && o.ReadOnly);
    QCOMPARE(g->font().family(), QStringLiteral("Arial"));
    QCOMPARE(g->font().pixelSize(), 11);
    QVERIFY(F->gifduyuru->isHidden());
    QCOMPARE(F->gifduyuru->size(), F->gifstokara->size());  // the search's size
    QCOMPARE(F->gifduyuru->size(), QSize(28, 27));
}

void TstDuyuru::duyurularYuklenir()
{
    // Four picture formats recognised by their content, and one announcement without
    // picture text whose key still works.
    const QByteArray jpeg = Kaydet(Resim(600, 400, QColor(0xB0, 0x20, 0x20)), "JPEG");
    const QByteArray png = Kaydet(Resim(300, 200, QColor(0x20, 0x80, 0x20)), "PNG");
    const QByteArray gif = Gif(120, 80);
    const QByteArray bmp = Kaydet(Resim(900, 600, QColor(0x20, 0x20, 0xB0)), "BMP");  // larger than the cell
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular = {{Hex(jpeg), QStringLiteral("Kış Kampanyası"), QStringLiteral("#KAMPANYA#")},
                      {Hex(png).toLower(), QStringLiteral("Yeni Ürünler"), QStringLiteral("#YENİ#")},
                      {QString(), QStringLiteral("Resimsiz Duyuru"), QStringLiteral("FREN BALATASI")},
                      {Hex(gif), QStringLiteral("GIF"), QString()},
                      {Hex(bmp), QStringLiteral("BMP"), QStringLiteral("   ")}};
    }
    FSrv.SetFault("AcilisEkranlarVer2", standin::TFault{.kind = standin::TFault::Kind::Hold, .Times = 1});
    SekmeyiGoster();
    // During the load: the busy picture, the grid disabled, the view in its update bracket.
    QVERIFY(F->gifduyuru->isVisible());
    QVERIFY(!F->cxGridduyuru->isEnabled());
    QVERIFY(F->cxGridduyuruBandedDuyuru->Updating());
    FSrv.ReleaseHeld();
    DuyuruBekle();
    QVERIFY(F->gifduyuru->isHidden());
    QVERIFY(F->cxGridduyuru->isEnabled());
    QVERIFY(!F->cxGridduyuruBandedDuyuru->Updating());
    QVERIFY(Kutular->Texts().isEmpty());

    DataGrid* g = F->cxGridduyuruBandedDuyuru;
    QCOMPARE(g->RecordCountInView(), 5);
    QCOMPARE(g->RecordValue(0, QStringLiteral("duyuru")).toByteArray(), jpeg);
    QCOMPARE(g->RecordValue(1, QStringLiteral("duyuru")).toByteArray(), png);
    QVERIFY(g->RecordValue(2, QStringLiteral("duyuru")).toByteArray().isEmpty());
    QCOMPARE(g->RecordValue(3, QStringLiteral("duyuru")).toByteArray(), gif);
    QCOMPARE(g->RecordValue(1, QStringLiteral("baslik")).toString(), QStringLiteral("Yeni Ürünler"));
    QCOMPARE(g->RecordValue(2, QStringLiteral("arama")).toString(), QStringLiteral("FREN BALATASI"));
    QCOMPARE(g->RecordValue(4, QStringLiteral("arama")).toString(), QStringLiteral("   "));

    // The pictures drawn in their cells, each recognised by its content.
    const QImage ekran = g->View()->viewport()->grab().toImage();
    QVERIFY2(Yakin(ekran.pixelColor(302, 30), QColor(0xB0, 0x20, 0x20)), qPrintable(ekran.pixelColor(302, 30).name()));
    g->View()->scrollTo(g->View()->model()->index(1, 0));
    QTRY_COMPARE(g->View()->viewport()->grab().toImage().pixelColor(302, g->View()->visualRect(g->View()->model()->index(1, 0)).top() + 130),
                 QColor(0x20, 0x80, 0x20));
    QVERIFY(F->grab().save(Artifakt(QStringLiteral("duyurular.png"))));

    // The focused announcement without picture: its key searches.
    g->SetFocusedRowIndex(2);
    F->cxGridduyuruBandedDuyuruDblClick();
    QCOMPARE(F->sPageControl1->ActivePage(), F->sstoklistesi);
    QTRY_COMPARE_WITH_TIMEOUT(FSrv.CallCount("StokAraGetir"), 1, 20000);
    QCOMPARE(FSrv.CallsOf("StokAraGetir")[0].Params[0].Value.toString(), QStringLiteral("FREN BALATASI"));
}

void TstDuyuru::tekrarGosterimdeSatirYerinde_data()
{
    QTest::addColumn<int>("odak");    // the row the user focused before leaving; -1: none
    QTest::addColumn<int>("sonraki");  // rows of the next load
    QTest::addColumn<int>("beklenen"); // the focused row after showing the tab again
    QTest::newRow("ilk gösterim gibi: ilk satır") << -1 << 6 << 0;
    QTest::newRow("ortadaki satır yerinde kalır") << 3 << 6 << 3;
    QTest::newRow("ilk satır yerinde kalır") << 0 << 6 << 0;
    QTest::newRow("satır artık yok: ilk satır") << 5 << 2 << 0;
}

void TstDuyuru::tekrarGosterimdeSatirYerinde()
{
    // A double-click acts on the focused row: after the list is loaded again, the row the
    // user saw under the mouse is still there, not the last one.
    QFETCH(int, odak);
    QFETCH(int, sonraki);
    QFETCH(int, beklenen);
    const auto doldur = [this](int n) {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular.clear();
        for (int i = 0; i < n; ++i)
            FDuyurular.push_back({QString(), QStringLiteral("Duyuru %1").arg(i), QStringLiteral("ARAMA %1").arg(i)});
    };
    doldur(6);
    F->resize(1200, 900);
    SekmeyiGoster();
    DuyuruBekle();
    DataGrid* g = F->cxGridduyuruBandedDuyuru;
    QTableView* v = g->View();
    QCOMPARE(g->RecordCountInView(), 6);
    QCOMPARE(g->FocusedRowIndex(), 0);  // the first showing starts at the first row
    QCOMPARE(v->verticalScrollBar()->value(), 0);
    if (odak >= 0) {
        g->SetFocusedRowIndex(odak);
        v->scrollTo(v->model()->index(odak, 0), QAbstractItemView::PositionAtTop);
    } else {
        g->SetFocusedRowIndex(-1);
        v->verticalScrollBar()->setValue(0);
    }
    const int ust = odak >= 0 ? v->visualRect(v->model()->index(odak, 0)).top() : 0;
    doldur(sonraki);
    SekmeyiGoster();
    DuyuruBekle();
    QCOMPARE(g->RecordCountInView(), sonraki);
    QCOMPARE(g->FocusedRowIndex(), beklenen);
    QCOMPARE(g->FocusedValue(QStringLiteral("baslik")).toString(), QStringLiteral("Duyuru %1").arg(beklenen));
    if (beklenen == odak)
        QCOMPARE(v->visualRect(v->model()->index(beklenen, 0)).top(), ust);  // where it was
    else
        QCOMPARE(v->verticalScrollBar()->value(), 0);
}

void TstDuyuru::bosVeYokListe_data()
{
    QTest::addColumn<bool>("nesneYok");
    QTest::newRow("boş liste") << false;
    QTest::newRow("nesne yok") << true;
}

void TstDuyuru::bosVeYokListe()
{
    QFETCH(bool, nesneYok);
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular = {{QString(), QStringLiteral("Eski"), QString()}};
    }
    SekmeyiGoster();
    DuyuruBekle();
    QCOMPARE(F->cxGridduyuruBandedDuyuru->RecordCountInView(), 1);
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular.clear();
        FDuyuruYok = nesneYok;
    }
    SekmeyiGoster();
    DuyuruBekle();
    QCOMPARE(F->cxGridduyuruBandedDuyuru->RecordCountInView(), 0);
    QVERIFY(Kutular->Texts().isEmpty());
    // A double-click with no row does nothing.
    F->cxGridduyuruBandedDuyuruDblClick();
    QCOMPARE(F->sPageControl1->ActivePage(), F->sTabSheetduyuru);
}

void TstDuyuru::bozukResimMetni()
{
    // A text with a character that is no hexadecimal digit: that row stays without a
    // picture, the others are listed, and the conversion error is shown once after the
    // load. An odd number of digits and bytes that are no picture: an empty cell, no message.
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular = {{QStringLiteral("FFD8ZZ00"), QStringLiteral("Bozuk"), QStringLiteral("A")},
                      {QStringLiteral("FFD8F"), QStringLiteral("Tek"), QStringLiteral("B")},
                      {QStringLiteral("0102030405"), QStringLiteral("Resim Değil"), QStringLiteral("C")},
                      {Hex(Kaydet(Resim(60, 40, Qt::red), "JPEG")), QStringLiteral("Sağlam"), QStringLiteral("D")}};
    }
    SekmeyiGoster();
    DuyuruBekle();
    DataGrid* g = F->cxGridduyuruBandedDuyuru;
    QCOMPARE(g->RecordCountInView(), 4);
    QVERIFY(g->RecordValue(0, QStringLiteral("duyuru")).toByteArray().isEmpty());
    QCOMPARE(g->RecordValue(1, QStringLiteral("duyuru")).toByteArray(), QByteArray("\xFF\xD8\x0F", 3));
    QCOMPARE(g->RecordValue(3, QStringLiteral("baslik")).toString(), QStringLiteral("Sağlam"));
    const auto k = Kutular->Entries();
    QCOMPARE(k.size(), size_t(1));
    QCOMPARE(k[0].Box.Origin, TMessageBox::TOrigin::ErrorDisplay);
    QCOMPARE(k[0].Box.Text, QStringLiteral("'$ZZ' is not a valid integer value"));
    QVERIFY(F->cxGridduyuru->isEnabled());
    QVERIFY(F->gifduyuru->isHidden());
    g->grab();  // painting the rows that hold no picture must not fail
}

void TstDuyuru::olcusuzResimler()
{
    // Pictures whose header claims a canvas out of reason, or an 11 KB GIF of 500 frames
    // on a 4000 x 4000 canvas: refused before they are decoded, the rows are listed
    // without them, no message, and painting the grid decodes nothing of them either.
    const QByteArray bomba = hostile::GifBomb(4000, 4000, 500);
    const QByteArray buyukJpeg = hostile::Claiming("JPEG", 5000, 5000);
    const QByteArray buyukPng = hostile::Claiming("PNG", 5000, 5000);
    const QSize alan(603, 403);
    for (const QByteArray& b : {bomba, buyukJpeg, buyukPng})
        QVERIFY(TForm1::DuyuruResmiHazirla(b, alan).isNull());
    QVERIFY(!TForm1::DuyuruResmiHazirla(Kaydet(Resim(60, 40, Qt::red), "JPEG"), alan).isNull());
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular = {{Hex(bomba), QStringLiteral("Bomba"), QString()},
                      {Hex(buyukJpeg), QStringLiteral("Büyük JPEG"), QString()},
                      {Hex(buyukPng), QStringLiteral("Büyük PNG"), QString()},
                      {Hex(Kaydet(Resim(60, 40, Qt::red), "JPEG")), QStringLiteral("Sağlam"), QString()}};
    }
    QVERIFY(hostile::ResetPeak());
    const qint64 once = hostile::PeakKiB();
    SekmeyiGoster();
    DuyuruBekle();
    DataGrid* g = F->cxGridduyuruBandedDuyuru;
    QCOMPARE(g->RecordCountInView(), 4);
    for (int satir = 0; satir < 4; ++satir) {
        g->SetFocusedRowIndex(satir);  // each row in turn on the screen
        g->grab();
    }
    const qint64 artis = hostile::PeakKiB() - once;
    QVERIFY(Kutular->Texts().isEmpty());
    QVERIFY(F->cxGridduyuru->isEnabled());
    HOSTILE_MEMORY_BOUND(artis < 64 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(artis)));
}

void TstDuyuru::sunucuHatasiSatirlarKalir()
{
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular = {{QString(), QStringLiteral("Bir"), QString()}, {QString(), QStringLiteral("İki"), QString()}};
    }
    SekmeyiGoster();
    DuyuruBekle();
    FSrv.SetFault("AcilisEkranlarVer2", standin::TFault{.kind = standin::TFault::Kind::Error,
                                                        .ErrorText = QStringLiteral("Duyuru tablosu kilitli")});
    SekmeyiGoster();
    DuyuruBekle();
    QCOMPARE(F->cxGridduyuruBandedDuyuru->RecordCountInView(), 2);
    QCOMPARE(Kutular->Count(), 1);
    QVERIFY(Kutular->Texts()[0].contains(QStringLiteral("Duyuru tablosu kilitli")));
    QVERIFY(F->cxGridduyuru->isEnabled());
    QVERIFY(F->gifduyuru->isHidden());
}

void TstDuyuru::baglantiYokSatirlarKalir()
{
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular = {{QString(), QStringLiteral("Bir"), QString()}};
    }
    SekmeyiGoster();
    DuyuruBekle();
    FSrv.SetRefuseConnections(true);
    SekmeyiGoster();
    DuyuruBekle();
    FSrv.SetRefuseConnections(false);
    // Each failed attempt's own text, then the completion's message.
    const QStringList t = Kutular->Texts();
    QCOMPARE(t.size(), kBaglantiDenemeSayisi + 1);
    QCOMPARE(t.last(), kBaglantiYok);
    QCOMPARE(Kutular->Entries().back().Box.Type, mtError);
    QCOMPARE(F->cxGridduyuruBandedDuyuru->RecordCountInView(), 1);
    QVERIFY(F->cxGridduyuru->isEnabled());
}

void TstDuyuru::ustUsteYuklemeler()
{
    // The tab shown again while a load runs: no second load beside it; one more starts when
    // the running one has completed, the busy picture stays until then, and the rows of the
    // later showing's load remain.
    FUstUsteSira = 0;
    FUstUste = true;
    FSrv.SetFault("AcilisEkranlarVer2", standin::TFault{.kind = standin::TFault::Kind::Hold, .Times = 1});
    SekmeyiGoster();
    SekmeyiGoster();
    // The first load is held, and nothing runs beside it: the second showing waits. The
    // held load is the pool's only task, so no other load can start until it is released.
    QTRY_VERIFY_WITH_TIMEOUT(FSrv.CallCount("AcilisEkranlarVer2") == 1 && BekleyenGorevSayisi() == 1, 10000);
    QVERIFY(F->gifduyuru->isVisible());
    QVERIFY(F->cxGridduyuruBandedDuyuru->Updating());
    QVERIFY(!F->cxGridduyuru->isEnabled());
    FSrv.ReleaseHeld();
    DuyuruBekle();
    FUstUste = false;
    QCOMPARE(FUstUsteSira.load(), 2);
    QVERIFY(F->gifduyuru->isHidden());
    QVERIFY(F->cxGridduyuru->isEnabled());
    QVERIFY(!F->cxGridduyuruBandedDuyuru->Updating());
    QCOMPARE(F->cxGridduyuruBandedDuyuru->RecordCountInView(), 2);  // the later showing's rows
    QCOMPARE(FSrv.CallCount("AcilisEkranlarVer2"), 2);
}

// ---- search keys ---------------------------------------------------------------------------

void TstDuyuru::aramaAnahtari_data()
{
    QTest::addColumn<QString>("anahtar");
    QTest::addColumn<QString>("sonuc");  // kampanya, yeni, hic, ara
    QTest::newRow("#KAMPANYA#") << "#KAMPANYA#" << "kampanya";
    QTest::newRow("#YENİ#") << "#YENİ#" << "yeni";
    QTest::newRow("boş") << "" << "hic";
    QTest::newRow("boşluklar") << "   " << "hic";
    QTest::newRow("kontrol karakterleri") << "\t \r\n" << "hic";
    QTest::newRow("boşluklu #KAMPANYA#") << " #KAMPANYA#" << "ara";
    QTest::newRow("#yeni#") << "#yeni#" << "ara";
    QTest::newRow("#YENI# (noktasız)") << "#YENI#" << "ara";
    QTest::newRow("#Kampanya#") << "#Kampanya#" << "ara";
    QTest::newRow("katalog metni") << "FREN BALATASI" << "ara";
    QTest::newRow("boşluklu metin") << "  FILTRE " << "ara";
}

void TstDuyuru::aramaAnahtari()
{
    QFETCH(QString, anahtar);
    QFETCH(QString, sonuc);
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular = {{QString(), QStringLiteral("Duyuru"), anahtar}};
    }
    SekmeyiGoster();
    DuyuruBekle();
    F->cxGridduyuruBandedDuyuru->SetFocusedRowIndex(0);
    F->araedit->setText(QStringLiteral("ESKİ"));
    F->cxGridduyuruBandedDuyuruDblClick();
    if (sonuc == QLatin1String("kampanya")) {
        QCOMPARE(F->sPageControl1->ActivePage(), F->skampanyali);
    } else if (sonuc == QLatin1String("yeni")) {
        QCOMPARE(F->sPageControl1->ActivePage(), F->syeniler);
    } else if (sonuc == QLatin1String("hic")) {
        QCOMPARE(F->sPageControl1->ActivePage(), F->sTabSheetduyuru);
        QCOMPARE(F->araedit->text(), QStringLiteral("ESKİ"));
    } else {
        // The key goes into the search box, an upper-case box, blanks and all, and the
        // search runs with the box's text.
        QCOMPARE(F->sPageControl1->ActivePage(), F->sstoklistesi);
        QCOMPARE(F->araedit->text(), anahtar.toUpper());
        QTRY_VERIFY_WITH_TIMEOUT(F->araedit->isEnabled(), 20000);
        QCOMPARE(FSrv.CallCount("StokAraGetir"), 1);
        QCOMPARE(FSrv.CallsOf("StokAraGetir")[0].Params[0].Value.toString(), anahtar.toUpper());
        QCOMPARE(F->sstoklistesi->Caption(), QStringLiteral("1=Stok Listesi"));
    }
    if (sonuc != QLatin1String("ara")) {
        // No search runs or waits, so none can follow.
        QVERIFY(!F->StokAraniyor());
        QTRY_VERIFY(GorevlerBitti());
        QCOMPARE(FSrv.CallCount("StokAraGetir"), 0);
    }
}

void TstDuyuru::odakYokkenCiftTiklama()
{
    {
        std::lock_guard<std::mutex> l(FKilit);
        FDuyurular = {{QString(), QStringLiteral("Duyuru"), QStringLiteral("#KAMPANYA#")}};
    }
    SekmeyiGoster();
    DuyuruBekle();
    F->cxGridduyuruBandedDuyuru->SetFocusedRowIndex(-1);
    QCOMPARE(F->cxGridduyuruBandedDuyuru->FocusedRowIndex(), -1);
    F->cxGridduyuruBandedDuyuruDblClick();
    QCOMPARE(F->sPageControl1->ActivePage(), F->sTabSheetduyuru);
}

void TstDuyuru::aramaSurerkenAnahtar()
{
    // While a search runs (the search box disabled), a key goes into the box but starts no
    // second search.
    FSrv.SetFault("StokAraGetir", standin::TFault{.kind = standin::TFault::Kind::Hold, .Times = 1});
    F->araedit->setText(QStringLiteral("BIRINCI"));
    F->SpeedButton2Click();
    QVERIFY(!F->araedit->isEnabled());
    F->AramaAnahtariUygula(QStringLiteral("IKINCI"));
    QCOMPARE(F->araedit->text(), QStringLiteral("IKINCI"));
    FSrv.ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(F->araedit->isEnabled(), 20000);
    QCOMPARE(FSrv.CallCount("StokAraGetir"), 1);
    QCOMPARE(FSrv.CallsOf("StokAraGetir")[0].Params[0].Value.toString(), QStringLiteral("BIRINCI"));
}

void TstDuyuru::tip4KampanyaSekmesiGizli()
{
    // Customer type 4 has no campaign tab: the campaign key does not bring it up.
    F->MusteriTipiUygula(4);
    F->sbilgi->SetMusteriTipi(4);
    F->sPageControl1->SetActivePage(F->sTabSheetduyuru);
    QTRY_VERIFY_WITH_TIMEOUT(!F->DuyuruYukleniyor(), 20000);
    F->AramaAnahtariUygula(QStringLiteral("#KAMPANYA#"));
    QCOMPARE(F->sPageControl1->ActivePage(), F->sTabSheetduyuru);
    QCOMPARE(FSrv.CallCount("KampanyaliVer2"), 0);
    F->AramaAnahtariUygula(QStringLiteral("#YENİ#"));
    QCOMPARE(F->sPageControl1->ActivePage(), F->syeniler);
}

// ---- start-up job --------------------------------------------------------------------------

void TstDuyuru::baslangicIsi_data()
{
    QTest::addColumn<int>("adet");
    QTest::addColumn<bool>("hata");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("3") << 3 << false;
    QTest::newRow("sayı alınamaz") << 3 << true;
    QTest::newRow("eksi") << -1 << false;
}

void TstDuyuru::baslangicIsi()
{
    QFETCH(int, adet);
    QFETCH(bool, hata);
    {
        std::lock_guard<std::mutex> l(FKilit);
        FReklamAdet = adet;
    }
    if (hata)
        FSrv.SetFault("AcilisReklamAdet", standin::TFault{.kind = standin::TFault::Kind::Error});
    QString konum;
    int gosterim = 0;
    Modal = [&](QDialog* d) {
        auto* v = qobject_cast<Tacilisreklam*>(d);
        if (!v) return int(QDialog::Rejected);
        ++gosterim;
        // The viewer opens loading: arrows disabled, the busy picture running.
        if (!v->Button1->isEnabled() && !v->Button2->isEnabled() && v->gifstokara->isVisible()) konum = QStringLiteral("yükleniyor");
        (void)QTest::qWaitFor([&] { return !v->Yukleniyor(); }, 20000);
        konum += QLatin1Char('|') + v->Label2->text() + QLatin1Char('|') + v->Label1->text();
        v->grab().save(Artifakt(QStringLiteral("acilis_reklami.png")));
        return int(QDialog::Rejected);
    };
    F->BaslangicIsiniBaslat();
    QTRY_VERIFY_WITH_TIMEOUT(FSrv.CallCount("BalonGetir") == 1 && GorevlerBitti(), 30000);
    QCOMPARE(F->_acilisadet, hata ? 0 : adet);
    QCOMPARE(gosterim, adet > 0 && !hata ? 1 : 0);
    if (gosterim) {
        QCOMPARE(konum, QStringLiteral("yükleniyor|1 / 3|Birinci Reklam"));
        QCOMPARE(FSrv.CallsOf("AcilisREklamVer")[0].Params[0].Value.toInt(), 0);
    }
    // The count's caption stood until the badges replaced it; a failed count left it alone.
    QCOMPARE(FBalonSirasindaBaslik, hata ? QStringLiteral("Duyurular") : QString::number(adet) + QStringLiteral("=Duyurular"));
    QCOMPARE(F->sTabSheetduyuru->Caption(), QStringLiteral("2=Duyurular"));
    QVERIFY(Kutular->Texts().isEmpty());
}

void TstDuyuru::acilisReklamSecimi_data()
{
    QTest::addColumn<int>("reklam");   // the advertisement clicked (from 1)
    QTest::addColumn<QString>("sonuc");
    QTest::newRow("#KAMPANYA#") << 1 << "kampanya";
    QTest::newRow("arama") << 2 << "ara";
    QTest::newRow("boşluklar") << 3 << "hic";
}

void TstDuyuru::acilisReklamSecimi()
{
    QFETCH(int, reklam);
    QFETCH(QString, sonuc);
    F->_acilisadet = 3;
    QPointer<Tacilisreklam> goruntuleyici;
    Modal = [&](QDialog* d) {
        auto* v = qobject_cast<Tacilisreklam*>(d);
        goruntuleyici = v;
        (void)QTest::qWaitFor([&] { return !v->Yukleniyor(); }, 20000);
        for (int i = 1; i < reklam; ++i) {
            QTest::keyClick(v, Qt::Key_Right);
            (void)QTest::qWaitFor([&] { return !v->Yukleniyor(); }, 20000);
        }
        QTest::mouseClick(v->cxImage1, Qt::LeftButton, {}, v->cxImage1->rect().center());
        return v->result();
    };
    F->AcilisReklamGoster();
    QVERIFY(goruntuleyici.isNull());  // freed in every case
    if (sonuc == QLatin1String("kampanya")) {
        QCOMPARE(F->sPageControl1->ActivePage(), F->skampanyali);
    } else if (sonuc == QLatin1String("ara")) {
        QCOMPARE(F->araedit->text(), QStringLiteral("FILTRE"));
        QTRY_COMPARE_WITH_TIMEOUT(FSrv.CallCount("StokAraGetir"), 1, 20000);
        QCOMPARE(F->sPageControl1->ActivePage(), F->sstoklistesi);
    } else {
        QCOMPARE(F->sPageControl1->ActivePage(), F->sstoklistesi);
        QCOMPARE(FSrv.CallCount("StokAraGetir"), 0);
    }
}

// ---- viewer ---------------------------------------------------------------------------------

void TstDuyuru::YuklemeBitti(Tacilisreklam* v)
{
    QTRY_VERIFY_WITH_TIMEOUT(!v->Yukleniyor() && GorevlerBitti(), 20000);
    QVERIFY(v->Button1->isEnabled() && v->Button2->isEnabled());
    QVERIFY(v->gifstokara->isHidden());
}

std::unique_ptr<Tacilisreklam> TstDuyuru::Gosterici(bool bekle)
{
    std::unique_ptr<Tacilisreklam> v(new Tacilisreklam(F));
    v->Ac(F, F->bagc.get(), F->sbilgi.get());
    v->show();
    if (bekle) YuklemeBitti(v.get());
    return v;
}

void TstDuyuru::gezinmeUclarda()
{
    auto v = Gosterici();
    QCOMPARE(v->sirasi, 1);
    QCOMPARE(v->adet, 3);
    QCOMPARE(v->Label2->text(), QStringLiteral("1 / 3"));
    QCOMPARE(v->Label1->text(), QStringLiteral("Birinci Reklam"));
    QCOMPARE(v->arama, QStringLiteral("#KAMPANYA#"));
    QVERIFY(Yakin(v->cxImage1->Image().pixelColor(10, 10), QColor(0xC0, 0x30, 0x30)));
    // At the first one "previous" does nothing.
    v->Button1->click();
    QTest::keyClick(v.get(), Qt::Key_Left);
    QCOMPARE(v->sirasi, 1);
    QCOMPARE(FSrv.CallCount("AcilisREklamVer"), 1);
    // Next: the position label at once, the advertisement when it has arrived.
    QTest::keyClick(v.get(), Qt::Key_Right);
    QCOMPARE(v->sirasi, 2);
    QCOMPARE(v->Label2->text(), QStringLiteral("2 / 3"));
    YuklemeBitti(v.get());
    QCOMPARE(v->Label1->text(), QStringLiteral("İkinci Reklam"));
    v->Button2->click();
    YuklemeBitti(v.get());
    QCOMPARE(v->Label2->text(), QStringLiteral("3 / 3"));
    // At the last one "next" does nothing, by key or button; no wrap-around.
    QTest::keyClick(v.get(), Qt::Key_Right);
    v->Button2->click();
    QCOMPARE(v->sirasi, 3);
    QTest::keyClick(v.get(), Qt::Key_Left);
    QCOMPARE(v->sirasi, 2);
    YuklemeBitti(v.get());
    QVERIFY(v->isVisible());  // arrows never close the viewer
    // Two calls per load, the advertisement counted from 0 by the server.
    QList<int> siralar;
    for (const auto& c : FSrv.CallsOf("AcilisREklamVer")) siralar << c.Params[0].Value.toInt();
    QCOMPARE(siralar, (QList<int>{0, 1, 2, 1}));
    QCOMPARE(FSrv.CallCount("AcilisReklamAdet"), 4);
    // The layout: no title text, 606 x 480. The title is a blank, not empty: the window
    // system would show the program's name for an empty one.
    QVERIFY(!v->windowTitle().isEmpty() && v->windowTitle().trimmed().isEmpty());
    QCOMPARE(v->windowHandle()->title(), v->windowTitle());
    QCOMPARE(v->size(), QSize(606, 480));
    QCOMPARE(v->Button1xxx->text(), QStringLiteral("Kapat"));
    QCOMPARE(v->Panel1xx->height(), 41);
}

void TstDuyuru::tekReklam()
{
    {
        std::lock_guard<std::mutex> l(FKilit);
        FReklamAdet = 1;
    }
    auto v = Gosterici();
    QCOMPARE(v->Label2->text(), QStringLiteral("1 / 1"));
    QTest::keyClick(v.get(), Qt::Key_Right);
    QTest::keyClick(v.get(), Qt::Key_Left);
    v->Button1->click();
    v->Button2->click();
    QCOMPARE(v->sirasi, 1);
    QCOMPARE(FSrv.CallCount("AcilisREklamVer"), 1);
    // The count shrinks while the viewer is open: "next" stops at the new last one.
    {
        std::lock_guard<std::mutex> l(FKilit);
        FReklamAdet = 3;
    }
    auto w = Gosterici();
    QTest::keyClick(w.get(), Qt::Key_Right);
    YuklemeBitti(w.get());
    {
        std::lock_guard<std::mutex> l(FKilit);
        FReklamAdet = 2;
    }
    QTest::keyClick(w.get(), Qt::Key_Left);
    YuklemeBitti(w.get());
    QTest::keyClick(w.get(), Qt::Key_Right);
    YuklemeBitti(w.get());
    QCOMPARE(w->sirasi, 2);
    QTest::keyClick(w.get(), Qt::Key_Right);
    QCOMPARE(w->sirasi, 2);
}

void TstDuyuru::yuklemeSirasindaTuslar()
{
    FSrv.SetFault("AcilisREklamVer", standin::TFault{.kind = standin::TFault::Kind::Hold, .Times = 1});
    auto v = Gosterici(false);
    QVERIFY(!v->Button1->isEnabled() && !v->Button2->isEnabled());
    QVERIFY(v->gifstokara->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(FSrv.CallCount("AcilisReklamAdet"), 1, 10000);
    // Left and Right are consumed and do nothing while a load runs; the viewer stays.
    QTest::keyClick(v.get(), Qt::Key_Right);
    QTest::keyClick(v.get(), Qt::Key_Left);
    QCOMPARE(v->sirasi, 1);
    QVERIFY(v->isVisible());
    FSrv.ReleaseHeld();
    YuklemeBitti(v.get());
    QCOMPARE(FSrv.CallCount("AcilisREklamVer"), 1);
    QTest::keyClick(v.get(), Qt::Key_Right);
    QCOMPARE(v->sirasi, 2);
}

void TstDuyuru::uzunBaslik_data()
{
    QTest::addColumn<QString>("baslik");
    QTest::addColumn<bool>("kesik");  // the title shows that it goes on
    QTest::newRow("kısa") << QStringLiteral("Kış kampanyası") << false;
    QTest::newRow("20 MB") << QStringLiteral("Kış kampanyası başladı ").repeated(20'000'000 / 23) << true;
    QTest::newRow("satır satır") << QStringLiteral("Kış kampanyası\r\n").repeated(200'000) << true;
}

void TstDuyuru::uzunBaslik()
{
    // A title of any length stays inside the viewer: the viewer keeps its size and place,
    // its arrows and "Kapat" in sight, and the title shows one line, cut where it goes on.
    QFETCH(QString, baslik);
    QFETCH(bool, kesik);
    {
        std::lock_guard<std::mutex> l(FKilit);
        FReklamlar[0].Baslik = baslik;
    }
    auto v = Gosterici(false);
    const QRect yer = v->geometry();
    YuklemeBitti(v.get());
    v->layout()->activate();
    QCoreApplication::processEvents();
    QVERIFY(v->Label1->text() == baslik);
    QCOMPARE(v->geometry(), yer);
    QCOMPARE(v->size(), QSize(606, 480));
    QVERIFY(v->Label1->geometry().right() < v->width());
    QVERIFY(v->Label1->height() < 2 * v->Label1->fontMetrics().height() + 20);  // one line and its margins
    QVERIFY(v->cxImage1->height() >= 200);
    for (QWidget* d : {static_cast<QWidget*>(v->Button1), static_cast<QWidget*>(v->Button2), static_cast<QWidget*>(v->Button1xxx)}) {
        QVERIFY(d->isVisible());
        QVERIFY(v->rect().contains(QRect(d->mapTo(v.get(), QPoint(0, 0)), d->size())));
    }
    QCOMPARE(static_cast<QLabel*>(v->Label1)->text().endsWith(QChar(0x2026)), kesik);
}

void TstDuyuru::digerTuslarKapatir_data()
{
    QTest::addColumn<int>("tus");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Shift") << int(Qt::Key_Shift);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("A") << int(Qt::Key_A);
    QTest::newRow("Up") << int(Qt::Key_Up);
}

void TstDuyuru::digerTuslarKapatir()
{
    QFETCH(int, tus);
    auto v = Gosterici();
    v->setResult(-1);
    QTest::keyClick(v.get(), Qt::Key(tus));
    QVERIFY(!v->isVisible());
    QCOMPARE(v->result(), int(QDialog::Rejected));
}

void TstDuyuru::resimTiklama_data()
{
    QTest::addColumn<QString>("anahtar");
    QTest::addColumn<bool>("once");  // clicked before the first advertisement has arrived
    QTest::addColumn<int>("sonuc");
    QTest::newRow("anahtarlı") << "FILTRE" << false << int(QDialog::Accepted);
    QTest::newRow("boşluklar") << "  " << false << int(QDialog::Rejected);
    QTest::newRow("boş") << "" << false << int(QDialog::Rejected);
    QTest::newRow("yükleme bitmeden") << "FILTRE" << true << int(QDialog::Rejected);
}

void TstDuyuru::resimTiklama()
{
    QFETCH(QString, anahtar);
    QFETCH(bool, once);
    QFETCH(int, sonuc);
    {
        std::lock_guard<std::mutex> l(FKilit);
        FReklamlar[0].Arama = anahtar;
    }
    if (once)
        FSrv.SetFault("AcilisREklamVer", standin::TFault{.kind = standin::TFault::Kind::Hold, .Times = 1});
    auto v = Gosterici(!once);
    QTest::mouseClick(v->cxImage1, Qt::LeftButton, {}, v->cxImage1->rect().center());
    QVERIFY(!v->isVisible());
    QCOMPARE(v->result(), sonuc);
    if (sonuc == QDialog::Accepted) QCOMPARE(v->arama, anahtar);
    FSrv.ReleaseHeld();
}

void TstDuyuru::yuklemeSirasindaKapatma()
{
    // The viewer closed and freed while its load runs: the load keeps the clone until it
    // has ended, and its completion touches nothing.
    FSrv.SetFault("AcilisREklamVer", standin::TFault{.kind = standin::TFault::Kind::Hold, .Times = 1});
    auto v = Gosterici(false);
    QTRY_COMPARE_WITH_TIMEOUT(FSrv.CallCount("AcilisReklamAdet"), 1, 10000);
    std::weak_ptr<TSQLConnection> klon = v->con;
    v->Button1xxx->click();
    QVERIFY(!v->isVisible());
    QCOMPARE(v->result(), int(QDialog::Rejected));
    v.reset();
    QVERIFY(!klon.expired());  // still the load's
    FSrv.ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    QVERIFY(klon.expired());
    QVERIFY(Kutular->Texts().isEmpty());
}

void TstDuyuru::herYuklemeKendiBaglantisi()
{
    // Each load of the viewer works on a clone of its own: the first load's clone is gone
    // once the next load has ended, and the next one's is closed.
    auto v = Gosterici();
    std::weak_ptr<TSQLConnection> ilk = v->con;
    QVERIFY(!ilk.expired());
    QTest::keyClick(v.get(), Qt::Key_Right);
    YuklemeBitti(v.get());
    QCOMPARE(v->Label1->text(), QStringLiteral("İkinci Reklam"));
    QVERIFY(ilk.expired());
    QVERIFY(v->con);
    QVERIFY(!v->con->Connected());
}

void TstDuyuru::jpegOlmayanVeOlmayanReklam()
{
    // A PNG advertisement: the title and the key are the new ones, the picture and the
    // position label stay. An advertisement the server no longer has: nothing changes.
    {
        std::lock_guard<std::mutex> l(FKilit);
        FReklamlar[1].Resim = Hex(Kaydet(Resim(600, 400, Qt::green), "PNG"));
        FReklamlar.pop_back();  // count 3, but only two are there
    }
    auto v = Gosterici();
    const QImage ilk = v->cxImage1->Image();
    QVERIFY(!ilk.isNull());
    QTest::keyClick(v.get(), Qt::Key_Right);
    YuklemeBitti(v.get());
    QCOMPARE(v->Label1->text(), QStringLiteral("İkinci Reklam"));
    QCOMPARE(v->arama, QStringLiteral("FILTRE"));
    QCOMPARE(v->cxImage1->Image(), ilk);
    QCOMPARE(v->Label2->text(), QStringLiteral("2 / 3"));
    QTest::keyClick(v.get(), Qt::Key_Right);
    YuklemeBitti(v.get());
    QCOMPARE(v->Label1->text(), QStringLiteral("İkinci Reklam"));
    QCOMPARE(v->arama, QStringLiteral("FILTRE"));
    QCOMPARE(v->Label2->text(), QStringLiteral("3 / 3"));
    // A picture text that is no hexadecimal text: no message either.
    {
        std::lock_guard<std::mutex> l(FKilit);
        FReklamlar[0].Resim = QStringLiteral("XYZ");
    }
    QTest::keyClick(v.get(), Qt::Key_Left);
    YuklemeBitti(v.get());
    QTest::keyClick(v.get(), Qt::Key_Left);
    YuklemeBitti(v.get());
    QCOMPARE(v->Label1->text(), QStringLiteral("Birinci Reklam"));
    QCOMPARE(v->arama, QStringLiteral("#KAMPANYA#"));
    QCOMPARE(v->cxImage1->Image(), ilk);
    QVERIFY(Kutular->Texts().isEmpty());
    QVERIFY(v->isVisible());
}

void TstDuyuru::olcusuzReklamResmi()
{
    // An advertisement whose JPEG header claims 5000 x 5000 is refused before it is
    // decoded: the title and the key are the new ones, the picture and the position stay.
    {
        std::lock_guard<std::mutex> l(FKilit);
        FReklamlar[1].Resim = Hex(hostile::Claiming("JPEG", 5000, 5000));
    }
    auto v = Gosterici();
    const QImage ilk = v->cxImage1->Image();
    QVERIFY(!ilk.isNull());
    QTest::keyClick(v.get(), Qt::Key_Right);
    YuklemeBitti(v.get());
    QCOMPARE(v->Label1->text(), QStringLiteral("İkinci Reklam"));
    QCOMPARE(v->cxImage1->Image(), ilk);
    QCOMPARE(v->Label2->text(), QStringLiteral("2 / 3"));
    QVERIFY(Kutular->Texts().isEmpty());
}

void TstDuyuru::baglantiKopar()
{
    // The connection is lost during a load: swallowed, the buttons come back.
    FSrv.SetFault("AcilisREklamVer", standin::TFault{.kind = standin::TFault::Kind::Refuse, .Times = 1});
    auto v = Gosterici();
    QVERIFY(Kutular->Texts().isEmpty());
    QCOMPARE(v->adet, 3);
    QVERIFY(v->Label1->text().isEmpty());
    QVERIFY(v->cxImage1->Image().isNull());
    QTest::keyClick(v.get(), Qt::Key_Right);
    YuklemeBitti(v.get());
    QCOMPARE(v->Label1->text(), QStringLiteral("İkinci Reklam"));
}

int main(int argc, char** argv)
{
    TestEviKur();
    QApplication app(argc, argv);
    TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false);
    TstDuyuru t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_duyuru.moc"

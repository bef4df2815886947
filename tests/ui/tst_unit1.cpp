// The main window: the customer-type matrix, the whole start-up against the in-process
// stand-in on the client's fixed port (login, header, news line, banners, tab badges),
// the closing question, and screenshots of the login form and the main window.
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "zelvo_hosts.h"
#include "ui/girisformu.h"

#include "yardim_test.h"

#include "platform/dbx/dbxtable.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/mainthread.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/stylehook.h"
#include "platform/widgets/stylemanager.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "standin/core/standinserver.h"
#include "tests/fixtures/hostile.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <mutex>

namespace {

// A GIF of w x h pixels in one colour (codes kept at three bits by a clear code after
// every second pixel).
QByteArray Gif(int w, int h) {
    QByteArray g("GIF89a");
    auto u16 = [&](int v) { g.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(w);
    u16(h);
    g.append(char(0x80)).append('\0').append('\0');        // 2-colour global table
    g.append("\xE2\x0A\x17\xFF\xFF\xFF", 6);
    g.append(',');
    u16(0);
    u16(0);
    u16(w);
    u16(h);
    g.append('\0').append(char(2));                         // min code size 2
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
    const int n = w * h;
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0)
            yaz(4);  // clear
        yaz(0);
    }
    yaz(5);  // end
    if (bit)
        veri.append(char(tampon & 0xFF));
    for (int i = 0; i < veri.size(); i += 255) {
        const QByteArray blok = veri.mid(i, 255);
        g.append(char(blok.size())).append(blok);
    }
    g.append('\0').append(';');
    return g;
}

QByteArray Bmp(int w, int h) {
    QImage im(w, h, QImage::Format_RGB32);
    im.fill(QColor(0x2E, 0x4A, 0x62));
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    im.save(&buf, "BMP");
    return b;
}

}  // namespace

class TstUnit1 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cerceve();
    void musteriTipleri_data();
    void musteriTipleri();
    void baslangic_data();
    void baslangic();
    void baslangicBosYuklemeler();
    void duzHaberBozukAkim();
    void uzunHaber_data();
    void uzunHaber();
    void bakiyeKesri();
    void dusmancaBannerlar_data();
    void dusmancaBannerlar();
    void sunucuHatasiIsiBitirir_data();
    void sunucuHatasiIsiBitirir();
    void sunucuYokkenBaslangic();
    void pencereKapanincaIsBiter();
    void yutulanHataGunlugeYazilir();
    void girisIptal();
    void kapanisSorusu_data();
    void kapanisSorusu();

private:
    // Runs FormCreate with the login answered by the test; returns the window, which the
    // test case keeps until its start-up job has ended. A login that has not gone through
    // within a minute is cancelled, so FormCreate always returns.
    TForm1* GirisliPencere(const QString& ekranGoruntusu = {});

    standin::TStandinServer FSrv;
    std::mutex FKilit;
    std::unique_ptr<TSonucBilgisi> FKayit;
    QString FHaber;
    QByteArray FBanner1, FBanner2, FBanner3;
    bool FBalonVar = true;
    double FBakiye = 4.0;
    std::unique_ptr<TForm1> FPencere;
    std::unique_ptr<SurecGozlem> FGozlem;
    std::unique_ptr<KayitSunucu> FKutular;
};

void TstUnit1::initTestCase() {
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    FSrv.Handle("BuyukGetir", [this](standin::TCall& c) {
        std::lock_guard<std::mutex> l(FKilit);
        c.ResultObject(FKayit.get());
    });
    FSrv.Handle("KayanYaziGetir", [this](standin::TCall& c) {
        std::lock_guard<std::mutex> l(FKilit);
        c.ResultText(FHaber);
    });
    FSrv.Handle("BannerResimVer", [this](standin::TCall& c) { std::lock_guard<std::mutex> l(FKilit); c.ResultStream(FBanner1); });
    FSrv.Handle("BannerResimVer2", [this](standin::TCall& c) { std::lock_guard<std::mutex> l(FKilit); c.ResultStream(FBanner2); });
    FSrv.Handle("BannerResimVer3", [this](standin::TCall& c) { std::lock_guard<std::mutex> l(FKilit); c.ResultStream(FBanner3); });
    FSrv.Handle("BalonGetir", [this](standin::TCall& c) {
        dbx::TDBXTable t;
        t.AddColumn(QStringLiteral("SEPET"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("YENI"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("KAMPANYA"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("DUYURU"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("BAKIYE"), dbx::TFieldType::Float);
        std::lock_guard<std::mutex> l(FKilit);
        if (FBalonVar) {
            const auto r = t.AppendRow();
            t.SetInteger(r, 0, 5);
            t.SetInteger(r, 1, 0);
            t.SetInteger(r, 2, 3);
            t.SetInteger(r, 3, 2);
            t.SetFloat(r, 4, FBakiye);
        }
        c.ResultTable(t);
    });
    QString hata;
    const bool basladi = SabitPortaBaslat([&] { FSrv.Start(9090); }, &hata);
    QVERIFY2(basladi, qPrintable(hata));
}

void TstUnit1::init() {
    std::lock_guard<std::mutex> l(FKilit);
    FKayit = std::make_unique<TSonucBilgisi>();
    FKayit->SetADI(QStringLiteral("AHMET"));
    FKayit->SetSIFRE(QStringLiteral("1234"));
    FKayit->SetAKTIF(1);
    FKayit->SetVarmi(true);
    FKayit->SetMusteriTipi(3);
    FKayit->SetCariAdi(QStringLiteral("ÖZTÜRK OTOMOTİV LTD. ŞTİ."));
    FKayit->SetSaticiAdi(QStringLiteral("Mehmet Kaya"));
    FKayit->SetSaticiTelefon(QStringLiteral("0532 000 00 00"));
    FKayit->SetSaticiMail(QStringLiteral("mehmet@zelvogroup.com.tr"));
    FHaber = QStringLiteral("Yeni kampanya: <b>balatalarda</b> %10 indirim");
    FBanner1.clear();
    FBanner2 = Gif(40, 60);
    FBanner3 = Bmp(300, 100);
    FBalonVar = true;
    FBakiye = 4.0;
    FSrv.ClearCalls();
    QFile::remove(Tgirisform::AyarDosyasiYolu());
    FGozlem = std::make_unique<SurecGozlem>();
    FKutular = std::make_unique<KayitSunucu>();
}

void TstUnit1::cleanup() {
    // The start-up job shows its boxes through the recording presenter: it stays until the
    // job and its completion have run (also after a failed check, which may have left a
    // call held).
    FSrv.ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 120000);
    FPencere.reset();
    FSrv.ClearFaults();
    FKutular.reset();
    FGozlem.reset();
    Form1 = nullptr;
}

TForm1* TstUnit1::GirisliPencere(const QString& ekranGoruntusu) {
    FPencere = std::make_unique<TForm1>();
    TForm1* w = FPencere.get();
    Form1 = w;
    QTimer izci;
    QElapsedTimer sure;
    sure.start();
    bool yapildi = false;
    connect(&izci, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* g = qobject_cast<Tgirisform*>(t);
            if (!g || !g->isVisible())
                continue;
            if (yapildi && sure.elapsed() > 60000) {
                qWarning("login not through after a minute: %s", qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
                g->done(QDialog::Rejected);
            } else if (!yapildi) {
                yapildi = true;
                if (!ekranGoruntusu.isEmpty())
                    g->grab().save(Artifakt(ekranGoruntusu));
                g->findChild<QLineEdit*>(QStringLiteral("adi"))->setText(QStringLiteral("AHMET"));
                g->findChild<QLineEdit*>(QStringLiteral("sifre"))->setText(QStringLiteral("1234"));
                g->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            }
        }
    });
    izci.start(20);
    w->FormCreate();
    izci.stop();
    return w;
}

void TstUnit1::cerceve() {
    TForm1 w;
    QCOMPARE(w.sPageControl1->PageCount(), 9);
    const QStringList basliklar{"Stok Listesi", "Sepet", "Önceki Siparişler", "Cari Ekstre", "Yeni Stoklar",
                                "Kampanyalı Stoklar", "Duyurular", "Bakiyeler", "İletişim"};
    const QList<int> ikonlar{0, 8, 3, 1, 10, 6, 5, 7, 20};
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(w.sPageControl1->Pages(i)->Caption(), basliklar[i]);
        QCOMPARE(w.sPageControl1->Pages(i)->ImageIndex(), ikonlar[i]);
    }
    QCOMPARE(w.sPageControl1->ActivePage(), w.sstoklistesi);
    QCOMPARE(w.sPageControl1->TabHeight(), 45);
    QCOMPARE(w.sPageControl1->TabWidth(), 120);
    QCOMPARE(w.bagc->Params().value(QStringLiteral("Port")), QStringLiteral("9090"));
    QCOMPARE(w.bagc->Params().value(QStringLiteral("DatasnapContext")), QStringLiteral("datasnap/"));
    QCOMPARE(w.bagc->Params().value(QStringLiteral("DSProxyPort")), QStringLiteral("8090"));
    QCOMPARE(w.bagc->Params().value(QStringLiteral("HostName")), QStringLiteral("localhost"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Kullanıcı: "));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Firma: "));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("Temsilci: "));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("Label4"))->text(), QStringLiteral("Durum Açıklaması:    "));
    QStringList efsane;
    for (int i = 0; i < 6; ++i)
        efsane << w.findChild<QLabel*>(QStringLiteral("durumyazi%1").arg(i))->text();
    QCOMPARE(efsane, (QStringList{" Stok mevcut  ", " Telefon Açınız  ", " Yolda  ", " Tedarik Sürecinde ", " Özel Sipariş  ", " Yok  "}));
    QStringList menu;
    for (QMenu* m : {w.Genelmenu, w.popstok, w.PopupMenu1, w.poponceki, w.popekstre})
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                menu << a->objectName() + QLatin1Char('=') + a->text();
    QCOMPARE(menu, (QStringList{"M1=Mail Gönder", "N4=Şifre Değiştirme İsteği", "WebSitesi1=WebSitesi1", "G1=Çıkış",
                                "R1=Raporlar", "S2=Sepete Ekle", "B1=Sipariş Bakiyeleriniz", "S3=Siparişleri Göster",
                                "StokHareketleri1=Stok Hareketleri", "Deitir1=Satır Değiştir", "SatrSil1=Satır Sil",
                                "HepsiniSil1=Hepsini Sil", "S1=Siparişi İncele",
                                "SipariBakiyeleriniz1=Sipariş Bakiyeleriniz", "T1=Tüm Siparişler", "H1=Hareket İncele"}));
    // Divider lines of the context menus ("-").
    auto duzen = [](QMenu* m) {
        QStringList l;
        for (QAction* a : m->actions()) l << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return l;
    };
    QCOMPARE(duzen(w.popstok), (QStringList{"S2", "-", "B1", "S3", "-", "StokHareketleri1"}));
    QCOMPARE(duzen(w.PopupMenu1), (QStringList{"Deitir1", "-", "SatrSil1", "-", "HepsiniSil1"}));
    QCOMPARE(duzen(w.poponceki), (QStringList{"S1", "-", "SipariBakiyeleriniz1", "-", "T1"}));
    // The search bar: the decoration, the 340-pixel box and the two 40 x 33 buttons.
    w.resize(1350, 652);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.Image2->width(), 20);
    QVERIFY(!w.Image2->pixmap().isNull());
    QVERIFY(w.Image2->x() < w.araedit->x());
    QCOMPARE(w.araedit->width(), 340);
    QCOMPARE(w.SpeedButton2->size(), QSize(40, 33));
    QCOMPARE(w.SpeedButton1->size(), QSize(40, 33));
    w.hide();
    QVERIFY(!w.R1->isVisible());
    QVERIFY(w.musteritus->isHidden());
    QCOMPARE(w.musteritus->text(), QStringLiteral("Başka Cari Seç"));
    for (QWidget* g : {(QWidget*)w.gifstokara, (QWidget*)w.gifyeniler, (QWidget*)w.gifkampanyali, (QWidget*)w.gifduyuru,
                       (QWidget*)w.gifoncekiler, (QWidget*)w.gifsepet, (QWidget*)w.gifekstre})
        QVERIFY(g->isHidden());
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("gifstokara"))->size(), QSize(28, 27));  // the search's own busy picture
    QCOMPARE(w.RxGIFAnimator2->height(), 0);
    QVERIFY(w.RxGIFAnimator1->IsAnimation());
    QCOMPARE(w.RxGIFAnimator1->PictureSize(), QSize(409, 100));

    // The tabs' white text is the badge hook's, from the visual style; the pages and what
    // they hold keep the application's text colours (white text on the light pages would
    // not be seen).
    const QPalette uygulama = QApplication::palette();
    for (int i = 0; i < 9; ++i)
        QCOMPARE(w.sPageControl1->Pages(i)->palette().color(QPalette::WindowText), uygulama.color(QPalette::WindowText));
    QCOMPARE(w.cxGrid1->palette().color(QPalette::ButtonText), uygulama.color(QPalette::ButtonText));
    QCOMPARE(w.cxGrid1->palette().color(QPalette::Text), uygulama.color(QPalette::Text));
    QCOMPARE(w.toplamlbl->palette().color(QPalette::WindowText), uygulama.color(QPalette::WindowText));
    QCOMPARE(TStyleServices::TextColor(TThemedTab{}), QColor(Qt::white));
}

void TstUnit1::musteriTipleri_data() {
    QTest::addColumn<int>("tip");
    for (int t = 0; t <= 5; ++t)
        QTest::newRow(qPrintable(QString::number(t))) << t;
}

void TstUnit1::musteriTipleri() {
    QFETCH(int, tip);
    TForm1 w;
    w.MusteriTipiUygula(tip);
    const bool cari = tip == 1 || tip == 2;
    auto gosterilir = [](TGridColumn* c) { return c->Visible() && c->Chooser(); };
    auto gizli = [](TGridColumn* c) { return !c->Visible() && !c->Chooser(); };
    QCOMPARE(!w.musteritus->isHidden(), cari);
    QCOMPARE(w.R1->isVisible(), cari);
    for (TGridColumn* c : {w.cxGrid1DBTableView1KALAN, w.cxGrid1DBTableView1ALINANSIPARIS, w.cxGrid1DBTableView1VERILENSIPARIS,
                           w.cxGridDBColumn19, w.cxGridDBColumn22, w.cxGridDBColumn23, w.cxGridDBColumnKALAN,
                           w.cxGridDBColumn49, w.cxGridDBColumn50, w.cxGridDBTableView1KALAN}) {
        QVERIFY2(cari ? gosterilir(c) : gizli(c), qPrintable(c->Name()));
    }
    QCOMPARE(gizli(w.cxGridDBTableView1DURUM), tip == 3);
    QCOMPARE(gosterilir(w.cxGridDBTableView1DURUM), tip != 3);
    QCOMPARE(w.skampanyali->TabVisible(), tip != 4);
    for (TGridColumn* c : {w.cxGrid1DBTableView1K, w.cxGridDBTableView5K, w.cxGridDBTableView5KAMPFIYAT})
        QVERIFY2(tip == 4 ? gizli(c) : gosterilir(c), qPrintable(c->Name()));
    // The campaign price is hidden at design; type 4 takes it out of the chooser as well.
    QVERIFY(!w.cxGrid1DBTableView1KAMPFIYAT->Visible());
    QCOMPARE(w.cxGrid1DBTableView1KAMPFIYAT->Chooser(), tip != 4);
}

void TstUnit1::baslangic_data() {
    QTest::addColumn<int>("tip");
    QTest::newRow("tip 3") << 3;
    QTest::newRow("tip 4") << 4;
}

void TstUnit1::baslangic() {
    QFETCH(int, tip);
    FKayit->SetMusteriTipi(tip);
    auto w = GirisliPencere(tip == 3 ? QStringLiteral("giris_formu.png") : QString());
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    QCOMPARE(w->windowTitle(), QStringLiteral("Zelvo Group B2B Programı"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Zelvo Group B2B"));
    QCOMPARE(w->bagc->Params().value(QStringLiteral("HostName")), QStringLiteral(ZELVO_SERVER_HOST));
    QCOMPARE(w->WebSitesi1->text(), QStringLiteral("http://") + QStringLiteral(ZELVO_WEB_HOST));
    QCOMPARE(MessageFont().pointSize(), 15);
    QCOMPARE(w->sbilgi->MusteriTipi(), tip);
    QCOMPARE(w->skampanyali->TabVisible(), tip != 4);
    w->resize(1350, 700);
    w->show();
    // The start-up job fills the header, the news line, the banners and the badges.
    QTRY_COMPARE_WITH_TIMEOUT(w->sTabbakiyeler->Caption(), QStringLiteral("4=Bakiyeler"), 20000);
    QCOMPARE(w->kullanicilbl->text(), QStringLiteral("AHMET"));
    QCOMPARE(w->cariadilbl->text(), QStringLiteral("ÖZTÜRK OTOMOTİV LTD. ŞTİ."));
    QCOMPARE(w->saticilbl->text(), QStringLiteral("Mehmet Kaya Telefonu: 0532 000 00 00 email: mehmet@zelvogroup.com.tr"));
    QCOMPARE(w->kayanyazi->ItemCount(), 1);
    QCOMPARE(w->kayanyazi->Item(0).Style, TMarqueeItemStyle::Html);
    QVERIFY(w->kayanyazi->Active());
    QVERIFY(w->RxGIFAnimator1->IsAnimation());  // size 0: the built-in banner stays
    QCOMPARE(w->RxGIFAnimator2->height(), 60);
    QCOMPARE(w->Panel5->height(), 140);
    QVERIFY(w->RealTimeMarquee1->isVisible());
    QCOMPARE(w->RealTimeMarquee1->height(), 100);
    // The marquee's one item is drawn as a copy of the lower banner's bitmap.
    QImage parca;
    w->RealTimeMarquee1DrawItem(0, parca);
    QCOMPARE(parca.size(), QSize(300, 100));
    QCOMPARE(parca.pixelColor(150, 50), QColor(0x2E, 0x4A, 0x62));
    QCOMPARE(w->ssepet->Caption(), QStringLiteral("5=Sepet"));
    QCOMPARE(w->syeniler->Caption(), QStringLiteral("0=Yeni Stoklar"));
    QCOMPARE(w->skampanyali->Caption(), QStringLiteral("3=Kampanyalı"));
    QCOMPARE(w->sTabSheetduyuru->Caption(), QStringLiteral("2=Duyurular"));
    QVERIFY(FKutular->Kutular.empty());
    QTRY_VERIFY(GorevlerBitti());
    QVERIFY(w->grab().save(Artifakt(QStringLiteral("ana_pencere_tip%1.png").arg(tip))));
}

void TstUnit1::baslangicBosYuklemeler() {
    FKayit->SetSaticiAdi(QString());
    FKayit->SetSaticiTelefon(QString());
    FKayit->SetSaticiMail(QString());
    FHaber = QStringLiteral("   ");
    FBanner2.clear();
    FBanner3 = QByteArray("BM12345678");  // 10 bytes
    FBalonVar = false;
    auto w = GirisliPencere();
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(FSrv.CallCount("BalonGetir"), 1, 20000);
    QTRY_VERIFY(GorevlerBitti());  // the last step and the completion have run
    QCOMPARE(w->saticilbl->text(), QStringLiteral(" Telefonu:  email: "));
    QCOMPARE(w->kayanyazi->ItemCount(), 0);
    QVERIFY(w->kayanyazi->Active());  // started again, also without an item
    QCOMPARE(w->RxGIFAnimator2->height(), 0);
    QCOMPARE(w->Panel5->height(), 40);
    QVERIFY(w->RealTimeMarquee1->isHidden());
    QCOMPARE(w->ssepet->Caption(), QStringLiteral("Sepet"));
    QCOMPARE(w->sTabbakiyeler->Caption(), QStringLiteral("Bakiyeler"));
    QVERIFY(FKutular->Kutular.empty());
}

void TstUnit1::duzHaberBozukAkim() {
    // A plain text is shown as it came, "<" and "&" included.
    FHaber = QStringLiteral("Fiyatlar < 100 TL & indirim");
    // The upper banner's copy differs from the announced size: ignored without a message.
    FSrv.SetFault("BannerResimVer2", standin::TFault{.kind = standin::TFault::Kind::StreamSizeMismatch});
    // A main banner that is no picture: the built-in animation stays.
    static const char kBozukGif[] = "GIF89a\x01\x00 kein Bild";  // a NUL inside: the length is the array's
    FBanner1 = QByteArray(kBozukGif, sizeof kBozukGif - 1);
    auto w = GirisliPencere();
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(w->sTabbakiyeler->Caption(), QStringLiteral("4=Bakiyeler"), 20000);
    FSrv.ClearFaults();
    QCOMPARE(w->kayanyazi->ItemCount(), 1);
    QCOMPARE(w->kayanyazi->Item(0).Text, QStringLiteral("Fiyatlar < 100 TL & indirim"));
    QCOMPARE(w->kayanyazi->Item(0).Style, TMarqueeItemStyle::Text);
    QCOMPARE(w->RxGIFAnimator2->height(), 0);
    QCOMPARE(w->Panel5->height(), 140);
    QVERIFY(w->RxGIFAnimator1->IsAnimation());
    QCOMPARE(w->RxGIFAnimator1->PictureSize(), QSize(409, 100));
    QVERIFY(FKutular->Kutular.empty());
}

void TstUnit1::uzunHaber_data() {
    QTest::addColumn<QString>("haber");
    QTest::addColumn<bool>("bicimli");
    QTest::newRow("kelimeler") << QStringLiteral("Kampanya başladı ").repeated(250'000) << false;
    QTest::newRow("bosluksuz") << QString(4'000'000, QLatin1Char('K')) << false;
    QTest::newRow("bicimli") << QStringLiteral("<b>Yeni</b> <font color=\"#ff0000\">kampanya</font> ").repeated(80'000) << true;
}

void TstUnit1::uzunHaber() {
    // A news text of megabytes: the line takes its beginning, cut and marked, before it is
    // laid out; the start-up goes on to its last step.
    QFETCH(QString, haber);
    QFETCH(bool, bicimli);
    {
        std::lock_guard<std::mutex> l(FKilit);
        FHaber = haber;
    }
    auto w = GirisliPencere();
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(w->sTabbakiyeler->Caption(), QStringLiteral("4=Bakiyeler"), 20000);
    QCOMPARE(w->kayanyazi->ItemCount(), 1);
    const TMarqueeItem oge = w->kayanyazi->Item(0);
    QCOMPARE(oge.Style, bicimli ? TMarqueeItemStyle::Html : TMarqueeItemStyle::Text);
    QVERIFY2(oge.Text.size() <= Marquee::MaxMarkupLength + 1, qPrintable(QString::number(oge.Text.size())));
    QVERIFY(oge.Text.endsWith(QChar(0x2026)));
    QVERIFY(haber.startsWith(oge.Text.chopped(1)));
    QVERIFY(w->kayanyazi->ItemImage(0).sizeInBytes() <= qsizetype(16) << 20);
    QVERIFY(FKutular->Kutular.empty());
}

void TstUnit1::bakiyeKesri() {
    // The balances' count comes as a floating-point number; a fraction is cut off.
    FBakiye = 4.7;
    auto w = GirisliPencere();
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(w->sTabSheetduyuru->Caption(), QStringLiteral("2=Duyurular"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(w->sTabbakiyeler->Caption(), QStringLiteral("4=Bakiyeler"), 5000);
}

void TstUnit1::dusmancaBannerlar_data() {
    QTest::addColumn<QByteArray>("anaBanner");
    QTest::addColumn<bool>("yerlesikKalir");
    QTest::addColumn<QSize>("anaKutu");
    // 11 KB whose 500 frames each decode to a 4000 x 4000 canvas: refused, the built-in
    // animation stays.
    QTest::newRow("GIF bombasi") << hostile::GifBomb(4000, 4000, 500) << true << QSize(409, 100);
    // A header banner far wider than the header has room for is fitted into its bound.
    QTest::newRow("genis banner") << hostile::PlainGif(3000, 100) << false << QSize(600, 20);
}

void TstUnit1::dusmancaBannerlar() {
    // The three banners of a hostile server at once, the upper and the lower one 30000
    // pixels tall: memory stays bounded and the window keeps room for its tabs.
    QFETCH(QByteArray, anaBanner);
    QFETCH(bool, yerlesikKalir);
    QFETCH(QSize, anaKutu);
    FBanner1 = anaBanner;
    FBanner2 = hostile::PlainGif(2, 30000);
    FBanner3 = Bmp(2, 30000);
    QVERIFY(hostile::ResetPeak());
    const qint64 once = hostile::PeakKiB();
    auto w = GirisliPencere();
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    w->resize(1350, 700);
    w->show();
    QTRY_COMPARE_WITH_TIMEOUT(w->sTabbakiyeler->Caption(), QStringLiteral("4=Bakiyeler"), 20000);
    QTRY_VERIFY(GorevlerBitti());
    QTest::qWait(500);  // a taken animation would play meanwhile
    const qint64 artis = hostile::PeakKiB() - once;
    QVERIFY(FKutular->Kutular.empty());

    QCOMPARE(w->RxGIFAnimator1->IsAnimation(), yerlesikKalir);
    // The box's own size within its bound; the header's row may narrow it on a small screen.
    QCOMPARE(w->RxGIFAnimator1->sizeHint(), anaKutu);
    QVERIFY(w->RxGIFAnimator1->width() <= anaKutu.width());
    QCOMPARE(w->RxGIFAnimator1->height(), anaKutu.height());
    QCOMPARE(w->RxGIFAnimator2->PictureSize(), QSize(2, 30000));
    // The upper banner and the lower strip's picture each take their picture's height up
    // to a fifth of the height of the work area of the window's screen: these two are
    // taller, so they take that fifth.
    const int besteBir = w->screen()->availableGeometry().height() / 5;
    QVERIFY2(besteBir > 0 && besteBir < 30000, qPrintable(QString::number(besteBir)));
    QCOMPARE(w->RxGIFAnimator2->height(), besteBir);
    QCOMPARE(w->RealTimeMarquee1->height(), besteBir);
    QCOMPARE(w->Panel5->height(), besteBir + 40);
    QCOMPARE(w->Image3Bitmap.height(), besteBir);
    // The window fits the smallest screen (1024 x 768) and its tabs keep their room.
    QVERIFY2(w->minimumSizeHint().height() <= 700, qPrintable(QString::number(w->minimumSizeHint().height())));
    // 700 high where the screen holds it, else fitted into the screen's work area.
    const QRect alan = w->screen()->availableGeometry();
    QVERIFY2(w->frameGeometry().height() <= qMax(alan.height(), 700), qPrintable(QString::number(w->frameGeometry().height())));
    QVERIFY2(w->sPageControl1->height() >= 150, qPrintable(QString::number(w->sPageControl1->height())));
    HOSTILE_MEMORY_BOUND(artis < 128 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(artis)));
}

void TstUnit1::sunucuHatasiIsiBitirir_data() {
    QTest::addColumn<QString>("yontem");
    QTest::newRow("haber") << "KayanYaziGetir";
    QTest::newRow("balon") << "BalonGetir";
}

void TstUnit1::sunucuHatasiIsiBitirir() {
    // A server error in the news line or the badges is not caught by the step: it ends the
    // job (the later steps do not run), and its text reaches the default error box after
    // the job's completion.
    QFETCH(QString, yontem);
    FSrv.SetFault(yontem.toStdString(), standin::TFault{.kind = standin::TFault::Kind::Error,
                                                        .ErrorText = QStringLiteral("Tablo kilitli")});
    auto w = GirisliPencere();
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    w->show();
    QTRY_VERIFY_WITH_TIMEOUT(!FKutular->Kutular.empty(), 20000);
    QTRY_VERIFY(GorevlerBitti());  // nothing of the job is left to show a box
    FSrv.ClearFaults();
    QCOMPARE(FKutular->Kutular.size(), size_t(1));
    QCOMPARE(FKutular->Kutular[0].Origin, TMessageBox::TOrigin::ErrorDisplay);
    QVERIFY2(FKutular->Kutular[0].Text.contains(QStringLiteral("Tablo kilitli")), qPrintable(FKutular->Kutular[0].Text));
    QCOMPARE(w->kullanicilbl->text(), QStringLiteral("AHMET"));  // the step before it ran
    if (yontem == QLatin1String("KayanYaziGetir")) {
        QCOMPARE(FSrv.CallCount("BannerResimVer"), 0);
        QCOMPARE(FSrv.CallCount("BalonGetir"), 0);
        QCOMPARE(w->Panel5->height(), 40);
    } else {
        QCOMPARE(w->kayanyazi->ItemCount(), 1);  // the steps before it all ran
        QCOMPARE(w->Panel5->height(), 140);
    }
    QCOMPARE(w->ssepet->Caption(), QStringLiteral("Sepet"));
    QCOMPARE(w->sTabbakiyeler->Caption(), QStringLiteral("Bakiyeler"));
    QVERIFY(w->isVisible());  // the window stays usable
}

void TstUnit1::sunucuYokkenBaslangic() {
    auto w = GirisliPencere();
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    // The job's first step waits for the main thread, so no loader has cloned the main
    // connection yet: it now points at a port where nothing listens. (The stand-in keeps
    // the fixed port, so no other test program can take it meanwhile.)
    int kapaliPort = 0;
    {
        standin::TStandinServer bos;
        bos.Start();
        kapaliPort = bos.Port();
    }
    w->bagc->Params()[QStringLiteral("Port")] = QString::number(kapaliPort);
    int modal = 0;  // dialogs the window shows modally (the advertisements' viewer is one)
    w->ModalGoster = [&modal](QDialog*) {
        ++modal;
        return int(QDialog::Rejected);
    };
    w->show();
    // Six steps (the five loaders and the advertisements' count), each: eleven failed
    // attempts with their own text, then the final message.
    QTRY_VERIFY_WITH_TIMEOUT(FKutular->Kutular.size() >= 72, 120000);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    QCOMPARE(FKutular->Kutular.size(), size_t(72));
    QCOMPARE(FSrv.CallCount("KayanYaziGetir"), 0);
    for (int adim = 0; adim < 6; ++adim) {
        const TMessageBox& son = FKutular->Kutular[size_t(adim * 12 + 11)];
        QCOMPARE(son.Text, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
        QCOMPARE(FKutular->Kutular[size_t(adim * 12)].Origin, TMessageBox::TOrigin::PlainMessage);
    }
    // The header is filled (no connection needed), the rest keeps its design state.
    QCOMPARE(w->kullanicilbl->text(), QStringLiteral("AHMET"));
    QCOMPARE(w->kayanyazi->ItemCount(), 0);
    QVERIFY(w->RxGIFAnimator1->IsAnimation());
    QCOMPARE(w->RxGIFAnimator2->height(), 0);
    QCOMPARE(w->Panel5->height(), 40);
    QCOMPARE(w->ssepet->Caption(), QStringLiteral("Sepet"));
    QCOMPARE(w->skampanyali->Caption(), QStringLiteral("Kampanyalı Stoklar"));
    // No advertisement count: no count in any tab caption (the announcements' one included)
    // and no viewer.
    QCOMPARE(w->_acilisadet, 0);
    const QStringList basliklar{"Stok Listesi", "Sepet", "Önceki Siparişler", "Cari Ekstre", "Yeni Stoklar",
                                "Kampanyalı Stoklar", "Duyurular", "Bakiyeler", "İletişim"};
    for (int i = 0; i < w->sPageControl1->PageCount(); ++i)
        QCOMPARE(w->sPageControl1->Pages(i)->Caption(), basliklar.value(i));
    QCOMPARE(modal, 0);
    for (QWidget* t : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<Tacilisreklam*>(t));
}

void TstUnit1::pencereKapanincaIsBiter() {
    // The window closes while the start-up job waits for the news line: the step's
    // hand-over finds the window gone, and the job ends without asking for anything more.
    FSrv.SetFault("KayanYaziGetir", standin::TFault{.kind = standin::TFault::Kind::Hold});
    GirisliPencere();
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    QTRY_COMPARE_WITH_TIMEOUT(FSrv.CallCount("KayanYaziGetir"), 1, 20000);
    FPencere.reset();
    Form1 = nullptr;
    FSrv.ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    for (const char* sonraki : {"BannerResimVer", "BannerResimVer2", "BannerResimVer3", "BalonGetir"})
        QCOMPARE(FSrv.CallCount(sonraki), 0);
    QVERIFY2(FKutular->Kutular.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
}

namespace {
QStringList gGunluk;
void GunlugeYaz(QtMsgType, const QMessageLogContext& ctx, const QString& text) {
    if (ctx.category && QByteArray(ctx.category) == "zelvo.client")
        gGunluk << text;
}
}  // namespace

void TstUnit1::yutulanHataGunlugeYazilir() {
    // A banner the server cannot give is left out without a word to the user, but the
    // failure, with its place and text, is in the client's log.
    FSrv.SetFault("BannerResimVer", standin::TFault{.kind = standin::TFault::Kind::Error,
                                                     .ErrorText = QStringLiteral("Resim tablosu kilitli")});
    gGunluk.clear();
    const QtMessageHandler onceki = qInstallMessageHandler(GunlugeYaz);
    auto w = GirisliPencere();
    QVERIFY2(FGozlem->Sonlar.empty(), qPrintable(FKutular->Metinler().join(QLatin1Char('|'))));
    QTRY_COMPARE_WITH_TIMEOUT(w->sTabbakiyeler->Caption(), QStringLiteral("4=Bakiyeler"), 20000);
    QTRY_VERIFY(GorevlerBitti());
    qInstallMessageHandler(onceki);
    FSrv.ClearFaults();
    QVERIFY(FKutular->Kutular.empty());
    const QStringList banner = gGunluk.filter(QStringLiteral("BannerREsimAl"));
    QCOMPARE(banner.size(), 1);
    QVERIFY2(banner[0].contains(QStringLiteral("Resim tablosu kilitli")), qPrintable(banner[0]));
}

void TstUnit1::girisIptal() {
    TForm1 w;
    QTimer izci;
    connect(&izci, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<Tgirisform*>(t); g && g->isVisible())
                g->reject();  // the form's close box
    });
    izci.start(20);
    w.FormCreate();
    izci.stop();
    QCOMPARE(FGozlem->Sonlar, std::vector<int>{0});
    QVERIFY(!w.isVisible());
    QTRY_VERIFY(GorevlerBitti());
    // No start-up job: nothing filled the header or asked the server for the news line.
    QCOMPARE(w.kullanicilbl->text(), QString());
    QCOMPARE(FSrv.CallCount("KayanYaziGetir"), 0);
}

void TstUnit1::kapanisSorusu_data() {
    QTest::addColumn<bool>("menuden");
    QTest::addColumn<int>("cevap");
    QTest::newRow("Çıkış, Hayır") << true << int(mrNo);
    QTest::newRow("Çıkış, Evet") << true << int(mrYes);
    QTest::newRow("kapatma, Hayır") << false << int(mrNo);
    QTest::newRow("kapatma, Evet") << false << int(mrYes);
}

void TstUnit1::kapanisSorusu() {
    QFETCH(bool, menuden);
    QFETCH(int, cevap);
    TForm1 w;
    w.show();
    FKutular->Cevaplar.push_back(cevap);
    if (menuden)
        w.G1->trigger();
    else
        w.close();
    QCOMPARE(FKutular->Metinler(), QStringList{QStringLiteral("Programdan Çıkmak İstiyor musunuz ?")});
    const TMessageBox& k = FKutular->Kutular[0];
    QCOMPARE(k.Type, mtConfirmation);
    QCOMPARE(k.Title, QStringLiteral("Soru"));
    QCOMPARE(k.Buttons.size(), size_t(2));
    QCOMPARE(k.Buttons[size_t(k.FocusIndex)].Kind, mbYes);
    QVERIFY(w.isVisible());
    QCOMPARE(FGozlem->Sonlar, cevap == mrYes ? std::vector<int>{0} : std::vector<int>{});
}

int main(int argc, char** argv) {
    TestEviKur();
    QApplication app(argc, argv);
    // The program's look, so that the screenshots show what the dealer sees.
    TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false);
    TstUnit1 t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_unit1.moc"
